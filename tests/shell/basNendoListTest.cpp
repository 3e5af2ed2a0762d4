// Month, day, date and period lists of the open fiscal year, and the working
// date moved into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "platform/base/Date.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/basMain.h"
#include "shell/basNendoList.h"
#include "tests/support/forms/TestFixture.h"

namespace shell {
namespace {

// A bare window that owns the two lists under test. Each control is given its form in its
// initialiser, so the lists exist as long as the window does.
class frmLists : public forms::Form {
  public:
    frmLists() : Form("frmLists") {}
    forms::ComboBox cboMonth{*this, "cboMonth"};
    forms::ComboBox cboDay{*this, "cboDay"};
};

struct Item {
    std::string text;
    std::int32_t value;
    bool operator==(const Item&) const = default;
};

// Copies text and item data out of the list, so that later refills do not change what a test has
// already read.
std::vector<Item> itemsOf(const forms::ListControl& list) {
    std::vector<Item> out;
    for (int i = 0; i < list.listCount(); ++i) out.push_back({list.list(i), list.itemData(i)});
    return out;
}

class NendoListTest : public forms::FormsTest {
  protected:
    // A fiscal year and its default periods.
    void openYear(int y, int m, int d) {
        // The start date has to be set first: the period table below is worked out from
        // data::gStartDate.
        data::SetStartGlobals(static_cast<std::int16_t>(y), static_cast<std::int16_t>(m),
                              static_cast<std::int16_t>(d));
        data::KikanTable t{};
        data::CalcKikanTable(data::gStartDate, t);
        data::SetKikanTable(t);
    }
    frmLists w;
};

TEST_F(NendoListTest, CalendarMonthsCountFromJanuaryOfTheStartYear) {
    openYear(2002, 4, 1);
    SetMonthDayCombo(w.cboMonth, w.cboDay, 1);
    const auto months = itemsOf(w.cboMonth);
    ASSERT_EQ(months.size(), 12u);
    // The value is the month number plus 12 once the year has turned, so it keeps rising through
    // the list: December 2002 is 12, January 2003 is 1 + 12 = 13 and March 2003 is 15.
    EXPECT_EQ(months.front(), (Item{"2002年 4月", 4}));
    EXPECT_EQ(months[8], (Item{"2002年12月", 12}));
    EXPECT_EQ(months[9], (Item{"2003年 1月", 13}));
    EXPECT_EQ(months.back(), (Item{"2003年 3月", 15}));
    const auto days = itemsOf(w.cboDay);
    ASSERT_EQ(days.size(), 31u);
    EXPECT_EQ(days.front(), (Item{" 1日", 1}));
    EXPECT_EQ(days.back(), (Item{"31日", 31}));

    // A year from 25 April 2002 to 24 April 2003 touches thirteen calendar months, so April
    // appears twice and its second entry has the value 4 + 12 = 16.
    openYear(2002, 4, 25);
    SetMonthDayCombo2(w.cboMonth, w.cboDay);
    ASSERT_EQ(w.cboMonth.listCount(), 13);
    EXPECT_EQ(itemsOf(w.cboMonth).back(), (Item{"2003年 4月", 16}));
    EXPECT_EQ(w.cboDay.listCount(), 31) << "the day list is filled afresh";
}

TEST_F(NendoListTest, PeriodsAreValuedByTheMonthOfTheirFirstDay) {
    openYear(2002, 4, 25);
    SetMonthDayCombo(w.cboMonth, w.cboDay, 1);
    // Mode 1 has just filled both lists, which gives mode 0 a day list of 31 entries to leave
    // untouched.
    SetMonthDayCombo(w.cboMonth, w.cboDay, 0);
    const auto periods = itemsOf(w.cboMonth);
    ASSERT_EQ(periods.size(), 12u);
    EXPECT_EQ(periods[0], (Item{"2002年 4月", 4}));
    EXPECT_EQ(periods[8], (Item{"2002年12月", 12}));
    EXPECT_EQ(periods[9], (Item{"2003年 1月", 13}));
    EXPECT_EQ(w.cboDay.listCount(), 31) << "mode 0 leaves the day list alone";

    // The 24 entries put in here make it visible that mode 2 empties the month list and does not
    // merely skip it.
    SetKikanCombo(w.cboMonth);
    EXPECT_EQ(w.cboMonth.listCount(), 24);
    SetMonthDayCombo(w.cboMonth, w.cboDay, 2);
    EXPECT_EQ(w.cboMonth.listCount(), 0);
    EXPECT_EQ(w.cboDay.listCount(), 31);
}

TEST_F(NendoListTest, DateListRunsFromFirstToLast) {
    SetDateCombo(w.cboMonth, rt::DateSerial(2002, 4, 28), rt::DateSerial(2002, 5, 2));
    const auto dates = itemsOf(w.cboMonth);
    ASSERT_EQ(dates.size(), 5u);
    // The item data is the day of the month alone, so it drops from 30 to 1 where the month
    // changes.
    EXPECT_EQ(dates.front(), (Item{"2002年 4月28日", 28}));
    EXPECT_EQ(dates.back(), (Item{"2002年 5月 2日", 2}));
    // A last date before the first gives an empty list, and the five entries of the call above are
    // gone too.
    SetDateCombo(w.cboMonth, rt::DateSerial(2002, 5, 2), rt::DateSerial(2002, 4, 28));
    EXPECT_EQ(w.cboMonth.listCount(), 0);
}

TEST_F(NendoListTest, WorkingDateMovesIntoTheFiscalYear) {
    struct Case {
        int year, month, day;
        int expectYear, expectMonth, expectDay;
    };
    const Case cases[] = {
        {2005, 2, 10, 2003, 2, 10},  // before the start in the start year: the next year
        {2005, 6, 10, 2002, 6, 10},
        {2002, 9, 30, 2002, 9, 30},  // inside: kept
        {2004, 2, 29, 2003, 3, 1},   // no 29 February in 2003
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year * 10000 + c.month * 100 + c.day);
        openYear(2002, 4, 1);
        // The case's date goes into all three globals. With a start of 1 April 2002, 10 February
        // lies before the start day and moves to 2003, while 10 June moves to 2002.
        data::gDate = rt::DateSerial(c.year, c.month, c.day);
        data::gMonth = static_cast<std::int16_t>(c.month);
        data::gDay = static_cast<std::int16_t>(c.day);
        SetNendoCurDate();
        EXPECT_EQ(data::gDate, rt::DateSerial(c.expectYear, c.expectMonth, c.expectDay));
        EXPECT_EQ(data::gYear, c.expectYear);
        EXPECT_EQ(gKYear, c.expectYear);
        // Month and day are compared with the input, not with the moved date: for 29 February
        // gDate rolls to 1 March 2003 while gMonth stays 2 and gDay stays 29.
        EXPECT_EQ(gKMonth, c.month);
        EXPECT_EQ(data::gMonth, c.month);
        EXPECT_EQ(data::gDay, c.day);
    }
}

}  // namespace
}  // namespace shell
