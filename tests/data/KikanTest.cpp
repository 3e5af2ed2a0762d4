/*
 * Checks how a start date becomes twelve periods, how a new start date adjusts or rebuilds them,
 * and how dates are looked up in the result. CalcKikanTable reads the table it is given as well as
 * filling it, so the outcome depends on the earlier contents: built() starts from zeros, the
 * KikanCalc tests from a finished table. The lookup functions take no table and use the one last
 * passed to SetKikanTable.
 */
#include <gtest/gtest.h>

#include <array>

#include "data/basKikan.h"
#include "platform/base/Date.h"
#include "tests/support/FixedClock.h"

namespace kikantest {
namespace {

using data::CalcKikanTable;
using data::KikanRec;
using data::KikanTable;
using testsupport::FixedClock;

// The label is kept apart from the dates because it need not match the month of the first day:
// with a start on 31 January, period 2 is labelled February but begins on 1 March.
struct PeriodCase {
    int k;            // period 1-12
    int year, month;  // label
    int fy, fm, fd;   // first day
    int ly, lm, ld;   // last day
};

void expectPeriods(const KikanTable& t, std::initializer_list<PeriodCase> cases) {
    for (const PeriodCase& c : cases) {
        const KikanRec& p = t[static_cast<size_t>(c.k - 1)];
        EXPECT_EQ(p.year, c.year) << "period " << c.k;
        EXPECT_EQ(p.month, c.month) << "period " << c.k;
        EXPECT_EQ(p.first, rt::DateSerial(c.fy, c.fm, c.fd)) << "period " << c.k;
        EXPECT_EQ(p.last, rt::DateSerial(c.ly, c.lm, c.ld)) << "period " << c.k;
    }
}

// Dates are day numbers, so each period must begin exactly one after the previous last day, with
// no gap or overlap.
void expectContiguous(const KikanTable& t) {
    for (size_t k = 1; k < t.size(); ++k) EXPECT_EQ(t[k].first, t[k - 1].last + 1) << k;
}

KikanTable built(int y, int m, int d) {
    KikanTable t{};
    CalcKikanTable(rt::DateSerial(y, m, d), t);
    return t;
}

TEST(KikanRebuild, StartOnTheFirst) {
    const KikanTable t = built(2002, 4, 1);
    expectPeriods(t, {{1, 2002, 4, 2002, 4, 1, 2002, 4, 30},
                      {9, 2002, 12, 2002, 12, 1, 2002, 12, 31},  // month 13 is January
                      {10, 2003, 1, 2003, 1, 1, 2003, 1, 31},
                      {12, 2003, 3, 2003, 3, 1, 2003, 3, 31}});
    expectContiguous(t);
}

TEST(KikanRebuild, StartOnOtherDays) {
    KikanTable t = built(2002, 4, 25);
    expectPeriods(t, {{1, 2002, 4, 2002, 4, 25, 2002, 5, 24},
                      {9, 2002, 12, 2002, 12, 25, 2003, 1, 24},
                      {12, 2003, 3, 2003, 3, 25, 2003, 4, 24}});
    expectContiguous(t);

    // A start day the month lacks becomes the first of the next month. 31 February gives 1 March,
    // not 3 March by counting the extra days on, and period 1 ends on 28 February.
    t = built(2002, 1, 31);
    expectPeriods(t, {{1, 2002, 1, 2002, 1, 31, 2002, 2, 28},
                      {2, 2002, 2, 2002, 3, 1, 2002, 3, 30},
                      {3, 2002, 3, 2002, 3, 31, 2002, 4, 30},
                      {12, 2002, 12, 2002, 12, 31, 2003, 1, 30}});
    expectContiguous(t);

    t = built(2002, 12, 10);  // the labels run into the next year
    expectPeriods(t, {{1, 2002, 12, 2002, 12, 10, 2003, 1, 9},
                      {2, 2003, 1, 2003, 1, 10, 2003, 2, 9},
                      {12, 2003, 11, 2003, 11, 10, 2003, 12, 9}});
}

TEST(KikanCalc, DayMovesWithinFortyDaysKeepBoundaries) {
    KikanTable t = built(2002, 4, 1);
    const KikanTable before = t;
    CalcKikanTable(rt::DateSerial(2002, 4, 1), t);
    EXPECT_EQ(t, before);

    // Within the same month only the outer edges move: period 1 now begins on 10 April and period
    // 12 is stretched to 9 April. That makes 31 + 9 = 40 days, the longest still accepted.
    CalcKikanTable(rt::DateSerial(2002, 4, 10), t);
    expectPeriods(t, {{1, 2002, 4, 2002, 4, 10, 2002, 4, 30},
                      {2, 2002, 5, 2002, 5, 1, 2002, 5, 31},
                      {12, 2003, 3, 2003, 3, 1, 2003, 4, 9}});

    // The call above changed t, so the original table is put back before the next move.
    t = before;
    CalcKikanTable(rt::DateSerial(2002, 4, 11), t);  // period 12 would be 41 days
    EXPECT_EQ(t, built(2002, 4, 11));
}

TEST(KikanCalc, LongFirstPeriodOrOtherMonthRebuilds) {
    KikanTable t = built(2002, 4, 25);
    // Keeping the boundaries would make period 1 run from 1 April to 24 May, 54 days, so all
    // twelve are built anew.
    CalcKikanTable(rt::DateSerial(2002, 4, 1), t);
    EXPECT_EQ(t, built(2002, 4, 1));

    // A start in another month, or in the same month of another year, rebuilds whatever the
    // lengths would be.
    t = built(2002, 4, 1);
    CalcKikanTable(rt::DateSerial(2002, 5, 1), t);
    EXPECT_EQ(t, built(2002, 5, 1));
    t = built(2002, 4, 1);
    CalcKikanTable(rt::DateSerial(2003, 4, 1), t);
    EXPECT_EQ(t, built(2003, 4, 1));
}

class KikanLookup : public ::testing::Test {
  protected:
    // The lookups share this global table, whose periods run from the 25th to the 24th, 25 April
    // 2002 to 24 April 2003.
    void SetUp() override { data::SetKikanTable(built(2002, 4, 25)); }
    void TearDown() override { rt::setClock(nullptr); }
    void setToday(int y, int m, int d) {
        clock_.day = rt::DateSerial(y, m, d);
        rt::setClock(&clock_);
    }
    FixedClock clock_;
};

TEST_F(KikanLookup, Month) {
    // Zero means the date lies outside the table; the days just before the first period and just
    // after the last pin both edges.
    EXPECT_EQ(data::GetKikanMonth(rt::DateSerial(2002, 4, 24)), 0);
    EXPECT_EQ(data::GetKikanMonth(rt::DateSerial(2002, 4, 25)), 1);
    EXPECT_EQ(data::GetKikanMonth(rt::DateSerial(2003, 1, 10)), 9);
    EXPECT_EQ(data::GetKikanMonth(rt::DateSerial(2003, 4, 24)), 12);
    EXPECT_EQ(data::GetKikanMonth(rt::DateSerial(2003, 4, 25)), 0);
}

TEST_F(KikanLookup, DayWithinAPeriod) {
    // Period 9 runs from 25 December to 24 January, so the day alone decides the month: the 10th
    // is in January, the 28th in December.
    EXPECT_EQ(data::GetKikanDay(9, 10, 0), rt::DateSerial(2003, 1, 10));
    EXPECT_EQ(data::GetKikanDay(9, 28, 0), rt::DateSerial(2002, 12, 28));
    // Period 11 runs 25 February to 24 March 2003: no 31st, no 29th.
    EXPECT_EQ(data::GetKikanDay(11, 31, 0), 0);
    EXPECT_EQ(data::GetKikanDay(11, 29, 0), 0);
    // With 1 as the last argument a missing day is replaced by an edge of the period, chosen by
    // today: the first day when today is before the period, the last day when it is after.
    setToday(2002, 6, 1);
    EXPECT_EQ(data::GetKikanDay(11, 31, 1), rt::DateSerial(2003, 2, 25));
    setToday(2003, 4, 1);
    EXPECT_EQ(data::GetKikanDay(11, 31, 1), rt::DateSerial(2003, 3, 24));
}

TEST_F(KikanLookup, Year) {
    // Finds the year that puts the month and day inside the period. The result is 0 for a day that
    // does not exist, such as 30 February, and for one outside the period, such as 1 June.
    EXPECT_EQ(data::GetKikanYear(9, 1, 10), 2003);
    EXPECT_EQ(data::GetKikanYear(9, 12, 28), 2002);
    EXPECT_EQ(data::GetKikanYear(9, 2, 30), 0);
    EXPECT_EQ(data::GetKikanYear(9, 6, 1), 0);
}

TEST(KikanRecord, RoundTripsThroughTwelveBytes) {
    const KikanRec rec{2002, 12, rt::DateSerial(2002, 12, 25), rt::DateSerial(2003, 1, 24)};
    std::array<uint8_t, data::kKikanRecLen> buf{};
    data::PackKikan(rec, buf.data());
    EXPECT_EQ(buf[0], 0xD2);  // 2002 little-endian
    EXPECT_EQ(buf[1], 0x07);
    // The month follows the two-byte year; the comparison below covers the two dates.
    EXPECT_EQ(buf[2], 12);
    EXPECT_EQ(data::UnpackKikanRec(buf.data()), rec);
}

}  // namespace
}  // namespace kikantest
