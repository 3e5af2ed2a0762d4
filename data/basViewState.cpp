/*
 * Holds the ledger views' shared state, all zero at start.
 */
#include "data/basViewState.h"

namespace data {

std::array<int16_t, 3> gSuitouHenkou{};
std::array<int16_t, 3> gDayMaxNo{};
int16_t gGridRows = 0;
int32_t gNarabiTotal = 0;

}  // namespace data
