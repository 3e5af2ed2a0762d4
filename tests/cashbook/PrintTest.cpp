// The cash book printout as display lists: rows, the page break after row
// 48, the day band with the running balance and the closing band.
#include <gtest/gtest.h>

#include <variant>

#include "platform/print/Printer.h"
#include "tests/cashbook/CashFixture.h"
#include "tests/support/PrintedTexts.h"
#include "tests/support/print/RecordingOutput.h"

namespace cashtest {
namespace printtest {
namespace {

using testsupport::printed::countText;
using testsupport::printed::findText;

class PrintTest : public WindowTest {
  protected:
    PrintTest() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
        cashbook::suitouHooks().himokuName = [](int16_t, int16_t, int16_t code1, int16_t, int16_t,
                                                std::string& name) {
            name = code1 == 3 ? "食費" : "給料";
            return true;
        };
    }
    ~PrintTest() override {
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
    }

    // The top of row n below the 10 mm margin, in list units (mm).
    static double rowTop(int n) { return 10 + 15 + 5.0 * n; }

    prn::RecordingOutput out;
};

TEST_F(PrintTest, DayBandsCarryTheRunningBalanceAndTheClosingBandFollows) {
    data::gStartZan = 10000;
    store(line(day(4, 2), 1, 0, 5, 500));
    store(line(day(4, 2), 2, 1, 3, 200));
    store(line(day(4, 3), 1, 1, 3, 1000, 1));  // a card purchase: no change of cash
    store(line(day(4, 3), 2, 1, 3, 300));
    cashbook::frmSuitouG& f = open(day(4, 2));
    f.PRStart(0);
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_EQ(out.jobs()[0].title, "現金出納帳");  // the PDF's name
    EXPECT_EQ(prn::printer().jobTitle(), "印刷");  // the next job is not named so
    const auto& pages = out.jobs()[0].pages;
    ASSERT_EQ(pages.size(), 1u);
    const draw::DisplayList& page = pages[0];
    EXPECT_NE(findText(page, "出納帳（2002年4月分）"), nullptr);
    EXPECT_NE(findText(page, "2002/4/1～2002/4/30"), nullptr);
    EXPECT_NE(findText(page, "Page : 1"), nullptr);
    EXPECT_EQ(countText(page, " 4/ 2"), 1);
    EXPECT_EQ(countText(page, " 4/ 3"), 1);
    EXPECT_EQ(countText(page, "食費"), 3);
    // Day 1: +500 -200 from 10,000; day 2: the card purchase prints as an
    // expense but counts nowhere.
    EXPECT_EQ(countText(page, "合　計 "), 1);
    EXPECT_NE(findText(page, "10,300"), nullptr);
    EXPECT_EQ(countText(page, "1,000"), 1);
    EXPECT_EQ(countText(page, "合 計 "), 1);
    EXPECT_NE(findText(page, "10,000"), nullptr);
    // The first band sits on rows 4 and 5, the closing band on rows 8 and 9.
    const draw::Text* band = findText(page, "合　計 ");
    ASSERT_NE(band, nullptr);
    EXPECT_GT(band->y, rowTop(4));
    EXPECT_LT(band->y, rowTop(6));
    const draw::Text* closing = findText(page, "合 計 ");
    ASSERT_NE(closing, nullptr);
    EXPECT_GT(closing->y, rowTop(8));
    EXPECT_LT(closing->y, rowTop(10));
    bool dottedOverClosing = false;
    for (const auto& item : page)
        if (const auto* l = std::get_if<draw::Line>(&item))
            dottedOverClosing |=
                l->style == 2 && std::abs(l->p1.y - rowTop(8)) < 0.01 && l->p1.y == l->p2.y;
    EXPECT_TRUE(dottedOverClosing);
}

TEST_F(PrintTest, ATableRunsToRow48AndTheNextLineStartsAPageWithItsDate) {
    const int32_t d = day(4, 10);
    for (int16_t i = 1; i <= 48; ++i) store(line(d, i, 1, 3, 100));
    cashbook::frmSuitouG& f = open(d);
    f.PRStart(0);
    ASSERT_EQ(out.jobs().size(), 1u);
    const auto& pages = out.jobs()[0].pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(countText(pages[0], "食費"), 47);
    EXPECT_EQ(countText(pages[1], "食費"), 1);
    EXPECT_EQ(countText(pages[1], " 4/10"), 1);
    EXPECT_NE(findText(pages[1], "Page : 2"), nullptr);
    const draw::Text* moved = findText(pages[1], "食費");
    ASSERT_NE(moved, nullptr);
    EXPECT_GT(moved->y, rowTop(2));
    EXPECT_LT(moved->y, rowTop(3));
    EXPECT_NE(findText(pages[1], "合 計 "), nullptr);
}

TEST_F(PrintTest, ADayBandThatWouldPassRow48GoesToTheNextPage) {
    for (int16_t i = 1; i <= 44; ++i) store(line(day(4, 10), i, 1, 3, 100));
    store(line(day(4, 11), 1, 1, 3, 700));
    cashbook::frmSuitouG& f = open(day(4, 10));
    f.PRStart(0);
    ASSERT_EQ(out.jobs().size(), 1u);
    const auto& pages = out.jobs()[0].pages;
    ASSERT_EQ(pages.size(), 2u);
    // Rows 2 to 45 hold the first day; its band at row 46 would pass 48.
    EXPECT_EQ(countText(pages[0], "合　計 "), 0);
    EXPECT_EQ(countText(pages[1], "合　計 "), 1);
    EXPECT_EQ(countText(pages[1], " 4/11"), 1);
}

TEST_F(PrintTest, DayViewTitleAndTheSizesOfLongTexts) {
    const int32_t d = day(5, 7);
    data::SuitouLine l = line(d, 1, 1, 3, 0);
    l.unit = "ｷﾛｸﾞﾗﾑ(10)";                   // 10 bytes
    l.bikou = "とても長い備考の文字列です";  // 26 bytes
    store(l);
    cashbook::frmSuitouG& f = open(d, "1");
    f.PRStart(0);
    ASSERT_EQ(out.jobs().size(), 1u);
    const draw::DisplayList& page = out.jobs()[0].pages[0];
    EXPECT_NE(findText(page, "出納帳（2002年5月7日)"), nullptr);
    EXPECT_EQ(findText(page, "2002/5/7～2002/5/7"), nullptr);
    const draw::Text* unit = findText(page, "ｷﾛｸﾞﾗﾑ(10)");
    ASSERT_NE(unit, nullptr);
    EXPECT_DOUBLE_EQ(unit->font.sizePt, 6.3);
    const draw::Text* remark = findText(page, "とても長い備考の文字列です");
    ASSERT_NE(remark, nullptr);
    EXPECT_DOUBLE_EQ(remark->font.sizePt, 5.2);
    // An amount of 0 prints "0"; the zero day sums print nothing.
    EXPECT_NE(findText(page, "0"), nullptr);
}

// Names are read once per printout: every row of a category prints its name,
// a category that is gone prints "********", and a name changed after one
// printout shows in the next.
TEST_F(PrintTest, EachPrintoutPrintsTheCategoryNamesAsTheyAreThen) {
    std::string food = "食費";
    cashbook::suitouHooks().himokuName = [&food](int16_t, int16_t, int16_t code1, int16_t, int16_t,
                                                 std::string& name) {
        if (code1 == 9) return false;
        name = code1 == 3 ? food : "給料";
        return true;
    };
    const int32_t d = day(4, 10);
    for (int16_t i = 1; i <= 4; ++i) store(line(d, i, 1, i % 2 == 0 ? 3 : 9, 100));
    cashbook::frmSuitouG& f = open(d);
    f.PRStart(0);
    food = "外食費";
    f.PRStart(0);
    ASSERT_EQ(out.jobs().size(), 2u);
    const draw::DisplayList& first = out.jobs()[0].pages[0];
    const draw::DisplayList& second = out.jobs()[1].pages[0];
    EXPECT_EQ(countText(first, "食費"), 2);
    EXPECT_EQ(countText(first, "********"), 2);
    EXPECT_EQ(countText(second, "食費"), 0);
    EXPECT_EQ(countText(second, "外食費"), 2);
    EXPECT_EQ(countText(second, "********"), 2);
}

TEST_F(PrintTest, NothingToPrintIsSaidAndNothingGoesOut) {
    cashbook::frmSuitouG& f = open(day(5, 10), "1");
    // The day view holds the line of its current empty row only; clear it.
    f.ReleaseLines();
    driver.expectBox(1, "データが登録されていませんので、印刷処理を行いませんでした");
    f.PRStart(0);
    EXPECT_TRUE(out.jobs().empty());
}

}  // namespace
}  // namespace printtest
}  // namespace cashtest
