#pragma once
// What the account-month routines read from the ledger's files: the account
// lines of a period, the instalments due on a date, and display names.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/basBtrv.h"
#include "data/basSuitou.h"

namespace data::kouza_month {

// Hands `each` the ledger records of the account ledger (account flag 1)
// dated from `first` to `last`, by date and, within a date, in insertion order
// (ledger key 8), each as it is read, its suitou_rec::kLength bytes where the
// record manager read them: a month's records gathered first were copied
// twice more before the lines were made of them. `each` reads no ledger
// record itself.
void forEachAccountRecord(int32_t first, int32_t last,
                          const std::function<void(const uint8_t* rec)>& each);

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

// A card's revolving debits whose business day lies in [start, end], summed
// per business day in ascending order. overflowed: a day's sum left the
// 32-bit range (it is then 2147483647).
struct RevoDebit {
    int32_t Date = 0;
    int32_t Kingaku = 0;
    bool Overflowed = false;
};
using RevoDebitsReader = std::function<void(int32_t start, int32_t end, int16_t card,
                                            std::vector<RevoDebit>& debits, bool& overflowed)>;
// The revolving schedule is the card register's: it hands its reader in at
// start. Without one a card has no revolving debits.
void RegisterRevoDebits(RevoDebitsReader reader);
void revoDebitsByDay(int32_t start, int32_t end, int16_t card, std::vector<RevoDebit>& debits,
                     bool& overflowed);

// The year end copied into year `next` (starting on `start`) the open
// year's revolving payments that fall due there and each card's balance
// carried with them. A save of the open year that changed its schedule
// makes them again, inside the caller's transaction. The card register
// hands the routine in at start; without one nothing is carried.
using RevoCarrier = std::function<WriteResult(int16_t next, int32_t start)>;
void RegisterRevoCarry(RevoCarrier carrier);
WriteResult carryRevolving(int16_t next, int32_t start);

}  // namespace data::kouza_month
