// The date picker: the month grid, month and year moves with their 1990
// limit, the arrow keys, the mouse and what the opener receives.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/base/Date.h"
#include "shell/Notify.h"
#include "shell/frmCal.h"
#include "tests/support/forms/TestFixture.h"

namespace shell {
namespace {

// Keeps each date it is sent, so a test can check the values, their order and whether anything was
// sent at all.
class frmLine : public forms::Form, public IProPullDate {
  public:
    frmLine() : Form("frmLine") {}
    void ProPullDate(std::int32_t pDate) override { received.push_back(pDate); }
    std::vector<std::int32_t> received;
};

class CalTest : public forms::FormsTest {
  protected:
    // Notification state outlives a test, so it is reset before the opener is shown and again once
    // both windows are gone.
    void SetUp() override {
        ResetNotify();
        opener.show();
    }
    void TearDown() override {
        // The picker goes first, while the window it was opened for still exists.
        if (cal().loaded()) cal().unload();
        if (opener.loaded()) opener.unload();
        ResetNotify();
        forms::FormsTest::TearDown();
    }
    static frmCal& cal() { return theCal(); }
    void open(int y, int m, int d) { ShowCal(opener, rt::DateSerial(y, m, d), nullptr); }
    std::string caption() const { return theCal().tukihi_lbl.caption(); }
    // A point well inside the cell of day d.
    void pressDay(std::int16_t d) {
        driver.mouseDown(cal().p, static_cast<float>(cal().cellLeft(d) + 50),
                         static_cast<float>(cal().cellTop(d) + 50));
    }
    void releaseAt(float x, float y) { driver.mouseUp(cal().p, x, y); }

    frmLine opener;
};

TEST_F(CalTest, MonthGridRowsAndCells) {
    struct Case {
        int year, month, rows, firstCell, days;
    };
    const Case cases[] = {
        {2004, 2, 5, 1, 29},  // starts on a Sunday, 29 days
        {2009, 2, 4, 1, 28},
        {2000, 1, 6, 7, 31},  // starts on a Saturday
        {2002, 4, 5, 2, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        open(c.year, c.month, 1);
        // The rows follow from the empty cells before the 1st plus the days: January 2000 has 6 +
        // 31 = 37 cells and needs six rows, February 2009 has 0 + 28 and needs four.
        EXPECT_EQ(cal().rows(), c.rows);
        // Six rows of seven cells are the largest grid. In April 2002 the 1st is in cell 2, so
        // cell 31 holds the 30th, and cell 1 and those from 32 on must answer 0.
        for (int cell = 1; cell <= 42; ++cell) {
            const int day = cell - c.firstCell + 1;
            EXPECT_EQ(cal().dayInCell(cell), day >= 1 && day <= c.days ? day : 0) << cell;
        }
    }
    EXPECT_EQ(caption(), "2002年4月");
}

TEST_F(CalTest, MonthAndYearMovesStopAt1990) {
    open(1990, 1, 15);
    // The box is answered while the click is still running, so it has to be announced before the
    // click.
    driver.expectBox(forms::kOK, "1990年より前は指定できません。");
    driver.click(cal().btn_MONTH(0));
    driver.expectBox(forms::kOK, "1990年より前は指定できません。");
    driver.click(cal().btn_YEAR(0));
    EXPECT_EQ(caption(), "1990年1月");
    // A refused move leaves the selected day alone. A move that succeeds selects the 1st, as the
    // next part shows.
    EXPECT_EQ(cal().selectedDay(), 15);

    open(1990, 5, 20);
    driver.expectBox(forms::kOK, "1990年より前は指定できません。");
    // A year back from May 1990 would be 1989 and is refused, but a month back stays within 1990
    // and is carried out.
    driver.click(cal().btn_YEAR(0));
    driver.click(cal().btn_MONTH(0));
    EXPECT_EQ(caption(), "1990年4月");
    EXPECT_EQ(cal().selectedDay(), 1);

    // Only 1990 itself is refused: a picker opened earlier moves further back.
    open(1989, 3, 3);
    // No box is expected: March 1989 goes to March 1988 and then to February 1988.
    driver.click(cal().btn_YEAR(0));
    driver.click(cal().btn_MONTH(0));
    EXPECT_EQ(caption(), "1988年2月");

    open(2002, 12, 25);
    driver.click(cal().btn_MONTH(1));
    EXPECT_EQ(caption(), "2003年1月");
    driver.click(cal().btn_YEAR(1));
    EXPECT_EQ(caption(), "2004年1月");
    EXPECT_EQ(cal().selectedDay(), 1);
    EXPECT_TRUE(cal().p.hasFocus()) << "the buttons hand the focus back to the grid";
}

// The picker opens over the window it serves, not in a corner of the screen.
TEST_F(CalTest, OpensOverItsOwner) {
    // The opener is made large enough to hold the whole picker, so all four edges can be compared.
    opener.move(6000, 4000, 12000, 7220);
    open(2002, 4, 10);
    const forms::Form& c = cal();
    EXPECT_GE(c.left(), opener.left());
    EXPECT_GE(c.top(), opener.top());
    EXPECT_LE(c.left() + c.width(), opener.left() + opener.width());
    EXPECT_LE(c.top() + c.height(), opener.top() + opener.height());
}

TEST_F(CalTest, ArrowKeysStayInsideTheShownMonth) {
    struct Case {
        int year, month, day;
        std::int16_t key;
        int expected;
    };
    using forms::kKeyDown, forms::kKeyLeft, forms::kKeyRight, forms::kKeyUp;
    // Left and right move by one day and may change rows, as from Sunday the 7th to Saturday the
    // 6th. Up and down move by seven. A step that would leave the month is ignored, not shortened:
    // from 24 April, down would reach 31, so the 24th stays selected.
    const Case cases[] = {
        {2002, 4, 10, kKeyLeft, 9},   {2002, 4, 10, kKeyRight, 11}, {2002, 4, 10, kKeyUp, 3},
        {2002, 4, 10, kKeyDown, 17},  {2002, 4, 1, kKeyLeft, 1},    {2002, 4, 30, kKeyRight, 30},
        {2002, 4, 7, kKeyLeft, 6},    {2002, 4, 6, kKeyRight, 7},   {2002, 4, 3, kKeyUp, 3},
        {2002, 4, 24, kKeyDown, 24},  {2002, 9, 1, kKeyLeft, 1},    {2002, 11, 30, kKeyRight, 30},
        {2009, 2, 1, kKeyDown, 8},    {2009, 2, 28, kKeyUp, 21},    {2009, 2, 21, kKeyRight, 22},
        {2000, 1, 1, kKeyDown, 8},    {2000, 1, 31, kKeyUp, 24},    {2000, 1, 30, kKeyDown, 30},
        {2000, 1, 29, kKeyRight, 30}, {2004, 2, 29, kKeyRight, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + " key " +
                     std::to_string(c.key));
        open(c.year, c.month, c.day);
        driver.key(cal(), c.key);
        EXPECT_EQ(cal().selectedDay(), c.expected);
    }
    // Moving the selection alone sends nothing to the opener.
    EXPECT_TRUE(opener.received.empty());
}

TEST_F(CalTest, ButtonsAndKeysSendTheirResult) {
    open(2002, 4, 10);
    driver.key(cal(), forms::kKeyRight);
    driver.key(cal(), forms::kKeyReturn);
    EXPECT_FALSE(cal().loaded());
    open(2002, 4, 10);
    driver.click(cal().cmdClose);
    open(2002, 4, 10);
    driver.click(cal().cmdCancel);
    open(2002, 4, 10);
    driver.closeBox(cal());
    // The picker was closed in four ways but the opener heard three values, so one way out sends
    // nothing. The 11th is the 10th moved right by one before Enter.
    EXPECT_EQ(opener.received, (std::vector<std::int32_t>{rt::DateSerial(2002, 4, 11), 0, -1}));
    // Index 0 means that the closed picker is no longer registered.
    EXPECT_EQ(gSubForms->Index("frmCal"), 0);
}

TEST_F(CalTest, MousePicksTheDayReleasedOnOrTheLastHighlighted) {
    open(2002, 4, 10);
    pressDay(20);
    EXPECT_EQ(cal().selectedDay(), 20);
    releaseAt(50, 50);  // the empty Sunday before the 1st
    // The release hit no day, so the day highlighted by the press is sent.
    EXPECT_EQ(opener.received, std::vector<std::int32_t>{rt::DateSerial(2002, 4, 20)});

    open(2002, 4, 10);
    pressDay(3);
    // Press and release on different days: the one under the release wins, so the 5th is sent and
    // not the 3rd.
    releaseAt(static_cast<float>(cal().cellLeft(5) + 50),
              static_cast<float>(cal().cellTop(5) + 50));
    EXPECT_EQ(opener.received.back(), rt::DateSerial(2002, 4, 5));

    open(2002, 4, 10);
    releaseAt(static_cast<float>(cal().cellLeft(5) + 50),
              static_cast<float>(cal().cellTop(5) + 50));
    EXPECT_TRUE(cal().loaded()) << "a release without a press picks nothing";
    // A click on this control neither moves the selection nor closes the picker.
    driver.click(cal().Pic);
    EXPECT_EQ(cal().selectedDay(), 10);
    EXPECT_TRUE(cal().loaded());
}

TEST_F(CalTest, RightEdgeOfTheGridIsSaturday) {
    open(2002, 4, 10);  // Saturday the 6th ends the first row
    // This x is the outer edge itself and not a point inside the seventh column, yet it must still
    // count as Saturday and not as a cell beyond it.
    driver.mouseDown(cal().p, static_cast<float>(cal().p.scaleWidth()),
                     static_cast<float>(cal().cellTop(6) + 50));
    EXPECT_EQ(cal().selectedDay(), 6);
}

}  // namespace
}  // namespace shell
