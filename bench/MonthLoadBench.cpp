// The cash book's load of a month of 3,000 lines over 100 categories (the
// lines, their category and account names, the companions and the cash
// before the month) beside the same load done with plain SQLite, the two
// alternately first: the year copied (untimed, bench/PlainLedger.h) into a
// plain database with an index of its own on the cash flag and the date and
// a companion table, and in a read transaction the cash before the month
// summed, the month's cash lines read by that index in the program's order
// into the same lines, each name taken from a map built once before the
// clock (the program keeps its names while their file is unchanged), and
// the month's companions read by their own index. The two loads are held
// against each other line by line. The load is one part of the month switch
// that bench_month_switch holds against a bare Qt table; held on its own,
// its ratio shows how much of the switch the ledger's own reading takes.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "aggregation/SatSum.h"
#include "bench/BenchSupport.h"
#include "bench/PlainLedger.h"
#include "cashbook/SuitouBook.h"
#include "cashbook/SuitouHooks.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

constexpr int kMonthLines = 3000;
constexpr int kCategories = 100;
constexpr int kAccounts = 4;
constexpr int kRounds = 31;
constexpr double kGoal = 1.3;

// A month of cash lines, one in twenty a transfer with an account.
void writeMonth(int32_t first, int32_t last, uint32_t seed) {
    btr::beginTransaction();
    bench::WriteSpreadLines(first, last - first + 1, kMonthLines, seed,
                            [](data::SuitouLine& l, uint32_t x) {
                                cashbook::SuitouBook::NewLine(l);
                                l.kind = 1;
                                l.code1 = static_cast<int16_t>(1 + x % kCategories);
                                l.amount = static_cast<int32_t>(100 + x % 50000);
                                l.cashFlg = 1;
                                if (x % 20 == 0)
                                    l.kouzaCode = static_cast<int16_t>(1 + x / 20 % kAccounts);
                                data::gSuitouBlk.KeyNo = 5;
                            });
    btr::endTransaction();
}

// The plain database's own index for the cash book's key, and its table of
// companions (the bench writes none, as the program's file has none).
constexpr const char* kCashIndexes =
    "CREATE INDEX line_cash ON line(cash, date, seq);"
    " CREATE TABLE companion(date INTEGER, seq INTEGER, pack INTEGER, containers INTEGER,"
    " use_by INTEGER, done INTEGER);"
    " CREATE INDEX companion_key ON companion(date, seq);";

struct PlainLoad {
    bench::plain::Db db;
    sqlite3_stmt* before = nullptr;
    sqlite3_stmt* lines = nullptr;
    sqlite3_stmt* companions = nullptr;

    explicit PlainLoad(const std::filesystem::path& path) : db(path) {
        before = db.prepare(
            "SELECT kind, amount FROM line WHERE cash = 1 AND date BETWEEN ?1 AND ?2"
            " ORDER BY date, seq");
        lines = db.prepare((std::string(bench::plain::kLineSelect) +
                            " WHERE cash = 1 AND date BETWEEN ?1 AND ?2 ORDER BY date, seq")
                               .c_str());
        companions = db.prepare(
            "SELECT date, seq, pack, containers, use_by, done FROM companion"
            " WHERE date BETWEEN ?1 AND ?2 ORDER BY date, seq");
    }
};

// The reference: the cash paid out and taken in from the year's start to the
// month (only income and expense lines, which is all this ledger has: another
// kind fails the load), then the month's cash lines in key order, each with
// its names, then the companions of the month. Returns the lines loaded, -1
// when the load went wrong.
int32_t plainLoad(PlainLoad& p, int32_t yearStart, int32_t first, int32_t last,
                  const std::map<int16_t, std::string>& categories,
                  const std::map<int16_t, std::string>& accounts,
                  std::vector<data::SuitouLine>& lines, std::vector<data::SuitouSubLine>& subLines,
                  int32_t& out, int32_t& in) {
    bool ok = bench::plain::Exec(p.db.db(), "BEGIN");
    out = in = 0;
    sqlite3_bind_int(p.before, 1, yearStart);
    sqlite3_bind_int(p.before, 2, first - 1);
    while (sqlite3_step(p.before) == SQLITE_ROW) {
        const int kind = sqlite3_column_int(p.before, 0);
        const auto amount = static_cast<int32_t>(sqlite3_column_int64(p.before, 1));
        if (kind == 0) aggregation::SatAdd(in, amount);
        if (kind == 1) aggregation::SatAdd(out, amount);
        ok = ok && (kind == 0 || kind == 1);
    }
    sqlite3_reset(p.before);

    lines.assign(1, data::SuitouLine{});
    sqlite3_stmt* s = p.lines;
    sqlite3_bind_int(s, 1, first);
    sqlite3_bind_int(s, 2, last);
    while (sqlite3_step(s) == SQLITE_ROW) {
        data::SuitouLine& l = lines.emplace_back();
        bench::plain::ReadLine(s, l);
        l.lineState = data::kLineEdited;
        const auto category = categories.find(l.code1);
        const auto account = accounts.find(l.kouzaCode);
        ok = ok && category != categories.end() && l.creditCode == 0 &&
             (l.kouzaCode == 0 || account != accounts.end());
        if (category != categories.end()) l.himokuName = category->second;
        if (l.kouzaCode == 0)
            l.kouzaName.assign(data::kKouzaNameLen, ' ');
        else if (account != accounts.end())
            l.kouzaName = account->second;
    }
    sqlite3_reset(s);

    subLines.assign(lines.size(), data::SuitouSubLine{});
    sqlite3_bind_int(p.companions, 1, first);
    sqlite3_bind_int(p.companions, 2, last);
    // The ledger has no companions: one found is work the reference skips.
    ok = ok && sqlite3_step(p.companions) == SQLITE_DONE;
    sqlite3_reset(p.companions);
    ok = bench::plain::Exec(p.db.db(), "COMMIT") && ok;
    return ok ? static_cast<int32_t>(lines.size()) - 1 : -1;
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const std::filesystem::path root = bench::MakeLedgerRoot("monthload-bench-");
    bench::SetFiscalYear(2002);
    bench::OpenCashBook();
    bench::WriteExpenseCategories(kCategories);
    bench::WriteAccounts(kAccounts);
    const int32_t first = rt::DateSerial(2002, 6, 1);
    const int32_t last = rt::DateSerial(2002, 6, 30);
    writeMonth(first, last, 4242);

    std::map<int16_t, std::string> categoryNames;
    for (int16_t code = 1; code <= kCategories; ++code) {
        std::string name;
        data::FncGetHimokuName(4, 1, code, 0, 0, name);
        categoryNames[code] = name;
    }
    std::map<int16_t, std::string> accountNames;
    for (int16_t k = 1; k <= kAccounts; ++k) data::FncGetKouzaName(1, k, accountNames[k]);

    const std::filesystem::path plainPath = root / "plain.db";
    const bool copied =
        bench::plain::WriteYear(2002, plainPath, true, kCashIndexes, data::gStartDate);
    PlainLoad plainDb(plainPath);

    cashbook::SuitouBook book;
    std::vector<data::SuitouLine> plain;
    std::vector<data::SuitouSubLine> plainSubs;
    int32_t plainCount = 0;
    int32_t plainOut = -1;
    int32_t plainIn = -1;
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, kGoal,
        [&] {
            book.mViewMode = 0;
            book.LoadRange(first, last);
        },
        [&] {
            plainCount = plainLoad(plainDb, data::gStartDate, first, last, categoryNames,
                                   accountNames, plain, plainSubs, plainOut, plainIn);
        });
    bool same = copied && plainDb.db.ok() && plainCount == book.mLineCnt &&
                plainCount == kMonthLines && plainOut == book.mZenOut && plainIn == book.mZenIn &&
                plainSubs.size() == static_cast<std::size_t>(book.mLineCnt) + 1;
    for (int32_t i = 1; same && i <= plainCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const data::SuitouLine& a = plain[k];
        const data::SuitouLine& b = book.mLines[k];
        same = a.date == b.date && a.seqNo == b.seqNo && a.kind == b.kind && a.code1 == b.code1 &&
               a.code2 == b.code2 && a.code3 == b.code3 && a.quantity == b.quantity &&
               a.amount == b.amount && a.kouzaCode == b.kouzaCode && a.creditCode == b.creditCode &&
               a.cashFlg == b.cashFlg && a.kouzaFlg == b.kouzaFlg && a.jidouFlg == b.jidouFlg &&
               a.revoFlg == b.revoFlg && a.unit == b.unit && a.bikou == b.bikou &&
               a.himokuName == b.himokuName && a.kouzaName == b.kouzaName &&
               a.lineState == b.lineState && book.mSubLines[k].packCode == 0;
    }

    const std::string name = "cash book month load";
    bool met = false;
    if (same)
        met = bench::Report(name, "cash book load of 3000 lines", "the same load with plain SQLite",
                            pairs, kGoal);
    else
        bench::ReportWrong(name, "the two loads differ");
    bench::CloseCashBook();
    std::filesystem::remove_all(root);
    return same && met ? 0 : 1;
}
