// What a year end carries of the revolving payments into the next year: the
// schedule lines that fall due there, each card's carried balance, and the
// schedules built over the next year's own uses.
#pragma once

#include <cstdint>
#include <vector>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "data/basBtrv.h"

namespace accounts {

// The open year's schedule lines paid (on their business day) on or after
// `start`, the next year's first day, in the file's date order. status: a
// read that failed, else 0.
std::vector<RevoLine> CarriedRevoLines(int32_t start, int16_t& status);

// The balance each revolving card of the card table carries into a year
// starting on `start`: the sum of its carried payment lines, dated at the
// closing of the first of them and never later than the day before `start`.
// A card with no carried payment (a fee alone) carries none.
std::vector<SuiRevData> CarriedRevoBalances(const std::vector<RevoLine>& carried, int32_t start);

// The open year (starting on `start`) holds the carried schedule lines and
// revolving uses of its own: each card with such uses gets its schedule as
// the cash book's save of its earliest use would build it, the carried lines
// before that use's first payment kept and the rest built again over their
// balance and every use on file. A card with no use of its own keeps the
// carried lines. tell = false: a build that fails is not told (the stored
// lines stay). The work state of a book open meanwhile is kept.
data::WriteResult AddYearRevoSchedules(int32_t start, bool tell);

// A save of the open year changed its schedule after its year end: the next
// year `next` (starting on `start`) gets again what the year end gives it,
// its carried lines and balances, with the schedules of the cards it holds
// uses of its own for built over them. Inside the caller's transaction.
data::WriteResult CarryRevoIntoNextYear(int16_t next, int32_t start);

}  // namespace accounts
