// The card statement on fixture files: the month it lists, corrections
// written back on OK, refused rewrites, and the totals handed to its owner.
#include <gtest/gtest.h>

#include "accounts/CreMeisaiBook.h"
#include "accounts/CreMeisai_frm.h"
#include "accounts/basCreMeisai.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoRead.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Date.h"
#include "platform/forms/ComplexInput.h"
#include "shell/Notify.h"
#include "tests/accounts/RevoFileFixture.h"

namespace accounts {
namespace {

using rt::DateSerial;

// Arguments for instalment(), given by position in the tests: purchase date, number within that
// date, instalment number, due date, amount and category.
struct Stored {
    int32_t useDate;
    int16_t seq;
    int16_t no;
    int32_t due;
    int32_t amount;
    int16_t code1;
};

class CardStatementTest : public testing::RevoFileFixture {
  protected:
    // Gives each test a year starting 1 April 2002, open instalment and cash files, categories 3
    // to 5, and two cards: 1 is ordinary, 2 is revolving.
    void SetUp() override {
        RevoFileFixture::SetUp();
        data::SetStartGlobals(2002, 4, 1);
        data::OpenBunkatu();
        data::OpenSuitou();
        data::gCreditTbl.clear();
        for (int16_t code1 : {3, 4, 5}) {
            categories::HimokuRec r = categories::HimokuKeyRec(1, 0, code1, 0, 0);
            categories::WriteHimoku(r);
        }
        card(1, 0);
        card(2, 1);
    }
    void TearDown() override {
        data::CloseBunkatu();
        data::CloseSuitou();
        data::gCreditTbl.clear();
        RevoFileFixture::TearDown();
    }

    // Puts the card in the card file and in the table in memory, with the same code, payment day
    // and revolving flag, so that both sources agree. Payment falls on day 10 two months on, which
    // is why the June purchases below are due on 10 August.
    static void card(int16_t code, int16_t revo) {
        CreditRec rec;
        rec.code = code;
        rec.name = "CARD" + std::to_string(code);
        rec.simeDay = 15;
        rec.payMonth = 2;
        rec.payDay = 10;
        rec.revo = revo;
        ASSERT_EQ(seam::creditInsert(rec), 0);
        data::CreditEntry e;
        e.code = code;
        e.payDay = 10;
        e.revoFlg = revo;
        data::gCreditTbl.push_back(e);
    }

    // Writes one record through the shared gBunkatBlk, which dueBetween also uses, so each helper
    // sets its own KeyNo. A failed ASSERT leaves only this helper; the calling test goes on.
    static void instalment(const Stored& s, int16_t card = 1) {
        data::BunkatRec r;
        r.kind = 1;
        r.code1 = s.code1;
        r.card = card;
        r.useDate = s.useDate;
        r.useSeqNo = s.seq;
        r.dueDate = s.due;
        r.amount = s.amount;
        r.no = s.no;
        r.count = 3;
        data::PackBunkat(r, data::gBunkatBlk.Rec);
        data::gBunkatBlk.KeyNo = 6;
        data::WriteBunkatu();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // The records due from first to last, in due-date order.
    static std::vector<data::BunkatRec> dueBetween(int32_t first, int32_t last) {
        std::vector<data::BunkatRec> out;
        // Key 7 runs by due date. The buffer is cleared before the first date goes in, so nothing
        // from an earlier key affects where the read starts.
        data::gBunkatBlk.KeyNo = 7;
        data::gBunkatBlk.KeyBuf.clear();
        data::putI32(data::gBunkatBlk.KeyBuf.data(), 0, first);
        data::ReadGeBunkatu();
        while (data::gBtrStat == 0) {
            const data::BunkatRec r = data::UnpackBunkat(data::gBunkatBlk.Rec);
            // The read has no upper limit of its own, so the first record past the last date ends
            // the loop; a nonzero status ends it at the end of the file.
            if (r.dueDate > last) break;
            out.push_back(r);
            data::ReadNxtBunkatu();
        }
        return out;
    }

    void fixtureMonth() {
        instalment({DateSerial(2002, 6, 5), 1, 1, DateSerial(2002, 8, 10), 3000, 3});
        instalment({DateSerial(2002, 6, 6), 1, 2, DateSerial(2002, 8, 10), 2000, 4});
    }

    const int32_t aug1 = DateSerial(2002, 8, 1);
    const int32_t aug31 = DateSerial(2002, 8, 31);
};

// Both ends of August belong to the month, while 1 September and the other card do not. The
// amounts double each time, so a total of 300 can only come from the 100 and the 200.
TEST_F(CardStatementTest, ListsTheCardsInstalmentsOfThePaymentMonth) {
    instalment({DateSerial(2002, 6, 1), 1, 1, DateSerial(2002, 8, 1), 100, 3});
    instalment({DateSerial(2002, 6, 2), 1, 1, DateSerial(2002, 8, 31), 200, 3});
    instalment({DateSerial(2002, 6, 3), 1, 1, DateSerial(2002, 9, 1), 400, 3});
    instalment({DateSerial(2002, 6, 4), 1, 1, DateSerial(2002, 8, 10), 800, 3}, 2);
    CreMeisaiBook book;
    // Payment day 10 fell on a Saturday; the settlement line is dated Monday.
    book.SetData(1, "BANK", DateSerial(2002, 8, 12));
    // The book works the date out from the card's payment day 10, not from the 12th it was handed.
    EXPECT_EQ(book.payDate(), DateSerial(2002, 8, 10));
    book.Load(false);
    EXPECT_EQ(book.FirstDate(), aug1);
    EXPECT_EQ(book.LastDate(), aug31);
    ASSERT_EQ(book.lineCount(), 2);
    EXPECT_EQ(book.lineAt(1).amount, 100);
    EXPECT_EQ(book.lineAt(2).amount, 200);
    EXPECT_EQ(book.Total(), 300);
}

TEST_F(CardStatementTest, TheLastMonthEndsAtTheFiscalYearEnd) {
    // Moves the year end into the middle of the payment month: the instalment due on the 20th
    // still counts and the one due on the 25th drops out.
    data::gEndDate = DateSerial(2003, 3, 20);
    instalment({DateSerial(2003, 1, 5), 1, 1, DateSerial(2003, 3, 20), 100, 3});
    instalment({DateSerial(2003, 1, 6), 1, 1, DateSerial(2003, 3, 25), 200, 3});
    CreMeisaiBook book;
    book.SetData(1, "BANK", DateSerial(2003, 3, 10));
    book.Load(false);
    EXPECT_EQ(book.LastDate(), DateSerial(2003, 3, 20));
    ASSERT_EQ(book.lineCount(), 1);
    EXPECT_EQ(book.lineAt(1).amount, 100);
}

// A purchase added on the statement is typed year, month, day: February
// stays February.
TEST_F(CardStatementTest, AnAddedPurchaseTakesTheDateTypedInItsCells) {
    fixtureMonth();
    CreMeisaiBook book;
    book.SetData(1, "BANK", DateSerial(2002, 8, 10));
    book.Load(false);
    const int added = book.AppendLine();
    EXPECT_EQ(book.ApplyCell(added, kMeisaiYear, "2003"), "2003");
    EXPECT_EQ(book.ApplyCell(added, kMeisaiMonth, "2"), "2");
    EXPECT_EQ(book.ApplyCell(added, kMeisaiDay, "17"), "17");
    EXPECT_EQ(book.lineAt(added).useDate, DateSerial(2003, 2, 17));
}

TEST_F(CardStatementTest, CorrectionsReachTheFileAndTheOwnersTotals) {
    fixtureMonth();
    CreMeisaiBook book;
    book.SetData(1, "BANK", DateSerial(2002, 8, 10));
    book.Load(true);
    // ApplyCell returns the text as the cell shows it, here with a thousands separator.
    EXPECT_EQ(book.ApplyCell(1, kMeisaiAmount, "3500"), "3,500");
    book.DeleteLine(2);
    const int added = book.AppendLine();
    book.PickCategory(added, 1, 5, 0, 0);
    book.ApplyCell(added, kMeisaiYear, "2002");
    book.ApplyCell(added, kMeisaiMonth, "6");
    book.ApplyCell(added, kMeisaiDay, "7");
    book.ApplyCell(added, kMeisaiAmount, "700");
    // 3,500 for the corrected line, nothing for the deleted one and 700 for the added one.
    EXPECT_EQ(book.Total(), 4200);
    int32_t total = 0;
    std::vector<int32_t> perCat;
    ASSERT_TRUE(book.Save(true, total, perCat));
    EXPECT_EQ(total, 4200);
    // The vector is indexed by category code, so reading category 5 needs six entries.
    ASSERT_GE(perCat.size(), 6u);
    // The entries are changes against the loaded amounts, not sums: 3,500 - 3,000 = 500, then
    // -2,000 for the deleted line and +700 for the added one.
    EXPECT_EQ(perCat[3], 500);
    EXPECT_EQ(perCat[4], -2000);
    EXPECT_EQ(perCat[5], 700);
    const std::vector<data::BunkatRec> kept = dueBetween(aug1, aug31);
    ASSERT_EQ(kept.size(), 2u);
    int32_t sum = 0;
    for (const data::BunkatRec& r : kept) sum += r.amount;
    EXPECT_EQ(sum, 4200);
    for (const data::BunkatRec& r : kept) {
        if (r.code1 == 5) {
            EXPECT_EQ(r.useDate, DateSerial(2002, 6, 7));
            EXPECT_EQ(r.useSeqNo, 1) << "the next free number of its purchase date";
            EXPECT_EQ(r.dueDate, DateSerial(2002, 8, 10));
        }
    }
}

TEST_F(CardStatementTest, ARefusedRewriteKeepsTheRecordAndItsAmountInTheTotal) {
    fixtureMonth();
    CreMeisaiBook book;
    book.SetData(1, "BANK", DateSerial(2002, 8, 10));
    book.Load(true);
    // Moves the purchase to 5 June 2001, before the year that SetUp starts on 1 April 2002.
    book.ApplyCell(1, kMeisaiYear, "2001");
    book.ApplyCell(1, kMeisaiAmount, "9999");
    // The expected message is announced before Save, which raises it.
    driver.expectBox(1, kMeisaiNoRewrite);
    int32_t total = 0;
    std::vector<int32_t> perCat;
    ASSERT_TRUE(book.Save(true, total, perCat));
    // 3,000 + 2,000: the typed 9,999 is not counted, and category 3 reports no change although
    // Save returns true.
    EXPECT_EQ(total, 5000) << "the record still holds 3,000";
    EXPECT_EQ(perCat[3], 0);
    const std::vector<data::BunkatRec> kept = dueBetween(aug1, aug31);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].useDate, DateSerial(2002, 6, 5));
    EXPECT_EQ(kept[0].amount, 3000);
}

TEST_F(CardStatementTest, ADeletedLineEditedAgainWithoutCategoryIsDeleted) {
    fixtureMonth();
    CreMeisaiBook book;
    book.SetData(1, "BANK", DateSerial(2002, 8, 10));
    book.Load(false);
    book.DeleteLine(1);
    // Touch brings the deleted line back into editing without a category. Its 900 therefore stays
    // out of the total, which is 2,000 and not 2,900, and Save removes the record.
    book.Touch(1);
    book.ApplyCell(1, kMeisaiAmount, "900");
    EXPECT_EQ(book.Total(), 2000);
    int32_t total = 0;
    std::vector<int32_t> perCat;
    ASSERT_TRUE(book.Save(false, total, perCat));
    EXPECT_EQ(total, 2000);
    // Load and Save were called with false, so no changes per category are reported.
    EXPECT_TRUE(perCat.empty());
    const std::vector<data::BunkatRec> kept = dueBetween(aug1, aug31);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].code1, 4);
}

TEST_F(CardStatementTest, AFeeTypedOnARevolvingCardWritesBothLines) {
    CreMeisaiBook book;
    book.SetData(2, "BANK", DateSerial(2002, 8, 10));
    book.Load(false);
    EXPECT_EQ(book.Total(), 0);
    // Drops the payment line, so that the fee typed next is the only amount on the statement.
    book.DeleteRevo();
    book.ApplyRevoCell(1, "350");
    EXPECT_EQ(book.Total(), 350);
    int32_t total = 0;
    std::vector<int32_t> perCat;
    ASSERT_TRUE(book.Save(false, total, perCat));
    EXPECT_EQ(total, 350);
    // The third value tells the two lines apart: 0 for the payment, 1 for the fee.
    RevoLine pay{2, DateSerial(2002, 8, 10), 0, 0, 0, 0};
    RevoLine fee{2, DateSerial(2002, 8, 10), 1, 0, 0, 0};
    RevoLine payRead = pay;
    RevoLine feeRead = fee;
    // -1 marks an amount as not read. A payment line stored with 0 would overwrite it, so the
    // check below can tell a missing line from an empty one.
    payRead.Kingaku = feeRead.Kingaku = -1;
    FncRevoMeisai(2, aug1, aug31, payRead, feeRead);
    EXPECT_EQ(payRead.Kingaku, -1) << "the deleted payment line is not written";
    EXPECT_EQ(feeRead.Kingaku, 350);
}

// The bank book as the statement sees it.
class StandInBankBook : public forms::Form,
                        public shell::ICreMeisai,
                        public shell::IProSuitouSyukei {
  public:
    StandInBankBook() : Form("frmSuitouK") {}
    // Copies what it is handed, so the test can check it after the statement window has closed,
    // and counts the calls to show that exactly one or none came.
    void CreMeisai(int32_t& pSum, std::vector<int32_t>& pSumTblOut1) override {
        ++calls;
        sum = pSum;
        perCat = pSumTblOut1;
    }
    int16_t ProSuitouSyukei() const override { return 1; }
    int calls = 0;
    int32_t sum = 0;
    std::vector<int32_t> perCat;
};

TEST_F(CardStatementTest, TheWindowHandsTheNewTotalToItsOwner) {
    fixtureMonth();
    StandInBankBook owner;
    owner.show();
    ShowCreMeisai(owner, 1, "BANK", DateSerial(2002, 8, 10), 0);
    CreMeisai_frm& w = theCreMeisai();
    // The owner is disabled while the statement is open and enabled again once it closes.
    EXPECT_FALSE(owner.enabled());
    EXPECT_EQ(w.lblTotal.caption(), "5,000");
    EXPECT_EQ(w.lblHikiDay.caption(), "10");
    // A double click opens the amount cell for typing and Return commits it; the total then moves
    // from 5,000 to 4,000 + 2,000.
    ASSERT_TRUE(forms::input::gridDblClick(w.grdList1, 1, kMeisaiAmount));
    driver.type(w.grdList1, "4000");
    driver.key(w.grdList1, forms::kKeyReturn);
    EXPECT_EQ(w.lblTotal.caption(), "6,000");
    driver.click(w.Btn(2));
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(owner.enabled());
    ASSERT_EQ(owner.calls, 1);
    EXPECT_EQ(owner.sum, 6000);
    // 4,000 - 3,000. at() throws if the owner was handed too short a vector, where [] would read
    // past its end.
    EXPECT_EQ(owner.perCat.at(3), 1000);
    // The owner is a local object, so it is unloaded before it goes out of scope.
    owner.unload();
}

TEST_F(CardStatementTest, CancelWritesNothingAndTellsNoOne) {
    fixtureMonth();
    StandInBankBook owner;
    owner.show();
    ShowCreMeisai(owner, 1, "BANK", DateSerial(2002, 8, 10), 0);
    CreMeisai_frm& w = theCreMeisai();
    ASSERT_TRUE(forms::input::gridDblClick(w.grdList1, 1, kMeisaiAmount));
    driver.type(w.grdList1, "4000");
    driver.key(w.grdList1, forms::kKeyReturn);
    // The same edit as in the test above, but left through button 1: the owner hears nothing and
    // the file keeps 3,000.
    driver.click(w.Btn(1));
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(owner.calls, 0);
    EXPECT_EQ(dueBetween(aug1, aug31)[0].amount, 3000);
    owner.unload();
}

}  // namespace
}  // namespace accounts
