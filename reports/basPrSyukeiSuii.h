#pragma once
// The annual trend printed as a landscape A4 table: a row per income and
// expense category and per account, the twelve accounting months, the year,
// the comparison with the budget or the previous year and the difference,
// each section closed by a shaded total row. The module keeps its own copy of
// everything it is handed, so the screen may change before the print starts.
#include <array>
#include <cstdint>
#include <vector>

#include "aggregation/basSyukei.h"
#include "aggregation/basSyukeiSuii.h"

namespace reports {

// 0 previous year, 1 budget, 2 no comparison.
void SetPrSuiiHikaku(int16_t mode);
// which 0 this year, 1 the previous year, 2 the budgets; other values are ignored.
void SetPrSuiiTbl(const aggregation::SuiiTable& tbl, int16_t which);
// The first day of each accounting month (1..count).
void SetPrSuiiDispIndex(const std::array<int32_t, 13>& from, int16_t count);
// which 0 the income rows, 1 the expense rows: the display order (positions
// from 1) and the category list it points into (entries from 1).
void SetPrSuiiSumTbl(int16_t which, const std::vector<int16_t>& order,
                     const std::vector<aggregation::HimokuItem>& list, int16_t count);

// Writes the whole document on the program's printer in landscape and ends
// it; the display orders are used up, so every print needs a new hand-over.
void PrSuiiPrint();

// Sets element 13's three totals of tbl from its rows; a total that leaves the
// 32-bit range stays at 2147483647.
void PrSuiiYearTotal(aggregation::SuiiTable& tbl);

}  // namespace reports
