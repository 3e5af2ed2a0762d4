#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "FaultVfs.h"
#include "RecordTestSupport.h"
#include "platform/base/Cp932.h"
#include "platform/records/RecordStore.h"
#include "platform/records/StoreShared.h"

namespace fs = std::filesystem;

namespace statustest {

using namespace btrtest;
using namespace btr;

namespace {

const std::string kSpec = makeSpec(6, 0, {{{{1, 2, true}}, false, true}});

// A new file of kSpec holding the one record le(1, 6), open on b.
void openWithOneRecord(Block& b, const std::string& path) {
    ASSERT_EQ(createFile(path, kSpec), kOk);
    ASSERT_EQ(b.open(path), kOk);
    ASSERT_EQ(b.insert(le(1, 6)), kOk);
}

TEST(Names, MissingFilesAndFolders) {
    TempDir dir;
    Block b;
    EXPECT_EQ(b.open(dir.file("none.dat")), kFileNotFound);
    EXPECT_FALSE(fs::exists(dir.file("none.dat")));
    EXPECT_EQ(b.open(dir.file("nofolder/x.dat")), kFolderNotFound);
    EXPECT_EQ(createFile(dir.file("nofolder/x.dat"), kSpec), kFolderNotFound);
    EXPECT_EQ(b.get(kOpGetFirst, 0), kNotOpen);
    EXPECT_EQ(b.close(), kNotOpen);
    EXPECT_EQ(b.insert(le(1, 6)), kNotOpen);
}

// One file, whatever letter case or separator the caller spells it with.
TEST(Names, ResolvedWithoutRegardToCaseAndSeparators) {
    TempDir dir;
    fs::create_directory(dir.file("Ledger1"));
    ASSERT_EQ(createFile(dir.file("Ledger1/Bunkat02.dat"), kSpec), kOk);
    EXPECT_TRUE(fs::exists(dir.file("Ledger1/Bunkat02.dat")));  // the creator's spelling
    struct NameCase {
        std::string spelling;
        int16_t create;
    };
    const NameCase cases[] = {
        {dir.path() + "/ledger1/bunkat02.dat", kFileExists},
        {dir.path() + "\\LEDGER1\\BUNKAT02.DAT", kFileExists},
        {dir.path() + "/Ledger1//bunkat02.dat   ", kFileExists},
        {dir.path() + "/ledger1/../LEDGER1/./Bunkat02.dat", kFileExists},
    };
    Block writer;
    ASSERT_EQ(writer.open(dir.file("Ledger1/Bunkat02.dat")), kOk);
    ASSERT_EQ(writer.insert(le(7, 6)), kOk);
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.spelling);
        EXPECT_EQ(createFile(c.spelling, kSpec), c.create);
        Block b;
        ASSERT_EQ(b.open(c.spelling), kOk);
        EXPECT_EQ(b.all(0), std::vector<std::string>{le(7, 6)});
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("Ledger1")), fs::directory_iterator()),
              1);
}

// Full-width Latin letters ignore case too, as the system layer compares
// names: a file it reports as present is the one the record manager opens.
TEST(Names, FullWidthLettersIgnoreCaseAsInTheSystemLayer) {
    TempDir dir;
    fs::create_directory(dir.file("ＬｅｄｇｅｒＡ"));
    ASSERT_EQ(createFile(rt::toCp932(dir.file("ＬｅｄｇｅｒＡ/Kakei.dat")), kSpec), kOk);
    EXPECT_EQ(createFile(rt::toCp932(dir.file("ｌｅｄｇｅｒａ/kakei.dat")), kSpec), kFileExists);
    Block b;
    EXPECT_EQ(b.open(rt::toCp932(dir.file("ＬＥＤＧＥＲＡ/KAKEI.DAT"))), kOk);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Names, CreateOnAnExistingFileLeavesItUntouched) {
    TempDir dir;
    const std::string path = dir.file("Kyuyo03.dat");
    Block b;
    ASSERT_NO_FATAL_FAILURE(openWithOneRecord(b, path));
    ASSERT_EQ(b.close(), kOk);
    const std::string before = readAll(path);
    EXPECT_EQ(createFile(dir.file("kyuyo03.dat"), makeSpec(8, 0, {{{{1, 8, true}}}})), kFileExists);
    EXPECT_EQ(readAll(path), before);
    writeAll(dir.file("junk.dat"), "not a record file");
    EXPECT_EQ(createFile(dir.file("JUNK.dat"), kSpec), kFileExists);
    EXPECT_EQ(readAll(dir.file("junk.dat")), "not a record file");
}

// Files that are not ours answer a status and are never written.
TEST(Statuses, ForeignAndDamagedFiles) {
    TempDir dir;
    const std::string good = dir.file("good.dat");
    ASSERT_EQ(createFile(good, kSpec), kOk);
    {
        Block b;
        ASSERT_EQ(b.open(good), kOk);
        for (int i = 0; i < 300; ++i) ASSERT_EQ(b.insert(le(i, 2) + pad("x", 4)), kOk);
    }
    const std::string ours = readAll(good);
    sqlite3* other = nullptr;
    sqlite3_open(dir.file("other.dat").c_str(), &other);
    sqlite3_exec(other, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    struct Foreign {
        const char* name;
        std::function<void(const std::string&)> make;
        int16_t status;
    };
    const Foreign cases[] = {
        {"garbage", [](const std::string& p) { writeAll(p, std::string(5000, '\x5a')); },
         kNotOurFile},
        {"empty", [](const std::string& p) { writeAll(p, ""); }, kNotOurFile},
        {"short", [](const std::string& p) { writeAll(p, "SQLite format 3"); }, kNotOurFile},
        {"other database", [&](const std::string& p) { fs::copy_file(dir.file("other.dat"), p); },
         kNotOurFile},
        {"header of ours, body cut",
         [&](const std::string& p) { writeAll(p, ours.substr(0, 4096)); }, kDamaged},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, kNotOurFile},
        {"ours, without the columns of its key",
         [&](const std::string& p) {
             fs::copy_file(good, p);
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db,
                          "DROP INDEX btr_key0; ALTER TABLE btr_rec DROP COLUMN s0;"
                          "ALTER TABLE btr_rec DROP COLUMN k0;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         kNotOurFile},
    };
    for (const Foreign& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string("f-") + c.name + ".dat");
        c.make(path);
        const bool isDir = fs::is_directory(path);
        const std::string before = isDir ? "" : readAll(path);
        Block b;
        EXPECT_EQ(b.open(path), c.status);
        EXPECT_EQ(b.insert(le(1, 6)), kNotOpen);
        if (!isDir) {
            EXPECT_EQ(readAll(path), before);
        }
        EXPECT_FALSE(fs::exists(path + "-journal"));
    }
}

// A file of ours holds only the tables and indexes the program makes, as
// it makes them: SQL of a file's own (from an archive restored, say) would
// run inside a later write, so such a file is refused at its open and
// stays as it was.
TEST(Statuses, SqlOfAFilesOwnIsRefusedAtItsOpen) {
    TempDir dir;
    const std::string good = dir.file("good.dat");
    const std::string spec = makeSpec(8, 0, {{{{1, 2, true}}, true, true}, {{{3, 6}}, false}});
    ASSERT_EQ(createFile(good, spec), kOk);
    {
        Block b;
        ASSERT_EQ(b.open(good), kOk);
        for (int i = 0; i < 20; ++i) ASSERT_EQ(b.insert(le(i % 3, 2) + le(i, 6)), kOk);
    }
    struct Case {
        const char* name;
        const char* sql;
        int16_t status;
    };
    const Case cases[] = {
        {"as made", "", kOk},
        {"a trigger that empties the file at the next insert",
         "CREATE TRIGGER wipe AFTER INSERT ON btr_rec BEGIN DELETE FROM btr_rec; END", kNotOurFile},
        {"a trigger on the description",
         "CREATE TRIGGER t BEFORE UPDATE ON btr_file BEGIN SELECT 1; END", kNotOurFile},
        {"a view", "CREATE VIEW v AS SELECT data FROM btr_rec", kNotOurFile},
        {"a table of its own", "CREATE TABLE notes(x); INSERT INTO notes VALUES(1)", kNotOurFile},
        {"an index of its own", "CREATE INDEX extra ON btr_rec(seq)", kNotOurFile},
        {"a key's index made over something else",
         "DROP INDEX btr_key1; CREATE UNIQUE INDEX btr_key1 ON btr_rec(data)", kNotOurFile},
        {"a key's index dropped", "DROP INDEX btr_key0", kNotOurFile},
        {"a column of its own", "ALTER TABLE btr_rec ADD COLUMN x DEFAULT 0", kNotOurFile},
        {"the description as a view",
         "CREATE TABLE f AS SELECT * FROM btr_file; DROP TABLE btr_file;"
         " CREATE VIEW btr_file AS SELECT * FROM f",
         kNotOurFile},
        {"another application id", "PRAGMA application_id = 1", kNotOurFile},
    };
    // A file from elsewhere (a copy), and one this process has just made,
    // which another program changes right after, in the same tick of the
    // file system's clock as likely as not.
    for (const bool madeHere : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (madeHere ? ", made by this process" : ""));
            const std::string path =
                dir.file(std::string(c.name) + (madeHere ? " made" : "") + ".dat");
            if (madeHere) {
                ASSERT_EQ(createFile(path, spec), kOk);
            } else {
                fs::copy_file(good, path);
            }
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
            sqlite3_close(db);
            const std::string before = readAll(path);
            Block b;
            ASSERT_EQ(b.open(path), c.status);
            if (c.status != kOk) {
                EXPECT_EQ(b.insert(le(1, 8)), kNotOpen);
                EXPECT_EQ(readAll(path), before);
                continue;
            }
            EXPECT_EQ(b.insert(le(1, 2) + le(99, 6)), kOk);
            EXPECT_EQ(b.all(0).size(), madeHere ? 1u : 21u);
        }
}

// A file this process made or wrote is not checked again at its next
// opening while it stands as it left it; damage done behind its back after
// that (by another writer, at a later time) is still found.
TEST(Statuses, DamageAfterThisProcesssOwnWritesIsFoundAtTheNextOpening) {
    TempDir dir;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
    };
    const Case cases[] = {
        {"made here", [](const std::string&) {}},
        {"written here, alone",
         [](const std::string& p) {
             Block b;
             ASSERT_EQ(b.open(p), kOk);
             for (int i = 0; i < 300; ++i) ASSERT_EQ(b.insert(le(i, 2) + pad("x", 4)), kOk);
         }},
        {"written here in a transaction over two files",
         [&](const std::string& p) {
             const std::string other = p + ".other";
             ASSERT_EQ(createFile(other, kSpec), kOk);
             Block a, b;
             ASSERT_EQ(a.open(other), kOk);
             ASSERT_EQ(b.open(p), kOk);
             ASSERT_EQ(beginTransaction(), kOk);
             ASSERT_EQ(a.insert(le(1, 6)), kOk);
             for (int i = 0; i < 300; ++i) ASSERT_EQ(b.insert(le(i, 2) + pad("x", 4)), kOk);
             ASSERT_EQ(endTransaction(), kOk);
         }},
    };
    for (const Case& c : cases) {
        // The damage at a later time, or with the times set back as they
        // were: the change time still moves.
        for (const bool keepTimes : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (keepTimes ? ", times set back" : ""));
            const std::string path =
                dir.file(std::string(c.name) + (keepTimes ? " kept" : "") + ".dat");
            ASSERT_EQ(createFile(path, kSpec), kOk);
            c.write(path);
            {
                Block b;
                ASSERT_EQ(b.open(path), kOk);
            }
            if (keepTimes) {
                waitUntilSettled(path);
                damageLastPage(path, true);
            } else {
                damageLastPage(path, false);
                const timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 5, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
            }
            Block b;
            EXPECT_EQ(b.open(path), kDamaged);
        }
    }
}

// Another program (a restore, a take-over, a data initialisation) puts a
// new file where a file open here was, or removes it: a write through the
// old opening would go into a file nobody reads again, so it is refused
// with a status of its own and neither file changes; a new open finds the
// new file.
TEST(Statuses, AFileReplacedUnderAnOpenBlockRefusesItsWrites) {
    struct Case {
        const char* name;
        bool inTransaction;  // the file joins a transaction another file began
        bool removed;        // gone rather than replaced
    };
    const Case cases[] = {
        {"replaced, a write alone", false, false},
        {"replaced, a write in a transaction of two files", true, false},
        {"removed, a write alone", false, true},
        {"removed, a write in a transaction of two files", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("suitou26.dat");
        const std::string other = dir.file("zan26.dat");
        Block b, first;
        ASSERT_NO_FATAL_FAILURE(openWithOneRecord(b, path));
        ASSERT_NO_FATAL_FAILURE(openWithOneRecord(first, other));
        // The new file, made aside and renamed over the old one.
        const std::string made = dir.file("new.dat");
        ASSERT_EQ(createFile(made, kSpec), kOk);
        {
            Block n;
            ASSERT_EQ(n.open(made), kOk);
            ASSERT_EQ(n.insert(le(5, 6)), kOk);
        }
        if (c.removed) {
            ASSERT_EQ(::unlink(path.c_str()), 0);
        } else {
            ASSERT_EQ(::rename(made.c_str(), path.c_str()), 0);
        }
        const std::string after = c.removed ? "" : readAll(path);
        if (c.inTransaction) {
            ASSERT_EQ(beginTransaction(), kOk);
            ASSERT_EQ(first.insert(le(2, 6)), kOk);
            EXPECT_EQ(b.insert(le(3, 6)), kFileReplaced);
            abortTransaction();
        } else {
            EXPECT_EQ(b.insert(le(3, 6)), kFileReplaced);
        }
        EXPECT_EQ(failedFilePath(kFileReplaced), path);
        if (c.removed) {
            EXPECT_FALSE(fs::exists(path)) << "no file made in its place";
            continue;
        }
        EXPECT_EQ(readAll(path), after);
        Block again;
        ASSERT_EQ(again.open(path), kOk);
        EXPECT_EQ(again.all(0), std::vector<std::string>{le(5, 6)});
        EXPECT_EQ(again.insert(le(6, 6)), kOk);
    }
}

// What f answers (0 to 254) as a program that permissions bind. Root passes
// over them by two capabilities; run as root, f runs in a child that gives
// them up, so that the refusal is met there too.
int boundByPermissions(const std::function<int()>& f) {
    if (::geteuid() != 0) return f();
    const pid_t child = ::fork();
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        if (::syscall(SYS_capget, &header, caps) != 0) ::_exit(255);
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            caps[cap / 32].effective &= ~(1u << (cap % 32));
        if (::syscall(SYS_capset, &header, caps) != 0) ::_exit(255);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file the system refuses the program for want of a permission says so:
// it is no failed disk and no damaged file.
TEST(Statuses, AFileThatMayNotBeReadIsRefusedForItsPermission) {
    TempDir dir;
    const std::string path = dir.file("closed.dat");
    ASSERT_EQ(createFile(path, kSpec), kOk);
    const auto opens = [&] {
        Block b;
        return static_cast<int>(b.open(path));
    };
    ::chmod(path.c_str(), 0);
    EXPECT_EQ(boundByPermissions(opens), kAccessDenied);
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(boundByPermissions(opens), kOk);
}

TEST(Statuses, ReadOnlyFileReadsButRefusesWrites) {
    TempDir dir;
    const std::string path = dir.file("ro.dat");
    {
        Block b;
        ASSERT_NO_FATAL_FAILURE(openWithOneRecord(b, path));
    }
    ::chmod(path.c_str(), 0444);
    const std::string before = readAll(path);
    // 1: not opened; 2: not read; 3: written.
    EXPECT_EQ(boundByPermissions([&] {
                  Block b;
                  if (b.open(path) != kOk) return 1;
                  if (b.all(0).size() != 1u) return 2;
                  return b.insert(le(2, 6)) == kOk ? 3 : 0;
              }),
              0);
    EXPECT_EQ(readAll(path), before);
}

TEST(Statuses, OwnerName) {
    TempDir dir;
    const std::string path = dir.file("own.dat");
    ASSERT_EQ(createFile(path, kSpec), kOk);
    Block b;
    ASSERT_EQ(b.open(path, "anyone"), kOk);  // no owner yet
    std::string owner("wirk\0\0", 6);
    uint32_t n = 6;
    KeyBuf k = keyOf(owner);
    ASSERT_EQ(BTRV(kOpSetOwner, b.pos, owner.data(), n, k, 6, 0), kOk);
    ASSERT_EQ(b.close(), kOk);
    EXPECT_EQ(b.open(path, "wirk"), kOk);
    EXPECT_EQ(b.open(path, "wirx"), kWrongOwner);
    EXPECT_EQ(b.open(path, ""), kWrongOwner);
    EXPECT_FALSE(b.pos.isOpen());
}

TEST(Statuses, RefusedDefinitions) {
    TempDir dir;
    std::string descending = kSpec;
    descending[16 + 4] = 0x40;
    std::string intOfThree = makeSpec(6, 0, {{{{1, 3, true}}}});
    std::string pastTheRecord = makeSpec(6, 0, {{{{5, 4}}}});
    std::string noKeys = makeSpec(6, 0, {});
    struct Bad {
        const char* name;
        std::string spec;
        int16_t status;
    };
    const Bad cases[] = {
        {"descending key", descending, kBadKeyPosition},
        {"three-byte integer", intOfThree, kBadKeyLength},
        {"segment past the record", pastTheRecord, kBadKeyPosition},
        {"no keys", noKeys, kBadKeyCount},
        {"cut specification", kSpec.substr(0, 20), kDataBufferShort},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(createFile(dir.file("bad.dat"), c.spec), c.status);
        EXPECT_FALSE(fs::exists(dir.file("bad.dat")));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
}

TEST(Lengths, FixedAndVariableRecords) {
    TempDir dir;
    const std::string fixed = dir.file("fixed.dat");
    const std::string variable = dir.file("var.dat");
    ASSERT_EQ(createFile(fixed, kSpec), kOk);
    ASSERT_EQ(createFile(variable, makeSpec(4, 3, {{{{1, 2, true}}, false, true}})), kOk);
    Block f, v;
    ASSERT_EQ(f.open(fixed), kOk);
    ASSERT_EQ(v.open(variable), kOk);

    EXPECT_EQ(f.insert(le(1, 5)), kDataBufferShort);
    EXPECT_EQ(f.insert(le(1, 2) + "abcdXYZ"), kOk);  // the record length is stored
    ASSERT_EQ(f.get(kOpGetFirst, 0, nullptr, 100), kOk);
    EXPECT_EQ(f.len, 6u);
    EXPECT_EQ(f.data, le(1, 2) + "abcd");

    EXPECT_EQ(v.insert(le(1, 3)), kDataBufferShort);
    ASSERT_EQ(v.insert(le(1, 2) + "ab" + "memo  " + std::string(20, ' ')), kOk);
    ASSERT_EQ(v.insert(le(2, 2) + "  " + std::string(30, ' ')), kOk);
    struct Read {
        int16_t op;
        int16_t key;
        uint32_t buffer;
        int16_t status;
        uint32_t len;
        std::string data;
    };
    const Read reads[] = {
        // trailing blanks of the variable part are not stored; the rest of the
        // caller's buffer comes back blank
        {kOpGetEqual, 1, 12, kOk, 8, le(1, 2) + "abmemo" + "    "},
        {kOpGetEqual, 2, 6, kOk, 4, le(2, 2) + "    "},  // the fixed part keeps its blanks
        {kOpGetEqual, 1, 5, kDataBufferShort, 5, le(1, 2) + "abm"},
        {kOpStepFirst, 1, 12, kOk, 8, le(1, 2) + "abmemo" + "    "},  // as get-first does
    };
    for (const Read& r : reads) {
        SCOPED_TRACE("operation " + std::to_string(r.op) + ", key " + std::to_string(r.key));
        std::string value = le(r.key, 2);
        EXPECT_EQ(v.get(r.op, 0, value, r.buffer), r.status);
        EXPECT_EQ(v.len, r.len);
        EXPECT_EQ(v.buffer, r.data);
    }
}

TEST(Statuses, BusyBeyondTheTimeout) {
    TempDir dir;
    const std::string path = dir.file("busy.dat");
    Block b;
    ASSERT_NO_FATAL_FAILURE(openWithOneRecord(b, path));
    setBusyTimeoutMs(50);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(b.get(kOpGetFirst, 0), kBusy);
    EXPECT_EQ(b.insert(le(2, 6)), kBusy);
    Block late;
    EXPECT_EQ(late.open(dir.file("BUSY.dat")), kOk);  // shares the open file
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    EXPECT_EQ(b.insert(le(2, 6)), kOk);
    EXPECT_EQ(b.all(0).size(), 2u);
}

// A wait for another program's lock is told once it lasts, and its end once
// the operation is over, whether it got the file or gave up; a lock met for
// a moment, or none, is told nothing.
TEST(Statuses, ALongWaitForALockIsToldAndSoIsItsEnd) {
    TempDir dir;
    const std::string path = dir.file("held.dat");
    Block b;
    ASSERT_NO_FATAL_FAILURE(openWithOneRecord(b, path));
    std::vector<bool> told;
    std::atomic<bool> waiting{false};
    setLockWaitNotice([&](bool now) {
        told.push_back(now);
        waiting = now;
    });
    EXPECT_EQ(b.insert(le(2, 6)), kOk);
    EXPECT_TRUE(told.empty()) << "nothing held, nothing to tell";

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    setBusyTimeoutMs(kLockWaitNoticeMs + 300);
    EXPECT_EQ(b.insert(le(3, 6)), kBusy);
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "a wait given up";

    // The holder lets go once the wait is told: the operation gets the file.
    told.clear();
    setBusyTimeoutMs(600000);
    std::thread release([&] {
        while (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(b.insert(le(3, 6)), kOk);
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "a wait that got the file";
    setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    setLockWaitNotice(nullptr);
    EXPECT_EQ(b.all(0).size(), 3u);
}

// A step of a walk that reads its next rows meets the lock as any operation
// does: the wait is told, and its end once the step is over, whether the step
// gave up or got its row.
TEST(Statuses, AStepThatWaitsForALockTellsTheWaitsEnd) {
    TempDir dir;
    const std::string path = dir.file("walked.dat");
    Block b;
    ASSERT_NO_FATAL_FAILURE(openWithOneRecord(b, path));
    for (int v = 2; v <= 4; ++v) ASSERT_EQ(b.insert(le(v, 6)), kOk);
    std::vector<bool> told;
    std::atomic<bool> waiting{false};
    setLockWaitNotice([&](bool now) {
        told.push_back(now);
        waiting = now;
    });
    const struct {
        const char* what;
        bool released;  // the holder lets go once the wait is told
        int16_t status;
    } cases[] = {
        {"a step that gives up", false, kBusy},
        {"a step that gets its row", true, kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        // A block's first positioning reads its one row; the step reads the
        // next ones.
        Block walker;
        ASSERT_EQ(walker.open(path), kOk);
        ASSERT_EQ(walker.get(kOpGetFirst, 0), kOk);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        setBusyTimeoutMs(c.released ? 600000 : kLockWaitNoticeMs + 300);
        std::thread release([&] {
            if (!c.released) return;
            // A step that never waits fails below instead of hanging here.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!waiting && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        });
        EXPECT_EQ(walker.get(kOpGetNext, 0), c.status);
        release.join();
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(told, (std::vector<bool>{true, false}));
        if (c.released) {
            EXPECT_EQ(walker.data, le(2, 6));
        }
    }
    setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    setLockWaitNotice(nullptr);
}

// One operation waits the busy timeout out once. An open reads the header,
// the schema and the layout, each under a lock of its own: each of them
// waiting the timeout again froze the program for a multiple of it. After the
// first wait gave up, the operation's next statement gives up at once; the
// next operation waits anew. The clock is the test's.
TEST(Statuses, AnOperationWaitsForALockOnce) {
    setBusyTimeoutMs(1000);
    constexpr int64_t kSecond = 1'000'000'000;
    std::vector<int64_t> seen;
    int64_t since = 0;
    const std::vector<int64_t> standing{7, -1};  // the holder's file shows no write
    EXPECT_EQ(detail::waitWhileWriting(standing, seen, since, 0, 0), 1) << "the wait begins";
    EXPECT_EQ(detail::waitWhileWriting(standing, seen, since, 1, kSecond / 2), 1);
    EXPECT_EQ(detail::waitWhileWriting(standing, seen, since, 2, kSecond + 1), 0)
        << "the timeout is over";
    std::vector<int64_t> seenNext;
    int64_t sinceNext = 0;
    EXPECT_EQ(detail::waitWhileWriting(standing, seenNext, sinceNext, 0, kSecond + 2), 0)
        << "the same operation's next statement waited again";
    detail::endLockWaitShown();
    EXPECT_EQ(detail::waitWhileWriting(standing, seenNext, sinceNext, 0, kSecond + 3), 1)
        << "the next operation gave up without a wait";
    detail::endLockWaitShown();
    setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
}

// The disk fills up in a child process, whose file system answers "full"
// once a byte budget is spent.
TEST(Statuses, DiskFullIsReportedAndLeavesAConsistentFile) {
    TempDir dir;
    const std::string path = dir.file("full.dat");
    const std::string spec = makeSpec(200, 0, {{{{1, 4, true}}, false, true}});
    ASSERT_EQ(createFile(path, spec), kOk);
    const int code = exitOfChild([&] {
        installFaultVfs({0, 256 * 1024});
        Block b;
        if (b.open(path) != kOk) return 100;
        for (int i = 0; i < 10000; ++i) {
            const int16_t st = b.insert(le(i, 4) + std::string(196, 'r'));
            if (st != kOk) return static_cast<int>(st);
        }
        return 101;
    });
    EXPECT_EQ(code, kDiskFull);
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    const auto records = b.all(0);
    EXPECT_GE(records.size(), 5u);
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].substr(0, 4), le(static_cast<int64_t>(i), 4));
    EXPECT_EQ(b.insert(le(99999, 4) + std::string(196, 'r')), kOk);
}

TEST(Statuses, MissingDataBufferIsAShortBufferNotACrash) {
    TempDir dir;
    const std::string path = dir.file("null.dat");
    Block b;
    ASSERT_NO_FATAL_FAILURE(openWithOneRecord(b, path));
    uint32_t len = 100;
    EXPECT_EQ(BTRV(kOpGetFirst, b.pos, nullptr, len, b.key, 0, 0), kDataBufferShort);
    EXPECT_EQ(BTRV(kOpStepFirst, b.pos, nullptr, len, b.key, 0, 0), kDataBufferShort);
    EXPECT_EQ(BTRV(kOpInsert, b.pos, nullptr, len, b.key, 0, 0), kDataBufferShort);
}

// Blocks opened through different spellings, a linked folder's too, see each
// other's writes at once.
TEST(Names, SpellingsOfOneFileShareItsState) {
    TempDir dir;
    fs::create_directory(dir.file("Led"));
    fs::create_directory_symlink(dir.file("Led"), dir.file("Link"));
    const struct {
        const char* file;
        std::string other;
    } cases[] = {
        {"Led/A.dat", dir.path() + "/led/../LED/./a.DAT"},
        {"Led/B.dat", dir.file("Link/B.dat")},
        {"Led/C.dat", dir.file("link/c.DAT")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        ASSERT_EQ(createFile(dir.file(c.file), kSpec), kOk);
        Block reader, writer;
        ASSERT_EQ(reader.open(dir.file(c.file)), kOk);
        ASSERT_EQ(writer.open(c.other), kOk);
        for (int v : {10, 20, 30, 40}) ASSERT_EQ(writer.insert(le(v, 6)), kOk);
        ASSERT_EQ(reader.get(kOpGetFirst, 0), kOk);
        ASSERT_EQ(reader.get(kOpGetNext, 0), kOk);  // reads ahead
        EXPECT_EQ(reader.data, le(20, 6));
        ASSERT_EQ(writer.insert(le(25, 6)), kOk);
        ASSERT_EQ(reader.get(kOpGetNext, 0), kOk);
        EXPECT_EQ(reader.data, le(25, 6));
    }
}

// A file reached through a link in its place is the file the link names: its
// records go there, and its journal lies beside it.
TEST(Names, ALinkInTheFilesPlaceLeadsToTheFile) {
    TempDir dir;
    ASSERT_EQ(createFile(dir.file("D.dat"), kSpec), kOk);
    fs::create_symlink("D.dat", dir.file("Linked.dat"));
    {
        Block writer;
        ASSERT_EQ(writer.open(dir.file("Linked.dat")), kOk);
        ASSERT_EQ(writer.insert(le(7, 6)), kOk);
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("Linked.dat")));
    Block reader;
    ASSERT_EQ(reader.open(dir.file("D.dat")), kOk);
    ASSERT_EQ(reader.get(kOpGetFirst, 0), kOk);
    EXPECT_EQ(reader.data, le(7, 6));
}

// A folder's spelling found once stands only while it names the same folder:
// through a link pointed elsewhere, or at a folder moved while a new one took
// its name, the open finds the file that lies there now.
TEST(Names, AFolderChangedUnderItsSpellingIsLookedUpAgain) {
    TempDir dir;
    auto relink = [&](const char* to) {
        fs::remove(dir.file("Link"));
        fs::create_directory_symlink(dir.file(to), dir.file("Link"));
    };
    const struct {
        const char* what;
        std::function<void()> change;
        int value;  // the record of the file the link leads to now
    } cases[] = {
        {"link pointed elsewhere", [&] { relink("Second"); }, 2},
        {"folder moved, the link after it, another folder in its place",
         [&] {
             fs::rename(dir.file("First"), dir.file("Moved"));
             fs::rename(dir.file("Second"), dir.file("First"));
             relink("Moved");
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* d : {"First", "Second", "Moved", "Link"}) fs::remove_all(dir.file(d));
        for (const auto& [folder, value] : {std::pair{"First", 1}, std::pair{"Second", 2}}) {
            fs::create_directory(dir.file(folder));
            const std::string path = dir.file(std::string(folder) + "/A.dat");
            Block b;
            ASSERT_EQ(createFile(path, kSpec), kOk);
            ASSERT_EQ(b.open(path), kOk);
            ASSERT_EQ(b.insert(le(value, 6)), kOk);
        }
        relink("First");
        {
            Block before;
            ASSERT_EQ(before.open(dir.file("Link/A.dat")), kOk);
            ASSERT_EQ(before.get(kOpGetFirst, 0), kOk);
            EXPECT_EQ(before.data, le(1, 6));
        }
        c.change();
        Block after;
        ASSERT_EQ(after.open(dir.file("Link/A.dat")), kOk);
        ASSERT_EQ(after.get(kOpGetFirst, 0), kOk);
        EXPECT_EQ(after.data, le(c.value, 6));
    }
}

// A save that fills the disk is reported by the write and by its end, and
// leaves the file as it was.
TEST(Statuses, DiskFullInsideATransactionUndoesTheSave) {
    TempDir dir;
    const std::string path = dir.file("fullsave.dat");
    const std::string spec = makeSpec(200, 0, {{{{1, 4, true}}, false, true}});
    ASSERT_EQ(createFile(path, spec), kOk);
    {
        Block b;
        ASSERT_EQ(b.open(path), kOk);
        ASSERT_EQ(b.insert(le(-1, 4) + std::string(196, 'o')), kOk);
    }
    const int code = exitOfChild([&] {
        installFaultVfs({0, 128 * 1024});
        Block b;
        if (b.open(path) != kOk || beginTransaction() != kOk) return 100;
        int16_t st = kOk;
        // The writes may all fit in memory until the commit; either way the
        // end of the save must not report success.
        for (int i = 0; i < 3000 && st == kOk; ++i) st = b.insert(le(i, 4) + std::string(196, 'r'));
        const int16_t end = endTransaction();
        return (st == kOk || st == kDiskFull) && end == kDiskFull ? 0 : 101;
    });
    EXPECT_EQ(code, 0);
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    EXPECT_EQ(b.all(0), std::vector<std::string>{le(-1, 4) + std::string(196, 'o')});
}

// A write that spills past the full disk mid-save: SQLite may undo the whole
// transaction at once, and the rest of the save must not pass for saved.
TEST(Statuses, DiskFullMidSaveNeverEndsAsSaved) {
    TempDir dir;
    const std::string path = dir.file("spill.dat");
    ASSERT_EQ(createFile(path, makeSpec(4, 3, {{{{1, 4, true}}, false, true}})), kOk);
    const int code = exitOfChild([&] {
        installFaultVfs({0, 1024 * 1024});
        Block b;
        if (b.open(path) != kOk || beginTransaction() != kOk) return 100;
        // Twice the page cache: the save has to spill to the file mid-way.
        const int16_t first = b.insert(
            le(1, 4) + std::string(2 * static_cast<std::size_t>(btr::kPageCacheKiB) * 1024, 'x'));
        const int16_t second = b.insert(le(2, 4));
        const int16_t end = endTransaction();
        return first == kDiskFull && second != kOk && end == kDiskFull ? 0 : 101;
    });
    EXPECT_EQ(code, 0);
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    EXPECT_TRUE(b.all(0).empty());
}

}  // namespace
}  // namespace statustest
