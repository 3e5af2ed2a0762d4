#include "platform/sys/FileSwitch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/TempFolder.h"

namespace fileswitchtest {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using Tree = std::map<std::string, std::string>;

// Every file under root by relative path, folders as "/".
Tree tree(const std::string& root) {
    Tree t;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        if (e.is_directory()) {
            t[rel] = "/";
        } else {
            t[rel] = testsupport::ReadWhole(e.path().string());
        }
    }
    return t;
}

// What a switch left in the data root beside the data itself.
std::string leftIn(const std::string& root) {
    std::string left;
    for (const auto& e : fs::directory_iterator(root))
        if (e.path().filename() != "data") left += e.path().filename().string() + " ";
    return left;
}

// Runs job in a child killed at its n-th change (0 = never); returns how
// many changes the child made.
// The identity, as "\tdevice:inode", that a record planted beside out/p.lgx-part
// would give to vouch for it as a job's own copy.
std::string identity(const TempFolder& t) {
    struct stat st {};
    if (::lstat((t / "out/p.lgx-part").c_str(), &st) != 0) return "";
    return "\t" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

int runKilledAt(int n, const std::function<void()>& job, const std::string& countFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        static int seen = 0;
        static int killAt = 0;
        killAt = n;
        sys::setChangeHook([] {
            if (++seen == killAt) ::raise(SIGKILL);
        });
        job();
        std::ofstream(countFile) << seen;
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ifstream in(countFile);
    int count = -1;
    in >> count;
    fs::remove(countFile);
    return count;
}

struct Job {
    const char* what;
    std::function<void(const TempFolder&)> run;
    // The job's copy folder holds nothing, so its name is never synced: a
    // power cut after the kill may lose it.
    bool copyFolderMayBeLost = false;
};

// A forward switch (files and a folder put, a file dropped, a copy beside
// its final name outside the work folder) and an in-place change of a kept
// folder, each killed at every change it makes, then settled as the next
// start settles them: the data is all old or all new, and nothing of the
// switch is left.
TEST(FileSwitch, AKilledSwitchIsSettledOldOrNewByTheNextStart) {
    const Job jobs[] = {
        {"forward",
         [](const TempFolder& t) {
             sys::FileSwitch sw(t / "root/switch-job");
             const std::string part = t / "root/data/out.bin.part";
             if (!sw.begin({part})) ::_exit(3);
             fs::create_directories(sw.staging("book"));
             std::ofstream(sw.staging("a.dat")) << "new a";
             std::ofstream(sw.staging("book") + "/x.dat") << "new x";
             std::ofstream(part) << "new out";
             sw.put(sw.staging("a.dat"), t / "root/data/a.dat");
             sw.put(sw.staging("c.dat"), t / "root/data/c.dat");  // nothing staged: not touched
             sw.put(sw.staging("book"), t / "root/data/book");
             sw.put(part, t / "root/data/out.bin");
             sw.drop(t / "root/data/b.dat");
             std::ofstream(sw.staging("c.dat")) << "new c";
             if (!sw.commit()) ::_exit(4);
         }},
        {"in place",
         [](const TempFolder& t) {
             sys::FileSwitch sw(t / "root/switch-job");
             if (!sw.begin() || !sw.keepFolder(t / "root/data")) ::_exit(3);
             std::ofstream(t / "root/data/a.dat") << "new a";
             fs::remove(t / "root/data/b.dat");
             std::ofstream(t / "root/data/c.dat") << "new c";
             std::ofstream(t / "root/data/c.dat-journal") << "hot";
             if (!sw.commit()) ::_exit(4);
         }},
        {"in place, adding files only",
         [](const TempFolder& t) {
             sys::FileSwitch sw(t / "root/switch-job");
             const auto added = [](const std::string& name) { return name == "n.dat"; };
             if (!sw.begin() || !sw.keepFolder(t / "root/data", added)) ::_exit(3);
             std::ofstream(t / "root/data/n.dat") << "new n";
             std::ofstream(t / "root/data/m.dat") << "new m";
             if (!sw.commit()) ::_exit(4);
         },
         true},
    };
    for (const Job& job : jobs) {
        TempFolder t("switch");
        auto reset = [&] {
            fs::remove_all(t / "root/data");
            fs::remove_all(t / "root");
            t.write("root/data/a.dat", "old a");
            t.write("root/data/b.dat", "old b");
            t.write("root/data/book/x.dat", "old x");
            t.write("root/data/out.bin", "old out");
            fs::create_directories(t / "root");
        };
        reset();
        const Tree before = tree(t / "root/data");
        const int changes = runKilledAt(
            0, [&] { job.run(t); }, t / "count");
        ASSERT_GT(changes, 3) << job.what;
        const Tree after = tree(t / "root/data");
        ASSERT_NE(after, before);
        EXPECT_EQ(leftIn(t / "root"), "") << job.what;
        int old = 0, made = 0;
        for (int n = 1; n <= changes; ++n) {
            SCOPED_TRACE(std::string(job.what) + ", killed at change " + std::to_string(n));
            reset();
            runKilledAt(
                n, [&] { job.run(t); }, t / "count");
            if (job.copyFolderMayBeLost) fs::remove(t / "root/switch-job/keep0");
            sys::recoverSwitches(t / "root");
            const Tree now = tree(t / "root/data");
            if (now == before) {
                ++old;
            } else {
                EXPECT_EQ(now, after);
                ++made;
            }
            EXPECT_EQ(leftIn(t / "root"), "");
            // A second start finds nothing more to do.
            EXPECT_EQ(sys::recoverSwitches(t / "root"), 0);
        }
        EXPECT_GT(old, 0) << job.what;
        EXPECT_GT(made, 0) << job.what;
    }
}

// Undone before its commit, an in-place change leaves the folder as it was;
// a switch object that goes out of scope uncommitted does the same.
TEST(FileSwitch, UndoPutsAKeptFolderBack) {
    TempFolder t("switch");
    t.write("root/data/a.dat", "old a");
    t.write("root/data/b.dat", "old b");
    const Tree before = tree(t / "root/data");
    {
        sys::FileSwitch sw(t / "switch-job");
        ASSERT_TRUE(sw.begin());
        ASSERT_TRUE(sw.keepFolder(t / "root/data"));
        t.write("root/data/a.dat", "changed");
        fs::remove(t / "root/data/b.dat");
        t.write("root/data/new.dat", "new");
    }
    EXPECT_EQ(tree(t / "root/data"), before);
    EXPECT_FALSE(fs::exists(t / "switch-job"));
}

// What a switch relies on is on the disk before it counts: every staged file
// and each folder that names one before the record that makes them final
// exists, and each folder a rename changed once all of them are done and
// before the record goes. Each sync is heard with the state of that moment.
TEST(FileSwitch, WhatTheRecordReliesOnIsSyncedBeforeIt) {
    TempFolder t("switch");
    t.write("root/data/a.dat", "old a");
    t.write("root/data/b.dat", "old b");
    const std::string work = t / "root/switch-job";
    const std::string record = work + "/intent";
    const auto switched = [&] {
        return t.read("root/data/a.dat") == "new a" && fs::exists(t / "root/data/book/x.dat") &&
               !fs::exists(t / "root/data/b.dat");
    };
    struct Heard {
        bool recorded = false;  // a record existed
        bool switched = false;  // every rename was done
    };
    std::multimap<std::string, Heard> heard;
    // The hook goes with the test, also when an assertion ends it early.
    struct Unhook {
        ~Unhook() { sys::setSyncHook({}); }
    } unhook;
    sys::setSyncHook([&](const std::string& path) {
        heard.emplace(fs::path(path).lexically_normal().string(),
                      Heard{fs::exists(record), switched()});
        return true;
    });
    {
        sys::FileSwitch sw(work);
        ASSERT_TRUE(sw.begin());
        fs::create_directories(sw.staging("book"));
        std::ofstream(sw.staging("a.dat")) << "new a";
        std::ofstream(sw.staging("book/x.dat")) << "new x";
        sw.put(sw.staging("a.dat"), t / "root/data/a.dat");
        sw.put(sw.staging("book"), t / "root/data/book");
        sw.drop(t / "root/data/b.dat");
        ASSERT_TRUE(sw.commit());
    }
    ASSERT_TRUE(switched());
    const auto syncedWhen = [&](const std::string& path, auto&& when) {
        const auto [from, to] = heard.equal_range(fs::path(path).lexically_normal().string());
        for (auto it = from; it != to; ++it)
            if (when(it->second)) return true;
        return false;
    };
    for (const char* staged : {"new/a.dat", "new/book/x.dat", "new/book", "new"})
        EXPECT_TRUE(syncedWhen(work + "/" + staged, [](const Heard& h) { return !h.recorded; }))
            << staged << " is not synced before the record";
    EXPECT_TRUE(syncedWhen(t / "root", [](const Heard& h) { return h.recorded && !h.switched; }))
        << "the work folder's name is not synced before the renames";
    EXPECT_TRUE(syncedWhen(t / "root/data", [](const Heard& h) {
        return h.recorded && h.switched;
    })) << "the switched folder is not synced before the record goes";
}

// A folder changed in place is on the disk with its changes before the record
// that could put it back goes; a disk that cannot take them leaves the switch
// to be undone, the folder as it was.
TEST(FileSwitch, AKeptFolderIsSyncedBeforeItsRecordGoes) {
    for (const bool diskTakesIt : {true, false}) {
        SCOPED_TRACE(diskTakesIt ? "synced" : "sync fails");
        TempFolder t("switch");
        t.write("root/data/a.dat", "old a");
        const std::string work = t / "root/switch-job";
        const std::string data = fs::path(t / "root/data").lexically_normal().string();
        bool syncedWithRecord = false;
        struct Unhook {
            ~Unhook() { sys::setSyncHook({}); }
        } unhook;
        sys::setSyncHook([&](const std::string& path) {
            if (fs::path(path).lexically_normal() != data) return true;
            syncedWithRecord |= fs::exists(work + "/intent") && !fs::exists(t / "root/data/a.dat");
            return diskTakesIt;
        });
        const Tree before = tree(t / "root/data");
        sys::FileSwitch sw(work);
        ASSERT_TRUE(sw.begin());
        ASSERT_TRUE(sw.keepFolder(t / "root/data"));
        fs::remove(t / "root/data/a.dat");
        t.write("root/data/b.dat", "new b");
        EXPECT_EQ(sw.commit(), diskTakesIt);
        EXPECT_TRUE(syncedWithRecord);
        if (!diskTakesIt) {
            sw.undo();
            EXPECT_EQ(tree(t / "root/data"), before);
        }
        EXPECT_FALSE(fs::exists(work));
    }
}

// The copies a kept folder's record counts on are on the disk before the
// record is, and copies the disk refuses leave the job unprepared, with no
// record; a job that copies nothing syncs no copy folder.
TEST(FileSwitch, AKeptFoldersCopiesAreSyncedBeforeTheRecord) {
    struct Case {
        const char* what;
        bool copies;
        bool diskTakesIt;
    };
    for (const Case c : {Case{"with copies", true, true}, Case{"nothing copied", false, true},
                         Case{"the disk refuses the copies", true, false}}) {
        SCOPED_TRACE(c.what);
        TempFolder t("switch");
        t.write("root/data/a.dat", "old a");
        const std::string work = t / "root/switch-job";
        const std::string copy = fs::path(work + "/keep0").lexically_normal().string();
        int beforeRecord = 0, afterRecord = 0;
        struct Unhook {
            ~Unhook() { sys::setSyncHook({}); }
        } unhook;
        sys::setSyncHook([&](const std::string& path) {
            if (fs::path(path).lexically_normal() != copy) return true;
            ++(fs::exists(work + "/intent") ? afterRecord : beforeRecord);
            return c.diskTakesIt;
        });
        sys::FileSwitch sw(work);
        ASSERT_TRUE(sw.begin());
        EXPECT_EQ(sw.keepFolder(t / "root/data", [&](const std::string&) { return c.copies; }),
                  c.diskTakesIt);
        EXPECT_EQ(beforeRecord, c.copies ? 1 : 0);
        EXPECT_EQ(afterRecord, 0);
        EXPECT_EQ(fs::exists(work + "/intent"), c.diskTakesIt);
        sw.undo();
        EXPECT_EQ(t.read("root/data/a.dat"), "old a");
    }
}

// Records planted in the data root by someone who can write there name
// files outside it, directly, through a link or through "..": the next start
// changes nothing outside, sets each record aside and says which, even a
// copy marked as a job's own and vouched for by its true identity or left
// empty. A copy a job made outside the root is left where a kill left it.
TEST(FileSwitch, APlantedRecordChangesNothingOutsideTheDataRoot) {
    struct Case {
        const char* what;
        std::string (*lines)(const TempFolder&);
    };
    const Case cases[] = {
        {"drop outside", [](const TempFolder& t) { return "drop\t" + t / "out/a"; }},
        {"put outside over outside",
         [](const TempFolder& t) { return "put\t" + t / "out/a" + "\t" + t / "out/b"; }},
        {"put staged over outside",
         [](const TempFolder& t) {
             return "put\t" + t / "root/switch-x/new/s" + "\t" + t / "out/b";
         }},
        {"put a copy of its own over a file outside",
         [](const TempFolder& t) {
             return "temp\t" + t / "out/p.lgx-part" + "\nput\t" + t / "out/p.lgx-part" + "\t" +
                    t / "out/b";
         }},
        {"put outside into the root",
         [](const TempFolder& t) { return "put\t" + t / "out/a" + "\t" + t / "root/data/d"; }},
        {"drop through a link", [](const TempFolder& t) { return "drop\t" + t / "root/link/a"; }},
        {"drop through ..",
         [](const TempFolder& t) { return "drop\t" + t / "root/data/../../out/a"; }},
        {"temp outside", [](const TempFolder& t) { return "temp\t" + t / "out/a"; }},
        {"temp outside through a marked link",
         [](const TempFolder& t) { return "temp\t" + t / "out/m.lgx-part"; }},
        {"temp outside with the mark of a copy",
         [](const TempFolder& t) { return "temp\t" + t / "out/p.lgx-part"; }},
        {"temp outside with the mark and a made-up identity",
         [](const TempFolder& t) { return "temp\t" + t / "out/p.lgx-part" + "\t1:2"; }},
        {"temp outside with the mark and its true identity",
         [](const TempFolder& t) { return "temp\t" + t / "out/p.lgx-part" + identity(t); }},
        {"an empty temp outside with the mark",
         [](const TempFolder& t) { return "temp\t" + t / "out/e.lgx-part"; }},
        {"put a copy vouched for by its true identity into the root",
         [](const TempFolder& t) {
             return "temp\t" + t / "out/p.lgx-part" + identity(t) + "\nput\t" +
                    t / "out/p.lgx-part" + "\t" + t / "root/data/d";
         }},
        {"keep an outside folder",
         [](const TempFolder& t) { return "keep\t" + t / "out" + "\t" + t / "root/switch-x/k"; }},
        {"keep a linked folder",
         [](const TempFolder& t) {
             return "keep\t" + t / "root/link" + "\t" + t / "root/switch-x/k";
         }},
        {"keep with a name climbing out",
         [](const TempFolder& t) {
             return "keep\t" + t / "root/data" + "\t" + t / "root/switch-x/k" + "\t../../out/a";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t("switch");
        t.write("out/a", "outside a");
        t.write("out/b", "outside b");
        t.write("root/data/d", "inside d");
        t.write("root/switch-x/new/s", "staged");
        fs::create_symlink(t / "out", t / "root/link");
        fs::create_symlink(t / "out/b", t / "out/m.lgx-part");
        t.write("out/p.lgx-part", "a copy");
        t.write("out/e.lgx-part", "");
        // A kept folder is acted on when undone, the rest when rolled forward.
        const std::string phase = std::string(c.what).starts_with("keep") ? "undo" : "forward";
        t.write("root/switch-x/intent",
                "ledgrix-switch 1\nphase\t" + phase + "\n" + c.lines(t) + "\nend\n");
        const Tree outside = tree(t / "out");
        const Tree inside = tree(t / "root/data");
        std::vector<std::string> aside;
        EXPECT_EQ(sys::recoverSwitches(t / "root", &aside), 0);
        EXPECT_EQ(tree(t / "out"), outside);
        EXPECT_EQ(tree(t / "root/data"), inside);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::path(aside[0]).filename(), "set-aside-switch-x");
        EXPECT_TRUE(fs::exists(aside[0] + "/intent"));
        EXPECT_FALSE(fs::exists(t / "root/switch-x"));
        // Set aside, it is not read again.
        EXPECT_EQ(sys::recoverSwitches(t / "root", &aside), 0);
        EXPECT_EQ(aside.size(), 1u);
    }
    // A work folder that is itself a link is not followed into.
    TempFolder t("switch");
    t.write("out/new/s", "outside");
    t.write("root/data/d", "inside d");
    t.write("out/intent", "ledgrix-switch 1\nphase\tforward\nput\t" + t / "root/switch-x/new/s" +
                              "\t" + t / "root/data/d" + "\nend\n");
    fs::create_symlink(t / "out", t / "root/switch-x");
    std::vector<std::string> aside;
    sys::recoverSwitches(t / "root", &aside);
    EXPECT_EQ(t.read("out/new/s"), "outside");
    EXPECT_EQ(t.read("root/data/d"), "inside d");
    EXPECT_EQ(aside.size(), 1u);
    // The copy a job made beside its final name outside the root, the job
    // killed before its switch: the record settles without naming it, and
    // the copy waits, marked, for the job's next run there to replace it.
    t.write("archive.lzh", "whole archive");
    const pid_t job = ::fork();
    if (job == 0) {
        sys::FileSwitch sw(t / "root/switch-y");
        const bool made = sw.begin({t / "out/archive.lzh.lgx-part"}) &&
                          sw.copyToTemp(t / "archive.lzh", t / "out/archive.lzh.lgx-part");
        ::_exit(made ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(job, &status, 0), job);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(t.read("out/archive.lzh.lgx-part"), "whole archive");
    EXPECT_EQ(sys::recoverSwitches(t / "root", &aside), 1);
    EXPECT_EQ(t.read("out/archive.lzh.lgx-part"), "whole archive");
    EXPECT_FALSE(fs::exists(t / "root/switch-y"));
    EXPECT_EQ(aside.size(), 1u);
    t.write("archive.lzh", "next archive");
    sys::FileSwitch next(t / "root/switch-y");
    ASSERT_TRUE(next.begin({t / "out/archive.lzh.lgx-part"}));
    ASSERT_TRUE(next.copyToTemp(t / "archive.lzh", t / "out/archive.lzh.lgx-part"));
    EXPECT_EQ(t.read("out/archive.lzh.lgx-part"), "next archive");
    next.undo();
    EXPECT_FALSE(fs::exists(t / "out/archive.lzh.lgx-part"));
}

// A copy made anew never writes through a link planted in its place.
TEST(FileSwitch, CopyNewFileReplacesAPlantedLinkAndIsPrivate) {
    TempFolder t("switch");
    t.write("src", "bytes");
    t.write("victim", "keep");
    fs::create_symlink(t / "victim", t / "out.part");
    ASSERT_TRUE(sys::copyNewFile(t / "src", t / "out.part"));
    EXPECT_EQ(t.read("victim"), "keep");
    EXPECT_FALSE(fs::is_symlink(t / "out.part"));
    EXPECT_EQ(t.read("out.part"), "bytes");
    EXPECT_EQ(fs::status(t / "out.part").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(sys::copyNewFile(t / "missing", t / "out2"));
    EXPECT_FALSE(fs::exists(t / "out2"));
}

}  // namespace
}  // namespace fileswitchtest
