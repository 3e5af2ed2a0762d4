// The period tab's year run with the previous-year comparison, on two fiscal
// years of 36,500 ledger lines each (100 a day), 40 categories and 10
// accounts: the run fills the three lists, the totals and the differences.
// Beside it, the plain walk of both years' ledger files by date that every
// run needs at least, alternated with the run.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "aggregation/syukei_frm.h"
#include "bench/BenchSupport.h"
#include "categories/basHimoku.h"
#include "data/NendoSwitch.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Date.h"
#include "platform/forms/TestDriver.h"
#include "platform/records/RecordManager.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"

namespace {

constexpr int kLinesPerDay = 100;
constexpr int kCategories = 20;  // of each kind
constexpr int kAccounts = 10;
constexpr double kGoal = 1.5;
constexpr int kRounds = 5;

uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void writeYear(int16_t nendo, uint32_t seed) {
    data::NendoSwitch year(nendo);
    data::OpenStart();
    data::PackStart({nendo, nendo, 4, 1}, data::gStartBlk.Rec);
    data::WriteStart();
    data::OpenSuitou();
    btr::beginTransaction();
    const int32_t first = rt::DateSerial(nendo, 4, 1);
    for (int d = 0; d < 365; ++d) {
        for (int n = 1; n <= kLinesPerDay; ++n) {
            data::SuitouLine l;
            l.date = first + d;
            l.seqNo = static_cast<int16_t>(n);
            const uint32_t r = nextRandom(seed);
            l.kind = static_cast<int16_t>(r % 10 == 0 ? 0 : 1);
            l.code1 = static_cast<int16_t>(1 + r / 10 % kCategories);
            l.amount = static_cast<int32_t>(100 + r % 5000);
            l.cashFlg = 1;
            if (r % 7 == 0) {
                l.cashFlg = 0;
                l.kouzaFlg = 1;
                l.kouzaCode = static_cast<int16_t>(1 + r % kAccounts);
            }
            data::WriteSuitou(l);
        }
    }
    btr::endTransaction();
}

int32_t walkBothYears() {
    int32_t count = 0;
    for (int16_t nendo : {2001, 2002}) {
        data::NendoSwitch year(nendo);
        data::OpenSuitou();
        data::gSuitouBlk.KeyNo = 0;
        data::gSuitouBlk.KeyBuf.clear();
        data::putI32(data::gSuitouBlk.KeyBuf.data(), 0, rt::DateSerial(nendo, 4, 1));
        for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) ++count;
        data::gBtrStat = 0;
    }
    return count;
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const std::filesystem::path root = bench::MakeLedgerRoot("syukei-bench-");
    ini::WriteIniStr("予算集計", "起動", "1", shell::gSuitouIni);
    data::gNendo = 2002;
    data::SetStartGlobals(2002, 4, 1);
    data::CalcKikanTable(data::gStartDate, data::gKikanTbl);

    categories::OpenHimoku(data::gKakeiboPath);
    for (int16_t kind = 0; kind <= 1; ++kind) {
        for (int16_t c = 1; c <= kCategories; ++c) {
            categories::HimokuRec rec = categories::HimokuKeyRec(kind, 0, c, 0, 0);
            data::putText(rec.name.data(), 0, categories::kHimokuNameLen,
                          (kind == 0 ? "収入" : "支出") + std::to_string(c));
            rec.order = static_cast<int16_t>(kCategories + 1 - c);
            categories::WriteHimoku(rec);
        }
    }
    for (int16_t k = 1; k <= kAccounts; ++k) {
        data::KouzaEntry e;
        e.code = k;
        e.name = "口座" + std::to_string(k);
        e.zandaka = 100000 * k;
        data::gKouzaTbl.push_back(e);
    }
    data::gKouzaCnt = kAccounts;
    writeYear(2001, 777);
    writeYear(2002, 12345);
    data::OpenSuitou();
    data::OpenBunkatu();
    data::OpenKyuyoKingaku();

    aggregation::syukei_frm w;
    w.show();
    w.optKikan(2).setValue(true);
    w.opt3(0).setValue(true);
    int32_t walked = 0;
    bool ran = true;
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, [&] { ran = w.FncKikanSyukei() && ran; }, [&] { walked = walkBothYears(); });
    const bool filled = ran && w.grdKikanSyukei(0).textMatrix(1, 2) != "" &&
                        w.grdKikanSyukei(2).rows() == kAccounts + 1 && w.mZenNenNasi == 0;
    w.unload();

    const bool met = bench::Report("year run", "year run with the previous year",
                                   "plain walk of both years' lines", pairs, kGoal);
    categories::CloseHimoku();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseKyuyoKingaku();
    data::CloseYosan();
    std::filesystem::remove_all(root);
    if (walked != 2 * 365 * kLinesPerDay || !filled) {
        bench::ReportWrong("year run", std::to_string(walked) + " lines walked, lists " +
                                           (filled ? "filled" : "not filled"));
        return 1;
    }
    return met ? 0 : 1;
}
