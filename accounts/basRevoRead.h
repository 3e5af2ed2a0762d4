// Reads of the revolving side that the payment-plan window, the list of
// revolving uses and the card statement show: a card's saved schedule, its
// saved uses, the purchases the cash book holds unsaved, and one month's
// payment and fee lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accounts/basRevo.h"
#include "data/basSuitou.h"

namespace accounts {

// The card's saved revolving uses (entries 1..count).
void ReadRevoUses(int16_t card, std::vector<RevoUse>& uses, int32_t& count);

// The revolving purchases of the current line's card that the cash book holds
// unsaved, in the book's order, then the current line (entries 1..count).
void GetRevoSessionLines(std::vector<data::SuitouLine>& lines, int32_t& count);

// The card's payment line (kind 0) and fee line (any other kind) dated from
// first to last, the later of each kind winning; lines stay as given when
// none is found.
void FncRevoMeisai(int16_t card, int32_t first, int32_t last, RevoLine& payLine, RevoLine& feeLine);

}  // namespace accounts
