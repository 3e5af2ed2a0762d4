// The bank book on a year of 20,000 account lines over four accounts, two
// instalment cards and one revolving card: the load of the last month
// (balances from the year's start, settlement lines, companions, running
// balances) beside the same load done with plain SQLite, the two alternately
// first, and the save of the month grown to 2,000 lines (timed once: a save
// changes the file it would be repeated on, so it has no reference here).
//
// Timed as a user meets it: after an entry. Before each pair (untimed) one
// account line is entered in an earlier month, in the ledger file through
// the program's write and in the plain copy through a connection of its
// own. What the program does per load: the balances before the month come
// from day sums of the account lines, kept between loads only while the
// ledger file is unchanged, so after the entry each load walks the year's
// account lines before the month again, less the instalments and revolving
// payments read by due date; then the month's account lines are
// read by the account key, each card's settlement days worked out with its
// instalments read by due date and its revolving debits by card and date,
// a settlement line added for each day with something due, the names taken
// from maps kept while their files are unchanged, the companions read, and
// the running balances worked out.
//
// The reference does that work on the year copied (untimed) into a plain
// database with indexes of its own on the account lines (account, date), the
// instalments (due date), the revolving schedule (card, date) and the
// companions (date, seq): in a read transaction, the balances before the
// month by day sums kept the program's way (bench/PlainBalances.h), the
// month's account lines in the program's order decoded into the same lines,
// the settlement lines from the same reads, names from maps made before the
// clock, the month's companions, and the running balances. The business
// days are the calendar's (a rule, not a read), as the program has them.
// The two loads are held against each other line by line, balances
// included.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoKikan.h"
#include "bankbook/KouzaBook.h"
#include "bench/BenchSupport.h"
#include "bench/PlainBalances.h"
#include "bench/PlainLedger.h"
#include "categories/basHimoku.h"
#include "data/KouzaMonthSeam.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

constexpr int kLinesPerYear = 20000;
constexpr int kAccounts = 4;
constexpr int kMonthLines = 2000;
constexpr double kGoal = 1.5;
constexpr int kRounds = bench::kSteadyPairs;

void writeAccounts() {
    bench::WriteAccounts(kAccounts);
    for (int16_t k = 1; k <= kAccounts; ++k)
        data::gKouzaTbl.push_back({0, "口座" + std::to_string(k), k, 1000000 * k, 0});
    data::gKouzaCnt = kAccounts;
}

// False when a record did not go to its file.
bool writeCards() {
    bool ok = true;
    for (int16_t c = 1; c <= 3; ++c) {
        data::CreditEntry e;
        e.code = c;
        e.kouzaCode = c;
        e.payDay = static_cast<int16_t>(5 * c + 5);
        e.payHimokuCode = 0;
        e.revoFlg = c == 3 ? 1 : 0;
        data::gCreditTbl.push_back(e);
    }
    data::gCreditCnt = 3;
    for (int m = 0; m < 12; ++m) {
        const int32_t monthStart = rt::DateSerial(2002, 4 + m, 1);
        for (int16_t c = 1; c <= 2; ++c) {
            auto& rec = data::gBunkatBlk.Rec;
            rec.fill(0);
            rec[0] = 1;
            data::putI16(rec.data(), data::bunkat_rec::kCard, c);
            data::putI32(rec.data(), data::bunkat_rec::kUseDate, monthStart - 40);
            data::putI16(rec.data(), data::bunkat_rec::kUseSeqNo, static_cast<int16_t>(2 * m + c));
            data::putI32(rec.data(), data::bunkat_rec::kDueDate,
                         rt::DateSerial(2002, 4 + m, 5 * c + 5));
            data::putI32(rec.data(), data::bunkat_rec::kAmount, 10000 * c);
            data::putI16(rec.data(), data::bunkat_rec::kNo, 1);
            data::putI16(rec.data(), data::bunkat_rec::kCount, 1);
            data::gBunkatBlk.KeyNo = 0;
            ok = !data::WriteBunkatu().failed() && ok;
        }
        accounts::RevoLine pay{3, rt::DateSerial(2002, 4 + m, 20), 0, 0, 5000, 0};
        ok = !accounts::WriteRevo(pay).failed() && ok;
    }
    return ok;
}

void writeYear(uint32_t seed) {
    data::OpenSuitou();
    btr::beginTransaction();
    bench::WriteSpreadLines(
        rt::DateSerial(2002, 4, 1), 365, kLinesPerYear, seed, [](data::SuitouLine& l, uint32_t r) {
            l.kind = static_cast<int16_t>(r % 3);
            l.code1 = static_cast<int16_t>(l.kind == 2 ? 1 + r / 3 % 6 : 1 + r / 3 % 10);
            l.amount = static_cast<int32_t>(100 + r % 50000);
            l.kouzaFlg = 1;
            l.kouzaCode = static_cast<int16_t>(1 + r % kAccounts);
        });
    btr::endTransaction();
}

// The companions' table of the plain copy, with the bench's one companion
// (at the year's start) and the index the load reads them by.
constexpr const char* kBankIndexes =
    "CREATE INDEX line_account ON line(account, date);"
    " CREATE TABLE companion(date INTEGER, seq INTEGER, pack INTEGER, containers INTEGER,"
    " use_by INTEGER, done INTEGER);"
    " CREATE INDEX companion_key ON companion(date, seq);";

using NameKey = std::tuple<int16_t, int16_t, int16_t, int16_t>;

// What the reference holds in memory as the program does: the accounts and
// cards of the ledger's tables and the names kept while their files stand.
struct PlainMemory {
    bench::plain::Accounts accounts;
    std::vector<data::CreditEntry> cards = data::gCreditTbl;
    std::map<NameKey, std::string> categories;
    std::map<int16_t, std::string> accountNames;
};

struct PlainBook {
    bench::plain::Balances db;
    sqlite3_stmt* lines = nullptr;
    sqlite3_stmt* due = nullptr;
    sqlite3_stmt* companions = nullptr;

    explicit PlainBook(const std::filesystem::path& path) : db(path) {
        lines = db.prepare((std::string(bench::plain::kLineSelect) +
                            " WHERE account = 1 AND date BETWEEN ?1 AND ?2 ORDER BY date")
                               .c_str());
        due = db.prepare("SELECT card, amount FROM instalment WHERE due = ?1 ORDER BY due");
        companions = db.prepare(
            "SELECT date, seq FROM companion WHERE date BETWEEN ?1 AND ?2 ORDER BY date, seq");
    }
};

// The month as the reference loads it.
struct PlainMonth {
    std::vector<data::SuitouLine> lines;
    std::vector<int32_t> opening;
    std::vector<int32_t> in;
    std::vector<int32_t> out;
    std::vector<int16_t> over;
};

bool addOverflows(int32_t a, int32_t b, int32_t& sum) {
    const int64_t wide = int64_t{a} + b;
    if (wide > INT32_MAX || wide < INT32_MIN) return true;
    sum = static_cast<int32_t>(wide);
    return false;
}

// The card's instalments due on the nominal date, summed.
int32_t dueOn(PlainBook& p, int32_t date, int16_t card) {
    int32_t sum = 0;
    sqlite3_bind_int(p.due, 1, date);
    while (sqlite3_step(p.due) == SQLITE_ROW) {
        if (sqlite3_column_int(p.due, 0) != card) continue;
        if (addOverflows(sum, sqlite3_column_int(p.due, 1), sum)) sum = 999999999;
    }
    sqlite3_reset(p.due);
    return sum;
}

// The settlement lines of one card for first..last: a line for each of its
// debit days and revolving debit days with something due, or the bill on
// file brought to it.
void settle(PlainBook& p, const data::CreditEntry& card, int32_t first, int32_t last,
            PlainMonth& m) {
    struct Day {
        int32_t date = 0;
        bool debit = false;
        int64_t revo = 0;
    };
    std::vector<Day> days;
    std::vector<int32_t> dates;
    int16_t n = 0;
    data::GetCreditPayDateList(dates, n, first, last, card);
    for (int16_t i = 0; i < n; ++i) days.push_back({dates[static_cast<std::size_t>(i)], true, 0});
    if (card.revoFlg == 1) {
        for (const auto& [date, sum] : p.db.revoDebits(card.code, first, last)) {
            auto it = std::find_if(days.begin(), days.end(),
                                   [&](const Day& d) { return d.date == date; });
            if (it == days.end()) it = days.insert(days.end(), {date, false, 0});
            it->revo = sum;
        }
        std::stable_sort(days.begin(), days.end(),
                         [](const Day& a, const Day& b) { return a.date < b.date; });
    }
    const bool used =
        std::any_of(m.lines.begin() + 1, m.lines.end(),
                    [&](const data::SuitouLine& l) { return l.creditCode == card.code; });
    for (const Day& day : days) {
        const int32_t bunkatu =
            day.debit ? dueOn(p, data::GetBasePayDate(day.date, card.payDay), card.code) : 0;
        const bool revoOver = day.revo > INT32_MAX || day.revo < INT32_MIN;
        const int32_t revo =
            card.revoFlg == 1 ? (revoOver ? INT32_MAX : static_cast<int32_t>(day.revo)) : 0;
        int32_t amount = 0;
        const bool overflowed =
            (card.revoFlg == 1 && revoOver) || addOverflows(bunkatu, revo, amount);
        bool stored = false;
        for (std::size_t i = 1; used && i < m.lines.size(); ++i) {
            data::SuitouLine& l = m.lines[i];
            if (l.date != day.date || l.creditCode != card.code) continue;
            stored = true;
            if (!overflowed) l.amount = amount;
            if (!overflowed && amount == 0 && l.code1 == 7) l.rowState = data::kRowDeleted;
            break;
        }
        if (stored || (bunkatu == 0 && revo == 0)) continue;
        data::SuitouLine& l = m.lines.emplace_back();
        l.unit.assign(data::kUnitLen, ' ');
        l.bikou.assign(data::kBikouLen, ' ');
        l.date = day.date;
        l.kind = 2;
        l.code1 = 7;
        l.code2 = card.payHimokuCode;
        l.creditCode = card.code;
        l.kouzaCode = card.kouzaCode;
        l.amount = overflowed ? 0 : amount;
    }
}

// The reference's load of the month first..last; false when it went wrong
// or met what it does not do.
bool plainLoad(PlainBook& p, const PlainMemory& mem, int32_t first, int32_t last, PlainMonth& m) {
    bool ok = bench::plain::Exec(p.db.db(), "BEGIN");
    p.db.at(mem.accounts, data::gStartDate, first - 1, data::gStartDate, m.opening);

    m.lines.assign(1, data::SuitouLine{});
    sqlite3_stmt* s = p.lines;
    sqlite3_bind_int(s, 1, first);
    sqlite3_bind_int(s, 2, last);
    while (sqlite3_step(s) == SQLITE_ROW) {
        data::SuitouLine& l = m.lines.emplace_back();
        bench::plain::ReadLine(s, l);
    }
    sqlite3_reset(s);
    for (const data::CreditEntry& card : mem.cards) settle(p, card, first, last, m);

    for (std::size_t i = 1; i < m.lines.size(); ++i) {
        data::SuitouLine& l = m.lines[i];
        l.lineState = data::kLineLoaded;
        const auto category = mem.categories.find({l.kind, l.code1, l.code2, l.code3});
        ok = ok && category != mem.categories.end();
        if (category != mem.categories.end()) l.himokuName = category->second;
        if (l.kouzaCode == 0) {
            l.kouzaName.assign(data::kKouzaNameLen, ' ');
            continue;
        }
        const auto account = mem.accountNames.find(l.kouzaCode);
        ok = ok && account != mem.accountNames.end();
        if (account != mem.accountNames.end()) l.kouzaName = account->second;
    }

    // The month has no companions: one found is work the reference skips.
    sqlite3_bind_int(p.companions, 1, first);
    sqlite3_bind_int(p.companions, 2, last);
    ok = ok && sqlite3_step(p.companions) == SQLITE_DONE;
    sqlite3_reset(p.companions);
    ok = bench::plain::Exec(p.db.db(), "COMMIT") && ok;

    // The running balances in line order.
    const std::size_t accounts = mem.accounts.codes.size();
    m.over.assign(accounts, 0);
    m.in.assign(accounts, 0);
    m.out.assign(accounts, 0);
    for (std::size_t i = 1; i < m.lines.size(); ++i) {
        data::SuitouLine& l = m.lines[i];
        if (l.rowState == data::kRowDeleted) continue;
        const int a = mem.accounts.position(l.kouzaCode);
        if (a < 0) continue;
        const auto k = static_cast<std::size_t>(a);
        int32_t* moved = nullptr;
        if (l.code1 != 0) {
            const int sign =
                l.kind == 2 && l.code1 == 7 ? -1 : bench::plain::AccountSign(l.kind, l.code1);
            moved = sign > 0 ? &m.in[k] : sign < 0 ? &m.out[k] : nullptr;
        }
        if (moved != nullptr && addOverflows(*moved, l.amount, *moved)) {
            m.over[k] = 1;
            l.zandaka = INT32_MAX;
            *moved = INT32_MAX;
            continue;
        }
        if (m.over[k] != 0) continue;
        const int64_t balance = int64_t{m.opening[k]} - m.out[k] + m.in[k];
        if (balance > INT32_MAX || balance < INT32_MIN) {
            m.over[k] = 1;
            l.zandaka = INT32_MAX;
        } else {
            l.zandaka = static_cast<int32_t>(balance);
        }
    }
    return ok;
}

bool sameLine(const data::SuitouLine& a, const data::SuitouLine& b) {
    return a.date == b.date && a.seqNo == b.seqNo && a.kind == b.kind && a.code1 == b.code1 &&
           a.code2 == b.code2 && a.code3 == b.code3 && a.quantity == b.quantity &&
           a.amount == b.amount && a.kouzaCode == b.kouzaCode && a.creditCode == b.creditCode &&
           a.cashFlg == b.cashFlg && a.kouzaFlg == b.kouzaFlg && a.jidouFlg == b.jidouFlg &&
           a.kyuyoFlg == b.kyuyoFlg && a.sourceCode == b.sourceCode && a.revoFlg == b.revoFlg &&
           a.unit == b.unit && a.bikou == b.bikou && a.himokuName == b.himokuName &&
           a.kouzaName == b.kouzaName && a.lineState == b.lineState && a.rowState == b.rowState &&
           a.zandaka == b.zandaka;
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const std::filesystem::path root = bench::MakeLedgerRoot("bankbook-bench-");
    shell::gHozonMode = 0;
    bench::SetFiscalYear(2002);

    categories::OpenHimoku(data::gKakeiboPath);
    data::OpenKouza();
    data::OpenBunkatu();
    accounts::OpenRevo();
    environment::OpenSuiSub();
    writeAccounts();
    const bool cardsWritten = writeCards();
    writeYear(4242);
    {
        std::vector<data::SuitouLine> lines(2);
        std::vector<data::SuitouSubLine> subs(2);
        lines[1].date = data::gStartDate;
        lines[1].seqNo = 1;
        lines[1].code1 = 1;
        subs[1].packCode = 1;
        data::WriteEntrySuiSub(lines, subs, 1);
    }

    const data::KikanRec& march = data::gKikanTbl[11];
    // The revolving card's debits settle in the bank book as the program
    // registers them at its start.
    data::kouza_month::RegisterRevoDebits(accounts::RevoDebitsByDay);

    const std::filesystem::path plainPath = root / "plain.db";
    bool copied = cardsWritten &&
                  bench::plain::WriteYear(2002, plainPath, true, kBankIndexes, data::gStartDate) &&
                  bench::plain::WriteRevo(plainPath) == 12;
    {
        sqlite3* db = nullptr;
        copied = copied && sqlite3_open(plainPath.c_str(), &db) == SQLITE_OK &&
                 bench::plain::Exec(db, "INSERT INTO companion VALUES(" +
                                            std::to_string(data::gStartDate) + ", 1, 1, 0, 0, 0)");
        sqlite3_close(db);
    }
    PlainMemory memory;
    for (int16_t kind = 0; kind <= 2; ++kind)
        for (int16_t code = 1; code <= 10; ++code)
            memory.categories[{kind, code, 0, 0}] = data::kouza_month::himokuName(kind, code, 0, 0);
    for (int16_t k = 1; k <= kAccounts; ++k)
        memory.accountNames[k] = data::kouza_month::kouzaName(k);
    PlainBook plainDb(plainPath);
    PlainMonth plain;
    bool plainOk = true;

    bankbook::KouzaBook book;
    bool entered = true;
    int entries = 0;
    // An account line a day into the year's months before the one loaded.
    const auto enter = [&] {
        data::SuitouLine l;
        const int n = entries++;
        l.date = rt::DateSerial(2002, 4 + n % 11, 1 + n % 28);
        l.seqNo = static_cast<int16_t>(1000 + n);
        l.kind = static_cast<int16_t>(n % 2);
        l.code1 = static_cast<int16_t>(1 + n % 10);
        l.amount = 1000 + n;
        l.kouzaFlg = 1;
        l.kouzaCode = static_cast<int16_t>(1 + n % kAccounts);
        entered = bench::plain::EnterLine(plainPath, l) && entered;
    };
    const bench::Pairs pairs = bench::TimePairsAfter(
        kRounds, kGoal, enter, [&] { book.LoadKouzaMonth(12); },
        [&] { plainOk = plainLoad(plainDb, memory, march.first, march.last, plain) && plainOk; });
    const int32_t inMonth = bench::WalkAccountLines(march.first, march.last);
    const bool loadedAll = book.mLineCnt >= inMonth && book.mLineCnt <= inMonth + 3;
    bool same = copied && entered && plainDb.db.ok() && plainOk &&
                book.mZanStart == plain.opening &&
                static_cast<std::size_t>(book.mLineCnt) + 1 == plain.lines.size() &&
                book.mSubLines.size() == plain.lines.size();
    for (int32_t i = 1; same && i <= book.mLineCnt; ++i) {
        const auto k = static_cast<std::size_t>(i);
        same = sameLine(book.mLines[k], plain.lines[k]) && book.mSubLines[k].packCode == 0;
    }
    for (std::size_t a = 0; same && a < plain.in.size(); ++a)
        same = book.mKouzaSum[a].in == plain.in[a] && book.mKouzaSum[a].out == plain.out[a];
    same = same && data::gZandakaOver == plain.over;
    const int32_t settlements = book.mLineCnt - inMonth;

    const int16_t before = book.mLineCnt;
    book.mLines.resize(kMonthLines + 1);
    book.mSubLines.resize(kMonthLines + 1);
    for (int i = before + 1; i <= kMonthLines; ++i) {
        data::SuitouLine& l = book.mLines[static_cast<std::size_t>(i)];
        l = data::SuitouLine{};
        l.date = march.first + i % 31;
        l.kind = 1;
        l.code1 = 3;
        l.kouzaCode = 1;
        l.amount = i;
    }
    book.mLineCnt = kMonthLines;
    book.MarkEdited();
    int16_t saved = 0;
    const double save = bench::TimeOnce([&] { saved = book.SuitoHozon(); });
    const int32_t stored = bench::WalkAccountLines(march.first, march.last);

    const bool met =
        same && bench::Report("bank book month load", "load of month 12 after an entry",
                              "the same load with plain SQLite", pairs, kGoal);
    std::printf("save of %d lines: %.3f s (no reference)\n", kMonthLines, save);
    categories::CloseHimoku();
    accounts::CloseRevo();
    environment::CloseSuiSub();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseKouza();
    std::filesystem::remove_all(root);
    if (!same || !loadedAll || saved != 0 || stored != kMonthLines) {
        bench::ReportWrong("bank book month load",
                           std::string(same ? "" : "the two loads differ, ") +
                               std::to_string(before) + " lines loaded of " +
                               std::to_string(inMonth) + " and " + std::to_string(settlements) +
                               " settlements, save " + std::to_string(saved) + ", " +
                               std::to_string(stored) + " stored");
        return 1;
    }
    return met ? 0 : 1;
}
