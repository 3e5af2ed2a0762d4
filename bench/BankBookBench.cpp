// The bank book on a year of 20,000 account lines over four accounts, two
// instalment cards and one revolving card: the load of the last month
// (balances from the year's start, settlement lines, companions, running
// balances) alternated with the plain walk of the account records from the
// year's start to that month's end, which its balances need, and the save of
// the month grown to 2,000 lines (timed once: a save changes the file it
// would be repeated on, so it has no reference here).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "bankbook/KouzaBook.h"
#include "bench/BenchSupport.h"
#include "categories/basHimoku.h"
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

void writeCards() {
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
            data::putI16(rec.data(), data::bunkat_rec::kUseSeqNo, static_cast<int16_t>(m + 1));
            data::putI32(rec.data(), data::bunkat_rec::kDueDate,
                         rt::DateSerial(2002, 4 + m, 5 * c + 5));
            data::putI32(rec.data(), data::bunkat_rec::kAmount, 10000 * c);
            data::putI16(rec.data(), data::bunkat_rec::kNo, 1);
            data::putI16(rec.data(), data::bunkat_rec::kCount, 1);
            data::gBunkatBlk.KeyNo = 0;
            data::WriteBunkatu();
        }
        accounts::RevoLine pay{3, rt::DateSerial(2002, 4 + m, 20), 0, 0, 5000, 0};
        accounts::WriteRevo(pay);
    }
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
    writeCards();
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
    bankbook::KouzaBook book;
    int32_t walked = 0;
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, [&] { book.LoadKouzaMonth(12); },
        [&] { walked = bench::WalkAccountLines(data::gStartDate, march.last); });
    const int32_t inMonth = bench::WalkAccountLines(march.first, march.last);
    const bool loadedAll = book.mLineCnt >= inMonth && book.mLineCnt <= inMonth + 3;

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
        bench::Report("bank book month load", "load of month 12",
                      "plain walk of the account lines to the month's end", pairs, kGoal);
    std::printf("save of %d lines: %.3f s (no reference)\n", kMonthLines, save);
    categories::CloseHimoku();
    accounts::CloseRevo();
    environment::CloseSuiSub();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseKouza();
    std::filesystem::remove_all(root);
    if (!loadedAll || walked < inMonth || saved != 0 || stored != kMonthLines) {
        bench::ReportWrong("bank book month load", std::to_string(before) + " lines loaded of " +
                                                       std::to_string(inMonth) + ", save " +
                                                       std::to_string(saved) + ", " +
                                                       std::to_string(stored) + " stored");
        return 1;
    }
    return met ? 0 : 1;
}
