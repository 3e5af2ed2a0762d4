// The entry card as a user meets it: the program started on a test ledger
// with its own registrations, a line typed into the cash book, then the card
// opened on that line by a double-click in card input mode and used with Qt
// mouse and key events alone (offscreen). A picture of the card stays in the
// test folder for a look.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <string>

#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "entry/frmSetHozon.h"
#include "entry/frmSuitouDialog.h"
#include "entry/frmSuitouSet.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace {

namespace fs = std::filesystem;
using cashbook::ColOf;
using cashbook::Item;
using qtui::testing::pump;
using qtui::testing::settle;

class CardScreen : public testsupport::ProgramScreen {
  protected:
    CardScreen() : ProgramScreen("entry-card-screen") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        // The period view, direct entry first, amounts typed.
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=0\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
        seedFood();
        // Any message box is a failure here: answer it so nothing hangs.
        answerEveryBox();
    }

    // A click on a node's name in the card's tree, as the tree draws it.
    void clickNodeName(entry::frmSuitouDialog& card, const std::string& key) {
        const std::vector<forms::TreeNode*> shown = card.treTekiyou.nodes().visibleNodes();
        int row = -1;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i]->key() == key) row = static_cast<int>(i) - card.treTekiyou.topIndex();
        ASSERT_GE(row, 0) << key;
        const forms::TreeNode* node =
            shown[static_cast<std::size_t>(row + card.treTekiyou.topIndex())];
        const int x = (card.treTekiyou.imageLeft(node) + card.treTekiyou.imageWidthTwips() + 150) /
                      forms::kTwipsPerPixel;
        const int y = (row * forms::TreeView::kRowTwips + forms::TreeView::kRowTwips / 2) /
                      forms::kTwipsPerPixel;
        mouseAt(viewOf(card.treTekiyou), QPoint(x, y));
    }

    static void mouseAt(QWidget* w, QPoint at, bool twice = false) {
        ASSERT_NE(w, nullptr);
        QWindow* win = w->window()->windowHandle();
        ASSERT_NE(win, nullptr);
        const QPoint p = win->mapFromGlobal(w->mapToGlobal(at));
        if (twice)
            QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier, p);
        else
            qtui::testing::clickInWindow(w, at);
        pump(twice ? 40 : 10);
    }
    void clickControl(forms::Control& c) { clickInWindow(c); }
    QPoint cellCenter(int32_t row, Item item) const {
        const forms::CellBox box = book_->grdSuitou.cellRect(row, ColOf(item));
        return {(box.left + box.width / 2) / forms::kTwipsPerPixel,
                (box.top + box.height / 2) / forms::kTwipsPerPixel};
    }
};

TEST_F(CardScreen, ALineOpenedOnTheCardGetsANewDateAmountAndUseByDate) {
    startOnCashBook();
    // A line typed into the grid: category, Enter, amount, Enter.
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Himoku));
    type("食費");
    key(Qt::Key_Return);
    type("1500");
    key(Qt::Key_Return);
    const int32_t index = book_->grdSuitou.rowData(1);
    ASSERT_GT(index, 0);
    const data::SuitouLine& line = book_->mLines[static_cast<std::size_t>(index)];
    ASSERT_EQ(line.amount, 1500);
    const int32_t typedDate = line.date;

    // Card input mode, then a double-click on the row.
    clickControl(book_->optInputMode(1));
    ASSERT_EQ(book_->inputMode(), 1);
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Sisyutu), true);
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(card.visible());
    EXPECT_FALSE(shell::gFrmMain->enabled());
    EXPECT_EQ(card.cmdEdit(0).caption(), "上書き保存");
    EXPECT_EQ(card.lblTekiyou.caption(), "食費");

    // ">" moves the date a day on, the amount is typed anew.
    const bool lastDay = card.cboDate(0).listIndex() == card.cboDate(0).listCount() - 1;
    clickControl(card.cmdDate(lastDay ? 0 : 1));
    const int32_t newDate = typedDate + (lastDay ? -1 : 1);
    EXPECT_EQ(card.mLine.date, newDate);
    clickControl(card.txtKingaku);
    EXPECT_EQ(card.txtKingaku.text(), "1500");  // plain digits while it has the focus
    key(Qt::Key_End);
    for (int i = 0; i < 4; ++i) key(Qt::Key_Backspace);
    type("2400");
    // The use-by date starts at the line's date with a click on its box, and
    // the day stepper's upper arrow moves it a day later.
    clickControl(card.txtPullDate(1));
    EXPECT_EQ(card.mSub.useByDate, newDate);
    QWidget* stepper = viewOf(card.scrPullDate(1));
    ASSERT_NE(stepper, nullptr);
    mouseAt(stepper, QPoint(stepper->width() / 2, 3));
    EXPECT_EQ(card.mSub.useByDate, newDate + 1);

    qtui::FormWindow* cardWindow = backend_->windowOf(card);
    ASSERT_NE(cardWindow, nullptr);
    cardWindow->window()->grab().save(QString::fromStdString((tmp_ / "card.png").string()));

    clickControl(card.cmdEdit(0));
    EXPECT_FALSE(card.visible());
    EXPECT_TRUE(shell::gFrmMain->enabled());
    const data::SuitouLine& back = book_->mLines[static_cast<std::size_t>(index)];
    EXPECT_EQ(back.amount, 2400);
    EXPECT_EQ(back.date, newDate);
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "2,400");
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Kigen)),
              " " + rt::FormatDate(newDate + 1, "yyyy/mm/dd"));
    EXPECT_TRUE(boxTexts_.isEmpty()) << boxTexts_.join("|").toStdString();
}

}  // namespace

namespace {

// A new line entered wholly on the card: the category from the tree, the
// amount typed; 次の入力へ hands it over and clears the card, OK the next.
TEST_F(CardScreen, NewLinesEnteredWhollyOnTheCardReachTheCashBook) {
    startOnCashBook();
    clickControl(book_->optInputMode(1));
    ASSERT_EQ(book_->inputMode(), 1);
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Himoku), true);
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(card.visible());
    EXPECT_EQ(card.cmdEdit(0).caption(), "OK");
    clickControl(card.opt(1));
    EXPECT_EQ(card.kindOption(), 1);

    for (const char* amount : {"800", "1250"}) {
        clickNodeName(card, "a11");
        EXPECT_EQ(card.lblTekiyou.caption(), "食費");
        clickControl(card.txtKingaku);
        type(amount);
        clickControl(card.cmdEdit(std::string(amount) == "800" ? 1 : 0));
    }
    EXPECT_FALSE(card.visible());
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Himoku)), "食費");
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "800");
    EXPECT_EQ(book_->grdSuitou.textMatrix(2, ColOf(Item::Himoku)), "食費");
    EXPECT_EQ(book_->grdSuitou.textMatrix(2, ColOf(Item::Sisyutu)), "1,250");
    EXPECT_TRUE(shell::gFrmMain->enabled());
    EXPECT_TRUE(boxTexts_.isEmpty()) << boxTexts_.join("|").toStdString();
}

// By keys on the card: figures typed on the date list find the day by its
// number, Return in the amount moves on to the next field, Escape closes
// the card as 閉じる does.
TEST_F(CardScreen, TheCardTakesDaysReturnAndEscapeFromTheKeys) {
    startOnCashBook();
    clickControl(book_->optInputMode(1));
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Himoku), true);
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(card.visible());
    forms::ComboBox& days = card.cboDate(0);
    ASSERT_GE(days.listCount(), 28);
    clickControl(days);
    if (days.dropped()) key(Qt::Key_Escape);
    ASSERT_TRUE(days.hasFocus());
    type("15");
    EXPECT_EQ(days.itemData(days.listIndex()), 15) << days.text();
    clickControl(card.opt(1));
    clickNodeName(card, "a11");
    clickControl(card.txtKingaku);
    type("700");
    key(Qt::Key_Return);
    EXPECT_FALSE(card.txtKingaku.hasFocus()) << "Return left the keys in the amount";
    forms::Control* now = card.activeControl();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now == &card.cboCredit || now->name() == "cboKouza") << now->name();
    EXPECT_EQ(card.mLine.amount, 700);
    key(Qt::Key_Escape);
    EXPECT_FALSE(card.visible()) << "Escape left the card open";
    EXPECT_TRUE(shell::gFrmMain->enabled());
}

// The remark fields are lists to pick from and to type into: Ctrl+Z takes the
// typing back step by step and Ctrl+Y does it again, as in a text box; in
// the grid's 備考 and on the entry card alike.
TEST_F(CardScreen, CtrlZTakesBackWhatWasTypedIntoTheRemarks) {
    startOnCashBook();
    const auto takesBack = [&](forms::ComboBox& remark) {
        ASSERT_TRUE(remark.hasFocus()) << remark.name();
        ASSERT_EQ(remark.text(), "") << remark.name();
        type("ab");
        key(Qt::Key_Backspace);
        ASSERT_EQ(remark.text(), "a") << remark.name();
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            const char* left;
        } steps[] = {
            {Qt::Key_Z, Qt::ControlModifier, "ab"},
            {Qt::Key_Z, Qt::ControlModifier, ""},
            {Qt::Key_Z, Qt::ControlModifier, ""},
            {Qt::Key_Y, Qt::ControlModifier, "ab"},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "a"},
        };
        for (const auto& step : steps) {
            key(step.key, step.mods);
            EXPECT_EQ(remark.text(), step.left) << remark.name() << " after " << step.key;
        }
    };
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Bikou));
    ASSERT_TRUE(qtui::testing::pumpUntil([&] { return book_->cboInput.hasFocus(); }))
        << "no remark list in the grid";
    takesBack(book_->cboInput);
    key(Qt::Key_Escape);
    clickControl(book_->optInputMode(1));
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Himoku), true);
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(card.visible());
    clickControl(card.cboBikou);
    if (card.cboBikou.dropped()) key(Qt::Key_Escape);
    takesBack(card.cboBikou);
    key(Qt::Key_Escape);
}

// The settings hub from the cash book's tool icon, and the save mode set
// through it with the mouse.
TEST_F(CardScreen, TheHubSetsTheSaveMode) {
    startOnCashBook();
    clickControl(book_->imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    bool ran = false;
    qtui::testing::whenModal<QWidget>([&](QWidget*) {
        ran = true;
        clickControl(entry::theSetHozon().optMode(1));
        clickControl(entry::theSetHozon().Btn(0));
    });
    clickControl(hub.Btn(7));
    settle(100);
    EXPECT_TRUE(ran);
    EXPECT_EQ(shell::gHozonMode, 1);
    clickControl(hub.Btn(99));
    EXPECT_FALSE(hub.loaded());
    EXPECT_TRUE(boxTexts_.isEmpty()) << boxTexts_.join("|").toStdString();
}

}  // namespace

namespace {

// The card's 印刷 prints the whole category list on A4 with the ledger's name.
TEST_F(CardScreen, TheCategoryListPrintsAsAnA4Pdf) {
    startOnCashBook();
    clickControl(book_->optInputMode(1));
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Himoku), true);
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(card.visible());
    card.PRStart(0);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(tmp_ / "pdf"))
        if (e.path().extension() == ".pdf") files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    const QString pdf = QString::fromStdString(files[0].string());
    EXPECT_TRUE(qtui::testing::runTool("pdfinfo", {pdf}).contains("(A4)"));
    const std::string text =
        qtui::testing::runTool("pdftotext", {"-layout", pdf, "-"}).toStdString();
    for (const char* expected : {"費目(費目・内訳・内訳２)", "Page : 1", "わが家の家計簿", "食費",
                                 "口座入出", "カード借入金"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_LT(text.find("食費"), text.find("口座預入れ"));
}

}  // namespace
