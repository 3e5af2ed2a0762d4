// The trend tables and the line graph's copy of this year's table.
#include "aggregation/basSyukeiSuii.h"

namespace aggregation {

SuiiTable gSuiiTbl;

SuiiTable NewSuiiTable(int16_t highInCode, int16_t highOutCode, int16_t kouzaCnt) {
    SuiiRec rec;
    rec.HimokuIn.assign(static_cast<std::size_t>(highInCode < 0 ? 0 : highInCode) + 1, 0);
    rec.HimokuOut.assign(static_cast<std::size_t>(highOutCode < 0 ? 0 : highOutCode) + 1, 0);
    rec.Kouza.assign(static_cast<std::size_t>(kouzaCnt < 0 ? 0 : kouzaCnt) + 1, 0);
    return SuiiTable(kSuiiYear + 1, rec);
}

void SetSyukeiSuiiTbl(const SuiiTable& tbl) {
    gSuiiTbl = tbl;
}

}  // namespace aggregation
