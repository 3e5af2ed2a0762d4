// Where the cash book, the ledger opening and the main window reach the entry
// card, the column tables and the shared lists.
#include "cashbook/SuitouHooks.h"
#include "entry/Entry.h"
#include "entry/basNarabi.h"
#include "entry/basSuitouInput.h"
#include "entry/frmSuitouDialog.h"
#include "shell/ShellHooks.h"
#include "shell/basMain.h"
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

}  // namespace

void RegisterEntry() {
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
