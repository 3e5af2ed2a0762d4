// The garbage diary opened on the fiscal year's last day: 30 packaging kinds,
// 36,500 companion records of the year's purchases (100 a day) and a
// disposal of each kind every tenth day, the undisposed column summed from
// the year's start. Beside it, alternated with the diary, the same reading
// with plain SQLite: the kinds, companions and disposals copied (untimed)
// into a plain database with indexes of their own on the date, and each
// kind's undisposed containers summed from the year's start; held against
// the diary's column.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/PlainLedger.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitou.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"
#include "platform/base/Format.h"
#include "platform/records/ReadRuns.h"
#include "platform/records/RecordManager.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

constexpr int kKinds = 30;
constexpr int kPerDay = 100;
constexpr int kDays = 365;
// A run over many lines is held tighter than a window's switch: plain code
// over the same files sets its pace, and 1.3 leaves room only for the layer.
constexpr double kGoal = 1.3;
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

// The diary's records copied, untimed, into a plain database: the packaging
// kinds, the companions and the disposals in plain columns, each under an
// index of its own on the date.
bool writePlainDiary(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        bench::plain::Exec(db,
                           "PRAGMA journal_mode = OFF; BEGIN;"
                           " CREATE TABLE kind(code INTEGER PRIMARY KEY, name TEXT);"
                           " CREATE TABLE companion(date INTEGER, seq INTEGER, pack INTEGER,"
                           " containers INTEGER, use_by INTEGER, done INTEGER);"
                           " CREATE INDEX companion_date ON companion(date);"
                           " CREATE TABLE packaging(date INTEGER, pack INTEGER, recycled INTEGER,"
                           " discarded INTEGER);"
                           " CREATE INDEX packaging_date ON packaging(date);");
    sqlite3_stmt* s = bench::plain::Prepare(db, "INSERT INTO kind VALUES(?, ?)");
    ok = ok && s != nullptr;
    for (int16_t k = 1; ok && k <= kKinds; ++k) {
        const std::string name = "容器" + std::to_string(k);
        sqlite3_bind_int(s, 1, k);
        sqlite3_bind_text(s, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    s = bench::plain::Prepare(db, "INSERT INTO companion VALUES(?, ?, ?, ?, ?, ?)");
    ok = ok && s != nullptr;
    data::SuiSubRec rec{};
    environment::gSuiSubKey.clear();
    environment::gSuiSubKey.setStoredKeyNumber(0);
    namespace sub = data::suisub_rec;
    for (environment::ReadGeSuiSub(rec); ok && data::gBtrStat == 0; environment::ReadNxtSuiSub(rec))
        ok = bench::plain::Insert(
            s,
            {data::getI32(rec.data(), sub::kDate), data::getI16(rec.data(), sub::kSeqNo),
             data::getI16(rec.data(), sub::kPackCode), data::getI32(rec.data(), sub::kContainers),
             data::getI32(rec.data(), sub::kUseByDate), rec[sub::kDoneFlg]});
    sqlite3_finalize(s);
    s = bench::plain::Prepare(db, "INSERT INTO packaging VALUES(?, ?, ?, ?)");
    ok = ok && s != nullptr;
    environment::gDust2Key.clear();
    environment::gDust2Key.setStoredKeyNumber(0);
    for (environment::ReadGeDust2(); ok && data::gBtrStat == 0; environment::ReadNxtDust2())
        ok = bench::plain::Insert(s, {environment::gDust2Date, environment::gDust2PackCode,
                                      environment::gDust2Recycle, environment::gDust2Discard});
    sqlite3_finalize(s);
    data::gBtrStat = 0;
    ok = ok && bench::plain::Exec(db, "COMMIT");
    return sqlite3_close(db) == SQLITE_OK && ok;
}

struct PlainDiary : bench::plain::Db {
    sqlite3_stmt* kinds = prepare("SELECT code, name FROM kind ORDER BY code");
    sqlite3_stmt* bought = prepare(
        "SELECT pack, containers FROM companion WHERE date BETWEEN ?1 AND ?2 ORDER BY date");
    sqlite3_stmt* disposed = prepare(
        "SELECT pack, recycled, discarded FROM packaging WHERE date BETWEEN ?1 AND ?2"
        " ORDER BY date");
    sqlite3_stmt* today =
        prepare("SELECT pack, recycled, discarded FROM packaging WHERE date = ?1 ORDER BY pack");

    explicit PlainDiary(const std::filesystem::path& path) : bench::plain::Db(path) {}
};

// The reference's diary of a day: the kinds with their names, and for each
// the containers bought from the year's start to the day before less those
// recycled or discarded, read by the date indexes, and the day's own
// disposals.
bool plainDiary(PlainDiary& p, int32_t yearStart, int32_t day, std::vector<std::string>& names,
                std::vector<int64_t>& undisposed, std::vector<std::pair<int32_t, int32_t>>& today) {
    bool ok = bench::plain::Exec(p.db(), "BEGIN");
    names.assign(1, std::string());
    while (sqlite3_step(p.kinds) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(p.kinds, 1)));
    sqlite3_reset(p.kinds);
    undisposed.assign(names.size(), 0);
    const auto at = [&](sqlite3_stmt* s) -> int64_t* {
        const int code = sqlite3_column_int(s, 0);
        if (code < 1 || static_cast<std::size_t>(code) >= undisposed.size()) return nullptr;
        return &undisposed[static_cast<std::size_t>(code)];
    };
    sqlite3_bind_int(p.bought, 1, yearStart);
    sqlite3_bind_int(p.bought, 2, day - 1);
    while (sqlite3_step(p.bought) == SQLITE_ROW)
        if (int64_t* n = at(p.bought)) *n += sqlite3_column_int64(p.bought, 1);
    sqlite3_reset(p.bought);
    sqlite3_bind_int(p.disposed, 1, yearStart);
    sqlite3_bind_int(p.disposed, 2, day - 1);
    while (sqlite3_step(p.disposed) == SQLITE_ROW)
        if (int64_t* n = at(p.disposed))
            *n -= sqlite3_column_int64(p.disposed, 1) + sqlite3_column_int64(p.disposed, 2);
    sqlite3_reset(p.disposed);
    // The day's own disposals, shown beside the counts.
    today.assign(undisposed.size(), {0, 0});
    sqlite3_bind_int(p.today, 1, day);
    while (sqlite3_step(p.today) == SQLITE_ROW) {
        const int code = sqlite3_column_int(p.today, 0);
        if (code >= 1 && static_cast<std::size_t>(code) < today.size())
            today[static_cast<std::size_t>(code)] = {sqlite3_column_int(p.today, 1),
                                                     sqlite3_column_int(p.today, 2)};
    }
    sqlite3_reset(p.today);
    return bench::plain::Exec(p.db(), "COMMIT") && ok;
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

    const std::filesystem::path plainPath = root / "plain-diary.db";
    const bool copied = writePlainDiary(plainPath);
    PlainDiary plainDb(plainPath);
    std::vector<std::string> names;
    std::vector<int64_t> undisposed;
    std::vector<std::pair<int32_t, int32_t>> today;
    bool plainOk = copied && plainDb.ok();
    bool right = true;
    std::string shownText;
    // In the program the window opens within one input, whose reads share
    // their read transactions until the event loop waits again.
    btr::setReadRuns(true);
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, kGoal,
        [&] {
            environment::frmKankyo diary;
            diary.setStartDate(data::gEndDate);
            diary.show();
            btr::endReadRun();
            shownText = diary.vsGrid(0).textMatrix(1, 1);
            right = right && diary.ShownDate() == data::gEndDate && diary.PackCount() == kKinds &&
                    diary.vsGrid(0).rowData(1) == 1 &&
                    shownText == rt::Format(static_cast<double>(expected), "#,###,###,##0");
            diary.unload();
        },
        [&] {
            plainOk =
                plainDiary(plainDb, data::gStartDate, data::gEndDate, names, undisposed, today) &&
                plainOk;
        });
    btr::setReadRuns(false);
    // Once more, untimed, to hold every kind's column against the reference.
    bool same = plainOk && names.size() == kKinds + 1;
    {
        environment::frmKankyo diary;
        diary.setStartDate(data::gEndDate);
        diary.show();
        for (int32_t r = 1; same && r <= kKinds; ++r) {
            const int32_t code = diary.vsGrid(0).rowData(r);
            same = code >= 1 && code <= kKinds &&
                   diary.vsGrid(0).textMatrix(r, 1) ==
                       rt::Format(static_cast<double>(undisposed[static_cast<std::size_t>(code)]),
                                  "#,###,###,##0");
        }
        diary.unload();
    }
    const bool met = bench::Report("garbage diary", "diary on the last day",
                                   "the same sums with plain SQLite", pairs, kGoal);
    shell::CloseAllFiles();
    std::filesystem::remove_all(root);
    if (!right || !same) {
        bench::ReportWrong("garbage diary", std::string(same ? "" : "the plain sums differ, ") +
                                                "kind 1 shows \"" + shownText + "\", expected " +
                                                std::to_string(expected));
        return 1;
    }
    return met ? 0 : 1;
}
