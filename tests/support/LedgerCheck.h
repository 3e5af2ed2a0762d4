#pragma once
// The ledger of the open year read back as a whole, through the program's own
// record routines, and every way its files can disagree with each other: a
// card purchase whose instalment or revolving records are not those its
// payment kind calls for, a record that hangs on no line, a stored card bill
// that is not what falls due that day, and a month whose totals (as the
// aggregation reads them) are not the sum of its lines. Any test calls it
// after the work it drives; an empty answer is a whole ledger.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "accounts/basRevoFile.h"
#include "data/basFile.h"
#include "data/basSuitou.h"

namespace testsupport {

struct LedgerContents {
    std::vector<data::SuitouLine> lines;  // (date, sequence number) order
    std::vector<data::BunkatRec> instalments;
    std::vector<accounts::SuiRevData> revoLinks;
    std::vector<std::pair<int32_t, int16_t>> companions;  // (date, sequence number)
};

// Opens the files it reads (they stay open, as the program's opens are
// shared) and reads every record of the open year.
LedgerContents ReadLedgerContents();

// The line of a card bill in the bank book: it is the bank's debit, not a
// purchase, and carries the card without records of its own.
bool IsCardBill(const data::SuitouLine& line);

// One sentence per disagreement; empty when the ledger is whole.
std::vector<std::string> CheckLedger(const LedgerContents& contents);
std::vector<std::string> CheckLedger();

// The purchases whose instalments the user corrected, added or deleted on a
// card statement, by (date, sequence number): the card bill follows what
// they now say, so their instalments need not add up to a line, nor an added
// one name a line at all. Every other rule holds for them.
using Confirmed = std::set<std::pair<int32_t, int16_t>>;
std::vector<std::string> CheckLedger(const LedgerContents& contents, const Confirmed& confirmed);

// The sentences joined by new lines, for a failure message.
std::string Joined(const std::vector<std::string>& problems);

}  // namespace testsupport
