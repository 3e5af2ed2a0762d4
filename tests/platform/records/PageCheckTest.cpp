// A file is read page by page at its first opening in a run unless a run
// that closed it cleanly noted it as it stands; whatever happened to it
// between the two runs, damage is still found. Each run is a process of its
// own, as the program's starts are.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>

#include "RecordTestSupport.h"
#include "platform/records/PageChecks.h"

namespace fs = std::filesystem;

namespace pagechecktest {

using namespace btrtest;
using namespace btr;

namespace {

const std::string kSpec = makeSpec(6, 0, {{{{1, 2, true}}, false, true}});

// What a run's opening of the file found: its status, and whether it read
// the pages.
struct Opened {
    int16_t status = -1;
    bool checked = false;
    bool operator==(const Opened&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Opened& x) {
        return o << "status " << x.status << (x.checked ? ", checked" : ", not checked");
    }
};

// Runs body in a process of its own that keeps its notes in folder ("" for
// none).
int run(const std::string& folder, const std::function<int()>& body) {
    return exitOfChild([&] {
        keepCheckNotesIn(folder);
        return body();
    });
}

Opened openInNewRun(const std::string& folder, const std::string& path) {
    const int code = run(folder, [&] {
        const uint64_t before = fullPageChecks();
        Block b;
        const int16_t st = b.open(path);
        return st * 2 + (fullPageChecks() != before ? 1 : 0);
    });
    return {static_cast<int16_t>(code / 2), code % 2 == 1};
}

// 300 records added by a run of its own that leaves the file as it likes.
int addRecords(const std::string& path, int from) {
    Block b;
    if (b.open(path) != kOk) return 1;
    for (int i = from; i < from + 300; ++i)
        if (b.insert(le(i, 2) + pad("x", 4)) != kOk) return 1;
    return 0;
}

}  // namespace

TEST(PageChecks, ARunSkipsOnlyFilesStandingAsACleanCloseLeftThem) {
    TempDir dir;
    const std::string notes = dir.file("notes");
    fs::create_directory(notes);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> between;  // after the clean close
        Opened next;
        std::string firstRunNotes = "notes";  // where the first run keeps them
    };
    const Case cases[] = {
        {"untouched", [](const std::string&) {}, {kOk, false}},
        {"a page overwritten, its times set back",
         [](const std::string& p) { damageLastPage(p, true); },
         {kDamaged, true}},
        {"a page overwritten",
         [](const std::string& p) { damageLastPage(p, false); },
         {kDamaged, true}},
        {"records added by a run that keeps no notes",
         [](const std::string& p) { EXPECT_EQ(run("", [&] { return addRecords(p, 1000); }), 0); },
         {kOk, true}},
        {"records added by a run killed with the file open",
         [&](const std::string& p) {
             EXPECT_EQ(run(notes,
                           [&] {
                               auto* left = new Block;  // never closed: the run ends here
                               if (left->open(p) != kOk || addRecords(p, 1000) != 0) return 1;
                               return 7;
                           }),
                       7);
         },
         {kOk, true}},
        {"replaced by a copy with its times",
         [](const std::string& p) {
             fs::copy_file(p, p + ".copy");
             struct stat st;
             ASSERT_EQ(::stat(p.c_str(), &st), 0);
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, (p + ".copy").c_str(), times, 0), 0);
             fs::rename(p + ".copy", p);
         },
         {kOk, true}},
        {"the note cut short",
         [&](const std::string&) {
             const std::string note = readAll(notes + "/checked-files");
             ASSERT_GT(note.size(), 40u);
             writeAll(notes + "/checked-files", note.substr(0, note.size() - 20));
         },
         {kOk, true}},
        {"no note written: its folder is missing",
         [](const std::string&) {},
         {kOk, true},
         "missing"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(notes + "/checked-files");
        const std::string path = dir.file("f" + std::to_string(++n) + ".dat");
        ASSERT_EQ(run(dir.file(c.firstRunNotes),
                      [&] {
                          if (createFile(path, kSpec) != kOk) return 1;
                          Block b;
                          if (b.open(path) != kOk || addRecords(path, 0) != 0) return 1;
                          waitUntilSettled(path);
                          return b.close() == kOk ? 0 : 1;
                      }),
                  0);
        c.between(path);
        waitUntilSettled(path);
        EXPECT_EQ(openInNewRun(notes, path), c.next);
        // Checked once, the file is noted again and the run after skips it.
        if (c.next.status == kOk) {
            EXPECT_EQ(openInNewRun(notes, path), (Opened{kOk, false}));
        }
    }
}

// A run that leaves its files as they were noted writes no note; one that
// writes a note names in it only the files that still stand.
TEST(PageChecks, TheNoteIsRewrittenOnlyForChangesAndKeepsOnlyFilesThatStillStand) {
    TempDir dir;
    const std::string notes = dir.file("notes");
    fs::create_directory(notes);
    const auto closeSettled = [&](const std::string& path, bool create) {
        return run(notes, [&] {
            if (create && createFile(path, kSpec) != kOk) return 1;
            Block b;
            if (b.open(path) != kOk || (!create && addRecords(path, 0) != 0)) return 1;
            waitUntilSettled(path);
            return b.close() == kOk ? 0 : 1;
        });
    };
    for (const char* name : {"a.dat", "b.dat"}) ASSERT_EQ(closeSettled(dir.file(name), true), 0);
    const auto noteFile = [&] {
        struct stat st {};
        ::stat((notes + "/checked-files").c_str(), &st);
        return st.st_ino;
    };
    const ino_t written = noteFile();
    std::string note = readAll(notes + "/checked-files");
    EXPECT_NE(note.find("/a.dat\n"), std::string::npos);
    EXPECT_NE(note.find("/b.dat\n"), std::string::npos);

    fs::remove(dir.file("a.dat"));
    EXPECT_EQ(openInNewRun(notes, dir.file("b.dat")), (Opened{kOk, false}));
    EXPECT_EQ(noteFile(), written);

    ASSERT_EQ(closeSettled(dir.file("b.dat"), false), 0);
    EXPECT_NE(noteFile(), written);
    note = readAll(notes + "/checked-files");
    EXPECT_EQ(note.find("/a.dat\n"), std::string::npos);
    EXPECT_NE(note.find("/b.dat\n"), std::string::npos);
    EXPECT_EQ(openInNewRun(notes, dir.file("b.dat")), (Opened{kOk, false}));
}

}  // namespace pagechecktest
