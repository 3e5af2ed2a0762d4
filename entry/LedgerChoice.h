#pragma once
// The ledger list both books show above their grid: one entry a ledger, its
// number as item data, and "<<新規家計簿作成>>" last while a ledger may
// still be made.
#include <cstdint>
#include <string>

namespace forms {
class ComboBox;
}  // namespace forms

namespace entry {

// The entry of the ledger with that number, -1 when none.
int LedgerIndex(const forms::ComboBox& list, std::int16_t code);
// A new ledger goes in before the last entry; where it went.
int AddLedgerEntry(forms::ComboBox& list, const std::string& name, std::int16_t code);

}  // namespace entry
