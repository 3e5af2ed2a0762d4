#pragma once
// A data root of its own per test (LEDGRIX_ROOT), a program folder without a
// DirName.ini, a recording bus, a fixed today, and a ledger registry built
// record by record. Everything the start-up touches is reset afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/clsKakeibo.h"
#include "tests/shell/ShellTempFolder.h"
#include "tests/support/Ledgers.h"
#include "tests/support/forms/TestFixture.h"
#include "tests/support/sys/RecordingBus.h"

namespace shelltest {

class StartupTest : public forms::FormsTest {
  protected:
    StartupTest() {
        ::setenv("LEDGRIX_ROOT", tmp.path().c_str(), 1);
        std::filesystem::create_directories(tmp / "prog");
        sys::setProgramFolder(tmp / "prog/");
        sys::setBus(&bus);
        driver.setToday(rt::DateSerial(2002, 6, 15));
        resetState();
        data::gDataPath = dataRoot();
        data::gKakeiPath = "kakeibo/";
    }
    ~StartupTest() override {
        // A program that has ended shows nothing more: what its windows do
        // as the test takes them down is nobody's.
        if (driver.endCode() >= 0) driver.setFailureHandler([](const std::string&) {});
        kakeibo.reset();
        shell::CloseAllFiles();
        shell::ReleaseStartInstance();
        resetState();
        sys::setBus(nullptr);
        sys::setProgramFolder("");
        ::unsetenv("LEDGRIX_ROOT");
    }

    static void resetState() {
        shell::ResetNotify();
        shell::ResetShellHooks();
        data::gFileState.reset();
        data::gBtrStat = 0;
        data::ResetFatalEnd();
        data::gKakeiboPath.clear();
        while (shell::GetModalFlag() == 1) shell::SetModalFlag(0);
    }

    std::string dataRoot() const { return tmp.path() + "NubData5/"; }
    std::string kakeiFolder() const { return dataRoot() + "kakeibo/"; }
    std::string ledgerFolder(int n) const {
        return kakeiFolder() + "kakeibo" + std::to_string(n) + "/";
    }

    // A ledger in the registry, with its folder (unless withFolder is false).
    void addKakeibo(int n, const std::string& name, bool current, const std::string& pass = "",
                    bool withFolder = true) {
        std::filesystem::create_directories(kakeiFolder());
        if (withFolder) std::filesystem::create_directories(ledgerFolder(n));
        testsupport::RegisterLedger(n, name, current, pass);
    }

    // Written in code page 932, as the INI files are.
    void writeText(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << rt::toCp932(text);
    }

    bool exists(const std::string& path) const { return std::filesystem::exists(path); }

    // The ledger marked current in the registry; 0 when none.
    int currentMark() {
        int n = 0;
        data::OpenKankyou();
        data::gKankyouBlk.KeyBuf.clear();
        data::gKankyouBlk.KeyBuf[0] = 1;
        data::gKankyouBlk.KeyNo = 0;
        data::ReadEqKankyou();
        if (data::gBtrStat == 0) n = data::gKankyouBlk.Rec[1];
        data::CloseKankyou();
        return n;
    }

    void startMain() {
        kakeibo = std::make_unique<shell::clsKakeibo>();
        kakeibo->KakeiboEnd.connect([this] { ++kakeiboEnds; });
        kakeibo->MainShow();
    }

    bool loaded(const char* name) const { return forms::runtime().findForm(name) != nullptr; }
    bool shown(const char* name) const {
        forms::Form* f = forms::runtime().findForm(name);
        return f != nullptr && f->visible();
    }

    int count(sys::MessageId id, int wParam) const {
        int n = 0;
        for (const auto& m : bus.sent)
            if (m.id == id && m.wParam == wParam) ++n;
        return n;
    }

    TempFolder tmp;
    sys::RecordingBus bus;
    std::unique_ptr<shell::clsKakeibo> kakeibo;
    int kakeiboEnds = 0;
};

}  // namespace shelltest
