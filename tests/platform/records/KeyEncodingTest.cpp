// A file whose indexes were built by another key encoding, or by one it does
// not name (a file restored from a dump), has them rebuilt at its open before
// any is used, all at once or not at all. The key function, which keeps what
// it read of each key's segments between rows, answers every key by its own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FaultVfs.h"
#include "RecordTestSupport.h"
#include "platform/records/KeySpec.h"
#include "platform/records/RecordStore.h"
#include "platform/records/SyncWrites.h"

namespace keyencodingtest {

using namespace btrtest;
using namespace btr;

namespace {

// Key 0: a unique integer; key 1: an 8-byte name with duplicates; key 2: a
// one-byte group with duplicates.
const std::string kSpec = makeSpec(16, 0, {{{{1, 4, true}}, false, true}, {{{5, 8}}}, {{{13, 1}}}});

std::string rec(int n, const char* name, int group) {
    return le(n, 4) + pad(name, 8) + le(group, 1) + std::string(3, '\0');
}

const std::vector<std::string> kRows = {rec(1, "pear", 1), rec(2, "apple", 2), rec(3, "pear", 1),
                                        rec(4, "fig", 2), rec(-7, "fig", 1)};
// kRows' indices in the order of each key.
const std::vector<std::vector<int>> kOrder = {{4, 0, 1, 2, 3}, {1, 3, 4, 0, 2}, {0, 2, 4, 1, 3}};

int exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// The images of another encoding: every byte of the real one turned over,
// so that each index built with it holds its records in reverse.
void otherEncoding(sqlite3_context* ctx, int argc, sqlite3_value** args) {
    KeyDef def;
    const auto* segments = static_cast<const uint8_t*>(sqlite3_value_blob(args[1]));
    if (segments == nullptr ||
        !segmentsOfBlob(segments, static_cast<std::size_t>(sqlite3_value_bytes(args[1])), def)) {
        sqlite3_result_error(ctx, "bad key segments", -1);
        return;
    }
    std::string image;
    recordImageOf(def, static_cast<const uint8_t*>(sqlite3_value_blob(args[0])),
                  static_cast<std::size_t>(sqlite3_value_bytes(args[0])), image);
    if (argc == 3) appendSequence(image, sqlite3_value_int64(args[2]));
    for (char& c : image) c = static_cast<char>(~c);
    sqlite3_result_blob(ctx, image.data(), static_cast<int>(image.size()), SQLITE_TRANSIENT);
}

// A connection of the program's own encoding, or of the other one.
sqlite3* openWith(const std::string& path, bool other) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return db;
    if (!other) {
        detail::registerKeyFunction(db);
        return db;
    }
    for (const int args : {2, 3})
        sqlite3_create_function_v2(db, kKeyFunctionName, args,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   &otherEncoding, nullptr, nullptr, nullptr);
    return db;
}

std::string firstColumn(sqlite3* db, const char* sql) {
    std::string result;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return result;
}

// The file's recorded encoding, and what SQLite finds of its indexes when
// they are read with the function of that encoding.
struct State {
    std::string version;
    std::string integrity;
};
State stateOf(const std::string& path, int otherVersion) {
    sqlite3* db = openWith(path, false);
    State st;
    st.version = firstColumn(db, "PRAGMA user_version");
    sqlite3_close(db);
    db = openWith(path, st.version == std::to_string(otherVersion));
    st.integrity = firstColumn(db, "PRAGMA integrity_check");
    sqlite3_close(db);
    return st;
}

// The program's file with its indexes built again by the other encoding,
// which the header names as version (0: none named).
void makeFile(const std::string& path, int version) {
    Block b;
    ASSERT_EQ(b.create(path, kSpec), kOk);
    ASSERT_EQ(b.open(path), kOk);
    for (const std::string& r : kRows) ASSERT_EQ(b.insert(r), kOk);
    ASSERT_EQ(b.close(), kOk);
    sqlite3* db = openWith(path, true);
    ASSERT_EQ(exec(db, "REINDEX btr_rec; PRAGMA user_version = " + std::to_string(version)),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
}

void expectOrders(const std::string& path) {
    Block b;
    ASSERT_EQ(b.open(path), kOk);
    for (int16_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("key " + std::to_string(k));
        std::vector<std::string> expected;
        for (const int i : kOrder[static_cast<std::size_t>(k)])
            expected.push_back(kRows[static_cast<std::size_t>(i)]);
        EXPECT_EQ(b.all(k), expected);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(b.all(k, /*backwards=*/true), expected);
    }
    EXPECT_EQ(b.close(), kOk);
}

const std::string kCurrent = std::to_string(kKeyEncoding);
constexpr int kOtherVersion = kKeyEncoding + 1;

}  // namespace

class KeyEncoding : public ::testing::Test {
  protected:
    void SetUp() override { setSyncWrites(true); }
    void TearDown() override { setSyncWrites(false); }
};

TEST_F(KeyEncoding, IndexesOfAnotherOrNoEncodingAreRebuiltBeforeUse) {
    for (const int version : {kOtherVersion, 0}) {
        SCOPED_TRACE("encoding " + std::to_string(version));
        TempDir dir;
        const std::string path = dir.file("K.dat");
        makeFile(path, version);
        expectOrders(path);
        const State st = stateOf(path, version);
        EXPECT_EQ(st.version, kCurrent);
        EXPECT_EQ(st.integrity, "ok");
        // A unique key refuses a value it holds, found through its rebuilt index.
        Block b;
        ASSERT_EQ(b.open(path), kOk);
        EXPECT_EQ(b.insert(rec(-7, "plum", 1)), kDuplicateKey);
        EXPECT_EQ(b.close(), kOk);
    }
}

// While another program holds the write lock the indexes cannot be rebuilt:
// the open fails, and the file stays as it was until an open can.
TEST_F(KeyEncoding, AFileThatCannotBeRebuiltNowDoesNotOpen) {
    TempDir dir;
    const std::string path = dir.file("K.dat");
    makeFile(path, kOtherVersion);
    sqlite3* other = openWith(path, true);
    ASSERT_EQ(exec(other, "BEGIN IMMEDIATE"), SQLITE_OK);
    setBusyTimeoutMs(30);
    Block b;
    const int16_t opened = b.open(path);
    setBusyTimeoutMs(kDefaultBusyTimeoutMs);
    exec(other, "ROLLBACK");
    sqlite3_close(other);
    EXPECT_EQ(opened, kBusy);
    EXPECT_EQ(stateOf(path, kOtherVersion).version, std::to_string(kOtherVersion));
    expectOrders(path);
}

// A kill at each change the rebuild makes to the disk leaves the file with
// its old indexes and number, or its new ones, each whole; the next open
// finishes the work.
TEST_F(KeyEncoding, AKilledRebuildLeavesOneEncodingOrTheOther) {
    TempDir dir;
    const std::string path = dir.file("K.dat");
    makeFile(path, kOtherVersion);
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
        const State st = stateOf(path, kOtherVersion);
        if (killAt > operations) {
            EXPECT_EQ(child, operations);
            EXPECT_EQ(st.version, kCurrent);
        } else {
            EXPECT_EQ(child, -1);
            EXPECT_TRUE(st.version == kCurrent || st.version == std::to_string(kOtherVersion))
                << st.version;
        }
        EXPECT_EQ(st.integrity, "ok");
        expectOrders(path);
        if (HasFailure()) break;
    }
}

// More keys than the function keeps, each asked for again and again, one row
// per run of the statement as an insert asks, with and without a sequence:
// each image is the record's byte that key names.
TEST(KeyFunction, EachKeyIsAnsweredByItsOwnSegmentsRowAfterRow) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(detail::registerKeyFunction(db), SQLITE_OK);
    constexpr int kKeys = 300;
    std::string record(kKeys, '\0');
    for (int i = 0; i < kKeys; ++i) record[static_cast<std::size_t>(i)] = static_cast<char>(i * 7);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT btr_key(?1, ?2), btr_key(?1, ?2, ?3)", -1, &s, nullptr),
        SQLITE_OK);
    int wrong = 0;
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < kKeys; ++k) {
            KeyDef def;
            def.segments.push_back(KeySegment{static_cast<uint16_t>(k), 1, false});
            const std::string segments = segmentsBlob(def);
            sqlite3_bind_blob(s, 1, record.data(), kKeys, SQLITE_STATIC);
            sqlite3_bind_blob(s, 2, segments.data(), static_cast<int>(segments.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(s, 3, round + 1);
            std::string withSequence(1, record[static_cast<std::size_t>(k)]);
            appendSequence(withSequence, round + 1);
            const auto image = [&](int column) {
                return std::string(static_cast<const char*>(sqlite3_column_blob(s, column)),
                                   static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
            };
            if (sqlite3_step(s) != SQLITE_ROW ||
                image(0) != std::string(1, record[static_cast<std::size_t>(k)]) ||
                image(1) != withSequence)
                ++wrong;
            sqlite3_reset(s);
        }
    }
    EXPECT_EQ(wrong, 0);
    sqlite3_finalize(s);
    // Segments that name no key are refused, and refused again.
    for (int i = 0; i < 2; ++i) EXPECT_NE(exec(db, "SELECT btr_key(x'00', x'0001')"), SQLITE_OK);
    sqlite3_close(db);
}

namespace {

// The key function's answer to one record, by one key, with a sequence when
// seq is not -1.
std::string functionImage(sqlite3* db, const std::string& record, const KeyDef& def, int64_t seq) {
    const std::string segments = segmentsBlob(def);
    sqlite3_stmt* s = nullptr;
    const char* sql = seq < 0 ? "SELECT btr_key(?1, ?2)" : "SELECT btr_key(?1, ?2, ?3)";
    std::string image = "(failed)";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_blob(s, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
        sqlite3_bind_blob(s, 2, segments.data(), static_cast<int>(segments.size()), SQLITE_STATIC);
        if (seq >= 0) sqlite3_bind_int64(s, 3, seq);
        if (sqlite3_step(s) == SQLITE_ROW)
            image = std::string(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                                static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_finalize(s);
    return image;
}

// bytes as an SQL blob literal.
std::string sqlBlob(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string literal = "x'";
    for (const unsigned char c : bytes) {
        literal += kDigits[c >> 4];
        literal += kDigits[c & 15];
    }
    return literal + "'";
}

}  // namespace

// The images as the indexes of every file written so far hold them: integer
// segments big-endian with the sign flipped, bytes past a short record as
// zero, the sequence's length and then its bytes from the highest.
TEST(KeyFunction, ImagesAreTheEncodingFilesHold) {
    struct Case {
        const char* what;
        std::vector<KeySegment> segments;
        std::string record;
        int64_t seq;  // -1: none
        std::string image;
    };
    const std::string longName(254, 'n');
    const std::vector<Case> cases = {
        {"bytes", {{1, 2, false}}, "abcd", -1, "bc"},
        {"2-byte integer", {{0, 2, true}}, "\x02\x01", -1, "\x81\x02"},
        {"negative 4-byte integer", {{0, 4, true}}, "\xfe\xff\xff\xff", -1, "\x7f\xff\xff\xfe"},
        {"8-byte integer",
         {{0, 8, true}},
         std::string("\x01\0\0\0\0\0\0\x80", 8),
         -1,
         std::string("\0\0\0\0\0\0\0\x01", 8)},
        {"integer then bytes", {{2, 1, true}, {0, 2, false}}, "xy\x05", -1, "\x85xy"},
        {"bytes past the record", {{2, 4, false}}, "xyz", -1, std::string("z\0\0\0", 4)},
        {"integer partly past the record",
         {{1, 4, true}},
         "\x01\x02\x03",
         -1,
         std::string("\x80\0\x03\x02", 4)},
        {"integer wholly past the record",
         {{4, 2, true}},
         "\x01\x02",
         -1,
         std::string("\x80\0", 2)},
        {"sequence 0", {{0, 1, false}}, "a", 0, std::string("a\0", 2)},
        {"sequence 1", {{0, 1, false}}, "a", 1, "a\x01\x01"},
        {"sequence 256", {{0, 1, false}}, "a", 256, std::string("a\x02\x01\0", 4)},
        {"sequence 2^40",
         {{0, 1, false}},
         "a",
         int64_t{1} << 40,
         std::string("a\x06\x01\0\0\0\0\0", 8)},
        {"longest key, largest sequence",
         {{0, 254, false}},
         longName,
         INT64_MAX,
         longName + "\x08\x7f\xff\xff\xff\xff\xff\xff\xff"},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(detail::registerKeyFunction(db), SQLITE_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyDef def;
        for (const KeySegment& seg : c.segments) {
            def.segments.push_back(seg);
            def.length = static_cast<uint16_t>(def.length + seg.length);
        }
        EXPECT_EQ(functionImage(db, c.record, def, c.seq), c.image);
        // The program's own image of a record, for its seeks, is the same.
        std::string own;
        recordImageOf(def, reinterpret_cast<const uint8_t*>(c.record.data()), c.record.size(), own);
        if (c.seq >= 0) appendSequence(own, c.seq);
        EXPECT_EQ(own, c.image);
    }
    sqlite3_close(db);
}

// Images SQLite holds while the function makes others, on one connection:
// two of one row, the least and the greatest kept over the rows, and rows
// sorted by their image, more than the function keeps buffers for.
TEST(KeyFunction, ImagesStayTheirsWhileSQLiteHoldsThem) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(detail::registerKeyFunction(db), SQLITE_OK);
    KeyDef first, second;
    first.segments.push_back(KeySegment{0, 2, false});
    second.segments.push_back(KeySegment{2, 2, false});
    const std::string a = sqlBlob(segmentsBlob(first));
    const std::string b = sqlBlob(segmentsBlob(second));
    ASSERT_EQ(exec(db, "CREATE TABLE t(d BLOB)"), SQLITE_OK);
    constexpr int kRowCount = 200;
    for (int i = 0; i < kRowCount; ++i) {
        // Rows in no order of either half: the first half counts down, the
        // second up.
        const int down = kRowCount - 1 - i;
        char row[5];
        std::snprintf(row, sizeof row, "%02x%02x", down, i);
        ASSERT_EQ(exec(db, std::string("INSERT INTO t VALUES(CAST('") + row + "' AS BLOB))"),
                  SQLITE_OK);
    }
    struct Case {
        std::string sql;
        std::string rows;  // each row's columns, as text, joined by ' ' and ';'
    };
    std::string sorted;
    for (int i = 0; i < kRowCount; ++i) {
        char row[8];
        std::snprintf(row, sizeof row, "%02x;", i);
        sorted += row;
    }
    const std::vector<Case> cases = {
        {"SELECT btr_key(d, " + a + "), btr_key(d, " + b + ") FROM t WHERE rowid = 1", "c7 00;"},
        {"SELECT min(btr_key(d, " + a + ")), max(btr_key(d, " + a + ")), min(btr_key(d, " + b +
             ")) FROM t",
         "00 c7 00;"},
        {"SELECT btr_key(d, " + b + ") FROM t ORDER BY 1", sorted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, c.sql.c_str(), -1, &s, nullptr), SQLITE_OK);
        std::string rows;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int col = 0; col < sqlite3_column_count(s); ++col) {
                if (col > 0) rows += ' ';
                rows += std::string(static_cast<const char*>(sqlite3_column_blob(s, col)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
            }
            rows += ';';
        }
        sqlite3_finalize(s);
        EXPECT_EQ(rows, c.rows);
    }
    sqlite3_close(db);
}

}  // namespace keyencodingtest
