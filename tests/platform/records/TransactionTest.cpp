#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>

#include "RecordTestSupport.h"

namespace transactiontest {

using namespace btrtest;
using namespace btr;

namespace {

const std::string kSpec = makeSpec(6, 0, {{{{1, 2, true}}, false, true}, {{{3, 4}}}});

std::string rec(int code, const char* tag) {
    return le(code, 2) + pad(tag, 4);
}

// Three files with two records each, one block open on each.
struct ThreeFiles {
    TempDir dir;
    std::array<Block, 3> blocks;
    std::string path(int i) const { return dir.file("F" + std::to_string(i) + ".dat"); }

    ThreeFiles() {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(createFile(path(i), kSpec), kOk);
            EXPECT_EQ(blocks[i].open(path(i)), kOk);
            EXPECT_EQ(blocks[i].insert(rec(1, "old")), kOk);
            EXPECT_EQ(blocks[i].insert(rec(2, "old")), kOk);
        }
    }
    std::vector<std::string> contents(int i) {
        Block b;
        EXPECT_EQ(b.open(path(i)), kOk);
        return b.all(0);
    }
};

const std::vector<std::string> kBefore = {rec(1, "old"), rec(2, "old")};

// Once the work has ended on an error, what the open transaction wrote is
// gone and nothing more is written, inside a transaction or outside one;
// reads still answer.
TEST(Transactions, EndedWorkRollsBackAndRefusesEveryLaterWrite) {
    ThreeFiles f;
    ASSERT_EQ(beginTransaction(), kOk);
    ASSERT_EQ(f.blocks[0].insert(rec(3, "new")), kOk);
    endWork();
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(f.blocks[1].insert(rec(3, "new")), kNotOpen);
    ASSERT_EQ(f.blocks[2].get(kOpGetEqual, 0, le(1, 2)), kOk) << "reads answer";
    EXPECT_EQ(f.blocks[2].remove(), kNotOpen);
    EXPECT_EQ(beginTransaction(), kNotOpen);
    EXPECT_EQ(endTransaction(), kNoTransaction);
    EXPECT_EQ(createFile(f.dir.file("G.dat"), kSpec), kNotOpen);
    resumeWork();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.contents(i), kBefore) << i;
    EXPECT_EQ(f.blocks[1].insert(rec(3, "new")), kOk) << "a new run writes again";
}

TEST(Transactions, CommitCoversEveryFileWritten) {
    ThreeFiles f;
    ASSERT_EQ(beginTransaction(), kOk);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(f.blocks[i].insert(rec(3, "new")), kOk);
        // Reads inside the transaction see its writes, on every file.
        EXPECT_EQ(f.blocks[i].all(0).size(), 3u);
    }
    ASSERT_EQ(f.blocks[1].get(kOpGetEqual, 0, le(1, 2)), kOk);
    ASSERT_EQ(f.blocks[1].remove(), kOk);
    ASSERT_EQ(endTransaction(), kOk);
    EXPECT_EQ(f.contents(0),
              (std::vector<std::string>{rec(1, "old"), rec(2, "old"), rec(3, "new")}));
    EXPECT_EQ(f.contents(1), (std::vector<std::string>{rec(2, "old"), rec(3, "new")}));
    // Another connection sees the committed state.
    sqlite3* db = nullptr;
    sqlite3_open(f.path(2).c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM btr_rec", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 3);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST(Transactions, AbortUndoesEverythingAndTouchedBlocksLosePosition) {
    ThreeFiles f;
    Block reader;  // only reads file 2 during the transaction
    ASSERT_EQ(reader.open(f.path(2)), kOk);
    ASSERT_EQ(reader.get(kOpGetFirst, 0), kOk);
    ASSERT_EQ(f.blocks[2].get(kOpGetFirst, 0), kOk);

    ASSERT_EQ(
        BTRV(kOpBeginTransaction, f.blocks[0].pos, nullptr, f.blocks[0].len, f.blocks[0].key, 0, 0),
        kOk);
    ASSERT_EQ(f.blocks[0].insert(rec(3, "new")), kOk);
    ASSERT_EQ(f.blocks[1].get(kOpGetEqual, 0, le(2, 2)), kOk);
    ASSERT_EQ(f.blocks[1].update(rec(2, "chg")), kOk);
    ASSERT_EQ(f.blocks[1].insert(rec(9, "new")), kOk);
    EXPECT_EQ(f.blocks[0].insert(rec(3, "dup")), kDuplicateKey);  // the transaction goes on
    ASSERT_EQ(
        BTRV(kOpAbortTransaction, f.blocks[0].pos, nullptr, f.blocks[0].len, f.blocks[0].key, 0, 0),
        kOk);

    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.contents(i), kBefore) << i;
    EXPECT_EQ(f.blocks[0].get(kOpGetNext, 0), kInvalidPositioning);
    EXPECT_EQ(f.blocks[1].update(rec(2, "x")), kInvalidPositioning);
    // File 2 was not written: its blocks keep their place.
    EXPECT_EQ(reader.get(kOpGetNext, 0), kOk);
    EXPECT_EQ(f.blocks[2].get(kOpGetNext, 0), kOk);
    // The files are usable at once.
    EXPECT_EQ(f.blocks[0].insert(rec(4, "after")), kOk);
    EXPECT_EQ(f.contents(0).size(), 3u);
}

TEST(Transactions, StatusesOfTheTransactionCalls) {
    EXPECT_EQ(endTransaction(), kNoTransaction);
    EXPECT_EQ(abortTransaction(), kNoTransaction);
    ASSERT_EQ(beginTransaction(), kOk);
    EXPECT_TRUE(inTransaction());
    EXPECT_EQ(beginTransaction(), kTransactionActive);
    EXPECT_EQ(endTransaction(), kOk);  // nothing written
    EXPECT_FALSE(inTransaction());
}

// A file locked for the transaction keeps every other writer out from before
// its first read until the commit, and the transaction's reads and writes
// go on under that lock.
TEST(Transactions, ALockedFileKeepsOtherWritersOutUntilTheCommit) {
    ThreeFiles f;
    Block closed;
    EXPECT_EQ(lockInTransaction(f.blocks[0].pos), kNoTransaction);
    ASSERT_EQ(beginTransaction(), kOk);
    EXPECT_EQ(lockInTransaction(closed.pos), kNotOpen);
    ASSERT_EQ(lockInTransaction(f.blocks[0].pos), kOk);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(f.path(0).c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_BUSY);
    EXPECT_EQ(f.blocks[0].get(kOpGetLast, 0), kOk);
    EXPECT_EQ(f.blocks[0].data, rec(2, "old"));
    EXPECT_EQ(f.blocks[0].insert(rec(3, "new")), kOk);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_BUSY);
    ASSERT_EQ(endTransaction(), kOk);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(f.contents(0).size(), 3u);
}

TEST(Transactions, FailedCommitLeavesEveryFileAsBefore) {
    ThreeFiles f;
    setBusyTimeoutMs(50);
    ASSERT_EQ(beginTransaction(), kOk);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(f.blocks[i].insert(rec(5, "new")), kOk);
    // A reader in another connection holds file 2 while the commit needs it.
    sqlite3* other = nullptr;
    sqlite3_open(f.path(2).c_str(), &other);
    sqlite3_exec(other, "BEGIN; SELECT count(*) FROM btr_rec;", nullptr, nullptr, nullptr);
    EXPECT_EQ(endTransaction(), kBusy);
    EXPECT_FALSE(inTransaction());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.contents(i), kBefore) << i;
}

TEST(Transactions, SixFilesAndReopenedBlocksInsideOne) {
    TempDir dir;
    std::array<Block, 6> blocks;
    for (int i = 0; i < 6; ++i) {
        const std::string p = dir.file("S" + std::to_string(i) + ".dat");
        ASSERT_EQ(createFile(p, kSpec), kOk);
        ASSERT_EQ(blocks[i].open(p), kOk);
    }
    ASSERT_EQ(beginTransaction(), kOk);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 6; ++i) ASSERT_EQ(blocks[i].insert(rec(round, "r")), kOk);
    ASSERT_EQ(blocks[3].close(), kOk);  // a closed block's writes stay in the transaction
    Block again;
    ASSERT_EQ(again.open(dir.file("s3.DAT")), kOk);
    EXPECT_EQ(again.all(0).size(), 2u);
    ASSERT_EQ(endTransaction(), kOk);
    for (int i = 0; i < 6; ++i) {
        Block b;
        ASSERT_EQ(b.open(dir.file("S" + std::to_string(i) + ".dat")), kOk);
        EXPECT_EQ(b.all(0).size(), 2u);
    }
}

// A file created inside a save keeps its owner name when the save is undone.
TEST(Transactions, OwnerOfAFileCreatedDuringTheTransactionSurvivesAbort) {
    TempDir dir;
    ASSERT_EQ(beginTransaction(), kOk);
    const std::string path = dir.file("New.dat");
    ASSERT_EQ(createFile(path, kSpec), kOk);
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    std::string owner("wirk\0\0", 6);
    uint32_t n = 6;
    KeyBuf k = keyOf(owner);
    ASSERT_EQ(BTRV(kOpSetOwner, b.pos, owner.data(), n, k, 6, 0), kOk);
    ASSERT_EQ(b.insert(rec(1, "x")), kOk);
    ASSERT_EQ(abortTransaction(), kOk);
    Block again;
    EXPECT_EQ(again.open(path, "xxxx"), kWrongOwner);
    ASSERT_EQ(again.open(path, "wirk"), kOk);
    EXPECT_TRUE(again.all(0).empty());
}

}  // namespace
}  // namespace transactiontest
