// The aggregation window as the user reaches it: the program's own
// registrations, the ledger chosen, the main window's fourth tab clicked, and
// the window used with mouse and keys on the Qt backend (offscreen).
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "aggregation/frmKakei.h"
#include "aggregation/graph_frm.h"
#include "aggregation/syukei2_frm.h"
#include "aggregation/syukei3_frm.h"
#include "aggregation/syukei_frm.h"
#include "aggregation/yosan_frm.h"
#include "apps/ledgrix/Subsystems.h"
#include "categories/Himoku3.h"
#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/TreeView.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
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
#include "tests/platform/qt/TreeInput.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace {

namespace fs = std::filesystem;
using qtui::testing::click;
using qtui::testing::press;
using qtui::testing::pump;
using qtui::testing::settle;

class SyukeiScreen : public testsupport::ProgramScreen {
  protected:
    SyukeiScreen() : ProgramScreen("syukei-screen") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        ledgrix::RegisterSubsystems();
    }
    void TearDown() override { ProgramScreen::TearDown(); }

    void chooseFirstLedger() { openFromLedgerChoice(); }

    static void putCategory(int16_t kind, int16_t c1, const std::string& name, int16_t order) {
        cattest::putTopCategory(kind, c1, name, order);
    }

    // Two expenses and a salary.
    static void putHouseholdCategories() {
        categories::OpenHimokuOfLedger();
        putCategory(1, 1, "食費", 1);
        putCategory(1, 2, "住居費", 2);
        putCategory(0, 1, "給与", 1);
    }

    static void putLine(int16_t kind, int16_t code1, int32_t date, int32_t amount, int16_t seq) {
        data::SuitouLine l;
        l.kind = kind;
        l.code1 = code1;
        l.date = date;
        l.amount = amount;
        l.cashFlg = 1;
        l.seqNo = seq;
        data::WriteSuitou(l);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    QWidget* widget(forms::Form& form, forms::Control& control) {
        qtui::FormWindow* window = backend_->windowOf(form);
        if (window == nullptr) return nullptr;
        return reinterpret_cast<QWidget*>(window->viewOf(control));
    }

    // A double click on row r of the grid, as the mouse gives it.
    void dblClickRow(forms::Form& form, forms::FlexGrid& grid, int32_t r) {
        QWidget* list = widget(form, grid);
        ASSERT_NE(list, nullptr);
        const forms::CellBox cell = grid.cellRect(r, 0);
        const QPoint at(cell.left / 15 + 5, cell.top / 15 + 4);
        qtui::testing::mouse(list, QEvent::MouseButtonPress, at);
        qtui::testing::mouse(list, QEvent::MouseButtonRelease, at);
        qtui::testing::mouse(list, QEvent::MouseButtonDblClick, at);
        qtui::testing::mouse(list, QEvent::MouseButtonRelease, at);
        settle(50);
    }
};

TEST_F(SyukeiScreen, AMonthRunsAgainstThePreviousOneAndTheCreditOptionSticks) {
    chooseFirstLedger();
    // A household with two expenses and a salary, spending more in its second
    // accounting month than in its first.
    putHouseholdCategories();
    const int32_t first = data::gKikanTbl[0].first;
    const int32_t second = data::gKikanTbl[1].first;
    putLine(1, 1, first, 10000, 1);
    putLine(1, 1, second, 12000, 1);
    putLine(1, 2, second + 1, 80000, 1);
    putLine(0, 1, second + 2, 250000, 1);

    // The fourth tab of the sidebar opens the aggregation window; the
    // ledger's first visit without budgets shows the budget tab.
    QWidget* tabIcon = widget(*shell::gFrmMain, shell::gFrmMain->ImgMainTabIcon(3));
    ASSERT_NE(tabIcon, nullptr);
    click(tabIcon);
    settle(50);
    auto* w = dynamic_cast<aggregation::syukei_frm*>(shell::gFrmMain->view(3));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->visible());
    EXPECT_EQ(w->tabSyukei.tab(), 2);
    EXPECT_EQ(shell::gFrmMain->caption(), "家計簿（予算集計表）");

    QWidget* tabs = widget(*w, w->tabSyukei);
    ASSERT_NE(tabs, nullptr);
    click(tabs, QPoint(tabs->width() / 6, 8));
    settle(20);
    ASSERT_EQ(w->tabSyukei.tab(), 0);

    click(widget(*w, w->optKikan(1)));
    QWidget* months = widget(*w, w->cmb2(0));
    ASSERT_NE(months, nullptr);
    ASSERT_EQ(w->cmb2(0).listIndex(), 0);
    // The list drops down; the next month is chosen with the arrow key.
    click(months, QPoint(months->width() - 6, months->height() / 2));
    settle(20);
    QWidget* popup = qtui::testing::openList();
    ASSERT_NE(popup, nullptr);
    press(popup, Qt::Key_Down);
    press(popup, Qt::Key_Return);
    settle(20);
    EXPECT_EQ(w->cmb2(0).listIndex(), 1);
    click(widget(*w, w->opt3(0)));
    click(widget(*w, w->imgToolIcon(5)));
    settle(50);
    ASSERT_TRUE(w->graphActive());

    forms::FlexGrid& out = w->grdKikanSyukei(0);
    EXPECT_EQ(out.textMatrix(1, 0), "食費");
    EXPECT_EQ(out.textMatrix(1, 1), "12,000");
    EXPECT_EQ(out.textMatrix(1, 2), "10,000");
    EXPECT_EQ(out.textMatrix(1, 3), "-2,000");
    EXPECT_EQ(out.cell(forms::CellProp::ForeColor, 1, 3), 192);
    EXPECT_EQ(w->grdKikanSyukei(1).textMatrix(1, 3), "250,000");
    const QImage shot = backend_->windowOf(*shell::gFrmMain)->window()->grab().toImage();
    shot.save(QString::fromStdString((tmp_ / "aggregation-month.png").string()));

    // The options icon: card purchases counted on their purchase date, kept
    // in the ledger's INI file.
    qtui::testing::whenModal<QWidget>([&](QWidget*) {
        aggregation::yosan_frm& dialog = aggregation::theYosanFrm();
        click(widget(dialog, dialog.optSyukei(0)));
        click(widget(dialog, dialog.btnClose));
    });
    click(widget(*w, w->imgToolIcon(2)));
    settle(20);
    EXPECT_EQ(shell::gSyukeiMode, 1);
    EXPECT_EQ(shell::ReadIniInt("ｵﾌﾟｼｮﾝ", "集計", 0, shell::gSuitouIni), 1);
}

// A free row picked in the category window with the mouse, run, and listed
// again the next time 自由集計 is chosen.
TEST_F(SyukeiScreen, AFreeRowPickedInTheCategoryWindowReturnsAtTheNextVisit) {
    chooseFirstLedger();
    categories::OpenHimokuOfLedger();
    putCategory(1, 1, "食費", 1);
    putCategory(1, 2, "住居費", 2);
    putLine(1, 1, data::gDate, 4321, 1);
    ini::WriteIniStr("予算集計", "起動", "1", shell::gSuitouIni);
    click(widget(*shell::gFrmMain, shell::gFrmMain->ImgMainTabIcon(3)));
    settle(50);
    auto* w = dynamic_cast<aggregation::syukei_frm*>(shell::gFrmMain->view(3));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->tabSyukei.tab(), 0);
    click(widget(*w, w->Opt2(1)));
    ASSERT_EQ(w->mSyukeiKind, 1);

    // A double click on the adding row opens the category window.
    dblClickRow(*w, w->grdKikanSyukei(0), 1);
    categories::Himoku3& picker = categories::theHimoku3();
    ASSERT_TRUE(picker.visible());
    EXPECT_FALSE(picker.opt(0).enabled());
    EXPECT_TRUE(picker.opt(1).value());

    // A click on the name of 食費 picks it for the row.
    forms::TreeNode* node = picker.treTekiyou.node("a11");
    ASSERT_NE(node, nullptr);
    click(widget(picker, picker.treTekiyou), qtui::testing::treeNodePoint(picker.treTekiyou, node));
    settle(50);
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(1, 0), "食費");

    click(widget(*w, w->imgToolIcon(5)));
    settle(20);
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(1, 1), "4,321");
    EXPECT_EQ(ini::ReadIniStr("自由集計", "摘要1", "", 256, aggregation::JiyuPath()), "1,1,0,0");

    click(widget(*w, w->Opt2(0)));
    click(widget(*w, w->Opt2(1)));
    EXPECT_EQ(w->grdKikanSyukei(0).textMatrix(1, 0), "食費");
    if (picker.loaded()) picker.unload();
}

// A year run saved and listed, its expenses drawn as bars beside the budget
// and as a pie, and 食費 broken down to its 内訳２, each level with its graph.
TEST_F(SyukeiScreen, AYearSavedListedChartedAndBrokenDown) {
    chooseFirstLedger();
    putHouseholdCategories();
    for (const auto& [level, c2, c3, name] :
         {std::tuple{int16_t{1}, int16_t{1}, int16_t{0}, "外食"},
          std::tuple{int16_t{2}, int16_t{1}, int16_t{1}, "ランチ"}}) {
        categories::HimokuRec r = categories::HimokuKeyRec(1, level, 1, c2, c3);
        shell::StrToBytes(name, rt::Field(r.name), 20);
        r.order = 1;
        categories::SetHimokuKey(4, r);
        categories::WriteHimoku(r);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    const int32_t first = data::gKikanTbl[0].first;
    putLine(1, 1, first, 10000, 1);
    putLine(1, 2, first + 1, 80000, 1);
    putLine(0, 1, first + 2, 250000, 1);
    data::SuitouLine lunch;
    lunch.kind = 1;
    lunch.code1 = 1;
    lunch.code2 = 1;
    lunch.code3 = 1;
    lunch.date = first + 3;
    lunch.amount = 900;
    lunch.cashFlg = 1;
    lunch.seqNo = 1;
    data::WriteSuitou(lunch);
    ASSERT_EQ(data::gBtrStat, 0);
    ini::WriteIniStr("予算集計", "起動", "1", shell::gSuitouIni);
    click(widget(*shell::gFrmMain, shell::gFrmMain->ImgMainTabIcon(3)));
    settle(50);
    auto* w = dynamic_cast<aggregation::syukei_frm*>(shell::gFrmMain->view(3));
    ASSERT_NE(w, nullptr);

    click(widget(*w, w->optKikan(2)));
    click(widget(*w, w->opt3(1)));
    click(widget(*w, w->chkNenDataWrite));
    ASSERT_EQ(w->chkNenDataWrite.value(), forms::kChecked);
    click(widget(*w, w->imgToolIcon(5)));
    settle(50);
    ASSERT_TRUE(w->graphActive());

    // 保存ﾃﾞｰﾀ表示 lists what the run kept.
    std::vector<std::string> listed;
    qtui::testing::whenModal<QWidget>([&](QWidget*) {
        for (forms::Form* f : forms::Forms()) {
            auto* k = dynamic_cast<aggregation::frmKakei*>(f);
            if (k == nullptr) continue;
            for (int32_t r = 1; r <= 4; ++r)
                listed.push_back(rt::Trim(k->grdNenkan.textMatrix(r, 0)));
            listed.push_back(k->grdNenkan.textMatrix(4, 1));
            click(widget(*k, k->cmdClose));
        }
    });
    click(widget(*w, w->cmdSyukeiItiran));
    settle(20);
    EXPECT_EQ(listed, (std::vector<std::string>{"収入合計", "給与", "支出合計", "食費", "10,900"}));

    // The graph: expenses beside their (empty) budget, then as a pie.
    click(widget(*w, w->imgToolIcon(0)));
    settle(50);
    aggregation::graph_frm& g = aggregation::theGraphFrm();
    ASSERT_TRUE(g.visible());
    EXPECT_FALSE(w->enabled());
    click(widget(g, g.optSyukeiKind(1)));
    click(widget(g, g.chk(1)));
    settle(20);
    EXPECT_TRUE(g.Grh2.visible());
    EXPECT_EQ(g.Grh2.chartData().value(1, 2), 80000);
    EXPECT_EQ(g.Grh2.chartData().series()[1].label, "予算");
    const QImage bars = backend_->windowOf(g)->window()->grab().toImage();
    bars.save(QString::fromStdString((tmp_ / "graph-bars.png").string()));
    click(widget(g, g.optGraphKind(1)));
    settle(20);
    EXPECT_TRUE(g.Grh3.visible());
    EXPECT_EQ(g.Grh3.columnCount(), 2);
    const QImage pie = backend_->windowOf(g)->window()->grab().toImage();
    pie.save(QString::fromStdString((tmp_ / "graph-pie.png").string()));
    click(widget(g, g.btnClose));
    settle(20);
    EXPECT_FALSE(g.loaded());
    EXPECT_TRUE(w->enabled());

    // 食費 down to ランチ, with a graph at the last level.
    dblClickRow(*w, w->grdKikanSyukei(0), 1);
    aggregation::syukei2_frm& s2 = aggregation::theSyukei2Frm();
    ASSERT_TRUE(s2.visible());
    EXPECT_EQ(s2.grdSyukei2.textMatrix(2, 1), "900");
    dblClickRow(s2, s2.grdSyukei2, 2);
    aggregation::syukei3_frm& s3 = aggregation::theSyukei3Frm();
    ASSERT_TRUE(s3.visible());
    EXPECT_EQ(s3.grdSyukei3.textMatrix(2, 0), "ランチ");
    click(widget(s3, s3.imgSubToolIcon(0)));
    settle(50);
    ASSERT_TRUE(g.visible());
    EXPECT_EQ(g.mSyori, 2);
    click(widget(g, g.btnClose));
    click(widget(s3, s3.btnRet));
    click(widget(s2, s2.btnRet));
    settle(20);
    EXPECT_FALSE(s2.loaded());
}

}  // namespace
