#include "bankbook/KouzaHooks.h"
#include "entry/Search_frm.h"
#include "entry/frmSuitouDialog.h"

namespace bankbook {

void LinkEntryWindows() {
    KouzaHooks& h = kouzaHooks();
    h.showSuitouDialog = [](forms::Form& owner, const data::SuitouLine& line,
                            const data::SuitouSubLine& sub, int16_t bankCode, int32_t from,
                            int32_t to) {
        entry::OpenSuitouDialog(owner, line, sub, 1, bankCode, from, to);
    };
    h.showSearch = [](forms::Form& owner, int16_t bankCode) { entry::ShowSearch(owner, bankCode); };
}

}  // namespace bankbook
