// Money positions at a day: account balances, the card instalments and
// revolving payments debited from them, and the cash totals.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "accounts/basRevoKikan.h"
#include "aggregation/SatSum.h"
#include "aggregation/SyukeiInternal.h"
#include "aggregation/basSyukei.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitou.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"

namespace aggregation {
namespace {

constexpr int16_t kCashKey = 7;     // cash flag, date
constexpr int16_t kAccountKey = 8;  // account flag, date
constexpr int16_t kDueKey = 7;      // instalments by due date
// Instalments due this many days before the year may be debited inside it.
constexpr int32_t kYearDueLookBack = 10;

enum class Cash { None, In, Out };

// What a line does to its account: +1, -1 or 0.
int accountSign(int16_t kind, int16_t code1) {
    if (kind == 0) return 1;
    if (kind == 1) return -1;
    if (kind != 2) return 0;
    switch (code1) {
        case 1:
        case 3:
        case 6:
        case 9:
            return 1;
        case 2:
        case 4:
        case 5:
        case 8:
        case 10:
            return -1;
        default:  // 7: card payments come off through the card procedures
            return 0;
    }
}

Cash cashColumn(int16_t kind, int16_t code1, int16_t cardCode) {
    if (cardCode != 0) return (kind == 2 && code1 == 10) ? Cash::In : Cash::None;
    if (kind == 0) return Cash::In;
    if (kind == 1) return Cash::Out;
    if (kind != 2) return Cash::None;
    switch (code1) {
        case 1:
        case 3:
        case 9:
            return Cash::Out;
        case 2:
        case 4:
        case 8:
        case 10:
            return Cash::In;
        default:
            return Cash::None;
    }
}

int32_t fiscalStartFromParts() {
    return rt::DateSerial(data::gStartYear, data::gStartMonth, data::gStartDay);
}

int accountIndex(const std::vector<data::KouzaEntry>& accounts, int16_t count, int16_t code) {
    for (int16_t i = 0; i < count && i < static_cast<int16_t>(accounts.size()); ++i)
        if (accounts[i].code == code) return i;
    return -1;
}

int cardIndex(const std::vector<data::CreditEntry>& cards, int16_t count, int16_t code) {
    for (int16_t j = 0; j < count && j < static_cast<int16_t>(cards.size()); ++j)
        if (cards[j].code == code) return j;
    return -1;
}

// The balance slot of an account, or nullptr when the account is not in the
// table or the caller's array does not reach it.
int32_t* balanceOf(const std::vector<data::KouzaEntry>& accounts, int16_t count,
                   std::vector<int32_t>& balances, int16_t code) {
    const int i = accountIndex(accounts, count, code);
    if (i < 0 || static_cast<std::size_t>(i) >= balances.size()) return nullptr;
    return &balances[static_cast<std::size_t>(i)];
}

// The balance slots of the accounts by code, as balanceOf finds them, for the
// loops that look an account up for every line or every day's sum: with a
// handful of accounts the search through the table cost more than the sums.
class BalanceSlots {
  public:
    BalanceSlots(const std::vector<data::KouzaEntry>& accounts, int16_t count,
                 std::vector<int32_t>& balances)
        : accounts_(accounts), count_(count), balances_(balances) {
        for (int16_t i = count - 1; i >= 0; --i) {
            if (i >= static_cast<int16_t>(accounts.size())) continue;
            const int16_t code = accounts[static_cast<std::size_t>(i)].code;
            if (code < 0 || code >= kCodes) continue;
            if (static_cast<std::size_t>(code) >= byCode_.size())
                byCode_.resize(static_cast<std::size_t>(code) + 1, -1);
            byCode_[static_cast<std::size_t>(code)] = i;  // the first in the table wins
        }
    }
    int32_t* of(int16_t code) const {
        if (code < 0 || code >= kCodes) return balanceOf(accounts_, count_, balances_, code);
        const int i = static_cast<std::size_t>(code) < byCode_.size()
                          ? byCode_[static_cast<std::size_t>(code)]
                          : -1;
        if (i < 0 || static_cast<std::size_t>(i) >= balances_.size()) return nullptr;
        return &balances_[static_cast<std::size_t>(i)];
    }

  private:
    // Codes past this are looked up in the table.
    static constexpr int16_t kCodes = 4096;
    const std::vector<data::KouzaEntry>& accounts_;
    int16_t count_;
    std::vector<int32_t>& balances_;
    std::vector<int16_t> byCode_;
};

void openingBalances(const std::vector<data::KouzaEntry>& accounts, int16_t n,
                     std::vector<int32_t>& balances) {
    balances.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int16_t i = 0; i < n && i < static_cast<int16_t>(accounts.size()); ++i)
        balances[i] = accounts[i].zandaka;
}

// ---- Cash and account balances before a day ------------------------------------
// Switching a book between months asks for the cash or the account balances
// before each month, which is every line from the year's start. The lines are
// walked once per state of the ledger file and kept as day totals; a write, an
// undone write or another program's commit gives the file another version,
// and the totals are walked again.

constexpr int32_t kMaxMemoDays = 400;

// One direction's sum over a day, with its amounts taken off and put on
// apart: the walk saturates a running sum, so a day can be added as a whole
// only when its running sums all stay in range, in whatever order the walk
// meets its lines. The order the sums were taken in need not be the walk's
// (the account lines may come from a walk by date, where a line whose key
// was moved by an update stands elsewhere within its day), so the bounds
// hold for every order: the day's debits alone and its credits alone.
struct DaySum {
    int64_t total = 0;
    int64_t low = 0;
    int64_t high = 0;
    void add(int64_t amount) {
        total += amount;
        (amount < 0 ? low : high) += amount;
    }
    bool addTo(int32_t& sum) const {
        if (sum + low < INT32_MIN || sum + high > INT32_MAX) return false;
        sum = static_cast<int32_t>(sum + total);
        return true;
    }
};

// Day totals of the ledger file's lines from a first day, for one version of
// the file.
template <class Day>
struct DayMemo {
    bool valid = false;
    btr::FileVersion version;
    int32_t from = 0;     // the first day kept
    int32_t through = 0;  // the last day walked
    std::vector<Day> days;

    // Brings the memo to from..limitDate of the file as it is now, walking
    // (from the day given) only what it lacks. False when it cannot serve:
    // the file is not open, or the span is longer than a year.
    template <class Walk>
    bool cover(int32_t first, int32_t limitDate, Walk&& walk) {
        btr::FileVersion now;
        if (!btr::fileVersion(data::gSuitouBlk.PosBlk, now) ||
            int64_t{limitDate} - first >= kMaxMemoDays)
            return false;
        if (!valid || version != now || from != first) {
            *this = DayMemo{};
            valid = true;
            version = now;
            from = first;
            through = first - 1;
        }
        if (limitDate > through) {
            days.resize(static_cast<std::size_t>(limitDate - from + 1));
            walk(through + 1);
            through = limitDate;
        }
        return true;
    }
    Day& day(int32_t date) { return days[static_cast<std::size_t>(date - from)]; }
    const Day& day(int32_t date) const { return days[static_cast<std::size_t>(date - from)]; }
};

struct CashDay {
    DaySum in;
    DaySum out;
};

struct CashDays : DayMemo<CashDay> {
    // False when the sums would have saturated: the walk then decides.
    bool sumThrough(int32_t limitDate, int32_t& outTotal, int32_t& inTotal) const {
        outTotal = inTotal = 0;
        for (int32_t d = from; d <= limitDate; ++d)
            if (!day(d).in.addTo(inTotal) || !day(d).out.addTo(outTotal)) return false;
        return true;
    }
};

CashDays& cashDays() {
    static CashDays memo;
    return memo;
}

// The cash lines dated first..limitDate summed; with a memo, each also goes
// to its day.
void walkCash(int32_t first, int32_t limitDate, int32_t& outTotal, int32_t& inTotal,
              CashDays* memo) {
    outTotal = inTotal = 0;
    scan::LedgerLine l;
    for (bool ok = scan::ledgerFirst(kCashKey, scan::KeyValue().byte(1).i32(first), l);
         ok && l.date <= limitDate && l.cashFlg == 1; ok = scan::ledgerNext(l)) {
        CashDay* day = memo != nullptr ? &memo->day(l.date) : nullptr;
        switch (cashColumn(l.kind, l.code1, l.cardCode)) {
            case Cash::In:
                SatAdd(inTotal, l.amount);
                if (day != nullptr) day->in.add(l.amount);
                break;
            case Cash::Out:
                SatAdd(outTotal, l.amount);
                if (day != nullptr) day->out.add(l.amount);
                break;
            case Cash::None:
                break;
        }
    }
}

// Each account's day sums of its lines, signed as they move its balance.
constexpr std::size_t kDayAccounts = 16;
struct AccountDays : DayMemo<std::vector<std::pair<int16_t, DaySum>>> {
    DaySum& of(int32_t date, int16_t code) {
        auto& sums = day(date);
        for (auto& [c, sum] : sums)
            if (c == code) return sum;
        // Room for a busy day's accounts at once: grown one at a time, the
        // sums of a year's walk were made and moved again five times a day.
        if (sums.empty()) sums.reserve(kDayAccounts);
        return sums.emplace_back(code, DaySum{}).second;
    }

    void take(const scan::LedgerLine& l) {
        const int sign = accountSign(l.kind, l.code1);
        if (sign != 0) of(l.date, l.kouzaCode).add(sign * int64_t{l.amount});
    }

    // False when a balance would have saturated: the walk then decides.
    bool sumThrough(int32_t limitDate, const std::vector<data::KouzaEntry>& accounts, int16_t n,
                    std::vector<int32_t>& balances) {
        openingBalances(accounts, n, balances);
        std::vector<int16_t> codes(static_cast<std::size_t>(std::max<int16_t>(n, 0)));
        for (std::size_t i = 0; i < codes.size() && i < accounts.size(); ++i)
            codes[i] = accounts[i].code;
        Partial next{true, version, from, limitDate, std::move(codes), balances, {}};
        int32_t d = from;
        // The days up to the last sum asked are the same while the memo's
        // version and first day are, and so is their sum from the same
        // accounts: the trend asks each month's end in turn, and summing
        // from the year's start again for each read the day tables of the
        // months before up to twelve times.
        if (partial.valid && partial.version == version && partial.from == from &&
            partial.through <= limitDate && partial.through <= through &&
            partial.opening == next.opening && partial.codes == next.codes) {
            balances = partial.balances;
            d = partial.through + 1;
        }
        const BalanceSlots slots(accounts, n, balances);
        for (; d <= limitDate; ++d) {
            for (const auto& [code, sum] : day(d)) {
                int32_t* balance = slots.of(code);
                if (balance != nullptr && !sum.addTo(*balance)) return false;
            }
        }
        next.balances = balances;
        partial = std::move(next);
        return true;
    }

  private:
    struct Partial {
        bool valid = false;
        btr::FileVersion version;
        int32_t from = 0;
        int32_t through = 0;
        std::vector<int16_t> codes;
        std::vector<int32_t> opening;
        std::vector<int32_t> balances;
    };
    Partial partial;
};

AccountDays& accountDays() {
    static AccountDays memo;
    return memo;
}

// The accounts' opening balances moved by their lines dated first..limitDate;
// with a memo, each line also goes to its day, and the memo's sum decides.
void walkAccounts(int32_t first, int32_t limitDate, const std::vector<data::KouzaEntry>& accounts,
                  int16_t n, std::vector<int32_t>& balances, AccountDays* memo) {
    openingBalances(accounts, n, balances);
    const BalanceSlots slots(accounts, n, balances);
    scan::LedgerLine l;
    for (bool ok = scan::ledgerFirst(kAccountKey, scan::KeyValue().byte(1).i32(first), l);
         ok && l.date <= limitDate && l.kouzaFlg == 1; ok = scan::ledgerNext(l)) {
        if (memo != nullptr) memo->take(l);
        const int sign = accountSign(l.kind, l.code1);
        int32_t* balance = slots.of(l.kouzaCode);
        if (balance == nullptr) continue;
        if (sign > 0) SatAdd(*balance, l.amount);
        if (sign < 0) SatSub(*balance, l.amount);
    }
}

// The memo's days first..limitDate from the account lines in the order the
// ledger file stores them: one read of each record, where the account key
// looked each of its lines up from its index. The filter is the key's walk:
// the account flag exactly 1 and the date inclusive at both ends, every other
// line of the file (cash lines, other years') passed over. The day sums take
// a day's lines in any order, so nothing else tells the two walks apart.
void feedStored(int32_t first, int32_t limitDate, AccountDays& memo) {
    data::WalkStoredSuitou([&](const uint8_t* rec) {
        namespace r = data::suitou_rec;
        if (rec[r::kKouzaFlg] != 1) return true;
        const int32_t date = data::getI32(rec, r::kDate);
        if (date >= first && date <= limitDate) memo.take(scan::ledgerLineOf(rec));
        return true;
    });
}

// From this many days on, the memo is fed by the stored walk. It reads every
// record of the file (about 800 instructions each) whatever the span, where
// the account key reads only the span's account lines (about 2,700 each):
// with a third of the lines on accounts it gains only over nearly the whole
// year, as the carry-over asks; a month's switch or the trend's next month
// keeps to the key.
constexpr int32_t kStoredWalkDays = 330;

}  // namespace

namespace detail {

AccountDaysFeed::AccountDaysFeed(int32_t fromDate, int32_t toDate) : toDate_(toDate) {
    btr::FileVersion now;
    if (fromDate > toDate || !btr::fileVersion(data::gSuitouBlk.PosBlk, now)) return;
    AccountDays& memo = accountDays();
    const int32_t start = fiscalStartFromParts();
    if (!memo.valid || memo.version != now || memo.from != start) {
        if (fromDate != start) return;
        memo = AccountDays{};
        memo.valid = true;
        memo.version = now;
        memo.from = start;
        memo.through = start - 1;
    }
    if (memo.through != fromDate - 1 || int64_t{toDate} - memo.from >= kMaxMemoDays) return;
    memo.days.resize(static_cast<std::size_t>(toDate - memo.from + 1));
    taking_ = true;
}

AccountDaysFeed::~AccountDaysFeed() {
    finish(false);
}

void AccountDaysFeed::take(const scan::LedgerLine& l) {
    accountDays().take(l);
}

void AccountDaysFeed::finish(bool readEveryLine) {
    if (!taking_) return;
    taking_ = false;
    AccountDays& memo = accountDays();
    btr::FileVersion now;
    // Days part taken would be added to again by the next walk.
    if (!readEveryLine || !btr::fileVersion(data::gSuitouBlk.PosBlk, now) || memo.version != now) {
        memo = AccountDays{};
        return;
    }
    memo.through = toDate_;
}

}  // namespace detail

void SyukeiKouzaZandaka(int32_t limitDate, const std::vector<data::KouzaEntry>& accounts,
                        int16_t count, std::vector<int32_t>& balances) {
    const int16_t n = count < 0 ? 0 : count;
    const int32_t from = fiscalStartFromParts();
    AccountDays& memo = accountDays();
    const bool kept = memo.cover(from, limitDate, [&](int32_t first) {
        if (int64_t{limitDate} - first + 1 >= kStoredWalkDays)
            feedStored(first, limitDate, memo);
        else
            walkAccounts(first, limitDate, accounts, n, balances, &memo);
    });
    if (!kept || !memo.sumThrough(limitDate, accounts, n, balances))
        walkAccounts(from, limitDate, accounts, n, balances, nullptr);
}

void SyukeiBunkatuHikiotosi(int32_t limitDate, const std::vector<data::KouzaEntry>& accounts,
                            int16_t count, std::vector<int32_t>& balances,
                            const std::vector<data::CreditEntry>& cards, int16_t cardCount) {
    const int32_t start = fiscalStartFromParts();
    scan::Instalment r;
    for (bool ok =
             scan::instalmentFirst(kDueKey, scan::KeyValue().i32(start - kYearDueLookBack), r);
         ok; ok = scan::instalmentNext(r)) {
        const int32_t debit = scan::debitDay(r.dueDate);
        if (debit > limitDate) break;
        if (debit < start) continue;
        const int j = cardIndex(cards, cardCount, r.cardCode);
        if (j < 0) continue;
        int32_t* balance = balanceOf(accounts, count, balances, cards[j].kouzaCode);
        if (balance != nullptr) SatSub(*balance, r.amount);
    }
}

void SyukeiRevoHikiotosi(int32_t fromDate, int32_t toDate,
                         const std::vector<data::KouzaEntry>& accounts, int16_t count,
                         std::vector<int32_t>& balances, std::vector<data::CreditEntry>& cards,
                         int16_t cardCount) {
    for (int16_t j = 0; j < cardCount && j < static_cast<int16_t>(cards.size()); ++j) {
        data::CreditEntry& card = cards[j];
        // Only a revolving card pays by revolving: a payment left on another
        // card's entry by an earlier run is stale and never deducted.
        if (card.revoFlg != 1) continue;
        bool overflowed = false;
        const int32_t due = accounts::FncRevoPayKikan(fromDate, toDate, card.code, overflowed);
        // A sum past the 32-bit range is no payment: the entry keeps the one
        // it had, and the account shows the largest balance instead.
        if (!overflowed) card.revoDue = due;
        int32_t* balance = balanceOf(accounts, count, balances, card.kouzaCode);
        if (balance == nullptr) continue;
        if (overflowed) {
            *balance = kSatMax;
        } else {
            SatSub(*balance, card.revoDue);
        }
    }
}

void SyukeiGenkin(int32_t limitDate, int32_t& outTotal, int32_t& inTotal) {
    const int32_t from = data::gStartDate;
    CashDays& memo = cashDays();
    const bool kept = memo.cover(from, limitDate, [&](int32_t first) {
        walkCash(first, limitDate, outTotal, inTotal, &memo);
    });
    if (!kept || !memo.sumThrough(limitDate, outTotal, inTotal))
        walkCash(from, limitDate, outTotal, inTotal, nullptr);
}

}  // namespace aggregation
