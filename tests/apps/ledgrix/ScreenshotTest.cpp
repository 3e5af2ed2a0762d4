// The ledger choice and the main window as the user sees them, rendered
// offscreen with the program's own skin, saved as PNG files for a look and
// checked for the skin's colours where the sidebar and its tabs lie.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "apps/ledgrix/Subsystems.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Himoku3.h"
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
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "shell/frmSelec.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace {

// Long enough for the windows to settle after a show or an input.
void pump() {
    qtui::testing::settle(50);
}

class Screens : public testsupport::ProgramScreen {
  protected:
    Screens() : ProgramScreen("screens") {}

    void SetUp() override { ProgramScreen::SetUp(); }
    void TearDown() override { ProgramScreen::TearDown(); }

    QImage grab(forms::Form& form, const char* file) {
        pump();
        qtui::FormWindow* window = backend_->windowOf(form);
        EXPECT_NE(window, nullptr);
        if (!window) return {};
        QWidget* frame = window->window();
        const QImage image = frame->grab().toImage();
        image.save(QString::fromStdString(scratch() + file));
        return image;
    }

    void chooseFirstLedger() {
        openFromLedgerChoice();
        ASSERT_TRUE(shell::gFrmMain->visible());
    }
};

bool folderYellow(QRgb c) {
    return qRed(c) > 200 && qGreen(c) > 160 && qGreen(c) < 215 && qBlue(c) < 130;
}

bool greenish(QRgb c) {
    return qGreen(c) > qRed(c) + 20 && qGreen(c) > qBlue(c);
}

TEST_F(Screens, LedgerChoiceThenMainWindow) {
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    kakeibo_->MainShow();
    ASSERT_NE(shell::gFrmSelec, nullptr);
    ASSERT_TRUE(shell::gFrmSelec->visible());
    const QImage choice = grab(*shell::gFrmSelec, "ledger-choice.png");
    ASSERT_FALSE(choice.isNull());
    EXPECT_GE(choice.width(), 6000 / 15);

    shell::gFrmSelec->lstKName.setListIndex(0);
    shell::gFrmSelec->btn(0).press();
    ASSERT_NE(shell::gFrmMain, nullptr);
    ASSERT_TRUE(shell::gFrmMain->visible());
    const QImage main = grab(*shell::gFrmMain, "main-window.png");
    ASSERT_FALSE(main.isNull());
    EXPECT_GE(main.width(), 12000 / 15 - 20);
    // The sidebar below the tabs is the skin's green bar.
    int green = 0;
    for (int y = main.height() / 2; y < main.height() - 20; y += 10)
        green += greenish(main.pixel(20, y));
    EXPECT_GT(green, 0);
    // The asset table's tab (the sixth) lies under the blank cover piece.
    EXPECT_TRUE(greenish(main.pixel(52, 404)));
    // The cash ledger's tab is the highlighted one.
    EXPECT_FALSE(greenish(main.pixel(20, 125)));
}

// With the program's views registered, the cash book opens in the main
// window's client area, not as a window of its own.
TEST_F(Screens, TheCashBookOpensInsideTheMainWindow) {
    chooseFirstLedger();
    forms::Form* book = forms::runtime().findForm("frmSuitouG");
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->visible());
    const QImage main = grab(*shell::gFrmMain, "main-window-cash-book.png");
    ASSERT_FALSE(main.isNull());

    qtui::FormWindow* bookWindow = backend_->windowOf(*book);
    qtui::FormWindow* mainWindow = backend_->windowOf(*shell::gFrmMain);
    ASSERT_NE(bookWindow, nullptr);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_NE(bookWindow->subWindow(), nullptr);
    QWidget* frame = mainWindow->window();
    EXPECT_EQ(bookWindow->window(), frame);
    EXPECT_TRUE(bookWindow->isVisibleTo(frame));
    // Sized to the client area: the main window less the sidebar.
    const int sidebar = static_cast<int>(shell::gFrmMain->Picture1.width() / 15);
    const QMdiSubWindow* sub = bookWindow->subWindow();
    EXPECT_GE(sub->width(), (frame->width() - sidebar) * 9 / 10);
    EXPECT_LE(sub->width(), frame->width() - sidebar + 8);
    EXPECT_GE(sub->height(), frame->height() * 3 / 4);
    // The sidebar and its tabs are still drawn, the asset table's tab among
    // them: its view is registered, so no cover lies over its icon.
    EXPECT_TRUE(greenish(main.pixel(4, 404)));
    EXPECT_FALSE(greenish(main.pixel(52, 404)));
}

// The client area of a main window with a sidebar aligned left begins right
// of the sidebar, so the sidebar never covers the book's first columns.
TEST_F(Screens, TheCashBookStartsRightOfTheSidebar) {
    chooseFirstLedger();
    forms::Form* book = forms::runtime().findForm("frmSuitouG");
    ASSERT_NE(book, nullptr);
    grab(*shell::gFrmMain, "main-window-cash-book-edge.png");
    qtui::FormWindow* bookWindow = backend_->windowOf(*book);
    qtui::FormWindow* mainWindow = backend_->windowOf(*shell::gFrmMain);
    ASSERT_NE(bookWindow, nullptr);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_NE(bookWindow->subWindow(), nullptr);
    QWidget* frame = mainWindow->window();
    const int sidebar = mainWindow->mapTo(frame, QPoint(0, 0)).x() +
                        static_cast<int>(shell::gFrmMain->Picture1.width() / 15);
    const int left = bookWindow->subWindow()->mapTo(frame, QPoint(0, 0)).x();
    EXPECT_GE(left, sidebar - 2);
    EXPECT_LE(left, sidebar + 8);
}

// The cash book as the first tab's view, and the category window it opens:
// the tool bar, option strip and tree icons come from the skin.
TEST_F(Screens, CashBookAndCategoryWindow) {
    cashbook::RegisterCashbook();
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    kakeibo_->MainShow();
    ASSERT_NE(shell::gFrmSelec, nullptr);
    shell::gFrmSelec->lstKName.setListIndex(0);
    shell::gFrmSelec->btn(0).press();
    ASSERT_NE(shell::gFrmMain, nullptr);
    shell::gFrmMain->BtnMenuClick(0);
    forms::Form* view = shell::gViewForms->Item("frmSuitouG");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->visible());
    const QImage book = grab(*view, "cash-book.png");
    ASSERT_FALSE(book.isNull());
    // The view's tool bar is drawn from the skin's green-tinted bar pieces,
    // not left in the plain grey button face.
    qtui::FormWindow* bookWindow = backend_->windowOf(*view);
    ASSERT_NE(bookWindow, nullptr);
    const QPoint at = bookWindow->mapTo(bookWindow->window(), QPoint(0, 0));
    int tinted = 0;
    for (int x = at.x(); x < book.width(); ++x) {
        const QRgb c = book.pixel(x, at.y() + 40);
        tinted += qGreen(c) > qRed(c) && qGreen(c) > qBlue(c);
    }
    EXPECT_GT(tinted, (book.width() - at.x()) / 2);

    categories::Himoku3& tree = categories::theHimoku3();
    tree.setHensyu(0);
    tree.show(forms::kModeless, shell::gFrmMain);
    const QImage categories = grab(tree, "categories.png");
    ASSERT_FALSE(categories.isNull());
    // The top node of the tree shows the skin's closed folder.
    int folder = 0;
    for (int y = 30; y < 80; ++y)
        for (int x = 0; x < 40; ++x) folder += folderYellow(categories.pixel(x, y));
    EXPECT_GT(folder, 10);
    tree.hide();
}

}  // namespace
