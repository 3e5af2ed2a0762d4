// The real program started on one seeded ledger, for tests that drive its Qt
// windows with real events: a data root and a PDF folder of the test's own,
// the ledger registered as current, the ledger choice shown at start.
#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include "apps/ledgrix/Subsystems.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Cp932.h"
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

namespace testsupport {

class ProgramScreen : public ::testing::Test {
  protected:
    explicit ProgramScreen(std::string folder) : folder_(std::move(folder)) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        qtui::testing::app();
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        tmp_ = fs::path(base != nullptr ? base : "/tmp") / folder_;
        fs::remove_all(tmp_);
        fs::create_directories(tmp_ / "root/NubData5/kakeibo/kakeibo1");
        fs::create_directories(tmp_ / "pdf");
        ::setenv("LEDGRIX_ROOT", (tmp_ / "root").c_str(), 1);
        ::setenv("LEDGRIX_PRINT_DIR", (tmp_ / "pdf").c_str(), 1);
        sys::setProgramFolder(LEDGRIX_PROGRAM_DIR);
        sys::setBus(&bus_);
        backend_ = std::make_unique<qtui::QtBackend>();
        data::gDataPath = (tmp_ / "root/NubData5/").string();
        data::gKakeiPath = "kakeibo/";
        data::KankyouRec rec;
        rec.current = 1;
        rec.kakeiNo = 1;
        rec.name = "わが家の家計簿";
        rec.passFlg = password_.empty() ? 0 : 1;
        rec.pass = password_;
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
        qtui::testing::pump(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(backend_->faults(), 0);
        shell::CloseAllFiles();
        shell::ResetNotify();
        shell::ResetShellHooks();
        backend_.reset();
        sys::setBus(nullptr);
        sys::setProgramFolder("");
        ::unsetenv("LEDGRIX_PRINT_DIR");
        ::unsetenv("LEDGRIX_ROOT");
    }

    // The program as a user starts it: the ledger choice, the test ledger, OK.
    void openFromLedgerChoice() {
        ledgrix::RegisterSubsystems();
        kakeibo_ = std::make_unique<shell::clsKakeibo>();
        kakeibo_->MainShow();
        ASSERT_NE(shell::gFrmSelec, nullptr);
        qtui::testing::pump(50);
        shell::gFrmSelec->lstKName.setListIndex(0);
        clickControl(shell::gFrmSelec->btn(0));
        ASSERT_NE(shell::gFrmMain, nullptr);
    }

    QWidget* viewOf(forms::Control& c) {
        qtui::FormWindow* w = backend_->windowOf(c.form());
        return w != nullptr ? w->viewOf(c) : nullptr;
    }
    void clickControl(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        qtui::testing::click(w, w->rect().center());
        qtui::testing::pump(50);
    }

    std::string folder_;
    // Set before SetUp to protect the ledger with a password.
    std::string password_;
    std::filesystem::path tmp_;
    sys::RecordingBus bus_;
    std::unique_ptr<qtui::QtBackend> backend_;
    std::unique_ptr<shell::clsKakeibo> kakeibo_;
};

}  // namespace testsupport
