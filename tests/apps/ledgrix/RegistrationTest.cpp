// The program's own registration reaches every built window that another
// folder links to, and leaves no link empty: an empty one does nothing when
// the user asks for it. Started like the program, no test installing a hook.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounts/CreditHooks.h"
#include "aggregation/GraphHooks.h"
#include "aggregation/SyukeiHooks.h"
#include "apps/ledgrix/Subsystems.h"
#include "bankbook/KouzaHooks.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Links.h"
#include "entry/SearchHooks.h"
#include "entry/SuitouDialogHooks.h"
#include "entry/SuitouSetHooks.h"
#include "environment/KankyoHooks.h"
#include "environment/Pack_frm.h"
#include "environment/eco.h"
#include "envreports/SyukeiHooks.h"
#include "lifecycle/frmNavi.h"
#include "platform/base/Bytes.h"
#include "postings/JidouHooks.h"
#include "postings/KyuyoHooks.h"
#include "postings/KyuyoSetHooks.h"
#include "shell/ShellHooks.h"
#include "shell/frmMain.h"
#include "tests/shell/StartupFixture.h"
#include "utility/Utility.h"
#include "utility/UtilityHooks.h"

namespace {

// Checks that one call of the program's registration joins the separately built folders through
// their tables of links. The fixture starts each test with three of those tables reset and, at the
// end, closes windows before it resets them again. The tests register first, then start the main
// window where they need live forms, and call links taken from the tables as a window would. Two
// tests open windows through links, one only looks whether each listed link is filled, and one
// writes packaging records and reads them back through two folders' links.
class Registration : public shelltest::StartupTest {
  protected:
    // The tables are reached through functions and outlive a single test, so what an earlier test
    // registered could otherwise make a missing registration pass. Registration is left to each
    // test, which has to call it after this point.
    Registration() {
        cashbook::ResetSuitouHooks();
        categories::ResetLinks();
        accounts::ResetCreditHooks();
    }
    // Takes down in the order the parts depend on each other: the windows opened beside the main
    // one, then the main window, then the links. The name list covers windows that a test stopped
    // halfway may have left open.
    ~Registration() override {
        for (const char* name :
             {"Himoku3", "tani_frm", "frmBikouSet", "SetCredit_frm", "frmNumpad", "frmCal"}) {
            forms::Form* f = forms::runtime().findForm(name);
            // A name is looked up in the runtime, so a window that was not created in this test
            // gives null, and one already unloaded by the test is passed over.
            if (f != nullptr && f->loaded()) f->unload();
        }
        // NoLinkIsLeftEmpty does not start the main window, so there may be nothing to unload
        // here.
        if (shell::gFrmMain != nullptr && shell::gFrmMain->loaded()) {
            int16_t cancel = 0;
            // Set before the unload so that a value left by the test does not reach it.
            shell::gHozonMode = 0;
            shell::gFrmMain->FrmUnLoad(cancel);
        }
        // Comes last so that a window unloading above still finds the links it was working with.
        // Resetting again also keeps this test's registrations from the tests that follow in the
        // same process.
        cashbook::ResetSuitouHooks();
        categories::ResetLinks();
        accounts::ResetCreditHooks();
    }

    // Finds the cash book by its form name and casts it, so it is to be called only after
    // startMain(). The check is an EXPECT because an ASSERT returns without a value, which a
    // function returning a reference cannot do.
    cashbook::frmSuitouG& view() {
        auto* f = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
        EXPECT_NE(f, nullptr);
        return *f;
    }

    // Writes one packaging kind through the global record fields, which WritePack() takes as its
    // input. Call it after startMain(), when a ledger is open.
    static void storePackKind(int16_t code, const std::string& name) {
        using namespace environment;
        // All the fields are assigned on each call, since they are globals: the second kind stored
        // would otherwise carry over whatever the first left. Only the code and the name differ
        // between calls.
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
        // A status of 0 means the write went through. The ASSERT leaves only this helper, so the
        // calling test goes on and its comparison of the lists fails as well.
        ASSERT_EQ(data::gBtrStat, 0);
    }
};

// Opens windows through the links in two rounds, because a modal link does not return until its
// window closes while a modeless one returns at once. The ledger and the registration both come
// before startMain(), so the main window starts with a current ledger and with its links in place.
TEST_F(Registration, EveryLinkToABuiltWindowReachesIt) {
    addKakeibo(1, "我が家", true);
    ledgrix::RegisterSubsystems();
    startMain();
    cashbook::frmSuitouG& owner = view();
    cashbook::SuitouHooks& cash = cashbook::suitouHooks();

    // Windows shown modally: the script sees the window of that name come up.
    struct Modal {
        // The label shown on failure. It tells apart cases that share a form, such as the two that
        // open SetKouza_Frm.
        const char* what;
        const char* form;
        std::function<void()> open;
    };
    // The lambdas hold owner and cash by reference, so they may run only while this test's main
    // window is up. The two account cases prove that the window is reached, not which kind it was
    // opened for.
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
        // The script has to be set before the link is called: the call stays in the window's modal
        // loop, and it is the script's unload that lets it return.
        driver.onModal(m.form, [&](forms::Form& f) {
            reached = true;
            f.unload();
        });
        m.open();
        EXPECT_TRUE(reached) << m.what;
        // A link that opened nothing leaves its script waiting. The account script, for example,
        // could then be taken by the asset case, which waits for the same form name.
        EXPECT_EQ(driver.pendingModalScripts(), 0u) << m.what;
    }

    // Windows shown modeless beside the cash book.
    struct Modeless {
        const char* what;
        const char* form;
        std::function<void()> open;
    };
    // The last two links come from the tables of the entry card and the salary slip, not from the
    // cash book's, though the cash book serves as owner for them too.
    const std::vector<Modeless> modeless = {
        {"category list", "Himoku3", [&] { cash.showHimokuList(owner); }},
        {"calculator", "frmNumpad", [&] { cash.showCalculator(owner, "120", 10); }},
        {"date picker", "frmCal", [&] { cash.showDatePicker(owner, rt::DateSerial(2002, 6, 1)); }},
        {"account register from the entry card", "SetKouza_Frm",
         [&] { entry::suitouDialogHooks().showKouzaRegister(owner, "1", false); }},
        {"salary set-up from the slip's tool", "frmKyuyoSet",
         [&] { postings::kyuyoHooks().showKyuyoSet(owner, 0, 0); }},
    };
    // Each window is unloaded before the next case, so that one still open cannot count as newly
    // shown. SetKouza_Frm was already up twice in the modal round.
    for (const Modeless& m : modeless) {
        m.open();
        EXPECT_TRUE(shown(m.form)) << m.what;
        forms::runtime().findForm(m.form)->unload();
    }
    // Covers both rounds: a link that answered with a message box on its way would be caught here
    // even if its window came up.
    EXPECT_EQ(driver.shownBoxes().size(), 0u);
}

// A link left empty does nothing when the user asks for it, so after the
// program's registration (and the utility's, which its program adds) none may
// be empty.
TEST_F(Registration, NoLinkIsLeftEmpty) {
    // No ledger and no main window are needed, because the links are only tested for being filled
    // and none is called.
    ledgrix::RegisterSubsystems();
    utility::RegisterUtility();
    const auto& cr = accounts::creditHooks();
    const auto& gr = aggregation::graphHooks();
    const auto& sy = aggregation::syukeiHooks();
    const auto& ko = bankbook::kouzaHooks();
    const auto& su = cashbook::suitouHooks();
    const auto& ca = categories::Links();
    const auto& se = entry::searchHooks();
    const auto& di = entry::suitouDialogHooks();
    const auto& hub = entry::suitouSetHooks();
    const auto& ka = environment::kankyoHooks();
    const auto& es = envreports::syukeiHooks();
    const auto& ji = postings::jidouHooks();
    const auto& ky = postings::kyuyoHooks();
    const auto& ks = postings::kyuyoSetHooks();
    const auto& sw = shell::setupWindows();
    const auto& lh = shell::ledgerHooks();
    const auto& ut = utility::utilityHooks();
    // Each entry takes its bool when the list is built, so both registrations have to come before
    // it. The list is kept by hand: a link added to one of the tables is checked only once it has
    // a line here.
    const std::vector<std::pair<const char*, bool>> links = {
        {"accounts.enableSetteiHub", bool(cr.enableSetteiHub)},
        {"accounts.showExpensePicker", bool(cr.showExpensePicker)},
        {"aggregation.showGraphPrint", bool(gr.showGraphPrint)},
        {"aggregation.showHimokuPicker", bool(sy.showHimokuPicker)},
        {"aggregation.showGraph", bool(sy.showGraph)},
        {"aggregation.showPrint", bool(sy.showPrint)},
        {"aggregation.showUchiwake", bool(sy.showUchiwake)},
        {"aggregation.showLineGraph", bool(sy.showLineGraph)},
        {"aggregation.showTrendPrint", bool(sy.showTrendPrint)},
        {"bankbook.showSuitouDialog", bool(ko.showSuitouDialog)},
        {"bankbook.showSearch", bool(ko.showSearch)},
        {"bankbook.showTransferPicker", bool(ko.showTransferPicker)},
        {"cashbook.himokuName", bool(su.himokuName)},
        {"cashbook.syukeiGenkin", bool(su.syukeiGenkin)},
        {"cashbook.summaryHimoku", bool(su.summaryHimoku)},
        {"cashbook.syukeiHimoku", bool(su.syukeiHimoku)},
        {"cashbook.syukeiKyuyoLine", bool(su.syukeiKyuyoLine)},
        {"cashbook.yosanOf", bool(su.yosanOf)},
        {"cashbook.writePullDateList", bool(su.writePullDateList)},
        {"cashbook.loadHimokuList", bool(su.loadHimokuList)},
        {"cashbook.showHimokuList", bool(su.showHimokuList)},
        {"cashbook.hideHimokuList", bool(su.hideHimokuList)},
        {"cashbook.isSearchOpen", bool(su.isSearchOpen)},
        {"cashbook.closeSearch", bool(su.closeSearch)},
        {"cashbook.unloadSuitouDialog", bool(su.unloadSuitouDialog)},
        {"cashbook.himokuCandidates", bool(su.himokuCandidates)},
        {"cashbook.taniList", bool(su.taniList)},
        {"cashbook.packList", bool(su.packList)},
        {"cashbook.bikouList", bool(su.bikouList)},
        {"cashbook.addBikou", bool(su.addBikou)},
        {"cashbook.packText", bool(su.packText)},
        {"cashbook.showCalculator", bool(su.showCalculator)},
        {"cashbook.showDatePicker", bool(su.showDatePicker)},
        {"cashbook.unloadDatePicker", bool(su.unloadDatePicker)},
        {"cashbook.showBunkatu", bool(su.showBunkatu)},
        {"cashbook.registerHimoku", bool(su.registerHimoku)},
        {"cashbook.showRegister", bool(su.showRegister)},
        {"cashbook.showSuitouDialog", bool(su.showSuitouDialog)},
        {"cashbook.showSearch", bool(su.showSearch)},
        {"cashbook.showSetteiHub", bool(su.showSetteiHub)},
        {"cashbook.showPullDateChk", bool(su.showPullDateChk)},
        {"cashbook.getDialogLine", bool(su.getDialogLine)},
        {"categories.packKinds", bool(ca.packKinds)},
        {"categories.showPackEditor", bool(ca.showPackEditor)},
        {"categories.openPackFiles", bool(ca.openPackFiles)},
        {"categories.closePackFiles", bool(ca.closePackFiles)},
        {"search.showHimokuPicker", bool(se.showHimokuPicker)},
        {"entry card.showHimokuDocked", bool(di.showHimokuDocked)},
        {"entry card.himokuTree", bool(di.himokuTree)},
        {"entry card.unloadHimoku", bool(di.unloadHimoku)},
        {"entry card.showCreditRegister", bool(di.showCreditRegister)},
        {"entry card.showKouzaRegister", bool(di.showKouzaRegister)},
        {"entry card.showTransferPicker", bool(di.showTransferPicker)},
        {"entry card.showTaniRegister", bool(di.showTaniRegister)},
        {"entry card.showPackRegister", bool(di.showPackRegister)},
        {"settings hub.showHimoku", bool(hub.showHimoku)},
        {"settings hub.showKouza", bool(hub.showKouza)},
        {"settings hub.showCredit", bool(hub.showCredit)},
        {"settings hub.showJidou", bool(hub.showJidou)},
        {"settings hub.showBikou", bool(hub.showBikou)},
        {"settings hub.showTani", bool(hub.showTani)},
        {"settings hub.ledgerNumber", bool(hub.ledgerNumber)},
        {"settings hub.showDatInit", bool(hub.showDatInit)},
        {"settings hub.showNendSime", bool(hub.showNendSime)},
        {"settings hub.showNendoChange", bool(hub.showNendoChange)},
        {"settings hub.showPullDateSet", bool(hub.showPullDateSet)},
        {"environment.showHimokuPicker", bool(ka.showHimokuPicker)},
        {"environment.hideHimokuPicker", bool(ka.hideHimokuPicker)},
        {"envreports.showExpensePicker", bool(es.showExpensePicker)},
        {"auto entries.showHimokuPicker", bool(ji.showHimokuPicker)},
        {"auto entries.hideHimoku", bool(ji.hideHimoku)},
        {"auto entries.showKouzaRegister", bool(ji.showKouzaRegister)},
        {"auto entries.showTransferPicker", bool(ji.showTransferPicker)},
        {"auto entries.showTaniRegister", bool(ji.showTaniRegister)},
        {"salary slip.showKyuyoSet", bool(ky.showKyuyoSet)},
        {"salary set-up.showKyuyoName", bool(ks.showKyuyoName)},
        {"salary set-up.showHimokuPicker", bool(ks.showHimokuPicker)},
        {"salary set-up.showKouzaPicker", bool(ks.showKouzaPicker)},
        {"salary set-up.showKouzaEditor", bool(ks.showKouzaEditor)},
        {"setup.backupWindow", bool(sw.backupWindow)},
        {"setup.showNewLedgerWizard", bool(sw.showNewLedgerWizard)},
        {"setup.showInitialSettings", bool(sw.showInitialSettings)},
        {"setup.dataVerUp", bool(sw.dataVerUp)},
        {"ledger.readColumns", bool(lh.readColumns)},
        {"ledger.columnLists", bool(lh.columnLists)},
        {"ledger.writePullDateList", bool(lh.writePullDateList)},
        {"utility.kojin", bool(ut.kojin)},
        {"utility.backupMenu", bool(ut.backupMenu)},
        {"utility.dataVerup", bool(ut.dataVerup)},
        {"utility.version", bool(ut.version)},
    };
    // EXPECT lets the loop run on, so one run names all the empty links and not just the first.
    for (const auto& [what, installed] : links) EXPECT_TRUE(installed) << what;
    for (int16_t tab = 0; tab < shell::kViewCount; ++tab)
        EXPECT_TRUE(shell::MainViewFactory(tab) || shell::SharedMainView(tab)) << "tab " << tab;
    // The steps up to the settings are the wizard's own.
    for (int16_t step = lifecycle::kStepSettings + 1; step <= shell::kWizardLastStep; ++step)
        EXPECT_TRUE(shell::WizardPageOf(step)) << "wizard step " << step;
}

// Stores two kinds and reads them back through the category window's link and the cash book's,
// which must give the same kinds in the same order.
TEST_F(Registration, ThePackagingKindsReachTheCategoryWindowAndTheCashBook) {
    addKakeibo(1, "我が家", true);
    ledgrix::RegisterSubsystems();
    startMain();
    storePackKind(1, "ペットボトル");
    storePackKind(2, "缶");

    // Stops the test before the link is called below.
    ASSERT_TRUE(categories::Links().packKinds);
    std::vector<std::string> kinds;
    // Code and name are joined into one string, so code 1 with ペットボトル becomes "1ペットボトル" and a name
    // paired with the wrong code shows up. The name is trimmed here, so padding from this link
    // does not matter.
    for (const categories::PackKind& k : categories::Links().packKinds())
        kinds.push_back(std::to_string(k.code) + rt::Trim(k.name));
    EXPECT_EQ(kinds, (std::vector<std::string>{"1ペットボトル", "2缶"}));

    std::vector<std::string> picks;
    // The name is used as it comes, without trimming, so this link has to deliver it free of
    // padding to match.
    for (const cashbook::PickEntry& e : cashbook::suitouHooks().packList())
        picks.push_back(std::to_string(e.code) + e.name);
    EXPECT_EQ(picks, kinds);

    // These two are only checked for being filled; this test does not call them.
    EXPECT_TRUE(categories::Links().openPackFiles);
    EXPECT_TRUE(categories::Links().closePackFiles);
}

// Both links must end at the same packaging window, and the name typed in the cash book must
// arrive there: トレー passed to showRegister is expected in Text1.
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
    // The window is recognised by its caption and its name box inside the script, while it is
    // still open.
    for (const auto& [what, open, nameBox] : openers) {
        // This local hides the fixture's shown() helper within the loop.
        bool shown = false;
        // The script is tied to the form object here, not to a form name. nameBox is copied in by
        // name because a structured binding cannot be captured by a plain reference default in
        // C++17.
        driver.onModal(environment::thePackFrm(), [&, nameBox = nameBox](forms::Form& w) {
            shown = true;
            EXPECT_EQ(w.caption(), "容器包装の種類");
            EXPECT_EQ(environment::thePackFrm().Text1.text(), nameBox);
            w.unload();
        });
        // Returns once the script has unloaded the window, so the flag can be read straight after.
        open();
        EXPECT_TRUE(shown) << what;
    }
}

}  // namespace
