// The graph printout as display lists: the axis rounding, graphs of 13 bars
// two to a page, the comparison bars beside the main ones and only from a
// table that came with the values, names standing upright, and axes of
// figures far apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <variant>

#include "platform/draw/Color.h"
#include "platform/print/Printer.h"
#include "reports/PrSelect4Book.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"
#include "tests/aggregation/SyukeiFixture.h"
#include "tests/support/print/RecordingOutput.h"

namespace graphprinttest {
namespace {

using aggregation::HimokuItem;

// Checks printed graphs without a printer: bar values go into a book, the print job runs, and the
// recorded display lists are searched for texts and filled boxes at exact millimetre positions.
// The rounding of the axis ends is checked first on its own, since the later tests depend on it
// for their labels and bar heights. The fixture shares one printer, one cancel flag and the global
// account table with the rest of the program, so it attaches its recorder before a test and
// detaches it afterwards. A test that prints repeatedly must clear the recorder and reset the book
// between runs, because the page lookup expects exactly one job.
TEST(YMAXMinTest, RoundsBothEndsAndTakesTheMinimumOnToWholeSteps) {
    struct Case {
        // 64 bits are needed because a rounded end can leave the 32-bit range: -2,147,483,648
        // becomes -3,000,000,000.
        int64_t max, min, wantMax, wantMin;
        const char* what;
    };
    // A step is a tenth of the rounded maximum. With 20,000 the step is 2,000, so -2,500 first
    // rounds to -3,000 and then moves on to -4,000, the next whole step. At the 32-bit extremes
    // the maximum comes back as 2,000,000,000, below the input, while the minimum still rounds
    // outward.
    const Case cases[] = {
        {12345, 0, 20000, 0, "a maximum rounds up at its first digit"},
        {98000, 0, 100000, 0, "9 rounds up to a new digit"},
        {50000, 0, 50000, 0, "a round maximum stays"},
        {7, 0, 7, 0, "one digit stays"},
        {12345, -3456, 20000, -4000, "the minimum's magnitude rounds up too"},
        {20000, -2500, 20000, -4000, "-3,000 is not a whole number of 2,000 steps"},
        {150000000, 0, 200000000, 0, "a hundred million and more"},
        {2147483647, -2147483648LL, 2000000000, -3000000000LL, "the 32-bit extremes"},
        {0, 0, 0, 0, "nothing at all"},
    };
    for (const Case& c : cases) {
        // YMAXMin overwrites both arguments, so it gets copies and the table stays as written.
        int64_t max = c.max;
        int64_t min = c.min;
        reports::YMAXMin(max, min);
        EXPECT_EQ(max, c.wantMax) << c.what;
        EXPECT_EQ(min, c.wantMin) << c.what;
    }
}

class GraphPrintTest : public syukeitest::SyukeiTest {
  protected:
    // The same recorder serves as the output and as the device list. The cancel flag is global, so
    // a value left by an earlier test would otherwise reach this one.
    GraphPrintTest() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
        shell::setProFlgCancel(0);
    }
    // killDoc comes first, so a document that a failed test left open is dropped while its output
    // is still attached. The pointers are then cleared because the shared printer outlives out.
    ~GraphPrintTest() override {
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
        shell::setProFlgCancel(0);
    }

    // Sets up accounts with codes from 1, while the balances are indexed from 0: balances[0]
    // belongs to code 1. The table handed over is one element longer than the number of accounts,
    // and that last 0 adds no bar.
    void accounts(const std::vector<int32_t>& balances) {
        for (std::size_t i = 0; i < balances.size(); ++i)
            addAccount(static_cast<int16_t>(i + 1), "口座" + std::to_string(i + 1), 0);
        std::vector<int32_t> tbl = balances;
        tbl.push_back(0);
        book.mOpt2 = 2;
        book.SetTbl(tbl);
    }

    // Expense categories 1..n named by names, values by code.
    void expenses(const std::vector<std::string>& names, const std::vector<int32_t>& values) {
        // Slot 0 stays empty so that a category's code is also its index. For the same reason
        // values[0] is a filler and values[1] belongs to the first name.
        std::vector<HimokuItem> list(names.size() + 1);
        std::vector<int16_t> order(names.size() + 1, 0);
        for (std::size_t k = 1; k <= names.size(); ++k) {
            list[k].name = names[k - 1];
            list[k].code1 = static_cast<int16_t>(k);
            order[k] = static_cast<int16_t>(k);
        }
        book.mOpt2 = 1;
        book.SetList(list);
        book.SubSetDispIndex(order);
        book.SetTbl(values);
    }

    void print() {
        shell::RunPrintJob([this] { book.PrintBody(); });
    }

    // Returns the pages of the single recorded job. The static empty list gives the reference
    // something to point to when nothing was printed; the failed expectation has then already been
    // reported.
    const std::vector<draw::DisplayList>& pages() {
        EXPECT_EQ(out.jobs().size(), 1u);
        static const std::vector<draw::DisplayList> none;
        return out.jobs().empty() ? none : out.jobs().back().pages;
    }
    // Counts texts equal to the whole string. The bars start right of x = 45, so passing 45 as
    // leftOf restricts the count to axis labels; the default of 1000 takes in the full page width.
    static int countText(const draw::DisplayList& page, const std::string& text,
                         double leftOf = 1000) {
        int n = 0;
        for (const auto& item : page)
            if (const auto* t = std::get_if<draw::Text>(&item);
                t && t->text == text && t->x < leftOf)
                ++n;
        return n;
    }
    // Keeps the drawing order, which the comparison test relies on to tell the legend, the main
    // bars and the comparison bars apart.
    static std::vector<draw::FilledBox> bars(const draw::DisplayList& page) {
        std::vector<draw::FilledBox> all;
        for (const auto& item : page)
            if (const auto* b = std::get_if<draw::FilledBox>(&item)) all.push_back(*b);
        return all;
    }

    reports::PrSelect4Book book;
    prn::RecordingOutput out;
};

TEST_F(GraphPrintTest, ThirteenBarsAGraphAndTwoGraphsAPage) {
    struct Case {
        int accounts;
        std::vector<int> graphsPerPage;
    };
    // 27 accounts make graphs of 13, 13 and 1 bars: two on the first page and one on the second.
    const Case cases[] = {{13, {1}}, {14, {2}}, {27, {2, 1}}};
    for (const Case& c : cases) {
        out.clear();
        // accounts() adds to the global table, so without this the second case would hold 13 + 14
        // accounts.
        data::gKouzaTbl.clear();
        book = {};
        accounts(std::vector<int32_t>(static_cast<std::size_t>(c.accounts), 1000));
        print();
        // Must stop the test on a mismatch, because the loop below indexes graphsPerPage by page.
        ASSERT_EQ(pages().size(), c.graphsPerPage.size()) << c.accounts;
        for (std::size_t p = 0; p < pages().size(); ++p) {
            // Every graph labels its zero line "0" once, left of its axis.
            EXPECT_EQ(countText(pages()[p], "0", 45), c.graphsPerPage[p])
                << c.accounts << " p" << p;
            EXPECT_EQ(countText(pages()[p], "口座残高残照会"), 1);
        }
    }
}

TEST_F(GraphPrintTest, AComparisonDrawsThinBarsBesideTheMainOnes) {
    expenses({"食費", "住居費"}, {0, 30000, 80000});
    book.mMode = 3;
    // As the graph window hands its budgets: one element longer.
    book.PreSetTbl({0, 20000, 90000, 0});
    print();
    const auto all = bars(pages()[0]);
    ASSERT_GE(all.size(), 5u);  // the legend's box and two pairs of bars
    // The boxes come as legend, both main bars, then both comparison bars, so all[1] and all[3]
    // belong to the same category. The main bar covers 46.5 to 49.5 mm and its comparison 50.5 to
    // 53.5 mm.
    const draw::FilledBox& legend = all[0];
    EXPECT_EQ(legend.color, draw::QBColor(11));
    const draw::FilledBox& main = all[1];
    const draw::FilledBox& compare = all[3];
    EXPECT_DOUBLE_EQ(main.rect.left, 45 + 1.5);
    EXPECT_DOUBLE_EQ(main.rect.right - main.rect.left, 3);
    EXPECT_EQ(main.color, draw::QBColor(9));
    EXPECT_DOUBLE_EQ(compare.rect.left, 45 + 5.5);
    EXPECT_DOUBLE_EQ(compare.rect.right - compare.rect.left, 3);
    EXPECT_EQ(compare.color, draw::QBColor(11));
    EXPECT_EQ(countText(pages()[0], "前年との比較"), 1);
    EXPECT_EQ(countText(pages()[0], "出納帳の集計グラフ(費目-支出)"), 1);
    EXPECT_EQ(countText(pages()[0], "90,000"), 1);  // the axis reaches the comparison
}

TEST_F(GraphPrintTest, NoComparisonIsDrawnWithoutATableOfTheRightSize) {
    struct Case {
        int16_t opt2;
        std::optional<std::vector<int32_t>> pre;
        const char* what;
    };
    // The cards are added once and serve both card cases; resetting the book does not touch them.
    addCardEntry(1, "Ａカード");
    addCardEntry(2, "Ｂカード");
    // Two cards need two elements, and {5000} has one. Two categories need indexes 1 and 2, and
    // {0, 5000} ends at index 1. The first case never calls PreSetTbl at all, so a comparison kind
    // without a table is covered too.
    const Case cases[] = {
        {4, std::nullopt, "cards with a comparison kind but no table"},
        {4, std::vector<int32_t>{5000}, "cards with a table too short"},
        {1, std::vector<int32_t>{0, 5000}, "categories with a table too short"},
    };
    for (const Case& c : cases) {
        out.clear();
        book = {};
        if (c.opt2 == 1) {
            expenses({"食費", "住居費"}, {0, 30000, 80000});
        } else {
            book.mOpt2 = 4;
            book.SetTbl({30000, 80000, 0});
        }
        book.mMode = 2;
        if (c.pre) book.PreSetTbl(*c.pre);
        print();
        const auto all = bars(pages()[0]);
        // Exactly two boxes means that neither a legend nor a comparison bar was drawn. The bars
        // also keep the single width of 7 mm instead of the 3 mm of a pair.
        ASSERT_EQ(all.size(), 2u) << c.what;
        for (const auto& b : all) EXPECT_DOUBLE_EQ(b.rect.right - b.rect.left, 7) << c.what;
    }
}

TEST_F(GraphPrintTest, TheAxisCoversTheComparisonOfTheLastFreeRow) {
    aggregation::gJiyuTbl.assign(4, HimokuItem{});
    aggregation::gJiyuCnt = 3;
    book.mOpt2 = 3;
    book.SetTbl({0, 1000, 2000, 3000});
    book.mMode = 2;
    // The 45,000 sits at index 3, the last of the three rows. It rounds the axis up to 50,000; the
    // main values alone would end it at 3,000, and a search that stopped one row early would miss
    // it.
    book.PreSetTbl({0, 1000, 2000, 45000});
    print();
    EXPECT_EQ(countText(pages()[0], "50,000", 45), 1);
    // The free rows are global and the fixture's destructor leaves them alone, so the test empties
    // them itself.
    aggregation::gJiyuTbl.clear();
    aggregation::gJiyuCnt = 0;
}

TEST_F(GraphPrintTest, NamesStandUprightWithTheirStrokesTurned) {
    expenses({"コーヒー-豆"}, {0, 500});
    print();
    const auto& page = pages()[0];
    std::vector<std::string> chars;
    for (const auto& item : page) {
        const auto* t = std::get_if<draw::Text>(&item);
        // Picks the name under the first bar: below the graph's foot at 110 mm and left of x = 60.
        // The name is drawn one character at a time, and both the long vowel mark and the hyphen
        // come out as "l", an upright stroke.
        if (t != nullptr && t->y >= 111.9 && t->x < 60) chars.push_back(t->text);
    }
    EXPECT_EQ(chars, (std::vector<std::string>{"コ", "l", "ヒ", "l", "l", "豆"}));
}

TEST_F(GraphPrintTest, FiguresAtTheThirtyTwoBitLimitsKeepTheirAxis) {
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    accounts({2000000000, -2147483647 - 1});
    print();
    const auto& page = pages()[0];
    EXPECT_EQ(countText(page, "(万円)"), 1);
    EXPECT_EQ(countText(page, "200,000"), 1);
    EXPECT_EQ(countText(page, "-300,000"), 1);
    const auto all = bars(page);
    ASSERT_EQ(all.size(), 2u);
    // A box may be stored with either edge first, so the upper and lower edges are taken by value;
    // y grows down the page.
    const auto top = [](const draw::Rect& r) { return std::min(r.top, r.bottom); };
    const auto foot = [](const draw::Rect& r) { return std::max(r.top, r.bottom); };
    // Zero lies 3/5 of the 80 mm up from the graph's foot at 110 mm.
    EXPECT_NEAR(foot(all[0].rect), 62, 1e-6);
    EXPECT_NEAR(top(all[0].rect), 30, 1e-6);
    EXPECT_NEAR(top(all[1].rect), 62, 1e-6);
    // In units of 10,000 the axis runs from -300,000 to 200,000, a span of 500,000 over 80 mm. The
    // balance is cut to 214,748 units, which puts the bar's foot about 34.36 mm below zero.
    EXPECT_NEAR(foot(all[1].rect), 62 + 214748 * 80.0 / 500000, 1e-6);
}

TEST_F(GraphPrintTest, SmallFiguresGetTwoDecimalsAndLargeOnesTenThousands) {
    expenses({"食費"}, {0, 7});
    print();
    // An axis ending at 7 has ten steps of 0.7, so whole numbers could not label it. The second
    // value, 150,000,000, rounds to 200,000,000 and is labelled 20,000 in units of 10,000.
    EXPECT_EQ(countText(pages()[0], "0.70"), 1);
    EXPECT_EQ(countText(pages()[0], "7.00"), 1);
    out.clear();
    book = {};
    expenses({"住居費"}, {0, 150000000});
    print();
    EXPECT_EQ(countText(pages()[0], "(万円)"), 1);
    EXPECT_EQ(countText(pages()[0], "20,000"), 1);
}

TEST_F(GraphPrintTest, NoAccountLeavesNoDocument) {
    book.mOpt2 = 2;
    // The expected box is announced before printing because it opens while the job runs.
    driver.expectBox(forms::kOK, "データが登録されていませんので、印刷処理を行いませんでした。");
    print();
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_FALSE(prn::printer().hasDocument());
}

}  // namespace
}  // namespace graphprinttest
