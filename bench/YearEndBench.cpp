// The year-end carry-over of a ledger with a year of 20,000 lines over 30
// accounts, 500 card instalments, 3 revolving cards and 20 automatic entries,
// beside a plain walk of the year's ledger records. A carry-over moves the
// ledger to the next year, so the pair is timed once.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "bench/BenchSupport.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "lifecycle/basKurikosi.h"
#include "platform/base/Date.h"
#include "platform/forms/TestDriver.h"
#include "platform/records/RecordManager.h"

namespace {

constexpr int kLines = 20000;
constexpr int16_t kAccounts = 30;
constexpr int kInstalments = 500;
constexpr int16_t kRevoCards = 3;
constexpr int16_t kJidou = 20;
constexpr double kGoal = 1.5;

void writeMasters() {
    data::OpenZandaka();
    for (int16_t k = 1; k <= kAccounts; ++k) {
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.code = k;
        data::gKouzaBlk.Rec.closed = k % 10 == 0 ? 1 : 0;
        data::WriteKouza();
        data::PackZan(k, 100000 * k, data::gZanBlk.Rec);
        data::WriteZandaka();
    }
    data::CloseZandaka();
    for (int16_t c = 1; c <= kRevoCards + 1; ++c) {
        data::gCreditBlk.Rec = data::CreditRec{};
        data::gCreditBlk.Rec.code = c;
        data::gCreditBlk.Rec.kouza = c;
        data::gCreditBlk.Rec.payDay = 10;
        data::gCreditBlk.Rec.payMonth = 2;
        data::gCreditBlk.Rec.simeDay = 15;
        data::gCreditBlk.Rec.revoFlg = c <= kRevoCards ? 1 : 0;
        data::WriteCredit();
    }
    for (int16_t j = 1; j <= kJidou; ++j) {
        data::gJidouBlk.Rec = data::JidouRec{};
        data::JidouRec& r = data::gJidouBlk.Rec;
        r.code = j;
        r.b0 = static_cast<int16_t>(j % 2);
        r.w5 = 3;
        r.d31 = 1000 * j;
        r.w7 = static_cast<int16_t>(j % 3 == 0 ? 1 + j % kAccounts : 0);
        r.b39 = static_cast<int16_t>(1 + j % 28);
        r.b40 = 4;
        data::WriteJidou();
    }
}

void writeYear(uint32_t seed) {
    btr::beginTransaction();
    const int32_t first = rt::DateSerial(2002, 4, 1);
    bench::WriteSpreadLines(first, 365, kLines, seed, [](data::SuitouLine& l, uint32_t r) {
        l.kind = static_cast<int16_t>(r % 2);
        l.code1 = static_cast<int16_t>(1 + r / 3 % 10);
        l.amount = static_cast<int32_t>(100 + r % 50000);
        if (r % 3 == 0) {
            l.kouzaFlg = 1;
            l.kouzaCode = static_cast<int16_t>(1 + r % kAccounts);
        } else {
            l.cashFlg = 1;
        }
    });
    for (int i = 0; i < kInstalments; ++i) {
        data::BunkatRec b;
        b.kind = 1;
        b.code1 = 3;
        b.card = kRevoCards + 1;
        b.useDate = first + i / 10;
        b.useSeqNo = 1;
        b.no = static_cast<int16_t>(1 + i % 10);
        b.count = 10;
        b.dueDate = rt::DateSerial(2002, 5 + i / 10 % 12 + b.no, 10);
        b.amount = 1000;
        data::PackBunkat(b, data::gBunkatBlk.Rec);
        data::WriteBunkatu();
    }
    for (int16_t c = 1; c <= kRevoCards; ++c) {
        for (int m = 0; m < 24; ++m) {
            accounts::RevoLine pay{c, rt::DateSerial(2002, 5 + m, 10), 0, 0, 5000, 0};
            accounts::WriteRevo(pay);
            accounts::RevoLine fee{c, rt::DateSerial(2002, 5 + m, 10), 1, 0, 80, 0};
            accounts::WriteRevo(fee);
        }
    }
    btr::endTransaction();
}

int32_t walkYear() {
    int32_t count = 0;
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 0;
    blk.KeyBuf.clear();
    for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) ++count;
    data::gBtrStat = 0;
    return count;
}

int32_t countRecords(const std::string& base) {
    btr::PosBlock pos;
    if (lifecycle::FncNendoFileOpen(base, data::gKakeiboPath, 2003, pos) != 0) return -1;
    btr::KeyBuf key;
    std::string buf(1024, '\0');
    int32_t count = 0;
    uint32_t len = static_cast<uint32_t>(buf.size());
    for (int16_t st = btr::BTRV(btr::kOpGetFirst, pos, buf.data(), len, key, 0, 0); st == 0;
         st = btr::BTRV(btr::kOpGetNext, pos, buf.data(), len, key, 0, 0)) {
        ++count;
        len = static_cast<uint32_t>(buf.size());
    }
    uint32_t none = 0;
    btr::BTRV(btr::kOpClose, pos, nullptr, none, key, 0, 0);
    return count;
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const std::filesystem::path root = bench::MakeLedgerRoot("yearend-bench-");
    data::gNendo = 2002;
    data::gMonth = 6;
    data::gDay = 1;
    data::SetStartGlobals(2002, 4, 1);

    categories::OpenHimoku(data::gKakeiboPath);
    data::OpenKouza();
    data::OpenCredit();
    data::OpenJidou();
    data::OpenSuitou();
    data::OpenBunkatu();
    accounts::OpenRevo();
    accounts::OpenSuiRev();
    accounts::OpenCredit2();
    environment::OpenSuiSub();
    writeMasters();
    writeYear(2024);
    data::CloseJidou();
    data::ReadCreditTbl(data::gCreditTbl, data::gCreditCnt);

    // The walk goes first: after the carry-over the open year is the next one.
    int32_t walked = 0;
    bench::Pairs pairs;
    pairs.reference.push_back(bench::TimeOnce([&] { walked = walkYear(); }));
    pairs.program.push_back(
        bench::TimeOnce([] { lifecycle::RunKurikosi(0, 2003, 4, 1, "10000", nullptr, nullptr); }));
    pairs.ratio.push_back(pairs.program[0] / pairs.reference[0]);

    const int32_t postings = countRecords("suitou");
    const int32_t balances = countRecords("zan");
    const int32_t carried = countRecords("suirev");
    const bool met = bench::Report("year-end carry-over", "carry-over",
                                   "plain walk of the year's lines", pairs, kGoal);
    categories::CloseHimoku();
    accounts::CloseRevo();
    accounts::CloseSuiRev();
    accounts::CloseCredit2();
    environment::CloseSuiSub();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseKouza();
    data::CloseCredit();
    std::filesystem::remove_all(root);
    if (walked != kLines || postings != kJidou * 12 || balances != kAccounts + 1 ||
        carried != kRevoCards || data::gNendo != 2003) {
        bench::ReportWrong("year-end carry-over", std::to_string(walked) + " walked, " +
                                                      std::to_string(postings) + " postings, " +
                                                      std::to_string(balances) + " balances, " +
                                                      std::to_string(carried) + " carried, year " +
                                                      std::to_string(data::gNendo));
        return 1;
    }
    return met ? 0 : 1;
}
