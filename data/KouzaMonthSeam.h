#pragma once
// What the account-month routines read from the ledger's files: the account
// lines of a period, the instalments due on a date, and display names.
#include <cstdint>
#include <string>
#include <vector>

#include "data/basSuitou.h"

namespace data::kouza_month {

// The ledger records of the account ledger (account flag 1) dated from `first`
// to `last`, by date and, within a date, in insertion order (ledger key 8).
std::vector<SuitouRec> accountRecords(int32_t first, int32_t last);

// (card code, amount) of each instalment record due on `due`, in key order
// (instalment key 7).
struct Instalment {
    int16_t card = 0;
    int32_t amount = 0;
};
std::vector<Instalment> instalmentsDue(int32_t due);

// Category and account names for display; the placeholder when not on file.
std::string himokuName(int16_t kind, int16_t code1, int16_t code2, int16_t code3);
std::string kouzaName(int16_t code);

}  // namespace data::kouza_month
