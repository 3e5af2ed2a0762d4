#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

#include "FaultVfs.h"
#include "RecordTestSupport.h"
#include "platform/records/RecordStore.h"
#include "platform/records/SyncWrites.h"

namespace fs = std::filesystem;

namespace durabilitytest {

using namespace btrtest;
using namespace btr;

namespace {

const std::string kSpec = makeSpec(40, 0, {{{{1, 4, true}}, false, true}, {{{5, 8}}}});
constexpr int kFiles = 3;

std::string rec(int n, const char* tag) {
    return le(n, 4) + pad(tag, 36);
}

std::vector<std::string> beforeState() {
    return {rec(1, "keep"), rec(2, "change"), rec(3, "drop")};
}

std::vector<std::string> afterState(int file) {
    std::vector<std::string> v = {rec(1, "keep"), rec(2, "changed")};
    for (int i = 0; i < 20 + file; ++i) v.push_back(rec(100 + i, "added"));
    return v;
}

// The save the child performs: one transaction over every file.
void runSave(const TempDir& dir) {
    std::array<Block, kFiles> b;
    for (int f = 0; f < kFiles; ++f)
        if (b[f].open(dir.file("D" + std::to_string(f) + ".dat")) != kOk) ::_exit(90);
    if (beginTransaction() != kOk) ::_exit(91);
    for (int f = 0; f < kFiles; ++f) {
        if (b[f].get(kOpGetEqual, 0, le(2, 4)) != kOk) ::_exit(92);
        if (b[f].update(rec(2, "changed")) != kOk) ::_exit(93);
        if (b[f].get(kOpGetEqual, 0, le(3, 4)) != kOk) ::_exit(94);
        if (b[f].remove() != kOk) ::_exit(95);
        for (int i = 0; i < 20 + f; ++i)
            if (b[f].insert(rec(100 + i, "added")) != kOk) ::_exit(96);
    }
    if (endTransaction() != kOk) ::_exit(97);
}

// Runs the save in a child that dies at file operation killAt (0 = never).
// Returns the number of operations the child saw, through its exit code.
int runChild(const TempDir& dir, int64_t killAt, bool& killed) {
    const pid_t child = ::fork();
    if (child == 0) {
        installFaultVfs({killAt, -1});
        runSave(dir);
        ::_exit(static_cast<int>(std::min<int64_t>(faultOperationsSeen(), 250)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every sync of a real commit is a kill point here, so the test waits for the
// disk as the program does.
class Durability : public ::testing::Test {
  protected:
    void SetUp() override { setSyncWrites(true); }
    void TearDown() override { setSyncWrites(false); }
};

// The sweep's kill points go to kSlices tests of their own (slice s takes
// every kSlices-th point from s + 1), so that the test runner can spread them.
constexpr int kSlices = 8;

class KilledSave : public Durability, public ::testing::WithParamInterface<int> {};

TEST_P(KilledSave, LeavesEveryFileBeforeOrAfter) {
    TempDir dir;
    std::vector<std::string> pristine;
    for (int f = 0; f < kFiles; ++f) {
        const std::string p = dir.file("D" + std::to_string(f) + ".dat");
        ASSERT_EQ(createFile(p, kSpec), kOk);
        Block b;
        ASSERT_EQ(b.open(p), kOk);
        for (const auto& r : beforeState()) ASSERT_EQ(b.insert(r), kOk);
        ASSERT_EQ(b.close(), kOk);
        pristine.push_back(readAll(p));
    }
    auto restore = [&] {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        for (int f = 0; f < kFiles; ++f)
            std::ofstream(dir.file("D" + std::to_string(f) + ".dat"), std::ios::binary)
                << pristine[static_cast<std::size_t>(f)];
    };

    bool killed = false;
    const int operations = runChild(dir, 0, killed);
    ASSERT_FALSE(killed);
    ASSERT_GT(operations, 10);
    ASSERT_LT(operations, 250);

    // Kill points: every file operation of the save, from the first journal
    // write to the last journal deletion, plus a run that is not killed.
    for (int killAt = 1 + GetParam(); killAt <= operations + 1; killAt += kSlices) {
        SCOPED_TRACE("killed at operation " + std::to_string(killAt));
        restore();
        runChild(dir, killAt, killed);
        EXPECT_EQ(killed, killAt <= operations);
        int after = 0;
        for (int f = 0; f < kFiles; ++f) {
            Block b;
            ASSERT_EQ(b.open(dir.file("D" + std::to_string(f) + ".dat")), kOk);
            const auto records = b.all(0);
            if (records == afterState(f)) {
                ++after;
            } else {
                EXPECT_EQ(records, beforeState()) << "file " << f;
            }
            // The file takes writes again.
            EXPECT_EQ(b.insert(rec(999, "later")), kOk);
        }
        EXPECT_TRUE(after == 0 || after == kFiles) << after << " of " << kFiles << " files saved";
        // The next open of the folder leaves nothing of the killed save behind.
        std::string left;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().extension() != ".dat") left += " " + e.path().filename().string();
        EXPECT_EQ(left, "");
        if (killAt > operations) {
            EXPECT_EQ(after, kFiles);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Durability, KilledSave, ::testing::Range(0, kSlices));

// A save over two files, killed at each change it makes, then the files
// opened one at a time, in either order, by the next run. The super-journal
// of such a save lies beside the file that began it; the other file's
// journal names it from wherever that file lies, and the next run must not
// take it for a leftover before that file is rolled back.
struct TwoFileCase {
    const char* what;
    bool sameFolder;
    bool firstOpensFirst;  // the file that began the save is opened first
};
const TwoFileCase kTwoFileCases[] = {
    {"other folders, the first file opened first", false, true},
    {"other folders, the second file opened first", false, false},
    {"one folder, the first file opened first", true, true},
    {"one folder, the second file opened first", true, false},
};
// Each case's kill points are shared out over kTwoFileSlices tests, as the
// sweep above does, so that no one test runs every kill of every case.
constexpr int kTwoFileSlices = 2;

class KilledTwoFileSave : public Durability,
                          public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(KilledTwoFileSave, IsUndoneWhicheverFileOpensFirst) {
    std::vector<std::string> before, after;
    for (int n = 1; n <= 300; ++n) before.push_back(rec(n, "before"));
    for (int n = 1; n <= 300; ++n) after.push_back(rec(n, n % 2 == 0 ? "after" : "before"));
    for (int n = 301; n <= 500; ++n) after.push_back(rec(n, "added"));
    const TwoFileCase& c = kTwoFileCases[std::get<0>(GetParam())];
    const int slice = std::get<1>(GetParam());
    {
        SCOPED_TRACE(c.what);
        TempDir one, two;
        const std::array<std::string, 2> paths = {one.file("A.dat"),
                                                  (c.sameFolder ? one : two).file("B.dat")};
        std::array<std::string, 2> pristine;
        for (std::size_t f = 0; f < paths.size(); ++f) {
            ASSERT_EQ(createFile(paths[f], kSpec), kOk);
            Block b;
            ASSERT_EQ(b.open(paths[f]), kOk);
            ASSERT_EQ(beginTransaction(), kOk);
            for (const auto& r : before) ASSERT_EQ(b.insert(r), kOk);
            ASSERT_EQ(endTransaction(), kOk);
            ASSERT_EQ(b.close(), kOk);
            pristine[f] = readAll(paths[f]);
        }
        const auto restore = [&] {
            for (const TempDir* dir : {&one, &two})
                for (const auto& e : fs::directory_iterator(dir->path())) fs::remove_all(e.path());
            for (std::size_t f = 0; f < paths.size(); ++f) writeAll(paths[f], pristine[f]);
        };
        // Every other record changed and records added, in both files, so
        // that each file's commit writes pages over the whole file.
        const auto save = [&] {
            std::array<Block, 2> b;
            for (std::size_t f = 0; f < paths.size(); ++f)
                if (b[f].open(paths[f]) != kOk) ::_exit(90);
            if (beginTransaction() != kOk) ::_exit(91);
            for (auto& blk : b) {
                for (int n = 2; n <= 300; n += 2) {
                    if (blk.get(kOpGetEqual, 0, le(n, 4)) != kOk) ::_exit(92);
                    if (blk.update(rec(n, "after")) != kOk) ::_exit(93);
                }
                for (int n = 301; n <= 500; ++n)
                    if (blk.insert(rec(n, "added")) != kOk) ::_exit(94);
            }
            if (endTransaction() != kOk) ::_exit(95);
        };
        const auto runKilledAt = [&](int64_t killAt) {
            return exitOfChild([&] {
                installFaultVfs({killAt, -1, true});
                save();
                return static_cast<int>(std::min<int64_t>(faultOperationsSeen(), 250));
            });
        };
        restore();
        const int operations = runKilledAt(0);
        ASSERT_GT(operations, 10);
        ASSERT_LT(operations, 250);
        for (int killAt = 1 + slice; killAt <= operations; killAt += kTwoFileSlices) {
            SCOPED_TRACE("killed at change " + std::to_string(killAt) + " of " +
                         std::to_string(operations));
            restore();
            ASSERT_EQ(runKilledAt(killAt), -1);
            int saved = 0;
            for (const std::size_t f : c.firstOpensFirst ? std::array<std::size_t, 2>{0, 1}
                                                         : std::array<std::size_t, 2>{1, 0}) {
                Block b;
                const int16_t opened = b.open(paths[f]);
                EXPECT_EQ(opened, kOk) << paths[f];
                if (opened != kOk) continue;
                const auto records = b.all(0);
                if (records == after) {
                    ++saved;
                } else {
                    EXPECT_EQ(records, before) << paths[f];
                }
                EXPECT_EQ(b.close(), kOk);
            }
            EXPECT_TRUE(saved == 0 || saved == 2) << saved << " of 2 files saved";
            if (HasFailure()) break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Durability, KilledTwoFileSave,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kTwoFileCases))),
                       ::testing::Range(0, kTwoFileSlices)));

// A writer killed before its journal's first sync leaves a journal that
// starts with zeros, which SQLite ignores and leaves in place; one killed in
// a commit over several files leaves the name of its super-journal at the
// journal's end. A later save of the file, killed while it writes the file,
// must still be undone by the next open, and not taken for complete on the
// word of that stale name.
TEST_F(Durability, AKilledSaveIsUndoneOverTheJournalAnEarlierKillLeft) {
    TempDir dir;
    const std::string path = dir.file("A.dat");
    std::vector<std::string> before, after;
    for (int n = 1; n <= 300; ++n) before.push_back(rec(n, "before"));
    for (int n = 1; n <= 300; ++n) after.push_back(rec(n, n % 2 == 0 ? "after" : "before"));
    ASSERT_EQ(createFile(path, kSpec), kOk);
    {
        Block b;
        ASSERT_EQ(b.open(path), kOk);
        ASSERT_EQ(beginTransaction(), kOk);
        for (const auto& r : before) ASSERT_EQ(b.insert(r), kOk);
        ASSERT_EQ(endTransaction(), kOk);
    }
    const std::string pristine = readAll(path);
    // The left journal: zeros where its header would be, the name of a
    // super-journal that is gone at its end, as SQLite writes it.
    const std::string super = path + "-mj0A1B2C9D3";
    uint32_t sum = 0;
    for (const char ch : super) sum -= static_cast<uint32_t>(static_cast<signed char>(ch));
    const auto be = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    const std::string left = std::string(256 * 1024, '\0') + be(0) + super +
                             be(static_cast<uint32_t>(super.size())) + be(0u - sum) +
                             "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
    const auto restore = [&] {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        writeAll(path, pristine);
        writeAll(path + "-journal", left);
    };
    const auto runKilledAt = [&](int64_t killAt) {
        return exitOfChild([&] {
            installFaultVfs({killAt, -1, true});
            Block b;
            if (b.open(path) != kOk) return 90;
            if (beginTransaction() != kOk) return 91;
            for (int n = 2; n <= 300; n += 2) {
                if (b.get(kOpGetEqual, 0, le(n, 4)) != kOk) return 92;
                if (b.update(rec(n, "after")) != kOk) return 93;
            }
            if (endTransaction() != kOk) return 94;
            return static_cast<int>(std::min<int64_t>(faultOperationsSeen(), 250));
        });
    };
    restore();
    const int operations = runKilledAt(0);
    ASSERT_GT(operations, 10);
    ASSERT_LT(operations, 250);
    for (int killAt = 1; killAt <= operations; ++killAt) {
        SCOPED_TRACE("killed at change " + std::to_string(killAt) + " of " +
                     std::to_string(operations));
        restore();
        ASSERT_EQ(runKilledAt(killAt), -1);
        Block b;
        ASSERT_EQ(b.open(path), kOk);
        const auto records = b.all(0);
        if (records != after) {
            ASSERT_EQ(records, before);
        }
    }
}

// A job that keeps copies of what it changes defers its syncs: its commits,
// to files open before and to files made meanwhile, go without them, and
// once it is done every commit waits for the disk again.
TEST_F(Durability, DeferredSyncsWaitForTheDiskOnlyOnceTheJobIsDone) {
    TempDir dir;
    const std::string before = dir.file("before.dat");
    const std::string made = dir.file("made.dat");
    ASSERT_EQ(createFile(before, kSpec), kOk);
    const pid_t child = ::fork();
    if (child == 0) {
        installFaultVfs({0, -1});
        // The file operations of one insert, syncs among them.
        const auto insert = [](Block& b, int n) {
            const int64_t from = faultOperationsSeen();
            if (b.insert(rec(n, "x")) != kOk) ::_exit(90);
            return faultOperationsSeen() - from;
        };
        Block open;
        if (open.open(before) != kOk) ::_exit(91);
        const int64_t synced = insert(open, 1);
        deferSyncs();
        Block fresh;
        if (createFile(made, kSpec) != kOk || fresh.open(made) != kOk) ::_exit(92);
        const int64_t deferredOpen = insert(open, 2);
        const int64_t deferredMade = insert(fresh, 3);
        if (!syncDeferred()) ::_exit(93);
        const int64_t againOpen = insert(open, 4);
        const int64_t againMade = insert(fresh, 5);
        ::_exit((deferredOpen < synced ? 0 : 1) | (deferredMade < synced ? 0 : 2) |
                (againOpen > deferredOpen ? 0 : 4) | (againMade > deferredMade ? 0 : 8));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    ASSERT_LT(code, 16) << "the child failed at step " << code;
    EXPECT_FALSE(code & 1) << "a deferred commit to an open file synced";
    EXPECT_FALSE(code & 2) << "a deferred commit to a new file synced";
    EXPECT_FALSE(code & 4) << "an open file still skips its syncs";
    EXPECT_FALSE(code & 8) << "a file made meanwhile still skips its syncs";
}

// Once a deferring job is done, every file it wrote to, those made meanwhile
// among them, is on the disk, and then the folder that names them, unless
// the job's caller syncs that folder itself (named with or without its "/").
TEST_F(Durability, WhatADeferringJobWroteIsOnTheDiskWhenItIsDone) {
    for (const char* callerSyncs : {"", "the folder", "the folder/"}) {
        SCOPED_TRACE(*callerSyncs != 0 ? callerSyncs : "nothing left to the caller");
        TempDir dir;
        ASSERT_EQ(createFile(dir.file("before.dat"), kSpec), kOk);
        ASSERT_EQ(createFile(dir.file("untouched.dat"), kSpec), kOk);
        Block before, untouched;
        ASSERT_EQ(before.open(dir.file("before.dat")), kOk);
        ASSERT_EQ(untouched.open(dir.file("untouched.dat")), kOk);
        std::vector<std::string> heard;
        setDeferredSyncHook([&](const std::string& path) { heard.push_back(path); });
        struct Unhook {
            ~Unhook() { setDeferredSyncHook({}); }
        } unhook;
        deferSyncs();
        Block made;
        ASSERT_EQ(createFile(dir.file("made.dat"), kSpec), kOk);
        ASSERT_EQ(made.open(dir.file("made.dat")), kOk);
        ASSERT_EQ(made.insert(rec(1, "m")), kOk);
        ASSERT_EQ(before.insert(rec(1, "b")), kOk);
        ASSERT_EQ(untouched.get(kOpGetFirst, 0), kEndOfFile);
        // The record layer names a file's folder by its real path.
        const std::string folder = fs::canonical(dir.path()).string();
        std::vector<std::string> leftToCaller;
        if (*callerSyncs != 0)
            leftToCaller.push_back(std::string_view(callerSyncs).ends_with('/') ? folder + "/"
                                                                                : folder);
        ASSERT_TRUE(syncDeferred(leftToCaller));
        const auto at = [&](const std::string& tail) {
            for (std::size_t i = 0; i < heard.size(); ++i)
                if (heard[i].size() >= tail.size() &&
                    heard[i].compare(heard[i].size() - tail.size(), tail.size(), tail) == 0)
                    return static_cast<int>(i);
            return -1;
        };
        const int folderSynced = at("/");
        EXPECT_GE(at("/before.dat"), 0)
            << "a file written while syncs were deferred was not synced";
        EXPECT_GE(at("/made.dat"), 0) << "a file made while syncs were deferred was not synced";
        if (leftToCaller.empty()) {
            EXPECT_GT(folderSynced, at("/before.dat"))
                << "the folder was not synced after the files";
            EXPECT_GT(folderSynced, at("/made.dat")) << "the folder was not synced after the files";
        } else {
            EXPECT_EQ(folderSynced, -1) << "the folder the caller syncs was synced twice";
        }
        EXPECT_EQ(at("/untouched.dat"), -1);
    }
}

// While a job defers its syncs, a file it makes keeps its rollback journal in
// memory: the job's switch removes such a file after a crash, so a journal on
// the disk would protect nothing. A file that was there before keeps its
// journal on the disk, alone in a transaction or beside a made one; a failed
// transaction still rolls every file back; and from the job's sync on, the
// made file's journal is on the disk again.
TEST_F(Durability, OnlyAFileMadeWhileSyncsAreDeferredKeepsItsJournalInMemory) {
    TempDir dir;
    ASSERT_EQ(createFile(dir.file("before.dat"), kSpec), kOk);
    Block before;
    ASSERT_EQ(before.open(dir.file("before.dat")), kOk);
    deferSyncs();
    ASSERT_EQ(createFile(dir.file("made.dat"), kSpec), kOk);
    ASSERT_EQ(createFile(dir.file("other.dat"), kSpec), kOk);
    Block made, other;
    ASSERT_EQ(made.open(dir.file("made.dat")), kOk);
    ASSERT_EQ(other.open(dir.file("other.dat")), kOk);
    struct Written {
        Block* block;
        const char* name;
        bool journalOnDisk;
    };
    struct Case {
        const char* what;
        std::vector<Written> files;  // in the order the transaction writes them
    };
    const Case cases[] = {
        {"made alone", {{&made, "made.dat", false}}},
        {"there before alone", {{&before, "before.dat", true}}},
        {"made, then one there before",
         {{&made, "made.dat", false}, {&before, "before.dat", true}}},
        {"there before, then a made one",
         {{&before, "before.dat", true}, {&made, "made.dat", false}}},
        {"two made", {{&made, "made.dat", false}, {&other, "other.dat", false}}},
    };
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(beginTransaction(), kOk);
        const int first = n;
        for (const Written& w : c.files) ASSERT_EQ(w.block->insert(rec(n++, "x")), kOk);
        for (const Written& w : c.files)
            EXPECT_EQ(fs::exists(dir.file(std::string(w.name) + "-journal")), w.journalOnDisk)
                << w.name;
        ASSERT_EQ(abortTransaction(), kOk);
        for (std::size_t i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(c.files[i].block->get(kOpGetEqual, 0, le(first + static_cast<int>(i), 4)),
                      kKeyNotFound)
                << c.files[i].name << " kept a write its transaction gave up";
    }
    ASSERT_TRUE(syncDeferred());
    ASSERT_EQ(beginTransaction(), kOk);
    ASSERT_EQ(made.insert(rec(n, "x")), kOk);
    EXPECT_TRUE(fs::exists(dir.file("made.dat-journal")))
        << "a file made while syncs were deferred still keeps its journal in memory";
    ASSERT_EQ(endTransaction(), kOk);
    EXPECT_EQ(made.get(kOpGetEqual, 0, le(n, 4)), kOk);
}

// A new file is complete on the disk under its temporary name before it gets
// its own: a power cut after the name would otherwise leave a file of that
// name without its tables. While a job defers its syncs the job's own sync
// does it instead.
TEST_F(Durability, ANewFileIsOnTheDiskBeforeItsName) {
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) {
        installFaultVfs({0, -1});
        // Whether the temporary file of a create was synced from the from-th sync on.
        const auto tempSynced = [](std::size_t from) {
            const std::vector<std::string> names = faultSyncedFiles();
            for (std::size_t i = from; i < names.size(); ++i)
                if (names[i].find(".new-") != std::string::npos) return true;
            return false;
        };
        if (createFile(dir.file("made.dat"), kSpec) != kOk) ::_exit(90);
        const bool synced = tempSynced(0);
        const std::size_t before = faultSyncedFiles().size();
        deferSyncs();
        if (createFile(dir.file("deferred.dat"), kSpec) != kOk) ::_exit(91);
        const bool deferredSynced = tempSynced(before);
        if (!syncDeferred()) ::_exit(92);
        ::_exit((synced ? 0 : 1) | (deferredSynced ? 2 : 0));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    ASSERT_LT(code, 4) << "the child failed at step " << code;
    EXPECT_FALSE(code & 1) << "a new file got its name before its data reached the disk";
    EXPECT_FALSE(code & 2) << "a file made while syncs are deferred synced on its own";
}

// A create killed before its rename leaves its temporary file (and journal);
// the next open in the folder removes them, but not those of a live process.
TEST_F(Durability, TemporaryFilesOfAKilledCreateGoWithTheNextOpen) {
    TempDir dir;
    const std::string path = dir.file("D.dat");
    ASSERT_EQ(createFile(path, kSpec), kOk);
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = ".D.dat.new-" + std::to_string(gone) + "-1";
    const std::string live = ".D.dat.new-" + std::to_string(::getppid()) + "-1";
    for (const std::string& name : {dead, dead + "-journal", live})
        std::ofstream(dir.file(name)) << "left";
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    EXPECT_FALSE(fs::exists(dir.file(dead)));
    EXPECT_FALSE(fs::exists(dir.file(dead + "-journal")));
    EXPECT_TRUE(fs::exists(dir.file(live)));
}

// A temporary name of this process, left in the folder by a killed process
// that had the same number, does not stop a create, and goes with it.
TEST_F(Durability, ATemporaryNameLeftUnderThisProcesssNumberDoesNotStopACreate) {
    TempDir dir;
    // The names a create of this process takes next, whichever they are.
    std::vector<std::string> left;
    for (int serial = 1; serial <= 500; ++serial)
        left.push_back(".N.dat.new-" + std::to_string(::getpid()) + "-" + std::to_string(serial));
    for (const std::string& name : left) std::ofstream(dir.file(name)) << "left";
    ASSERT_EQ(createFile(dir.file("N.dat"), kSpec), kOk);
    Block b;
    ASSERT_EQ(b.open(dir.file("N.dat")), kOk);
    ASSERT_EQ(b.insert(rec(1, "n")), kOk);
    EXPECT_EQ(std::count_if(left.begin(), left.end(),
                            [&](const std::string& name) { return fs::exists(dir.file(name)); }),
              static_cast<long>(left.size()) - 1);
}

// A folder found with nothing to settle is not listed again while it stands
// as it was; what a killed process leaves there afterwards still goes with
// the next open in the folder, whichever file that opens.
TEST_F(Durability, WhatIsLeftAfterTheFolderWasSettledGoesWithTheNextOpen) {
    std::vector<std::string> bRecords;
    for (int n = 1; n <= 400; ++n) bRecords.push_back(rec(n, "b"));
    const struct {
        const char* what;
        std::function<void(TempDir&)> leave;
        const char* left;  // the name that must be gone
    } cases[] = {
        {"temporary file of a killed create",
         [](TempDir& dir) {
             const pid_t gone = ::fork();
             if (gone == 0) ::_exit(0);
             ::waitpid(gone, nullptr, 0);
             std::ofstream(dir.file(".B.dat.new-" + std::to_string(gone) + "-1")) << "left";
         },
         nullptr},
        {"journal of a killed writer of another file",
         [](TempDir& dir) {
             const std::string b = dir.file("B.dat");
             ASSERT_EQ(exitOfChild([&] {
                           sqlite3* db = nullptr;
                           if (sqlite3_open(b.c_str(), &db) != SQLITE_OK ||
                               detail::registerKeyFunction(db) != SQLITE_OK)
                               return 90;
                           return sqlite3_exec(db,
                                               "PRAGMA cache_size = 2; BEGIN IMMEDIATE;"
                                               " PRAGMA user_version = 1;"
                                               " UPDATE btr_rec SET data ="
                                               " CAST(substr(data, 1, 4) || zeroblob(36) AS BLOB);",
                                               nullptr, nullptr, nullptr) == SQLITE_OK
                                      ? 0
                                      : 91;
                       }),
                       0);
             ASSERT_TRUE(fs::exists(b + "-journal"));
         },
         "B.dat-journal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const char* name : {"A.dat", "B.dat", "C.dat"})
            ASSERT_EQ(createFile(dir.file(name), kSpec), kOk);
        {
            Block b;
            ASSERT_EQ(b.open(dir.file("B.dat")), kOk);
            ASSERT_EQ(beginTransaction(), kOk);
            for (const auto& r : bRecords) ASSERT_EQ(b.insert(r), kOk);
            ASSERT_EQ(endTransaction(), kOk);
        }
        waitUntilSettled(dir.path());
        {
            Block a;
            ASSERT_EQ(a.open(dir.file("A.dat")), kOk);  // finds the folder clean
        }
        c.leave(dir);
        Block other;
        ASSERT_EQ(other.open(dir.file("C.dat")), kOk);
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name.find(".new-") == std::string::npos) << name;
            if (c.left != nullptr) {
                EXPECT_NE(name, c.left);
            }
        }
        ASSERT_EQ(other.open(dir.file("B.dat")), kOk);
        EXPECT_EQ(other.all(0), bRecords);
    }
}

// A journal left by a killed writer of one file, copied beside another file
// (as a folder copied by hand may): the other file keeps its records and the
// journal is kept aside, while the writer's own file is still rolled back.
TEST_F(Durability, AJournalOfAnotherFileNeverTouchesTheFileBesideIt) {
    TempDir dir;
    const std::string a = dir.file("A.dat"), b = dir.file("B.dat");
    std::vector<std::string> aRecords, bRecords;
    for (int n = 1; n <= 400; ++n) aRecords.push_back(rec(n, "a"));
    for (int n = 1; n <= 3; ++n) bRecords.push_back(rec(n, "b"));
    for (const auto& [path, records] : {std::pair{a, aRecords}, std::pair{b, bRecords}}) {
        ASSERT_EQ(createFile(path, kSpec), kOk);
        Block blk;
        ASSERT_EQ(blk.open(path), kOk);
        ASSERT_EQ(beginTransaction(), kOk);
        for (const auto& r : records) ASSERT_EQ(blk.insert(r), kOk);
        ASSERT_EQ(endTransaction(), kOk);
        ASSERT_EQ(blk.close(), kOk);
    }
    // A writer whose changes outgrow its cache writes pages of A before its
    // commit, behind a journal synced with page 1 in it; then it dies.
    ASSERT_EQ(
        exitOfChild([&] {
            sqlite3* db = nullptr;
            if (sqlite3_open(a.c_str(), &db) != SQLITE_OK ||
                detail::registerKeyFunction(db) != SQLITE_OK)
                return 90;
            if (sqlite3_exec(db,
                             "PRAGMA cache_size = 2; BEGIN IMMEDIATE; PRAGMA user_version = 1;"
                             " UPDATE btr_rec SET data ="
                             " CAST(substr(data, 1, 4) || zeroblob(36) AS BLOB);",
                             nullptr, nullptr, nullptr) != SQLITE_OK)
                return 91;
            return 0;
        }),
        0);
    ASSERT_TRUE(fs::exists(a + "-journal"));
    fs::copy_file(a + "-journal", b + "-journal");
    const std::string bBytes = readAll(b);

    Block blk;
    ASSERT_EQ(blk.open(b), kOk);
    EXPECT_EQ(blk.all(0), bRecords);
    EXPECT_EQ(blk.close(), kOk);
    EXPECT_EQ(readAll(b), bBytes);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with(".B.dat-journal.stray-")) ++aside;
    EXPECT_EQ(aside, 1);
    ASSERT_EQ(blk.open(a), kOk);
    EXPECT_EQ(blk.all(0), aRecords);
    EXPECT_FALSE(fs::exists(a + "-journal"));
}

}  // namespace
}  // namespace durabilitytest
