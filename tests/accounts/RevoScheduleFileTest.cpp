// The cash ledger's save path through the revolving files: uses saved, slots
// summed, the schedule built and written, and rebuilt by a later purchase.
#include <gtest/gtest.h>

#include "RevoFileFixture.h"
#include "RevoValues.h"
#include "accounts/basRevoKikan.h"
#include "accounts/basRevoWork.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"

namespace accounts {
namespace {

using testing::D;
using testing::tierTerms;

// A revolving purchase on card 1. The category code 3 is the one whose name the use list looks up
// later.
SuitouLine purchase(int32_t date, int16_t seq, int32_t amount) {
    SuitouLine line;
    line.date = date;
    line.seqNo = seq;
    line.kind = 1;
    line.code1 = 3;
    line.creditCode = 1;
    line.amount = amount;
    line.revoFlg = 1;
    return line;
}

class RevoScheduleFileTest : public testing::RevoFileFixture {
  protected:
    void SetUp() override {
        RevoFileFixture::SetUp();
        data::gStartDate = D(2002, 4, 1);
        // Closes on the 15th and pays on the 10th of the following month. The card file, the
        // in-memory card table and the stored terms must all describe card 1.
        putCard(1, 15, 2, 10);
        data::gCreditTbl.assign(1, data::CreditEntry{});
        data::gCreditTbl[0].code = 1;
        data::gCreditTbl[0].revoFlg = 1;
        // One entry per card in the table above; 0 means that no rewrite date is asked for.
        gRevoStartDate.assign(1, 0);
        // The record is written from the current terms, so they are set first, then the key, then
        // the write.
        SetCredit2Vars(tierTerms());
        Credit2Key.clear();
        PutKeyI16(Credit2Key, 0, 1);
        Credit2Key.setStoredKeyNumber(0);
        WriteCredit2();
        ClearRevoLineList();
    }

    // The save of the days [from, to] whose current row is `current`.
    void saveRevolvingPeriod(int32_t from, int32_t to, const SuitouLine& current) {
        SetSuiRevLine(current);
        SuiRevKey.setStoredKeyNumber(0);
        WriteSuiRev();
        ClearRevoLineList();
        // The slots leave out uses dated inside [from, to], because those count through the view.
        // The purchase just saved therefore enters the build once, as the current line.
        SyukeiRevoRiyou(from, to, 1, 1);
        SetRevoLine(current);
        Credit2Key.clear();
        PutKeyI16(Credit2Key, 0, 1);
        Credit2Key.setStoredKeyNumber(0);
        // Blanks the current terms so that the comparison below proves they came from the file.
        SetCredit2Vars(RevoTerms{});
        ReadEqCredit2();
        ASSERT_EQ(CurRevoTerms, tierTerms());
        std::vector<RevoLine> pay, fee;
        int16_t np = 0, nf = 0;
        GetRevoSchedule(pay, fee, np, nf);
        ASSERT_GT(np, 0);
        // Stores what GetRevoSchedule has just left in the shared tables, so the two must run in
        // this order.
        WriteRevoSchedule();
    }

    void stored(std::vector<RevoLine>& pay, std::vector<RevoLine>& fee) {
        int16_t np = 0, nf = 0;
        ReadRevoLinesFrom(D(2002, 4, 1), 1, pay, np, fee, nf);
        // Each stored month has both a payment and a fee line, even when one amount is 0.
        ASSERT_EQ(np, nf);
    }
};

TEST_F(RevoScheduleFileTest, ALaterPurchaseRebuildsFromItsFirstPayment) {
    saveRevolvingPeriod(D(2002, 4, 1), D(2002, 4, 30), purchase(D(2002, 4, 20), 1, 30000));
    std::vector<RevoLine> pay, fee;
    stored(pay, fee);
    // Eight months and the unused entry 0.
    ASSERT_EQ(pay.size(), 9u);  // June 2002 to January 2003
    EXPECT_EQ(pay[1].PayDate, D(2002, 6, 10));
    EXPECT_EQ(fee[1].Kingaku, 321);
    EXPECT_EQ(fee[1].Kind, 1);
    EXPECT_EQ(pay[8].Kingaku, 1000);

    // The view asks for a rewrite from the purchase's first payment only.
    gRevoStartDate[0] = D(2002, 5, 20);
    saveRevolvingPeriod(D(2002, 5, 1), D(2002, 5, 31), purchase(D(2002, 5, 20), 1, 20000));
    // The purchase of 20 May closes on 15 June and is first paid on 10 July; the header carries
    // that date as the start of the rewrite.
    EXPECT_EQ(RevoPayTbl[0].PayDate, D(2002, 7, 10));
    stored(pay, fee);
    // June stays; from July the balance of 25000 + 20000 is paid down.
    ASSERT_EQ(pay.size(), 13u);
    EXPECT_EQ(pay[1].Zandaka, 25000);
    EXPECT_EQ(fee[1].Kingaku, 321);
    EXPECT_EQ(pay[2].PayDate, D(2002, 7, 10));
    // 45000 less the tier payment of 5000.
    EXPECT_EQ(pay[2].Zandaka, 40000);
    // 45000 over the 25 days from 15 June to 10 July; the next fee is 40000 over 31 days, 509.6
    // stored as 510.
    EXPECT_EQ(fee[2].Kingaku, 462);
    EXPECT_EQ(fee[3].Kingaku, 510);
    EXPECT_EQ(pay[12].PayDate, D(2003, 5, 10));
    EXPECT_EQ(pay[12].Zandaka, 0);
    // The payment of 5000 and the fee of 462, read back from the file.
    EXPECT_EQ(FncRevoPayKikan(D(2002, 7, 1), D(2002, 7, 31), 1), 5462);
}

TEST_F(RevoScheduleFileTest, AFailedBuildLeavesTheStoredScheduleAlone) {
    saveRevolvingPeriod(D(2002, 4, 1), D(2002, 4, 30), purchase(D(2002, 4, 20), 1, 30000));
    std::vector<RevoLine> before, beforeFee;
    stored(before, beforeFee);

    // A purchase above the limit: the message, nothing written.
    SuitouLine big = purchase(D(2002, 5, 20), 1, 600000);
    SetSuiRevLine(big);
    WriteSuiRev();
    SyukeiRevoRiyou(D(2002, 5, 1), D(2002, 5, 31), 1, 1);
    SetRevoLine(big);
    std::vector<RevoLine> pay(3), fee(3);
    int16_t np = 7, nf = 7;
    // The expected message has to be queued before the call that shows it.
    driver.expectBox(1, "限度額を超えています。リボ払いデータが作成できませんでした。");
    GetRevoSchedule(pay, fee, np, nf);
    // On failure the counts are set to 0 but the caller's lists keep their three entries, so the
    // counts are what tells whether there is a schedule.
    EXPECT_EQ(np, 0);
    EXPECT_EQ(nf, 0);
    EXPECT_EQ(pay.size(), 3u);
    EXPECT_EQ(RevoPayCnt, 0);
    // With a line count of 0 this must neither write nor clear away the stored months.
    WriteRevoSchedule();

    std::vector<RevoLine> after, afterFee;
    stored(after, afterFee);
    EXPECT_EQ(after, before);
    EXPECT_EQ(afterFee, beforeFee);
}

TEST_F(RevoScheduleFileTest, SlotsCountSavedUsesOutsideThePeriodShown) {
    const std::pair<int32_t, int32_t> uses[] = {
        {D(2002, 4, 15), 1000},  // first closing date
        {D(2002, 4, 16), 2000},  // next month's
        {D(2002, 5, 10), 4000},  // inside the period shown: counted through the view
        {D(2003, 5, 20), 8000},  // past the 13th closing date
    };
    int16_t seq = 1;
    for (auto [date, amount] : uses) {
        SetSuiRevLine(purchase(date, seq++, amount));
        WriteSuiRev();
    }
    // The thirteen slots run from 15 April 2002 to 15 April 2003. The use of 10 May falls in the
    // period shown and that of 20 May 2003 after the last slot, so 1000 + 2000 is all they hold.
    SyukeiRevoRiyou(D(2002, 5, 1), D(2002, 5, 14), 1, 1);
    ASSERT_EQ(RevoMonthCnt, 1);
    const RevoMonthSlot& slot = RevoMonthTbl[1];
    EXPECT_EQ(slot.Count, 13);
    EXPECT_EQ(slot.SimeDate[1], D(2002, 4, 15));
    EXPECT_EQ(slot.SimeDate[13], D(2003, 4, 15));
    EXPECT_EQ(slot.Kingaku[1], 1000);
    EXPECT_EQ(slot.Kingaku[2], 2000);
    int32_t total = 0;
    for (int i = 1; i <= 13; ++i) total += slot.Kingaku[i];
    EXPECT_EQ(total, 3000);

    int16_t found = 0;
    // Counted from April 2003, the closings are 15 April, 15 May and 15 June, so a use of 20 May
    // lands in the third.
    SyukeiRevoKurikosi(D(2003, 4, 1), 2, 1, found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(RevoMonthTbl[2].Kingaku[3], 8000);  // closing 15 June 2003

    // A use is found again by card, date and sequence, and removed.
    SuiRevKey.clear();
    // The key is the card in bytes 0 and 1, the date in bytes 2 to 5 and the sequence number from
    // byte 6.
    PutKeyI16(SuiRevKey, 0, 1);
    PutKeyI32(SuiRevKey, 2, D(2002, 5, 10));
    PutKeyI16(SuiRevKey, 6, 3);
    SuiRevKey.setStoredKeyNumber(1);
    ReadEqSuiRev();
    ASSERT_EQ(data::gBtrStat, 0);
    EXPECT_EQ(SuiRevCur.Kingaku, 4000);
    DeleteSuiRev();
    // Each use shows the stored name of its expense category, blanks kept.
    categories::HimokuRec food = categories::HimokuKeyRec(categories::kKindExpense, 0, 3, 0, 0);
    rt::StrToBytes("食費", rt::Field(food.name.data(), food.name.size()), 20);
    categories::WriteHimoku(food);
    ASSERT_EQ(data::gBtrStat, 0);
    std::vector<RevoUse> list;
    int16_t count = 0;
    GetRevoUseList(1, list, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(list[1].Date, D(2002, 4, 15));
    EXPECT_EQ(list[3].Date, D(2003, 5, 20));
    // The two characters take 4 of the 20 bytes in the name field, which leaves 16 blanks.
    EXPECT_EQ(list[1].Name, "食費" + std::string(16, ' '));
}

TEST_F(RevoScheduleFileTest, CarryOverBuildAddsTheNewYearsLines) {
    // The carry-over has no purchase of its own: a line of amount 0 on the first day of the new
    // year only supplies the card and the date.
    SuitouLine line = purchase(D(2003, 4, 1), 0, 0);
    SetRevoLine(line);
    RevoMonthTbl.assign(2, RevoMonthSlot{});
    RevoMonthTbl[1].Code = 1;
    RevoMonthTbl[1].Count = 13;
    RevoMonthTbl[1].SimeDate[1] = D(2003, 4, 15);
    RevoMonthTbl[1].Kingaku[1] = 8000;
    RevoMonthCnt = 1;
    CurRevoTerms = tierTerms();
    // Starts as a failure so that the 0 checked below must come from the build.
    int16_t result = 1;
    MakeRevoSchedule(result);
    ASSERT_EQ(result, 0);
    AddRevoSchedule();
    std::vector<RevoLine> pay, fee;
    stored(pay, fee);
    ASSERT_EQ(pay.size(), 4u);
    EXPECT_EQ(pay[1].PayDate, D(2003, 5, 10));
    // 8000 is paid as 3000, 3000 and 2000, from May to July.
    EXPECT_EQ(pay[3].Zandaka, 0);
}

}  // namespace
}  // namespace accounts
