// The cash book's printout of a month of 3,000 lines to PDF, from the print
// command to the written file: the program reads the month's lines from the
// ledger file, lays them out and draws them. Its reference reads the same
// lines by the same key, each taken out of its record, then replays the same
// texts and lines into a PDF of the same paper with plain QPainter: one font
// per face and size, each text drawn whole where the list puts it.
#include <QFile>
#include <cstdio>
#include <string>
#include <variant>

#include "bench/BenchSupport.h"
#include "bench/PdfReplay.h"
#include "cashbook/SuitouBook.h"
#include "cashbook/frmSuitouG.h"
#include "data/basSuitouFile.h"
#include "platform/base/Date.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/qt/PrintBackend.h"
#include "shell/basIni.h"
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

}  // namespace

int main(int argc, char** argv) {
    bench::PrintBench printing(argc, argv, "cashprint-bench-");
    bench::OpenCashBook();
    bench::WriteExpenseCategories(kCategories);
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
    prn::printer().setOutput(&backend);
    bench::PlainReplay replay;
    bool written = true;
    int64_t read = 0;
    const QString plainPdf = printing.pdfPath("plain.pdf");
    const bench::Pairs pairs = bench::TimePairs(
        kRounds,
        [&] {
            window.PRStart(0);
            written = written && !backend.lastPdf().isEmpty() && QFile::remove(backend.lastPdf());
        },
        [&] {
            read = bench::WalkCashLines(first, last);
            written = written && replay.write(job, plainPdf);
        });

    std::printf("%zu pages, %zu texts\n", job.pages.size(), texts);
    const bool met = bench::Report("cash book printout", "cash book month printout to PDF",
                                   "plain QPainter replay to PDF", pairs, kGoal);
    prn::printer().setOutput(nullptr);
    window.unload();
    bench::CloseCashBook();
    if (!oneJob || texts < static_cast<std::size_t>(kMonthLines) || !written || read <= 0) {
        bench::ReportWrong("cash book printout", "the printout or a PDF was not written");
        return 1;
    }
    return met ? 0 : 1;
}
