// The environmental aggregation window on two fiscal years, each of 20,000
// ledger lines (8,000 of them with a packaging record), a garbage-diary day
// and 20 packaging-kind records a day, 30 purchase items and 20 packaging
// kinds: the window's load and the first selection of the purchase item, the
// household-garbage and the totals kinds, headless. Beside it, alternated
// with the window, the same reading and sums with plain SQLite: each year's
// lines, companions and diary copied (untimed, bench/PlainLedger.h) into a
// database of its own with plain columns and indexes of its own; the
// reference reads the settings, sums the first purchase item's quantities
// and amounts by month for both years, the first packaging kind's bought,
// recycled and discarded units for both years, then the raw garbage of both
// years, every purchase item's quantities and every packaging kind's units of
// the year, opening and closing the year before's database where the window
// opens and closes that year's files, and takes the coefficients of the
// settings again where the window does (at each kind it aggregates). Its month figures are held
// against the window's grids; the texts and the emission figures are the window's alone.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/PlainLedger.h"
#include "data/NendoSwitch.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basFileCreate.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "environment/eco.h"
#include "envreports/KankyoSyukeiBook.h"
#include "envreports/frmKankyoSyukei.h"
#include "platform/base/Date.h"
#include "platform/records/ReadRuns.h"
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
// A run over many lines is held tighter than a window's switch: plain code
// over the same files sets its pace, and 1.3 leaves room only for the layer.
constexpr double kGoal = 1.3;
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

namespace plain = bench::plain;

// The tables the environment's reference adds to a year's copy: its own
// index on the ledger's category key, the companions, the diary's days and
// packaging records, and the settings.
constexpr const char* kEnvTables =
    "CREATE INDEX line_category ON line(kind, code1, code2, code3, date);"
    " CREATE TABLE companion(date INTEGER, seq INTEGER, pack INTEGER, containers INTEGER,"
    " use_by INTEGER, done INTEGER);"
    " CREATE INDEX companion_date ON companion(date);"
    " CREATE INDEX companion_pack ON companion(pack, date);"
    " CREATE TABLE garbage(date INTEGER PRIMARY KEY, large INTEGER, medium INTEGER,"
    " small INTEGER);"
    " CREATE TABLE packaging(date INTEGER, pack INTEGER, recycled INTEGER, discarded INTEGER);"
    " CREATE INDEX packaging_date ON packaging(date);"
    " CREATE INDEX packaging_pack ON packaging(pack, date);"
    " CREATE TABLE setting(type INTEGER, code INTEGER, co2 REAL, nox REAL, weight REAL,"
    " code1 INTEGER, code2 INTEGER, code3 INTEGER, PRIMARY KEY(type, code));";

// The year's companions, diary and the settings into its copy, untimed.
bool copyEnvironment(int16_t nendo, const std::filesystem::path& path) {
    data::NendoSwitch year(nendo);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && plain::Exec(db, "BEGIN");
    sqlite3_stmt* s = plain::Prepare(db, "INSERT INTO companion VALUES(?, ?, ?, ?, ?, ?)");
    ok = ok && s != nullptr;
    environment::OpenSuiSub();
    data::SuiSubRec rec{};
    environment::gSuiSubKey.clear();
    environment::gSuiSubKey.setStoredKeyNumber(0);
    namespace sub = data::suisub_rec;
    for (environment::ReadGeSuiSub(rec); ok && data::gBtrStat == 0; environment::ReadNxtSuiSub(rec))
        ok = plain::Insert(
            s,
            {data::getI32(rec.data(), sub::kDate), data::getI16(rec.data(), sub::kSeqNo),
             data::getI16(rec.data(), sub::kPackCode), data::getI32(rec.data(), sub::kContainers),
             data::getI32(rec.data(), sub::kUseByDate), rec[sub::kDoneFlg]});
    sqlite3_finalize(s);
    s = plain::Prepare(db, "INSERT INTO garbage VALUES(?, ?, ?, ?)");
    ok = ok && s != nullptr;
    environment::OpenDust1();
    environment::gDust1Key.clear();
    environment::gDust1Key.setStoredKeyNumber(0);
    for (environment::ReadGeDust1(); ok && data::gBtrStat == 0; environment::ReadNxtDust1())
        ok = plain::Insert(s, {environment::gDust1Date, environment::gDust1Large,
                               environment::gDust1Medium, environment::gDust1Small});
    sqlite3_finalize(s);
    s = plain::Prepare(db, "INSERT INTO packaging VALUES(?, ?, ?, ?)");
    ok = ok && s != nullptr;
    environment::OpenDust2();
    environment::gDust2Key.clear();
    environment::gDust2Key.setStoredKeyNumber(0);
    for (environment::ReadGeDust2(); ok && data::gBtrStat == 0; environment::ReadNxtDust2())
        ok = plain::Insert(s, {environment::gDust2Date, environment::gDust2PackCode,
                               environment::gDust2Recycle, environment::gDust2Discard});
    sqlite3_finalize(s);
    data::gBtrStat = 0;
    s = plain::Prepare(db, "INSERT INTO setting VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    ok = ok && s != nullptr;
    for (int16_t type :
         {environment::kPackKind, environment::kPackRawSetting, environment::kPackPurchase}) {
        std::vector<envreports::PackRow> rows;
        int16_t count = 0;
        envreports::SubReadPackTbl(rows, count, type);
        for (std::size_t i = 0; ok && i < rows.size(); ++i) {
            const envreports::PackRow& r = rows[i];
            const int64_t code =
                type == environment::kPackRawSetting ? static_cast<int64_t>(i + 1) : r.PackCode;
            sqlite3_bind_int64(s, 1, type);
            sqlite3_bind_int64(s, 2, code);
            sqlite3_bind_double(s, 3, r.CO2Keisu);
            sqlite3_bind_double(s, 4, r.ChissoKeisu);
            sqlite3_bind_double(s, 5, r.Juryo);
            sqlite3_bind_int64(s, 6, r.HimokuCode0);
            sqlite3_bind_int64(s, 7, r.HimokuCode1);
            sqlite3_bind_int64(s, 8, r.HimokuCode2);
            ok = sqlite3_step(s) == SQLITE_DONE;
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(s);
    ok = ok && plain::Exec(db, "COMMIT");
    return sqlite3_close(db) == SQLITE_OK && ok;
}

// A year's copy with the statements the reference reads it by.
// What one opening of a year's copy reads: the year before's copy is opened
// for one kind at a time, as the window opens that year's files, and
// prepares the statements of that kind alone.
enum EnvReads : unsigned {
    kSettingsRead = 1,
    kItemRead = 2,
    kPackRead = 4,
    kGarbageRead = 8,
    kTotalsRead = 16,
    kEveryRead = 31,
};

struct EnvYear : plain::Db {
    sqlite3_stmt* settings = nullptr;
    sqlite3_stmt* coefficients = nullptr;
    sqlite3_stmt* item = nullptr;
    sqlite3_stmt* packCompanions = nullptr;
    sqlite3_stmt* packDiary = nullptr;
    sqlite3_stmt* garbage = nullptr;
    sqlite3_stmt* companions = nullptr;
    sqlite3_stmt* diary = nullptr;

    EnvYear(const std::filesystem::path& path, unsigned reads) : plain::Db(path) {
        if ((reads & kSettingsRead) != 0) {
            settings = prepare(
                "SELECT type, code, co2, nox, weight, code1, code2, code3 FROM setting"
                " ORDER BY type, code");
            coefficients =
                prepare("SELECT code, co2, nox, weight FROM setting WHERE type = ?1 ORDER BY code");
        }
        if ((reads & kItemRead) != 0)
            item = prepare(
                "SELECT date, quantity, amount FROM line WHERE kind = 1 AND code1 = ?1"
                " AND code2 = ?2 AND code3 = ?3 AND date BETWEEN ?4 AND ?5 ORDER BY date");
        if ((reads & kPackRead) != 0) {
            packCompanions = prepare(
                "SELECT date, containers FROM companion WHERE pack = ?1 AND date BETWEEN ?2"
                " AND ?3 ORDER BY date");
            packDiary = prepare(
                "SELECT date, recycled, discarded FROM packaging WHERE pack = ?1"
                " AND date BETWEEN ?2 AND ?3 ORDER BY date");
        }
        if ((reads & kGarbageRead) != 0)
            garbage = prepare(
                "SELECT date, large, medium, small FROM garbage WHERE date BETWEEN ?1 AND ?2");
        if ((reads & kTotalsRead) != 0) {
            companions = prepare(
                "SELECT pack, date, containers FROM companion WHERE date BETWEEN ?1 AND ?2"
                " ORDER BY date");
            diary = prepare(
                "SELECT pack, date, recycled, discarded FROM packaging WHERE date BETWEEN ?1"
                " AND ?2 ORDER BY date");
        }
    }
};

struct Setting {
    int16_t code = 0;
    double co2 = 0, nox = 0, weight = 0;
    int16_t code1 = 0, code2 = 0, code3 = 0;
};

using Months = std::array<int32_t, 13>;
using Units = std::array<std::array<int32_t, 3>, 13>;

// What the reference leaves, as the window's grids show it.
struct EnvSums {
    std::vector<Setting> packs, raw, items;
    std::array<Months, 2> itemQty{}, itemAmount{};  // the first item, this year and the one before
    std::array<Units, 2> packUnits{};               // the first packaging kind, both years
    std::array<Units, 2> pieces{};                  // raw garbage, both years
    std::vector<Months> itemsQty;                   // every item, this year
    std::array<std::map<int16_t, Units>, 2> allPacks;  // companions, diary: every kind, this year
};

// The month columns of the year from first (its first of a month): the
// months' first days worked out once, a date's column found among them, -1
// before the first month and 13 after the thirteenth.
class MonthColumns {
  public:
    explicit MonthColumns(int32_t first) {
        for (std::size_t i = 0; i < starts_.size(); ++i)
            starts_[i] = rt::DateSerial(rt::Year(first), rt::Month(first) + static_cast<int>(i), 1);
    }
    int operator()(int32_t date) const {
        return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), date) -
                                starts_.begin()) -
               1;
    }

  private:
    std::array<int32_t, 14> starts_{};
};

void bind3(sqlite3_stmt* s, int64_t a, int64_t b, int64_t c) {
    sqlite3_bind_int64(s, 1, a);
    sqlite3_bind_int64(s, 2, b);
    sqlite3_bind_int64(s, 3, c);
}

void add(int32_t& cell, int64_t value) {
    cell = rt::satAdd32(cell, static_cast<int32_t>(value));
}

void sumItem(const EnvYear& y, const Setting& item, int32_t first, int32_t last, Months& qty,
             Months* amounts) {
    const MonthColumns monthOf(first);
    qty = {};
    if (amounts != nullptr) *amounts = {};
    sqlite3_stmt* s = y.item;
    bind3(s, item.code1, item.code2, item.code3);
    sqlite3_bind_int(s, 4, first);
    sqlite3_bind_int(s, 5, last);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const int m = monthOf(sqlite3_column_int(s, 0));
        if (m < 0 || m > 12) continue;
        add(qty[static_cast<std::size_t>(m)], sqlite3_column_int64(s, 1));
        if (amounts != nullptr)
            add((*amounts)[static_cast<std::size_t>(m)], sqlite3_column_int64(s, 2));
    }
    sqlite3_reset(s);
}

void sumPack(const EnvYear& y, int16_t pack, int32_t first, int32_t last, Units& units) {
    const MonthColumns monthOf(first);
    units = {};
    bind3(y.packCompanions, pack, first, last);
    while (sqlite3_step(y.packCompanions) == SQLITE_ROW) {
        const int m = monthOf(sqlite3_column_int(y.packCompanions, 0));
        if (m >= 0 && m <= 12)
            add(units[static_cast<std::size_t>(m)][0], sqlite3_column_int64(y.packCompanions, 1));
    }
    sqlite3_reset(y.packCompanions);
    bind3(y.packDiary, pack, first, last);
    while (sqlite3_step(y.packDiary) == SQLITE_ROW) {
        const int m = monthOf(sqlite3_column_int(y.packDiary, 0));
        if (m < 0 || m > 12) continue;
        add(units[static_cast<std::size_t>(m)][1], sqlite3_column_int64(y.packDiary, 1));
        add(units[static_cast<std::size_t>(m)][2], sqlite3_column_int64(y.packDiary, 2));
    }
    sqlite3_reset(y.packDiary);
}

void sumGarbage(const EnvYear& y, int32_t first, int32_t last, Units& pieces) {
    const MonthColumns monthOf(first);
    pieces = {};
    sqlite3_bind_int(y.garbage, 1, first);
    sqlite3_bind_int(y.garbage, 2, last);
    while (sqlite3_step(y.garbage) == SQLITE_ROW) {
        const int m = monthOf(sqlite3_column_int(y.garbage, 0));
        if (m < 0 || m > 12) continue;
        for (int j = 0; j < 3; ++j)
            add(pieces[static_cast<std::size_t>(m)][static_cast<std::size_t>(j)],
                sqlite3_column_int64(y.garbage, j + 1));
    }
    sqlite3_reset(y.garbage);
}

void readSettings(const EnvYear& y, EnvSums& sums) {
    sums.packs.clear();
    sums.raw.clear();
    sums.items.clear();
    while (sqlite3_step(y.settings) == SQLITE_ROW) {
        sqlite3_stmt* s = y.settings;
        Setting row{static_cast<int16_t>(sqlite3_column_int(s, 1)),
                    sqlite3_column_double(s, 2),
                    sqlite3_column_double(s, 3),
                    sqlite3_column_double(s, 4),
                    static_cast<int16_t>(sqlite3_column_int(s, 5)),
                    static_cast<int16_t>(sqlite3_column_int(s, 6)),
                    static_cast<int16_t>(sqlite3_column_int(s, 7))};
        const int type = sqlite3_column_int(s, 0);
        (type == environment::kPackKind         ? sums.packs
         : type == environment::kPackRawSetting ? sums.raw
                                                : sums.items)
            .push_back(row);
    }
    sqlite3_reset(y.settings);
}

// The coefficients of one type's rows taken again, as the window does at
// each kind it aggregates: a settings window may have changed them.
void refreshSettings(const EnvYear& y, int type, std::vector<Setting>& rows) {
    struct Coefficients {
        double co2, nox, weight;
    };
    std::map<int16_t, Coefficients> byCode;
    sqlite3_stmt* s = y.coefficients;
    sqlite3_bind_int(s, 1, type);
    while (sqlite3_step(s) == SQLITE_ROW)
        byCode.emplace(static_cast<int16_t>(sqlite3_column_int(s, 0)),
                       Coefficients{sqlite3_column_double(s, 1), sqlite3_column_double(s, 2),
                                    sqlite3_column_double(s, 3)});
    sqlite3_reset(s);
    for (Setting& row : rows) {
        const auto found = byCode.find(row.code);
        const Coefficients c = found != byCode.end() ? found->second : Coefficients{0, 0, 0};
        row.co2 = c.co2;
        row.nox = c.nox;
        row.weight = c.weight;
    }
}

// The window's work with plain SQLite, in the window's order; before is the
// year before's copy, opened and closed where the window switches years.
// Out of line, so that a profile can be toggled on it.
[[gnu::noinline]] bool plainEnvironment(const EnvYear& now, const std::filesystem::path& before,
                                        int32_t first, EnvSums& sums) {
    const int32_t last = rt::DateSerial(rt::Year(first) + 1, rt::Month(first), 0);
    const int32_t firstBefore = rt::DateSerial(rt::Year(first) - 1, rt::Month(first), 1);
    const int32_t lastBefore = first - 1;
    bool ok = plain::Exec(now.db(), "BEGIN");
    readSettings(now, sums);
    ok = ok && !sums.items.empty() && !sums.packs.empty();
    if (!ok) return false;
    // The first purchase item, both years.
    refreshSettings(now, environment::kPackPurchase, sums.items);
    sumItem(now, sums.items[0], first, last, sums.itemQty[0], &sums.itemAmount[0]);
    {
        const EnvYear y(before, kItemRead);
        ok = y.ok() && plain::Exec(y.db(), "BEGIN") && ok;
        sumItem(y, sums.items[0], firstBefore, lastBefore, sums.itemQty[1], &sums.itemAmount[1]);
        ok = plain::Exec(y.db(), "COMMIT") && ok;
    }
    // The first packaging kind, both years.
    refreshSettings(now, environment::kPackKind, sums.packs);
    sumPack(now, sums.packs[0].code, first, last, sums.packUnits[0]);
    {
        const EnvYear y(before, kPackRead);
        ok = y.ok() && plain::Exec(y.db(), "BEGIN") && ok;
        sumPack(y, sums.packs[0].code, firstBefore, lastBefore, sums.packUnits[1]);
        ok = plain::Exec(y.db(), "COMMIT") && ok;
    }
    // The totals: raw garbage of both years, every item and every kind.
    refreshSettings(now, environment::kPackPurchase, sums.items);
    refreshSettings(now, environment::kPackKind, sums.packs);
    refreshSettings(now, environment::kPackRawSetting, sums.raw);
    sumGarbage(now, first, last, sums.pieces[0]);
    {
        const EnvYear y(before, kGarbageRead);
        ok = y.ok() && plain::Exec(y.db(), "BEGIN") && ok;
        sumGarbage(y, firstBefore, lastBefore, sums.pieces[1]);
        ok = plain::Exec(y.db(), "COMMIT") && ok;
    }
    sums.itemsQty.resize(sums.items.size());
    for (std::size_t i = 0; i < sums.items.size(); ++i)
        sumItem(now, sums.items[i], first, last, sums.itemsQty[i], nullptr);
    for (auto& tables : sums.allPacks) tables.clear();
    const MonthColumns monthOf(first);
    sqlite3_bind_int(now.companions, 1, first);
    sqlite3_bind_int(now.companions, 2, last);
    while (sqlite3_step(now.companions) == SQLITE_ROW) {
        const int m = monthOf(sqlite3_column_int(now.companions, 1));
        Units& units =
            sums.allPacks[0][static_cast<int16_t>(sqlite3_column_int(now.companions, 0))];
        if (m >= 0 && m <= 12)
            add(units[static_cast<std::size_t>(m)][0], sqlite3_column_int64(now.companions, 2));
    }
    sqlite3_reset(now.companions);
    sqlite3_bind_int(now.diary, 1, first);
    sqlite3_bind_int(now.diary, 2, last);
    while (sqlite3_step(now.diary) == SQLITE_ROW) {
        const int m = monthOf(sqlite3_column_int(now.diary, 1));
        Units& units = sums.allPacks[1][static_cast<int16_t>(sqlite3_column_int(now.diary, 0))];
        if (m < 0 || m > 12) continue;
        add(units[static_cast<std::size_t>(m)][1], sqlite3_column_int64(now.diary, 2));
        add(units[static_cast<std::size_t>(m)][2], sqlite3_column_int64(now.diary, 3));
    }
    sqlite3_reset(now.diary);
    return plain::Exec(now.db(), "COMMIT") && ok;
}

// The reference's month figures against what the window shows of them: the
// first item's quantities and amounts, the first kind's units, the raw
// garbage's pieces of the year, and each item's and each kind's carbon
// dioxide of the totals.
bool sameAsWindow(envreports::frmKankyoSyukei& w, const EnvSums& sums) {
    using envreports::NumText;
    bool same = true;
    const auto cell = [&](forms::FlexGrid& g, int row, int col, const std::string& want) {
        if (g.textMatrix(row, col) == want) return;
        if (same)
            std::printf("grid row %d column %d: %s, plain %s\n", row, col,
                        g.textMatrix(row, col).c_str(), want.c_str());
        same = false;
    };
    constexpr int kRows[3] = {1, 6, 11};
    for (int m = 0; m < 12; ++m) {
        const auto k = static_cast<std::size_t>(m);
        for (int y = 0; y < 2; ++y) {
            const auto yk = static_cast<std::size_t>(y);
            cell(w.Grid1(0), 1 + y, m + 1, NumText(static_cast<float>(sums.itemQty[yk][k])));
            cell(w.Grid1(0), 4 + y, m + 1, NumText(sums.itemAmount[yk][k]));
            for (int q = 0; q < 3; ++q)
                cell(w.Grid3(0), kRows[q] + y, m + 1,
                     NumText(sums.packUnits[yk][k][static_cast<std::size_t>(q)]));
        }
        for (int j = 0; j < 3; ++j)
            cell(w.Grid2(0), 1 + j, m + 1, NumText(sums.pieces[0][k][static_cast<std::size_t>(j)]));
        // The totals' rows: raw garbage (two and a gap), each item (two),
        // a gap, each kind (one, by the source chosen).
        int row = 4;
        for (std::size_t i = 0; i < sums.items.size(); ++i, row += 2) {
            const auto qty = static_cast<float>(sums.itemsQty[i][k]);
            cell(w.Grid4(0), row, m + 1,
                 envreports::EmissionText(static_cast<float>(sums.items[i].co2) * qty));
        }
        ++row;
        const std::size_t source = w.S4Opt(0).value() ? 0 : 1;
        for (std::size_t p = 0; p < sums.packs.size(); ++p, ++row) {
            const auto found = sums.allPacks[source].find(sums.packs[p].code);
            Units units = found != sums.allPacks[source].end() ? found->second : Units{};
            const auto quantity = static_cast<float>(
                rt::satAdd32(rt::satAdd32(units[k][0], units[k][1]), units[k][2]));
            cell(w.Grid4(0), row, m + 1,
                 envreports::EmissionText(quantity * static_cast<float>(sums.packs[p].co2)));
        }
    }
    return same;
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

    const std::filesystem::path plainNow = root / "plain-now.db";
    const std::filesystem::path plainBefore = root / "plain-before.db";
    const bool copied =
        plain::WriteYear(2002, plainNow, true, kEnvTables, data::gStartDate) &&
        copyEnvironment(2002, plainNow) &&
        plain::WriteYear(2001, plainBefore, false, kEnvTables, rt::DateSerial(2001, 4, 1)) &&
        copyEnvironment(2001, plainBefore);
    testsupport::OpenEcoYearFiles();

    envreports::frmKankyoSyukei& w = envreports::theKankyoSyukei();
    auto now = std::make_unique<EnvYear>(plainNow, kEveryRead);
    EnvSums sums;
    bool plainOk = now->ok();
    bool filled = true;
    bool same = true;
    // In the program each of these is one input, whose reads share their
    // read transactions until the event loop waits again.
    btr::setReadRuns(true);
    const bench::Pairs pairs = bench::TimePairs(
        kRounds, kGoal,
        [&] {
            w.show();
            btr::endReadRun();
            for (int kind : {1, 3, 4}) {
                w.opt(kind).setValue(true);
                btr::endReadRun();
            }
            filled = filled && w.Grid1(1).textMatrix(1, 0) != "" &&
                     w.Grid1(1).textMatrix(2, 0) != "" &&
                     w.Grid3(1).textMatrix(1, 0) == envreports::NumText(kind1) &&
                     w.Grid4(0).rows() == 1 + 3 + 2 * kPurchaseItems + 1 + kPackKinds &&
                     w.Grid4(3).textMatrix(1, 0) != "0" && data::gNendo == 2002;
            w.unload();
        },
        [&] { plainOk = plainEnvironment(*now, plainBefore, data::gStartDate, sums) && plainOk; });
    btr::setReadRuns(false);
    // Once more, untimed, to hold the window's figures against the reference's.
    w.show();
    w.opt(1).setValue(true);
    w.opt(3).setValue(true);
    w.opt(4).setValue(true);
    same = plainOk && sameAsWindow(w, sums);
    w.unload();
    now.reset();

    const bool met = bench::Report("environment aggregation", "window load and kinds 1, 3, 4",
                                   "the same reading and sums with plain SQLite", pairs, kGoal);
    data::CloseSuitou();
    environment::CloseSuiSub();
    environment::CloseDust1();
    environment::CloseDust2();
    environment::ClosePack();
    std::filesystem::remove_all(root);
    if (!copied || !filled || !same) {
        bench::ReportWrong("environment aggregation",
                           std::string(copied ? "" : "the plain copy failed, ") + "grids " +
                               (filled ? "filled" : "not filled") +
                               (same ? "" : ", the plain figures differ from the window's"));
        return 1;
    }
    return met ? 0 : 1;
}
