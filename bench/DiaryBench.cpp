// The garbage diary opened on the fiscal year's last day: 30 packaging kinds,
// 36,500 companion records of the year's purchases (100 a day) and a
// disposal of each kind every tenth day, the undisposed column summed from
// the year's start. Beside it, alternated with the diary, the plain walk of
// the companion file.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitou.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"
#include "platform/base/Format.h"
#include "platform/records/RecordManager.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

constexpr int kKinds = 30;
constexpr int kPerDay = 100;
constexpr int kDays = 365;
constexpr double kGoal = 1.5;
constexpr int kRounds = bench::kSteadyPairs;

void writeKinds() {
    for (int16_t k = 1; k <= kKinds; ++k) {
        environment::gPackType = environment::kPackKind;
        environment::gPackCode = k;
        environment::gPackName = "容器" + std::to_string(k);
        environment::gPackTani = "個";
        environment::gPackRecycle = "";
        environment::gPackCO2 = 0;
        environment::WritePack();
    }
}

// The purchases and disposals of the year; the expected undisposed count of
// kind 1 on the last day comes back.
int64_t writeYear(uint32_t seed) {
    int64_t kindOne = 0;
    btr::beginTransaction();
    data::SuiSubRec rec{};
    for (int d = 0; d < kDays; ++d) {
        const int32_t date = data::gStartDate + d;
        for (int16_t s = 1; s <= kPerDay; ++s) {
            rec.fill(0);
            const auto code = static_cast<int16_t>(1 + bench::NextRandom(seed) % kKinds);
            const auto count = static_cast<int32_t>(1 + bench::NextRandom(seed) % 3);
            data::putI32(rec.data(), data::suisub_rec::kDate, date);
            data::putI16(rec.data(), data::suisub_rec::kSeqNo, s);
            data::putI16(rec.data(), data::suisub_rec::kPackCode, code);
            data::putI32(rec.data(), data::suisub_rec::kContainers, count);
            environment::gSuiSubKey.setStoredKeyNumber(1);
            environment::WriteSuiSub(rec);
            if (code == 1 && date < data::gEndDate) kindOne += count;
        }
        if (d % 10 != 0) continue;
        for (int16_t k = 1; k <= kKinds; ++k) {
            environment::gDust2Date = date;
            environment::gDust2PackCode = k;
            environment::gDust2Recycle = 20;
            environment::gDust2Discard = 5;
            environment::WriteDust2();
            if (k == 1 && date < data::gEndDate) kindOne -= 25;
        }
    }
    btr::endTransaction();
    return kindOne;
}

int32_t walkCompanions() {
    int32_t n = 0;
    data::SuiSubRec rec{};
    environment::gSuiSubKey.clear();
    environment::gSuiSubKey.setStoredKeyNumber(0);
    for (environment::ReadGeSuiSub(rec); data::gBtrStat == 0; environment::ReadNxtSuiSub(rec)) ++n;
    return n;
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const std::filesystem::path root = bench::MakeLedgerRoot("diary-bench-");
    shell::gKakeiboName = "わが家";
    bench::SetFiscalYear(2002);

    environment::OpenPack();
    environment::OpenSuiSub();
    environment::OpenDust1();
    environment::OpenDust2();
    writeKinds();
    const int64_t expected = writeYear(4242);

    int32_t walked = 0;
    bool right = true;
    std::string shownText;
    const bench::Pairs pairs = bench::TimePairs(
        kRounds,
        [&] {
            environment::frmKankyo diary;
            diary.setStartDate(data::gEndDate);
            diary.show();
            shownText = diary.vsGrid(0).textMatrix(1, 1);
            right = right && diary.ShownDate() == data::gEndDate && diary.PackCount() == kKinds &&
                    diary.vsGrid(0).rowData(1) == 1 &&
                    shownText == rt::Format(static_cast<double>(expected), "#,###,###,##0");
            diary.unload();
        },
        [&] { walked = walkCompanions(); });
    const bool met = bench::Report("garbage diary", "diary on the last day",
                                   "plain walk of the companion records", pairs, kGoal);
    shell::CloseAllFiles();
    std::filesystem::remove_all(root);
    if (!right || walked != kDays * kPerDay) {
        bench::ReportWrong("garbage diary", std::to_string(walked) + " walked, kind 1 shows \"" +
                                                shownText + "\", expected " +
                                                std::to_string(expected));
        return 1;
    }
    return met ? 0 : 1;
}
