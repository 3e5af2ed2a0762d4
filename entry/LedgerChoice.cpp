#include "entry/LedgerChoice.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Runtime.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"

namespace entry {

int LedgerIndex(const forms::ComboBox& list, std::int16_t code) {
    for (int i = 0; i < list.listCount(); ++i)
        if (list.itemData(i) == code) return i;
    return -1;
}

int AddLedgerEntry(forms::ComboBox& list, const std::string& name, std::int16_t code) {
    const int at = list.listCount() > 0 ? list.listCount() - 1 : 0;
    list.addItem(name, at);
    list.setItemData(list.newIndex(), code);
    return at;
}

void SelectLedgerQuietly(forms::ComboBox& list, int index, std::int16_t& quiet) {
    quiet = 1;
    list.setListIndex(index);
    quiet = 0;
}

void SwitchLedger(const LedgerSwitch& book) {
    const int chosen = book.list.listIndex();
    if (chosen < 0 || chosen == book.openIndex || book.quiet == 1) return;
    auto ledger = static_cast<std::int16_t>(book.list.itemData(chosen));
    // A box answered by the program's end may have closed the view
    // meanwhile: its list is then left as it is.
    const auto keepOpenLedger = [&] {
        if (book.view.loaded()) SelectLedgerQuietly(book.list, book.openIndex, book.quiet);
    };
    if (!book.save()) {
        keepOpenLedger();
        return;
    }
    if (book.leaving) book.leaving();
    const std::string key = book.view.name();
    shell::gSubForms->AllClose(key);
    if (forms::Form* card = forms::runtime().findForm("frmSuitouDialog");
        card != nullptr && card->loaded())
        card->unload();
    shell::gSubForms->AllClose("");
    if (ledger == -1) {
        const auto& show = shell::setupWindows().showNewLedgerWizard;
        if (book.wizard) book.wizard(static_cast<bool>(show));
        if (!show) {
            // No wizard will report back: the open ledger stays chosen.
            SelectLedgerQuietly(book.list, book.openIndex, book.quiet);
            return;
        }
        show(shell::gFrmMain != nullptr ? static_cast<forms::Form&>(*shell::gFrmMain) : book.view);
        return;
    }
    // Every ledger but the open one asks its password. The books' LoadFlg
    // cannot be the rule: the cash book's is 0 for as long as its wizard is
    // up, and the wizard leaves the list free, so that a ledger chosen
    // meanwhile would open unasked. The bank book's is 1 whenever its list
    // can switch, so that it asks the same.
    if (ledger != book.openLedger && shell::FncPassCheck(1, ledger, &book.view) != 0) {
        keepOpenLedger();
        return;
    }
    shell::CloseAllFiles();
    if (shell::FncKakeiOpen(ledger) != 0) {
        // The refusal has been told and the current mark has not moved: the
        // book's own ledger opens again and stays chosen.
        std::int16_t current = -1;
        shell::FncKakeiOpen(current);
        keepOpenLedger();
        return;
    }
    book.openIndex = static_cast<std::int16_t>(book.list.listIndex());
    book.opened();
}

}  // namespace entry
