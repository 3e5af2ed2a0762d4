// Lines a window of the settings hub posts while the cash book waits behind
// it are on screen once the hub closes; lines it takes back go with what the
// cash book hung on them.
#include <gtest/gtest.h>

#include "data/basHimokuFile.h"
#include "data/basHoliday.h"
#include "entry/frmSuitouSet.h"
#include "postings/JidouBook.h"
#include "tests/cashbook/CashFixture.h"
#include "tests/support/LedgerCheck.h"

namespace cashtest {
namespace postedlinestest {
namespace {

class PostedLinesShowTest : public WindowTest {};

TEST_F(PostedLinesShowTest, AnAutomaticEntryPostedFromTheHubShowsWhenItCloses) {
    const int32_t d = day(4, 20);
    store(line(d, 1, 1, 3, 700));
    cashbook::frmSuitouG& f = open(d);

    // The hub as the program installs it for the cash book's tool.
    cashbook::suitouHooks().showSetteiHub = entry::ShowSetteiHub;
    driver.click(f.imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    // The automatic-entry window posts a month's line (its posting writes
    // the ledger file through the same routine).
    data::SuitouLine posted = line(day(4, 10), 1, 1, 3, 4500);
    posted.jidouFlg = 1;
    store(posted);

    driver.closeBox(hub);
    int shown = 0;
    for (int32_t i = 1; i <= f.mLineCnt; ++i) {
        const data::SuitouLine& l = f.mLines[static_cast<std::size_t>(i)];
        if (l.jidouFlg == 1 && l.amount == 4500 && l.date == day(4, 10)) ++shown;
    }
    EXPECT_EQ(shown, 1) << "the book shows what is on file";

    // Its next save keeps the posted line, as every later one does.
    for (int32_t i = 1; i <= f.mLineCnt; ++i)
        if (f.mLines[static_cast<std::size_t>(i)].date == d)
            f.mLines[static_cast<std::size_t>(i)].amount = 800;
    f.MarkEdited();
    int16_t cancel = 0;
    ASSERT_EQ(f.SuitoHozon(cancel), 0);
    const auto stored = storedDay(day(4, 10));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].amount, 4500);
}

TEST_F(PostedLinesShowTest, ALineItsAutomaticEntryTakesBackLeavesNoCardRecords) {
    // Card 1 is debited from account 1; the entry's category is on file.
    storeCard(1, 15, 2, 27, 1);
    data::gKouzaBlk.Rec = data::KouzaRec{};
    data::gKouzaBlk.Rec.code = 1;
    data::gKouzaBlk.KeyNo = 1;
    ASSERT_FALSE(data::WriteKouza().failed());
    storeHimoku(1, 3, "食費", 1);
    data::OpenHimokuOfLedger();
    int16_t cards = 0;
    data::ReadCreditTbl(data::gCreditTbl, cards);
    data::gCreditCnt = cards;
    data::OpenJidou();
    const int32_t d = day(6, 10);
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "the entry deleted" : "the entry changed");
        // An entry of the 10th of every month from June, in cash.
        postings::JidouBook editor;
        editor.mKind = 1;
        editor.mCode1 = 3;
        postings::JidouInput in;
        in.day = 10;
        in.startMonth = 6;
        in.kouza = 0;
        in.amount = "3000";
        const postings::JidouBook::SaveResult added = editor.SaveJidou(in, 0);
        ASSERT_EQ(added.outcome, postings::JidouBook::Outcome::Added);

        // The user pays June's posted line by card in the cash book.
        cashbook::frmSuitouG& f = open(d, "1");
        int32_t row = 0;
        for (int32_t r = 1; r < f.grdSuitou.rows(); ++r)
            if (f.grdSuitou.rowData(r) > 0 &&
                f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(r))].jidouFlg == 1)
                row = r;
        ASSERT_NE(row, 0);
        f.grdSuitou.setEnabled(false);
        f.grdSuitou.select(row, ColOf(Item::Kouza));
        f.grdSuitou.setEnabled(true);
        std::string name = "カードA";
        int16_t code = 1;
        int16_t zero = 0;
        f.CreditNotify(name, code, zero);
        int16_t cancel = 0;
        ASSERT_EQ(f.SuitoHozon(cancel), 0);
        frm_->unload();
        frm_.reset();
        const std::vector<StoredInstalment> plan = instalments(d, storedDay(d).at(0).seqNo);
        ASSERT_FALSE(plan.empty());
        // The bank book stored the bill of the day the purchase falls due.
        data::SuitouLine bill =
            line(data::FncHolidayShift(static_cast<int16_t>(rt::Year(plan[0].due)),
                                       static_cast<int16_t>(rt::Month(plan[0].due)),
                                       static_cast<int16_t>(rt::Day(plan[0].due)), 0),
                 1, 2, data::kCreditPaymentCode, plan[0].amount, 1);
        bill.cashFlg = 0;
        bill.kouzaFlg = 1;
        bill.kouzaCode = 1;
        store(bill);
        const std::vector<std::string> before = testsupport::CheckLedger();
        ASSERT_TRUE(before.empty()) << testsupport::Joined(before);

        // The entry changes or goes, and its lines with it.
        ASSERT_TRUE(editor.ShowStoredEntry(added.code));
        if (deleted) {
            std::vector<int16_t> removed;
            ASSERT_TRUE(editor.DeleteJidouEntry(added.code, removed));
        } else {
            in.amount = "4000";
            ASSERT_EQ(editor.SaveJidou(in, added.code).outcome,
                      postings::JidouBook::Outcome::Replaced);
        }
        const std::vector<std::string> problems = testsupport::CheckLedger();
        EXPECT_TRUE(problems.empty()) << testsupport::Joined(problems);
        if (!deleted) {
            std::vector<int16_t> removed;
            ASSERT_TRUE(editor.ShowStoredEntry(added.code));
            ASSERT_TRUE(editor.DeleteJidouEntry(added.code, removed));
        }
    }
}

}  // namespace
}  // namespace postedlinestest
}  // namespace cashtest
