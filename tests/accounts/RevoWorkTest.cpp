/*
 * Checks the shared work area between the ledger view and the revolving calculation: the list of
 * revolving lines in the view, the current line, the month slots of saved uses and the instalment
 * plan handed to the detail window. These are globals that outlive a test, so the fixture resets
 * most of them before each one. The tests fill the list and the current line through their
 * setters, then check what is collected from them for the current card. The lists are 1-based.
 */
#include <gtest/gtest.h>

#include "RevoFileFixture.h"

#include "RevoValues.h"
#include "accounts/Seam.h"
#include "accounts/basRevoKikan.h"
#include "accounts/basRevoWork.h"
#include "data/basKakeiInfo.h"

namespace accounts {
namespace {

using testing::D;

// A sequence number of 0 stands for a line not saved yet.
SuitouLine revoLine(int32_t date, int16_t card, int32_t amount, int16_t seq = 0, int16_t plan = 0) {
    SuitouLine line;
    line.date = date;
    line.creditCode = card;
    line.amount = amount;
    line.seqNo = seq;
    line.bunkatuNo = plan;
    line.revoFlg = 1;
    line.kind = 1;
    return line;
}

class RevoWorkTest : public testing::RevoFileFixture {
  protected:
    void SetUp() override {
        RevoFileFixture::SetUp();
        data::gStartDate = (D(2002, 4, 1));
        putCard(2, 15, 2, 10);
        ClearRevoLineList();
        RevoMonthTbl.assign(1, RevoMonthSlot{});
        RevoMonthCnt = 0;
        SetRevoLine(SuitouLine{});
        CurRevoTerms = RevoTerms{};
        // The current terms also name the card whose lines are collected; card 2 closes on the
        // 15th.
        CurRevoTerms.Code = 2;
    }
};

TEST_F(RevoWorkTest, LineListGrowsToTheIndexGiven) {
    SetRevoLineList(revoLine(D(2002, 5, 1), 2, 1000), 5);
    EXPECT_EQ(RevoLineMax, 5);
    // Entries 0 to 5. The skipped ones are blank lines with card 0, and writing to a lower index
    // later neither shortens the list nor touches the rest.
    ASSERT_EQ(RevoLineList.size(), 6u);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(RevoLineList[i].creditCode, 0);
    SetRevoLineList(revoLine(D(2002, 5, 2), 2, 2000), 2);
    EXPECT_EQ(RevoLineMax, 5);
    EXPECT_EQ(RevoLineList[5].amount, 1000);
}

TEST_F(RevoWorkTest, DeletingAnEntryMarksTheCurrentLineOnlyWhenItIsThatLine) {
    // Both lines are unsaved on the same card, so the sequence number can't tell them apart; date,
    // amount and plan number do.
    const SuitouLine current = revoLine(D(2002, 5, 3), 2, 3000, 0, 7);
    SetRevoLineList(revoLine(D(2002, 5, 1), 2, 1000, 0, 4), 1);
    SetRevoLineList(current, 2);
    SetRevoLine(current);

    DelRevoLineList(1);  // another revolving line: the current line stays
    EXPECT_EQ(RevoLineList[1].rowState, data::kRowDeleted);
    EXPECT_NE(RevoCurLine.rowState, data::kRowDeleted);

    DelRevoLineList(2);  // the current line itself
    EXPECT_EQ(RevoCurLine.rowState, data::kRowDeleted);
}

TEST_F(RevoWorkTest, MonthUsesJoinSavedUsesViewLinesAndTheCurrentLine) {
    RevoMonthTbl.resize(2);
    RevoMonthTbl[1].Code = 2;
    RevoMonthTbl[1].Count = 13;
    // Only two closing dates are in the slots. June must come from the dates of the view lines.
    RevoMonthTbl[1].SimeDate[1] = D(2002, 4, 15);
    RevoMonthTbl[1].SimeDate[2] = D(2002, 5, 15);
    RevoMonthTbl[1].Kingaku[2] = 10000;
    RevoMonthCnt = 1;
    SetRevoLineList(revoLine(D(2002, 5, 15), 2, 500), 1);  // closing day: May
    SetRevoLineList(revoLine(D(2002, 5, 16), 2, 700), 2);  // a day later: June
    SetRevoLineList(revoLine(D(2002, 5, 10), 3, 900), 3);  // another card
    SuitouLine deleted = revoLine(D(2002, 5, 1), 2, 100000);
    deleted.rowState = data::kRowDeleted;
    SetRevoLineList(deleted, 4);
    SetRevoLine(revoLine(D(2002, 6, 1), 2, 300));

    std::vector<RevoMonthUse> list;
    int16_t count = 0;
    BuildRevoMonthUse(list, count);
    int16_t position = 0;
    // 10000 from the slot plus 500 from the view. The line of card 3 and the deleted one add
    // nothing.
    EXPECT_EQ(FncRevoMonthUse(D(2002, 5, 15), list, count, position), 10500);
    EXPECT_EQ(position, 2);
    // 700 from the view and 300 from the current line of 1 June, both closing on 15 June.
    EXPECT_EQ(FncRevoMonthUse(D(2002, 6, 15), list, count, position), 1000);
    EXPECT_EQ(FncRevoMonthUse(D(2002, 4, 15), list, count, position), 0);
    EXPECT_EQ(position, 1);  // a pair of 0 still counts as found
    EXPECT_EQ(FncRevoMonthUse(D(2003, 1, 15), list, count, position), 0);
    // Position 0 tells "no such month" from a month whose sum is 0.
    EXPECT_EQ(position, 0);

    // The cleared current line still names its month but adds nothing.
    ClearRevoLine();
    BuildRevoMonthUse(list, count);
    EXPECT_EQ(FncRevoMonthUse(D(2002, 6, 15), list, count, position), 700);
}

TEST_F(RevoWorkTest, UnsavedLinesOfTheCurrentCard) {
    SetRevoLineList(revoLine(D(2002, 5, 1), 2, 1000, 0, 1), 1);
    SetRevoLineList(revoLine(D(2002, 5, 2), 2, 2000, 3, 2), 2);  // saved
    SetRevoLineList(revoLine(D(2002, 5, 3), 3, 3000, 0, 3), 3);  // other card
    SetRevoLine(revoLine(D(2002, 5, 4), 2, 4000, 0, 4));
    std::vector<SuitouLine> lines;
    int32_t count = 0;
    GetRevoNewLines(lines, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(lines[1].amount, 1000);
    // The current line comes after those of the list.
    EXPECT_EQ(lines[2].amount, 4000);

    // A purchase not yet marked revolving is listed once as well.
    SuitouLine plain = revoLine(D(2002, 5, 4), 2, 4000, 5, 4);
    plain.revoFlg = 0;
    SetRevoLine(plain);
    GetRevoNewLines(lines, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(lines[2].seqNo, 5);
}

TEST_F(RevoWorkTest, HandOverOfAPurchaseAndItsPlan) {
    BunkatuPlan plan;
    plan.Count = 2;
    plan.Kingaku = {0, 5000, 3000};
    plan.Dates = {0, D(2002, 6, 10), D(2002, 7, 10)};
    SetRevoDetail(plan);
    SetRevoLine(revoLine(D(2002, 5, 4), 2, 8000));
    int16_t card = 0;
    int32_t amount = 0;
    BunkatuPlan back;
    // Card and amount come from the current line, the instalments from the plan set before.
    GetRevoDetail(card, amount, back);
    EXPECT_EQ(card, 2);
    EXPECT_EQ(amount, 8000);
    EXPECT_EQ(back.Kingaku, plan.Kingaku);
    EXPECT_EQ(back.Dates, plan.Dates);

    // A recognisable value, to show that clearing leaves the row state alone. Date, card and
    // amount go back to 0, but the revolving mark also stays.
    RevoCurLine.rowState = 9;
    ClearRevoWork();
    GetRevoDetail(card, amount, back);
    EXPECT_EQ(card, 0);
    EXPECT_EQ(amount, 0);
    EXPECT_EQ(RevoCurLine.date, 0);
    EXPECT_EQ(RevoCurLine.creditCode, 0);
    EXPECT_EQ(RevoCurLine.rowState, 9);
    EXPECT_EQ(RevoCurLine.revoFlg, 1);
}

}  // namespace
}  // namespace accounts
