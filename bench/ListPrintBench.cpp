// The printed 収支集計 list at depth 3 over a fiscal year of 36,500 ledger lines
// (100 a day) on 40 expense categories of 5 内訳 with 3 内訳２ each: the sums
// of every level and the whole list, two columns a page, printed to PDF.
// Beside it, alternated, the same printout with plain tools: the year copied
// (untimed, bench/PlainLedger.h) into a plain SQLite database, its lines read
// by the date index and summed at every level, the categories' names read,
// and a plain QPainter replay of the same pages to PDF. The reference's sums
// are held against the program's pass over the year, and the texts the
// program printed in a timed run against what the reference's sums print as.
#include <QFile>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "aggregation/SatSum.h"
#include "aggregation/SyukeiBook.h"
#include "aggregation/basSyukei.h"
#include "bench/BenchSupport.h"
#include "bench/PdfReplay.h"
#include "bench/PlainLedger.h"
#include "bench/PlainText.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "platform/base/Date.h"
#include "platform/base/ValueAt.h"
#include "platform/print/Printer.h"
#include "platform/qt/PrintBackend.h"
#include "platform/records/ReadRuns.h"
#include "platform/records/RecordManager.h"
#include "reports/PrSelect3Book.h"
#include "shell/basIni.h"
#include "shell/basPrintJob.h"
#include "tests/support/print/RecordingOutput.h"

namespace {

constexpr int kLinesPerDay = 100;
constexpr int16_t kCategories = 40;
constexpr int16_t kUchiwake = 5;
constexpr int16_t kUchiwake2 = 3;
constexpr double kGoal = 1.5;
constexpr int kRounds = bench::kSteadyPairs;

void category(int16_t kind, int16_t level, int16_t c1, int16_t c2, int16_t c3,
              const std::string& name) {
    categories::HimokuRec rec = categories::HimokuKeyRec(kind, level, c1, c2, c3);
    data::putText(rec.name.data(), 0, categories::kHimokuNameLen, name);
    rec.order = static_cast<int16_t>(c3 != 0 ? c3 : c2 != 0 ? c2 : c1);
    categories::WriteHimoku(rec);
}

void writeCategories() {
    categories::OpenHimoku(data::gKakeiboPath);
    category(0, 0, 1, 0, 0, "給与");
    for (int16_t c = 1; c <= kCategories; ++c) {
        const std::string n = std::to_string(c);
        category(1, 0, c, 0, 0, "支出" + n);
        for (int16_t s = 1; s <= kUchiwake; ++s) {
            const std::string ns = n + "-" + std::to_string(s);
            category(1, 1, c, s, 0, "内" + ns);
            for (int16_t t = 1; t <= kUchiwake2; ++t)
                category(1, 2, c, s, t, "細" + ns + "-" + std::to_string(t));
        }
    }
}

void writeYear(uint32_t seed) {
    data::OpenSuitou();
    btr::beginTransaction();
    bench::WriteSpreadLines(
        rt::DateSerial(2002, 4, 1), 365, 365 * kLinesPerDay, seed,
        [](data::SuitouLine& l, uint32_t r) {
            l.cashFlg = 1;
            l.amount = static_cast<int32_t>(100 + r % 5000);
            if (r % 20 == 0) {
                l.kind = 0;
                l.code1 = 1;
            } else {
                l.kind = 1;
                l.code1 = static_cast<int16_t>(1 + r / 20 % kCategories);
                l.code2 = static_cast<int16_t>(r / 800 % (kUchiwake + 1));
                l.code3 =
                    l.code2 == 0 ? int16_t{0} : static_cast<int16_t>(r / 4800 % (kUchiwake2 + 1));
            }
        });
    btr::endTransaction();
}

// The tables the list's reference adds to the year's copy: the names of the
// categories at every level.
constexpr const char* kListTables =
    "CREATE TABLE category(kind INTEGER, code1 INTEGER, code2 INTEGER, code3 INTEGER,"
    " name TEXT, PRIMARY KEY(kind, code1, code2, code3));";

bool copyNames(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && bench::plain::Exec(db, "BEGIN");
    sqlite3_stmt* s = bench::plain::Prepare(db, "INSERT INTO category VALUES(?, ?, ?, ?, ?)");
    ok = ok && s != nullptr;
    const auto copy = [&](int16_t kind, int16_t c1, int16_t c2, int16_t c3) {
        std::string name;
        data::FncGetHimokuName(4, kind, c1, c2, c3, name);
        int at = 1;
        for (int v : {kind, c1, c2, c3}) sqlite3_bind_int(s, at++, v);
        sqlite3_bind_text(s, at, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
    };
    copy(0, 1, 0, 0);
    for (int16_t c = 1; c <= kCategories; ++c) {
        copy(1, c, 0, 0);
        for (int16_t u = 1; u <= kUchiwake; ++u) {
            copy(1, c, u, 0);
            for (int16_t t = 1; t <= kUchiwake2; ++t) copy(1, c, u, t);
        }
    }
    sqlite3_finalize(s);
    ok = ok && bench::plain::Exec(db, "COMMIT");
    return sqlite3_close(db) == SQLITE_OK && ok;
}

// The list's sums: each category, each 内訳 and each 内訳２ by code.
struct ListSums {
    std::array<std::array<int32_t, kCategories + 1>, 2> categories{};
    std::array<std::array<int32_t, kUchiwake + 1>, kCategories + 1> uchiwake{};
    std::array<std::array<std::array<int32_t, kUchiwake2 + 1>, kUchiwake + 1>, kCategories + 1>
        uchiwake2{};
    std::vector<std::string> names;
};

struct PlainList : bench::plain::Db {
    sqlite3_stmt* lines = prepare(
        "SELECT kind, code1, code2, code3, amount, card, salary FROM line"
        " WHERE date BETWEEN ?1 AND ?2 ORDER BY date");
    sqlite3_stmt* names = prepare("SELECT name FROM category ORDER BY kind, code1, code2, code3");

    explicit PlainList(const std::filesystem::path& path) : bench::plain::Db(path) {}
};

// The reference's reading: the year's lines by the date index summed at every
// level, and the categories' names. False when a line is of a kind the list
// would sum otherwise (a card's, a salary's) or past the codes written.
bool plainSums(PlainList& p, int32_t from, int32_t to, ListSums& sums) {
    bool ok = bench::plain::Exec(p.db(), "BEGIN");
    sums.categories = {};
    sums.uchiwake = {};
    sums.uchiwake2 = {};
    sqlite3_stmt* s = p.lines;
    sqlite3_bind_int(s, 1, from);
    sqlite3_bind_int(s, 2, to);
    while (ok && sqlite3_step(s) == SQLITE_ROW) {
        const int kind = sqlite3_column_int(s, 0);
        const int c1 = sqlite3_column_int(s, 1);
        const int c2 = sqlite3_column_int(s, 2);
        const int c3 = sqlite3_column_int(s, 3);
        const auto amount = static_cast<int32_t>(sqlite3_column_int64(s, 4));
        ok = kind >= 0 && kind <= 1 && c1 >= 0 && c1 <= kCategories && c2 >= 0 && c2 <= kUchiwake &&
             c3 >= 0 && c3 <= kUchiwake2 && sqlite3_column_int(s, 5) == 0 &&
             sqlite3_column_int(s, 6) == 0;
        if (!ok) break;
        const auto k1 = static_cast<std::size_t>(c1);
        const auto k2 = static_cast<std::size_t>(c2);
        aggregation::SatAdd(sums.categories[static_cast<std::size_t>(kind)][k1], amount);
        if (kind != 1) continue;
        aggregation::SatAdd(sums.uchiwake[k1][k2], amount);
        if (c2 != 0)
            aggregation::SatAdd(sums.uchiwake2[k1][k2][static_cast<std::size_t>(c3)], amount);
    }
    sqlite3_reset(s);
    sums.names.clear();
    while (sqlite3_step(p.names) == SQLITE_ROW)
        sums.names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(p.names, 0)));
    sqlite3_reset(p.names);
    return bench::plain::Exec(p.db(), "COMMIT") && ok;
}

// The reference's sums against the program's own pass over the year, as the
// printout takes them.
bool sameSums(const aggregation::SyukeiBook& lists, int32_t from, int32_t to,
              const ListSums& sums) {
    std::vector<int32_t> outSums, inSums;
    int32_t outTotal = 0, inTotal = 0;
    std::vector<aggregation::KyuyoMeisaiKey> slips;
    int16_t slipCount = -1;
    aggregation::UchiwakeSums subSums;
    aggregation::SyukeiHimoku(
        from, to, {lists.mOutList, lists.mOutCnt, lists.mInList, lists.mInCnt}, shell::gSyukeiMode,
        outSums, inSums, outTotal, inTotal, slips, slipCount, &subSums);
    bool same = rt::ValueAt(inSums, 1) == sums.categories[0][1];
    for (int16_t c = 1; same && c <= kCategories; ++c) {
        const auto k1 = static_cast<std::size_t>(c);
        same = rt::ValueAt(outSums, c) == sums.categories[1][k1];
        const std::vector<int32_t> sub = subSums.Uchiwake(1, c, kUchiwake);
        for (int16_t u = 1; same && u <= kUchiwake; ++u) {
            const auto k2 = static_cast<std::size_t>(u);
            same = rt::ValueAt(sub, u) == sums.uchiwake[k1][k2];
            const std::vector<int32_t> sub2 = subSums.Uchiwake2(1, c, u, kUchiwake2);
            for (int16_t t = 1; same && t <= kUchiwake2; ++t)
                same = rt::ValueAt(sub2, t) == sums.uchiwake2[k1][k2][static_cast<std::size_t>(t)];
        }
    }
    return same;
}

// What the reference's sums print as, with plain code: each category, 内訳
// and 内訳２ its name beside its sum in groups of three digits (the names
// come in the order of their codes, kind first).
std::vector<std::vector<std::string>> wantedRows(const ListSums& sums) {
    std::vector<std::vector<std::string>> rows;
    std::size_t name = 0;
    const auto row = [&](int32_t sum) {
        if (name < sums.names.size()) {
            std::string_view n = sums.names[name++];
            while (!n.empty() && n.back() == ' ') n.remove_suffix(1);
            rows.push_back({std::string(n), bench::plain::Grouped(sum)});
        }
    };
    row(sums.categories[0][1]);
    for (std::size_t c = 1; c <= kCategories; ++c) {
        row(sums.categories[1][c]);
        for (std::size_t u = 1; u <= kUchiwake; ++u) {
            row(sums.uchiwake[c][u]);
            for (std::size_t t = 1; t <= kUchiwake2; ++t) row(sums.uchiwake2[c][u][t]);
        }
    }
    return rows;
}

// Rows of the list: every printed name of a category, 内訳 or 内訳２.
int countRows(const prn::Job& job) {
    int rows = 0;
    for (const auto& page : job.pages)
        for (const auto& item : page)
            if (const auto* t = std::get_if<draw::Text>(&item))
                for (const char* prefix : {"支出", "内", "細"})
                    if (t->text.rfind(prefix, 0) == 0) ++rows;
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    bench::PrintBench printing(argc, argv, "listprint-bench-");
    testsupport::StoreYearPeriod(2002);
    writeCategories();
    writeYear(4242);
    data::OpenBunkatu();
    data::OpenKyuyoKingaku();

    aggregation::SyukeiBook lists;
    lists.SubHimokuListSet();
    reports::PrSelect3Book book;
    book.mDepth = 3;
    book.mKikanText = reports::KikanText();
    book.SetHimokuLists(lists.mInList, lists.mInCnt, lists.mOutList, lists.mOutCnt);
    book.SubSetDispIndex(0, lists.mInJun);
    book.SubSetDispIndex(1, lists.mOutJun);
    prn::RecordingOutput out;
    prn::printer().setOutput(&out);
    shell::RunPrintJob([&book] { book.PrintBody(true, false); });
    const bool oneJob = out.jobs().size() == 1;
    const prn::Job job = oneJob ? out.jobs()[0] : prn::Job{};

    qtui::PrintBackend backend;
    bench::KeptJob kept(backend);
    prn::printer().setOutput(&kept);
    bench::PlainReplay replay;
    bool written = true;
    const std::filesystem::path plainPath =
        std::filesystem::path(printing.pdfPath("plain.db").toStdString());
    const bool copied =
        bench::plain::WriteYear(2002, plainPath, true, kListTables, rt::DateSerial(2002, 4, 1)) &&
        copyNames(plainPath);
    PlainList plainDb(plainPath);
    ListSums sums;
    bool plainOk = plainDb.ok();
    const QString plainPdf = printing.pdfPath("plain.pdf");
    bool firstRun = true;
    // In the program the printout runs within one click, whose reads share
    // their read transactions until the event loop waits again.
    btr::setReadRuns(true);
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, kGoal,
        [&] {
            if (std::exchange(firstRun, false)) kept.keepNext();
            shell::RunPrintJob([&book] { book.PrintBody(true, false); });
            btr::endReadRun();
            written = written && !backend.lastPdf().isEmpty() && QFile::remove(backend.lastPdf());
        },
        [&] {
            plainOk = plainSums(plainDb, data::gStartDate, data::gEndDate, sums) && plainOk;
            written = written && replay.write(job, plainPdf);
        });

    const int expected = kCategories * (1 + (kUchiwake + 1) + kUchiwake * (kUchiwake2 + 1));
    const int rows = oneJob ? countRows(job) : 0;
    std::printf("depth-3 list of %d rows on %zu pages\n", rows, job.pages.size());
    const bool met = bench::Report(
        "year list printout", "depth-3 year list printout to PDF",
        "the same sums with plain SQLite and a plain QPainter replay to PDF", pairs, kGoal);
    const bool same = copied && plainOk &&
                      sameSums(lists, data::gStartDate, data::gEndDate, sums) &&
                      sums.names.size() == 1 + kCategories * (1 + kUchiwake * (1 + kUchiwake2)) &&
                      bench::Printed(kept.kept(), wantedRows(sums), false);
    btr::setReadRuns(false);
    prn::printer().setOutput(nullptr);
    categories::CloseHimoku();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseKyuyoKingaku();
    if (!same || rows != expected || !written) {
        bench::ReportWrong("year list printout",
                           std::string(same ? "" : "the plain sums differ, ") +
                               std::to_string(rows) + " of " + std::to_string(expected) + " rows" +
                               (written ? "" : ", a PDF not written"));
        return 1;
    }
    return met ? 0 : 1;
}
