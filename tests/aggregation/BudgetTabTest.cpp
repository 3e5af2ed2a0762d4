// The budget tab: amounts typed for the year or a month, their totals, the
// save when the tab or the mode is left, what a save replaces, a save that
// fails part-way, and the keys and rows that take no amount.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/records/RecordManager.h"
#include "tests/aggregation/BudgetFixture.h"
#include "tests/support/PlantedSql.h"
#include "tests/support/SealedFolder.h"

namespace budgettest {
namespace {

TEST_F(BudgetTest, AYearAmountFillsTheTwelveMonthsAndIsKeptWhenTheTabIsLeft) {
    addCategories();
    open();
    clickTab(2);
    // Rows: 給与, 雑収入, then the expenses in display order 雑費, 食費, 住居費.
    ASSERT_EQ(grid(0).rows(), 6);
    EXPECT_EQ(grid(0).textMatrix(1, 0), "給与");
    EXPECT_EQ(grid(0).textMatrix(3, 0), "雑費");
    EXPECT_EQ(grid(1).textMatrix(0, 0), "2002/4");
    EXPECT_EQ(grid(1).textMatrix(0, 11), "2003/3");

    enter(grid(0), "25000");
    EXPECT_EQ(monthRow(1), std::vector<std::string>(12, "25,000"));
    EXPECT_EQ(grid(0).textMatrix(1, 1), "25,000");
    EXPECT_EQ(grid(2).textMatrix(1, 0), "300,000");
    EXPECT_EQ(totals(1).textMatrix(0, 0), "25,000");
    EXPECT_EQ(totals(2).textMatrix(0, 0), "300,000");

    // Enter went down to 雑収入: 0 in its empty year cell changes nothing.
    ASSERT_EQ(grid(0).row(), 2);
    enter(grid(0), "0");
    EXPECT_EQ(grid(0).textMatrix(2, 1), "");
    EXPECT_EQ(monthRow(2), std::vector<std::string>(12, "0"));

    // 食費 spends more than comes in: negative month totals.
    enter(grid(0), "");
    enter(grid(0), "30000");
    EXPECT_EQ(totals(1).textMatrix(0, 5), "-5,000");
    EXPECT_EQ(totals(2).textMatrix(0, 0), "-60,000");

    // One month of 住居費 changed in the month grid.
    clickCell(grid(1), 5, 2);
    enter(grid(1), "80000");
    EXPECT_EQ(grid(1).textMatrix(5, 2), "80,000");
    EXPECT_EQ(grid(2).textMatrix(5, 0), "80,000");
    EXPECT_EQ(totals(1).textMatrix(0, 2), "-85,000");

    clickTab(0);
    EXPECT_EQ(recordsOf(0, 1).size(), 12u);
    EXPECT_EQ(recordsOf(0, 2).size(), 0u);
    EXPECT_EQ(recordsOf(1, 1).size(), 12u);
    const auto housing = recordsOf(1, 2);
    ASSERT_EQ(housing.size(), 12u);
    int zeros = 0;
    for (const aggregation::YosanRec& r : housing) {
        if (r.amount == 0) ++zeros;
        if (r.month == 6) {
            EXPECT_EQ(r.amount, 80000);
        }
    }
    EXPECT_EQ(zeros, 11);

    // Coming back shows what was kept; 0 in a year cell that showed an
    // amount clears the row.
    clickTab(2);
    EXPECT_EQ(grid(0).textMatrix(1, 1), "25,000");
    EXPECT_EQ(grid(0).textMatrix(5, 1), "");
    EXPECT_EQ(grid(2).textMatrix(4, 0), "360,000");
    clickCell(grid(0), 1, 1);
    enter(grid(0), "0");
    EXPECT_EQ(monthRow(1), std::vector<std::string>(12, "0"));
    EXPECT_EQ(grid(0).textMatrix(1, 1), "");
    w->unload();
    EXPECT_EQ(recordsOf(0, 1).size(), 0u);
    EXPECT_EQ(recordsOf(1, 1).size(), 12u);
}

// A mode-0 save replaces every income and expense budget of the year, those
// of categories no longer listed and of 内訳 included, and leaves the savings
// goals; a mode-1 save replaces the savings goals only.
TEST_F(BudgetTest, EachModeReplacesOnlyItsOwnKinds) {
    addCategories();
    addAccount(7, "普通預金", 0);
    addBudget(4, 0, 1, 1000);    // 給与, April
    addBudget(4, 1, 9, 500);     // a category that is gone
    addBudget(5, 1, 1, 300, 1);  // a 内訳 of 食費
    addBudget(4, 3, 7, 20000);   // the account's goal
    open();
    clickTab(2);
    EXPECT_EQ(grid(1).textMatrix(1, 0), "1,000");
    clickCell(grid(1), 3, 2);
    enter(grid(1), "500");
    // Leaving 収入／支出 for 貯蓄目標 saves the budgets.
    driver.click(w->optYosan(1));
    EXPECT_EQ(recordsOf(0, 1).size(), 12u);
    EXPECT_EQ(recordsOf(1, 3).size(), 12u);
    EXPECT_TRUE(recordsOf(1, 9).empty());
    // The 内訳 budget counted into 食費's May and is kept as 食費's own.
    const auto food = recordsOf(1, 1);
    ASSERT_EQ(food.size(), 12u);
    for (const aggregation::YosanRec& r : food) {
        EXPECT_EQ(r.code2, 0);
        EXPECT_EQ(r.amount, r.month == 5 ? 300 : 0);
    }
    ASSERT_EQ(recordsOf(3, 7).size(), 1u);

    ASSERT_EQ(grid(0).rows(), 2);
    EXPECT_EQ(grid(0).textMatrix(0, 0), "口座名");
    EXPECT_EQ(grid(0).textMatrix(1, 0), "普通預金");
    EXPECT_EQ(grid(1).textMatrix(1, 0), "20,000");
    enter(grid(0), "30000");
    EXPECT_EQ(totals(2).textMatrix(0, 0), "360,000");
    const auto before = recordsOf(0, 1);
    w->unload();
    const auto goals = recordsOf(3, 7);
    ASSERT_EQ(goals.size(), 12u);
    for (const aggregation::YosanRec& r : goals) EXPECT_EQ(r.amount, 30000);
    EXPECT_EQ(recordsOf(0, 1).size(), before.size());
    EXPECT_EQ(recordsOf(1, 3).size(), 12u);
}

// Month totals are income minus expense and saturate.
TEST_F(BudgetTest, TotalsSaturateAndShowHashes) {
    addCategories();
    addBudget(4, 0, 1, 2000000000);
    addBudget(4, 0, 2, 2000000000);
    addBudget(5, 1, 2, 70000);
    addBudget(5, 0, 1, 50000);
    open();
    clickTab(2);
    EXPECT_EQ(grid(2).textMatrix(1, 0), "2,000,050,000");
    EXPECT_EQ(totals(1).textMatrix(0, 0), "#########");
    EXPECT_EQ(totals(1).textMatrix(0, 1), "-20,000");
    // A row the same in every month shows its amount for the year; one that
    // differs shows nothing there.
    EXPECT_EQ(grid(0).textMatrix(1, 1), "");
}

// A save that fails part-way keeps the budgets the file held, and the typed
// budget on screen. The failure comes from a trigger put into the file behind
// the record layer's back.
TEST_F(BudgetTest, ASaveThatFailsPartWayLeavesTheFileAsItWasAndKeepsTheTypedBudget) {
    addCategories();
    addBudget(4, 0, 1, 1000);
    addBudget(4, 1, 3, 2000);
    const auto stored = records();
    data::CloseYosan();
    testsupport::PlantedSql planted(data::gKakeiboPath + "Yosan02.dat",
                                    "CREATE TRIGGER refuse AFTER INSERT ON btr_rec"
                                    " WHEN (SELECT count(*) FROM btr_rec) > 14"
                                    " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(planted.planted());
    open();
    clickTab(2);
    enter(grid(0), "5000");
    enter(grid(0), "6000");
    // Leaving the tab fails: told once, asked whether to leave without the
    // typed budget; told no, it stays with its tab.
    driver.expectBox(forms::kNo,
                     "予算を保存できませんでした。変更内容は保存されていません。\n"
                     "入力した予算を保存しないで、予算設定を終わりますか？");
    forms::TabStrip& strip = w->tabSyukei;
    for (float x = 0; x < static_cast<float>(strip.width()); x += 30) {
        if (strip.tabAt(x, 100) == 0) {
            driver.click(strip, x, 100);
            break;
        }
    }
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "told once";
    EXPECT_FALSE(btr::inTransaction());
    EXPECT_EQ(strip.tab(), 2);
    EXPECT_EQ(grid(1).textMatrix(1, 0), "5,000");
    const auto back = records();
    ASSERT_EQ(back.size(), stored.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].kind, stored[i].kind);
        EXPECT_EQ(back[i].code1, stored[i].code1);
        EXPECT_EQ(back[i].amount, stored[i].amount);
    }
    // With the file writable again, leaving stores what was typed.
    ASSERT_TRUE(planted.run(data::gKakeiboPath + "Yosan02.dat", "DROP TRIGGER refuse"));
    clickTab(0);
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_EQ(recordsOf(0, 1).size(), 12u);
    clickTab(2);
    EXPECT_EQ(grid(1).textMatrix(1, 0), "5,000");
}

// The first budget of the year goes into a file not made yet, in a folder
// that takes no new file: told once that it could not be stored, the
// program goes on and the typed budget stays; once the folder takes files
// again, leaving the tab stores it.
TEST_F(BudgetTest, AFirstBudgetThatFindsNoRoomForItsFileIsToldAndKept) {
    addCategories();
    const std::string file = data::gKakeiboPath + "Yosan02.dat";
    ASSERT_FALSE(std::filesystem::exists(file));
    open();
    clickTab(2);
    enter(grid(0), "5000");
    testsupport::SealedFolder folder(data::gKakeiboPath);
    if (!folder.sealed()) GTEST_SKIP() << "no way here to keep a folder from taking files";
    driver.expectBox(1, "データ登録できません");
    driver.expectBox(forms::kNo, "入力した予算を保存しないで");
    forms::TabStrip& strip = w->tabSyukei;
    for (float x = 0; x < static_cast<float>(strip.width()); x += 30) {
        if (strip.tabAt(x, 100) == 0) {
            driver.click(strip, x, 100);
            break;
        }
    }
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(driver.shownBoxes().size(), 2u) << "told once, asked once";
    EXPECT_FALSE(data::FatalEnded()) << "the program goes on";
    EXPECT_EQ(strip.tab(), 2);
    EXPECT_EQ(grid(1).textMatrix(1, 0), "5,000");
    EXPECT_FALSE(std::filesystem::exists(file));
    folder.open();
    clickTab(0);
    EXPECT_EQ(driver.shownBoxes().size(), 2u);
    EXPECT_EQ(recordsOf(0, 1).size(), 12u);
}

// A budget that cannot be stored never keeps the user in the tab: every way
// out tells why and asks once whether to leave without it; told no, the
// typed budget stays where it was; told yes, the way out is taken and the
// file is as it was.
TEST_F(BudgetTest, EveryWayOutOfABudgetThatCannotBeStoredAsksOnceWhetherToLeave) {
    addCategories();
    const std::string file = data::gKakeiboPath + "Yosan02.dat";
    struct WayOut {
        const char* what;
        std::function<void()> take;
        std::function<bool()> taken;
    };
    const WayOut ways[] = {
        {"another tab",
         [this] {
             forms::TabStrip& strip = w->tabSyukei;
             for (float x = 0; x < static_cast<float>(strip.width()); x += 30) {
                 if (strip.tabAt(x, 100) == 0) {
                     driver.click(strip, x, 100);
                     break;
                 }
             }
         },
         [this] { return w->tabSyukei.tab() == 0; }},
        {"the other kind of budget", [this] { driver.click(w->optYosan(1)); },
         [this] { return w->optYosan(1).value(); }},
        {"the close box", [this] { driver.closeBox(*w); }, [this] { return !w->loaded(); }},
    };
    addAccount(7, "普通預金", 0);
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.what);
        open();
        clickTab(2);
        enter(grid(0), "5000");
        testsupport::SealedFolder folder(data::gKakeiboPath);
        if (!folder.sealed()) GTEST_SKIP() << "no way here to keep a folder from taking files";
        const std::size_t before = driver.shownBoxes().size();
        for (const int answer : {forms::kNo, forms::kYes}) {
            driver.expectBox(1, "データ登録できません");
            driver.expectBox(answer, "入力した予算を保存しないで、予算設定を終わりますか？");
            way.take();
            EXPECT_EQ(driver.pendingBoxes(), 0u);
            EXPECT_EQ(way.taken(), answer == forms::kYes);
            if (answer == forms::kNo) {
                EXPECT_EQ(w->tabSyukei.tab(), 2);
                EXPECT_EQ(grid(1).textMatrix(1, 0), "5,000");
            }
        }
        EXPECT_EQ(driver.shownBoxes().size() - before, 4u);
        EXPECT_FALSE(data::FatalEnded());
        EXPECT_FALSE(std::filesystem::exists(file));
        folder.open();
        if (w->loaded()) w->unload();
        EXPECT_FALSE(std::filesystem::exists(file)) << "what was given up is not stored later";
    }
}

TEST_F(BudgetTest, OnlyDigitsUpToSevenAndNoEditingOfHeadersOrCancelledAccounts) {
    addCategories();
    addAccount(1, "普通預金", 0);
    addAccount(2, "定期預金", 0);
    data::gKouzaTbl[1].closeFlg = 1;
    open();
    clickTab(2);
    forms::FlexGrid& names = grid(0);
    ASSERT_TRUE(names.isEditing());
    driver.type(names, "12a-3.45678901");
    EXPECT_EQ(names.editText(), "1234567");
    driver.key(names, forms::kKeyBack);
    EXPECT_EQ(names.editText(), "123456");
    driver.key(names, forms::kKeyReturn);
    EXPECT_EQ(grid(1).textMatrix(1, 11), "123,456");

    // Right from the year column goes to the first month, Left comes back.
    driver.key(names, forms::kKeyRight);
    EXPECT_TRUE(grid(1).isEditing());
    EXPECT_EQ(grid(1).row(), 2);
    EXPECT_EQ(grid(1).col(), 0);
    driver.key(grid(1), forms::kKeyLeft);
    EXPECT_TRUE(names.isEditing());
    EXPECT_EQ(names.col(), 1);
    // Up on the first row stays there; the header row takes no editor.
    driver.key(names, forms::kKeyUp);
    driver.key(names, forms::kKeyUp);
    EXPECT_EQ(names.row(), 1);
    std::int16_t cancel = 0;
    names.BeforeEdit(0, 1, cancel);
    EXPECT_EQ(cancel, 1);

    driver.click(w->optYosan(1));
    EXPECT_TRUE(names.isEditing());
    driver.key(names, forms::kKeyReturn);
    EXPECT_EQ(names.row(), 2);
    EXPECT_FALSE(names.isEditing());
    EXPECT_TRUE(w->FncKaiyakuChk(0));
    driver.expectBox(1, "解約されている口座です。貯蓄目標を入力することはできません｡");
    clickCell(grid(1), 2, 3);
    EXPECT_FALSE(grid(1).isEditing());
    driver.dblClick(grid(1), static_cast<float>(grid(1).cellRect(2, 3).left + 10),
                    static_cast<float>(grid(1).cellRect(2, 3).top + 10));
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_FALSE(grid(1).isEditing());
}

TEST_F(BudgetTest, WithoutCategoriesNothingCanBeEdited) {
    open();
    clickTab(2);
    EXPECT_EQ(grid(0).rows(), 1);
    EXPECT_FALSE(grid(0).isEditing());
    EXPECT_FALSE(grid(1).isEditing());
    EXPECT_EQ(totals(2).textMatrix(0, 0), "0");
    w->unload();
    EXPECT_EQ(data::gFileState[data::kFileYosan], data::kStateClosed);
    EXPECT_TRUE(records().empty());
}

}  // namespace
}  // namespace budgettest
