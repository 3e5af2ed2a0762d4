#pragma once
// State the two ledger views (element 1 the cash book, element 2 the account
// ledger) share with the code that saves and reloads them.
#include <array>
#include <cstdint>

namespace data {

// 1 = the view holds edits not yet saved.
extern std::array<int16_t, 3> gSuitouHenkou;
// The highest sequence number already used on the day being saved.
extern std::array<int16_t, 3> gDayMaxNo;
// Grid rows that fit the cash book grid's height.
extern int16_t gGridRows;
// Total width (twips) of a ledger grid's columns at the last accepted width
// change made with the mouse; 0 at program start.
extern int32_t gNarabiTotal;

}  // namespace data
