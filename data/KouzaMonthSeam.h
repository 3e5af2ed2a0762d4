#pragma once
// What the account-month routines read from the ledger's files: the account
// lines from a date, the instalments due on a date, and display names.
#include <cstdint>
#include <string>
#include <vector>

#include "data/basSuitou.h"

namespace data::kouza_month {

// The ledger records of the account ledger (account flag 1) dated from `first`
// to `last`, by date and, within a date, in insertion order.
std::vector<SuitouRec> accountRecords(int32_t first, int32_t last);

// (card code, amount) of each instalment record due on `due`, in key order.
struct Instalment {
    int16_t card = 0;
    int32_t amount = 0;
};
std::vector<Instalment> instalmentsDue(int32_t due);

// Category and account names for display; the placeholder when not on file.
std::string himokuName(int16_t kind, int16_t code1, int16_t code2, int16_t code3);
std::string kouzaName(int16_t code);

// Until the record layer's ledger, instalment and name routines are in place,
// the reads above answer from these lists.
struct Provisional {
    std::vector<SuitouRec> records;
    std::vector<std::pair<int32_t, Instalment>> instalments;
    std::vector<std::pair<int16_t, std::string>> kouzaNames;
};
Provisional& provisional();

}  // namespace data::kouza_month
