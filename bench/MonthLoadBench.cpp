// The cash book's load of a month of 3,000 lines over 100 categories (the
// lines, their category and account names, the companions and the cash
// before the month) beside a plain loop that reads the same records by the
// same key and takes each name from a map built once before the clock, the
// two alternately first. The load is one part of the month switch that
// bench_month_switch holds against a bare Qt table; held on its own, its
// ratio shows how much of the switch the ledger's own reading takes.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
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

namespace r = data::suitou_rec;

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

// The reference: the month's cash records by the same key, each decoded into
// a line, its names from maps made before the clock starts.
int32_t plainLoad(int32_t first, int32_t last, const std::map<int16_t, std::string>& categories,
                  const std::map<int16_t, std::string>& accounts,
                  std::vector<data::SuitouLine>& lines) {
    lines.assign(1, data::SuitouLine{});
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 7;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = 1;
    data::putI32(blk.KeyBuf.data(), 1, first);
    for (data::ReadGeSuitou(); data::gBtrStat == 0 && blk.Rec[r::kCashFlg] == 1 &&
                               data::getI32(blk.Rec.data(), r::kDate) <= last;
         data::ReadNxtSuitou()) {
        data::SuitouLine& l = lines.emplace_back();
        cashbook::SuitouBook::NewLine(l);
        data::SuitouRecToLine(blk.Rec, l);
        l.himokuName = categories.at(l.code1);
        if (l.kouzaCode != 0) l.kouzaName = accounts.at(l.kouzaCode);
    }
    data::gBtrStat = 0;
    return static_cast<int32_t>(lines.size()) - 1;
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

    cashbook::SuitouBook book;
    std::vector<data::SuitouLine> plain;
    int32_t plainCount = 0;
    const bench::Pairs pairs = bench::TimePairs(
        kRounds,
        [&] {
            book.mViewMode = 0;
            book.LoadRange(first, last);
        },
        [&] { plainCount = plainLoad(first, last, categoryNames, accountNames, plain); });
    bool same = plainCount == book.mLineCnt && plainCount == kMonthLines;
    for (int32_t i = 1; same && i <= plainCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        same = plain[k].date == book.mLines[k].date && plain[k].seqNo == book.mLines[k].seqNo &&
               plain[k].himokuName == book.mLines[k].himokuName &&
               plain[k].kouzaName == book.mLines[k].kouzaName;
    }

    const std::string name = "cash book month load";
    bool met = false;
    if (same)
        met = bench::Report(name, "cash book load of 3000 lines",
                            "plain loop with names from a map", pairs, kGoal);
    else
        bench::ReportWrong(name, "the two loads differ");
    bench::CloseCashBook();
    std::filesystem::remove_all(root);
    return same && met ? 0 : 1;
}
