// The environmental aggregation window on two fiscal years, each of 20,000
// ledger lines (8,000 of them with a packaging record), a garbage-diary day
// and 20 packaging-kind records a day, 30 purchase items and 20 packaging
// kinds: the window's load and the first selection of the purchase item, the
// household-garbage and the totals kinds, headless. Beside it, alternated
// with the window, the plain walk of both years' ledger files by date.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "data/NendoSwitch.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basFileCreate.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "environment/eco.h"
#include "envreports/frmKankyoSyukei.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

constexpr int kLinesPerYear = 20000;
constexpr int kLinesWithPackaging = 8000;
constexpr int kPackKinds = 20;
constexpr int kPurchaseItems = 30;
constexpr int kCategories = 40;
constexpr double kGoal = 1.5;
constexpr int kRounds = bench::kSteadyPairs;

void setting(int16_t type, int16_t code, const std::string& name, float co2, float nox,
             int16_t himoku, int16_t uchiwake, float weight) {
    environment::gPackType = type;
    environment::gPackCode = code;
    environment::gPackName = name;
    environment::gPackTani = "個";
    environment::gPackRecycle = "";
    environment::gPackWeight = weight;
    environment::gPackCO2 = co2;
    environment::gPackNOx = nox;
    environment::gPackCode1 = himoku;
    environment::gPackCode2 = uchiwake;
    environment::gPackCode3 = 0;
    environment::WritePack();
}

void writeSettings() {
    data::CreatePackFile();
    environment::OpenPack();
    btr::beginTransaction();
    for (int16_t k = 1; k <= kPackKinds; ++k)
        setting(environment::kPackKind, k, "容器" + std::to_string(k), 0.01f * k, 0, 0, 0, 0);
    for (int16_t k = 1; k <= 3; ++k)
        setting(environment::kPackRawSetting, k, "生ごみ" + std::to_string(k), 0.5f, 0.1f, 0, 0,
                0.25f * k);
    for (int16_t k = 1; k <= kPurchaseItems; ++k)
        setting(environment::kPackPurchase, k, "品目" + std::to_string(k), 0.3f, 0.02f,
                static_cast<int16_t>(1 + (k - 1) % kCategories), static_cast<int16_t>(k % 3), 0);
    btr::endTransaction();
}

// Returns the containers of packaging kind 1 bought in the year.
int32_t writeYear(int16_t nendo, uint32_t seed) {
    data::NendoSwitch year(nendo);
    testsupport::CreateEcoYearFiles();
    btr::beginTransaction();
    const int32_t first = rt::DateSerial(nendo, 4, 1);
    int32_t kind1 = 0;
    int i = 0;
    bench::WriteSpreadLines(first, 365, kLinesPerYear, seed, [&](data::SuitouLine& l, uint32_t r) {
        l.kind = static_cast<int16_t>(r % 10 == 0 ? 0 : 1);
        l.code1 = static_cast<int16_t>(1 + r / 10 % kCategories);
        l.code2 = static_cast<int16_t>(r / 400 % 3);
        l.quantity = static_cast<int32_t>(1 + r / 1200 % 5);
        l.amount = static_cast<int32_t>(100 + r % 5000);
        l.cashFlg = 1;
        if ((i + 1) * kLinesWithPackaging / kLinesPerYear !=
            i * kLinesWithPackaging / kLinesPerYear) {
            const auto code = static_cast<int16_t>(1 + r / 7 % kPackKinds);
            const auto containers = static_cast<int32_t>(1 + r % 4);
            data::SuiSubRec rec{};
            namespace s = data::suisub_rec;
            data::putI32(rec.data(), s::kDate, l.date);
            data::putI16(rec.data(), s::kSeqNo, l.seqNo);
            data::putI16(rec.data(), s::kPackCode, code);
            data::putI32(rec.data(), s::kContainers, containers);
            data::WriteSuiSub(rec);
            if (code == 1) kind1 += containers;
        }
        ++i;
    });
    for (int d = 0; d < 365; ++d) {
        const uint32_t r = bench::NextRandom(seed);
        environment::gDust1Date = first + d;
        environment::gDust1Large = static_cast<int16_t>(r % 3);
        environment::gDust1Medium = static_cast<int16_t>(r / 3 % 3);
        environment::gDust1Small = static_cast<int16_t>(r / 9 % 3);
        environment::gDust1Count = 0;
        environment::gDust1Len = environment::kDust1FixedLen;
        environment::WriteDust1();
        for (int16_t k = 1; k <= kPackKinds; ++k) {
            environment::gDust2Date = first + d;
            environment::gDust2PackCode = k;
            environment::gDust2Recycle = static_cast<int32_t>(r / 27 % 3);
            environment::gDust2Discard = static_cast<int32_t>(r / 81 % 2);
            environment::WriteDust2();
        }
    }
    btr::endTransaction();
    return kind1;
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const std::filesystem::path root = bench::MakeLedgerRoot("env-bench-");
    data::gNendo = 2002;
    data::SetStartGlobals(2002, 4, 1);

    writeSettings();
    writeYear(2001, 777);
    const int32_t kind1 = writeYear(2002, 12345);
    testsupport::OpenEcoYearFiles();

    envreports::frmKankyoSyukei& w = envreports::theKankyoSyukei();
    int32_t walked = 0;
    bool filled = true;
    const bench::Pairs pairs = bench::TimePairs(
        kRounds,
        [&] {
            w.show();
            w.opt(1).setValue(true);
            w.opt(3).setValue(true);
            w.opt(4).setValue(true);
            filled = filled && w.Grid1(1).textMatrix(1, 0) != "" &&
                     w.Grid1(1).textMatrix(2, 0) != "" &&
                     w.Grid3(1).textMatrix(1, 0) == envreports::NumText(kind1) &&
                     w.Grid4(0).rows() == 1 + 3 + 2 * kPurchaseItems + 1 + kPackKinds &&
                     w.Grid4(3).textMatrix(1, 0) != "0" && data::gNendo == 2002;
            w.unload();
        },
        [&] {
            walked = bench::WalkYears({2001, 2002});
        });

    const bool met = bench::Report("environment aggregation", "window load and kinds 1, 3, 4",
                                   "plain walk of both years' lines", pairs, kGoal);
    data::CloseSuitou();
    environment::CloseSuiSub();
    environment::CloseDust1();
    environment::CloseDust2();
    environment::ClosePack();
    std::filesystem::remove_all(root);
    if (walked != 2 * kLinesPerYear || !filled) {
        bench::ReportWrong(
            "environment aggregation",
            std::to_string(walked) + " lines walked, grids " + (filled ? "filled" : "not filled"));
        return 1;
    }
    return met ? 0 : 1;
}
