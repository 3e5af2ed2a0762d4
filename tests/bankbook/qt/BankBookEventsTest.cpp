// The bank book as a user reaches it: the program's own registrations on a
// test ledger, the Qt backend (offscreen), and Qt mouse events only: the tab
// of the main window opens the view, ">" moves to the next month, a transfer
// gets its accounts in the transfer window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "accounts/basKouza.h"
#include "accounts/itiran3_frm.h"
#include "apps/ledgrix/Subsystems.h"
#include "bankbook/frmSuitouK.h"
#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basString.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "shell/frmSelec.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/platform/qt/WindowInput.h"

namespace {

namespace fs = std::filesystem;
using qtui::testing::app;
using qtui::testing::click;
using qtui::testing::pump;

class BankBookEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        tmp_ = fs::path(base != nullptr ? base : "/tmp") / "bankbook-events";
        fs::remove_all(tmp_);
        fs::create_directories(tmp_ / "root/NubData5/kakeibo/kakeibo1");
        ::setenv("LEDGRIX_ROOT", (tmp_ / "root").c_str(), 1);
        sys::setProgramFolder(LEDGRIX_PROGRAM_DIR);
        sys::setBus(&bus_);
        backend_ = std::make_unique<qtui::QtBackend>();
        data::gDataPath = (tmp_ / "root/NubData5/").string();
        data::gKakeiPath = "kakeibo/";
        data::KankyouRec rec;
        rec.current = 1;
        rec.kakeiNo = 1;
        rec.name = "わが家の家計簿";
        data::OpenKankyou();
        data::PackKankyou(rec, data::gKankyouBlk.Rec);
        data::WriteKankyou();
        data::CloseKankyou();
        std::ofstream(tmp_ / "root/NubData5/kakeibo/kakei.ini", std::ios::binary)
            << rt::toCp932("[起動時]\r\n家計簿選択画面=1\r\n");
    }
    void TearDown() override {
        kakeibo_.reset();
        if (shell::gFrmMain != nullptr && shell::gFrmMain->loaded()) shell::gFrmMain->unload();
        pump(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(backend_->faults(), 0);
        shell::CloseAllFiles();
        shell::ResetNotify();
        shell::ResetShellHooks();
        backend_.reset();
        sys::setBus(nullptr);
        sys::setProgramFolder("");
        ::unsetenv("LEDGRIX_ROOT");
    }

    QWidget* viewOf(forms::Control& c) {
        qtui::FormWindow* w = backend_->windowOf(c.form());
        return w != nullptr ? w->viewOf(c) : nullptr;
    }
    void clickControl(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        click(w, w->rect().center());
        pump(50);
    }

    // The program as it starts, on the first ledger, with the bank book's tab.
    bankbook::frmSuitouK* openBook() {
        ledgrix::RegisterSubsystems();
        kakeibo_ = std::make_unique<shell::clsKakeibo>();
        kakeibo_->MainShow();
        if (shell::gFrmSelec == nullptr) return nullptr;
        pump(50);
        shell::gFrmSelec->lstKName.setListIndex(0);
        clickControl(shell::gFrmSelec->btn(0));
        if (shell::gFrmMain == nullptr) return nullptr;
        clickControl(shell::gFrmMain->ImgMainTabIcon(1));
        return dynamic_cast<bankbook::frmSuitouK*>(forms::runtime().findForm("frmSuitouK"));
    }

    // An expense category in the first ledger, before the program opens it.
    void seedCategory() {
        data::gKakeiboPath = (tmp_ / "root/NubData5/kakeibo/kakeibo1/").string();
        categories::OpenHimoku(data::gKakeiboPath);
        categories::HimokuRec r = categories::HimokuKeyRec(1, 0, 1, 0, 0);
        shell::StrToBytes("食費", rt::Field(r.name), 20);
        shell::StrToBytes("", rt::Field(r.unit), 10);
        shell::StrToBytes("しょくひ", rt::Field(r.yomi), 20);
        categories::SetHimokuKey(4, r);
        categories::WriteHimoku(r);
        ASSERT_EQ(data::gBtrStat, 0);
        categories::CloseHimoku();
        data::gFileState.reset();
        data::gKakeiboPath.clear();
    }

    // Keys go to the window that has them; the offscreen screen gives them
    // back to the main window only when it is activated.
    QWindow* keyWindow() {
        if (QWindow* w = QGuiApplication::focusWindow(); w != nullptr && w->isVisible()) return w;
        QWidget* main = backend_->windowOf(*shell::gFrmMain)->window();
        main->activateWindow();
        pump(20);
        return main->windowHandle();
    }
    void type(const QString& text) {
        for (const QChar ch : text) qtui::testing::typeCharInWindow(keyWindow(), ch);
        pump(30);
    }
    void key(Qt::Key k) {
        QTest::keyClick(keyWindow(), k);
        pump(30);
    }
    void clickCell(bankbook::frmSuitouK& book, int32_t row, bankbook::Col c) {
        clickGridCell(book, row, bankbook::ColOf(c));
    }
    void clickGridCell(bankbook::frmSuitouK& book, int32_t row, int32_t col) {
        const forms::CellBox box = book.grdSuitou.cellRect(row, col);
        qtui::testing::clickInWindow(viewOf(book.grdSuitou),
                                     {(box.left + box.width / 2) / forms::kTwipsPerPixel,
                                      (box.top + box.height / 2) / forms::kTwipsPerPixel});
    }

    fs::path tmp_;
    sys::RecordingBus bus_;
    std::unique_ptr<qtui::QtBackend> backend_;
    std::unique_ptr<shell::clsKakeibo> kakeibo_;
};

TEST_F(BankBookEvents, TheSecondTabShowsTheBankBookAndTheNextMonthButtonMovesOn) {
    ledgrix::RegisterSubsystems();
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    kakeibo_->MainShow();
    ASSERT_NE(shell::gFrmSelec, nullptr);
    pump(50);
    shell::gFrmSelec->lstKName.setListIndex(0);
    clickControl(shell::gFrmSelec->btn(0));
    ASSERT_NE(shell::gFrmMain, nullptr);
    ASSERT_TRUE(shell::gFrmMain->visible());

    clickControl(shell::gFrmMain->ImgMainTabIcon(1));
    auto* book = dynamic_cast<bankbook::frmSuitouK*>(forms::runtime().findForm("frmSuitouK"));
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->visible());
    EXPECT_EQ(book->caption(), "口座・通帳 - わが家の家計簿");
    EXPECT_EQ(book->cboKouza.list(0), "全口座");
    const int month = book->cboDate(0).listIndex();
    ASSERT_GE(month, 0);
    ASSERT_LT(month, 11);
    const int16_t loaded = book->mKikanNo;

    clickControl(book->ssBtnMonth(1));
    EXPECT_EQ(book->cboDate(0).listIndex(), month + 1);
    EXPECT_EQ(book->mKikanNo, loaded + 1);
    EXPECT_EQ(book->grdSuitou.rows(), 30);
    EXPECT_EQ(book->grdSuitou.textMatrix(0, 3), "費目");
}

TEST_F(BankBookEvents, ALineTypedInTheGridIsKeptWhenTheMonthIsLeft) {
    seedCategory();
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    qtui::testing::Boxes boxes;
    clickControl(book->optInputMode(0));
    ASSERT_EQ(book->inputMode(), 0);
    clickCell(*book, 1, bankbook::Col::Himoku);
    ASSERT_TRUE(book->cboInput.visible());
    type("食費");
    key(Qt::Key_Return);
    EXPECT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Himoku)), "食費");
    ASSERT_EQ(book->grdSuitou.col(), bankbook::ColOf(bankbook::Col::Sisyutu));
    ASSERT_TRUE(book->grdSuitou.isEditing());
    type("1500");
    key(Qt::Key_Return);
    EXPECT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Sisyutu)), "1,500");
    const int32_t i = book->grdSuitou.rowData(1);
    ASSERT_GT(i, 0);
    EXPECT_EQ(book->mLines[static_cast<std::size_t>(i)].amount, 1500);
    EXPECT_NE(book->mLines[static_cast<std::size_t>(i)].date, 0);

    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    clickControl(book->ssBtnMonth(0));
    ASSERT_EQ(book->mLineCnt, 1);
    EXPECT_EQ(book->mLines[1].amount, 1500);
    EXPECT_EQ(book->mLines[1].code1, 1);
}

// A month whose save writes no line at all must still be left: the month
// buttons, with the deleted line gone from the file.
TEST_F(BankBookEvents, AMonthWhoseSaveWritesNoLineCanBeLeft) {
    seedCategory();
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    qtui::testing::Boxes boxes;
    clickControl(book->optInputMode(0));
    ASSERT_EQ(book->inputMode(), 0);
    const int16_t month = book->mKikanNo;
    clickCell(*book, 1, bankbook::Col::Himoku);
    type("食費");
    key(Qt::Key_Return);
    type("800");
    key(Qt::Key_Return);
    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    clickControl(book->ssBtnMonth(0));
    ASSERT_EQ(book->mKikanNo, month);
    ASSERT_EQ(book->mLineCnt, 1);

    // The month's only line, and the latest on file, deleted by its row mark
    // and the Delete key.
    clickGridCell(*book, 1, 0);
    key(Qt::Key_Delete);
    ASSERT_EQ(book->mLines[1].rowState, data::kRowDeleted);
    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    EXPECT_EQ(book->mKikanNo, month + 1) << "the deleted line's month cannot be left";
    clickControl(book->ssBtnMonth(0));
    ASSERT_EQ(book->mKikanNo, month);
    EXPECT_EQ(book->mLineCnt, 0) << "the deleted line is still on file";

    // A row with a date and no category is not stored and does not hold the
    // month either.
    clickCell(*book, 1, bankbook::Col::Tuki);
    type(QString::number(rt::Month(book->mKikanFrom)));
    key(Qt::Key_Return);
    type(QString::number(rt::Day(book->mKikanFrom)));
    key(Qt::Key_Return);
    const int32_t i = book->grdSuitou.rowData(1);
    ASSERT_GT(i, 0);
    ASSERT_EQ(book->mLines[static_cast<std::size_t>(i)].date, book->mKikanFrom);
    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    EXPECT_EQ(book->mKikanNo, month + 1) << "a dated row without a category holds the month";
    EXPECT_TRUE(boxes.seen().filter("保存できません").isEmpty())
        << boxes.seen().join("|").toStdString();
}

// A transfer typed in the grid gets its two accounts in the transfer window;
// both halves are on file once the month is left.
TEST_F(BankBookEvents, ATransferEnteredThroughTheTransferWindowKeepsBothHalves) {
    const std::string ledger = (tmp_ / "root/NubData5/kakeibo/kakeibo1/").string();
    data::gKakeiboPath = ledger;
    data::OpenKouza();
    for (const accounts::KouzaRec& a :
         {accounts::KouzaRec{0, 1, "普通", "", "", "", 0, 0, ""},
          accounts::KouzaRec{0, 2, "給与口座", "", "", "", 0, 0, ""}}) {
        accounts::WriteKouzaRec(a);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    data::CloseKouza();
    data::gFileState.reset();
    data::gKakeiboPath.clear();
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    qtui::testing::Boxes boxes;
    clickControl(book->optInputMode(0));
    ASSERT_EQ(book->inputMode(), 0);
    clickCell(*book, 1, bankbook::Col::Himoku);
    ASSERT_TRUE(book->cboInput.visible());
    type("口座振替（出金）");
    key(Qt::Key_Return);
    ASSERT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Himoku)),
              "口座振替（出金）");
    ASSERT_EQ(book->grdSuitou.col(), bankbook::ColOf(bankbook::Col::Sisyutu));
    type("5000");
    key(Qt::Key_Return);

    accounts::itiran3_frm& picker = accounts::theItiran3();
    bool answered = false;
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        qtui::FormWindow* window = backend_->windowOf(picker);
        if (!picker.visible() || window == nullptr || !window->window()->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        // From the first account to the last, by keys: the first list has
        // the focus, Tab gives it to the second.
        QWidget* dialog = window->window();
        qtui::testing::press(dialog, Qt::Key_Home);
        qtui::testing::press(dialog, Qt::Key_Tab);
        qtui::testing::press(dialog, Qt::Key_End);
        pump(20);
        answered = true;
        clickControl(picker.Btn(0));
    });
    timer->start();
    clickCell(*book, 1, bankbook::Col::Kouza);
    pump(100);
    ASSERT_TRUE(answered);
    EXPECT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Kouza)), "普通");
    EXPECT_EQ(book->grdSuitou.textMatrix(2, bankbook::ColOf(bankbook::Col::Kouza)), "給与口座");
    EXPECT_EQ(book->grdSuitou.textMatrix(2, bankbook::ColOf(bankbook::Col::Syunyu)), "5,000");

    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    clickControl(book->ssBtnMonth(0));
    ASSERT_EQ(book->mLineCnt, 2);
    const data::SuitouLine& a = book->mLines[1];
    const data::SuitouLine& b = book->mLines[2];
    EXPECT_EQ(a.amount, 5000);
    EXPECT_EQ(b.amount, 5000);
    EXPECT_EQ(a.sourceCode, b.sourceCode);
    EXPECT_NE(a.sourceCode, 0);
    EXPECT_EQ(a.kouzaCode + b.kouzaCode, 3);
    EXPECT_EQ(a.code1 + b.code1, 11);
}

}  // namespace
