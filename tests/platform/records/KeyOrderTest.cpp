#include <gtest/gtest.h>

#include <algorithm>

#include <sqlite3.h>

#include "RecordTestSupport.h"
#include "platform/records/RecordStore.h"

namespace keyordertest {

using namespace btrtest;

namespace {

struct OrderCase {
    const char* name;
    uint16_t recordLength;
    Key key;
    std::vector<std::string> records;  // inserted in this order
    std::vector<int> expected;         // indices into records, in key order
};

std::vector<OrderCase> orderCases() {
    auto i2 = [](int64_t v) { return le(v, 2); };
    return {
        {"int1 is signed",
         1,
         {{{1, 1, true}}},
         {le(127, 1), le(-128, 1), le(0, 1), le(-1, 1)},
         {1, 3, 2, 0}},
        {"int2 is signed little-endian",
         2,
         {{{1, 2, true}}},
         {i2(5), i2(-1), i2(300), i2(-300), i2(0), i2(32767), i2(-32768)},
         {6, 3, 1, 4, 0, 2, 5}},
        {"int4 orders by the highest byte first",
         4,
         {{{1, 4, true}}},
         {le(256, 4), le(1, 4), le(-70000, 4), le(2147483647, 4), le(65536, 4)},
         {2, 1, 0, 4, 3}},
        {"int6 over three codes orders code1, code2, code3",
         6,
         {{{1, 6, true}}},
         // code3, code2, code1 from the lowest address
         {cat({i2(1), i2(0), i2(2)}), cat({i2(9), i2(9), i2(1)}), cat({i2(0), i2(1), i2(2)}),
          cat({i2(5), i2(0), i2(1)})},
         {3, 1, 0, 2}},
        {"int8 is signed",
         8,
         {{{1, 8, true}}},
         {le(1LL << 40, 8), le(-1, 8), le(INT64_MIN, 8), le(7, 8)},
         {2, 1, 3, 0}},
        {"byte segments compare unsigned",
         2,
         {{{1, 2}}},
         {"b ",
          "\x81"
          "a",
          "a ", std::string("\0z", 2), "ab"},
         {3, 2, 4, 0, 1}},
        {"type 1 without the integer flag compares bytes",
         2,
         {{{1, 2}}},
         {i2(256), i2(1), i2(2)},
         {0, 1, 2}},
        {"two segments: kind then integer code",
         3,
         {{{1, 1}, {2, 2, true}}},
         {cat({"b", i2(1)}), cat({"a", i2(-5)}), cat({"a", i2(3)}), cat({"b", i2(-1)})},
         {1, 2, 3, 0}},
        {"overlapping segments 1:2i then 1:4i",
         4,
         {{{1, 2, true}, {1, 4, true}}},
         {cat({i2(2), i2(0)}), cat({i2(1), i2(5)}), cat({i2(1), i2(-1)}), cat({i2(-3), i2(9)})},
         {3, 2, 1, 0}},
        {"segment at the end of a longer record",
         6,
         {{{5, 2, true}}},
         {cat({"zzzz", i2(2)}), cat({"aaaa", i2(1)}), cat({"mmmm", i2(3)})},
         {1, 0, 2}},
    };
}

TEST(KeyOrder, FirstNextAndLastPreviousFollowTheSegmentTypes) {
    for (const OrderCase& c : orderCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("order.dat");
        ASSERT_EQ(createFile(path, makeSpec(c.recordLength, 0, {c.key})), btr::kOk);
        Block b;
        ASSERT_EQ(b.open(path), btr::kOk);
        for (const auto& r : c.records) ASSERT_EQ(b.insert(r), btr::kOk);
        std::vector<std::string> expected;
        for (int i : c.expected) expected.push_back(c.records[static_cast<std::size_t>(i)]);
        EXPECT_EQ(b.all(0), expected);
        std::vector<std::string> reversed(expected.rbegin(), expected.rend());
        EXPECT_EQ(b.all(0, true), reversed);
    }
}

// Partial keys: trailing segments left zero, then >=, <= or <.
TEST(KeyOrder, PartialKeysAndTheLessThanPositioning) {
    TempDir dir;
    const std::string path = dir.file("p.dat");
    const std::string spec = makeSpec(6, 0, {{{{3, 4, true}, {1, 2, true}}}});
    ASSERT_EQ(createFile(path, spec), btr::kOk);
    Block b;
    ASSERT_EQ(b.open(path), btr::kOk);
    auto rec = [](int code, int date) { return cat({le(code, 2), le(date, 4)}); };
    for (auto r : {rec(1, 100), rec(2, 100), rec(1, 101), rec(5, 102)}) ASSERT_EQ(b.insert(r), 0);

    struct Probe {
        int16_t op;
        std::string value;
        int16_t status;
        std::string record;
    };
    const Probe probes[] = {
        {btr::kOpGetGreaterOrEqual, cat({le(101, 4), le(0, 2)}), 0, rec(1, 101)},
        {btr::kOpGetGreaterOrEqual, cat({le(103, 4), le(0, 2)}), 9, ""},
        {btr::kOpGetLess, cat({le(101, 4), le(0, 2)}), 0, rec(2, 100)},
        {btr::kOpGetLess, cat({le(100, 4), le(0, 2)}), 9, ""},
        {btr::kOpGetLessOrEqual, cat({le(101, 4), le(1, 2)}), 0, rec(1, 101)},
        {btr::kOpGetGreater, cat({le(100, 4), le(2, 2)}), 0, rec(1, 101)},
        {btr::kOpGetEqual, cat({le(100, 4), le(2, 2)}), 0, rec(2, 100)},
        {btr::kOpGetEqual, cat({le(100, 4), le(3, 2)}), 4, ""},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.op);
        EXPECT_EQ(b.get(p.op, 0, p.value), p.status);
        if (p.status == 0) {
            EXPECT_EQ(b.data, p.record);
            // The key buffer holds the found record's key value.
            EXPECT_EQ(b.keyValue(6), p.record.substr(2, 4) + p.record.substr(0, 2));
        }
    }
}

// The common read: an equal get on a value, then next while the value stays
// and one next more that shows the change; or next on to the end. Whatever
// the reads ahead fetch, every record comes once, in the key's order, across
// values of one record, of exactly a read-ahead's rows and of more than the
// largest read-ahead holds.
TEST(KeyOrder, EqualGetsThenNextsDeliverEveryRecordInKeyOrder) {
    TempDir dir;
    const std::string path = dir.file("days.dat");
    ASSERT_EQ(createFile(path, makeSpec(4, 0, {{{{1, 2, true}}}})), btr::kOk);
    Block b;
    ASSERT_EQ(b.open(path), btr::kOk);
    const std::vector<std::pair<int, int>> counts = {{1, 1}, {2, 3},  {3, 9}, {5, 600},
                                                     {6, 2}, {7, 17}, {8, 1}};
    // Entered a value at a time in turn, so that ids and key order differ.
    // The order the key calls for: by day, and a day's records in the order
    // they were entered, which the serial (past 255, so not in byte order)
    // counts.
    std::vector<std::pair<int, int>> entered;  // (day, serial)
    std::vector<int> left;
    for (const auto& [day, n] : counts) left.push_back(n);
    for (int serial = 0, more = 1; more != 0;) {
        more = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (left[i] == 0) continue;
            --left[i];
            more = 1;
            entered.emplace_back(counts[i].first, serial);
            ASSERT_EQ(b.insert(cat({le(counts[i].first, 2), le(serial++, 2)})), btr::kOk);
        }
    }
    std::sort(entered.begin(), entered.end());
    std::vector<std::string> order;
    for (const auto& [day, serial] : entered) order.push_back(cat({le(day, 2), le(serial, 2)}));
    ASSERT_EQ(order.size(), 633u);
    EXPECT_EQ(b.all(0), order);
    auto firstOf = [&](int day) {
        std::size_t at = 0;
        while (at < order.size() && order[at].substr(0, 2) != le(day, 2)) ++at;
        return at;
    };

    // One block for every day, as a list reads its days, in a scattered order:
    // each day's count sizes the next day's read-ahead.
    Block reader;
    ASSERT_EQ(reader.open(path), btr::kOk);
    for (const int day : {3, 5, 1, 7, 2, 8, 6, 3, 5, 5, 1}) {
        SCOPED_TRACE(day);
        std::vector<std::string> got;
        for (int16_t st = reader.get(btr::kOpGetEqual, 0, le(day, 2)); st == btr::kOk;
             st = reader.get(btr::kOpGetNext, 0)) {
            got.push_back(reader.data);
            if (reader.data.substr(0, 2) != le(day, 2)) break;
        }
        const std::size_t from = firstOf(day);
        std::size_t to = from;
        while (to < order.size() && order[to].substr(0, 2) == le(day, 2)) ++to;
        if (to < order.size()) ++to;  // the next value's first record
        EXPECT_EQ(got, std::vector<std::string>(order.begin() + static_cast<std::ptrdiff_t>(from),
                                                order.begin() + static_cast<std::ptrdiff_t>(to)));
    }

    // From each value on to the end, each on a block of its own.
    for (const auto& [day, n] : counts) {
        SCOPED_TRACE(day);
        Block walker;
        ASSERT_EQ(walker.open(path), btr::kOk);
        std::vector<std::string> got;
        for (int16_t st = walker.get(btr::kOpGetEqual, 0, le(day, 2)); st == btr::kOk;
             st = walker.get(btr::kOpGetNext, 0))
            got.push_back(walker.data);
        EXPECT_EQ(got, std::vector<std::string>(
                           order.begin() + static_cast<std::ptrdiff_t>(firstOf(day)), order.end()));
    }
    EXPECT_EQ(reader.get(btr::kOpGetEqual, 0, le(4, 2)), btr::kKeyNotFound);
}

// Whatever shape a key has (segments side by side, apart, out of the
// record's order or overlapping, of every length up to beyond sixteen
// bytes), each step leaves the record's key value in the key buffer and
// nothing else changed there; a record stored shorter than its key reaches
// gives zeros for the bytes it lacks.
TEST(KeyOrder, EveryStepLeavesTheRecordsKeyValueInTheKeyBuffer) {
    const std::vector<Key> keys = {
        {{{1, 1}}},
        {{{2, 3}}},
        {{{5, 2, true}, {7, 4, true}}},
        {{{11, 12}}},
        {{{23, 16}, {39, 1}}},
        {{{40, 8, true}, {1, 2}, {48, 17}}},
        {{{1, 4, true}, {3, 4, true}}},
    };
    constexpr uint16_t kLength = 64;
    auto valueOf = [](const Key& k, const std::string& record) {
        std::string value;
        for (const Seg& g : k.segs) {
            for (std::size_t i = 0; i < g.len; ++i) {
                const std::size_t at = g.pos - 1u + i;
                value += at < record.size() ? record[at] : '\0';
            }
        }
        return value;
    };
    TempDir dir;
    const std::string path = dir.file("shapes.dat");
    ASSERT_EQ(createFile(path, makeSpec(kLength, 0, keys)), btr::kOk);
    std::vector<std::string> records;
    {
        Block w;
        ASSERT_EQ(w.open(path), btr::kOk);
        uint32_t seed = 7;
        for (int r = 0; r < 40; ++r) {
            std::string record;
            for (int i = 0; i < kLength; ++i) {
                seed = seed * 1103515245u + 12345u;
                record += static_cast<char>(seed >> 16);
            }
            ASSERT_EQ(w.insert(record), btr::kOk);
            records.push_back(record);
        }
    }
    // One record left shorter than the file's length, as another program
    // may have stored it.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(btr::detail::registerKeyFunction(db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE btr_rec SET data = substr(data, 1, 20) WHERE id = 5",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        records[4].resize(20);
    }
    Block b;
    ASSERT_EQ(b.open(path), btr::kOk);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::size_t n = valueOf(keys[k], records[0]).size();
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(testing::Message() << "key " << k << (backwards ? " backwards" : ""));
            b.key.bytes.fill(0xA5);
            std::size_t steps = 0;
            for (int16_t st =
                     b.get(backwards ? btr::kOpGetLast : btr::kOpGetFirst, static_cast<int16_t>(k));
                 st == btr::kOk; st = b.get(backwards ? btr::kOpGetPrevious : btr::kOpGetNext,
                                            static_cast<int16_t>(k))) {
                ++steps;
                ASSERT_EQ(b.keyValue(n), valueOf(keys[k], b.data));
                ASSERT_EQ(std::count(b.key.bytes.begin() + static_cast<std::ptrdiff_t>(n),
                                     b.key.bytes.end(), uint8_t{0xA5}),
                          static_cast<std::ptrdiff_t>(btr::KeyBuf::kKeyBytes + 2 - n));
            }
            EXPECT_EQ(steps, records.size());
        }
    }
}

}  // namespace
}  // namespace keyordertest
