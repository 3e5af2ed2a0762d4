// Where the cash book, the ledger opening and the main window reach the entry
// card, the column tables and the shared lists.
#include "accounts/SetCredit_frm.h"
#include "accounts/SetKouza_Frm.h"
#include "accounts/itiran3_frm.h"
#include "cashbook/SuitouHooks.h"
#include "categories/Himoku3.h"
#include "categories/Links.h"
#include "categories/tani_frm.h"
#include "entry/Entry.h"
#include "entry/SuitouDialogHooks.h"
#include "entry/basNarabi.h"
#include "entry/basSuitouInput.h"
#include "entry/frmSuitouDialog.h"
#include "shell/ShellHooks.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmMain.h"

namespace entry {

namespace {

// The cash book's pick lists from the shared caches, reloaded first.
std::vector<cashbook::PickEntry> picks(void (*load)(), void (*get)(PickList&, std::int32_t&)) {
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
    SetDialogLine(line, sub);
    frmSuitouDialog& card = theSuitouDialog();
    card.setProSuitouType(0);
    card.setProFrDate(from);
    card.setProToDate(to);
    card.SetForm(owner);
    // Shown once the line is on it, so that its activation gives the focus
    // by the line's edit flag.
    card.ensureLoaded();
    card.SubDispSuitou();
    card.show(forms::kModeless, shell::gFrmMain);
}

// The positions and shown marks of the columns the main window lists at
// shut-down.
void columnLists(std::vector<shell::LedgerHooks::Column>& cash,
                 std::vector<shell::LedgerHooks::Column>& account) {
    auto list = [](std::int16_t view, std::initializer_list<const char*> captions,
                   std::vector<shell::LedgerHooks::Column>& out) {
        out.clear();
        for (const char* caption : captions) {
            const ColumnDef* c = FindColumn(view, caption);
            shell::LedgerHooks::Column column;
            if (c != nullptr) {
                column.position = static_cast<std::int16_t>(c->position);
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
        return w.loaded() ? &w.treTekiyou : nullptr;
    };
    h.unloadHimoku = [] {
        if (categories::theHimoku3().loaded()) categories::theHimoku3().unload();
    };
    h.showCreditRegister = [](forms::Form& card) {
        accounts::SetCredit_frm& w = accounts::theSetCredit();
        w.setHensyu(2);
        w.show(forms::kModeless, &card);
        w.setHensyu(0);
        return true;
    };
    h.showKouzaRegister = [](forms::Form& card, const std::string& flag, bool editType) {
        accounts::KouzaRegisterOpening how;
        how.hensyu = 2;
        how.kouzaFlag = flag == "1" ? 1 : 0;
        how.editType = editType ? -1 : 0;
        accounts::OpenKouzaRegister(how, &card, forms::kModeless);
        return true;
    };
    h.showTransferPicker = [](forms::Form& card, std::int16_t mode, std::int16_t code1,
                              std::int16_t kouza, std::int16_t counter) {
        accounts::itiran3_frm& w = accounts::theItiran3();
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
        if (show) {
            show(card);
        } else {
            shell::FncMsgBox("この画面はまだ用意されていません。", 48, "");
        }
        return false;
    };
}

}  // namespace

void RegisterEntry() {
    linkCardWindows();
    shell::LedgerHooks& ledger = shell::ledgerHooks();
    ledger.readColumns = [] {
        SetNarabiDefault();
        ReadNarabi(kViewSuitou);
        ReadNarabi(kViewKouza);
    };
    ledger.columnLists = columnLists;

    cashbook::SuitouHooks& cash = cashbook::suitouHooks();
    cash.showSuitouDialog = openOnCashbook;
    cash.getDialogLine = GetDialogLine;
    cash.taniList = [] { return picks(LoadTaniList, GetTaniList); };
    cash.bikouList = [] { return picks(LoadBikouList, GetBikouList); };
    cash.packList = [] { return picks(LoadPackList, GetPackList); };
}

}  // namespace entry
