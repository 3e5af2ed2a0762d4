// Files written before the rows dropped their copies of the key images: such
// a file opens, walks every key as it did, takes new records where they
// belong, and is rewritten all at once or not at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FaultVfs.h"
#include "RecordTestSupport.h"
#include "platform/records/RecordStore.h"
#include "platform/records/SyncWrites.h"

namespace earlierlayouttest {

using namespace btrtest;
using namespace btr;

namespace {

// Key 0: a unique integer; key 1: an 8-byte name with duplicates; key 2: a
// one-byte group with duplicates.
const std::string kSpec = makeSpec(16, 0, {{{{1, 4, true}}, false, true}, {{{5, 8}}}, {{{13, 1}}}});

std::string rec(int n, const char* name, int group) {
    return le(n, 4) + pad(name, 8) + le(group, 1) + std::string(3, '\0');
}

// The image the earlier layout kept of an integer key: big-endian, its sign
// bit flipped.
std::string intImage(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v) ^ 0x80000000u;
    return {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
            static_cast<char>(u)};
}

struct OldRow {
    std::string data;
    int64_t s1, s2;  // the duplicate keys' sequences; key 0's is 0
};

// Six records inserted with sequences 1 to 6; the first later took "pear"
// with sequence 8, so it comes after the third under that name only.
const std::vector<OldRow> kOldRows = {
    {rec(1, "pear", 1), 8, 1}, {rec(2, "apple", 2), 2, 2}, {rec(3, "pear", 1), 3, 3},
    {rec(4, "fig", 2), 4, 4},  {rec(5, "apple", 1), 5, 5}, {rec(-7, "fig", 1), 6, 6},
};
// kOldRows' indices in the order of each key.
const std::vector<std::vector<int>> kOldOrder = {
    {5, 0, 1, 2, 3, 4},
    {1, 4, 3, 5, 2, 0},
    {0, 2, 4, 5, 1, 3},
};

int exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// The file as the record layer wrote it before, made here column by column.
void writeEarlierFile(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(exec(db,
                   "PRAGMA application_id = 1279744066; PRAGMA user_version = 1; BEGIN;"
                   " CREATE TABLE btr_file(id INTEGER PRIMARY KEY, spec BLOB NOT NULL,"
                   " owner BLOB NOT NULL, next_seq INTEGER NOT NULL);"
                   " CREATE TABLE btr_rec(id INTEGER PRIMARY KEY, data BLOB NOT NULL,"
                   " k0 BLOB NOT NULL, s0 INTEGER NOT NULL, k1 BLOB NOT NULL,"
                   " s1 INTEGER NOT NULL, k2 BLOB NOT NULL, s2 INTEGER NOT NULL);"
                   " CREATE UNIQUE INDEX btr_key0 ON btr_rec(k0, s0);"
                   " CREATE UNIQUE INDEX btr_key1 ON btr_rec(k1, s1);"
                   " CREATE UNIQUE INDEX btr_key2 ON btr_rec(k2, s2);"),
              SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO btr_file VALUES(1, ?1, x'', 9)", -1, &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(s, 1, kSpec.data(), static_cast<int>(kSpec.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO btr_rec VALUES(?1, ?2, ?3, 0, ?4, ?5, ?6, ?7)",
                                 -1, &s, nullptr),
              SQLITE_OK);
    for (std::size_t i = 0; i < kOldRows.size(); ++i) {
        const OldRow& r = kOldRows[i];
        int32_t n = 0;
        std::memcpy(&n, r.data.data(), 4);
        const std::string k0 = intImage(n), k1 = r.data.substr(4, 8), k2 = r.data.substr(12, 1);
        sqlite3_bind_int64(s, 1, static_cast<int64_t>(i + 1));
        sqlite3_bind_blob(s, 2, r.data.data(), static_cast<int>(r.data.size()), SQLITE_STATIC);
        sqlite3_bind_blob(s, 3, k0.data(), 4, SQLITE_STATIC);
        sqlite3_bind_blob(s, 4, k1.data(), 8, SQLITE_STATIC);
        sqlite3_bind_int64(s, 5, r.s1);
        sqlite3_bind_blob(s, 6, k2.data(), 1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 7, r.s2);
        ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    ASSERT_EQ(exec(db, "COMMIT"), SQLITE_OK);
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
}

enum class Layout { Earlier, Current, Neither };

// Which layout the file holds, and whether SQLite finds its tables and
// indexes in agreement.
Layout layoutOf(const std::string& path, std::string& integrity) {
    sqlite3* db = nullptr;
    Layout layout = Layout::Neither;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        detail::registerKeyFunction(db) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('btr_rec')", -1, &s,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                if (name == "k0") layout = Layout::Earlier;
                if (name == "seq") layout = Layout::Current;
            }
        }
        sqlite3_finalize(s);
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return layout;
}

// Every key walked both ways gives the records in the order the earlier
// file kept them in.
void expectEarlierOrders(const std::string& path) {
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    for (int16_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("key " + std::to_string(k));
        std::vector<std::string> expected;
        for (const int i : kOldOrder[static_cast<std::size_t>(k)])
            expected.push_back(kOldRows[static_cast<std::size_t>(i)].data);
        EXPECT_EQ(b.all(k), expected);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(b.all(k, /*backwards=*/true), expected);
    }
    EXPECT_EQ(b.close(), kOk);
}

// A range of one key's values, low to high, and the records that lie in it.
struct IdRange {
    const char* name;
    int16_t key;
    std::string low, high;
    std::function<bool(const std::string& record)> holds;
};

std::vector<IdRange> idRanges() {
    const auto nameOf = [](const std::string& r) { return r.substr(4, 8); };
    const auto numberOf = [](const std::string& r) {
        int32_t n = 0;
        std::memcpy(&n, r.data(), 4);
        return n;
    };
    return {
        {"one name", 1, pad("pear", 8), pad("pear", 8),
         [=](const std::string& r) { return nameOf(r) == pad("pear", 8); }},
        {"names apple to fig", 1, pad("apple", 8), pad("fig", 8),
         [=](const std::string& r) {
             return nameOf(r) >= pad("apple", 8) && nameOf(r) <= pad("fig", 8);
         }},
        {"one group", 2, le(1, 1), le(1, 1), [](const std::string& r) { return r[12] == 1; }},
        {"every group", 2, le(0, 1), le(9, 1), [](const std::string&) { return true; }},
        {"numbers -7 to 3 (unique)", 0, le(-7, 4), le(3, 4),
         [=](const std::string& r) { return numberOf(r) >= -7 && numberOf(r) <= 3; }},
        {"no name", 1, pad("kiwi", 8), pad("kiwi", 8), [](const std::string&) { return false; }},
    };
}

// The ids of each range's records as steps of its key from the first record
// meet them, as keyIds lists them and as a walk with ids from low hands them
// over: the same ids in the same order.
void expectIdsInWalkOrder(Block& b) {
    for (const IdRange& r : idRanges()) {
        SCOPED_TRACE(r.name);
        std::vector<int64_t> stepped;
        for (int16_t st = b.get(kOpGetFirst, r.key); st == kOk; st = b.get(kOpGetNext, r.key))
            if (r.holds(b.data)) stepped.push_back(currentId(b.pos));
        std::vector<int64_t> listed{99};
        ASSERT_EQ(keyIds(b.pos, r.key, keyOf(r.low), keyOf(r.high), listed), kOk);
        EXPECT_EQ(listed, stepped);
        std::vector<int64_t> walked;
        if (b.get(kOpGetGreaterOrEqual, r.key, r.low) == kOk && r.holds(b.data)) {
            walked.push_back(currentId(b.pos));
            struct Walk {
                const IdRange& range;
                std::vector<int64_t>& ids;
            } walk{r, walked};
            std::string buffer(512, '#');
            uint32_t len = 512;
            walkNextWithIds(
                b.pos, buffer.data(), len, b.key, r.key,
                [](void* w, int64_t id, const uint8_t* record, std::size_t size) {
                    auto& [range, ids] = *static_cast<Walk*>(w);
                    if (!range.holds(std::string(reinterpret_cast<const char*>(record), size)))
                        return false;
                    ids.push_back(id);
                    return true;
                },
                &walk);
        }
        EXPECT_EQ(walked, stepped);
    }
}

// A walk of the stored records hands over each record once, whatever its
// keys, leaves the block on the record it stood on, and stops where the
// visitor declines; a record inserted in the open transaction is among them.
void expectStoredWalkHoldsEveryRecord(Block& b) {
    std::vector<std::string> stored;
    const auto walk = [&](std::size_t stopAfter) {
        struct Walk {
            std::vector<std::string>& records;
            std::size_t stopAfter;
        } w{stored, stopAfter};
        stored.clear();
        return walkStored(
            b.pos,
            [](void* p, const uint8_t* record, std::size_t size) {
                auto& [records, stopAfter] = *static_cast<Walk*>(p);
                records.emplace_back(reinterpret_cast<const char*>(record), size);
                return records.size() < stopAfter;
            },
            &w);
    };
    std::vector<std::string> expected = b.all(0);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(b.get(kOpGetFirst, 1), kOk);
    const std::string first = b.data;
    ASSERT_EQ(walk(SIZE_MAX), kOk);
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
    ASSERT_EQ(b.get(kOpGetNext, 1), kOk);
    ASSERT_EQ(b.get(kOpGetPrevious, 1), kOk);
    EXPECT_EQ(b.data, first);
    ASSERT_EQ(walk(2), kOk);
    EXPECT_EQ(stored.size(), 2u);

    ASSERT_EQ(beginTransaction(), kOk);
    ASSERT_EQ(b.insert(rec(9, "kiwi", 3)), kOk);
    ASSERT_EQ(walk(SIZE_MAX), kOk);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), rec(9, "kiwi", 3)), 1);
    EXPECT_EQ(stored.size(), expected.size() + 1);
    ASSERT_EQ(abortTransaction(), kOk);
}

// Records moved within their keys: a new one, one that took another name
// and group, one that took another group only (its name keeps its place).
void moveRecords(Block& b) {
    ASSERT_EQ(b.insert(rec(6, "apple", 1)), kOk);
    ASSERT_EQ(b.get(kOpGetEqual, 0, le(2, 4)), kOk);
    ASSERT_EQ(b.update(rec(2, "pear", 1)), kOk);
    ASSERT_EQ(b.get(kOpGetEqual, 0, le(3, 4)), kOk);
    ASSERT_EQ(b.update(rec(3, "pear", 2)), kOk);
    ASSERT_EQ(b.get(kOpGetEqual, 0, le(4, 4)), kOk);
    ASSERT_EQ(b.remove(), kOk);
}

}  // namespace

class EarlierLayout : public ::testing::Test {
  protected:
    void SetUp() override { setSyncWrites(true); }
    void TearDown() override { setSyncWrites(false); }
};

TEST_F(EarlierLayout, OpensRewrittenWithEveryKeyInItsOrder) {
    TempDir dir;
    const std::string path = dir.file("E.dat");
    writeEarlierFile(path);
    expectEarlierOrders(path);
    std::string integrity;
    EXPECT_EQ(layoutOf(path, integrity), Layout::Current);
    EXPECT_EQ(integrity, "ok");
    expectEarlierOrders(path);  // and again, as the file now stands

    // A new record and a moved one go after the duplicates already there;
    // a key the update leaves alone keeps its place.
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    ASSERT_EQ(b.insert(rec(6, "apple", 1)), kOk);
    ASSERT_EQ(b.get(kOpGetEqual, 0, le(2, 4)), kOk);
    ASSERT_EQ(b.update(rec(2, "apple", 1)), kOk);
    ASSERT_EQ(b.insert(rec(3, "plum", 2)), kDuplicateKey);
    EXPECT_EQ(b.all(1),
              (std::vector<std::string>{rec(2, "apple", 1), rec(5, "apple", 1), rec(6, "apple", 1),
                                        rec(4, "fig", 2), rec(-7, "fig", 1), rec(3, "pear", 1),
                                        rec(1, "pear", 1)}));
    EXPECT_EQ(b.all(2),
              (std::vector<std::string>{rec(1, "pear", 1), rec(3, "pear", 1), rec(5, "apple", 1),
                                        rec(-7, "fig", 1), rec(6, "apple", 1), rec(2, "apple", 1),
                                        rec(4, "fig", 2)}));
}

// While another program holds the file's write lock the file cannot be
// rewritten: it is read and written as it stands, and rewritten at a later
// open.
TEST_F(EarlierLayout, AFileThatCannotBeRewrittenNowIsUsedAsItStands) {
    TempDir dir;
    const std::string path = dir.file("E.dat");
    writeEarlierFile(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(exec(other, "BEGIN IMMEDIATE"), SQLITE_OK);
    setBusyTimeoutMs(30);
    Block b;
    const int16_t opened = b.open(path);
    setBusyTimeoutMs(kDefaultBusyTimeoutMs);
    exec(other, "ROLLBACK");
    sqlite3_close(other);
    ASSERT_EQ(opened, kOk);
    ASSERT_EQ(b.insert(rec(6, "apple", 1)), kOk);
    const std::vector<std::string> byName = {
        rec(2, "apple", 2), rec(5, "apple", 1), rec(6, "apple", 1), rec(4, "fig", 2),
        rec(-7, "fig", 1),  rec(3, "pear", 1),  rec(1, "pear", 1)};
    EXPECT_EQ(b.all(1), byName);
    EXPECT_EQ(b.all(1, /*backwards=*/true),
              std::vector<std::string>(byName.rbegin(), byName.rend()));
    ASSERT_EQ(b.close(), kOk);
    std::string integrity;
    EXPECT_EQ(layoutOf(path, integrity), Layout::Earlier);
    EXPECT_EQ(integrity, "ok");

    ASSERT_EQ(b.open(path), kOk);
    EXPECT_EQ(b.all(1), byName);
    ASSERT_EQ(b.close(), kOk);
    integrity.clear();
    EXPECT_EQ(layoutOf(path, integrity), Layout::Current);
    EXPECT_EQ(integrity, "ok");
}

// A kill at each change the rewrite makes to the disk leaves the file in one
// layout or the other, whole, with every record in its place; the next open
// finishes the work.
TEST_F(EarlierLayout, AKilledRewriteLeavesOneLayoutOrTheOther) {
    TempDir dir;
    const std::string path = dir.file("E.dat");
    writeEarlierFile(path);
    const std::string pristine = readAll(path);
    const auto restore = [&] {
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove_all(e.path());
        writeAll(path, pristine);
    };
    const auto openKilledAt = [&](int64_t killAt) {
        return exitOfChild([&] {
            installFaultVfs({killAt, -1});
            Block b;
            if (b.open(path) != kOk) return 90;
            return static_cast<int>(std::min<int64_t>(faultOperationsSeen(), 250));
        });
    };
    restore();
    const int operations = openKilledAt(0);
    ASSERT_GT(operations, 2);
    ASSERT_LT(operations, 250);
    for (int killAt = 1; killAt <= operations + 1; ++killAt) {
        SCOPED_TRACE("killed at change " + std::to_string(killAt) + " of " +
                     std::to_string(operations));
        restore();
        const int child = openKilledAt(killAt);
        std::string integrity;
        const Layout layout = layoutOf(path, integrity);
        if (killAt > operations) {
            EXPECT_EQ(child, operations);
            EXPECT_EQ(layout, Layout::Current);
        } else {
            EXPECT_EQ(child, -1);
            EXPECT_NE(layout, Layout::Neither);
        }
        EXPECT_EQ(integrity, "ok");
        expectEarlierOrders(path);
        if (HasFailure()) break;
    }
}

}  // namespace earlierlayouttest

namespace earlierlayouttest {

// A key's ids over a range come in its walk's order in either layout, and a
// walk of the stored records hands over every record: the file rewritten, and
// the file used as it stands; both as written before and after records moved
// within their keys.
TEST_F(EarlierLayout, TheIdsOfAKeysRangeComeInItsWalksOrder) {
    for (const bool rewritten : {true, false}) {
        SCOPED_TRACE(rewritten ? "rewritten" : "as it stands");
        TempDir dir;
        const std::string path = dir.file("E.dat");
        writeEarlierFile(path);
        sqlite3* other = nullptr;
        if (!rewritten) {
            ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(exec(other, "BEGIN IMMEDIATE"), SQLITE_OK);
            setBusyTimeoutMs(30);
        }
        Block b;
        const int16_t opened = b.open(path);
        if (!rewritten) {
            setBusyTimeoutMs(kDefaultBusyTimeoutMs);
            exec(other, "ROLLBACK");
            sqlite3_close(other);
        }
        ASSERT_EQ(opened, kOk);
        expectIdsInWalkOrder(b);
        expectStoredWalkHoldsEveryRecord(b);
        moveRecords(b);
        expectIdsInWalkOrder(b);
        expectStoredWalkHoldsEveryRecord(b);
        ASSERT_EQ(b.close(), kOk);
        std::string integrity;
        EXPECT_EQ(layoutOf(path, integrity), rewritten ? Layout::Current : Layout::Earlier);
    }
}

}  // namespace earlierlayouttest
