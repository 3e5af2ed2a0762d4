// Where the cash book, the ledger opening and the main window reach the entry
// card, the column tables and the shared lists.
#include "accounts/CreditHooks.h"
#include "accounts/SetCredit_frm.h"
#include "accounts/SetKouza_Frm.h"
#include "accounts/itiran3_frm.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Himoku3.h"
#include "categories/Links.h"
#include "categories/frmBikouSet.h"
#include "categories/tani_frm.h"
#include "entry/Entry.h"
#include "entry/SearchHooks.h"
#include "entry/Search_frm.h"
#include "entry/SuitouDialogHooks.h"
#include "entry/SuitouSetHooks.h"
#include "entry/basNarabi.h"
#include "entry/basSuitouInput.h"
#include "entry/frmSuitouDialog.h"
#include "entry/frmSuitouSet.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmMain.h"

namespace entry {

namespace {

// The cash book's pick lists from the shared caches, reloaded first.
std::vector<cashbook::PickEntry> picks(void (*load)(), void (*get)(PickList&, std::int32_t&)) {
    // The load comes first on every call, so the list handed out reflects the reloaded cache. The
    // getter insists on a count, but the loop below goes by the list itself.
    load();
    PickList list;
    std::int32_t count = 0;
    get(list, count);
    std::vector<cashbook::PickEntry> out;
    for (const PickItem& item : list) out.push_back({item.code, item.name});
    return out;
}

void openOnCashbook(forms::Form& owner, const data::SuitouLine& line,
                    const data::SuitouSubLine& sub, std::int32_t from, std::int32_t to) {
    // The two zeros fill the parameters that the cash book's hook does not have, which is what
    // lets this function fit the hook's five-argument signature.
    OpenSuitouDialog(owner, line, sub, 0, 0, from, to);
}

// The positions and shown marks of the columns the main window lists at
// shut-down.
void columnLists(std::vector<shell::LedgerHooks::Column>& cash,
                 std::vector<shell::LedgerHooks::Column>& account) {
    // Results are matched to captions by position alone, so the order of each caption list is part
    // of the contract with the main window. The account list has 残高 in sixth place, which moves
    // 購入量 and those after it one place down from the cash list.
    auto list = [](std::int16_t view, std::initializer_list<const char*> captions,
                   std::vector<shell::LedgerHooks::Column>& out) {
        out.clear();
        for (const char* caption : captions) {
            const ColumnDef* c = FindColumn(view, caption);
            // A caption that FindColumn does not know still yields an entry with the default
            // values; skipping it would shift the entries after it.
            shell::LedgerHooks::Column column;
            if (c != nullptr) {
                column.position = static_cast<std::int16_t>(c->position);
                // A column of width 0 counts as hidden.
                column.shown = c->width != 0;
            }
            out.push_back(column);
        }
    };
    list(kViewSuitou,
         {"日付", "費目", "収入", "支出", "ｸﾚｼﾞｯﾄ･口座", "購入量", "単位", "備考", "容器包装",
          "容器数"},
         cash);
    list(kViewKouza,
         {"日付", "費目", "収入", "支出", "口座", "残高", "購入量", "単位", "備考", "容器包装",
          "容器数"},
         account);
}

void linkCardWindows() {
    SuitouDialogHooks& h = suitouDialogHooks();
    // The mode and position are set before ensureLoaded, so they are in place if the window loads
    // here. The tree is copied after it, when the window's own tree exists, and before show, so
    // the window appears with the nodes already open.
    h.showHimokuDocked = [](forms::TreeView& tree, std::int16_t kind, std::int32_t top,
                            std::int32_t left) {
        categories::Himoku3& w = categories::theHimoku3();
        w.setHensyu(1);
        w.setProDialogMode(1);
        w.setProWindowTop(top);
        w.setProWindowLeft(left);
        w.ensureLoaded();
        w.SubSetTreTekiyou(tree, kind);
        w.show(forms::kModeless, shell::gFrmMain);
        return true;
    };
    h.himokuTree = []() -> forms::TreeView* {
        categories::Himoku3& w = categories::theHimoku3();
        // The window object exists even while unloaded, so callers get its tree just while it is
        // loaded and have to test for nullptr.
        return w.loaded() ? &w.treTekiyou : nullptr;
    };
    h.unloadHimoku = [] {
        if (categories::theHimoku3().loaded()) categories::theHimoku3().unload();
    };
    h.showCreditRegister = [](forms::Form& card) {
        accounts::SetCredit_frm& w = accounts::theSetCredit();
        w.setHensyu(2);
        w.show(forms::kModeless, &card);
        // A modeless show returns while the window is still up, so the mode goes back to 0 right
        // after opening and not when the register closes.
        w.setHensyu(0);
        return true;
    };
    h.showKouzaRegister = [](forms::Form& card, const std::string& flag, bool editType) {
        accounts::KouzaRegisterOpening how;
        how.hensyu = 2;
        how.kouzaFlag = flag == "1" ? 1 : 0;
        // The flag travels as -1 for true and 0 for false, not as 1.
        how.editType = editType ? -1 : 0;
        accounts::OpenKouzaRegister(how, &card, forms::kModeless);
        return true;
    };
    h.showTransferPicker = [](forms::Form& card, std::int16_t mode, std::int16_t code1,
                              std::int16_t kouza, std::int16_t counter) {
        accounts::itiran3_frm& w = accounts::theItiran3();
        // Loaded before SetMode and SetForm, so that a load triggered later by show cannot come
        // after them. The show is modal, so this hook returns once the picker has closed.
        w.ensureLoaded();
        w.SetMode(mode, code1, kouza, counter);
        w.SetForm(card);
        w.show(forms::kModal, &card);
    };
    h.showTaniRegister = [](forms::Form& card) {
        categories::tani_frm& w = categories::theTaniFrm();
        w.setHensyu(1);
        w.show(forms::kModeless, &card);
        w.btn1.setEnabled(false);
        w.setHensyu(1);
        return true;
    };
    h.showPackRegister = [](forms::Form& card) {
        // The packaging window is shown modally: by the time it returns its
        // notices have come, so the card is not left disabled.
        const auto& show = categories::Links().showPackEditor;
        if (show) show(card, "");
        return false;
    };
}

// The hub is opened by the cash book alone; its registers report their
// changes straight to it through their relays.
cashbook::frmSuitouG* cashView(forms::Form& owner) {
    // Gives nullptr for an owner that is not the cash book; the callers below then skip the relay,
    // and the window opens all the same.
    return dynamic_cast<cashbook::frmSuitouG*>(&owner);
}

void linkSetteiHub() {
    SuitouSetHooks& h = suitouSetHooks();
    h.showHimoku = [](forms::Form& hub, forms::Form& owner) {
        categories::Himoku3& w = categories::theHimoku3();
        // The same window object also serves the docked card window and the search picker.
        // Unloading it first makes the hub start from a fresh load instead of taking over a window
        // left open in another mode.
        if (w.loaded()) w.unload();
        if (cashbook::frmSuitouG* view = cashView(owner)) shell::gHimokuNotify->Add(*view);
        w.SetForm(hub);
        w.setHensyu(1);
        w.ensureLoaded();
        // The button is disabled after ensureLoaded, since a load that came later could set it up
        // anew.
        w.btn(0).setEnabled(false);
        w.show(forms::kModeless, &hub);
        return true;
    };
    h.showKouza = [](forms::Form& hub, forms::Form& owner) {
        if (cashbook::frmSuitouG* view = cashView(owner)) shell::gKouzaNotify->Add(*view);
        accounts::KouzaRegisterOpening how;
        how.hensyu = 1;
        how.kouzaFlag = 0;
        how.editType = -1;
        accounts::OpenKouzaRegister(how, &hub, forms::kModeless);
        return true;
    };
    h.showCredit = [](forms::Form& hub, forms::Form& owner) {
        accounts::SetCredit_frm& w = accounts::theSetCredit();
        if (w.loaded()) w.unload();
        if (cashbook::frmSuitouG* view = cashView(owner)) shell::gCreditNotify->Add(*view);
        w.setHensyu(1);
        // Loaded here, so that what the hub sets after this is not undone
        // by the window's own load.
        w.ensureLoaded();
        w.show(forms::kModeless, &hub);
        return true;
    };
    h.showBikou = [](forms::Form& hub, forms::Form& owner) {
        categories::frmBikouSet& w = categories::theBikouSet();
        if (w.loaded()) w.unload();
        w.SetForm(owner);
        w.setHensyu(1);
        w.show(forms::kModal, &hub);
    };
    h.showTani = [](forms::Form& hub, forms::Form& owner) {
        categories::tani_frm& w = categories::theTaniFrm();
        if (w.loaded()) w.unload();
        // The view joins the relay before the modal show below, which does not return until the
        // list closes; added afterwards, it would miss the changes made meanwhile.
        if (cashbook::frmSuitouG* view = cashView(owner)) shell::gTaniNotify->Add(*view);
        w.setHensyu(1);
        w.ensureLoaded();
        w.btn1.setEnabled(false);
        w.show(forms::kModal, &hub);
    };
    // Returns the number stored with the selected list entry, not its position. 0 stands for both
    // an owner that is not the cash book and a list with nothing selected.
    h.ledgerNumber = [](forms::Form& owner) -> std::int16_t {
        cashbook::frmSuitouG* view = cashView(owner);
        if (view == nullptr) return 0;
        const int at = view->cmbKSel.listIndex();
        return at >= 0 ? static_cast<std::int16_t>(view->cmbKSel.itemData(at)) : std::int16_t{0};
    };
    // The hub disables itself while a modeless register is up, and this gives the credit register
    // a way to enable it again. The loaded test keeps the call from acting on a hub that has
    // already gone.
    accounts::creditHooks().enableSetteiHub = [] {
        frmSuitouSet& hub = theSuitouSet();
        if (hub.loaded()) hub.setEnabled(true);
    };
    cashbook::suitouHooks().showSetteiHub = ShowSetteiHub;
}

void linkSearch() {
    searchHooks().showHimokuPicker = [](forms::Form& owner) {
        categories::Himoku3& w = categories::theHimoku3();
        // Mode 0 is set at each opening because the card and the hub leave 1 in this shared
        // window.
        w.setHensyu(0);
        w.show(forms::kModeless, &owner);
    };
    cashbook::suitouHooks().showSearch = [](forms::Form& owner) { ShowSearch(owner, 0); };
}

}  // namespace

// Fills hook tables owned by other folders, so it has to run before a window there calls them.
// Running it again just assigns the same functions anew.
void RegisterEntry() {
    linkCardWindows();
    linkSetteiHub();
    linkSearch();
    shell::LedgerHooks& ledger = shell::ledgerHooks();
    ledger.readColumns = [] {
        // The defaults go in first and the two reads follow; in the other order the defaults would
        // replace what had been read.
        SetNarabiDefault();
        ReadNarabi(kViewSuitou);
        ReadNarabi(kViewKouza);
    };
    ledger.columnLists = columnLists;

    cashbook::SuitouHooks& cash = cashbook::suitouHooks();
    cash.showSuitouDialog = openOnCashbook;
    cash.getDialogLine = GetDialogLine;
    // Wrapped in a lambda so that the list is loaded when the cash book asks for it, not once at
    // registration.
    cash.taniList = [] { return picks(LoadTaniList, GetTaniList); };
    cash.bikouList = [] { return picks(LoadBikouList, GetBikouList); };
    cash.packList = [] { return picks(LoadPackList, GetPackList); };
}

}  // namespace entry
