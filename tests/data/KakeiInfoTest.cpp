/*
 * Checks fiscal-year date arithmetic, the byte layout of fixed-length records and the names of
 * year-numbered files. The FiscalYear tests work through shared globals: set today, call
 * SetStartGlobals, then read the moved dates or ask for a period, since the period functions
 * depend on the fiscal year set before them. The record tests pack into a byte buffer, look at
 * single offsets and unpack again. The listing test runs against real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "tests/data/TempDir.h"
#include "tests/support/FixedClock.h"

namespace kakeiinfotest {
namespace {

using testsupport::FixedClock;

class FiscalYear : public ::testing::Test {
  protected:
    // The clock is handed over by address and clock_ dies with the fixture, so it is withdrawn
    // here. The four period parts are global as well and would carry over into the next test.
    void TearDown() override {
        rt::setClock(nullptr);
        for (auto set : {data::SetFrMonth, data::SetFrDay, data::SetToMonth, data::SetToDay}) {
            set(0);
        }
    }
    // Gives the clock and the three date globals the same day, so a function under test sees one
    // today whichever of them it reads.
    void setToday(int y, int m, int d) {
        clock_.day = rt::DateSerial(y, m, d);
        rt::setClock(&clock_);
        data::gYear = static_cast<int16_t>(y);
        data::gMonth = static_cast<int16_t>(m);
        data::gDay = static_cast<int16_t>(d);
    }
    FixedClock clock_;
};

TEST_F(FiscalYear, LastDayIsTheDayBeforeTwelveMonthsLater) {
    struct Case {
        int y, m, d, ey, em, ed;
    };
    // The last case shows the order of the steps: twelve months after 29 February 2004 is a day
    // 2005 lacks, which runs on to 1 March, and the day before that is 28 February.
    const Case cases[] = {{2002, 4, 1, 2003, 3, 31},
                          {2002, 4, 25, 2003, 4, 24},
                          {2002, 1, 31, 2003, 1, 30},
                          {2004, 2, 29, 2005, 2, 28}};
    for (const Case& c : cases) {
        EXPECT_EQ(data::FiscalYearEnd(c.y, c.m, c.d), rt::DateSerial(c.ey, c.em, c.ed))
            << c.y << c.m;
    }
}

TEST_F(FiscalYear, WorkingDateMovesIntoTheYear) {
    setToday(2003, 2, 10);
    data::SetStartGlobals(2001, 4, 1);
    EXPECT_EQ(data::gStartDate, rt::DateSerial(2001, 4, 1));
    EXPECT_EQ(data::gEndDate, rt::DateSerial(2002, 3, 31));
    // Today, 10 February 2003, lies outside the year, so its month and day are kept and only the
    // year changes. February falls in the second calendar year of April 2001 to March 2002, hence
    // 2002.
    EXPECT_EQ(data::gDate, rt::DateSerial(2002, 2, 10));
    EXPECT_EQ(data::gYear, 2002);
    EXPECT_EQ(data::gKDate, data::gDate);

    // The call above has overwritten gYear with 2002, so today must be set again. May comes after
    // the April start and therefore lands in 2001.
    setToday(2003, 5, 20);
    data::SetStartGlobals(2001, 4, 1);
    EXPECT_EQ(data::gDate, rt::DateSerial(2001, 5, 20));
    EXPECT_EQ(data::gMonth, 5);
    EXPECT_EQ(data::gDay, 20);

    setToday(2002, 8, 15);  // inside the year: today stays
    data::SetStartGlobals(2002, 4, 1);
    EXPECT_EQ(data::gDate, rt::DateSerial(2002, 8, 15));
}

TEST_F(FiscalYear, SharedPeriodAsDatesInsideTheYear) {
    setToday(2002, 6, 1);
    data::SetStartGlobals(2002, 4, 1);
    int32_t from = -1, to = -1;
    data::SetFrMonth(5);
    data::SetFrDay(1);
    data::SetToMonth(3);
    data::SetToDay(31);
    // The shared period stores months and days without a year; the year comes from the fiscal
    // year. May gives 2002, while March lies before the April start and gives 2003.
    data::GetFrToDate(from, to);
    EXPECT_EQ(from, rt::DateSerial(2002, 5, 1));
    EXPECT_EQ(to, rt::DateSerial(2003, 3, 31));

    data::SetStartGlobals(2002, 4, 25);
    data::SetFrMonth(4);
    data::SetFrDay(25);
    data::SetToMonth(4);
    data::SetToDay(30);
    data::GetFrToDate(from, to);
    EXPECT_EQ(from, rt::DateSerial(2002, 4, 25));
    EXPECT_EQ(to, rt::DateSerial(2002, 4, 30));

    // A zero start month means no period is set, even with the other three parts still filled.
    // Both outputs then keep the caller's values, which the marker 7 shows.
    data::SetFrMonth(0);
    from = to = 7;
    data::GetFrToDate(from, to);
    EXPECT_EQ(from, 7);
    EXPECT_EQ(to, 7);
}

TEST_F(FiscalYear, ComparisonPeriodBeforeAStart) {
    setToday(2002, 6, 1);
    data::SetStartGlobals(2002, 4, 1);
    struct Case {
        int32_t start, wantStart, wantEnd;
    };
    // The period begins one month before the start and ends the day before it, but never reaches
    // back past the fiscal year: 15 April would give 15 March and is held at 1 April.
    const Case cases[] = {
        {rt::DateSerial(2002, 4, 15), rt::DateSerial(2002, 4, 1), rt::DateSerial(2002, 4, 14)},
        {rt::DateSerial(2002, 5, 31), rt::DateSerial(2002, 5, 1),
         rt::DateSerial(2002, 5, 30)},  // 31 April runs on
        {rt::DateSerial(2003, 1, 10), rt::DateSerial(2002, 12, 10), rt::DateSerial(2003, 1, 9)},
    };
    for (const Case& c : cases) {
        // GetPrevKikan takes the start date in and returns the earlier start in the same variable,
        // so it works on a copy of the case.
        int32_t start = c.start, end = 0;
        data::GetPrevKikan(start, end);
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(end, c.wantEnd);
    }
}

TEST(KankyouRecord, PackedFieldsAndPadding) {
    data::KankyouRec rec;
    rec.current = 1;
    rec.kakeiNo = 3;
    rec.passFlg = 1;
    rec.pass = "ab";
    rec.name = "あいうえおかきくけこ";  // ten full-width characters fill the field
    data::KankyouBuf buf;
    // A non-zero fill proves that packing writes the reserved bytes itself, rather than leaving
    // what the buffer held.
    buf.fill(0xEE);
    data::PackKankyou(rec, buf);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[1], 3);
    EXPECT_EQ(buf[2], 1);
    EXPECT_EQ(buf[3], 0);
    for (int reserved = 4; reserved < 16; ++reserved) EXPECT_EQ(buf[reserved], 0) << reserved;
    for (int reserved = 20; reserved < 32; ++reserved) EXPECT_EQ(buf[reserved], 0) << reserved;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&buf[16]), 4), "ab  ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&buf[32]), 20), rt::toCp932(rec.name));
    // The folder field takes 256 bytes, 52 to 307, and an empty folder is stored as spaces, not
    // zeros.
    EXPECT_EQ(buf[52], ' ');
    EXPECT_EQ(buf[307], ' ');

    const data::KankyouRec back = data::UnpackKankyou(buf);
    EXPECT_EQ(back.current, 1);
    EXPECT_EQ(back.kakeiNo, 3);
    EXPECT_EQ(back.passFlg, 1);
    // Unpacking keeps the padding, so a short text comes back at its full field width and does not
    // equal the string that was packed.
    EXPECT_EQ(back.pass, "ab  ");
    EXPECT_EQ(back.name, rec.name);
    EXPECT_EQ(back.folder, std::string(256, ' '));
}

TEST(StartAndZanRecords, RoundTrip) {
    data::StartBuf start{};
    data::PackStart({2002, 2002, 4, 25}, start);
    // Numbers are stored low byte first: 2002 is 0x07D2, so byte 0 holds 0xD2.
    EXPECT_EQ(start[0], 0xD2);
    EXPECT_EQ(start[4], 4);
    const data::StartRec back = data::UnpackStart(start);
    EXPECT_EQ(back.nendo, 2002);
    EXPECT_EQ(back.year, 2002);
    EXPECT_EQ(back.month, 4);
    EXPECT_EQ(back.day, 25);

    data::ZanBuf zan{};
    // Byte 13 is set before packing and must survive it: PackZan changes the code and balance in
    // place and leaves this byte alone.
    zan[13] = 9;
    data::PackZan(0, -123456, zan);
    EXPECT_EQ(data::ZanCode(zan), 0);
    EXPECT_EQ(data::ZanBalance(zan), -123456);
    EXPECT_EQ(zan[13], 9);
}

TEST(NendoNames, TwoDigitYears) {
    EXPECT_EQ(data::NendoDatName("start", 2002), "start02.dat");
    EXPECT_EQ(data::NendoDatName("Zan", 1999), "Zan99.dat");
    EXPECT_EQ(data::NendoDatName("suitou", 2000), "suitou00.dat");
    EXPECT_EQ(data::NendoDatName("Kikan", 5), "Kikan05.dat");
    EXPECT_EQ(data::FullYearOf("01"), "2001");
    // Two digits are split at 90: up to 89 they mean 20xx, from 90 on 19xx. A file name therefore
    // leads back to its year only from 1990 to 2089.
    EXPECT_EQ(data::FullYearOf("89"), "2089");
    EXPECT_EQ(data::FullYearOf("90"), "1990");
    EXPECT_EQ(data::FullYearOf("99"), "1999");
}

}  // namespace

namespace {

TEST(NendoList, YearsOfTheLedgerFilesInNameOrder) {
    datatest::TempDir dir;
    // A name counts only with the prefix, in either case, followed by exactly two digits. Letters,
    // no digits, three digits or another prefix are passed over.
    for (const char* name : {"suitou02.dat", "SUITOU99.dat", "suitou01.dat", "suitou90.dat",
                             "suitouAB.dat", "suitou.dat", "bunkat03.dat", "suitou031.dat"}) {
        dir.write(name);
    }
    // The old entry and the count of -1 show that both outputs are replaced, not added to.
    std::vector<std::string> years{"stale"};
    int16_t count = -1;
    data::ReadNendoList("suitou", years, count, dir.path());
    // The order follows the two digits in the name, not the full year, so 2001 and 2002 come
    // before 1990 and 1999.
    EXPECT_EQ(years, (std::vector<std::string>{"2001", "2002", "1990", "1999"}));
    EXPECT_EQ(count, 4);

    // A folder that does not exist gives an empty list and a zero count, clearing the four years
    // found before.
    data::ReadNendoList("suitou", years, count, dir.path() + "missing/");
    EXPECT_TRUE(years.empty());
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace kakeiinfotest
