// The accounts folder's links to windows other folders own: the cash book
// opens the payment plan, and the card statement picks its categories in the
// category window.
#include "accounts/AccountsLinks.h"

#include "accounts/Bunkatu_frm.h"
#include "accounts/CreditHooks.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Himoku3.h"

namespace accounts {

void LinkAccountWindows() {
    cashbook::suitouHooks().showBunkatu = [](forms::Form& owner, int16_t revoFlag,
                                             int16_t henkouFlag) {
        std::function<void(int16_t)> action;
        if (auto* view = dynamic_cast<cashbook::frmSuitouG*>(&owner))
            action = [view](int16_t v) { view->setAction(v); };
        ShowBunkatu(owner, revoFlag, henkouFlag, std::move(action));
    };
    creditHooks().showExpensePicker = [](forms::Form& owner) {
        categories::Himoku3& w = categories::theHimoku3();
        w.setHensyu(0);
        w.ensureLoaded();
        w.opt(0).setEnabled(false);
        w.opt(2).setEnabled(false);
        w.opt(1).setValue(true);
        w.show(forms::kModeless, &owner);
    };
}

}  // namespace accounts
