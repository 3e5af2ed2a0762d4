#pragma once
// Where the bank book reaches windows of other folders that it opens on a
// line: the entry card, the category search and the transfer window.
// RegisterBankbook points each hook at the real window; an empty one opens
// nothing. The category, unit, remark and account windows are reached through
// the cash book's hooks, which open them the same way for both ledgers.
#include <cstdint>
#include <functional>

#include "data/basSuitou.h"

namespace forms {
class Form;
}

namespace bankbook {

struct KouzaHooks {
    // The entry card frmSuitouDialog for the account ledger (ProSuitouType 1)
    // with the line in the hand-over buffer, the account shown (0 all) and the
    // month's first and last day; modeless, owned by the main window. The
    // line comes back through the view's SuitouDialogNotify.
    std::function<void(forms::Form& owner, const data::SuitouLine& line,
                       const data::SuitouSubLine& sub, int16_t bankCode, int32_t from, int32_t to)>
        showSuitouDialog;
    // The category search Search_frm for the account shown (0 all), modeless;
    // a hit comes back through the view's SearchResult.
    std::function<void(forms::Form& owner, int16_t bankCode)> showSearch;
    // The transfer window itiran3_frm, modal: mode 1 fixes the own account,
    // item 5 or 6 says which side it is, then the own and the other account.
    // The pair comes back through the view's Kouza2Notify.
    std::function<void(forms::Form& owner, int16_t mode, int16_t item, int16_t kouza,
                       int16_t counter)>
        showTransferPicker;
};

KouzaHooks& kouzaHooks();
// Back to the defaults (tests).
void ResetKouzaHooks();
// Points the hooks at the entry card, the search and the transfer window.
void LinkEntryWindows();

}  // namespace bankbook
