// The year-end, the switch to another year and the clearing of a year as a
// household meets them: the program started on a test ledger with its own
// registrations, the settings hub opened from the cash book, and every window
// used with Qt mouse and key events alone (offscreen). Pictures of the three
// windows stay in the test folder for a look.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <string>

#include "accounts/basKouza.h"
#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "bankbook/suitou_frm4.h"
#include "cashbook/frmSuitouG.h"
#include "data/NendoSwitch.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "entry/frmSuitouSet.h"
#include "lifecycle/frmDatInit.h"
#include "lifecycle/frmNendSime.h"
#include "lifecycle/frmNendoChange.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace yearscreentest {
namespace {

namespace fs = std::filesystem;
using qtui::testing::pump;
using qtui::testing::settle;

// Works on a ledger whose data year is 2002 and checks each step in the program's globals, the
// ledger's files and the texts of the message boxes. The first test is one chain: the carry-over
// makes 2003, the switch goes back to 2002, and 2003 is then cleared from there, so each step
// needs the one before. The second writes different opening balances for both years straight into
// the files, changes the year in the settings and reads the figures off the grids.
class YearScreens : public testsupport::ProgramScreen {
  protected:
    YearScreens() : ProgramScreen("year-screens") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        // This state is global to the process, so what an earlier test left in it must not reach
        // this one. The ini files below have to be in place before startOnCashBook, which takes
        // the year 2002 from them.
        data::gFileState.reset();
        writeText(ledger() / "nendo.ini", "[年度]\r\n年度=2002\r\n");
        writeText(ledger() / "suitou.ini", "[出納帳]\r\n表示=0\r\n入力モード=0\r\n");
        // Message boxes are answered with their first button (OK, Yes) and kept.
        answerEveryBox();
    }

    // Hides the inherited clickControl, so the clicks of these tests go through clickInWindow.
    void clickControl(forms::Control& c) { clickInWindow(c); }
    void keyOn(forms::Control& c, Qt::Key k) {
        QWidget* w = viewOf(c);
        // A fatal check in a helper ends only the helper: the calling test goes on, without the
        // key having been sent.
        ASSERT_NE(w, nullptr);
        w->setFocus();
        QTest::keyClick(w, k);
        settle(30);
    }
    void grab(forms::Form& form, const char* file) {
        EXPECT_FALSE(ProgramScreen::grab(form, (tmp_ / file).string()).isNull());
    }
    // Opens the hub from the cash book's tool bar and presses one of its buttons;
    // use runs while the window it opens is up.
    void fromHub(std::int16_t button, std::function<void()> use) {
        clickControl(book_->imgToolIcon(2));
        entry::frmSuitouSet& hub = entry::theSuitouSet();
        ASSERT_TRUE(hub.visible());
        bool ran = false;
        // Set up before the click, because a modal window can hold the click until it closes. For
        // the same reason use() has to end by closing that window.
        qtui::testing::whenModal<QWidget>([&](QWidget*) {
            ran = true;
            use();
        });
        clickControl(hub.Btn(button));
        settle(100);
        // Without this, a window that never opened would pass unnoticed, since the checks inside
        // use() would simply not run.
        EXPECT_TRUE(ran);
    }
    bool has(const char* name) const { return sys::fileExists((ledger() / name).string()); }
};

TEST_F(YearScreens, ALedgerIsCarriedOverReopenedAndCleared) {
    startOnCashBook();
    ASSERT_EQ(data::gNendo, 2002);

    fromHub(12, [&] {
        lifecycle::frmNendSime& w = lifecycle::theNendSime();
        grab(w, "nendsime.png");
        clickControl(w.txtData(3));
        // End puts the cursor behind the text already there, so the digit is appended to it.
        QTest::keyClick(viewOf(w.txtData(3)), Qt::Key_End);
        QTest::keyClicks(viewOf(w.txtData(3)), "5");
        settle(30);
        clickControl(w.Btn(0));
    });
    EXPECT_EQ(data::gNendo, 2003);
    // The file name carries the last two digits of the year, 03 for 2003.
    EXPECT_TRUE(has("start03.dat"));
    EXPECT_FALSE(entry::theSuitouSet().loaded()) << "the hub closes after a carry-over";
    // Fatal, as back() needs at least one kept text.
    ASSERT_FALSE(boxTexts_.empty());
    EXPECT_TRUE(boxTexts_.back().contains("現在のデータは2003年度のデータです。"));

    fromHub(13, [&] {
        lifecycle::frmNendoChange& w = lifecycle::theNendoChange();
        grab(w, "nendochange.png");
        EXPECT_EQ(w.cmbNen.text(), "2003");
        // The box opens on the current year, 2003; one step up the list is the earlier year.
        keyOn(w.cmbNen, Qt::Key_Up);
        EXPECT_EQ(w.cmbNen.text(), "2002");
        clickControl(w.Btn(0));
    });
    EXPECT_EQ(data::gNendo, 2002);
    EXPECT_EQ(data::gStartYear, 2002);

    fromHub(11, [&] {
        lifecycle::frmDatInit& w = lifecycle::theDatInit();
        grab(w, "datinit.png");
        const int at = w.cmbNen.findItem("2003");
        ASSERT_GE(at, 0);
        // One key press moves one entry, towards the side on which 2003 stands: at index 1 with
        // index 0 selected, it is Down.
        keyOn(w.cmbNen, at > w.cmbNen.listIndex() ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(w.cmbNen.text(), "2003");
        clickControl(w.CmdInst);
        // Clearing does not close this window, so it takes a click of its own before fromHub can
        // go on.
        clickControl(w.cmdClose);
    });
    EXPECT_FALSE(has("suitou03.dat"));
    EXPECT_TRUE(has("start03.dat")) << "the year's start stays";
    EXPECT_NE(data::gFileState[data::kFileSuitou], data::kStateClosed)
        << "the ledger's files are back as opening it leaves them";
    EXPECT_TRUE(boxTexts_.back().contains("データの初期化が終了しました。"));
    EXPECT_TRUE(entry::theSuitouSet().loaded()) << "clearing leaves the hub open";
    clickControl(entry::theSuitouSet().Btn(99));
}

// The data year changed in 初期設定 is the year every view then shows: the
// bank book and the asset table open on that year's opening balances, as a
// fresh start on it would, not on those of the year the program began with.
TEST_F(YearScreens, AYearChosenInTheInitialSettingsBringsItsOpeningBalancesToEveryView) {
    // The codes tie the records together: opening balances and the withdrawal refer to the bank
    // account as 1 and to the deposit as 2.
    accounts::KouzaRec bank;
    bank.code = 1;
    bank.name = "普通預金";
    accounts::KouzaRec deposit;
    deposit.kind = 1;
    deposit.code = 2;
    deposit.name = "定期預金";
    seedAccounts({bank, deposit});
    struct Opening {
        std::int16_t year, code;
        std::int32_t amount;
    };
    inLedger([&] {
        for (std::int16_t year : {2002, 2003}) {
            // Lives for one pass of the loop, so the files opened below it belong to that year.
            // The files are closed again before it ends.
            data::NendoSwitch in(year);
            data::OpenStart();
            data::PackStart({year, year, 4, 1}, data::gStartBlk.Rec);
            data::WriteStart();
            // Holds the result of the latest file operation, so it is checked before another call
            // can replace it.
            ASSERT_EQ(data::gBtrStat, 0);
            data::CloseStart();
            data::OpenZandaka();
            for (const Opening& o :
                 {Opening{2002, 1, 100000}, Opening{2002, 2, 500000}, Opening{2003, 2, 300000}}) {
                // 2002 gets 100,000 for account 1 and 500,000 for account 2; 2003 gets only
                // 300,000 for account 2. The gap for account 1 and the differing amounts show
                // which year a view has read.
                if (o.year != year) continue;
                data::PackZan(o.code, o.amount, data::gZanBlk.Rec);
                data::WriteZandaka();
                ASSERT_EQ(data::gBtrStat, 0);
            }
            data::CloseZandaka();
        }
        data::NendoSwitch in(2003);
        data::OpenSuitou();
        data::SuitouLine withdrawal;
        withdrawal.date = rt::DateSerial(2003, 4, 10);
        withdrawal.seqNo = 1;
        withdrawal.kind = 1;
        withdrawal.code1 = 3;
        withdrawal.amount = 3000;
        withdrawal.kouzaCode = 1;
        withdrawal.kouzaFlg = 1;
        data::WriteSuitou(withdrawal);
        ASSERT_EQ(data::gBtrStat, 0);
        data::CloseSuitou();
    });
    startOnCashBook();
    ASSERT_EQ(data::gNendo, 2002);

    clickControl(book_->imgToolIcon(2));
    lifecycle::frmSyokiSet& settings = lifecycle::theSyokiSet();
    clickControl(entry::theSuitouSet().Btn(10));
    ASSERT_TRUE(settings.visible());
    QWidget* year = viewOf(settings.txtNen);
    ASSERT_NE(year, nullptr);
    qtui::testing::click(year, year->rect().center());
    qtui::testing::press(year, Qt::Key_End);
    // Four backspaces from the end remove a four-digit year, leaving the box empty for the new
    // one.
    for (int i = 0; i < 4; ++i) qtui::testing::press(year, Qt::Key_Backspace);
    // The key code is counted up from Key_0, so '2' gives Key_0 + 2, which is Key_2; the character
    // itself goes along as the text.
    for (const char c : std::string("2003"))
        qtui::testing::press(year, Qt::Key_0 + (c - '0'), QString(QChar(c)));
    settle(20);
    // Typed into txtNen but read from CmbNendo, so this also shows that the entry has reached the
    // combo box before it is confirmed.
    ASSERT_EQ(settings.CmbNendo.text(), "2003");
    clickControl(settings.Btn(0));
    ASSERT_FALSE(settings.loaded()) << boxTexts_.join("|").toStdString();
    ASSERT_EQ(data::gNendo, 2003);
    if (entry::theSuitouSet().loaded()) clickControl(entry::theSuitouSet().Btn(99));

    clickControl(shell::gFrmMain->ImgMainTabIcon(1));
    auto* bankBook = findForm<bankbook::frmSuitouK>("frmSuitouK");
    ASSERT_NE(bankBook, nullptr) << boxTexts_.join("|").toStdString();
    bankBook->cboDate(0).setListIndex(0);
    settle(50);
    EXPECT_EQ(bankBook->mKikanFrom, rt::DateSerial(2003, 4, 1));
    // Row 1 starts from nothing and takes off the withdrawal: 0 - 3,000 = -3,000. With the opening
    // balance of 2002 it would read 97,000.
    EXPECT_EQ(bankBook->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Zandaka)), "-3,000")
        << "no opening balance in 2003";

    clickControl(shell::gFrmMain->ImgMainTabIcon(5));
    auto* assets = findForm<bankbook::suitou_frm4>("suitou_frm4");
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(rt::Trim(assets->vsFlexArray1(1).textMatrix(1, 0)), "定期預金");
    // The deposit's opening balance of 2003; a view still on 2002 would show 500,000.
    EXPECT_EQ(assets->vsFlexArray1(1).textMatrix(1, 1), "300,000");
}

}  // namespace
}  // namespace yearscreentest
