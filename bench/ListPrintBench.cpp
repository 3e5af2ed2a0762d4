// The printed 収支集計 list at depth 3 over a fiscal year of 36,500 ledger lines
// (100 a day) on 40 expense categories of 5 内訳 with 3 内訳２ each: the sums
// of every level and the whole list, two columns a page, printed to PDF.
// Beside it, alternated, the least the same printout needs of plain tools: one
// walk of the year's lines by date (as the aggregation benches' references)
// and a plain QPainter replay of the same pages to PDF. A reference of the
// replay alone left out the year the list is made of.
#include <QFile>
#include <cstdio>
#include <string>
#include <variant>

#include "aggregation/SyukeiBook.h"
#include "bench/BenchSupport.h"
#include "bench/PdfReplay.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "platform/base/Date.h"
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

int32_t walkYear() {
    int32_t count = 0;
    data::gSuitouBlk.KeyNo = 0;
    data::gSuitouBlk.KeyBuf.clear();
    data::putI32(data::gSuitouBlk.KeyBuf.data(), 0, rt::DateSerial(2002, 4, 1));
    for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) ++count;
    data::gBtrStat = 0;
    return count;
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
    const int32_t walked = walkYear();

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
    prn::printer().setOutput(&backend);
    bench::PlainReplay replay;
    bool written = true;
    bool rewalked = true;
    const QString plainPdf = printing.pdfPath("plain.pdf");
    // In the program the printout runs within one click, whose reads share
    // their read transactions until the event loop waits again.
    btr::setReadRuns(true);
    const bench::Pairs pairs = bench::TimePairs(
        kRounds,
        [&] {
            shell::RunPrintJob([&book] { book.PrintBody(true, false); });
            btr::endReadRun();
            written = written && !backend.lastPdf().isEmpty() && QFile::remove(backend.lastPdf());
        },
        [&] {
            rewalked = rewalked && walkYear() == walked;
            btr::endReadRun();
            written = written && replay.write(job, plainPdf);
        });

    const int expected = kCategories * (1 + (kUchiwake + 1) + kUchiwake * (kUchiwake2 + 1));
    const int rows = oneJob ? countRows(job) : 0;
    std::printf("depth-3 list of %d rows on %zu pages\n", rows, job.pages.size());
    const bool met =
        bench::Report("year list printout", "depth-3 year list printout to PDF",
                      "walk of the year and plain QPainter replay to PDF", pairs, kGoal);
    btr::setReadRuns(false);
    prn::printer().setOutput(nullptr);
    categories::CloseHimoku();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseKyuyoKingaku();
    if (walked != 365 * kLinesPerDay || !rewalked || rows != expected || !written) {
        bench::ReportWrong("year list printout", std::to_string(walked) + " lines walked, " +
                                                     std::to_string(rows) + " of " +
                                                     std::to_string(expected) + " rows" +
                                                     (written ? "" : ", a PDF not written"));
        return 1;
    }
    return met ? 0 : 1;
}
