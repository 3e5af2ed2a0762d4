// The annual trend's run on two fiscal years of 36,500 ledger lines each (100
// a day), 40 categories and 10 accounts: both years month by month with the
// month-end balances, the budgets, and the grids filled against the previous
// year. Beside it, alternated with the run, the same work done with plain
// SQLite: each year's lines copied (untimed) into a database of its own, a
// row per line in plain columns under an index on the date, with the year's
// periods, its accounts' opening balances and its instalments (none in
// these years) beside them; the reference reads each month's lines by that
// index in the order the program reads them and sums them into the same
// tables the program fills, the previous year's database opened and closed
// within the run as the program opens and closes that year's files. Its
// tables are held against the program's, so the two are known to have done
// the same work; the grids it leaves out are the program's alone.
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "aggregation/SatSum.h"
#include "aggregation/basSyukeiSuii.h"
#include "aggregation/syukei_frm.h"
#include "bench/BenchSupport.h"
#include "data/NendoSwitch.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basKikanFile.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Date.h"
#include "platform/records/ReadRuns.h"
#include "platform/records/RecordManager.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

namespace fs = std::filesystem;

constexpr double kGoal = 1.5;
constexpr int16_t kOpenYear = 2002;
// The page cache the record layer gives each of its files.
constexpr const char* kCacheSize = "PRAGMA cache_size = -12288";

bool exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    return sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK ? s : nullptr;
}

bool step(sqlite3_stmt* s, std::initializer_list<int64_t> values) {
    int at = 1;
    for (int64_t v : values) sqlite3_bind_int64(s, at++, v);
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return done;
}

// The year's fiscal start as its start file holds it, 0 when it has none.
int32_t fiscalStart() {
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

// The accounts' opening balances of the year: the open year's from the
// account table the ledger keeps in memory, another year's from its balance
// file, as the run takes them.
std::vector<int32_t> openingBalances(int16_t nendo) {
    std::vector<int32_t> balances;
    if (nendo == kOpenYear) {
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

bool hasInstalments() {
    data::OpenBunkatu();
    data::gBunkatBlk.KeyNo = 0;
    data::gBunkatBlk.KeyBuf.clear();
    data::ReadGeBunkatu();
    const bool any = data::gBtrStat == 0;
    data::gBtrStat = 0;
    return any;
}

// One fiscal year of the ledger copied, untimed, into a plain database:
// every line by the date key in columns, the year's periods, the accounts'
// opening balances by code, and an instalment table (these years have none,
// which the copy checks). The rows go in in the order the date key gives
// them, so the index on the date gives them back in that order.
bool writePlainYear(int16_t nendo, const fs::path& path) {
    data::NendoSwitch year(nendo);
    const int32_t start = fiscalStart();
    data::KikanTable periods{};
    data::ReadKikanTable(periods);
    data::CalcKikanTable(start, periods);
    const std::vector<int32_t> opening = openingBalances(nendo);
    if (start == 0 || hasInstalments()) return false;

    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              exec(db,
                   "PRAGMA journal_mode = OFF; BEGIN;"
                   " CREATE TABLE line(id INTEGER PRIMARY KEY, date INTEGER, seq INTEGER,"
                   " kind INTEGER, code1 INTEGER, code2 INTEGER, code3 INTEGER, amount INTEGER,"
                   " cash INTEGER, account INTEGER, account_code INTEGER, card INTEGER,"
                   " salary INTEGER, source INTEGER);"
                   " CREATE INDEX line_date ON line(date);"
                   " CREATE TABLE period(month INTEGER PRIMARY KEY, first INTEGER, last INTEGER);"
                   " CREATE TABLE opening(code INTEGER PRIMARY KEY, balance INTEGER);"
                   " CREATE TABLE instalment(id INTEGER PRIMARY KEY, due INTEGER, card INTEGER,"
                   " kind INTEGER, code1 INTEGER, amount INTEGER);"
                   " CREATE INDEX instalment_due ON instalment(due);");
    sqlite3_stmt* s = prepare(db,
                              "INSERT INTO line VALUES(NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                              " ?, ?)");
    ok = ok && s != nullptr;
    data::OpenSuitou();
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 0;
    blk.KeyBuf.clear();
    data::putI32(blk.KeyBuf.data(), 0, start);
    for (data::ReadGeSuitou(); ok && data::gBtrStat == 0; data::ReadNxtSuitou()) {
        data::SuitouLine l;
        data::SuitouRecToLine(blk.Rec, l);
        ok = step(s, {l.date, l.seqNo, l.kind, l.code1, l.code2, l.code3, l.amount, l.cashFlg,
                      l.kouzaFlg, l.kouzaCode, l.creditCode, l.kyuyoFlg, l.sourceCode});
    }
    data::gBtrStat = 0;
    sqlite3_finalize(s);
    s = prepare(db, "INSERT INTO period VALUES(?, ?, ?)");
    ok = ok && s != nullptr;
    for (std::size_t k = 0; ok && k < periods.size(); ++k)
        ok = step(s, {static_cast<int64_t>(k + 1), periods[k].first, periods[k].last});
    sqlite3_finalize(s);
    s = prepare(db, "INSERT INTO opening VALUES(?, ?)");
    ok = ok && s != nullptr;
    for (std::size_t p = 0; ok && p < opening.size(); ++p)
        ok = step(s, {data::gKouzaTbl[p].code, opening[p]});
    sqlite3_finalize(s);
    ok = ok && exec(db, "COMMIT");
    return sqlite3_close(db) == SQLITE_OK && ok;
}

// What a line does to its account's balance: +1, -1 or 0 (a card payment,
// which comes off through the card's own debits).
int accountSign(int64_t kind, int64_t code1) {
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

// A year's database, open with its statements made: on one thread, without
// SQLite's mutex, and with the page cache of a record file, as the record
// layer opens its files.
class PlainYear {
  public:
    explicit PlainYear(const fs::path& path) {
        ok_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK &&
              exec(db_, kCacheSize);
        const char* sql[] = {
            "SELECT salary, card, kind, code1, amount, account, account_code FROM line"
            " WHERE date BETWEEN ?1 AND ?2 ORDER BY date",
            "SELECT due, card, kind, code1, amount FROM instalment"
            " WHERE due BETWEEN ?1 AND ?2 ORDER BY due",
            "SELECT first, last FROM period ORDER BY month",
            "SELECT code, balance FROM opening",
        };
        for (std::size_t i = 0; i < statements_.size(); ++i) {
            statements_[i] = ok_ ? prepare(db_, sql[i]) : nullptr;
            ok_ = ok_ && statements_[i] != nullptr;
        }
    }
    ~PlainYear() {
        for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    PlainYear(const PlainYear&) = delete;
    PlainYear& operator=(const PlainYear&) = delete;

    bool ok() const { return ok_; }
    sqlite3* db() const { return db_; }
    sqlite3_stmt* lines() const { return statements_[0]; }
    sqlite3_stmt* instalments() const { return statements_[1]; }
    sqlite3_stmt* periods() const { return statements_[2]; }
    sqlite3_stmt* opening() const { return statements_[3]; }

  private:
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, 4> statements_{};
    bool ok_ = false;
};

// What the reference is given before the clock, as the program holds it in
// memory: the highest category codes (the size of the sum arrays) and the
// accounts' codes in their table's order.
struct Shape {
    int16_t highIn = 0;
    int16_t highOut = 0;
    std::vector<int16_t> accounts;
    std::vector<int> positionOf;  // by account code, -1 for none
};

// The instalments debited between from and to; these years have none, so
// one found means the reference no longer does the program's work.
bool noInstalments(const PlainYear& year, int32_t from, int32_t to) {
    sqlite3_stmt* s = year.instalments();
    sqlite3_bind_int(s, 1, from);
    sqlite3_bind_int(s, 2, to);
    const bool none = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return none;
}

// The year's twelve months: each month's lines by the date index summed by
// category and kind (a card's purchases count when the card debits them),
// and the accounts' balances at the month's end carried on from the opening
// balances by the account lines among them. False when the year held
// something the reference does not sum.
bool sumYear(const PlainYear& year, const Shape& shape, bool purchaseBasis,
             aggregation::SuiiTable& table) {
    using aggregation::SatAdd;
    using aggregation::SatSub;
    bool ok = exec(year.db(), "BEGIN");
    std::vector<std::pair<int32_t, int32_t>> months;
    for (sqlite3_stmt* s = year.periods(); sqlite3_step(s) == SQLITE_ROW;)
        months.emplace_back(sqlite3_column_int(s, 0), sqlite3_column_int(s, 1));
    sqlite3_reset(year.periods());
    std::vector<int32_t> balances(shape.accounts.size() + 1, 0);
    for (sqlite3_stmt* s = year.opening(); sqlite3_step(s) == SQLITE_ROW;) {
        const int code = sqlite3_column_int(s, 0);
        if (code >= 0 && static_cast<std::size_t>(code) < shape.positionOf.size() &&
            shape.positionOf[static_cast<std::size_t>(code)] >= 0)
            balances[static_cast<std::size_t>(shape.positionOf[static_cast<std::size_t>(code)])] =
                sqlite3_column_int(s, 1);
    }
    sqlite3_reset(year.opening());
    ok = ok && months.size() == 12;

    table.assign(1, aggregation::SuiiRec{});
    sqlite3_stmt* s = year.lines();
    for (const auto& [first, last] : months) {
        aggregation::SuiiRec& rec = table.emplace_back();
        rec.HimokuIn.assign(static_cast<std::size_t>(shape.highIn) + 1, 0);
        rec.HimokuOut.assign(static_cast<std::size_t>(shape.highOut) + 1, 0);
        sqlite3_bind_int(s, 1, first);
        sqlite3_bind_int(s, 2, last);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int64_t kind = sqlite3_column_int64(s, 2);
            const int64_t code1 = sqlite3_column_int64(s, 3);
            const auto amount = static_cast<int32_t>(sqlite3_column_int64(s, 4));
            if (sqlite3_column_int64(s, 5) == 1) {
                const int64_t code = sqlite3_column_int64(s, 6);
                const int sign = accountSign(kind, code1);
                if (sign != 0 && code >= 0 &&
                    static_cast<std::size_t>(code) < shape.positionOf.size() &&
                    shape.positionOf[static_cast<std::size_t>(code)] >= 0) {
                    int32_t& balance = balances[static_cast<std::size_t>(
                        shape.positionOf[static_cast<std::size_t>(code)])];
                    sign > 0 ? SatAdd(balance, amount) : SatSub(balance, amount);
                }
            }
            // A salary line's slip is summed item by item; these years have none.
            if (sqlite3_column_int64(s, 0) == 1) ok = false;
            if (sqlite3_column_int64(s, 1) != 0 && !purchaseBasis) continue;
            if (kind == 0)
                aggregation::SatAddAt(rec.HimokuIn, static_cast<int>(code1), amount,
                                      rec.HimokuInTotal);
            if (kind == 1)
                aggregation::SatAddAt(rec.HimokuOut, static_cast<int>(code1), amount,
                                      rec.HimokuOutTotal);
        }
        sqlite3_reset(s);
        // Instalments debited in the month, and those debited since the
        // year's start that come off the accounts.
        ok = ok && noInstalments(year, first - 31, last) &&
             noInstalments(year, months.front().first - 10, last);
        rec.Kouza = balances;
        int32_t total = 0;
        for (std::size_t p = 0; p < shape.accounts.size(); ++p) SatAdd(total, balances[p]);
        rec.KouzaTotal = total;
    }
    return exec(year.db(), "COMMIT") && ok;
}

// The program's table of a year against the reference's, month by month.
bool sameTables(const aggregation::SuiiTable& program, const aggregation::SuiiTable& plain) {
    if (program.size() < 13 || plain.size() != 13) return false;
    for (std::size_t k = 1; k <= 12; ++k) {
        const aggregation::SuiiRec& a = program[k];
        const aggregation::SuiiRec& b = plain[k];
        if (a.HimokuIn != b.HimokuIn || a.HimokuOut != b.HimokuOut || a.Kouza != b.Kouza ||
            a.HimokuInTotal != b.HimokuInTotal || a.HimokuOutTotal != b.HimokuOutTotal ||
            a.KouzaTotal != b.KouzaTotal) {
            std::printf("month %zu differs: in %d/%d, out %d/%d, accounts %d/%d\n", k,
                        a.HimokuInTotal, b.HimokuInTotal, a.HimokuOutTotal, b.HimokuOutTotal,
                        a.KouzaTotal, b.KouzaTotal);
            return false;
        }
    }
    return true;
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const bench::AggregationYears years = bench::OpenAggregationYears("suii-bench-");
    const fs::path plainNow = years.root / "plain-now.db";
    const fs::path plainBefore = years.root / "plain-before.db";
    const bool copied = writePlainYear(kOpenYear, plainNow) &&
                        writePlainYear(kOpenYear - 1, plainBefore) && data::gCreditCnt == 0;

    aggregation::syukei_frm w;
    w.show();
    w.tabSyukei.setTab(1);
    w.optSyukeiType(1).setValue(true);

    Shape shape;
    shape.highIn = w.mInCnt > 0 ? w.mInList[static_cast<std::size_t>(w.mInCnt)].code1 : 0;
    shape.highOut = w.mOutCnt > 0 ? w.mOutList[static_cast<std::size_t>(w.mOutCnt)].code1 : 0;
    for (int16_t p = 0; p < data::gKouzaCnt; ++p) {
        const int16_t code = data::gKouzaTbl[static_cast<std::size_t>(p)].code;
        shape.accounts.push_back(code);
        if (static_cast<std::size_t>(code) >= shape.positionOf.size())
            shape.positionOf.resize(static_cast<std::size_t>(code) + 1, -1);
        shape.positionOf[static_cast<std::size_t>(code)] = p;
    }
    const bool purchaseBasis = shell::gSyukeiMode == 1;

    auto now = std::make_unique<PlainYear>(plainNow);
    aggregation::SuiiTable plainNowTbl, plainBeforeTbl;
    bool plainOk = now->ok();
    // In the program the run is one click, whose reads share their read
    // transactions until the event loop waits again.
    btr::setReadRuns(true);
    const bench::Pairs pairs = bench::TimePairs(
        bench::kSteadyPairs,
        [&] {
            w.SuiiSyukei();
            btr::endReadRun();
        },
        [&] {
            plainOk = sumYear(*now, shape, purchaseBasis, plainNowTbl) && plainOk;
            PlainYear before(plainBefore);
            plainOk =
                before.ok() && sumYear(before, shape, purchaseBasis, plainBeforeTbl) && plainOk;
        });
    btr::setReadRuns(false);

    const bool filled =
        w.mSuiiDone == 1 && w.grdHimokuOut(1).rows() == bench::kAggregationCategories + 1 &&
        w.grdKouza(1).rows() == bench::kAggregationAccounts + 1 &&
        w.grdHimokuOut(1).textMatrix(1, 34) != "" && w.mZenSuiiTbl[12].HimokuOutTotal > 0;
    const bool same =
        plainOk && sameTables(w.mSuiiTbl, plainNowTbl) && sameTables(w.mZenSuiiTbl, plainBeforeTbl);
    w.unload();
    now.reset();
    const bool met = bench::Report("trend run", "trend run of both years",
                                   "the same sums of both years with plain SQLite", pairs, kGoal);
    categories::CloseHimoku();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseKyuyoKingaku();
    data::CloseYosan();
    fs::remove_all(years.root);
    if (years.walked != 2 * 365 * bench::kAggregationLinesPerDay || !copied || !filled || !same) {
        bench::ReportWrong("trend run",
                           std::to_string(years.walked) + " lines walked" +
                               (copied ? "" : ", the plain copy failed") +
                               (filled ? "" : ", grids not filled") +
                               (same ? "" : ", the plain sums differ from the program's"));
        return 1;
    }
    return met ? 0 : 1;
}
