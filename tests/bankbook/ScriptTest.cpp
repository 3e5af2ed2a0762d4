// The bank book in the started program: months at the year's edges, the
// account combo, the ledger combo with passwords, the wizard and the ledger
// list's changes, the column options and a dragged width.
#include <gtest/gtest.h>

#include "bankbook/frmSuitouK.h"
#include "categories/basHimoku.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basViewState.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/ini/Ini.h"
#include "shell/basIni.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"
#include "tests/shell/StartupFixture.h"
#include "tests/support/LedgerFiles.h"

namespace banktest {
namespace {

using shell::PasswordPrompt;

constexpr const char* kNendoOut = "年度データの記入期間は";

class ScriptTest : public shelltest::StartupTest {
  protected:
    // Each test adds its ledgers before calling this. The registrations come before startMain, and
    // the view is then reached as a user reaches it, through menu button 1 of the main form. The
    // cast shows that slot 1 holds the bank book and not some other view.
    bankbook::frmSuitouK& openView() {
        // The book reads the packaging kinds of its lines.
        environment::RegisterEnvironmentFiles();
        bankbook::RegisterBankbook();
        startMain();
        shell::gFrmMain->BtnMenuClick(1);
        auto* view = dynamic_cast<bankbook::frmSuitouK*>(shell::gFrmMain->view(1));
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Plays the shell's announcement of a change in the ledger list. The tests send syori 3 for a
    // rename, 4 for a cancelled wizard and 6 for a deletion, with code as the ledger's number, or
    // 0 when no ledger is concerned.
    void notify(const std::string& text, int16_t code, int16_t syori) {
        std::string name = text;
        shell::gKakeiboMeiNotify->Notify("", name, code, syori);
    }
    // Entries are trimmed so that they compare equal to the plain names whatever padding the list
    // carries.
    static std::vector<std::string> items(const forms::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.listCount(); ++i) out.push_back(rt::Trim(c.list(i)));
        return out;
    }
};

TEST_F(ScriptTest, MonthsStopAtTheYearsEdgesAndTheSameMonthDoesNothing) {
    addKakeibo(1, "わが家", true);
    bankbook::frmSuitouK& f = openView();
    ASSERT_TRUE(f.loaded());
    EXPECT_EQ(f.caption(), "口座・通帳 - わが家");
    EXPECT_EQ(f.cboKouza.list(0), "全口座");
    const int start = f.cboDate(0).listIndex();
    ASSERT_GE(start, 0);
    // List indexes count from 0 and periods from 1, so index 0 gives period 1 and index 11 gives
    // period 12.
    f.cboDate(0).setListIndex(0);
    EXPECT_EQ(f.mKikanNo, 1);
    // Button 0 steps back and button 1 forward. At period 1 a step back would leave the year, so
    // the message comes up and the period stays.
    driver.expectBox(1, kNendoOut);
    driver.click(f.ssBtnMonth(0));
    EXPECT_EQ(f.mKikanNo, 1);
    driver.click(f.ssBtnMonth(1));
    EXPECT_EQ(f.mKikanNo, 2);
    f.cboDate(0).setListIndex(11);
    EXPECT_EQ(f.mKikanNo, 12);
    driver.expectBox(1, kNendoOut);
    driver.click(f.ssBtnMonth(1));
    EXPECT_EQ(f.mKikanNo, 12);
    // The loaded month chosen again: no reload, the edit stays.
    f.MarkEdited();
    f.cboDate(0).setListIndex(11);
    EXPECT_EQ(f.mHenkouFlg, 1);
    f.ClearEdited();
}

TEST_F(ScriptTest, ChoosingAnAccountRefillsWithoutLoading) {
    addKakeibo(1, "わが家", true);
    bankbook::frmSuitouK& f = openView();
    data::SuitouLine a;
    a.date = f.mKikanFrom;
    a.kind = 1;
    a.code1 = 3;
    a.kouzaCode = 1;
    a.amount = 100;
    data::SuitouLine b = a;
    b.kouzaCode = 2;
    // Lines count from 1: slot 0 is a blank, so two lines need three elements while mLineCnt is 2.
    // mSubLines runs parallel and must have the same size.
    f.mLines = {data::SuitouLine{}, a, b};
    f.mSubLines.assign(3, data::SuitouSubLine{});
    f.mLineCnt = 2;
    f.cboKouza.addItem("普通");
    // The item data carries the account code that kouzaCode() answers with; the list position says
    // nothing about it.
    f.cboKouza.setItemData(f.cboKouza.newIndex(), 2);
    f.cboKouza.setListIndex(f.cboKouza.newIndex());
    EXPECT_EQ(f.kouzaCode(), 2);
    // A row's data is the index of its line in mLines. With account 2 chosen only b is shown, so
    // row 1 holds 2 and row 2 holds 0, which means no line.
    EXPECT_EQ(f.grdSuitou.rowData(1), 2);
    EXPECT_EQ(f.grdSuitou.rowData(2), 0);
    EXPECT_EQ(f.mLineCnt, 2);  // nothing read
    f.cboKouza.setListIndex(0);
    EXPECT_EQ(f.grdSuitou.rowData(1), 1);
    EXPECT_EQ(f.grdSuitou.rowData(2), 2);
}

TEST_F(ScriptTest, APasswordOpensOnlyWhenGiven) {
    addKakeibo(1, "わが家", true);
    addKakeibo(2, "店", false, "ab");
    bankbook::frmSuitouK& f = openView();
    ASSERT_EQ(items(f.cmbKSel), (std::vector<std::string>{"わが家", "店", "<<新規家計簿作成>>"}));
    // Cancel in the prompt.
    driver.onModal(PasswordPrompt(),
                   [&](forms::Form&) { driver.click(PasswordPrompt().btn_cancel); });
    // The prompt runs inside this call, so its handler has to be registered beforehand. A refused
    // switch must also put the combo back to the open ledger, or it would show one ledger while
    // the view holds another.
    f.cmbKSel.setListIndex(1);
    EXPECT_EQ(f.cmbKSel.listIndex(), 0);
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(1));
    // The host's end request closes the prompt (result 2): nothing opens.
    driver.onModal(PasswordPrompt(), [&](forms::Form&) {
        std::int16_t no = 0;
        kakeibo->FncEndCheck(no);
    });
    f.cmbKSel.setListIndex(1);
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(1));
    EXPECT_EQ(f.kakeiIdx(), 0);
}

TEST_F(ScriptTest, ASwitchRefillsTheViewForTheNewLedger) {
    addKakeibo(1, "わが家", true);
    addKakeibo(2, "店", false);
    bankbook::frmSuitouK& f = openView();
    // Account 9 exists only in this combo. If the choice survived the switch, the new ledger would
    // be filtered by a code it does not have, so the view must fall back to 0, all accounts.
    f.cboKouza.addItem("古い口座");
    f.cboKouza.setItemData(f.cboKouza.newIndex(), 9);
    f.cboKouza.setListIndex(f.cboKouza.newIndex());
    ASSERT_EQ(f.kouzaCode(), 9);
    f.cmbKSel.setListIndex(1);
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(2));
    EXPECT_EQ(f.kakeiIdx(), 1);
    EXPECT_EQ(f.caption(), "口座・通帳 - 店");
    EXPECT_EQ(f.lblKName.caption(), "店");
    EXPECT_EQ(f.kouzaCode(), 0);
    EXPECT_EQ(items(f.cboKouza), std::vector<std::string>{"全口座"});
    // Still 12 and not 24: the refill replaces the old months instead of adding to them.
    EXPECT_EQ(f.cboDate(0).listCount(), 12);
}

TEST_F(ScriptTest, TheWizardAndTheLedgerListsChanges) {
    addKakeibo(1, "わが家", true);
    addKakeibo(2, "店", false);
    int wizard = 0;
    bankbook::frmSuitouK& f = openView();
    // Only the request for the wizard is counted; no window opens, and the notices below play its
    // outcome.
    shell::setupWindows().showNewLedgerWizard = [&](forms::Form&) { ++wizard; };
    // Index 2, after the two ledgers, is the entry that creates a new one. It is no ledger, so a
    // cancelled wizard has to move the combo back to index 0.
    f.cmbKSel.setListIndex(2);
    EXPECT_EQ(wizard, 1);
    notify("", 0, 4);  // cancelled
    EXPECT_EQ(f.cmbKSel.listIndex(), 0);
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(1));

    notify("我が家", 1, 3);  // the open ledger renamed
    EXPECT_EQ(f.cmbKSel.list(0), "我が家");
    EXPECT_EQ(f.lblKName.caption(), "我が家");
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(1));

    // Open the second, then delete the first: the index follows the open one.
    f.cmbKSel.setListIndex(1);
    ASSERT_EQ(f.kakeiIdx(), 1);
    // Deleting ledger 1 moves the open ledger from index 1 to 0. An index left at 1 would now
    // point at the entry for a new ledger.
    notify("", 1, 6);
    EXPECT_EQ(items(f.cmbKSel), (std::vector<std::string>{"店", "<<新規家計簿作成>>"}));
    EXPECT_EQ(f.kakeiIdx(), 0);
    notify("", 0, 4);
    EXPECT_EQ(f.cmbKSel.listIndex(), 0);
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(2));
}

TEST_F(ScriptTest, ColumnOptionAndADraggedWidthAreStored) {
    addKakeibo(1, "わが家", true);
    bankbook::frmSuitouK& f = openView();
    const std::string ini = shell::gSuitouIni;
    driver.click(f.chkKoumoku(0));
    // One check box governs both the quantity and its unit. The stored value is name, width in
    // characters and a shown mark: hiding turns 6:1 into 6:0 and keeps the 6, so that showing the
    // column again brings its width back.
    EXPECT_EQ(ini::ReadIniStr("口座・通帳", "項目10", "", 127, ini), "購入量,6:0");
    EXPECT_EQ(ini::ReadIniStr("口座・通帳", "項目11", "", 127, ini), "単位,9:0");
    EXPECT_EQ(f.grdSuitou.colWidth(10), 0);
    EXPECT_EQ(f.grdSuitou.colWidth(11), 0);
    driver.click(f.chkKoumoku(0));
    EXPECT_EQ(ini::ReadIniStr("口座・通帳", "項目10", "", 127, ini), "購入量,6:1");

    // 費目 (column 3) dragged to 12 characters.
    const float cw = f.textWidth("B");
    // A drag is played in three steps that must keep this order: the grid announces it, the width
    // changes, and AfterUserResize judges the result and either stores it or puts the old width
    // back.
    int16_t cancel = 0;
    f.grdSuitou.BeforeUserResize(0, 3, cancel);
    // Twelve times the width of one character plus a margin of 120; the handler turns this back
    // into the 12 stored below.
    f.grdSuitou.setColWidth(3, static_cast<int32_t>(12 * cw + 120));
    f.grdSuitou.AfterUserResize(0, 3);
    EXPECT_EQ(ini::ReadIniStr("口座・通帳", "項目3", "", 127, ini), "費目,12:1");

    // Too wide a column goes back and nothing is stored.
    const int32_t before = f.grdSuitou.colWidth(6);
    f.grdSuitou.BeforeUserResize(0, 6, cancel);
    f.grdSuitou.setColWidth(6, 25001);
    driver.expectBox(1, "１つの項目の幅が大きすぎます。");
    f.grdSuitou.AfterUserResize(0, 6);
    EXPECT_EQ(f.grdSuitou.colWidth(6), before);
    EXPECT_EQ(ini::ReadIniStr("口座・通帳", "項目6", "", 127, ini), "口座,8:1");

    // With the total of the widths forced this high, widening by only 100 is refused because of
    // the total, not because of the column itself. The total is global, so it is set back to 0 at
    // the end.
    data::gNarabiTotal = 50001;
    f.grdSuitou.BeforeUserResize(0, 6, cancel);
    f.grdSuitou.setColWidth(6, before + 100);
    driver.expectBox(1, "これ以上、幅を広げることができません。");
    f.grdSuitou.AfterUserResize(0, 6);
    EXPECT_EQ(f.grdSuitou.colWidth(6), before);
    data::gNarabiTotal = 0;
}

TEST_F(ScriptTest, TheBudgetNoticeLeavesTheViewUsableWhenTheSaveStops) {
    addKakeibo(1, "わが家", true);
    bankbook::frmSuitouK& f = openView();
    shell::gHozonMode = 1;
    f.MarkEdited();
    // The boxes come in this order: the notice is answered with OK, then the save question, asked
    // because of mode 1 and the edit, with Cancel. That has to stop the move, so Timer1 stays off
    // and the view must not be left disabled.
    driver.expectBox(1, "予算の設定または予算金額の編集は予算集計表でおこないます");
    driver.expectBox(2, "出納帳が変更されています");
    f.grdSyukei_DblClick(1);
    EXPECT_TRUE(f.enabled());
    EXPECT_FALSE(shell::gFrmMain->Timer1.enabled());

    // Cancel on the notice itself ends it there: the edit is still pending, yet no save question
    // is expected.
    driver.expectBox(2, "予算の設定または予算金額の編集は予算集計表でおこないます");
    f.grdSyukei_DblClick(1);
    EXPECT_TRUE(f.enabled());

    f.ClearEdited();
    driver.expectBox(1, "予算の設定または予算金額の編集は予算集計表でおこないます");
    f.grdSyukei_DblClick(1);
    EXPECT_TRUE(shell::gFrmMain->Timer1.enabled());
    shell::gHozonMode = 0;
}

TEST_F(ScriptTest, TheSummaryAddsCashAndAccountLinesButNoTransfers) {
    addKakeibo(1, "わが家", true);
    bankbook::frmSuitouK& f = openView();
    ASSERT_EQ(f.syukeiDisp(), 1);
    auto himoku = [](int16_t kind, int16_t code1, const std::string& name) {
        testsupport::WriteCategory(kind, code1, name);
        ASSERT_EQ(data::gBtrStat, 0);
    };
    himoku(1, 3, "食費");
    himoku(0, 1, "給与");
    auto store = [](int32_t date, int16_t seq, int16_t kind, int16_t code1, int32_t amount,
                    bool account) {
        data::SuitouLine l;
        l.date = date;
        l.seqNo = seq;
        l.kind = kind;
        l.code1 = code1;
        l.amount = amount;
        // A line is either cash only or on account 1 only, so the sums below show which of the two
        // kinds the pane takes in.
        l.cashFlg = account ? 0 : 1;
        l.kouzaFlg = account ? 1 : 0;
        l.kouzaCode = account ? 1 : 0;
        data::gSuitouBlk.KeyNo = 5;
        data::WriteSuitou(l);
        ASSERT_EQ(data::gBtrStat, 0);
    };
    const int32_t june = data::gKikanTbl[1].first + 4;
    store(june, 1, 1, 3, 1000, false);
    store(june, 2, 1, 3, 2000, true);
    store(june, 3, 2, 3, 500, true);  // 資産口座預入れ: no category of the pane
    store(june, 4, 0, 1, 7000, true);
    // Choosing the loaded month again reads nothing, so the view goes to another month and back to
    // pick up the lines just stored.
    f.cboDate(0).setListIndex(0);
    f.cboDate(0).setListIndex(1);
    // The pane reads its categories when it is switched on.
    driver.click(f.chkSuitouSyukei);
    // The pane starts switched on, so the first click turns it off and this one turns it on again.
    driver.click(f.chkSuitouSyukei);
    // Four lines are stored but the book holds three: the cash-only line is not an account's,
    // though the pane still counts it.
    ASSERT_EQ(f.mLineCnt, 3);
    ASSERT_EQ(f.grdSyukei(1).rows(), 1);
    EXPECT_EQ(f.grdSyukei(1).textMatrix(0, 0), "食費");
    // 1,000 in cash and 2,000 on the account make 3,000; the 500 of kind 2 is left out. Income of
    // 7,000 less 3,000 gives the 4,000 of the last grid.
    EXPECT_EQ(f.grdSyukei(1).textMatrix(0, 1), "3,000");
    EXPECT_EQ(f.grdSyukei(0).textMatrix(1, 1), "7,000");
    EXPECT_EQ(f.grdSyukei(2).textMatrix(1, 1), "4,000");

    // An edited amount shows at once; another account shown changes nothing.
    f.mLines[1].amount = 2500;
    f.MarkEdited();
    f.CalcSyukeiGrid();
    // The cash line's 1,000 plus the edited 2,500, with nothing saved in between.
    EXPECT_EQ(f.grdSyukei(1).textMatrix(0, 1), "3,500");
    f.cboKouza.addItem("別口座");
    f.cboKouza.setItemData(f.cboKouza.newIndex(), 5);
    f.cboKouza.setListIndex(f.cboKouza.newIndex());
    // No line belongs to account 5, so a sum taken from the rows on show would have lost the
    // account's 2,500.
    EXPECT_EQ(f.grdSyukei(1).textMatrix(0, 1), "3,500");
    f.ClearEdited();
}

}  // namespace
}  // namespace banktest
