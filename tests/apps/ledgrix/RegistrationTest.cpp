// The program's own registration reaches every built window that another
// folder links to, and a link to a window not built yet says so instead of
// doing nothing: started like the program, no test installing a hook.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounts/CreditHooks.h"
#include "apps/ledgrix/Subsystems.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Links.h"
#include "entry/SuitouDialogHooks.h"
#include "environment/Pack_frm.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "postings/KyuyoHooks.h"
#include "shell/frmMain.h"
#include "tests/shell/StartupFixture.h"

namespace {

class Registration : public shelltest::StartupTest {
  protected:
    Registration() {
        cashbook::ResetSuitouHooks();
        categories::ResetLinks();
        accounts::ResetCreditHooks();
    }
    ~Registration() override {
        for (const char* name :
             {"Himoku3", "tani_frm", "frmBikouSet", "SetCredit_frm", "frmNumpad", "frmCal"}) {
            forms::Form* f = forms::runtime().findForm(name);
            if (f != nullptr && f->loaded()) f->unload();
        }
        if (shell::gFrmMain != nullptr && shell::gFrmMain->loaded()) {
            int16_t cancel = 0;
            shell::gHozonMode = 0;
            shell::gFrmMain->FrmUnLoad(cancel);
        }
        cashbook::ResetSuitouHooks();
        categories::ResetLinks();
        accounts::ResetCreditHooks();
    }

    cashbook::frmSuitouG& view() {
        auto* f = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
        EXPECT_NE(f, nullptr);
        return *f;
    }

    static void storePackKind(int16_t code, const std::string& name) {
        using namespace environment;
        gPackType = kPackKind;
        gPackCode = code;
        gPackName = name;
        gPackTani = "本";
        gPackRecycle = "";
        gPackCO2 = 0;
        gPackNOx = 0;
        gPackCode1 = gPackCode2 = gPackCode3 = 0;
        gPackWeight = 0;
        WritePack();
        ASSERT_EQ(data::gBtrStat, 0);
    }
};

TEST_F(Registration, EveryLinkToABuiltWindowReachesIt) {
    addKakeibo(1, "我が家", true);
    ledgrix::RegisterSubsystems();
    startMain();
    cashbook::frmSuitouG& owner = view();
    cashbook::SuitouHooks& cash = cashbook::suitouHooks();

    // Windows shown modally: the script sees the window of that name come up.
    struct Modal {
        const char* what;
        const char* form;
        std::function<void()> open;
    };
    const std::vector<Modal> modal = {
        {"category register", "Himoku3", [&] { cash.registerHimoku(owner, "食費"); }},
        {"unit register", "tani_frm",
         [&] { cash.showRegister(owner, cashbook::RegisterKind::Tani, "本"); }},
        {"card register", "SetCredit_frm",
         [&] { cash.showRegister(owner, cashbook::RegisterKind::Credit, "カード"); }},
        {"remark register", "frmBikouSet",
         [&] { cash.showRegister(owner, cashbook::RegisterKind::Bikou, "メモ"); }},
        {"account register", "SetKouza_Frm",
         [&] { cash.showRegister(owner, cashbook::RegisterKind::Kouza, "みずほ"); }},
        {"asset account register", "SetKouza_Frm",
         [&] { cash.showRegister(owner, cashbook::RegisterKind::Asset, "定期"); }},
    };
    for (const Modal& m : modal) {
        bool reached = false;
        driver.onModal(m.form, [&](forms::Form& f) {
            reached = true;
            f.unload();
        });
        m.open();
        EXPECT_TRUE(reached) << m.what;
        EXPECT_EQ(driver.pendingModalScripts(), 0u) << m.what;
    }

    // Windows shown modeless beside the cash book.
    struct Modeless {
        const char* what;
        const char* form;
        std::function<void()> open;
    };
    const std::vector<Modeless> modeless = {
        {"category list", "Himoku3", [&] { cash.showHimokuList(owner); }},
        {"calculator", "frmNumpad", [&] { cash.showCalculator(owner, "120", 10); }},
        {"date picker", "frmCal", [&] { cash.showDatePicker(owner, rt::DateSerial(2002, 6, 1)); }},
        {"account register from the entry card", "SetKouza_Frm",
         [&] { entry::suitouDialogHooks().showKouzaRegister(owner, "1", false); }},
        {"salary set-up from the slip's tool", "frmKyuyoSet",
         [&] { postings::kyuyoHooks().showKyuyoSet(owner, 0, 0); }},
    };
    for (const Modeless& m : modeless) {
        m.open();
        EXPECT_TRUE(shown(m.form)) << m.what;
        forms::runtime().findForm(m.form)->unload();
    }
    EXPECT_EQ(driver.shownBoxes().size(), 0u);
}

TEST_F(Registration, ThePackagingKindsReachTheCategoryWindowAndTheCashBook) {
    addKakeibo(1, "我が家", true);
    ledgrix::RegisterSubsystems();
    startMain();
    storePackKind(1, "ペットボトル");
    storePackKind(2, "缶");

    ASSERT_TRUE(categories::Links().packKinds);
    std::vector<std::string> kinds;
    for (const categories::PackKind& k : categories::Links().packKinds())
        kinds.push_back(std::to_string(k.code) + rt::Trim(k.name));
    EXPECT_EQ(kinds, (std::vector<std::string>{"1ペットボトル", "2缶"}));

    std::vector<std::string> picks;
    for (const cashbook::PickEntry& e : cashbook::suitouHooks().packList())
        picks.push_back(std::to_string(e.code) + e.name);
    EXPECT_EQ(picks, kinds);

    EXPECT_TRUE(categories::Links().openPackFiles);
    EXPECT_TRUE(categories::Links().closePackFiles);
}

TEST_F(Registration, TheCashBookAndTheCategoryWindowOpenThePackagingKinds) {
    addKakeibo(1, "我が家", true);
    ledgrix::RegisterSubsystems();
    startMain();
    cashbook::frmSuitouG& owner = view();
    struct Opener {
        const char* what;
        std::function<void()> open;
        const char* nameBox;  // what the opener typed goes into the name box
    };
    const std::vector<Opener> openers = {
        {"the category window's link", [&] { categories::Links().showPackEditor(owner, ""); }, ""},
        {"the cash book's register",
         [&] {
             cashbook::suitouHooks().showRegister(owner, cashbook::RegisterKind::Pack, "トレー");
         },
         "トレー"},
    };
    for (const auto& [what, open, nameBox] : openers) {
        bool shown = false;
        driver.onModal(environment::thePackFrm(), [&, nameBox = nameBox](forms::Form& w) {
            shown = true;
            EXPECT_EQ(w.caption(), "容器包装の種類");
            EXPECT_EQ(environment::thePackFrm().Text1.text(), nameBox);
            w.unload();
        });
        open();
        EXPECT_TRUE(shown) << what;
    }
}

}  // namespace
