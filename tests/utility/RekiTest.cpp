// Birth dates in an era: each era's first day and the day before, the year
// limits of the boxes, the day check and the calendar change.
#include <gtest/gtest.h>

#include <string>

#include "utility/basReki.h"

namespace {

using namespace utility;

// Both directions are checked from one table: the Western date must give the era and its year, and
// that era year with the same month and day must lead back to the Western year.
TEST(RekiTest, EachEraBeginsOnItsFirstDay) {
    struct Case {
        int y, m, d;
        const char* era;
        int eraYear;
    };
    // The rows pair an era's first day with the day before, since the year alone cannot decide:
    // 1989-01-07 is still 昭和 64, while 1989-01-08 is 平成 1. 明治 has only its lower end here.
    const Case cases[] = {
        {2019, 5, 1, "令和", 1},  {2019, 4, 30, "平成", 31}, {1989, 1, 8, "平成", 1},
        {1989, 1, 7, "昭和", 64}, {1926, 12, 25, "昭和", 1}, {1926, 12, 24, "大正", 15},
        {1912, 7, 30, "大正", 1}, {1912, 7, 29, "明治", 45}, {1868, 1, 1, "明治", 1},
    };
    for (const Case& c : cases) {
        std::string era;
        // The year goes in as the Western one and is overwritten with the year of the era, so each
        // case needs a fresh copy.
        std::int16_t year = static_cast<std::int16_t>(c.y);
        SubToWareki(era, year, static_cast<std::int16_t>(c.m), static_cast<std::int16_t>(c.d));
        EXPECT_EQ(era, c.era) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(year, c.eraYear) << c.y << "-" << c.m << "-" << c.d;
        std::int16_t y = static_cast<std::int16_t>(c.eraYear), m = static_cast<std::int16_t>(c.m),
                     d = static_cast<std::int16_t>(c.d);
        SubToSeireki(c.era, y, m, d);
        EXPECT_EQ(y, c.y) << "back from " << c.era << c.eraYear;
    }
}

TEST(RekiTest, TheBoxesCutWhatCannotBeADate) {
    struct Case {
        const char* what;
        std::string got, want;
    };
    // The checks take the calendar as its position in the list, not its name; 0 in the rows below
    // stands for 西暦 or for a case without an era.
    const int showa = RekiIndex("昭和"), taisho = RekiIndex("大正"), meiji = RekiIndex("明治");
    const int heisei = RekiIndex("平成"), reiwa = RekiIndex("令和");
    // A refused entry loses its last digit instead of being emptied: "65" in 昭和 leaves "6", and
    // "0" leaves nothing. The day check also takes the era, year and month: 明治 29 is 1867 + 29 =
    // 1896, a leap year, so February 29 stays, but 明治 30 is 1897 and leaves "2".
    const Case cases[] = {
        {"昭和 65", SubYearChk("65", showa), "6"},
        {"昭和 64", SubYearChk("64", showa), "64"},
        {"大正 16", SubYearChk("16", taisho), "1"},
        {"平成 32", SubYearChk("32", heisei), "3"},
        {"令和 99", SubYearChk("99", reiwa), "99"},
        {"西暦 has no limit", SubYearChk("2117", 0), "2117"},
        {"year 0", SubYearChk("0", 0), ""},
        {"month 13", SubMonthChk("13"), "1"},
        {"month 0", SubMonthChk("0"), ""},
        {"明治 29 (1896, leap)", SubDayChk("29", meiji, "29", "2"), "29"},
        {"明治 30", SubDayChk("29", meiji, "30", "2"), "2"},
        {"no year, February 30", SubDayChk("30", 0, "", "2"), "3"},
        {"no year, April 31", SubDayChk("31", 0, "", "4"), "3"},
        {"no year, May 31", SubDayChk("31", 0, "", "5"), "31"},
        {"no month, 32", SubDayChk("32", 0, "", ""), "3"},
        {"day 0", SubDayChk("0", 0, "", ""), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(RekiTest, ChangingTheCalendarConvertsTheYear) {
    struct Case {
        const char* what;
        BirthBoxes before;
        std::string befReki;
        const char* chosen;
        BirthBoxes after;
        const char* selected;
    };
    // A year that the chosen era does not contain is cleared, while month and day stay: 昭和 55 is
    // 1980, before 平成. Past the two-digit limit the choice itself is undone: 2118 - 2018 = 100, so
    // the year stays and 西暦 is selected again.
    const Case cases[] = {
        {"1980 to 昭和", {"1980", "5", "5"}, "西暦", "昭和", {"55", "5", "5"}, "昭和"},
        {"昭和 55 to 平成", {"55", "5", "5"}, "昭和", "平成", {"", "5", "5"}, "平成"},
        {"1989 without a day is 昭和", {"1989", "", ""}, "西暦", "平成", {"", "", ""}, "平成"},
        {"1989-05-05 to 平成", {"1989", "5", "5"}, "西暦", "平成", {"1", "5", "5"}, "平成"},
        {"平成 12 to 西暦", {"12", "3", "4"}, "平成", "西暦", {"2000", "3", "4"}, "西暦"},
        {"cleared fields remember no calendar", {"1980", "", ""}, "", "昭和", {"", "", ""}, "昭和"},
        {"2019-04-30 to 令和 is 平成",
         {"2019", "4", "30"},
         "西暦",
         "令和",
         {"", "4", "30"},
         "令和"},
        {"2019-05-01 to 令和", {"2019", "5", "1"}, "西暦", "令和", {"1", "5", "1"}, "令和"},
        {"2019-04-30 to 平成", {"2019", "4", "30"}, "西暦", "平成", {"31", "4", "30"}, "平成"},
        {"令和 1 to 西暦", {"1", "5", "1"}, "令和", "西暦", {"2019", "5", "1"}, "西暦"},
        {"beyond 令和 99 stays 西暦",
         {"2118", "1", "1"},
         "西暦",
         "令和",
         {"2118", "1", "1"},
         "西暦"},
        {"empty year", {"", "1", "1"}, "西暦", "昭和", {"", "1", "1"}, "昭和"},
    };
    for (const Case& c : cases) {
        BirthBoxes boxes = c.before;
        // The index is read again after the call, because the conversion may put the selection
        // back.
        int index = RekiIndex(c.chosen);
        ClickRekiCmb(boxes, index, c.befReki);
        EXPECT_EQ(boxes.year, c.after.year) << c.what;
        EXPECT_EQ(boxes.month, c.after.month) << c.what;
        EXPECT_EQ(boxes.day, c.after.day) << c.what;
        EXPECT_EQ(RekiNames()[static_cast<std::size_t>(index)], c.selected) << c.what;
    }
}

// Leap years are judged on the Western year behind the era: 平成 12 is 1988 + 12 = 2000, which has a
// February 29, and 平成 13 is 2001, which has none.
TEST(RekiTest, ADayTheMonthDoesNotHaveIsNoBirthDate) {
    EXPECT_FALSE(IsBirthDate("西暦", 2001, 2, 31));
    EXPECT_FALSE(IsBirthDate("西暦", 2001, 2, 29));
    EXPECT_TRUE(IsBirthDate("西暦", 2000, 2, 29));
    EXPECT_TRUE(IsBirthDate("平成", 12, 2, 29));
    EXPECT_FALSE(IsBirthDate("平成", 13, 2, 29));
}

}  // namespace
