// The annual trend printout as display lists: where the rows, totals and
// headings of the three sections fall on the pages, the cells of each
// comparison, the font of large amounts, differences past 32 bits, and the
// landscape job that the printer forgets afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "aggregation/basSyukeiSuii.h"
#include "platform/print/Printer.h"
#include "reports/basPrSyukeiSuii.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"
#include "tests/aggregation/SyukeiFixture.h"
#include "tests/support/print/RecordingOutput.h"

namespace trendprinttest {
namespace {

using aggregation::HimokuItem;
using aggregation::SuiiTable;

struct Cell {
    int page = -1;
    int row = -99;  // table row: 0 is the header row
    double x = 0;
    double size = 0;
};

class TrendPrintTest : public syukeitest::SyukeiTest {
  protected:
    TrendPrintTest() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
        for (int k = 1; k <= 12; ++k)
            from[static_cast<std::size_t>(k)] =
                enginetest::day(2002 + (k + 2) / 12, (k + 2) % 12 + 1, 1);
    }
    ~TrendPrintTest() override {
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
    }

    static std::vector<HimokuItem> named(int n, const std::string& prefix) {
        std::vector<HimokuItem> list(static_cast<std::size_t>(n) + 1);
        for (int k = 1; k <= n; ++k) {
            list[static_cast<std::size_t>(k)].name = prefix + std::to_string(k);
            list[static_cast<std::size_t>(k)].code1 = static_cast<int16_t>(k);
        }
        return list;
    }
    static std::vector<int16_t> order(int n) {
        std::vector<int16_t> o(static_cast<std::size_t>(n) + 1, 0);
        for (int k = 1; k <= n; ++k) o[static_cast<std::size_t>(k)] = static_cast<int16_t>(k);
        return o;
    }

    // n income and m expense categories, a accounts, tables of zeros.
    void shape(int n, int m, int a, int16_t hikaku = 2) {
        for (int i = 1; i <= a; ++i)
            addAccount(static_cast<int16_t>(i), "口座" + std::to_string(i), 0);
        tbl = aggregation::NewSuiiTable(static_cast<int16_t>(n), static_cast<int16_t>(m),
                                        static_cast<int16_t>(a));
        other = tbl;
        inCnt = n;
        outCnt = m;
        hikaku_ = hikaku;
    }

    void print() {
        reports::SetPrSuiiHikaku(hikaku_);
        reports::SetPrSuiiTbl(tbl, 0);
        if (hikaku_ != 2) reports::SetPrSuiiTbl(other, hikaku_ == 1 ? 2 : 1);
        reports::SetPrSuiiDispIndex(from, 12);
        reports::SetPrSuiiSumTbl(0, order(inCnt), named(inCnt, "収"), static_cast<int16_t>(inCnt));
        reports::SetPrSuiiSumTbl(1, order(outCnt), named(outCnt, "支"),
                                 static_cast<int16_t>(outCnt));
        shell::RunPrintJob([] { reports::PrSuiiPrint(); });
    }

    const std::vector<draw::DisplayList>& pages() {
        EXPECT_EQ(out.jobs().size(), 1u);
        static const std::vector<draw::DisplayList> none;
        return out.jobs().empty() ? none : out.jobs().back().pages;
    }

    // Every text that reads text, with its page and table row.
    std::vector<Cell> find(const std::string& text) {
        std::vector<Cell> found;
        const auto& all = pages();
        for (std::size_t p = 0; p < all.size(); ++p)
            for (const auto& item : all[p])
                if (const auto* t = std::get_if<draw::Text>(&item); t && t->text == text)
                    found.push_back({static_cast<int>(p),
                                     static_cast<int>(std::floor((t->y - 20) / 5)), t->x,
                                     t->font.sizePt});
        return found;
    }
    Cell first(const std::string& text) {
        const auto all = find(text);
        return all.empty() ? Cell{} : all.front();
    }

    std::array<int32_t, 13> from{};
    SuiiTable tbl, other;
    int inCnt = 0, outCnt = 0;
    int16_t hikaku_ = 2;
    prn::RecordingOutput out;
};

TEST_F(TrendPrintTest, RowsAndTotalsFallOnThePagesAsTheirCountsDecide) {
    struct Case {
        int in, out, accounts;
        const char* text;
        int page, row;
        const char* what;
    };
    const Case cases[] = {
        {33, 1, 1, "　収33", 0, 33, "33 incomes fill the first page"},
        {33, 1, 1, "収入合計", 0, 34, "the total follows on row 34"},
        {33, 1, 1, "支出", 1, 0, "the next section opens page 2 in its header row"},
        {34, 1, 1, "　収34", 1, 1, "the 34th income starts page 2"},
        {30, 1, 1, "収入合計", 0, 31, "a total on row 31"},
        {30, 1, 1, "支出", 0, 32, "is followed by its heading"},
        {30, 1, 1, "　支1", 0, 33, "and the first expense on row 33"},
        {0, 0, 29, "口座残高合計", 0, 34, "the last total on row 34"},
    };
    for (const Case& c : cases) {
        out.clear();
        data::gKouzaTbl.clear();
        shape(c.in, c.out, c.accounts);
        print();
        const Cell at = first(c.text);
        EXPECT_EQ(at.page, c.page) << c.what;
        EXPECT_EQ(at.row, c.row) << c.what;
    }
}

TEST_F(TrendPrintTest, ThePageNumberAndTheFrameEndBelowTheLastRow) {
    struct Case {
        int in, accounts;
        int pages;
        int pageNumberRow;  // the first page's number: row 34 below a table of 33 rows
    };
    const Case cases[] = {{33, 1, 2, 35}, {34, 1, 2, 34}, {0, 28, 1, 35}};
    for (const Case& c : cases) {
        out.clear();
        data::gKouzaTbl.clear();
        shape(c.in, 1, c.accounts);
        print();
        EXPECT_EQ(pages().size(), static_cast<std::size_t>(c.pages)) << c.in;
        EXPECT_EQ(first("page : 1").row, c.pageNumberRow) << c.in;
    }
}

TEST_F(TrendPrintTest, ALabelRowRepeatsBelowAHeadingInsideThePage) {
    shape(30, 1, 1);
    print();
    const auto labels = find("合　計");
    ASSERT_EQ(labels.size(), 3u);  // the header row, 支出 on row 32, 口座残高 on page 2's header
    EXPECT_EQ(labels[0].row, 32);
    EXPECT_EQ(labels[0].size, 8);
    EXPECT_EQ(labels[1].row, 0);
}

TEST_F(TrendPrintTest, AmountsOfAMillionAndMoreTakeTheSmallerFont) {
    shape(1, 1, 1);
    tbl[1].HimokuIn[1] = 999999;
    tbl[2].HimokuIn[1] = 1000000;
    tbl[3].HimokuIn[1] = -2000000;
    tbl[4].HimokuIn[1] = 2147483647;
    print();
    EXPECT_EQ(first("999,999").size, 7);
    EXPECT_EQ(first("1,000,000").size, 6);
    EXPECT_EQ(first("-2,000,000").size, 7);
    EXPECT_EQ(find("######").size(), 1u);
}

TEST_F(TrendPrintTest, WithoutComparisonTheLastColumnsHoldDashes) {
    shape(1, 1, 1);
    print();
    // Two cells in each of three rows and three total rows.
    EXPECT_EQ(find("-").size(), 12u);
    EXPECT_EQ(find("　　　").size(), 6u);  // two in the header row and in each heading row
}

TEST_F(TrendPrintTest, DifferencesRunTheWayOfEachSection) {
    shape(1, 1, 1, 1);
    tbl[13].HimokuIn[1] = 12000;
    tbl[13].HimokuOut[1] = 12000;
    other[13].HimokuIn[1] = 10000;
    other[13].HimokuOut[1] = 10000;
    tbl[13].Kouza[0] = 2000000000;
    other[13].Kouza[0] = -2000000000;
    print();
    EXPECT_EQ(find("予　算").size(), 3u);  // the header row and two heading rows
    const auto plus = find("2,000");
    const auto minus = find("-2,000");
    // Income row and its total; expense row and its total.
    EXPECT_EQ(plus.size(), 2u);
    EXPECT_EQ(minus.size(), 2u);
    // 4,000,000,000 fits no 32-bit cell.
    EXPECT_EQ(find("######").size(), 2u);
    EXPECT_EQ(find("-294,967,296").size(), 0u);
}

TEST_F(TrendPrintTest, TheLandscapeJobEndsItselfAndLeavesThePrinterAsSetUp) {
    shape(1, 1, 1);
    print();
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_EQ(out.jobs()[0].orientation, prn::kLandscape);
    EXPECT_EQ(prn::printer().orientation(), prn::kPortrait);
    EXPECT_FALSE(prn::printer().hasDocument());
    shell::RunPrintJob([] { prn::printer().print("x"); });
    ASSERT_EQ(out.jobs().size(), 2u);
    EXPECT_EQ(out.jobs()[1].orientation, prn::kPortrait);
}

TEST_F(TrendPrintTest, ACancelDuringTheTrendStillLeavesItsWholeDocument) {
    shape(1, 1, 1);
    // The writer ends its own document; the kill that follows a cancel finds
    // nothing left to throw away.
    shell::setProFlgCancel(-1);
    print();
    shell::setProFlgCancel(0);
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_EQ(first("口座残高合計").page, 0);
}

}  // namespace
}  // namespace trendprinttest
