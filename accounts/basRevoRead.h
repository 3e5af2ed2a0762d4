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

// One saved revolving purchase as the uses list shows it.
struct RevoUse {
    int32_t Date = 0;
    std::string Name;  // the expense category's stored name, blanks kept
    int32_t Kingaku = 0;
};

// The card's saved schedule from the year's schedule file; both lists
// entries 1..count (entry 0 unused), emptied first.
void ReadRevoSchedule(int16_t card, std::vector<RevoLine>& payLines,
                      std::vector<RevoLine>& feeLines, int16_t& payCount, int16_t& feeCount);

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
