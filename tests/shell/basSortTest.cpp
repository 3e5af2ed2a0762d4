/*
 * Sorts small arrays and compares the order that results, down to where equal keys end up, then
 * checks dates found by weekday and count. The ranges handed to the sorts are inclusive and begin
 * at 1, so each array has a filler record at position 0. Records carry a name or further numbers
 * beside the key, which shows which of two equal keys landed where and whether a record moved
 * whole.
 */
#include "shell/basSort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Date.h"

namespace {

struct IntRec {
    std::int16_t key;
    std::string name;
};

// Joins the names from low to high inclusive. With high below low the loop does not run and the
// result is empty, as the range 1 to 0 expects.
std::string names(const std::vector<IntRec>& a, int low, int high) {
    std::string out;
    for (int k = low; k <= high; ++k) out += a[static_cast<size_t>(k)].name;
    return out;
}

TEST(SortIdxPair, SelectionSortMovesValueAndIndexOnly) {
    std::vector<shell::IdxPair> a = {{0, 0, 0}, {3, 10, 1}, {1, 20, 2}, {2, 30, 3}};
    // Value and index are exchanged as a pair: 3,1,2 becomes 1,3,2 and then 1,2,3, which takes the
    // indexes from 1,2,3 to 2,1,3 and then 2,3,1.
    shell::SortIdxPair(a, 1, 3);
    const int values[] = {1, 2, 3}, indexes[] = {2, 3, 1}, spares[] = {10, 20, 30};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a[k + 1].value, values[k]);
        EXPECT_EQ(a[k + 1].index, indexes[k]);
        EXPECT_EQ(a[k + 1].spare, spares[k]);  // stays where it was
    }
    std::vector<shell::IdxPair> one = {{0, 0, 0}, {5, 1, 7}};
    shell::SortIdxPair(one, 1, 1);
    EXPECT_EQ(one[1].value, 5);
    // Equal values: the first one found is the minimum, so 1a stays ahead of 1b.
    std::vector<shell::IdxPair> ties = {{0, 0, 0}, {2, 0, 1}, {1, 0, 2}, {1, 0, 3}};
    shell::SortIdxPair(ties, 1, 3);
    EXPECT_EQ(ties[1].index, 2);
    EXPECT_EQ(ties[2].index, 3);
    EXPECT_EQ(ties[3].index, 1);
}

// The expected strings fix the order among equal keys as well. A stable sort would leave A, B, C
// with key 1 as they are, while this one gives ACB, so another way of partitioning can fail here
// although its keys are sorted.
TEST(SortIntRec, QuicksortOrderIncludingTies) {
    const struct {
        std::vector<IntRec> in;
        int low, high;
        const char* want;
    } cases[] = {
        {{{0, "-"}, {1, "A"}, {1, "B"}, {1, "C"}}, 1, 3, "ACB"},  // pivot B ends last
        {{{0, "-"}, {2, "A"}, {1, "B"}}, 1, 2, "BA"},
        {{{0, "-"}, {1, "A"}, {1, "B"}}, 1, 2, "AB"},
        {{{0, "-"}, {5, "A"}}, 1, 1, "A"},
        {{{0, "-"}, {5, "A"}}, 1, 0, ""},
        {{{0, "-"}, {3, "c"}, {1, "a"}, {4, "d"}, {1, "b"}, {5, "e"}, {9, "g"}, {2, "x"}},
         1,
         7,
         "baxcdeg"},  // the two 1s change places
    };
    for (const auto& c : cases) {
        std::vector<IntRec> a = c.in;
        shell::SortIntRec(a, static_cast<std::int16_t>(c.low), static_cast<std::int16_t>(c.high));
        EXPECT_EQ(names(a, c.low, c.high), c.want);
    }
}

TEST(SortLongRec, SortsWholeRecordsByA32BitKey) {
    // 70000 and 2000000000 do not fit in 16 bits. The spare equals the index in each record, so a
    // sort that moved only part of a record would break the equality checked below.
    std::vector<shell::IdxPair> a = {{0, 0, 0},          {70000, 1, 1}, {-5, 2, 2},
                                     {2000000000, 3, 3}, {70000, 4, 4}, {0, 5, 5}};
    shell::SortLongRec(a, 1, 5);
    const int values[] = {-5, 0, 70000, 70000, 2000000000};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(a[k + 1].value, values[k]);
        EXPECT_EQ(a[k + 1].spare, a[k + 1].index);  // records move whole
    }
}

TEST(SortIntRec, LargerArraysEndSorted) {
    std::vector<IntRec> a(1);
    // 37 and 23 share no factor, so the keys run through all of 0 to 22 in scattered order, each
    // occurring eight or nine times.
    for (int k = 0; k < 200; ++k) a.push_back({static_cast<std::int16_t>((k * 37) % 23), ""});
    shell::SortIntRec(a, 1, 200);
    for (int k = 2; k <= 200; ++k) EXPECT_LE(a[k - 1].key, a[k].key);
}

// Weekdays count from 1 for Sunday to 7 for Saturday. The first Saturday of September 2002 is the
// 7th, so the fifth is 7 + 28 = day 35, which is 5 October.
TEST(FncNthWeekday, CountsFromTheFirstOfTheMonth) {
    const struct {
        int y, m, weekday, n;
        rt::DaySerial want;
    } cases[] = {
        {2002, 1, 2, 2, 37270},                       // Monday 2002-01-14
        {2000, 10, 2, 2, 36808},                      // Monday 2000-10-09
        {2002, 9, 1, 1, rt::DateSerial(2002, 9, 1)},  // the month begins on it
        {2002, 9, 7, 1, rt::DateSerial(2002, 9, 7)},
        {2002, 9, 7, 5, rt::DateSerial(2002, 10, 5)},   // four Saturdays only: next month
        {2002, 13, 2, 2, rt::DateSerial(2003, 1, 13)},  // month 13 rolls over
        {2003, 7, 2, 3, rt::DateSerial(2003, 7, 21)},   // 海の日 2003
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::FncNthWeekday(c.y, c.m, c.weekday, c.n), c.want)
            << c.y << "/" << c.m << " " << c.weekday << " #" << c.n;
    }
}

}  // namespace
