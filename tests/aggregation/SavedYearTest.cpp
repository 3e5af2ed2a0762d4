// A year run's saved totals by 費目 and their list: what a save replaces and
// what it leaves, when nothing is saved, a save that fails part-way, and the
// list window over the file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "aggregation/basSyukeiFile.h"
#include "aggregation/frmKakei.h"
#include "platform/base/Bytes.h"
#include "platform/records/RecordManager.h"
#include "tests/aggregation/SyukeiFixture.h"
#include "tests/support/PlantedSql.h"

namespace syukeitest {
namespace {

// Drives year runs through the aggregation window and compares what they leave in the saved file,
// read back as kind, code and amount, or as rows of the modal list. Tests put lines in the ledger,
// open the window, run with the save box checked, and then read. Some call the save routine
// directly to plant older results or to make a save fail. Within a kind, the row with code 0
// carries the total and comes before its categories.
struct Saved {
    int16_t kind;
    int16_t code1;
    int32_t amount;
    bool operator==(const Saved&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Saved& s) {
    return os << "{" << s.kind << "," << s.code1 << "," << s.amount << "}";
}

std::vector<Saved> saved() {
    std::vector<Saved> out;
    for (const aggregation::SyukeiRec& r : aggregation::ReadSavedYear())
        out.push_back({r.kind, r.code1, r.amount});
    return out;
}

// What the list window shows of a row with a name: name, amount and whether
// the row is coloured.
struct Row {
    std::string name;
    std::string amount;
    bool coloured;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{" << r.name << "," << r.amount << "," << r.coloured << "}";
}

class SavedYearTest : public SyukeiTest {
  protected:
    SavedYearTest() { addCategories(); }

    void runYear(bool save) {
        driver.click(w->optKikan(2));
        // A click toggles the box, so it is clicked only when not yet checked; a second click
        // would turn saving off.
        if (save && w->chkNenDataWrite.value() != forms::kChecked) driver.click(w->chkNenDataWrite);
        driver.click(w->imgToolIcon(5));
    }

    std::vector<Row> listed(int32_t* rowCount = nullptr) {
        std::vector<Row> rows;
        // The handler has to be registered before the list button is clicked, because that click
        // opens the modal window. The handler reads the grid and closes the window, and only then
        // does the click return with the rows filled.
        driver.onModal("frmKakei", [&](forms::Form& f) {
            auto& k = static_cast<aggregation::frmKakei&>(f);
            if (rowCount != nullptr) *rowCount = k.grdNenkan.rows();
            EXPECT_EQ(k.grdNenkan.textMatrix(0, 0), "費目");
            EXPECT_EQ(k.grdNenkan.textMatrix(0, 1), "集計金額");
            for (int32_t r = 1; r < k.grdNenkan.rows(); ++r) {
                // Rows without a name are padding and are left out, so the result can be shorter
                // than the grid; rowCount still counts them and the heading.
                if (k.grdNenkan.textMatrix(r, 0).empty()) continue;
                rows.push_back({rt::Trim(k.grdNenkan.textMatrix(r, 0)),
                                k.grdNenkan.textMatrix(r, 1),
                                k.grdNenkan.cell(forms::CellProp::BackColor, r, 1) != 0});
            }
            driver.click(k.cmdClose);
        });
        // The list button may be hidden under another period choice; choosing the year brings it
        // up.
        if (!w->cmdSyukeiItiran.visible()) driver.click(w->optKikan(2));
        driver.click(w->cmdSyukeiItiran);
        return rows;
    }
};

TEST_F(SavedYearTest, SavingAgainReplacesTheFiguresAndTakesInACategoryAddedBetween) {
    addLine({.kind = 0, .code1 = 1, .date = day(2002, 6, 25), .amount = 300000});
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 6, 3), .amount = 12000});
    addLine({.kind = 1, .code1 = 2, .date = day(2002, 7, 1), .amount = 80000});
    open();
    runYear(true);
    // Two income and three expense categories plus one total per kind make seven rows. The expense
    // total is 12000 + 80000 = 92000, and categories without lines are saved with 0.
    EXPECT_EQ(saved(), (std::vector<Saved>{{0, 0, 300000},
                                           {0, 1, 300000},
                                           {0, 2, 0},
                                           {1, 0, 92000},
                                           {1, 1, 12000},
                                           {1, 2, 80000},
                                           {1, 3, 0}}));
    w->unload();

    addCategory(1, 0, 4, 0, 0, "交際費", 4);
    addLine({.kind = 1, .code1 = 4, .date = day(2003, 1, 10), .amount = 5000});
    open();
    runYear(true);
    // Eight rows, not fifteen: the second save replaced the first. The new category adds its own
    // row and raises the expense total from 92000 to 97000.
    EXPECT_EQ(saved(), (std::vector<Saved>{{0, 0, 300000},
                                           {0, 1, 300000},
                                           {0, 2, 0},
                                           {1, 0, 97000},
                                           {1, 1, 12000},
                                           {1, 2, 80000},
                                           {1, 3, 0},
                                           {1, 4, 5000}}));
    EXPECT_EQ(data::gFileState[data::kFileSyukei], data::kStateClosed);
}

TEST_F(SavedYearTest, AKindWithoutCategoriesKeepsWhatWasSavedForIt) {
    std::vector<aggregation::HimokuItem> oldIncome(2);
    // Entry 0 of the list is unused, so one category needs two entries. Amounts are looked up by
    // code, not by list position: code 7 finds its 4000 at index 7, and the last argument is the
    // kind's total.
    oldIncome[1].code1 = 7;
    oldIncome[1].kind = 0;
    ASSERT_TRUE(aggregation::SubSyukeiHozon(0, oldIncome, {0, 0, 0, 0, 0, 0, 0, 4000}, 1, 4000));
    open();
    // The window's income list is empty, as in a ledger whose income
    // categories were all removed.
    w->mInList.assign(1, {});
    w->mInCnt = 0;
    runYear(true);
    const std::vector<Saved> all = saved();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0], (Saved{0, 0, 4000}));
    EXPECT_EQ(all[1], (Saved{0, 7, 4000}));
    EXPECT_EQ(all[2], (Saved{1, 0, 0}));
}

TEST_F(SavedYearTest, OnlyTheYearsHouseholdRunSavesWhateverTheBox) {
    struct Case {
        const char* what;
        int16_t kikan;
        int16_t kind;
    };
    const Case cases[] = {
        {"a range of days", 0, 0},
        {"an accounting month", 1, 0},
        {"the year's free rows", 2, 1},
        {"the year's card use", 2, 2},
    };
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 6, 3), .amount = 12000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        // The box is checked while the year is chosen, and only then are kind and period switched.
        // The run thus starts with the box still set from before, and the empty file shows that
        // the box alone does not cause a save.
        driver.click(w->optKikan(2));
        driver.click(w->chkNenDataWrite);
        ASSERT_EQ(w->chkNenDataWrite.value(), forms::kChecked);
        driver.click(w->Opt2(c.kind));
        driver.click(w->optKikan(c.kikan));
        // No free rows are set up, so that run stops at a message box, which has to be announced
        // before the click.
        if (c.kind == 1) driver.expectBox(1, "集計する費目がありません");
        driver.click(w->imgToolIcon(5));
        EXPECT_TRUE(saved().empty());
        w->unload();
    }
}

TEST_F(SavedYearTest, ASaveThatFailsPartWayKeepsTheFiguresSavedBefore) {
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 6, 3), .amount = 12000});
    open();
    runYear(true);
    const std::vector<Saved> before = saved();
    ASSERT_EQ(before.size(), 7u);
    // The trigger refuses an inserted row after the save has begun. In SQLite, RAISE(ABORT) undoes
    // the current statement but leaves the transaction open, so the save itself has to roll back
    // its earlier changes.
    const testsupport::PlantedSql planted(
        (data::gKakeiboPath + "Syukei02.dat"),
        "CREATE TRIGGER refuse AFTER INSERT ON btr_rec"
        " WHEN NEW.rowid > 0 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(planted.planted());
    w->mOutCnt = 0;  // only the income kind is written
    std::vector<aggregation::HimokuItem> list(3);
    list[1] = {"", 0, 1, 0, 0, 0, 0, 0};
    list[2] = {"", 0, 9, 0, 0, 0, 0, 0};
    driver.expectBox(1);
    // Codes 1 and 9 are saved, hence ten amounts to reach index 9; each is 1, which makes the
    // total 2.
    EXPECT_FALSE(aggregation::SubSyukeiHozon(0, list, std::vector<int32_t>(10, 1), 2, 2));
    EXPECT_FALSE(btr::inTransaction());
    EXPECT_EQ(saved(), before);
}

TEST_F(SavedYearTest, TheListShowsIncomeThenExpenseWithTheirTotalsColoured) {
    addLine({.kind = 0, .code1 = 2, .date = day(2002, 6, 25), .amount = 2147483647});
    addLine({.kind = 1, .code1 = 2, .date = day(2002, 7, 1), .amount = 80000});
    open();
    runYear(true);
    // The largest amount is shown here in digits, where AmountText would give hash signs. Only the
    // two total rows are coloured.
    EXPECT_EQ(listed(), (std::vector<Row>{{"収入合計", "2,147,483,647", true},
                                          {"給与", "0", false},
                                          {"雑収入", "2,147,483,647", false},
                                          {"支出合計", "80,000", true},
                                          {"食費", "0", false},
                                          {"住居費", "80,000", false},
                                          {"雑費", "0", false}}));
}

TEST_F(SavedYearTest, CategoriesDeletedSinceTheSaveStayListedUnderStars) {
    // Saved while the ledger had eight expense categories; five remain.
    std::vector<aggregation::HimokuItem> old(9);
    for (int16_t c = 1; c <= 8; ++c) old[static_cast<std::size_t>(c)] = {"", 0, c, 0, 0, 0, 1, 0};
    ASSERT_TRUE(aggregation::SubSyukeiHozon(1, old, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 8, 36));
    open();
    int32_t rows = 0;
    const std::vector<Row> rowsShown = listed(&rows);
    // One total and eight categories; the income kind was not saved and adds no rows. Codes 1 to 3
    // still find their names, while 4 to 8 show stars but keep their amounts.
    ASSERT_EQ(rowsShown.size(), 9u);
    EXPECT_GE(rows, 10);
    EXPECT_EQ(rowsShown[1].name, "食費");
    EXPECT_EQ(rowsShown[4].name, "******");
    EXPECT_EQ(rowsShown[8].name, "******");
    EXPECT_EQ(rowsShown[8].amount, "8");
}

TEST_F(SavedYearTest, WithoutASavedFileTheListIsEmptyAndSaysNothing) {
    open();
    int32_t rows = 0;
    EXPECT_TRUE(listed(&rows).empty());
    // With nothing saved the grid still has eight rows: two income and three expense categories,
    // plus the heading and two totals.
    EXPECT_EQ(rows, 2 + 3 + 3);
    EXPECT_TRUE(driver.shownBoxes().empty());
}

}  // namespace
}  // namespace syukeitest
