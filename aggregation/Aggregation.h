// The one registration of the aggregation folder: its files and every hook and
// link its windows answer. The program calls it once at its start.
#pragma once

namespace aggregation {

void RegisterAggregation();

}  // namespace aggregation
