#pragma once
// The account ledger's month: every line that moves an account, the card
// settlement lines due in the period, and the running balance of each account.
#include <cstdint>
#include <vector>

#include "data/basBtrv.h"
#include "data/basSuitou.h"
#include "data/basTable.h"

namespace data {

// Money in and money out of one account over the lines computed.
struct KouzaTotal {
    int32_t in = 0;
    int32_t out = 0;

    bool operator==(const KouzaTotal&) const = default;
};

// One mark per gKouzaTbl entry: 1 = the account's running balance overflowed
// in the last computation, and its later lines keep the balance they had.
extern std::vector<int16_t> gZandakaOver;

// Loads accounting period k (1-12): its account lines by date, then the card
// settlement lines; sets added to 1 when settlement lines were added. Lines are
// numbered from 1 (lines[0] unused). Totals and opening balances are left alone.
// With `spare`, the lines let go are kept there and the new ones made in them.
void ReadKouzaMonthLines(int16_t k, std::vector<SuitouLine>& lines, int32_t& count,
                         std::vector<KouzaTotal>& totals, std::vector<int32_t>& opening,
                         int16_t& added, SpareLines* spare = nullptr);

// Adds or refreshes the card settlement lines of [first, last]: per card and
// business-day debit date, the instalments due and the revolving payments
// debited that day, each payment counted once, on its own debit date.
void SetHikiotosiLine(int32_t first, int32_t last, std::vector<SuitouLine>& lines, int32_t& count,
                      int16_t& added);

// Brings every card settlement line stored in the open year's ledger to what
// falls due on its day, as SetHikiotosiLine does when the bank book shows its
// month: a changed amount is rewritten, a line with nothing due any more goes.
// A line the computation leaves alone (no debit of its card that day, a sum
// past the range) stays as it is, and no line is added: the bank book adds
// the missing ones. For a caller that changed instalments or revolving
// payments, inside its transaction. Each bill is worked out from the files
// and its card's fixed fields alone: gCreditTbl, whose working fields the
// bank book's shown month owns, is not touched. Stops at the first write
// that fails; a read that fails fails it too, as what falls due is unknown.
// When the year end has made the next year, the instalments it carried there
// are made again from the open year's and the next year's bills follow.
WriteResult RefreshStoredCardBills();

// Only the carry into the next year of RefreshStoredCardBills, for a caller
// that replaced the open year's files whole (a recovery): nothing when the
// year end has not made the next year.
WriteResult CarryIntoNextYear();

// Recomputes every running balance and the per-account totals (one per
// gKouzaTbl entry) from the opening balances, taking the lines 1..count in
// their order.
void CalcKouzaZandaka(std::vector<SuitouLine>& lines, int32_t count,
                      std::vector<KouzaTotal>& totals, const std::vector<int32_t>& opening);
// The same, taking the lines in the given order (indices outside 1..count
// are passed over): the order the user sees them in.
void CalcKouzaZandaka(std::vector<SuitouLine>& lines, int32_t count,
                      const std::vector<int32_t>& order, std::vector<KouzaTotal>& totals,
                      const std::vector<int32_t>& opening);

// The card's debit dates (payment day, moved to the business day on or after)
// inside [from, to], from dates[0].
void GetCreditPayDateList(std::vector<int32_t>& dates, int16_t& n, int32_t from, int32_t to,
                          const CreditEntry& card);

// The nominal payment date under which instalments of a debit date are stored.
int32_t GetBasePayDate(int32_t date, int16_t payDay);

}  // namespace data
