// The annual trend: the run over this fiscal year and the previous one (its
// own start day, its own opening balances, or no previous year at all), the
// program's year put back afterwards, the comparison columns with their signs
// and colours, the tooltips and the scroll coupling of the panes.
#include <gtest/gtest.h>

#include "data/NendoSwitch.h"
#include "data/basKakeiInfo.h"
#include "platform/forms/Input.h"
#include "tests/aggregation/BudgetFixture.h"

namespace budgettest {
namespace {

using enginetest::Line;

constexpr forms::Color kRed = 192;
// The largest 32-bit signed value. Sums that would pass it stop here instead of wrapping.
constexpr int32_t kSat = 2147483647;

// Compares two runs field by field. The sizes are checked first, so that b[i] stays within range
// in the loop.
bool sameTables(const aggregation::SuiiTable& a, const aggregation::SuiiTable& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const aggregation::SuiiRec& x = a[i];
        const aggregation::SuiiRec& y = b[i];
        if (x.HimokuIn != y.HimokuIn || x.HimokuOut != y.HimokuOut || x.Kouza != y.Kouza ||
            x.HimokuInTotal != y.HimokuInTotal || x.HimokuOutTotal != y.HimokuOutTotal ||
            x.KouzaTotal != y.KouzaTotal)
            return false;
    }
    return true;
}

class TrendTest : public BudgetTest {
  protected:
    // Two incomes, three expenses and two accounts: tables put in place by hand must be made with
    // these counts. The second account gets no opening balance in the previous year.
    TrendTest() {
        addCategories();
        addAccount(1, "普通預金", 100000);
        addAccount(2, "新しい口座", 5000);
    }

    // The previous year's start record and lines, and its opening balances.
    void previousYear(int32_t start, std::initializer_list<Line> lines,
                      std::initializer_list<std::pair<int16_t, int32_t>> balances) {
        // This must come first: the opens and writes below are meant for fiscal year 2001, not for
        // the 2002 of the fixture.
        data::NendoSwitch previous(2001);
        data::OpenStart();
        data::PackStart(
            {2001, static_cast<int16_t>(rt::Year(start)), static_cast<int16_t>(rt::Month(start)),
             static_cast<int16_t>(rt::Day(start))},
            data::gStartBlk.Rec);
        data::WriteStart();
        ASSERT_EQ(data::gBtrStat, 0);
        data::OpenSuitou();
        for (const Line& l : lines) addLine(l);
        data::OpenZandaka();
        for (const auto& [code, amount] : balances) {
            // The record block is shared by all rounds of the loop, so it is zeroed before packing
            // to keep nothing of the account before. The key is set from the same code before the
            // write.
            data::gZanBlk.Rec.fill(0);
            data::PackZan(code, amount, data::gZanBlk.Rec);
            data::SetCodeKey(data::gZanBlk, 0, code);
            data::WriteZandaka();
            ASSERT_EQ(data::gBtrStat, 0);
        }
    }

    void run() {
        driver.click(w->imgToolIcon(5));
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
        // checks.
        ASSERT_EQ(w->mSuiiDone, 1);
    }

    // The program-wide state that a run over two years has to put back: the fiscal year, its start
    // date and the state of the data files. The defaulted comparison covers each member, so a new
    // member is checked without further code.
    struct Snapshot {
        int16_t nendo, y, m, d;
        int32_t start;
        // File numbers start at 1, hence the extra slot. Slot 0 is never filled and stays zero
        // from the initializer, so it cannot make two snapshots differ.
        std::array<int16_t, data::kFileCount + 1> states;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot snapshot() {
        Snapshot s{data::gNendo,    data::gStartYear, data::gStartMonth,
                   data::gStartDay, data::gStartDate, {}};
        for (int16_t n = 1; n <= data::kFileCount; ++n)
            s.states[static_cast<std::size_t>(n)] = data::gFileState[n];
        return s;
    }
};

TEST_F(TrendTest, ThePreviousYearRunsOverItsOwnMonthsAndOpeningBalances) {
    addLine({.kind = 0, .code1 = 1, .date = day(2002, 4, 25), .amount = 300000});
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 5, 3), .amount = 12000});
    addLine({.kind = 1,
             .code1 = 2,
             .date = day(2002, 5, 10),
             .amount = 60000,
             .kouza = 1,
             .cashFlg = 0,
             .kouzaFlg = 1});
    // The previous year began on 25 April: its first month runs to 24 May.
    previousYear(day(2001, 4, 25),
                 {{.kind = 1, .code1 = 1, .date = day(2001, 4, 24), .amount = 1},
                  {.kind = 1, .code1 = 1, .date = day(2001, 4, 25), .amount = 20},
                  {.kind = 1, .code1 = 1, .date = day(2001, 5, 24), .amount = 300},
                  {.kind = 1, .code1 = 1, .date = day(2001, 5, 25), .amount = 4000}},
                 {{1, 70000}});
    open();
    clickTab(1);
    const Snapshot before = snapshot();
    run();
    EXPECT_EQ(snapshot(), before);

    // Months are numbered from the start of the year, so 1 is April and 2 is May; 13 holds the
    // whole year. Categories are indexed by code, accounts by position from 0.
    const aggregation::SuiiTable& now = w->mSuiiTbl;
    EXPECT_EQ(now[1].HimokuIn[1], 300000);
    EXPECT_EQ(now[2].HimokuOut[1], 12000);
    EXPECT_EQ(now[2].HimokuOutTotal, 72000);
    EXPECT_EQ(now[1].Kouza[0], 100000);
    // The 60,000 paid from the account lowers its balance, 100,000 - 60,000 = 40,000, and counts
    // as an expense too: 12,000 + 60,000 = 72,000 for May.
    EXPECT_EQ(now[2].Kouza[0], 40000);
    EXPECT_EQ(now[12].KouzaTotal, 45000);
    EXPECT_EQ(now[13].HimokuOut[1], 12000);
    // For an account the year's entry is a balance, not a sum of the months: it stays 5,000.
    EXPECT_EQ(now[13].Kouza[1], 5000);

    const aggregation::SuiiTable& prev = w->mZenSuiiTbl;
    EXPECT_EQ(prev[1].HimokuOut[1], 320);
    EXPECT_EQ(prev[2].HimokuOut[1], 4000);
    EXPECT_EQ(prev[13].HimokuOut[1], 4320);
    // An account opened this year had no balance the year before.
    EXPECT_EQ(prev[1].Kouza[0], 70000);
    EXPECT_EQ(prev[1].Kouza[1], 0);
    EXPECT_EQ(prev[6].KouzaTotal, 70000);

    // The grids: 食費 is the second expense row.
    driver.click(w->optSyukeiType(1));
    EXPECT_EQ(w->grdHimokuOut(0).textMatrix(2, 0), "食費");
    // Each month takes three columns: amount, comparison and difference. May is the second month
    // and has columns 3 to 5, with 4,000 - 12,000 = -8,000.
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(2, 3), "12,000");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(2, 4), "4,000");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(2, 5), "-8,000");
    EXPECT_EQ(w->grdKouza(1).textMatrix(1, 4), "70,000");
    EXPECT_EQ(w->grdKouza(2).textMatrix(2, 1), "0");
    // Accounts are compared as incomes are, this year minus the previous one: 5,000 - 0 = 5,000.
    EXPECT_EQ(w->grdKouza(2).textMatrix(2, 2), "5,000");

    // These are copies, since the second run refills the window's own tables. Equal results show
    // that a run starts from zero and does not add to the last one.
    const aggregation::SuiiTable first = w->mSuiiTbl;
    const aggregation::SuiiTable firstPrev = w->mZenSuiiTbl;
    run();
    EXPECT_TRUE(sameTables(w->mSuiiTbl, first));
    EXPECT_TRUE(sameTables(w->mZenSuiiTbl, firstPrev));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(TrendTest, WithoutAPreviousYearItsTableIsZeroAndTheYearIsPutBack) {
    addLine({.kind = 1, .code1 = 3, .date = day(2002, 7, 3), .amount = 800});
    addBudget(7, 1, 3, 1000);
    open();
    clickTab(1);
    const Snapshot before = snapshot();
    run();
    EXPECT_EQ(snapshot(), before);
    const aggregation::SuiiTable& prev = w->mZenSuiiTbl;
    // Twelve months and the year, indexed from 1, need 14 entries. The category vectors also have
    // an unused slot 0: 4 for three expenses and 3 for two incomes. A missing year must give
    // full-sized tables of zeros, as the grids read them like any other.
    ASSERT_EQ(prev.size(), 14u);
    for (int k = 1; k <= 13; ++k) {
        EXPECT_EQ(prev[k].HimokuOut, std::vector<int32_t>(4, 0)) << k;
        EXPECT_EQ(prev[k].HimokuIn, std::vector<int32_t>(3, 0)) << k;
        EXPECT_EQ(prev[k].HimokuOutTotal, 0);
    }
    // 比較しない hides the comparison; 予算との比較 shows the budget of July.
    // The year's comparison columns take their room from the months.
    EXPECT_TRUE(w->grdHimokuOut(1).colHidden(10));
    const int32_t plainMonths = w->grdHimokuOut(1).width();
    const int32_t plainYear = w->grdHimokuOut(2).width();
    driver.click(w->optSyukeiType(0));
    EXPECT_FALSE(w->grdHimokuOut(1).colHidden(10));
    EXPECT_GT(w->grdHimokuOut(2).width(), plainYear);
    // The two panes share a fixed room: what the year pane gains, the month pane loses. The year
    // pane must also move left with it, overlapping the month pane by 15.
    EXPECT_EQ(w->grdHimokuOut(1).width() + w->grdHimokuOut(2).width(), plainMonths + plainYear);
    EXPECT_EQ(w->grdHimokuOut(2).left(),
              w->grdHimokuOut(1).left() + w->grdHimokuOut(1).width() - 15);
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 10), "1,000");
    // The budget is left over, 1,000 - 800 = 200. Against the missing previous year the same cell
    // becomes 0 - 800 = -800, without another run.
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 11), "200");
    driver.click(w->optSyukeiType(1));
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 10), "0");
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 11), "-800");

    // Budgets saved on the budget tab are the next run's.
    clickTab(2);
    clickCell(grid(1), 3, 3);
    enter(grid(1), "900");
    clickTab(1);
    // The budget changed on the other tab reaches the comparison through this run, which replaces
    // the 1,000 shown before with 900.
    run();
    driver.click(w->optSyukeiType(0));
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(1, 10), "900");
}

// Signs, colours, captions and the "#########" rules of the comparison, on
// tables put in place of a run.
TEST_F(TrendTest, ComparisonSignsColoursAndOverflow) {
    open();
    clickTab(1);
    w->mSuiiTbl = aggregation::NewSuiiTable(2, 3, 2);
    w->mYosanSuiiTbl = aggregation::NewSuiiTable(2, 3, 2);
    w->mZenSuiiTbl = aggregation::NewSuiiTable(2, 3, 2);
    auto& now = w->mSuiiTbl;
    auto& budget = w->mYosanSuiiTbl;
    now[1].HimokuIn[1] = 1000;
    budget[1].HimokuIn[1] = 1500;
    // The budget's own totals are left unset in this test. The expected difference of
    // 2,147,482,147 is 2,147,483,647 - 1,500, so the 1,500 has to come from the budget's rows.
    now[1].HimokuInTotal = kSat;
    now[1].HimokuOut[1] = 500;
    budget[1].HimokuOut[1] = 500;
    now[1].HimokuOut[2] = 300;
    budget[1].HimokuOut[2] = 300;
    now[1].HimokuOutTotal = 800;
    // The same limit value in two months pushes the year's sum past 32 bits. One month's row still
    // shows the number, the year's row shows marks, and the year's grand total shows the number
    // again.
    budget[2].HimokuIn[2] = kSat;
    budget[3].HimokuIn[2] = kSat;
    // The difference is -2,000,000,000 - 500,000,000 = -2,500,000,000, which is below the 32-bit
    // range. It is shown as marks but keeps the red of a negative value.
    now[2].Kouza[0] = -2000000000;
    budget[2].Kouza[0] = 500000000;
    now[3].Kouza[1] = 10;
    budget[3].Kouza[1] = 20;
    w->mYosanSuiiLoaded = 1;
    // The flags are set as after a run, before the click below fills the grids from the tables put
    // in place.
    w->mSuiiDone = 1;
    driver.click(w->optSyukeiType(0));

    struct Case {
        const char* what;
        forms::FlexGrid& grid;
        int32_t r, c;
        const char* text;
        bool red;
    };
    // Expense rows in display order: 雑費, 食費, 住居費.
    const Case cases[] = {
        {"income under its budget", w->grdHimokuIn(1), 1, 2, "-500", true},
        {"income with neither", w->grdHimokuIn(1), 2, 2, "0", false},
        {"a saturated income budget shows its number", w->grdHimokuIn(1), 2, 4, "2,147,483,647",
         false},
        {"spending exactly the budget", w->grdHimokuOut(1), 2, 2, "0", true},
        {"expense with neither", w->grdHimokuOut(1), 1, 2, "0", true},
        {"the saturated income total", w->grdHimokuInTotal(1), 0, 0, "#########", false},
        {"its difference counts it as 2147483647", w->grdHimokuInTotal(1), 0, 2, "2,147,482,147",
         false},
        {"a saturated budget total", w->grdHimokuInTotal(1), 0, 4, "#########", false},
        {"the expense total at its budget", w->grdHimokuOutTotal(1), 0, 2, "0", true},
        {"a difference past 32 bits in a row", w->grdKouza(1), 1, 5, "#########", true},
        {"and in the totals strip", w->grdKouzaTotal(1), 0, 5, "#########", true},
        {"an account under its goal", w->grdKouza(1), 2, 8, "-10", true},
        {"the year of a category at its budget", w->grdHimokuOut(2), 2, 2, "0", true},
        {"the year's saturated budget", w->grdHimokuIn(2), 2, 1, "#########", false},
        {"the expense grand total at its budget", w->grdHimokuOutTotal(2), 0, 2, "0", false},
        {"the income grand total sum", w->grdHimokuInTotal(2), 0, 1, "2,147,483,647", false},
        {"caption of a month", w->grdHimokuIn(1), 0, 1, "予算", false},
        {"caption of the accounts", w->grdKouza(1), 0, 4, "貯蓄目標", false},
        {"caption of a difference", w->grdHimokuOut(1), 0, 35, "比較", false},
        {"caption of the year", w->grdKouza(2), 0, 1, "貯蓄目標", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.grid.textMatrix(c.r, c.c), c.text) << c.what;
        // Column 2 of each group of three is the difference, the one column whose colour is
        // checked. The caption 比較 stands in such a column too, at 3 * 11 + 2 = 35, but has no sign
        // and is left out.
        if (c.c % 3 == 2 && std::string(c.text) != "比較") {
            // Zero is coloured differently by kind: an expense row or monthly expense total
            // exactly at its budget is red, while an income at zero is not. The year's expense
            // grand total at zero is not red either.
            EXPECT_EQ(c.grid.cell(forms::CellProp::ForeColor, c.r, c.c) == kRed, c.red) << c.what;
        }
    }

    driver.click(w->optSyukeiType(1));
    EXPECT_EQ(w->grdHimokuIn(1).textMatrix(0, 1), "前年");
    EXPECT_EQ(w->grdKouza(1).textMatrix(0, 1), "前年");
    EXPECT_EQ(w->grdKouza(2).textMatrix(0, 1), "前年");
    EXPECT_EQ(w->grdHimokuIn(1).textMatrix(1, 2), "1,000");
    // The previous year's table is all zero, so an income shows its full amount, 1,000 - 0, and an
    // expense its negative, 0 - 500.
    EXPECT_EQ(w->grdHimokuOut(1).textMatrix(2, 2), "-500");
}

TEST_F(TrendTest, TooltipsAndTheLeadingPanes) {
    // Codes 1 to 3 exist from the fixture, so the loop starts at 4. Forty expenses and the header
    // give the 41 rows checked below, enough to scroll.
    for (int16_t c = 4; c <= 40; ++c) addCategory(1, 0, c, 0, 0, "費目" + std::to_string(c), c);
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 4, 3), .amount = 1234});
    open();
    clickTab(1);
    forms::FlexGrid& months = w->grdHimokuOut(1);
    // The pointer position is taken from the cell's rectangle and moved 10 inwards, so the test
    // does not depend on the grid's layout.
    const forms::CellBox header = months.cellRect(0, 0);
    forms::input::mouseMove(months, 0, 0, static_cast<float>(header.left + 10),
                            static_cast<float>(header.top + 10));
    EXPECT_EQ(months.toolTipText(), "");  // nothing before the first run
    run();
    ASSERT_EQ(w->grdHimokuOut(0).rows(), 41);
    // The colours reach the rows the fill added past the design's fifty.
    EXPECT_EQ(months.cell(forms::CellProp::BackColor, 40, 1), 255 | 255 << 8 | 192 << 16);
    forms::input::mouseMove(months, 0, 0, static_cast<float>(header.left + 10),
                            static_cast<float>(header.top + 10));
    EXPECT_EQ(months.toolTipText(), "2002/04/01～2002/04/30");
    const forms::CellBox food = months.cellRect(2, 0);
    forms::input::mouseMove(months, 0, 0, static_cast<float>(food.left + 10),
                            static_cast<float>(food.top + 10));
    EXPECT_EQ(months.toolTipText(), "1,234");

    forms::FlexGrid& year = w->grdHimokuOut(2);
    year.userScroll(20, year.leftCol());
    EXPECT_EQ(w->grdHimokuOut(0).topRow(), year.topRow());
    EXPECT_EQ(months.topRow(), year.topRow());
    // This keeps the two checks above from passing by chance: if nothing had scrolled, all the
    // panes would still agree on row 1. The income pane is not coupled to the expenses and stays
    // where it was.
    EXPECT_GT(year.topRow(), 1);
    EXPECT_EQ(w->grdHimokuIn(2).topRow(), 1);

    forms::FlexGrid& strip = w->grdKouzaTotal(1);
    strip.userScroll(0, 9);
    // Sideways scrolling couples more panes than vertical scrolling does: the month panes of
    // incomes, expenses, accounts and their totals must show the same months, or a total would
    // stand under the wrong column.
    for (auto* g : {&w->grdHimokuIn(1), &w->grdHimokuOut(1), &w->grdHimokuInTotal(1),
                    &w->grdHimokuOutTotal(1), &w->grdKouza(1)})
        EXPECT_EQ(g->leftCol(), strip.leftCol());
}

}  // namespace
}  // namespace budgettest
