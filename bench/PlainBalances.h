// The account balances at a day done on a plain copy of the year
// (bench/PlainLedger.h), as the books that show them take them: the opening
// balances moved by the account lines from the year's start, less the card
// instalments and revolving payments debited from the accounts.
//
// The program keeps the account lines' day sums between runs while the
// ledger file stays the same (aggregation/basSyukeiZandaka.cpp): a run walks
// only the days its memo lacks and then adds up the days, and a write to
// the file makes it walk them all again. The plain side keeps the same kind
// of sums the same way: built from the copy's account lines by its own index
// on (account, date), dropped when the copy's data version differs, the
// days added up with the same bounds (a day whose sums would saturate a
// balance sends the run to a walk of every line, as the program's does).
// It keeps nothing else between runs: the instalments and the revolving
// schedule are read anew each time, as the program reads them.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "aggregation/SatSum.h"
#include "bench/PlainLedger.h"
#include "data/basHoliday.h"
#include "data/basTable.h"
#include "platform/base/Date.h"

namespace bench::plain {

// The plain copy's index on the account lines, as the balances read them.
inline constexpr const char* kAccountIndex = "CREATE INDEX line_account ON line(account, date);";

// The open year's revolving schedule copied (untimed) into the plain copy at
// path: a row per schedule line under an index on card and nominal date.
// Returns the rows copied, -1 on a failure.
inline int WriteRevo(const fs::path& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              Exec(db,
                   "BEGIN; CREATE TABLE revo(id INTEGER PRIMARY KEY, card INTEGER,"
                   " pay_date INTEGER, kind INTEGER, amount INTEGER);"
                   " CREATE INDEX revo_card ON revo(card, pay_date);");
    sqlite3_stmt* s = Prepare(db, "INSERT INTO revo VALUES(NULL, ?, ?, ?, ?)");
    ok = ok && s != nullptr;
    int rows = 0;
    accounts::RevoLine line;
    accounts::RevoKey.clear();
    accounts::PutKeyI32(accounts::RevoKey, 0, 0);
    accounts::RevoKey.setStoredKeyNumber(0);
    for (accounts::ReadGeRevo(line); ok && data::gBtrStat == 0; accounts::ReadNxtRevo(line)) {
        ok = Insert(s, {line.Code, line.PayDate, line.Kind, line.Kingaku});
        ++rows;
    }
    data::gBtrStat = 0;
    sqlite3_finalize(s);
    ok = ok && Exec(db, "COMMIT");
    return sqlite3_close(db) == SQLITE_OK && ok ? rows : -1;
}

// The business day a payment due on date is debited on (the calendar's
// rule, not a read).
inline int32_t DebitDay(int32_t date) {
    return data::FncHolidayShift(static_cast<int16_t>(rt::Year(date)),
                                 static_cast<int16_t>(rt::Month(date)),
                                 static_cast<int16_t>(rt::Day(date)), 0);
}

// What the balances are given before the clock, as the program holds them in
// memory: the accounts' codes and opening balances in the account table's
// order, and each card's code, debit account and whether it revolves.
struct Accounts {
    struct Card {
        int16_t code = 0;
        int16_t account = 0;
        bool revolving = false;
    };
    std::vector<int16_t> codes;
    std::vector<int32_t> opening;
    std::vector<Card> cards;

    Accounts() {
        for (const data::KouzaEntry& a : data::gKouzaTbl) {
            codes.push_back(a.code);
            opening.push_back(a.zandaka);
        }
        for (const data::CreditEntry& c : data::gCreditTbl)
            cards.push_back({c.code, c.kouzaCode, c.revoFlg == 1});
    }
    // The account's place in the table, -1 for none.
    int position(int64_t code) const {
        for (std::size_t p = 0; p < codes.size(); ++p)
            if (codes[p] == code) return static_cast<int>(p);
        return -1;
    }
    const Card* card(int64_t code) const {
        for (const Card& c : cards)
            if (c.code == code) return &c;
        return nullptr;
    }
};

// A copy with the account balances' statements and day sums.
class Balances : public Db {
  public:
    explicit Balances(const fs::path& path) : Db(path) {
        lines_ = prepare(
            "SELECT date, account_code, kind, code1, amount FROM line"
            " WHERE account = 1 AND date BETWEEN ?1 AND ?2 ORDER BY date");
        instalments_ =
            prepare("SELECT due, card, amount FROM instalment WHERE due >= ?1 ORDER BY due");
        revo_ = prepare(
            "SELECT pay_date, amount FROM revo WHERE card = ?1 AND pay_date >= ?2"
            " ORDER BY pay_date");
    }

    // The copy's data version, as the record layer's file version tells a
    // write apart; inside the caller's read transaction.
    bool version(int& out) const {
        return sqlite3_file_control(db(), "main", SQLITE_FCNTL_DATA_VERSION, &out) == SQLITE_OK;
    }

    // Each account's balance at the end of limit (0..n, one place more than
    // the table as the program's has): the opening balances and the account
    // lines from start, by the day sums.
    void accountLines(const Accounts& a, int32_t start, int32_t limit,
                      std::vector<int32_t>& balances) {
        int now = 0;
        const bool versioned = version(now);
        if (versioned && int64_t{limit} - start < kMaxDays) {
            if (!valid_ || version_ != now || from_ != start) {
                days_.clear();
                valid_ = true;
                version_ = now;
                from_ = start;
                through_ = start - 1;
            }
            if (limit > through_) {
                days_.resize(static_cast<std::size_t>(limit - from_ + 1));
                walk(a, through_ + 1, limit, balances, true);
                through_ = limit;
            }
            if (sumDays(a, limit, balances)) return;
        }
        walk(a, start, limit, balances, false);
    }

    // The instalments debited from start to limit taken off their cards'
    // debit accounts; due dates are read from ten days before the year, as
    // a weekend may carry one into it.
    void instalments(const Accounts& a, int32_t start, int32_t limit,
                     std::vector<int32_t>& balances) const {
        sqlite3_stmt* s = instalments_;
        sqlite3_bind_int(s, 1, start - 10);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int32_t debit = DebitDay(sqlite3_column_int(s, 0));
            if (debit > limit) break;
            if (debit < start) continue;
            const Accounts::Card* card = a.card(sqlite3_column_int(s, 1));
            if (card == nullptr) continue;
            const int p = a.position(card->account);
            if (p >= 0)
                aggregation::SatSub(balances[static_cast<std::size_t>(p)],
                                    sqlite3_column_int(s, 2));
        }
        sqlite3_reset(s);
    }

    // Each revolving card's payments debited from..to, summed per business
    // day in ascending order (the nominal dates are read from a month
    // early). overflowed: a day's sum left the 32-bit range.
    std::vector<std::pair<int32_t, int64_t>> revoDebits(int16_t card, int32_t from,
                                                        int32_t to) const {
        std::vector<std::pair<int32_t, int64_t>> days;
        sqlite3_stmt* s = revo_;
        sqlite3_bind_int(s, 1, card);
        sqlite3_bind_int(s, 2, from - 31);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int32_t debit = DebitDay(sqlite3_column_int(s, 0));
            if (debit > to) break;
            if (debit < from) continue;
            if (days.empty() || days.back().first != debit) days.emplace_back(debit, 0);
            days.back().second += sqlite3_column_int64(s, 1);
        }
        sqlite3_reset(s);
        return days;
    }

    // The revolving cards' payments debited from..to taken off their debit
    // accounts; a sum past the 32-bit range leaves the account at the
    // largest balance.
    void revolving(const Accounts& a, int32_t from, int32_t to,
                   std::vector<int32_t>& balances) const {
        for (const Accounts::Card& card : a.cards) {
            if (!card.revolving) continue;
            int64_t sum = 0;
            for (const auto& day : revoDebits(card.code, from, to)) sum += day.second;
            const int p = a.position(card.account);
            if (p < 0) continue;
            int32_t& balance = balances[static_cast<std::size_t>(p)];
            if (sum > INT32_MAX || sum < INT32_MIN)
                balance = aggregation::kSatMax;
            else
                aggregation::SatSub(balance, static_cast<int32_t>(sum));
        }
    }

    // All three: the balances at the end of limit, the revolving payments
    // counted from revoFrom.
    void at(const Accounts& a, int32_t start, int32_t limit, int32_t revoFrom,
            std::vector<int32_t>& balances) {
        accountLines(a, start, limit, balances);
        instalments(a, start, limit, balances);
        revolving(a, revoFrom, limit, balances);
    }

  private:
    static constexpr int32_t kMaxDays = 400;

    // One day's signed sum of an account's lines, with its debits and
    // credits apart: the day is added whole only when no order of its lines
    // would saturate the balance.
    struct DaySum {
        int64_t total = 0;
        int64_t low = 0;
        int64_t high = 0;
    };

    static int sign(int64_t kind, int64_t code1) { return AccountSign(kind, code1); }

    void opening(const Accounts& a, std::vector<int32_t>& balances) const {
        balances.assign(a.codes.size() + 1, 0);
        for (std::size_t p = 0; p < a.opening.size(); ++p) balances[p] = a.opening[p];
    }

    // The lines dated first..limit moved onto the opening balances; with
    // keep, each also goes to its day.
    void walk(const Accounts& a, int32_t first, int32_t limit, std::vector<int32_t>& balances,
              bool keep) {
        opening(a, balances);
        sqlite3_stmt* s = lines_;
        sqlite3_bind_int(s, 1, first);
        sqlite3_bind_int(s, 2, limit);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int32_t date = sqlite3_column_int(s, 0);
            const auto code = static_cast<int16_t>(sqlite3_column_int(s, 1));
            const int sg = sign(sqlite3_column_int(s, 2), sqlite3_column_int(s, 3));
            const int32_t amount = sqlite3_column_int(s, 4);
            if (keep && sg != 0) {
                DaySum& d = of(date, code);
                const int64_t signedAmount = sg * int64_t{amount};
                d.total += signedAmount;
                (signedAmount < 0 ? d.low : d.high) += signedAmount;
            }
            const int p = a.position(code);
            if (p < 0) continue;
            if (sg > 0) aggregation::SatAdd(balances[static_cast<std::size_t>(p)], amount);
            if (sg < 0) aggregation::SatSub(balances[static_cast<std::size_t>(p)], amount);
        }
        sqlite3_reset(s);
    }

    DaySum& of(int32_t date, int16_t code) {
        auto& sums = days_[static_cast<std::size_t>(date - from_)];
        for (auto& [c, sum] : sums)
            if (c == code) return sum;
        return sums.emplace_back(code, DaySum{}).second;
    }

    // False when a balance would have saturated: the walk then decides.
    bool sumDays(const Accounts& a, int32_t limit, std::vector<int32_t>& balances) const {
        opening(a, balances);
        for (int32_t d = from_; d <= limit; ++d) {
            for (const auto& [code, sum] : days_[static_cast<std::size_t>(d - from_)]) {
                const int p = a.position(code);
                if (p < 0) continue;
                int32_t& balance = balances[static_cast<std::size_t>(p)];
                if (balance + sum.low < INT32_MIN || balance + sum.high > INT32_MAX) return false;
                balance = static_cast<int32_t>(balance + sum.total);
            }
        }
        return true;
    }

    sqlite3_stmt* lines_ = nullptr;
    sqlite3_stmt* instalments_ = nullptr;
    sqlite3_stmt* revo_ = nullptr;
    bool valid_ = false;
    int version_ = 0;
    int32_t from_ = 0;
    int32_t through_ = 0;
    std::vector<std::vector<std::pair<int16_t, DaySum>>> days_;
};

}  // namespace bench::plain
