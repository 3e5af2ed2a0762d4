// The year's CSV export over a fiscal year of 36,500 ledger lines (100 a day)
// with 100 categories, 4 accounts and 3 cards, beside the same export done
// with plain SQLite: the year copied (untimed, bench/PlainLedger.h) into a
// plain database with an index of its own on the date and sequence number,
// the names and the companions in tables beside the lines; the reference
// opens that database for each export as the program opens the year's files,
// reads the names and the companions, then the lines in the program's order,
// and writes the byte-identical file in code page 932 with code of its own
// (bench/PlainText.h): iconv for the texts, the date's fields by the
// calendar's arithmetic; beside its name, synced and renamed over the old
// file, as the program replaces the user's file. The program's export runs
// in a read run, as it does within the input that starts it.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "bench/BenchSupport.h"
#include "bench/PlainLedger.h"
#include "bench/PlainText.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "lifecycle/BackupBook.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/records/ReadRuns.h"
#include "platform/records/RecordManager.h"
#include "tests/support/forms/TestDriver.h"

namespace {

constexpr int kLinesPerDay = 100;
constexpr int16_t kCategories = 100;
constexpr int16_t kAccounts = 4;
constexpr int16_t kCards = 3;
constexpr int kRounds = bench::kSteadyPairs;
constexpr double kGoal = 1.5;

uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::string categoryName(int16_t kind, int16_t code) {
    return (kind == 0 ? "収入" : "費目") + std::to_string(code);
}

void writeNames() {
    categories::OpenHimokuOfLedger();
    for (int16_t kind = 0; kind <= 1; ++kind) {
        for (int16_t code = 1; code <= kCategories; ++code) {
            categories::HimokuRec rec = categories::HimokuKeyRec(kind, 0, code, 0, 0);
            data::putText(rec.name.data(), 0, categories::kHimokuNameLen, categoryName(kind, code));
            rec.order = code;
            categories::WriteHimoku(rec);
        }
    }
    bench::WriteAccounts(kAccounts);
    for (int16_t k = 1; k <= kCards; ++k) {
        data::gCreditBlk.Rec = data::CreditRec{};
        data::gCreditBlk.Rec.code = k;
        rt::StrToBytes(
            "カード" + std::to_string(k),
            rt::Field(data::gCreditBlk.Rec.name.data(), data::gCreditBlk.Rec.name.size()),
            static_cast<int>(data::gCreditBlk.Rec.name.size()));
        data::gCreditBlk.KeyNo = 0;
        data::WriteCredit();
    }
}

void writeYear(uint32_t seed) {
    btr::beginTransaction();
    const int32_t first = rt::DateSerial(2002, 4, 1);
    for (int d = 0; d < 365; ++d) {
        for (int n = 1; n <= kLinesPerDay; ++n) {
            data::SuitouLine l;
            l.date = first + d;
            l.seqNo = static_cast<int16_t>(n);
            const uint32_t x = nextRandom(seed);
            l.kind = x % 10 == 0 ? 0 : 1;
            l.code1 = static_cast<int16_t>(1 + x / 10 % kCategories);
            l.amount = static_cast<int32_t>(100 + x % 50000);
            l.cashFlg = 1;
            if (x % 20 == 1) l.kouzaCode = static_cast<int16_t>(1 + x / 20 % kAccounts);
            if (x % 25 == 2) l.creditCode = static_cast<int16_t>(1 + x / 25 % kCards);
            if (x % 10 == 3) {
                l.quantity = static_cast<int32_t>(1 + x % 9);
                l.unit = x % 2 == 0 ? "個" : "kg";
            }
            if (x % 5 == 4) l.bikou = x % 3 == 0 ? "スーパー\"特売\",夕方" : "駅前の店";
            data::gSuitouBlk.KeyNo = 5;
            data::WriteSuitou(l);
        }
    }
    btr::endTransaction();
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendNumber(std::string& out, long long n, bool quoted) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    if (quoted) out += '"';
    out.append(digits, end);
    if (quoted) out += '"';
}

std::string_view trimmedView(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

std::string quotedCp932(const bench::plain::Cp932& cp932, std::string_view utf8) {
    std::string out;
    appendQuoted(out, cp932(trimmedView(utf8)));
    return out;
}

// The tables the export's reference adds to the year's copy: its index in
// the export's order, the names, and the companions with their packaging
// names (the bench writes none, as the program's file has none).
constexpr const char* kCsvTables =
    "CREATE INDEX line_date_seq ON line(date, seq);"
    " CREATE TABLE category(kind INTEGER, code INTEGER, name TEXT, PRIMARY KEY(kind, code));"
    " CREATE TABLE account(code INTEGER PRIMARY KEY, name TEXT);"
    " CREATE TABLE card(code INTEGER PRIMARY KEY, name TEXT);"
    " CREATE TABLE companion(date INTEGER, seq INTEGER, pack_name TEXT, containers INTEGER,"
    " PRIMARY KEY(date, seq));";

// The names of the ledger into the copy, untimed.
bool copyNames(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && bench::plain::Exec(db, "BEGIN");
    const auto insert = [&](const char* sql, std::initializer_list<int64_t> codes,
                            const std::string& name) {
        sqlite3_stmt* s = bench::plain::Prepare(db, sql);
        int at = 1;
        for (int64_t c : codes) sqlite3_bind_int64(s, at++, c);
        sqlite3_bind_text(s, at, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        ok = ok && s != nullptr && sqlite3_step(s) == SQLITE_DONE;
        sqlite3_finalize(s);
    };
    for (int16_t kind = 0; kind <= 1; ++kind)
        for (int16_t code = 1; code <= kCategories; ++code) {
            std::string name;
            data::FncGetHimokuName(4, kind, code, 0, 0, name);
            insert("INSERT INTO category VALUES(?, ?, ?)", {kind, code}, name);
        }
    for (int16_t k = 1; k <= kAccounts; ++k) {
        std::string name;
        data::FncGetKouzaName(1, k, name);
        insert("INSERT INTO account VALUES(?, ?)", {k}, name);
    }
    for (int16_t k = 1; k <= kCards; ++k) {
        std::string name;
        data::FncGetCreditName(0, k, name);
        insert("INSERT INTO card VALUES(?, ?)", {k}, name);
    }
    ok = ok && bench::plain::Exec(db, "COMMIT");
    return sqlite3_close(db) == SQLITE_OK && ok;
}

struct PlainExport : bench::plain::Db {
    sqlite3_stmt* categories = prepare("SELECT kind, code, name FROM category");
    sqlite3_stmt* accounts = prepare("SELECT code, name FROM account");
    sqlite3_stmt* cards = prepare("SELECT code, name FROM card");
    sqlite3_stmt* companions =
        prepare("SELECT date, seq, pack_name, containers FROM companion ORDER BY date, seq");
    sqlite3_stmt* lines = prepare(
        "SELECT date, kind, code1, amount, account_code, card, quantity, unit, note FROM line"
        " ORDER BY date, seq");

    explicit PlainExport(const std::filesystem::path& path) : bench::plain::Db(path) {}
};

std::string_view columnText(sqlite3_stmt* s, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p == nullptr
               ? std::string_view()
               : std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

// A text column as the file has it: trimmed, in code page 932, the note
// without quotes, commas and tabs, each text converted once per export.
void appendText(std::string& out, std::string_view utf8, bool note,
                std::map<std::string, std::string, std::less<>>& memo,
                const bench::plain::Cp932& toCp932) {
    const std::string_view text = trimmedView(utf8);
    auto it = memo.find(text);
    if (it == memo.end()) {
        std::string cp932 = toCp932(text);
        if (note) std::erase_if(cp932, [](char c) { return c == '"' || c == ',' || c == '\t'; });
        std::string field;
        appendQuoted(field, cp932);
        it = memo.emplace(std::string(text), std::move(field)).first;
    }
    out += it->second;
}

// The reference: the names and the companions read, then every line of the
// year by date and sequence number, each row appended in code page 932 as it
// is read, one write.
bool plainCsv(PlainExport& p, const std::string& path) {
    const bench::plain::Cp932 cp932;
    bool ok = cp932.ok() && bench::plain::Exec(p.db(), "BEGIN");
    std::map<std::pair<int, int>, std::string> categories;
    std::map<int, std::string> accounts{{0, "\"\""}};
    std::map<int, std::string> cards{{0, "\"\""}};
    while (sqlite3_step(p.categories) == SQLITE_ROW)
        categories[{sqlite3_column_int(p.categories, 0), sqlite3_column_int(p.categories, 1)}] =
            quotedCp932(cp932, columnText(p.categories, 2));
    sqlite3_reset(p.categories);
    while (sqlite3_step(p.accounts) == SQLITE_ROW)
        accounts[sqlite3_column_int(p.accounts, 0)] = quotedCp932(cp932, columnText(p.accounts, 1));
    sqlite3_reset(p.accounts);
    while (sqlite3_step(p.cards) == SQLITE_ROW)
        cards[sqlite3_column_int(p.cards, 0)] = quotedCp932(cp932, columnText(p.cards, 1));
    sqlite3_reset(p.cards);
    // The ledger has no companions: one found is work the reference skips.
    ok = ok && sqlite3_step(p.companions) == SQLITE_DONE;
    sqlite3_reset(p.companions);

    std::map<std::string, std::string, std::less<>> units, notes;
    std::string out = cp932(
        "\"年\",\"月\",\"日\",\"費目の名前\",\"金額\",\"口座名\",\"クレジット名\",\"購入量\","
        "\"単位\",\"容器包装名\",\"容器包装数量\",\"備考\"\r\n");
    sqlite3_stmt* s = p.lines;
    while (ok && sqlite3_step(s) == SQLITE_ROW) {
        const bench::plain::CivilDate date = bench::plain::CivilOf(sqlite3_column_int(s, 0));
        const auto category = categories.find({sqlite3_column_int(s, 1), sqlite3_column_int(s, 2)});
        const auto account = accounts.find(sqlite3_column_int(s, 4));
        const auto card = cards.find(sqlite3_column_int(s, 5));
        ok = category != categories.end() && account != accounts.end() && card != cards.end();
        if (!ok) break;
        appendNumber(out, date.year, true);
        out += ',';
        appendNumber(out, date.month, true);
        out += ',';
        appendNumber(out, date.day, true);
        out += ',';
        out += category->second;
        out += ',';
        appendNumber(out, sqlite3_column_int64(s, 3), true);
        out += ',';
        out += account->second;
        out += ',';
        out += card->second;
        out += ',';
        appendNumber(out, sqlite3_column_int64(s, 6), true);
        out += ',';
        appendText(out, columnText(s, 7), false, units, cp932);
        out += ",\"\",0,";
        appendText(out, columnText(s, 8), true, notes, cp932);
        out += "\r\n";
    }
    sqlite3_reset(s);
    ok = bench::plain::Exec(p.db(), "COMMIT") && ok;
    // Written beside, synced and renamed over the old file, as a replace
    // that a power cut must leave whole has to be.
    const std::string temp = path + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool whole =
        ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && whole && ::rename(temp.c_str(), path.c_str()) == 0 && ok;
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const std::filesystem::path root = bench::MakeLedgerRoot("csv-bench-");
    data::gNendo = 2002;
    data::SetStartGlobals(2002, 4, 1);
    data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
    data::OpenSuitou();
    data::OpenKouza();
    data::OpenCredit();
    environment::OpenSuiSub();
    environment::OpenPack();
    writeNames();
    writeYear(4242);
    const std::filesystem::path plainPath = root / "plain.db";
    const bool copied =
        bench::plain::WriteYear(2002, plainPath, true, kCsvTables, data::gStartDate) &&
        copyNames(plainPath);
    bool plainOpened = true;

    const std::string programCsv = (root / "program.csv").string();
    const std::string plainCsvPath = (root / "plain.csv").string();
    bool written = true;
    // In the program the export runs within one input, whose reads share
    // their read transactions until the event loop waits again.
    btr::setReadRuns(true);
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, kGoal,
        [&] {
            written = lifecycle::SubCsvOut(programCsv, 2002) && written;
            btr::endReadRun();
        },
        [&] {
            // The export opens the year's files and closes them when done;
            // the reference opens and closes its copy of the year alike.
            PlainExport plainDb(plainPath);
            plainOpened = plainOpened && plainDb.ok();
            written = plainCsv(plainDb, plainCsvPath) && written;
        });
    btr::setReadRuns(false);
    const std::string program = contents(programCsv);
    const std::string plain = contents(plainCsvPath);
    const bool met = bench::Report("year CSV export", "CSV export of a year",
                                   "the same export with plain SQLite", pairs, kGoal);
    lifecycle::SubFileClose();
    std::filesystem::remove_all(root);
    if (!copied || !plainOpened || !written || program != plain ||
        program.size() < 365u * kLinesPerDay * 30) {
        bench::ReportWrong("year CSV export", "the two files differ (" +
                                                  std::to_string(program.size()) + " and " +
                                                  std::to_string(plain.size()) + " bytes)");
        return 1;
    }
    return met ? 0 : 1;
}
