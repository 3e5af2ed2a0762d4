// The trend's accounting months, built from the period records when the
// window loads, and the line graph's copy of this year's table.
#include <gtest/gtest.h>

#include "aggregation/basSyukeiSuii.h"
#include "tests/aggregation/SyukeiFixture.h"

namespace syukeitest {
namespace {

TEST_F(SyukeiTest, AccountingMonthsTakeTheMonthTheirRecordNames) {
    // A period that begins late in March but names April.
    data::gKikanTbl[0] = {2002, 4, day(2002, 3, 25), day(2002, 4, 24)};
    data::gKikanTbl[8] = {2002, 12, day(2002, 11, 25), day(2002, 12, 24)};
    open();
    EXPECT_EQ(w->mSuiiCnt, 12);
    EXPECT_EQ(w->mSuiiMonth[1], 4);
    EXPECT_EQ(w->mSuiiTitle[1], "2002/4");
    EXPECT_EQ(w->mSuiiTitle[9], "2002/12");
    EXPECT_EQ(w->mSuiiFrom[1], day(2002, 3, 25));
    EXPECT_EQ(w->mSuiiTo[9], day(2002, 12, 24));
    EXPECT_EQ(w->mSuiiRange[1], "2002/03/25～2002/04/24");
    // Without accounts the savings goals cannot be chosen.
    EXPECT_FALSE(w->optYosan(1).enabled());
}

TEST(SuiiCopy, TheGraphsCopyIsIndependentAndReplacedByTheNext) {
    aggregation::SuiiTable tbl = aggregation::NewSuiiTable(3, 5, 2);
    ASSERT_EQ(tbl.size(), 14u);
    EXPECT_EQ(tbl[13].HimokuOut.size(), 6u);
    EXPECT_EQ(tbl[1].Kouza.size(), 3u);
    tbl[4].HimokuIn[3] = 700;
    aggregation::SetSyukeiSuiiTbl(tbl);
    tbl[4].HimokuIn[3] = 900;
    EXPECT_EQ(aggregation::gSuiiTbl[4].HimokuIn[3], 700);
    aggregation::SetSyukeiSuiiTbl(tbl);
    EXPECT_EQ(aggregation::gSuiiTbl[4].HimokuIn[3], 900);
    aggregation::gSuiiTbl.clear();
}

}  // namespace
}  // namespace syukeitest
