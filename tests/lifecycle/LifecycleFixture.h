#pragma once
// A data root of its own with the program's templates beside a program folder
// of its own, the wizard and the initial settings registered as the program
// registers them, a listener on the ledger-list relay, and every window and
// file of the set-up closed afterwards.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "categories/Himoku3.h"
#include "categories/basHimoku.h"
#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "environment/eco.h"
#include "lifecycle/Lifecycle.h"
#include "lifecycle/frmNavi.h"
#include "lifecycle/frmNaviStart.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/ini/Ini.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basMain.h"
#include "tests/shell/StartupFixture.h"

namespace lifecycletest {

// Hears the ledger-list relay.
class LedgerListener : public forms::Form, public shell::IKeyget, public shell::IKakeiboMeiNotify {
  public:
    LedgerListener() : Form("frmLedgerListener") {}
    std::string Keyget() const override { return name(); }
    struct Heard {
        std::string name;
        std::int16_t kakeiNo;
        std::int16_t code;
    };
    // The relay's Code is kept as kakeiNo and its syori as code. The arguments come by reference
    // and are left unchanged, so listening does not alter what is announced.
    void KakeiboMeiNotify(std::string& sMessage, std::int16_t& Code, std::int16_t& syori) override {
        heard.push_back({sMessage, Code, syori});
    }
    std::vector<Heard> heard;
};

// A wizard page of another subsystem, as the page convention asks of it.
class FakePage : public forms::Form {
  public:
    explicit FakePage(std::string name) : Form(std::move(name)) {
        for (std::int16_t i = 0; i < 4; ++i) BtnNavi.add(i).setCaption(lifecycle::kNaviCaptions[i]);
        BtnNavi.connect(&forms::Control::Click, [this](std::int16_t i) {
            // Taken before uMode is cleared, because the target depends on both the step and the
            // button. The page unloads itself before the wizard is told where to go, so two pages
            // are not up together.
            const std::int16_t step = uMode;
            uMode = 0;
            unload();
            shell::SetNaviMode(lifecycle::NaviTarget(step, i));
        });
    }
    // The registered callback holds this page by pointer, so the page must outlive any wizard move
    // to that step.
    void registerAs(std::int16_t step) {
        shell::RegisterWizardPage(step, [this](forms::Form& wizard, std::int16_t mode) {
            uMode = mode;
            show(forms::kModeless, &wizard);
        });
    }
    // The step the wizard opened this page for, or 0 while it is not in use.
    std::int16_t uMode = 0;
    forms::ControlArray<forms::CommandButton> BtnNavi{*this, "BtnNavi"};
};

// The templates the build wrote beside the program.
inline std::string builtKakdef() {
    // The macro's folder must end in a separator, since the subfolder name is joined on directly.
    return std::string(LEDGRIX_PROGRAM_DIR) + "kakdef/";
}

class LifecycleTest : public shelltest::StartupTest {
  protected:
    LifecycleTest() {
        std::filesystem::create_directories(kakeiFolder());
        const std::string kakdef = progFolder() + "kakdef/";
        std::filesystem::create_directories(kakdef);
        // Tests delete, overwrite and change the permissions of templates, so they work on copies
        // and the build's own files stay as they are for the next test.
        for (const auto& e : std::filesystem::directory_iterator(builtKakdef()))
            std::filesystem::copy_file(e.path(), kakdef + e.path().filename().string());
        shell::gAppPath = progFolder();
        lifecycle::RegisterLifecycle();
        listener.ensureLoaded();
        shell::gKakeiboMeiNotify->Add(listener);
    }
    ~LifecycleTest() override {
        // The windows outlive a single test, apart from the listener, so one left open by a failed
        // test would still be loaded in the next. The listener goes last, after the windows that
        // might still announce something.
        for (forms::Form* f : {static_cast<forms::Form*>(&categories::theHimoku3()),
                               static_cast<forms::Form*>(&lifecycle::theSyokiSet()),
                               static_cast<forms::Form*>(&lifecycle::theNaviStart()),
                               static_cast<forms::Form*>(&lifecycle::theNavi()),
                               static_cast<forms::Form*>(&listener)}) {
            if (f->loaded()) f->unload();
        }
        categories::CloseHimoku();
        environment::ClosePack();
        environment::CloseRecycle();
        shell::gAppPath.clear();
    }

    std::string progFolder() const { return tmp / "prog/"; }
    std::string kakdef() const { return progFolder() + "kakdef/"; }
    // The unnumbered folder for the preview's working copies; ledger folders carry their number,
    // as in kakeibo1.
    std::string scratch() const { return kakeiFolder() + "kakeibo/"; }

    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool sameFile(const std::string& a, const std::string& b) const {
        // bytesOf() gives an empty string for a file it cannot open, so without the exists()
        // checks two missing files would count as the same.
        return exists(a) && exists(b) && bytesOf(a) == bytesOf(b);
    }
    static std::string iniValue(const std::string& section, const std::string& key,
                                const std::string& file) {
        return ini::ReadIniStr(section, key, "", 256, file);
    }

    // The registry's ledgers, by number.
    static std::vector<int> ledgerNumbers() {
        std::vector<int> numbers;
        for (const data::KankyouRec& r : data::ReadKankyouList()) numbers.push_back(r.kakeiNo);
        return numbers;
    }

    LedgerListener listener;
};

}  // namespace lifecycletest
