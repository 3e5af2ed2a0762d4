// The month columns of a fiscal year, the settings rows read from "Pack.dat"
// and the purchase sums of one category by month, the raw garbage and the
// packaging units.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>

#include "data/NendoSwitch.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basFileCreate.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "environment/eco.h"
#include "envreports/KankyoSyukeiBook.h"
#include "platform/base/Date.h"
#include "tests/data/LedgerFixture.h"

namespace {

using envreports::CategoryRef;

// Sums that would pass this value, 2147483647, stay at it instead of wrapping round.
constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

std::int32_t day(int y, int m, int d) {
    return rt::DateSerial(y, m, d);
}

TEST(MonthColumns, FollowTheFiscalStart) {
    // A year from the 1st covers 12 whole months. From any other day it ends in the month it began
    // in: 25 April to 24 April has 13 columns, and both the first and the last are April.
    struct Case {
        std::int16_t month, day;
        std::int16_t count;
        const char *first, *last;
    } cases[] = {
        {4, 1, 12, "4月", "3月"}, {4, 25, 13, "4月", "4月"},    {1, 1, 12, "1月", "12月"},
        {1, 2, 13, "1月", "1月"}, {10, 10, 13, "10月", "10月"}, {12, 1, 12, "12月", "11月"},
    };
    for (const Case& c : cases) {
        const std::int16_t n = envreports::MonthCountOf(c.day);
        EXPECT_EQ(n, c.count) << c.month << "/" << c.day;
        const auto captions = envreports::MonthCaptions(c.month, n);
        ASSERT_EQ(captions.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(captions.front(), c.first);
        EXPECT_EQ(captions.back(), c.last);
    }
    EXPECT_EQ(envreports::MonthCaptions(9, 2)[0], "9月") << "no leading zero";
}

class EnvSums : public datatest::LedgerTest {
  protected:
    EnvSums() {
        data::SetStartGlobals(2002, 4, 1);
        data::OpenSuitou();
    }
    // addPack opens the settings file on each call and leaves it open; it is closed once here.
    ~EnvSums() override { environment::ClosePack(); }
    void addLine(std::int16_t kind, std::int16_t c0, std::int16_t c1, std::int16_t c2,
                 std::int32_t date, std::int32_t qty, std::int32_t amount = 0) {
        data::SuitouLine l;
        l.kind = kind;
        l.code1 = c0;
        l.code2 = c1;
        l.code3 = c2;
        l.date = date;
        // A running number keeps lines of the same date and category apart.
        l.seqNo = ++seq_;
        l.quantity = qty;
        l.amount = amount;
        l.cashFlg = 1;
        data::WriteSuitou(l);
        // ASSERT returns from this helper only: the test goes on after a failed write, though it
        // is reported as failed.
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Sums into a fresh table of monthCnt columns.
    std::vector<std::int32_t> sum(std::int32_t from, std::int32_t to, const CategoryRef& ref,
                                  std::int16_t monthCnt,
                                  std::vector<std::int32_t>* amounts = nullptr) {
        // Column 0 is not used by the checks, columns 1 to monthCnt are the months and column
        // monthCnt + 1 is the total, hence monthCnt + 2. The second row is there because the sums
        // are asked for in row 1.
        std::vector<std::vector<std::int32_t>> qty(2, std::vector<std::int32_t>(monthCnt + 2, 0));
        std::vector<std::int32_t> money(monthCnt + 2, 0);
        envreports::SubKounyuSum(qty, from, to, 1, ref, money, amounts != nullptr, monthCnt);
        if (amounts != nullptr) *amounts = money;
        // The same category and period are summed again by the walk that takes a list of
        // categories, whose rows start at 0. Every test that goes through sum() therefore checks
        // that both ways agree.
        std::vector<std::vector<std::int32_t>> walked(1,
                                                      std::vector<std::int32_t>(monthCnt + 2, 0));
        envreports::SubKounyuSums(walked, from, to, {ref}, monthCnt);
        EXPECT_EQ(walked[0], qty[1]) << "the walk of every category";
        return qty[1];
    }
    void addPack(std::int16_t type, std::int16_t code, const std::string& name, float weight = 0,
                 const std::string& unit = "") {
        environment::OpenPack();
        // The record is written from these globals, so each field is set on every call; one left
        // out would carry over the value of the record handled before.
        environment::gPackType = type;
        environment::gPackCode = code;
        environment::gPackName = name;
        environment::gPackTani = unit;
        environment::gPackRecycle.clear();
        environment::gPackCO2 = 0.5f;
        environment::gPackNOx = 0;
        environment::gPackCode1 = 3;
        environment::gPackCode2 = 0;
        environment::gPackCode3 = 0;
        environment::gPackWeight = weight;
        environment::WritePack();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    std::int16_t seq_ = 0;
};

TEST_F(EnvSums, ACategorySumsOnlyItsOwnLinesByMonth) {
    // Each quantity is twice the one before, so a sum shows which lines went into it: the total of
    // 3 can only be 1 + 2.
    addLine(1, 3, 0, 0, day(2002, 4, 1), 1, 100);
    addLine(1, 3, 0, 0, day(2003, 3, 31), 2, 200);  // last day: column 12
    addLine(1, 3, 0, 0, day(2003, 4, 1), 4, 400);   // next year
    addLine(1, 3, 1, 0, day(2002, 5, 1), 8, 800);   // its 内訳
    addLine(2, 3, 0, 0, day(2002, 5, 1), 16, 1600);  // 口座入出 with equal codes, next in key order
    addLine(0, 3, 0, 0, day(2002, 5, 1), 32, 3200);  // income
    std::vector<std::int32_t> amounts;
    const auto q = sum(day(2002, 4, 1), day(2003, 3, 31), {1, 3, 0, 0}, 12, &amounts);
    EXPECT_EQ(q[1], 1);
    EXPECT_EQ(q[2], 0) << "neither the 内訳 nor the account movement";
    EXPECT_EQ(q[12], 2);
    EXPECT_EQ(q[13], 3);
    EXPECT_EQ(amounts[1], 100);
    EXPECT_EQ(amounts[12], 200);

    // The 内訳 is a category of its own: its line of 8 counts here and was absent from the sums of
    // its parent above.
    const auto sub = sum(day(2002, 4, 1), day(2003, 3, 31), {1, 3, 1, 0}, 12);
    EXPECT_EQ(sub[2], 8);
    EXPECT_EQ(sub[13], 8);
}

TEST_F(EnvSums, TheLastExpenseCategoryStopsBeforeTheAccountMovements) {
    addLine(1, 9, 0, 0, day(2002, 5, 1), 1);
    addLine(2, 9, 0, 0, day(2002, 5, 2), 16);  // right after it in key order
    // No expense category follows this one in the ledger, so the walk meets the kind 2 line next.
    // Comparing the codes without the kind would give 17 instead of 1.
    const auto q = sum(day(2002, 4, 1), day(2003, 3, 31), {1, 9, 0, 0}, 12);
    EXPECT_EQ(q[2], 1);
    EXPECT_EQ(q[13], 1);
}

TEST_F(EnvSums, AThirteenMonthYearEndsInItsStartMonth) {
    addLine(1, 3, 0, 0, day(2002, 4, 25), 1);
    addLine(1, 3, 0, 0, day(2002, 4, 30), 2);
    addLine(1, 3, 0, 0, day(2003, 4, 24), 4);
    addLine(1, 3, 0, 0, day(2003, 4, 25), 8);
    // Both ends of the year are in April, so the month alone does not decide the column. The lines
    // of 25 and 30 April 2002 give 1 + 2 = 3 in column 1, that of 24 April 2003 gives 4 in column
    // 13, and 25 April 2003 is outside, which leaves 7 in column 14.
    const auto q = sum(day(2002, 4, 25), day(2003, 4, 24), {1, 3, 0, 0}, 13);
    EXPECT_EQ(q[1], 3);
    EXPECT_EQ(q[13], 4);
    EXPECT_EQ(q[14], 7);
}

// Several categories from one walk of the year's lines, in a thirteen-month
// year whose month columns would take a line a day outside either end: each
// category takes its own lines of the period only, whatever else shares its
// codes, and a category asked for twice fills both rows.
TEST_F(EnvSums, OneWalkSumsEachCategoryWithinThePeriod) {
    addLine(1, 3, 0, 0, day(2002, 4, 24), 1);  // the day before: April's column
    addLine(1, 3, 0, 0, day(2002, 4, 25), 2);
    addLine(1, 3, 0, 0, day(2003, 4, 24), 4);
    addLine(1, 3, 0, 0, day(2003, 4, 25), 8);  // the day after: the thirteenth column
    addLine(1, 3, 1, 0, day(2002, 6, 1), 16);
    addLine(2, 3, 1, 0, day(2002, 6, 1), 32);  // an account movement with the same codes
    addLine(0, 3, 1, 0, day(2002, 6, 1), 64);  // income
    addLine(1, 3, 1, 2, day(2002, 6, 2), 128);
    addLine(1, 0, 3, 1, day(2002, 6, 3), 256);  // the same codes in other places
    // For {1, 3, 0, 0} the lines of 2 and 4 count, total 6. If the days just outside were taken,
    // the first column would be 1 + 2 = 3 and the last 4 + 8 = 12. Category {1, 4, 0, 0} has no
    // lines and must stay at zero.
    const struct {
        CategoryRef ref;
        std::int32_t first, june, last, total;
    } cases[] = {
        {{1, 3, 1, 0}, 0, 16, 0, 16}, {{1, 3, 0, 0}, 2, 0, 4, 6},     {{1, 4, 0, 0}, 0, 0, 0, 0},
        {{1, 3, 1, 0}, 0, 16, 0, 16}, {{1, 3, 1, 2}, 0, 128, 0, 128}, {{0, 3, 1, 0}, 0, 64, 0, 64},
    };
    std::vector<CategoryRef> refs;
    // The references keep the order of the cases, so row i of the result belongs to case i.
    for (const auto& c : cases) refs.push_back(c.ref);
    std::vector<std::vector<std::int32_t>> qty(refs.size(), std::vector<std::int32_t>(15, 0));
    envreports::SubKounyuSums(qty, day(2002, 4, 25), day(2003, 4, 24), refs, 13);
    EXPECT_EQ(data::gBtrStat, 0);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "category " << i);
        EXPECT_EQ(qty[i][1], c.first);
        EXPECT_EQ(qty[i][3], c.june);
        EXPECT_EQ(qty[i][13], c.last);
        EXPECT_EQ(qty[i][14], c.total);
    }
}

TEST_F(EnvSums, SumsStopAtTheTopOfTheRange) {
    addLine(1, 3, 0, 0, day(2002, 5, 1), 2000000000);
    addLine(1, 3, 0, 0, day(2002, 5, 2), 200000000);
    addLine(1, 3, 0, 0, day(2002, 6, 1), 5);
    // May would be 2,200,000,000, past the top of the range. June has a single line of 5, yet its
    // column is expected at the top as well, because the total already stood there when that line
    // was added.
    const auto q = sum(day(2002, 4, 1), day(2003, 3, 31), {1, 3, 0, 0}, 12);
    EXPECT_EQ(q[2], kTop);
    EXPECT_EQ(q[3], kTop) << "the running total overflows again";
    EXPECT_EQ(q[13], kTop);
}

TEST_F(EnvSums, AMissingLedgerSumsToZero) {
    // The open ledger is closed before the year changes. No ledger was written for 1999, and the
    // sums must then be zeros and not figures of the year used before.
    data::CloseSuitou();
    data::gNendo = 1999;
    data::OpenSuitou();
    const auto q = sum(day(1999, 4, 1), day(2000, 3, 31), {1, 3, 0, 0}, 12);
    for (std::int32_t v : q) EXPECT_EQ(v, 0);
}

TEST_F(EnvSums, APurchaseItemIsSummedForThisYearAndTheYearBefore) {
    addLine(1, 3, 1, 0, day(2002, 4, 10), 3, 300);
    addLine(1, 3, 1, 0, day(2003, 2, 10), 2, 2147483000);
    addLine(1, 3, 1, 0, day(2003, 2, 11), 1, 1000);
    {
        // The switch lasts for this block, so the line is written to the ledger of 2001 and the
        // year is 2002 again before the sums are made.
        data::NendoSwitch before(2001);
        data::OpenSuitou();
        addLine(1, 3, 1, 0, day(2001, 5, 10), 7, 700);
    }
    envreports::PackRow item;
    item.HimokuCode0 = 3;
    item.HimokuCode1 = 1;
    envreports::KounyuYear now, before;
    // Column 11 is February: 2 + 1 = 3 units, and with April's 3 the total is 6. Its amounts would
    // come to 2,147,484,000, which is 353 too much for the range. In the year before, May is
    // column 2.
    envreports::SyukeiKounyuYears(item, 2002, 4, 1, 12, now, before);
    EXPECT_EQ(now.qty[1], 3);
    EXPECT_EQ(now.qty[11], 3);
    EXPECT_EQ(now.qty[13], 6);
    EXPECT_EQ(now.amounts[1], 300);
    EXPECT_EQ(now.amounts[11], kTop) << "an amount past the range stays at the top";
    EXPECT_EQ(before.qty[2], 7);
    EXPECT_EQ(before.amounts[2], 700);
    // Reading the year before must leave no trace: the year, the open ledger and the start date
    // are as they were before the call.
    EXPECT_EQ(data::gNendo, 2002);
    EXPECT_EQ(data::gFileState[data::kFileSuitou], data::kStateOpen);
    EXPECT_EQ(data::gStartDate, day(2002, 4, 1));

    // A year without a ledger file of its own.
    data::CloseSuitou();
    data::gNendo = 2003;
    data::SetStartGlobals(2003, 4, 1);
    // 2003 has no lines, so its own sums are zero, but the year before it is still read and gives
    // the 6 units of 2002.
    envreports::SyukeiKounyuYears(item, 2003, 4, 1, 12, now, before);
    EXPECT_EQ(before.qty[13], 6);
    EXPECT_EQ(now.qty[13], 0);
}

TEST_F(EnvSums, SettingsRowsComeByTypeInTheOrderAdded) {
    // The blanks around name and unit are there to be trimmed. Code 5 is added before code 2 to
    // show that the list follows the order of adding and not the codes.
    addPack(2, 5, " B ", 0, " 個 ");
    addPack(2, 2, "A");
    addPack(1, 1, "大", 0.25f);
    addPack(1, 3, "小", 0.5f);
    addPack(5, 1, "other");
    std::vector<envreports::PackRow> rows;
    std::int16_t count = 0;
    envreports::SubReadPackTbl(rows, count, 2);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(rows[0].PackName, "B");
    EXPECT_EQ(rows[0].PackTani, "個");
    EXPECT_EQ(rows[1].PackName, "A");
    EXPECT_EQ(rows[1].PackTani, "");
    EXPECT_FLOAT_EQ(rows[0].CO2Keisu, 0.5f);
    EXPECT_EQ(rows[0].HimokuCode0, 3);

    envreports::SubReadPackTbl(rows, count, 1);
    // Type 1 is placed by code: code n goes to row n - 1 and there are three rows whatever is on
    // file. Codes 1 and 3 fill the first and the last row.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(rows[0].PackName, "大");
    EXPECT_FLOAT_EQ(rows[0].Juryo, 0.25f);
    EXPECT_EQ(rows[1].PackName, "") << "code 2 missing: an empty row in its place";
    EXPECT_EQ(rows[2].PackCode, 3);
    EXPECT_FLOAT_EQ(rows[2].Juryo, 0.5f);

    envreports::SubReadPackTbl(rows, count, 0);
    EXPECT_EQ(count, 0);
    envreports::SubReadPackTbl(rows, count, 5);
    EXPECT_EQ(count, 0) << "no list of its own";
}

// The settings windows may change or delete a record while the aggregation
// holds its rows: each row takes its own record's figures again, by type and
// code (raw garbage by position), and none when its record is gone.
TEST_F(EnvSums, CoefficientsAreTakenAgainFromEachRowsOwnRecord) {
    addPack(2, 5, "B");
    addPack(2, 2, "A");
    addPack(1, 1, "大", 0.25f);
    addPack(1, 3, "小", 0.5f);
    std::vector<envreports::PackRow> items, raw;
    std::int16_t count = 0;
    envreports::SubReadPackTbl(items, count, 2);
    envreports::SubReadPackTbl(raw, count, 1);
    // Finds a record by key 4, the type in bytes 0 and 1 and the code in bytes 2 and 3, and loads
    // it into the globals. The update or delete that follows acts on this record, and fields not
    // set in between keep the values just read.
    auto find = [](std::int16_t type, std::int16_t code) {
        environment::gPackKey.clear();
        data::putI16(environment::gPackKey.data(), 0, type);
        data::putI16(environment::gPackKey.data(), 2, code);
        environment::gPackKey.setStoredKeyNumber(4);
        environment::ReadEqPack();
        ASSERT_EQ(data::gBtrStat, 0);
    };
    find(2, 2);
    environment::gPackCO2 = 0.75f;
    environment::gPackNOx = 0.125f;
    environment::UpdatePack();
    find(2, 5);
    environment::DeletePack();
    // Shares its code with the record just deleted. A search by code alone would find it and give
    // the row 0.5 instead of 0.
    addPack(5, 5, "same code, other type");
    find(1, 3);
    environment::gPackWeight = 2;
    environment::UpdatePack();

    envreports::RefreshCoefficients(items, 2);
    envreports::RefreshCoefficients(raw, 1);
    // A record that is not found is an ordinary case here and must not remain behind as an error
    // status.
    EXPECT_EQ(data::gBtrStat, 0);
    const struct {
        const char* what;
        const envreports::PackRow& row;
        float co2, nox, weight;
    } cases[] = {
        {"record gone", items[0], 0, 0, 0},
        {"changed", items[1], 0.75f, 0.125f, 0},
        {"raw, unchanged", raw[0], 0.5f, 0, 0.25f},
        {"raw, no record in its place", raw[1], 0, 0, 0},
        {"raw, changed", raw[2], 0.5f, 0, 2},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.row.CO2Keisu, c.co2) << c.what;
        EXPECT_FLOAT_EQ(c.row.ChissoKeisu, c.nox) << c.what;
        EXPECT_FLOAT_EQ(c.row.Juryo, c.weight) << c.what;
    }
}

// The garbage diary's days and packaging records and the ledger's
// companions of the open year.
class DiarySums : public EnvSums {
  protected:
    DiarySums() {
        // The files must exist before they can be opened. The base class has already set the start
        // of the year and opened the ledger.
        data::CreateSuiSubFile();
        data::CreateDust1File();
        data::CreateDust2File();
        environment::OpenSuiSub();
        environment::OpenDust1();
        environment::OpenDust2();
    }
    ~DiarySums() override {
        environment::CloseSuiSub();
        environment::CloseDust1();
        environment::CloseDust2();
    }
    // A day of raw garbage (large pieces only), a packaging kind's recycled
    // and discarded units and its containers bought, on one date.
    void record(std::int32_t date, std::int16_t code, std::int32_t n) {
        // The raw garbage is looked up by date and written only when that date has none yet. When
        // record() is called twice for one date, the pieces of the first call stay and the second
        // adds only the packaging figures.
        environment::gDust1Key.clear();
        data::putI32(environment::gDust1Key.data(), 0, date);
        environment::gDust1Key.setStoredKeyNumber(0);
        environment::ReadEqDust1();
        if (data::gBtrStat != 0) {
            environment::gDust1Date = date;
            environment::gDust1Large = static_cast<std::int16_t>(n);
            environment::gDust1Medium = 0;
            environment::gDust1Small = 0;
            environment::gDust1Count = 0;
            environment::gDust1Len = environment::kDust1FixedLen;
            environment::WriteDust1();
            ASSERT_EQ(data::gBtrStat, 0);
        }
        // The three figures differ so that a mix-up shows: n recycled, 2n discarded and 4n
        // containers bought. With n = 2 a table row reads {8, 2, 4}, bought first.
        environment::gDust2Date = date;
        environment::gDust2PackCode = code;
        environment::gDust2Recycle = n;
        environment::gDust2Discard = 2 * n;
        environment::WriteDust2();
        ASSERT_EQ(data::gBtrStat, 0);
        data::SuiSubRec rec{};
        namespace sub = data::suisub_rec;
        data::putI32(rec.data(), sub::kDate, date);
        data::putI16(rec.data(), sub::kSeqNo, ++seq_);
        data::putI16(rec.data(), sub::kPackCode, code);
        data::putI32(rec.data(), sub::kContainers, 4 * n);
        data::WriteSuiSub(rec);
        ASSERT_EQ(data::gBtrStat, 0);
    }
};

// A thirteen-month year, whose month columns would take a record a day
// outside either end: the raw garbage and every reading of a packaging
// kind's units take the period's records only, and a kind with records
// outside it alone has no table.
TEST_F(DiarySums, GarbageAndPackagingKeepThePeriodsBounds) {
    const std::int32_t from = day(2002, 4, 25), to = day(2003, 4, 24);
    // Dates are day numbers, so from - 1 and to + 1 are the neighbouring days, which still fall in
    // April. Kind 5 is recorded on those two days only.
    record(from - 1, 1, 1);
    record(from, 1, 2);
    record(day(2002, 6, 1), 2, 16);
    record(to, 1, 4);
    record(to + 1, 1, 8);
    record(from - 1, 5, 32);
    record(to + 1, 5, 64);

    envreports::PieceTable pieces{};
    envreports::ReadRawGarbage(pieces, from, to);
    // Months and sizes count from 0 here, with the large pieces at 0. Taking the days outside
    // would give 1 + 2 = 3 in the first month and 4 + 8 = 12 in the last.
    EXPECT_EQ(pieces[0][0], 2);
    EXPECT_EQ(pieces[2][0], 16);
    EXPECT_EQ(pieces[12][0], 4);

    // Mode 0 reads both sources, mode 1 the ledger's companions, which hold the containers bought,
    // and mode 2 the diary, which holds the recycled and discarded units. Kind 2 has its June
    // record in both sources and so has a table in every mode.
    const auto all = [&](std::int16_t mode) {
        std::map<std::int16_t, envreports::PackTable> tables;
        envreports::ReadAllPackQuantities(tables, from, to, mode);
        EXPECT_EQ(tables.count(5), 0u) << "mode " << mode;
        EXPECT_EQ(tables.count(2), 1u) << "mode " << mode;
        return tables[1];
    };
    const auto one = [&](std::int16_t mode) {
        envreports::PackTable table{};
        envreports::ReadPackQuantities(table, from, to, 1, mode);
        return table;
    };
    const struct {
        const char* what;
        envreports::PackTable table;
        std::array<std::int32_t, 3> first, last;
    } cases[] = {
        {"every kind, both sources", all(0), {8, 2, 4}, {16, 4, 8}},
        {"every kind, companions", all(1), {8, 0, 0}, {16, 0, 0}},
        {"every kind, diary", all(2), {0, 2, 4}, {0, 4, 8}},
        {"one kind, both sources", one(0), {8, 2, 4}, {16, 4, 8}},
        {"one kind, companions", one(1), {8, 0, 0}, {16, 0, 0}},
        {"one kind, diary", one(2), {0, 2, 4}, {0, 4, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.table[0], c.first) << c.what;
        EXPECT_EQ(c.table[12], c.last) << c.what;
        // The months between must be empty for kind 1; 16 units of kind 2 lie in June, column 2,
        // and would show here if the kinds were mixed.
        for (std::size_t m = 1; m < 12; ++m)
            EXPECT_EQ(c.table[m], (std::array<std::int32_t, 3>{})) << c.what << " column " << m;
    }
    EXPECT_EQ(data::gBtrStat, 0);
}

TEST_F(EnvSums, NoSettingsFileGivesEmptyLists) {
    std::vector<envreports::PackRow> rows;
    std::int16_t count = 0;
    envreports::SubReadPackTbl(rows, count, 2);
    EXPECT_EQ(count, 0);
    envreports::SubReadPackTbl(rows, count, 1);
    // Type 1 keeps its three rows even with nothing on file, and code 0 marks each of them as
    // empty.
    EXPECT_EQ(count, 3);
    for (const auto& r : rows) EXPECT_EQ(r.PackCode, 0);
}

}  // namespace
