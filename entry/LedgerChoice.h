#pragma once
// The ledger list both books show above their grid: one entry a ledger, its
// number as item data, and "<<新規家計簿作成>>" last while a ledger may
// still be made.
#include <cstdint>
#include <functional>
#include <string>

namespace forms {
class ComboBox;
class Form;
}  // namespace forms

namespace entry {

// The entry of the ledger with that number, -1 when none.
int LedgerIndex(const forms::ComboBox& list, std::int16_t code);
// A new ledger goes in before the last entry; where it went.
int AddLedgerEntry(forms::ComboBox& list, const std::string& name, std::int16_t code);

// The entry chosen from code, which must not switch: quiet is 1 meanwhile.
void SelectLedgerQuietly(forms::ComboBox& list, int index, std::int16_t& quiet);

// What each book makes its own in the switch to the ledger chosen in its
// list.
struct LedgerSwitch {
    forms::Form& view;
    forms::ComboBox& list;
    // The open ledger's entry, set to the new one's once it is open.
    std::int16_t& openIndex;
    // The open ledger's number.
    std::int16_t openLedger;
    // 1 while the list is set from code: its click then switches nothing.
    std::int16_t& quiet;
    // The book's save; false when it was refused or cancelled.
    std::function<bool()> save;
    // What the book does once saved, before the windows it opened close.
    std::function<void()> leaving;
    // The new-ledger entry: up true as the wizard is shown, false when no
    // wizard could be.
    std::function<void(bool up)> wizard;
    // The view set up on the ledger now open.
    std::function<void()> opened;
};

// A click on a book's ledger list: nothing for the open ledger's entry or
// while quiet. Otherwise the book saves (a refusal keeps the open ledger
// chosen), the windows opened from the view close with the entry card, and
// "<<新規家計簿作成>>" shows the new-ledger wizard, which reports back
// through the ledger-list relay. Another ledger opens once its password is
// given; when it is not, or the ledger would not open, the open one stays
// open and chosen.
void SwitchLedger(const LedgerSwitch& book);

}  // namespace entry
