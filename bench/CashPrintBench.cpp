// The cash book's printout of a month of 3,000 lines to PDF, from the print
// command to the written file: the program reads the month's lines from the
// ledger file, lays them out and draws them. Its reference reads the same
// lines with plain SQLite from a copy of the year (made untimed, bench/
// PlainLedger.h) by an index of its own in the cash book's order, each into a
// line with its category's name, held against the lines the window printed;
// then it replays the same texts and lines into a PDF of the same paper with
// plain QPainter: one font per face and size, each text drawn whole where the
// list puts it. The texts the program printed in a timed run are held
// against what the reference's lines print as, row by row.
#include <QFile>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/PdfReplay.h"
#include "bench/PlainLedger.h"
#include "bench/PlainText.h"
#include "cashbook/SuitouBook.h"
#include "cashbook/frmSuitouG.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Date.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/qt/PrintBackend.h"
#include "shell/basIni.h"
#include "tests/support/LedgerFiles.h"
#include "tests/support/print/RecordingOutput.h"

namespace {

constexpr int kMonthLines = 3000;
constexpr int kCategories = 100;
constexpr int kRounds = bench::kSteadyPairs;
constexpr double kGoal = 1.5;

void writeMonth(int32_t first, int32_t last, uint32_t seed) {
    btr::beginTransaction();
    bench::WriteSpreadLines(first, last - first + 1, kMonthLines, seed,
                            [](data::SuitouLine& l, uint32_t x) {
                                cashbook::SuitouBook::NewLine(l);
                                l.kind = x % 10 == 0 ? 0 : 1;
                                l.code1 = static_cast<int16_t>(1 + x % kCategories);
                                l.amount = static_cast<int32_t>(100 + x % 50000);
                                l.cashFlg = 1;
                                data::gSuitouBlk.KeyNo = 5;
                            });
    btr::endTransaction();
}

// The copy's own index for the cash book's key.
constexpr const char* kCashIndex = "CREATE INDEX line_cash ON line(cash, date, seq);";

struct PlainMonth : bench::plain::Db {
    sqlite3_stmt* lines = prepare(
        "SELECT date, seq, kind, code1, code2, code3, quantity, amount, account_code, card,"
        " unit, note FROM line WHERE cash = 1 AND date BETWEEN ?1 AND ?2 ORDER BY date, seq");

    explicit PlainMonth(const std::filesystem::path& path) : bench::plain::Db(path) {}
};

std::string columnText(sqlite3_stmt* s, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p == nullptr ? std::string()
                        : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

// The reference's reading: the month's cash lines by the copy's index, each
// into a line with its category's name from a map made before the clock (the
// program keeps its names while their file is unchanged). False when a line
// has a name the map lacks.
bool plainMonth(PlainMonth& p, int32_t first, int32_t last,
                const std::map<std::pair<int16_t, int16_t>, std::string>& names,
                std::vector<data::SuitouLine>& lines) {
    bool ok = bench::plain::Exec(p.db(), "BEGIN");
    lines.assign(1, data::SuitouLine{});
    sqlite3_stmt* s = p.lines;
    sqlite3_bind_int(s, 1, first);
    sqlite3_bind_int(s, 2, last);
    while (sqlite3_step(s) == SQLITE_ROW) {
        data::SuitouLine& l = lines.emplace_back();
        const auto i16 = [s](int c) { return static_cast<int16_t>(sqlite3_column_int(s, c)); };
        l.date = sqlite3_column_int(s, 0);
        l.seqNo = i16(1);
        l.kind = i16(2);
        l.code1 = i16(3);
        l.code2 = i16(4);
        l.code3 = i16(5);
        l.quantity = sqlite3_column_int(s, 6);
        l.amount = sqlite3_column_int(s, 7);
        l.kouzaCode = i16(8);
        l.creditCode = i16(9);
        l.unit = columnText(s, 10);
        l.bikou = columnText(s, 11);
        const auto name = names.find({l.kind, l.code1});
        ok = ok && name != names.end();
        if (name != names.end()) l.himokuName = name->second;
    }
    sqlite3_reset(s);
    return bench::plain::Exec(p.db(), "COMMIT") && ok;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

// What the reference's lines print as, row by row, with plain code: the
// first line of a day its date as month/day (each of two places), every
// line its category's name and its amount in groups of three digits.
std::vector<std::vector<std::string>> wantedRows(const std::vector<data::SuitouLine>& lines) {
    std::vector<std::vector<std::string>> rows;
    int32_t day = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const data::SuitouLine& l = lines[i];
        std::vector<std::string>& row = rows.emplace_back();
        if (l.date != day) {
            const bench::plain::CivilDate d = bench::plain::CivilOf(l.date);
            const auto two = [](int v) { return (v < 10 ? " " : "") + std::to_string(v); };
            row.push_back(trimmed(two(d.month) + "/" + two(d.day)));
            day = l.date;
        }
        row.push_back(trimmed(l.himokuName));
        row.push_back(bench::plain::Grouped(l.amount));
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    bench::PrintBench printing(argc, argv, "cashprint-bench-");
    bench::OpenCashBook();
    bench::WriteExpenseCategories(kCategories);
    // The income lines' categories too: a line prints its category's name.
    for (int16_t code = 1; code <= kCategories; ++code)
        testsupport::WriteCategory(0, code, "収入" + std::to_string(code), code);
    const int32_t first = rt::DateSerial(2002, 6, 1);
    const int32_t last = rt::DateSerial(2002, 6, 30);
    writeMonth(first, last, 4242);

    shell::SetIniSuitouDisp("0");
    shell::SetIniGekkei("0");
    shell::SetIniInputMode("0");
    shell::SetIniDentaku("0");
    data::gDate = first;
    data::gYear = 2002;
    data::gMonth = 6;
    data::gDay = 1;
    cashbook::frmSuitouG window;
    window.show();

    prn::RecordingOutput recorded;
    prn::printer().setOutput(&recorded);
    window.PRStart(0);
    const bool oneJob = recorded.jobs().size() == 1;
    const prn::Job job = oneJob ? recorded.jobs()[0] : prn::Job{};
    std::size_t texts = 0;
    for (const auto& page : job.pages)
        for (const auto& item : page) texts += std::holds_alternative<draw::Text>(item) ? 1 : 0;

    qtui::PrintBackend backend;
    bench::KeptJob kept(backend);
    prn::printer().setOutput(&kept);
    bench::PlainReplay replay;
    bool written = true;
    const QString plainPdf = printing.pdfPath("plain.pdf");
    const std::filesystem::path plainPath(printing.pdfPath("plain.db").toStdString());
    const bool copied = bench::plain::WriteYear(data::gNendo, plainPath, true, kCashIndex,
                                                rt::DateSerial(2002, 4, 1));
    PlainMonth plainDb(plainPath);
    std::map<std::pair<int16_t, int16_t>, std::string> names;
    for (int16_t code = 1; code <= kCategories; ++code)
        for (int16_t kind = 0; kind <= 1; ++kind)
            data::FncGetHimokuName(4, kind, code, 0, 0, names[{kind, code}]);
    std::vector<data::SuitouLine> plainLines;
    bool plainOk = copied && plainDb.ok();
    bool firstRun = true;
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, kGoal,
        [&] {
            if (std::exchange(firstRun, false)) kept.keepNext();
            window.PRStart(0);
            written = written && !backend.lastPdf().isEmpty() && QFile::remove(backend.lastPdf());
        },
        [&] {
            plainOk = plainMonth(plainDb, first, last, names, plainLines) && plainOk;
            written = written && replay.write(job, plainPdf);
        });

    std::printf("%zu pages, %zu texts\n", job.pages.size(), texts);
    const bool met = bench::Report("cash book printout", "cash book month printout to PDF",
                                   "the lines read with plain SQLite, plain QPainter replay to PDF",
                                   pairs, kGoal);
    // The window keeps a blank line after the month's for the next entry.
    bool same = plainOk && plainLines.size() == kMonthLines + 1 &&
                window.mLineCnt == kMonthLines + 1 && window.mLines.back().date == 0;
    for (int32_t i = 1; same && i <= kMonthLines; ++i) {
        const auto k = static_cast<std::size_t>(i);
        same = plainLines[k].date == window.mLines[k].date &&
               plainLines[k].seqNo == window.mLines[k].seqNo &&
               plainLines[k].amount == window.mLines[k].amount &&
               plainLines[k].himokuName == window.mLines[k].himokuName;
    }
    same = same && bench::Printed(kept.kept(), wantedRows(plainLines), true);
    prn::printer().setOutput(nullptr);
    window.unload();
    bench::CloseCashBook();
    if (!oneJob || texts < static_cast<std::size_t>(kMonthLines) || !written || !same) {
        bench::ReportWrong("cash book printout", same ? "the printout or a PDF was not written"
                                                      : "the plain lines differ from the printed");
        return 1;
    }
    return met ? 0 : 1;
}
