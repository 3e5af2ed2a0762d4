#pragma once
// Storing a ledger line in the open fiscal year's ledger file.
#include "data/basSuitou.h"

namespace data {

// Inserts the line as a new record with the ledger file's key number as the
// caller left it; the file is created when it is missing. Statuses 0 and 5
// (the date and sequence number are taken: nothing stored) stay in gBtrStat.
void WriteSuitou(SuitouLine& line);

}  // namespace data
