// The budget and trend tabs as the user reaches them: the program's own
// registrations, the ledger chosen, the aggregation window opened from the
// main window's sidebar, budgets and a savings goal typed with the keyboard,
// and the year run against them and against the previous year, on the Qt
// backend (offscreen).
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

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
#include "platform/qt/FormWindow.h"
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
#include "tests/categories/TopCategory.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace {

namespace fs = std::filesystem;
using qtui::testing::app;
using qtui::testing::click;
using qtui::testing::pump;

fs::path scratch() {
    const char* base = std::getenv("LEDGRIX_TEST_TMP");
    return fs::path(base ? base : "/tmp") / "trend-screen";
}

class TrendScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        fs::remove_all(scratch());
        fs::create_directories(scratch() / "root/NubData5/kakeibo/kakeibo1");
        ::setenv("LEDGRIX_ROOT", (scratch() / "root").c_str(), 1);
        sys::setProgramFolder(LEDGRIX_PROGRAM_DIR);
        sys::setBus(&bus);
        backend = std::make_unique<qtui::QtBackend>();
        data::gDataPath = (scratch() / "root/NubData5").string() + "/";
        data::gKakeiPath = "kakeibo/";
        data::KankyouRec rec;
        rec.current = 1;
        rec.kakeiNo = 1;
        rec.name = "わが家の家計簿";
        data::OpenKankyou();
        data::PackKankyou(rec, data::gKankyouBlk.Rec);
        data::WriteKankyou();
        data::CloseKankyou();
        std::ofstream(scratch() / "root/NubData5/kakeibo/kakei.ini", std::ios::binary)
            << rt::toCp932("[起動時]\r\n家計簿選択画面=1\r\n");
        ledgrix::RegisterSubsystems();
        kakeibo = std::make_unique<shell::clsKakeibo>();
        kakeibo->MainShow();
        ASSERT_NE(shell::gFrmSelec, nullptr);
        shell::gFrmSelec->lstKName.setListIndex(0);
        shell::gFrmSelec->btn(0).press();
        ASSERT_NE(shell::gFrmMain, nullptr);
    }
    void TearDown() override {
        kakeibo.reset();
        pump(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(backend->faults(), 0);
        shell::CloseAllFiles();
        shell::ResetNotify();
        shell::ResetShellHooks();
        backend.reset();
        sys::setBus(nullptr);
        sys::setProgramFolder("");
        ::unsetenv("LEDGRIX_ROOT");
    }

    static void putCategory(int16_t kind, int16_t c1, const std::string& name) {
        cattest::putTopCategory(kind, c1, name, c1);
    }

    QWidget* widget(forms::Form& form, forms::Control& control) {
        qtui::FormWindow* window = backend->windowOf(form);
        if (window == nullptr) return nullptr;
        return reinterpret_cast<QWidget*>(window->viewOf(control));
    }

    // Keys go to the window with the keyboard focus, as the user's would.
    static void typeAmount(const std::string& digits) {
        QWindow* target = QGuiApplication::focusWindow();
        if (target == nullptr && QApplication::activeWindow() != nullptr)
            target = QApplication::activeWindow()->windowHandle();
        ASSERT_NE(target, nullptr);
        for (char ch : digits)
            QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_0 + (ch - '0')));
        QTest::keyClick(target, Qt::Key_Return);
        pump(10);
    }

    sys::RecordingBus bus;
    std::unique_ptr<qtui::QtBackend> backend;
    std::unique_ptr<shell::clsKakeibo> kakeibo;
};

TEST_F(TrendScreen, BudgetsTypedOnTheBudgetTabAreTheTrendsComparison) {
    categories::OpenHimokuOfLedger();
    putCategory(0, 1, "給与");
    putCategory(1, 1, "食費");
    data::KouzaEntry account;
    account.code = 1;
    account.name = "普通預金";
    account.zandaka = 50000;
    data::gKouzaTbl.assign(1, account);
    data::gKouzaCnt = 1;
    data::SuitouLine line;
    line.kind = 1;
    line.code1 = 1;
    line.date = data::gKikanTbl[0].first;
    line.amount = 27000;
    line.cashFlg = 1;
    line.seqNo = 1;
    data::WriteSuitou(line);
    ASSERT_EQ(data::gBtrStat, 0);

    // The ledger's first visit without budgets opens on 予算設定, its cursor
    // in the 通年 cell of the first row.
    click(widget(*shell::gFrmMain, shell::gFrmMain->ImgMainTabIcon(3)));
    pump(50);
    auto* w = dynamic_cast<aggregation::syukei_frm*>(shell::gFrmMain->view(3));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->tabSyukei.tab(), 2);
    ASSERT_TRUE(w->grdYosanHimoku(0).isEditing());
    // The user clicks into it; the editor stays on that cell.
    forms::FlexGrid& names = w->grdYosanHimoku(0);
    const forms::CellBox year = names.cellRect(1, 1);
    click(widget(*w, names),
          QPoint((year.left + year.width / 2) / 15, (year.top + year.height / 2) / 15));
    pump(20);
    ASSERT_TRUE(names.isEditing());
    ASSERT_EQ(names.row(), 1);
    typeAmount("300000");
    EXPECT_EQ(w->grdYosanHimoku(1).textMatrix(1, 0), "300,000");
    typeAmount("25000");
    EXPECT_EQ(w->grdYosanHimoku(1).textMatrix(2, 11), "25,000");
    EXPECT_EQ(w->grdYosanHimokuTotal(1).textMatrix(0, 0), "275,000");

    // 貯蓄目標: the budgets are kept on the way.
    click(widget(*w, w->optYosan(1)));
    pump(20);
    EXPECT_EQ(w->grdYosanHimoku(0).textMatrix(1, 0), "普通預金");
    typeAmount("60000");
    EXPECT_EQ(w->grdYosanHimoku(2).textMatrix(1, 0), "720,000");

    QWidget* tabs = widget(*w, w->tabSyukei);
    click(tabs, QPoint(tabs->width() / 2, 8));
    pump(20);
    ASSERT_EQ(w->tabSyukei.tab(), 1);
    EXPECT_TRUE(w->optSyukeiType(2).value());
    click(widget(*w, w->imgToolIcon(5)));
    pump(50);
    ASSERT_EQ(w->mSuiiDone, 1);
    EXPECT_TRUE(w->grdHimokuOut(1).colHidden(1));

    click(widget(*w, w->optSyukeiType(0)));
    pump(20);
    EXPECT_FALSE(w->grdHimokuOut(1).colHidden(1));
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(0, 1), "予算");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 0), "27,000");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 1), "25,000");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 2), "-2,000");
    EXPECT_EQ(w->grdHimokuOut(1).cell(forms::CellProp::ForeColor, 1, 2), 192);
    EXPECT_EQ(w->grdKouza(1).textMatrix(0, 1), "貯蓄目標");
    EXPECT_EQ(w->grdKouza(1).textMatrix(1, 1), "60,000");
    EXPECT_EQ(w->grdKouza(1).textMatrix(1, 2), "-10,000");

    click(widget(*w, w->optSyukeiType(1)));
    pump(20);
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(0, 1), "前年");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 1), "0");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 2), "-27,000");
}

}  // namespace
