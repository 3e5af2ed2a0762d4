// Windows the settings hub opens, reached as the household reaches them: the
// cash book's 設定 icon, then the hub's button, in the program's own windows.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>

#include "cashbook/frmSuitouG.h"
#include "entry/frmListSet.h"
#include "entry/frmSuitouSet.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/base/Bytes.h"
#include "shell/basIni.h"
#include "tests/support/ProgramScreen.h"

namespace {

using qtui::testing::pump;
using qtui::testing::settle;

class SetteiHubScreen : public testsupport::ProgramScreen {
  protected:
    SetteiHubScreen() : ProgramScreen("settei-hub-screen") {}

    void TearDown() override {
        for (forms::Form* f : std::initializer_list<forms::Form*>{
                 &lifecycle::theSyokiSet(), &entry::theListSet(), &entry::theSuitouSet()})
            if (f->loaded()) f->unload();
        ProgramScreen::TearDown();
    }

    cashbook::frmSuitouG& openHub() {
        openFromLedgerChoice();
        auto* book = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
        EXPECT_NE(book, nullptr);
        settle(50);
        clickControl(book->imgToolIcon(2));
        EXPECT_TRUE(entry::theSuitouSet().visible());
        return *book;
    }

    // The control's view is what the window shows at the control's centre.
    void expectOnTop(forms::Control& c) {
        QWidget* v = viewOf(c);
        ASSERT_NE(v, nullptr) << c.name();
        EXPECT_TRUE(v->isVisible()) << c.name();
        QWidget* window = v->window();
        QWidget* top = window->childAt(window->mapFromGlobal(v->mapToGlobal(v->rect().center())));
        EXPECT_TRUE(top == v || v->isAncestorOf(top))
            << c.name() << " lies under " << (top ? top->metaObject()->className() : "nothing");
    }

    // A click on a row of a list box that shows its first row at the top.
    void clickRow(forms::ListBox& list, int row) {
        QWidget* v = viewOf(list);
        ASSERT_NE(v, nullptr) << list.name();
        const int h = QFontMetrics(v->font()).height() + 1;
        qtui::testing::click(v, QPoint(10, 2 + row * h + h / 2));
        settle(30);
    }
};

// The column order window shows both lists, the width box and their labels
// above the frames that hold them; a column clicked in the shown list and
// sent with ←表示しない is hidden in the ledger's settings after OK.
TEST_F(SetteiHubScreen, TheColumnOrderWindowShowsItsListsAndHidesAColumn) {
    openHub();
    entry::frmListSet& w = entry::theListSet();
    bool done = false;
    std::string moved;
    qtui::testing::whenShown("frmListSet", [&](forms::Form&) {
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &w.List0, &w.List1, &w.Sizetxt, &w.lbl(1), &w.lbl(2), &w.Btn(0), &w.btn2(0)})
            expectOnTop(*c);
        const int shown = w.List1.listCount();
        ASSERT_GT(shown, 2);
        clickRow(w.List1, 2);
        ASSERT_EQ(w.List1.listIndex(), 2);
        EXPECT_FALSE(w.Sizetxt.text().empty());
        moved = rt::Trim(w.List1.list(2));
        clickControl(w.Btn(1));
        EXPECT_EQ(w.List1.listCount(), shown - 1);
        clickControl(w.btn3(0));
        done = true;
    });
    clickControl(entry::theSuitouSet().Btn(8));
    settle(50);
    ASSERT_TRUE(done);
    EXPECT_FALSE(w.loaded());
    bool hidden = false;
    for (int k = 1; k <= 30; ++k) {
        const std::string item =
            shell::ReadIniStr("出納帳", "項目" + std::to_string(k), "", 127, shell::gSuitouIni);
        if (item.rfind(moved + ",", 0) == 0) hidden = item.ends_with(":0");
    }
    EXPECT_TRUE(hidden) << moved;
}

// 初期設定 from the hub: a new opening cash confirmed with OK reaches the
// cash book that opened the hub, which shows the new balance at once.
TEST_F(SetteiHubScreen, InitialSettingsFromTheHubReachTheCashBook) {
    cashbook::frmSuitouG& book = openHub();
    const std::string before = book.lblZandaka.caption();
    lifecycle::frmSyokiSet& settings = lifecycle::theSyokiSet();
    clickControl(entry::theSuitouSet().Btn(10));
    ASSERT_TRUE(settings.visible());
    QWidget* cash = viewOf(settings.txtZandaka);
    ASSERT_NE(cash, nullptr);
    qtui::testing::click(cash, cash->rect().center());
    qtui::testing::press(cash, Qt::Key_End);
    for (int i = 0; i < 12; ++i) qtui::testing::press(cash, Qt::Key_Backspace);
    for (const char c : std::string("12345"))
        qtui::testing::press(cash, Qt::Key_0 + (c - '0'), QString(QChar(c)));
    settle(20);
    ASSERT_EQ(settings.txtZandaka.text(), "12345");
    qtui::testing::Boxes boxes;
    clickControl(settings.Btn(0));
    settle(50);
    EXPECT_FALSE(settings.loaded()) << boxes.seen().join("|").toStdString();
    EXPECT_NE(book.lblZandaka.caption(), before);
    EXPECT_NE(book.lblZandaka.caption().find("12,345"), std::string::npos)
        << book.lblZandaka.caption();
}

}  // namespace
