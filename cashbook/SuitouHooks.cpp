/*
 * Builds the table of callbacks through which the cash book reaches other subsystems, and hands
 * out one shared copy of it. The table is made on first use; callers may then overwrite entries in
 * place, and a reset puts the starting set back. Data lookups start out bound to working routines,
 * while several window hooks start as stubs that do nothing.
 */
#include "cashbook/SuitouHooks.h"

#include <limits>

#include <cctype>
#include "aggregation/basSyukei.h"
#include "cashbook/SuitouLinks.h"
#include "categories/basMaster.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitou.h"
#include "data/basTable.h"
#include "platform/forms/Runtime.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"

namespace cashbook {

namespace {

// A window registered in gSubForms whose name, in lower case, is lowerName.
forms::Form* SubFormNamed(const std::string& lowerName) {
    if (!shell::gSubForms.exists()) return nullptr;
    for (int16_t i = 1; i <= shell::gSubForms->COUNT(); ++i) {
        forms::Form* f = shell::gSubForms->Item(i);
        if (f == nullptr) continue;
        std::string name = f->name();
        // The cast to unsigned char matters where char is signed: tolower is undefined for the
        // negative values that bytes above 127 would give.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == lowerName) return f;
    }
    return nullptr;
}

// showSuitouDialog, showSearch, showSetteiHub and showPullDateChk stay unset here, so callers must
// test them first: calling an empty std::function throws.
SuitouHooks defaults() {
    SuitouHooks h;
    h.himokuName = FncGetHimokuName;
    h.syukeiGenkin = [](int32_t date, int32_t& out, int32_t& in) {
        aggregation::SyukeiGenkin(date, out, in);
    };
    h.summaryHimoku = LedgerSummaryHimoku;
    h.syukeiHimoku = EngineSyukeiHimoku;
    h.syukeiKyuyoLine = EngineSyukeiKyuyoLine;
    h.yosanOf = BudgetsOf;
    h.writePullDateList = [] {
        // Looked up at each call, so a ledger hook registered after this table was built still
        // takes effect.
        if (shell::ledgerHooks().writePullDateList) shell::ledgerHooks().writePullDateList();
    };
    h.loadHimokuList = [] {};
    h.showHimokuList = [](forms::Form&) {};
    h.hideHimokuList = [] {};
    h.isSearchOpen = [] { return SubFormNamed("search_frm") != nullptr; };
    h.closeSearch = [] {
        if (forms::Form* search = SubFormNamed("search_frm")) search->unload();
    };
    h.unloadSuitouDialog = [] {
        forms::Form* dialog = forms::runtime().findForm("frmSuitouDialog");
        if (dialog != nullptr && dialog->loaded()) dialog->unload();
    };
    h.himokuCandidates = HimokuCandidates;
    h.taniList = TaniPickList;
    h.packList = PackPickList;
    h.bikouList = BikouPickList;
    h.addBikou = [](const std::string& text) { return categories::FncAddBikou(text, 30); };
    h.packText = PackText;
    h.showCalculator = ShowCalculator;
    h.showDatePicker = ShowDatePicker;
    h.unloadDatePicker = UnloadDatePicker;
    h.showBunkatu = [](forms::Form&, int16_t, int16_t) {};
    h.registerHimoku = [](forms::Form&, const std::string&) {};
    h.showRegister = [](forms::Form&, RegisterKind, const std::string&) {};
    h.getDialogLine = [](data::SuitouLine&, data::SuitouSubLine&) {};
    return h;
}

}  // namespace

SuitouHooks& suitouHooks() {
    static SuitouHooks hooks = defaults();
    return hooks;
}

void ResetSuitouHooks() {
    // Assigning into the same object keeps earlier references valid, but drops whatever
    // LinkCategoryWindows had installed.
    suitouHooks() = defaults();
}

}  // namespace cashbook
