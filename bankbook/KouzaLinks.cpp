/*
 * Points the shared hooks at the real windows, so the bank book's view can open them without
 * including their headers; RegisterBankbook runs this before it registers the view.
 */
#include "accounts/itiran3_frm.h"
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
    h.showTransferPicker = [](forms::Form& owner, int16_t mode, int16_t item, int16_t kouza,
                              int16_t counter) {
        accounts::itiran3_frm& w = accounts::theItiran3();
        w.ensureLoaded();
        // Accounts and owner go in before the show: being modal, it returns only once the window
        // has closed.
        w.SetMode(mode, item, kouza, counter);
        w.SetForm(owner);
        w.show(forms::kModal, &owner);
    };
}

}  // namespace bankbook
