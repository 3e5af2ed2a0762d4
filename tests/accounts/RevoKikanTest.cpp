/*
 * Checks how stored revolving lines are read back from the file: summed over a period, picked for
 * one debit date, or listed for a card. Each test writes its own lines through the fixture into a
 * fresh ledger folder, payments as kind 0 and fees as kind 1, and then calls the readers. The
 * lists returned are 1-based, and payments and fees are counted separately.
 */
#include <gtest/gtest.h>

#include "RevoFileFixture.h"
#include "RevoValues.h"
#include "accounts/basRevoKikan.h"

namespace accounts {
namespace {

using testing::D;

class RevoKikanTest : public testing::RevoFileFixture {};

TEST_F(RevoKikanTest, AMissingFileReadsAsEmpty) {
    // Nothing has been written yet, so the file does not exist; once lines are written the state
    // is 1, as the next test checks.
    EXPECT_EQ(data::gFileState[kRevoFileNo], 12);
    EXPECT_EQ(FncRevoPayKikan(D(2002, 4, 1), D(2003, 3, 31), 1), 0);
    EXPECT_EQ(FncRevoPayKikan2(D(2002, 4, 1), D(2003, 3, 31), 1), 0);
    std::vector<RevoLine> pay, fee;
    int16_t np = -1, nf = -1;
    ReadRevoLinesOfCard(1, pay, fee, np, nf);
    EXPECT_EQ(np, 0);
    EXPECT_EQ(nf, 0);
}

TEST_F(RevoKikanTest, PeriodSumsCountEachDebitOnItsBusinessDay) {
    // 2003-04-27 is a Sunday: debited Monday 28 April.
    writeLine(1, D(2003, 4, 27), 0, 5000, 10000);
    writeLine(1, D(2003, 4, 27), 1, 1233);
    // 2002-11-30 is a Saturday: debited Monday 2 December.
    writeLine(1, D(2002, 11, 30), 0, 3000, 13000);
    writeLine(1, D(2002, 11, 30), 1, 150);
    // 2003-04-29 is a holiday: debited 30 April.
    writeLine(1, D(2003, 4, 29), 0, 700, 0);
    writeLine(2, D(2003, 4, 27), 0, 99999, 0);  // another card
    EXPECT_EQ(data::gFileState[kRevoFileNo], 1);

    struct Case {
        int32_t from, to, business, nominal;
    };
    // The first sum goes by the day the bank debits, the second by the stored date. The 6233 dated
    // Sunday 27 April is therefore missing from a business-day period ending on the 27th and
    // appears in the one starting on the 28th. A period holding both days gives equal sums: 6233 +
    // 3150 + 700 = 10083.
    const Case cases[] = {
        {D(2003, 4, 1), D(2003, 4, 27), 0, 6233},      {D(2003, 4, 28), D(2003, 5, 27), 6933, 700},
        {D(2003, 4, 28), D(2003, 4, 29), 6233, 700},   {D(2003, 4, 30), D(2003, 4, 30), 700, 0},
        {D(2002, 11, 1), D(2002, 11, 30), 0, 3150},    {D(2002, 12, 1), D(2002, 12, 31), 3150, 0},
        {D(2002, 4, 1), D(2003, 4, 30), 10083, 10083},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FncRevoPayKikan(c.from, c.to, 1), c.business) << c.from << "-" << c.to;
        EXPECT_EQ(FncRevoPayKikan2(c.from, c.to, 1), c.nominal) << c.from << "-" << c.to;
    }
}

TEST_F(RevoKikanTest, StatementLinesOfADebitDate) {
    writeLine(1, D(2002, 6, 10), 0, 5000, 25000);
    writeLine(1, D(2002, 6, 10), 1, 1233);
    writeLine(2, D(2002, 6, 10), 0, 4000, 0);
    writeLine(1, D(2002, 7, 10), 0, 5000, 20000);
    RevoLine pay, fee;
    // The sum is payment plus fee, 5000 + 1233. Card 2 on the same day and card 1 in July stay
    // out.
    EXPECT_EQ(ReadRevoPayLines(1, D(2002, 6, 10), D(2002, 6, 10), pay, fee), 6233);
    EXPECT_EQ(pay.Kingaku, 5000);
    EXPECT_EQ(pay.Zandaka, 25000);
    EXPECT_EQ(fee.Kingaku, 1233);
    EXPECT_EQ(fee.Kind, 1);
}

TEST_F(RevoKikanTest, StoredLinesOfACard) {
    writeLine(1, D(2002, 7, 10), 0, 5000, 20000);
    writeLine(1, D(2002, 7, 10), 1, 300);
    writeLine(1, D(2002, 6, 10), 0, 5000, 25000);
    writeLine(1, D(2002, 6, 10), 1, 321);
    writeLine(3, D(2002, 6, 10), 0, 1, 0);
    std::vector<RevoLine> pay, fee;
    int16_t np = 0, nf = 0;
    // Here each count follows its own list, while ReadRevoLinesOfCard takes both lists first and
    // then both counts.
    ReadRevoLinesFrom(D(2002, 6, 15), 1, pay, np, fee, nf);
    ASSERT_EQ(np, 1);
    ASSERT_EQ(nf, 1);
    EXPECT_EQ(pay[1].PayDate, D(2002, 7, 10));
    ReadRevoLinesFrom(D(2002, 4, 1), 1, pay, np, fee, nf);
    ASSERT_EQ(np, 2);
    EXPECT_EQ(pay[1].PayDate, D(2002, 6, 10));  // by date, whatever the insertion order
    ReadRevoLinesOfCard(1, pay, fee, np, nf);
    ASSERT_EQ(np, 2);
    ASSERT_EQ(nf, 2);
    EXPECT_EQ(pay[1].PayDate, D(2002, 7, 10));  // in insertion order
}

}  // namespace
}  // namespace accounts
