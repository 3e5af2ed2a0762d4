#pragma once
// The card register as a pick list, read once and handed to every window that
// offers a card: the ledger views, the entry card and the payment-plan window.
#include <cstdint>
#include <string>
#include <vector>

namespace data {

// One entry of a pick list.
struct PickItem {
    std::int16_t code = 0;
    std::string name;  // blanks trimmed
};
using PickList = std::vector<PickItem>;

// Reads the cards of the register in stored order, cancelled cards left out.
void LoadCreditList();
// The cards LoadCreditList last read.
void GetCreditList(PickList& list, std::int32_t& count);

}  // namespace data
