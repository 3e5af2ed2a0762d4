// The rows of the list of a card's revolving uses: the saved uses first, then
// the purchases the cash book holds unsaved. No window is needed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace accounts {

// 利用日, 費目, 利用金額 as the list shows them.
using RevoUseRow = std::array<std::string, 3>;

std::vector<RevoUseRow> CreditRevoRows(int16_t card);

}  // namespace accounts
