// The references' side of the benches that read the ledger: a fiscal year's
// record files copied, untimed, into a plain SQLite database (a row per line
// in plain columns under indexes of its own), a connection to such a copy
// opened as the record layer opens its files, and the sums most runs over
// the ledger make, done on that copy. A bench holds what its reference made
// against what the program made, so the two are known to have done the same
// work.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "aggregation/SatSum.h"
#include "data/NendoSwitch.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basKikanFile.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Date.h"

namespace bench::plain {

namespace fs = std::filesystem;

// The page cache the record layer gives each of its files.
inline constexpr const char* kCacheSize = "PRAGMA cache_size = -12288";

inline bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

inline sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    return sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK ? s : nullptr;
}

// One row written by a prepared insert: the values bound in order.
inline bool Insert(sqlite3_stmt* s, std::initializer_list<int64_t> values) {
    int at = 1;
    for (int64_t v : values) sqlite3_bind_int64(s, at++, v);
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return done;
}

// The open year's fiscal start as its start file holds it, 0 when it has none.
inline int32_t FiscalStart() {
    data::OpenStart();
    int32_t start = 0;
    if (data::gBtrStat == 0) {
        data::SetCodeKey(data::gStartBlk, 0, data::gNendo);
        data::ReadEqStart();
        if (data::gBtrStat == 0) {
            const data::StartRec r = data::UnpackStart(data::gStartBlk.Rec);
            start = rt::DateSerial(r.year, r.month, r.day);
        }
    }
    data::gBtrStat = 0;
    data::CloseStart();
    return start;
}

// The accounts' opening balances of the year in the account table's order:
// the current year's from the table the ledger keeps in memory, another
// year's from its balance file, as the program takes them.
inline std::vector<int32_t> OpeningBalances(bool currentYear) {
    std::vector<int32_t> balances;
    if (currentYear) {
        for (int16_t p = 0; p < data::gKouzaCnt; ++p)
            balances.push_back(data::gKouzaTbl[static_cast<std::size_t>(p)].zandaka);
        return balances;
    }
    data::OpenZandaka();
    for (int16_t p = 0; p < data::gKouzaCnt; ++p) {
        data::SetCodeKey(data::gZanBlk, 0, data::gKouzaTbl[static_cast<std::size_t>(p)].code);
        data::ReadEqZandaka();
        balances.push_back(data::gBtrStat == 0 ? data::ZanBalance(data::gZanBlk.Rec) : 0);
    }
    data::gBtrStat = 0;
    data::CloseZandaka();
    return balances;
}

// The columns of the line table, in the order of its insert.
inline constexpr const char* kLineColumns =
    "id INTEGER PRIMARY KEY, date INTEGER, seq INTEGER, kind INTEGER, code1 INTEGER,"
    " code2 INTEGER, code3 INTEGER, quantity INTEGER, amount INTEGER, cash INTEGER,"
    " account INTEGER, account_code INTEGER, card INTEGER, salary INTEGER, source INTEGER,"
    " auto INTEGER, revo INTEGER, balance INTEGER, unit TEXT, note TEXT";

// One line into the line table by its insert (kLineColumns, the id left to SQLite).
inline bool InsertLine(sqlite3_stmt* s, const data::SuitouLine& l) {
    int at = 1;
    for (int64_t v :
         {int64_t{l.date}, int64_t{l.seqNo}, int64_t{l.kind}, int64_t{l.code1}, int64_t{l.code2},
          int64_t{l.code3}, int64_t{l.quantity}, int64_t{l.amount}, int64_t{l.cashFlg},
          int64_t{l.kouzaFlg}, int64_t{l.kouzaCode}, int64_t{l.creditCode}, int64_t{l.kyuyoFlg},
          int64_t{l.sourceCode}, int64_t{l.jidouFlg}, int64_t{l.revoFlg}, int64_t{l.zandaka}})
        sqlite3_bind_int64(s, at++, v);
    sqlite3_bind_text(s, at++, l.unit.c_str(), static_cast<int>(l.unit.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, at++, l.bikou.c_str(), static_cast<int>(l.bikou.size()), SQLITE_TRANSIENT);
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return done;
}

inline constexpr const char* kInsertLine =
    "INSERT INTO line VALUES(NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// A line a user enters between two runs: written to the open year's ledger
// file as the program writes a line, and to the copy at path through a
// connection of its own, so that the copy's data version moves as the
// ledger file's does and a reference that keeps sums drops them as the
// program does. False when either write failed.
inline bool EnterLine(const fs::path& path, data::SuitouLine l) {
    data::gSuitouBlk.KeyNo = 5;
    bool ok = !data::WriteSuitou(l).failed();
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
         sqlite3_prepare_v2(db, kInsertLine, -1, &s, nullptr) == SQLITE_OK && InsertLine(s, l) &&
         ok;
    sqlite3_finalize(s);
    return sqlite3_close(db) == SQLITE_OK && ok;
}

// Fiscal year nendo of the ledger copied, untimed, into a plain database at
// path: every line by the date key in plain columns under an index on the
// date, the year's periods, the accounts' opening balances by code (the
// current year's from memory) and the card instalments by due date (no
// reference sums them: those that read them check there are none). The
// rows go in in the order of the date key, so the index on the date gives
// them back in that order. indexes, run after the copy, makes what other
// indexes and tables a reference needs; givenStart stands for the fiscal
// start of a ledger without a start file.
inline bool WriteYear(int16_t nendo, const fs::path& path, bool currentYear,
                      const std::string& indexes = "", int32_t givenStart = 0) {
    data::NendoSwitch year(nendo);
    const int32_t start = givenStart != 0 ? givenStart : FiscalStart();
    data::KikanTable periods{};
    data::ReadKikanTable(periods);
    data::CalcKikanTable(start, periods);
    const std::vector<int32_t> opening = OpeningBalances(currentYear);
    if (start == 0) return false;

    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              Exec(db, std::string("PRAGMA journal_mode = OFF; BEGIN; CREATE TABLE line(") +
                           kLineColumns +
                           ");"
                           " CREATE INDEX line_date ON line(date);"
                           " CREATE TABLE period(month INTEGER PRIMARY KEY, first INTEGER,"
                           " last INTEGER);"
                           " CREATE TABLE opening(code INTEGER PRIMARY KEY, balance INTEGER);"
                           " CREATE TABLE instalment(id INTEGER PRIMARY KEY, due INTEGER,"
                           " card INTEGER, kind INTEGER, code1 INTEGER, amount INTEGER);"
                           " CREATE INDEX instalment_due ON instalment(due);");
    sqlite3_stmt* s = Prepare(db, kInsertLine);
    ok = ok && s != nullptr;
    data::OpenSuitou();
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 0;
    blk.KeyBuf.clear();
    data::putI32(blk.KeyBuf.data(), 0, start);
    for (data::ReadGeSuitou(); ok && data::gBtrStat == 0; data::ReadNxtSuitou()) {
        data::SuitouLine l;
        data::SuitouRecToLine(blk.Rec, l);
        ok = InsertLine(s, l);
    }
    data::gBtrStat = 0;
    sqlite3_finalize(s);
    s = Prepare(db, "INSERT INTO instalment VALUES(NULL, ?, ?, ?, ?, ?)");
    ok = ok && s != nullptr;
    data::OpenBunkatu();
    data::gBunkatBlk.KeyNo = 0;
    data::gBunkatBlk.KeyBuf.clear();
    for (data::ReadGeBunkatu(); ok && data::gBtrStat == 0; data::ReadNxtBunkatu()) {
        const data::BunkatRec b = data::UnpackBunkat(data::gBunkatBlk.Rec);
        ok = Insert(s, {b.dueDate, b.card, b.kind, b.code1, b.amount});
    }
    data::gBtrStat = 0;
    sqlite3_finalize(s);
    s = Prepare(db, "INSERT INTO period VALUES(?, ?, ?)");
    ok = ok && s != nullptr;
    for (std::size_t k = 0; ok && k < periods.size(); ++k)
        ok = Insert(s, {static_cast<int64_t>(k + 1), periods[k].first, periods[k].last});
    sqlite3_finalize(s);
    s = Prepare(db, "INSERT INTO opening VALUES(?, ?)");
    ok = ok && s != nullptr;
    for (std::size_t p = 0; ok && p < opening.size(); ++p)
        ok = Insert(s, {data::gKouzaTbl[p].code, opening[p]});
    sqlite3_finalize(s);
    ok = ok && Exec(db, indexes) && Exec(db, "COMMIT");
    return sqlite3_close(db) == SQLITE_OK && ok;
}

// A copy opened for reading as the record layer opens its files: on one
// thread, without SQLite's mutex, with a record file's page cache. The
// statements it prepares are its own and go with it.
class Db {
  public:
    explicit Db(const fs::path& path) {
        ok_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK &&
              Exec(db_, kCacheSize);
    }
    ~Db() {
        for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    bool ok() const { return ok_; }
    sqlite3* db() const { return db_; }
    // A statement of this connection, null (and the connection no longer
    // ok) when it does not prepare.
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = ok_ ? Prepare(db_, sql) : nullptr;
        ok_ = ok_ && s != nullptr;
        if (s != nullptr) statements_.push_back(s);
        return s;
    }

  private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    bool ok_ = false;
};

// A whole line as the references read it back: kLineSelect's columns, in
// its order, into the program's own line.
inline constexpr const char* kLineSelect =
    "SELECT date, seq, kind, code1, code2, code3, quantity, amount, cash, account,"
    " account_code, card, salary, source, auto, revo, balance, unit, note FROM line";

inline std::string Text(sqlite3_stmt* s, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p == nullptr ? std::string()
                        : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

inline void ReadLine(sqlite3_stmt* s, data::SuitouLine& l) {
    const auto i16 = [s](int c) { return static_cast<int16_t>(sqlite3_column_int(s, c)); };
    const auto i32 = [s](int c) { return static_cast<int32_t>(sqlite3_column_int64(s, c)); };
    l.date = i32(0);
    l.seqNo = i16(1);
    l.kind = i16(2);
    l.code1 = i16(3);
    l.code2 = i16(4);
    l.code3 = i16(5);
    l.quantity = i32(6);
    l.amount = i32(7);
    l.cashFlg = i16(8);
    l.kouzaFlg = i16(9);
    l.kouzaCode = i16(10);
    l.creditCode = i16(11);
    l.kyuyoFlg = i16(12);
    l.sourceCode = i16(13);
    l.jidouFlg = i16(14);
    l.revoFlg = i16(15);
    l.zandaka = i32(16);
    l.unit = Text(s, 17);
    l.bikou = Text(s, 18);
}

// What a line does to its account's balance: +1, -1 or 0 (a card payment,
// which comes off through the card's own debits).
inline int AccountSign(int64_t kind, int64_t code1) {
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
        default:
            return 0;
    }
}

// What the aggregation references are given before the clock, as the
// program holds it in memory: the highest category codes (the size of the
// sum arrays) and the accounts' codes in their table's order.
struct Shape {
    int16_t highIn = 0;
    int16_t highOut = 0;
    std::vector<int16_t> accounts;
    std::vector<int> positionOf;  // by account code, -1 for none

    Shape(int16_t in, int16_t out) : highIn(in), highOut(out) {
        for (int16_t p = 0; p < data::gKouzaCnt; ++p) {
            const int16_t code = data::gKouzaTbl[static_cast<std::size_t>(p)].code;
            accounts.push_back(code);
            if (static_cast<std::size_t>(code) >= positionOf.size())
                positionOf.resize(static_cast<std::size_t>(code) + 1, -1);
            positionOf[static_cast<std::size_t>(code)] = p;
        }
    }
    int position(int64_t code) const {
        return code >= 0 && static_cast<std::size_t>(code) < positionOf.size()
                   ? positionOf[static_cast<std::size_t>(code)]
                   : -1;
    }
};

// A year's copy with the statements the aggregation references read it by.
class Year : public Db {
  public:
    explicit Year(const fs::path& path) : Db(path) {
        lines_ = prepare(
            "SELECT salary, card, kind, code1, amount, account, account_code FROM line"
            " WHERE date BETWEEN ?1 AND ?2 ORDER BY date");
        instalments_ = prepare(
            "SELECT due, card, kind, code1, amount FROM instalment"
            " WHERE due BETWEEN ?1 AND ?2 ORDER BY due");
        periods_ = prepare("SELECT first, last FROM period ORDER BY month");
        opening_ = prepare("SELECT code, balance FROM opening");
    }

    // The year's twelve months as first and last day.
    std::vector<std::pair<int32_t, int32_t>> months() const {
        std::vector<std::pair<int32_t, int32_t>> months;
        while (sqlite3_step(periods_) == SQLITE_ROW)
            months.emplace_back(sqlite3_column_int(periods_, 0), sqlite3_column_int(periods_, 1));
        sqlite3_reset(periods_);
        return months;
    }

    // The accounts' opening balances in the account table's order, with
    // the one place more the program's table has.
    std::vector<int32_t> opening(const Shape& shape) const {
        std::vector<int32_t> balances(shape.accounts.size() + 1, 0);
        while (sqlite3_step(opening_) == SQLITE_ROW) {
            const int p = shape.position(sqlite3_column_int(opening_, 0));
            if (p >= 0) balances[static_cast<std::size_t>(p)] = sqlite3_column_int(opening_, 1);
        }
        sqlite3_reset(opening_);
        return balances;
    }

    // The instalments debited between from and to; the copies have none, so
    // one found means the reference no longer does the program's work.
    bool noInstalments(int32_t from, int32_t to) const {
        sqlite3_bind_int(instalments_, 1, from);
        sqlite3_bind_int(instalments_, 2, to);
        const bool none = sqlite3_step(instalments_) == SQLITE_DONE;
        sqlite3_reset(instalments_);
        return none;
    }

    // The lines dated first..last by the date index summed by category and
    // kind into sums as long as the program's (a card's purchases count when
    // the card debits them, or on the purchase basis), and, when balances is
    // given, the account lines among them carried onto it. False when the
    // period held a salary line, whose slip the reference does not expand.
    bool sumPeriod(const Shape& shape, bool purchaseBasis, int32_t first, int32_t last,
                   std::vector<int32_t>& in, std::vector<int32_t>& out, int32_t& inTotal,
                   int32_t& outTotal, std::vector<int32_t>* balances) const {
        in.assign(static_cast<std::size_t>(shape.highIn) + 1, 0);
        out.assign(static_cast<std::size_t>(shape.highOut) + 1, 0);
        inTotal = outTotal = 0;
        bool ok = true;
        sqlite3_stmt* s = lines_;
        sqlite3_bind_int(s, 1, first);
        sqlite3_bind_int(s, 2, last);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int64_t kind = sqlite3_column_int64(s, 2);
            const int64_t code1 = sqlite3_column_int64(s, 3);
            const auto amount = static_cast<int32_t>(sqlite3_column_int64(s, 4));
            if (balances != nullptr && sqlite3_column_int64(s, 5) == 1) {
                const int sign = AccountSign(kind, code1);
                const int p = shape.position(sqlite3_column_int64(s, 6));
                if (sign != 0 && p >= 0) {
                    int32_t& balance = (*balances)[static_cast<std::size_t>(p)];
                    sign > 0 ? aggregation::SatAdd(balance, amount)
                             : aggregation::SatSub(balance, amount);
                }
            }
            if (sqlite3_column_int64(s, 0) == 1) ok = false;
            if (sqlite3_column_int64(s, 1) != 0 && !purchaseBasis) continue;
            if (kind == 0) aggregation::SatAddAt(in, static_cast<int>(code1), amount, inTotal);
            if (kind == 1) aggregation::SatAddAt(out, static_cast<int>(code1), amount, outTotal);
        }
        sqlite3_reset(s);
        return ok;
    }

  private:
    sqlite3_stmt* lines_ = nullptr;
    sqlite3_stmt* instalments_ = nullptr;
    sqlite3_stmt* periods_ = nullptr;
    sqlite3_stmt* opening_ = nullptr;
};

}  // namespace bench::plain
