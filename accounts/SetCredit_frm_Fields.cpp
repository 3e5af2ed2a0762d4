// The card register's fields: showing a card, emptying the fields, the
// account box with its way to the account register, and the account
// register's notices.
#include "accounts/CreditHooks.h"
#include "accounts/Seam.h"
#include "accounts/SetCredit_frm.h"
#include "accounts/SetKouza_Frm.h"
#include "accounts/basRevoFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basModalShow.h"

namespace accounts {
namespace {

std::string closedNote(const std::string& name) {
    return "(引落口座は解約口座｢" + rt::Trim(name) + "｣です)";
}

// Returns the first match. In the account box a search for 0 can therefore end at the edit item,
// which is why callers also compare the result with the last index.
int itemOf(const forms::ListControl& list, int32_t data) {
    for (int i = 0; i < list.listCount(); ++i)
        if (list.itemData(i) == data) return i;
    return -1;
}

}  // namespace

int16_t SetCredit_frm::selectedCode() const {
    const int at = List.listIndex();
    // 0 stands for no selection, and so it is also the code cardOfFields gives a card not yet
    // saved.
    return at >= 0 ? static_cast<int16_t>(List.itemData(at)) : 0;
}

void SetCredit_frm::List_Click() {
    const int at = List.listIndex();
    if (at < 0) return;
    CreditRec card;
    // The fields are emptied whether or not the read succeeds, so a card that cannot be read never
    // leaves the previous card's data on screen.
    const bool found = seam::creditReadEq(static_cast<int16_t>(List.itemData(at)), card) == 0;
    SubDataClear();
    SubRevoClear();
    if (!found) return;
    SubDataDisp(card);
    // Fetches the card's revolving terms by its code. This has to come after SubRevoClear, which
    // would otherwise overwrite the terms just read with empty ones.
    Credit2Key.clear();
    PutKeyI16(Credit2Key, 0, card.code);
    Credit2Key.setStoredKeyNumber(0);
    ReadEqCredit2();
    Btn(0).setEnabled(true);
    Check1.setValue(card.revo == 1 ? forms::kChecked : forms::kUnchecked);
    cmdRevo.setEnabled(card.revo == 1);
    // Has to come last: filling the fields can run handlers that call markChanged, and showing a
    // card is not an edit.
    mChanged = false;
}

void SetCredit_frm::SubDataDisp(const CreditRec& card) {
    txt.setText(rt::RTrim(card.name));
    const int account = itemOf(cmb1, card.kouza);
    // The edit item carries 0 too; it is never a card's account.
    if (account >= 0 && account < cmb1.listCount() - 1) {
        cmb1.setListIndex(account);
    } else {
        // The account is not in the box. If its name can still be looked up it is reported as
        // closed, otherwise as not found. The box stays without a selection, so unfilledField
        // makes the user choose another account before saving.
        std::string name;
        lblKouza.setCaption(data::FncGetKouzaName(1, card.kouza, name)
                                ? closedNote(name)
                                : "引落口座が見つかりません");
    }
    // Stored values count from 1 and list indexes from 0: closing day 25 selects index 24, payment
    // month 2 selects index 1. A value outside the list, such as 0, leaves the box empty.
    auto pick = [](forms::ComboBox& box, int16_t value) {
        if (value >= 1 && value <= box.listCount()) box.setListIndex(value - 1);
    };
    pick(cmb2(0), card.simeDay);
    pick(cmb2(1), card.payMonth);
    pick(cmb2(2), card.payDay);
}

void SetCredit_frm::SubDataClear() {
    txt.setText("");
    cmb1.setListIndex(-1);
    for (int16_t i = 0; i < 3; ++i) cmb2(i).setListIndex(-1);
    Check1.setValue(forms::kUnchecked);
    cmdRevo.setEnabled(false);
    lblKouza.setCaption("");
    mChanged = false;
}

void SetCredit_frm::SubRevoClear() {
    SetCredit2Vars(RevoTerms{});
}

forms::Control* SetCredit_frm::unfilledField() {
    const int account = cmb1.listIndex();
    if (rt::Trim(txt.text()).empty()) return &txt;
    // The edit item is an entry of the box but not an account, so it counts as unfilled.
    if (account < 0 || cmb1.list(account) == kKouzaEditItem) return &cmb1;
    for (int16_t i = 0; i < 3; ++i)
        if (cmb2(i).listIndex() < 0) return &cmb2(i);
    return nullptr;
}

void SetCredit_frm::refuse(const char* text, forms::Control* field) {
    shell::FncMsgBox(text, 0, "");
    if (field != nullptr && loaded() && visible() && field->effectivelyVisible() &&
        field->effectivelyEnabled())
        field->setFocus();
}

// Call this only after unfilledField has returned nullptr. With an empty box the day would come
// out as 0 (-1 + 1), and the account and month would be looked up at index -1.
CreditRec SetCredit_frm::cardOfFields() const {
    CreditRec card;
    card.code = selectedCode();
    card.name = rt::Trim(txt.text());
    card.kouza = static_cast<int16_t>(cmb1.itemData(cmb1.listIndex()));
    card.simeDay = static_cast<int16_t>(cmb2(0).listIndex() + 1);
    card.payMonth = static_cast<int16_t>(cmb2(1).itemData(cmb2(1).listIndex()));
    card.payDay = static_cast<int16_t>(cmb2(2).listIndex() + 1);
    card.revo = Check1.value() == forms::kChecked ? 1 : 0;
    return card;
}

void SetCredit_frm::cmb1_Click() {
    const int at = cmb1.listIndex();
    // While openKouzaRegister runs it moves the selection itself; without the flag, those moves
    // could open the register again or count as the user's choice.
    if (at < 0 || mPickingKouza) return;
    if (cmb1.list(at) == kKouzaEditItem && cmb1.itemData(at) == 0) {
        openKouzaRegister();
        return;
    }
    mKouzaChoice = at;
    lblKouza.setCaption("");
    markChanged();
}

void SetCredit_frm::openKouzaRegister() {
    mPickingKouza = true;
    // The reset comes before Add, so that this window starts out as the one listener for the
    // register about to open.
    shell::gKouzaNotify.reset();
    shell::gKouzaNotify->Add(*this);
    // The account register in its card-register guise: ordinary accounts
    // only, no printing, placed over this window.
    KouzaRegisterOpening how;
    how.hensyu = 2;
    how.uMode = 4;
    how.hidePrint = true;
    // The register is modal, so its notices reach KouzaNotify during this call and the box is
    // already up to date when the next line reads it.
    OpenKouzaRegister(how, this, forms::kModal);
    const int at = cmb1.listIndex();
    if (at >= 0 && cmb1.list(at) == kKouzaEditItem) {
        // Nothing was picked, so the earlier choice returns, or the first account if there was
        // none. With only the edit item left, the count is 1 and index 0 fails the test, which
        // clears the selection.
        const int back = mKouzaChoice >= 0 ? mKouzaChoice : 0;
        cmb1.setListIndex(back < cmb1.listCount() - 1 ? back : -1);
    }
    mPickingKouza = false;
    // An account added or renamed in the register stays chosen, as a choice
    // of the user's own.
    const int chosen = cmb1.listIndex();
    if (chosen >= 0 && chosen != mKouzaChoice) {
        mKouzaChoice = chosen;
        lblKouza.setCaption("");
        markChanged();
    }
}

void SetCredit_frm::KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                                int16_t& /*pOpt*/) {
    // 1 means an account was closed, 2 added, 3 changed, and 4 that the register is closing.
    switch (pShoriNo) {
        case 1: {
            const int at = itemOf(cmb1, pKouzaCode);
            if (at < 0 || at == cmb1.listCount() - 1) break;
            // Only the shown card's account earns the note; another closed
            // account leaves the card as it is.
            const bool shown = at == cmb1.listIndex();
            cmb1.removeItem(at);
            if (mKouzaChoice == at) {
                mKouzaChoice = -1;
            } else if (mKouzaChoice > at) {
                // Items behind the removed one move up by one: with choice 4 and item 2 removed,
                // the same account is now at 3.
                --mKouzaChoice;
            }
            if (shown) lblKouza.setCaption(closedNote(pMessage));
            break;
        }
        case 2: {
            // The new account takes over the edit item's place and a fresh edit item is added
            // behind it. With two accounts the edit item is at 2; if it was selected, index 2 is
            // now the new account, and openKouzaRegister keeps it as the choice.
            const int edit = cmb1.listCount() - 1;
            cmb1.setList(edit, pMessage);
            cmb1.setItemData(edit, pKouzaCode);
            cmb1.addItem(kKouzaEditItem);
            cmb1.setItemData(cmb1.newIndex(), 0);
            break;
        }
        case 3: {
            const int at = itemOf(cmb1, pKouzaCode);
            if (at < 0 || at == cmb1.listCount() - 1) break;
            cmb1.setList(at, rt::Trim(pMessage));
            cmb1.setListIndex(at);
            break;
        }
        case 4:
            shell::gKouzaNotify->Remove(Keyget());
            break;
        default:
            break;
    }
}

}  // namespace accounts
