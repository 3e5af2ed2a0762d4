// The environmental aggregation as the user reaches it: the program's own
// registrations, the ledger chosen, the garbage diary's tab, the diary's
// aggregation button, and the window used with the mouse on the Qt backend
// (offscreen); one picture per kind.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/ledgrix/Subsystems.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"
#include "envreports/frmKankyoSyukei.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/FormWindow.h"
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

namespace {

namespace fs = std::filesystem;
using qtui::testing::app;
using qtui::testing::click;
using qtui::testing::pump;

fs::path scratch() {
    const char* base = std::getenv("LEDGRIX_TEST_TMP");
    return fs::path(base ? base : "/tmp") / "kankyo-syukei-screen";
}

class KankyoSyukeiScreen : public ::testing::Test {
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

    void chooseFirstLedger() {
        kakeibo = std::make_unique<shell::clsKakeibo>();
        kakeibo->MainShow();
        ASSERT_NE(shell::gFrmSelec, nullptr);
        shell::gFrmSelec->lstKName.setListIndex(0);
        shell::gFrmSelec->btn(0).press();
        ASSERT_NE(shell::gFrmMain, nullptr);
    }

    // A raw-garbage setting and a day of the diary in the open year.
    static void putDiary() {
        environment::OpenPack();
        environment::gPackType = environment::kPackRawSetting;
        environment::gPackCode = 1;
        environment::gPackName = "生ごみ(大)";
        environment::gPackTani = "";
        environment::gPackRecycle = "";
        environment::gPackWeight = 0.5f;
        environment::gPackCO2 = 2;
        environment::gPackNOx = 0.5f;
        environment::gPackCode1 = environment::gPackCode2 = environment::gPackCode3 = 0;
        environment::WritePack();
        ASSERT_EQ(data::gBtrStat, 0);
        environment::OpenDust1();
        environment::gDust1Date = data::gStartDate + 1;
        environment::gDust1Large = 4;
        environment::gDust1Medium = 0;
        environment::gDust1Small = 0;
        environment::gDust1Count = 0;
        environment::gDust1Len = environment::kDust1FixedLen;
        environment::WriteDust1();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    QWidget* widget(forms::Form& form, forms::Control& control) {
        qtui::FormWindow* window = backend->windowOf(form);
        if (window == nullptr) return nullptr;
        return reinterpret_cast<QWidget*>(window->viewOf(control));
    }

    void shoot(forms::Form& form, const std::string& file) {
        pump(30);
        const QImage shot = backend->windowOf(form)->window()->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        shot.save(QString::fromStdString((scratch() / file).string()));
    }

    sys::RecordingBus bus;
    std::unique_ptr<qtui::QtBackend> backend;
    std::unique_ptr<shell::clsKakeibo> kakeibo;
};

TEST_F(KankyoSyukeiScreen, TheDiarysButtonOpensTheWindowOnTopOfTheOthers) {
    chooseFirstLedger();
    putDiary();
    QWidget* diaryTab = widget(*shell::gFrmMain, shell::gFrmMain->ImgMainTabIcon(4));
    ASSERT_NE(diaryTab, nullptr);
    click(diaryTab);
    pump(50);
    auto* diary = dynamic_cast<environment::frmKankyo*>(shell::gFrmMain->view(4));
    ASSERT_NE(diary, nullptr);
    click(widget(*diary, diary->imgToolIcon(0)));
    pump(50);
    envreports::frmKankyoSyukei& w = envreports::theKankyoSyukei();
    ASSERT_TRUE(w.visible());
    qtui::FormWindow* window = backend->windowOf(w);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->subWindow(), nullptr);
    EXPECT_FALSE(shell::gFrmMain->enabled());
    EXPECT_FALSE(diary->enabled());
    shoot(w, "kind0.png");
    for (int16_t kind = 1; kind <= 4; ++kind) {
        click(widget(w, w.opt(kind)));
        pump(20);
        EXPECT_EQ(w.syurui(), kind);
        shoot(w, "kind" + std::to_string(kind) + ".png");
    }
    // Four large pieces of 0.5 kg at 2 kg CO2 a kilogram.
    EXPECT_EQ(w.Grid2(0).textMatrix(5, 1), "2");
    EXPECT_EQ(w.Grid4(0).textMatrix(1, 1), "4.00");
    EXPECT_EQ(w.Grid4(3).textMatrix(1, 0), "4.00");
    // Unticking raw garbage drops its share at once.
    click(widget(w, w.chk(0)));
    pump(20);
    EXPECT_EQ(w.Grid4(3).textMatrix(1, 0), "0");
    click(widget(w, w.cmdClose));
    pump(50);
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(shell::gFrmMain->enabled());
    EXPECT_TRUE(diary->enabled());
}

TEST_F(KankyoSyukeiScreen, TheSeventhViewIsATopLevelWindowAndIsDroppedWhenClosed) {
    chooseFirstLedger();
    shell::gFrmMain->BtnMenuClick(6);
    pump(50);
    envreports::frmKankyoSyukei& w = envreports::theKankyoSyukei();
    ASSERT_EQ(shell::gFrmMain->view(6), &w);
    ASSERT_TRUE(w.visible());
    EXPECT_EQ(backend->windowOf(w)->subWindow(), nullptr);
    click(widget(w, w.cmdClose));
    pump(50);
    EXPECT_EQ(shell::gFrmMain->view(6), nullptr);
}

}  // namespace
