// The budget and trend tabs as the user reaches them: the program's own
// registrations, the ledger chosen, the aggregation window opened from the
// main window's sidebar, budgets and a savings goal typed with the keyboard,
// and the year run against them and against the previous year; the trend's
// line graph drawn and the list, the bar graph and the year printed to PDF;
// on the Qt backend (offscreen).
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "aggregation/graph_frm.h"
#include "aggregation/syukei_frm.h"
#include "apps/ledgrix/Subsystems.h"
#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Cp932.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
#include "reports/frmLineGraph.h"
#include "reports/frmPRSELECT3.h"
#include "reports/frmPRSELECT4.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basString.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "shell/frmSelec.h"
#include "tests/categories/TopCategory.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace {

namespace fs = std::filesystem;
using qtui::testing::click;
using qtui::testing::pump;
using qtui::testing::settle;

// Base fixture of the tests here. Once SetUp has run, a ledger has been chosen and shell::gFrmMain
// can be clicked; the helpers find the Qt widget behind a form's control, so that input arrives as
// real mouse and key events instead of calls into the form.
class TrendScreen : public testsupport::ProgramScreen {
  protected:
    TrendScreen() : ProgramScreen("trend-screen") {}

    void SetUp() override {
        // The base class has to be ready before the ledger is chosen, and the derived fixtures in
        // turn call this SetUp first, because their categories and lines go into the ledger opened
        // here.
        ProgramScreen::SetUp();
        openFromLedgerChoice();
    }
    void TearDown() override { ProgramScreen::TearDown(); }

    // Kind 0 is used for incomes and kind 1 for expenses. The code is handed over twice, as the
    // code and again as the last argument.
    static void putCategory(int16_t kind, int16_t c1, const std::string& name) {
        cattest::putTopCategory(kind, c1, name, c1);
    }

    // Gives null when the backend holds no window for the form, so a form has to be shown before
    // its controls are clicked. The control must belong to the form passed with it.
    QWidget* widget(forms::Form& form, forms::Control& control) {
        qtui::FormWindow* window = backend_->windowOf(form);
        if (window == nullptr) return nullptr;
        return reinterpret_cast<QWidget*>(window->viewOf(control));
    }

    // Keys go to the window with the keyboard focus, as the user's would.
    static void typeAmount(const std::string& digits) {
        // Qt may report no focus window although a widget window is active; the active window's
        // handle is then used instead.
        QWindow* target = QGuiApplication::focusWindow();
        if (target == nullptr && QApplication::activeWindow() != nullptr)
            target = QApplication::activeWindow()->windowHandle();
        // A fatal assertion leaves this helper but not the test that called it; the test goes on
        // and fails again at its next check of the amount.
        ASSERT_NE(target, nullptr);
        // Takes plain digits and no commas: '5' becomes Qt::Key_0 + 5, which is Qt::Key_5, while
        // another character would land on an unrelated key.
        for (char ch : digits)
            QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_0 + (ch - '0')));
        // Return commits the amount and moves the editor on, which lets two calls in a row fill
        // two successive rows.
        QTest::keyClick(target, Qt::Key_Return);
        settle(10);
    }
};

TEST_F(TrendScreen, BudgetsTypedOnTheBudgetTabAreTheTrendsComparison) {
    // The category file of the ledger is opened before the first category is put into it.
    categories::OpenHimokuOfLedger();
    putCategory(0, 1, "給与");
    putCategory(1, 1, "食費");
    data::KouzaEntry account;
    account.code = 1;
    account.name = "普通預金";
    account.zandaka = 50000;
    // The account table is filled in memory. Its count is a separate global, so both have to be
    // set together.
    data::gKouzaTbl.assign(1, account);
    data::gKouzaCnt = 1;
    data::SuitouLine line;
    line.kind = 1;
    line.code1 = 1;
    // The first day of the first period month puts the line into the first month of the trend,
    // whose figures are read from columns 0 to 2 further down.
    line.date = data::gKikanTbl[0].first;
    line.amount = 27000;
    line.cashFlg = 1;
    line.seqNo = 1;
    data::WriteSuitou(line);
    // Status 0 means the line was written. Without this check a failed write would show up later
    // as a wrong total.
    ASSERT_EQ(data::gBtrStat, 0);

    // The ledger's first visit without budgets opens on 予算設定, its cursor
    // in the 通年 cell of the first row.
    click(widget(*shell::gFrmMain, shell::gFrmMain->ImgMainTabIcon(3)));
    settle(50);
    // The cast gives null if the tab holds another form or none, so the assertion covers both
    // cases.
    auto* w = dynamic_cast<aggregation::syukei_frm*>(shell::gFrmMain->view(3));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->tabSyukei.tab(), 2);
    ASSERT_TRUE(w->grdYosanHimoku(0).isEditing());
    EXPECT_FALSE(w->grdYosanHimoku(1).isEditing());
    EXPECT_FALSE(w->shaWaku(1).visible());
    // The user clicks into it; the editor stays on that cell.
    forms::FlexGrid& names = w->grdYosanHimoku(0);
    // cellRect answers in twips while the click wants pixels. The middle of the cell is worked out
    // first and then divided by 15, the twips in one pixel.
    const forms::CellBox year = names.cellRect(1, 1);
    click(widget(*w, names),
          QPoint((year.left + year.width / 2) / 15, (year.top + year.height / 2) / 15));
    settle(20);
    ASSERT_TRUE(names.isEditing());
    ASSERT_EQ(names.row(), 1);
    // An amount in the 通年 cell is given to the single months: 300000 for 給与 appears as 300,000 in
    // the first month. Return then takes the editor to 食費 in row 2.
    typeAmount("300000");
    EXPECT_EQ(w->grdYosanHimoku(1).textMatrix(1, 0), "300,000");
    typeAmount("25000");
    // Column 11 is the twelfth month, so this shows that the amount reached the far end of the
    // year.
    EXPECT_EQ(w->grdYosanHimoku(1).textMatrix(2, 11), "25,000");
    // The total of a month is income less expense: 300,000 - 25,000 = 275,000.
    EXPECT_EQ(w->grdYosanHimokuTotal(1).textMatrix(0, 0), "275,000");

    // 貯蓄目標: the budgets are kept on the way.
    click(widget(*w, w->optYosan(1)));
    settle(20);
    EXPECT_EQ(w->grdYosanHimoku(0).textMatrix(1, 0), "普通預金");
    typeAmount("60000");
    // Grid 2 holds the year's sum, so a goal of 60,000 a month gives 12 x 60,000 = 720,000.
    EXPECT_EQ(w->grdYosanHimoku(2).textMatrix(1, 0), "720,000");

    QWidget* tabs = widget(*w, w->tabSyukei);
    // The middle of the tab control's width falls on the second tab, and 8 pixels down is still
    // within the strip of tab titles.
    click(tabs, QPoint(tabs->width() / 2, 8));
    settle(20);
    ASSERT_EQ(w->tabSyukei.tab(), 1);
    // Option 2 is the trend without a comparison, the state it starts in. The comparison column is
    // therefore hidden until option 0 or 1 is chosen.
    EXPECT_TRUE(w->optSyukeiType(2).value());
    click(widget(*w, w->imgToolIcon(5)));
    settle(50);
    ASSERT_EQ(w->mSuiiDone, 1);
    EXPECT_TRUE(w->grdHimokuOut(1).colHidden(1));

    // The comparison is changed after the run without pressing the run icon again; the columns
    // have to follow the option by themselves.
    click(widget(*w, w->optSyukeiType(0)));
    settle(20);
    EXPECT_FALSE(w->grdHimokuOut(1).colHidden(1));
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(0, 1), "予算");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 0), "27,000");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 1), "25,000");
    // For an expense the difference is budget less actual, 25,000 - 27,000 = -2,000, so
    // overspending is negative.
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 2), "-2,000");
    EXPECT_EQ(w->grdHimokuOut(1).cell(forms::CellProp::ForeColor, 1, 2), 192);
    EXPECT_EQ(w->grdKouza(1).textMatrix(0, 1), "貯蓄目標");
    EXPECT_EQ(w->grdKouza(1).textMatrix(1, 1), "60,000");
    // For an account it is balance less goal, 50,000 - 60,000 = -10,000. The order is the reverse
    // of the expenses, so that a shortfall is negative here too.
    EXPECT_EQ(w->grdKouza(1).textMatrix(1, 2), "-10,000");

    click(widget(*w, w->optSyukeiType(1)));
    settle(20);
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(0, 1), "前年");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 1), "0");
    // Nothing was entered for the previous year, so its figure is 0 and the difference is 0 -
    // 27,000.
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 2), "-27,000");
}

// A household's usual year: five incomes, fifteen expenses, three accounts.
class FullLedgerScreen : public TrendScreen {
  protected:
    // Everything is entered before the tab is clicked, since the click creates the aggregation
    // window that the tests then use through w.
    void SetUp() override {
        TrendScreen::SetUp();
        categories::OpenHimokuOfLedger();
        const char* incomes[] = {"給与", "賞与", "事業収入", "臨時収入", "その他収入"};
        const char* expenses[] = {"食費",     "住居費", "水道光熱費", "通信費", "日用品",
                                  "被服費",   "医療費", "教育費",     "娯楽費", "交通費",
                                  "こづかい", "交際費", "保険料",     "税金",   "その他支出"};
        int16_t code = 1;
        for (const char* name : incomes) putCategory(0, code++, name);
        // Incomes and expenses are numbered separately, so the code starts at 1 again: 給与 and 食費
        // both have code 1 and differ by kind.
        code = 1;
        for (const char* name : expenses) putCategory(1, code++, name);
        data::gKouzaTbl.clear();
        for (int16_t k = 1; k <= 3; ++k) {
            data::KouzaEntry account;
            account.code = k;
            account.name = "口座" + std::to_string(k);
            data::gKouzaTbl.push_back(account);
        }
        data::gKouzaCnt = 3;
        // Marks the ledger as visited before, so that the window opens on the period tab and not
        // on the budgets. It has to be written before the click that opens the window.
        ini::WriteIniStr("予算集計", "起動", "1", shell::gSuitouIni);
        boxes = std::make_unique<qtui::testing::Boxes>();
        click(widget(*shell::gFrmMain, shell::gFrmMain->ImgMainTabIcon(3)));
        settle(50);
        w = dynamic_cast<aggregation::syukei_frm*>(shell::gFrmMain->view(3));
        // Google Test skips the test body after a fatal failure in SetUp, so the tests can use w
        // without checking it.
        ASSERT_NE(w, nullptr);
    }

    // Clicks the middle of the control and then lets the events run, so a caller can check the
    // result on the next line.
    void press(forms::Control& control) {
        QWidget* view = widget(*w, control);
        ASSERT_NE(view, nullptr) << control.name();
        click(view, view->rect().center());
        settle(30);
    }
    // Climbs from the form's own widget to the top-level window, the one that is resized and
    // grabbed.
    QWidget* mainWindow() { return backend_->windowOf(*shell::gFrmMain)->window(); }
    // Leaves a picture in the test's folder for a person to look at. No check depends on it.
    void shoot(const char* file) {
        settle(50);
        mainWindow()->grab().save(QString::fromStdString((tmp_ / file).string()));
    }

    // Every pane of the trend inside the tab, in whole rows, its totals
    // strip showing its one row; the panes of a group side by side.
    void expectWholeTrend(const char* when) {
        QWidget* panel = widget(*w, w->picNenkanSuii);
        ASSERT_NE(panel, nullptr);
        for (auto* group : {&w->grdHimokuIn, &w->grdHimokuOut, &w->grdKouza, &w->grdHimokuInTotal,
                            &w->grdHimokuOutTotal, &w->grdKouzaTotal}) {
            // The strips hold a single totals row, while the other grids start with a header row.
            // The two are therefore measured differently at the end of the loop.
            const bool strip = group == &w->grdHimokuInTotal || group == &w->grdHimokuOutTotal ||
                               group == &w->grdKouzaTotal;
            for (int16_t m = 0; m <= 2; ++m) {
                forms::FlexGrid& grid = (*group)(m);
                QWidget* view = widget(*w, grid);
                ASSERT_NE(view, nullptr);
                const std::string what =
                    std::string(when) + " " + grid.name() + "(" + std::to_string(m) + ")";
                // Zero means the lower edge of the pane falls between two rows, so no row is shown
                // in part.
                EXPECT_EQ(qtui::testing::cutRowPixels(view, grid), 0) << what;
                // The view's position is carried over into the panel's coordinates, because its
                // own position is relative to its direct parent.
                const QRect at(view->mapTo(panel, QPoint(0, 0)), view->size());
                EXPECT_TRUE(panel->rect().contains(at)) << what;
                // Panes 0 to 2 of a group must be equally high for their rows to line up. The one
                // exception is the middle pane of the account totals, which is 16 pixels higher.
                EXPECT_EQ(view->height(), widget(*w, (*group)(0))->height() +
                                              (group == &w->grdKouzaTotal && m == 1 ? 16 : 0))
                    << what;
                // Pane 2 has to show its last column without scrolling. This is not asked of the
                // months in pane 1.
                if (m == 2) {
                    EXPECT_EQ(grid.rightCol(), grid.cols() - 1) << what << ": the year whole";
                }
                if (strip) {
                    EXPECT_EQ(grid.bottomRow(), 0) << what;
                } else {
                    // Row 0 is the header, so a bottom row of 1 is the least that still shows one
                    // entry.
                    EXPECT_GE(grid.bottomRow(), 1) << what << ": a header and one row at least";
                }
            }
        }
    }

    void TearDown() override {
        // The boxes object is released while the program is still up, ahead of the base class
        // taking it down.
        boxes.reset();
        TrendScreen::TearDown();
    }

    // Points to the view held by the main window and is not owned here. It is set in SetUp.
    aggregation::syukei_frm* w = nullptr;
    std::unique_ptr<qtui::testing::Boxes> boxes;
};

TEST_F(FullLedgerScreen, TheTrendShowsWholeRowsAndGrowsWithTheWindow) {
    QWidget* tabs = widget(*w, w->tabSyukei);
    click(tabs, QPoint(tabs->width() / 2, 8));
    settle(20);
    ASSERT_EQ(w->tabSyukei.tab(), 1);
    press(w->imgToolIcon(5));
    ASSERT_EQ(w->mSuiiDone, 1);
    shoot("trend-opened.png");
    expectWholeTrend("as opened");
    // Fifteen expenses stand against five incomes, so a split of the height by need must give the
    // expenses more rows.
    EXPECT_GT(w->grdHimokuOut(0).bottomRow(), w->grdHimokuIn(0).bottomRow())
        << "the longer list has the more room";
    // Both measures are taken before the resize; the last checks compare the larger window with
    // them.
    const int expenseRows = w->grdHimokuOut(0).bottomRow();
    const int monthsWidth = widget(*w, w->grdHimokuOut(1))->width();

    mainWindow()->resize(mainWindow()->size() + QSize(300, 200));
    // Choosing the previous year also brings the comparison columns into view, so the enlarged
    // layout is checked with more columns than before.
    press(w->optSyukeiType(1));
    shoot("trend-larger.png");
    expectWholeTrend("larger");
    EXPECT_GT(w->grdHimokuOut(0).bottomRow(), expenseRows);
    EXPECT_GT(widget(*w, w->grdHimokuOut(1))->width(), monthsWidth);
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(0, 1), "前年");
}

TEST_F(FullLedgerScreen, ThePeriodListsShowTheDifferenceWhole) {
    ASSERT_EQ(w->tabSyukei.tab(), 0);
    press(w->optKikan(2));
    press(w->opt3(0));
    press(w->imgToolIcon(5));
    shoot("period-opened.png");
    // Used once for the window as opened and once for the enlarged one. A fatal assertion inside
    // leaves the lambda and not the test.
    const auto expectWholeFigures = [this](const char* when) {
        for (int16_t g : {0, 1}) {
            forms::FlexGrid& list = w->grdKikanSyukei(g);
            ASSERT_EQ(list.cols(), 4);
            EXPECT_EQ(list.textMatrix(0, 3), "差額");
            // Column 3, 差額, is the last of the four, so having it as the rightmost visible column
            // means that nothing is cut off at the side.
            EXPECT_EQ(list.rightCol(), 3) << when << " list " << g;
            EXPECT_EQ(w->grdTotal(g).rightCol(), 3) << when << " total " << g;
            EXPECT_EQ(qtui::testing::cutRowPixels(widget(*w, list), list), 0)
                << when << " list " << g;
        }
    };
    expectWholeFigures("as opened");
    const int nameWidth = w->grdKikanSyukei(0).colWidth(0);
    const int amountWidth = w->grdKikanSyukei(0).colWidth(1);
    mainWindow()->resize(mainWindow()->size() + QSize(300, 200));
    settle(50);
    shoot("period-larger.png");
    expectWholeFigures("larger");
    // The additional width must be shared out: the name column and the amount column both have to
    // grow.
    EXPECT_GT(w->grdKikanSyukei(0).colWidth(0), nameWidth);
    EXPECT_GT(w->grdKikanSyukei(0).colWidth(1), amountWidth);
}

// At the main window's smallest size, the size it opens at on a small
// screen, every control of the period tab lies inside the window and is the
// one a click at its place reaches: the frames, the year results' save box
// and list button (年指定), the free rows' delete button (自由集計).
TEST_F(FullLedgerScreen, ThePeriodTabsControlsAreWithinReachAtTheSmallestSize) {
    // 12000 twips are 800 pixels at 15 twips each. If the window opened wider, the checks below
    // would not test the narrow case.
    ASSERT_EQ(shell::gFrmMain->width(), 12000);
    ASSERT_EQ(w->tabSyukei.tab(), 0);
    QWidget* panel = widget(*w, w->picKikanSyukei);
    ASSERT_NE(panel, nullptr);
    const auto expectWithinReach = [&](forms::Control& control) {
        QWidget* view = widget(*w, control);
        ASSERT_NE(view, nullptr) << control.name();
        // Must hold before the hit test, because childAt passes over hidden widgets and would
        // report whatever lies behind.
        ASSERT_TRUE(view->isVisible()) << control.name();
        const QRect inPanel(view->mapTo(panel, QPoint(0, 0)), view->size());
        EXPECT_TRUE(panel->rect().contains(inPanel)) << control.name();
        // Lying inside the panel is not enough, since the panel itself could reach past the edge
        // of the window.
        const QRect inWindow(view->mapTo(mainWindow(), QPoint(0, 0)), view->size());
        EXPECT_TRUE(mainWindow()->rect().contains(inWindow)) << control.name();
        // Asks which widget is on top at the control's centre. A child of the control counts as a
        // hit, as a control may be built from several widgets; anything else means it is covered.
        QWidget* hit = mainWindow()->childAt(inWindow.center());
        EXPECT_TRUE(hit == view || view->isAncestorOf(hit)) << control.name();
    };
    // The save box and the list button belong to this choice of period, so it is made before the
    // loop looks for them.
    press(w->optKikan(2));
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &w->Frame1, &w->fra(1), &w->fra(2), &w->chkNenDataWrite, &w->cmdSyukeiItiran})
        expectWithinReach(*c);
    press(w->chkNenDataWrite);
    EXPECT_EQ(w->chkNenDataWrite.value(), forms::kChecked);
    // Switches to the free rows, which brings up the base with the delete button.
    press(w->Opt2(1));
    ASSERT_TRUE(w->picCmdBase.visible());
    expectWithinReach(w->picCmdBase);
    expectWithinReach(w->imgEditT(0));
    shoot("period-free-rows.png");
}

// The line graph and the printouts over a small ledger: 給与; 食費 with 外食;
// 住居費; an account; lines in three months; PDFs into a folder of the test.
class PrintScreen : public TrendScreen {
  protected:
    // Amounts are chosen so that the printed sums can be told apart: 食費 27,000 and its 外食 8,000
    // give 35,000, and with 住居費 80,000 the expenses come to 115,000.
    void SetUp() override {
        TrendScreen::SetUp();
        fs::create_directories(tmp_ / "pdf");
        ::setenv("LEDGRIX_PRINT_DIR", (tmp_ / "pdf").c_str(), 1);
        categories::OpenHimokuOfLedger();
        putCategory(0, 1, "給与");
        putCategory(1, 1, "食費");
        putCategory(1, 2, "住居費");
        // A record for 外食 below 食費. Name, order and key are all set on it before it is written.
        categories::HimokuRec sub = categories::HimokuKeyRec(1, 1, 1, 1, 0);
        shell::StrToBytes("外食", rt::Field(sub.name), 20);
        sub.order = 1;
        categories::SetHimokuKey(4, sub);
        categories::WriteHimoku(sub);
        data::KouzaEntry account;
        account.code = 1;
        account.name = "普通預金";
        account.zandaka = 50000;
        data::gKouzaTbl.assign(1, account);
        data::gKouzaCnt = 1;
        putLine(1, 0, 1, 0, 0, 300000);
        putLine(2, 1, 1, 0, 0, 27000);
        putLine(3, 1, 1, 1, 1, 8000);
        putLine(4, 1, 2, 0, 2, 80000);
        // Not the ledger's first visit: the window opens on the period tab.
        ini::WriteIniStr("予算集計", "起動", "1", shell::gSuitouIni);
    }
    void TearDown() override {
        // The program is taken down while the print folder is still set; the variable is removed
        // afterwards so that it does not reach later tests.
        TrendScreen::TearDown();
        ::unsetenv("LEDGRIX_PRINT_DIR");
    }

    // Writes one ledger line. The month counts from 0 within the ledger's period, and each call
    // needs its own sequence number.
    static void putLine(int16_t seq, int16_t kind, int16_t c1, int16_t c2, int month,
                        int32_t amount) {
        data::SuitouLine line;
        line.kind = kind;
        line.code1 = c1;
        line.code2 = c2;
        // Two days after the month's first day, so the line lies inside the month and not on its
        // border.
        line.date = data::gKikanTbl[static_cast<std::size_t>(month)].first + 2;
        line.amount = amount;
        line.cashFlg = 1;
        line.seqNo = seq;
        data::WriteSuitou(line);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    void press(forms::Form& form, forms::Control& control) {
        QWidget* w = widget(form, control);
        ASSERT_NE(w, nullptr) << control.name();
        click(w);
        settle(30);
    }
    // dx is the distance from the cell's left edge in twips, so 90 is 6 pixels. Vertically the
    // click goes to the middle of the row.
    void clickCell(forms::Form& form, forms::FlexGrid& grid, int32_t r, int32_t c, int dx) {
        const forms::CellBox box = grid.cellRect(r, c);
        click(widget(form, grid), QPoint((box.left + dx) / 15, (box.top + box.height / 2) / 15));
        settle(20);
    }

    // The reference is to the view held by the main window, so it is good while the aggregation
    // tab stays open.
    aggregation::syukei_frm& openAggregation() {
        click(widget(*shell::gFrmMain, shell::gFrmMain->ImgMainTabIcon(3)));
        settle(50);
        auto* w = dynamic_cast<aggregation::syukei_frm*>(shell::gFrmMain->view(3));
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // The PDFs printed so far, oldest first.
    std::vector<fs::path> pdfs() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(tmp_ / "pdf")) out.push_back(e.path());
        // A directory is listed in no particular order. Sorting by write time makes files[1] the
        // second printout.
        std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
            return fs::last_write_time(a) < fs::last_write_time(b);
        });
        return out;
    }
    static QString info(const fs::path& pdf) {
        return qtui::testing::runTool("pdfinfo", {QString::fromStdString(pdf.string())});
    }
    // pdftotext ends each page with a form feed, so the split leaves one empty entry after the
    // last page. A one-page file gives two entries, which its callers join.
    static QStringList pagesOf(const fs::path& pdf) {
        return qtui::testing::runTool("pdftotext",
                                      {"-layout", QString::fromStdString(pdf.string()), "-"})
            .split(QChar('\f'));
    }
};

TEST_F(PrintScreen, TheTrendTabDrawsTwoExpensesAndPrintsTheYearInLandscape) {
    aggregation::syukei_frm& w = openAggregation();
    QWidget* tabs = widget(w, w.tabSyukei);
    click(tabs, QPoint(tabs->width() / 2, 8));
    settle(20);
    ASSERT_EQ(w.tabSyukei.tab(), 1);
    press(w, w.imgToolIcon(5));
    ASSERT_EQ(w.mSuiiDone, 1);

    press(w, w.imgToolIcon(0));
    reports::frmLineGraph& g = reports::theLineGraph();
    ASSERT_TRUE(g.visible());
    press(g, g.optSyukeiKind(1));
    // 食費 and 住居費; the subcategory 外食 has no row of its own in this list.
    ASSERT_EQ(g.grdHimokuList.rows(), 2);
    clickCell(g, g.grdHimokuList, 0, 1, 90);
    clickCell(g, g.grdHimokuList, 1, 1, 90);
    press(g, g.cmdGraphDraw);
    EXPECT_EQ(g.grhLine.columnCount(), 2);
    // Series count from 1 and list rows from 0, so row 1 belongs to series 2. The list takes the
    // colour of the line and serves as its legend.
    EXPECT_EQ(g.grdHimokuList.cell(forms::CellProp::BackColor, 1, 0), g.grhLine.seriesLineColor(2));
    // The highest month of the two chosen expenses is 住居費 with 80,000, and the axis ends exactly
    // there.
    EXPECT_EQ(g.grhLine.valueAxisMaximum(), 80000);
    press(g, g.btnClose);
    EXPECT_FALSE(g.loaded());

    press(w, w.imgToolIcon(1));
    reports::frmPRSELECT3& d = reports::thePRSELECT3();
    ASSERT_TRUE(d.visible());
    EXPECT_EQ(d.lblTitle.caption(), "表示中の集計一覧をＡ４横向きに印刷します。");
    EXPECT_EQ(d.lblPRType.caption(), "Ａ４用紙　横向き　に印刷します");
    // The dialog names the folder taken from LEDGRIX_PRINT_DIR, which SetUp points into the test's
    // own folder.
    EXPECT_EQ(d.lblPdf.caption(), "PDFの保存先: " + (tmp_ / "pdf").string());
    press(d, d.cmdPR(0));
    // The dialog unloads itself once the printing is done.
    EXPECT_FALSE(d.loaded());
    const auto files = pdfs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "年間推移-1.pdf");
    const QString about = info(files[0]);
    // The word boundary keeps a count such as 10 from passing as 1.
    EXPECT_TRUE(about.contains(QRegularExpression("Pages:\\s+1\\b"))) << about.toStdString();
    // A4 on its side is 297 x 210 mm, or about 841.9 x 595.3 points. Either rounding of the width
    // is accepted.
    EXPECT_TRUE(about.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595")))
        << about.toStdString();
    const std::string s = pagesOf(files[0]).join("").toStdString();
    for (const char* expected :
         {"年度)", "収入合計", "支出合計", "口座残高合計", "食費", "27,000", "80,000", "300,000"})
        EXPECT_NE(s.find(expected), std::string::npos) << expected << "\n" << s;
}

TEST_F(PrintScreen, ThePeriodTabPrintsItsListAndItsExpenseGraph) {
    aggregation::syukei_frm& w = openAggregation();
    ASSERT_EQ(w.tabSyukei.tab(), 0);
    press(w, w.optKikan(2));
    press(w, w.imgToolIcon(5));
    press(w, w.imgToolIcon(1));
    reports::frmPRSELECT3& d = reports::thePRSELECT3();
    ASSERT_TRUE(d.visible());
    // The same dialog is used for the trend, where it announces landscape; the direction follows
    // the tab it was opened from.
    EXPECT_EQ(d.lblPRType.caption(), "Ａ４用紙　縦向き　に印刷します");
    press(d, d.Opt(2));
    // Adds the account balances, which come out on a page of their own; hence the two pages
    // expected below.
    press(d, d.chkKouza);
    press(d, d.cmdPR(0));
    auto files = pdfs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(info(files[0]).contains(QRegularExpression("Pages:\\s+2\\b")));
    const QStringList pages = pagesOf(files[0]);
    ASSERT_GE(pages.size(), 2);
    const std::string first = pages[0].toStdString();
    // 35,000 is 27,000 + 8,000 for 食費 with 外食, and 115,000 adds the 80,000 of 住居費.
    for (const char* expected : {"費目別の集計(費目＋内訳＋内訳２)", "わが家の家計簿", "給与",
                                 "外食", "35,000", "115,000", "Page : 1"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first;
    const std::string second = pages[1].toStdString();
    EXPECT_NE(second.find("口座残高照会"), std::string::npos) << second;
    EXPECT_NE(second.find("普通預金"), std::string::npos) << second;

    press(w, w.imgToolIcon(0));
    // The graph window is looked up by name among the open forms; null would mean that the icon
    // did not open it.
    auto* graph = dynamic_cast<aggregation::graph_frm*>(forms::runtime().findForm("graph_frm"));
    ASSERT_NE(graph, nullptr);
    press(*graph, graph->optSyukeiKind(1));
    press(*graph, graph->imgSubToolIcon(0));
    reports::frmPRSELECT4& p = reports::thePRSELECT4();
    ASSERT_TRUE(p.visible());
    EXPECT_EQ(p.lblTitle.caption(), "グラフ(２Ｄのみ)を Ａ４縦向に印刷します");
    press(p, p.cmdPR(0));
    files = pdfs();
    ASSERT_EQ(files.size(), 2u);
    const QString about = info(files[1]);
    EXPECT_TRUE(about.contains(QRegularExpression("Pages:\\s+1\\b"))) << about.toStdString();
    EXPECT_TRUE(about.contains("(A4)")) << about.toStdString();
    const std::string s = pagesOf(files[1]).join("").toStdString();
    // Only the first character of 住居費 is looked for, so the check does not depend on how the rest
    // of the label is laid out.
    for (const char* expected : {"出納帳の集計グラフ(費目-支出)", "(円)", "80,000", "住"})
        EXPECT_NE(s.find(expected), std::string::npos) << expected << "\n" << s;
    // The graph is a window of its own and still open after printing, so the test closes it.
    graph->unload();
}

}  // namespace
