// The aggregation lists as display lists: where rows, headings and totals
// fall in the two columns, the page breaks, the depth of categories with
// their sums from the ledger, the refusals and a cancelled job.
#include <gtest/gtest.h>

#include <variant>

#include "data/basKakeiInfo.h"
#include "platform/print/Printer.h"
#include "reports/PrSelect3Book.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"
#include "tests/aggregation/SyukeiFixture.h"
#include "tests/support/LedgerFiles.h"
#include "tests/support/print/RecordingOutput.h"

namespace listprinttest {
namespace {

using aggregation::HimokuItem;
using enginetest::day;
using enginetest::Line;

// Checks the printed lists by turning text positions back into page, column and row, so a test can
// say where an entry should land. Most tests hand a book made-up categories, accounts or free
// rows; the depth tests use a real ledger, because the sums of the sub-items are taken from it
// while printing. Printing goes through the shared print job into a recorder, and the page lookup
// expects exactly one job, so repeated printouts clear the recorder in between. The cancel flag,
// account table and free rows are global and must be put back.
constexpr const char* kNoData = "データが登録されていませんので、印刷処理を行いませんでした。";

// The -1 values mean that the text was not found; no expected place uses them, so a missing text
// fails the comparison.
struct Where {
    int page = -1;
    int column = -1;
    int row = -1;
};

class ListPrintTest : public syukeitest::SyukeiTest {
  protected:
    ListPrintTest() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
        testsupport::StoreYearPeriod(2002);
        shell::setProFlgCancel(0);
    }
    // An unfinished document is dropped before the recorder is detached. The flag is cleared as
    // well, since the cancel test leaves it set.
    ~ListPrintTest() override {
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
        shell::setProFlgCancel(0);
    }

    // Entries 1..n named prefix + k with code k, shown in code order.
    static std::vector<HimokuItem> names(int n, const std::string& prefix, int16_t kind) {
        // Slot 0 stays empty so that code and index agree. With n = 0 the list still has that one
        // slot, which is how a ledger without income is modelled.
        std::vector<HimokuItem> list(static_cast<std::size_t>(n) + 1);
        for (int k = 1; k <= n; ++k) {
            list[static_cast<std::size_t>(k)].name = prefix + std::to_string(k);
            list[static_cast<std::size_t>(k)].code1 = static_cast<int16_t>(k);
            list[static_cast<std::size_t>(k)].kind = kind;
        }
        return list;
    }
    static std::vector<int16_t> inOrder(int n) {
        std::vector<int16_t> jun(static_cast<std::size_t>(n) + 1, 0);
        for (int k = 1; k <= n; ++k) jun[static_cast<std::size_t>(k)] = static_cast<int16_t>(k);
        return jun;
    }
    // The display order is handed over separately from the lists, with 0 for income and 1 for
    // expenses; both kinds need theirs.
    void categoriesOf(reports::PrSelect3Book& book, int in, int outCount) {
        book.SetHimokuLists(names(in, "収", 0), static_cast<int16_t>(in), names(outCount, "支", 1),
                            static_cast<int16_t>(outCount));
        book.SubSetDispIndex(0, inOrder(in));
        book.SubSetDispIndex(1, inOrder(outCount));
    }

    // The ledger's category lists in their display order, as the aggregation
    // window hands them over.
    static void ledgerCategoriesOf(reports::PrSelect3Book& book,
                                   const aggregation::SyukeiBook& lists) {
        book.SetHimokuLists(lists.mInList, lists.mInCnt, lists.mOutList, lists.mOutCnt);
        book.SubSetDispIndex(0, lists.mInJun);
        book.SubSetDispIndex(1, lists.mOutJun);
    }

    // The texts of the first page after the expense heading.
    std::vector<std::string> expenseTexts() {
        const auto all = textsOf(pages()[0]);
        // The heading must match to the space. Everything after it on the page is returned, so the
        // expected lists have to end with the total. Without the heading the result is empty and
        // the comparison fails cleanly.
        const auto start = std::find(all.begin(), all.end(), " 支　出 ");
        return start == all.end() ? std::vector<std::string>{}
                                  : std::vector<std::string>(start + 1, all.end());
    }

    // The two flags stand for the dialog's boxes: categories, and account balances. By default
    // just the categories are printed.
    void print(reports::PrSelect3Book& book, bool syuusi = true, bool kouza = false) {
        book.mKikanText = reports::KikanText();
        shell::RunPrintJob([&] { book.PrintBody(syuusi, kouza); });
    }

    const std::vector<draw::DisplayList>& pages() {
        EXPECT_EQ(out.jobs().size(), 1u);
        static const std::vector<draw::DisplayList> none;
        return out.jobs().empty() ? none : out.jobs().back().pages;
    }

    static std::vector<std::string> textsOf(const draw::DisplayList& page) {
        std::vector<std::string> all;
        for (const auto& item : page)
            if (const auto* t = std::get_if<draw::Text>(&item)) all.push_back(t->text);
        return all;
    }

    // Page, column and row of the first text that reads text (rows of h mm).
    Where where(const std::string& text, double h = 5) {
        const auto& all = pages();
        for (std::size_t p = 0; p < all.size(); ++p) {
            for (const auto& item : all[p]) {
                const auto* t = std::get_if<draw::Text>(&item);
                if (t == nullptr || t->text != text) continue;
                return {static_cast<int>(p), t->x < 100 ? 0 : 1, static_cast<int>((t->y - 25) / h)};
            }
        }
        return {};
    }

    prn::RecordingOutput out;
};

void expectAt(const Where& w, int page, int column, int row, const std::string& what) {
    EXPECT_EQ(w.page, page) << what;
    EXPECT_EQ(w.column, column) << what;
    EXPECT_EQ(w.row, row) << what;
}

TEST_F(ListPrintTest, CategoriesFillColumnZeroThenColumnOneAndTheTotalMayTakeRow48) {
    struct Case {
        int in;
        const char* what;
        const char* text;
        Where at;
    };
    // The heading takes rows 0 and 1, so category k stands on row k + 1: the 46th on row 47, the
    // last of the column, and the 47th at the top of the next. A total is allowed one row further,
    // on row 48, instead of opening a new column by itself.
    const Case cases[] = {
        {49, "the first category below the heading", "収1", {0, 0, 2}},
        {49, "the 46th category on the last row", "収46", {0, 0, 47}},
        {49, "the 47th category at the top of column 1", "収47", {0, 1, 0}},
        {46, "a total just below row 47", "合　計", {0, 0, 48}},
    };
    for (const Case& c : cases) {
        out.clear();
        reports::PrSelect3Book book;
        categoriesOf(book, c.in, 1);
        print(book);
        expectAt(where(c.text), c.at.page, c.at.column, c.at.row, c.what);
    }
}

TEST_F(ListPrintTest, ASectionHeadingThatDoesNotFitStartsTheNextColumn) {
    reports::PrSelect3Book book;
    categoriesOf(book, 46, 1);
    print(book);
    // The income total took row 48, so 支出's two rows would fall below the
    // column's frame.
    expectAt(where(" 支　出 ", 5), 0, 1, 0, "the expense heading");
    // The heading takes two rows here too, so the first category follows on row 2.
    expectAt(where("支1"), 0, 1, 2, "the first expense category");
}

TEST_F(ListPrintTest, ExpensesPrintWhenTheLedgerHasNoIncomeCategory) {
    reports::PrSelect3Book book;
    categoriesOf(book, 0, 2);
    print(book);
    ASSERT_EQ(out.jobs().size(), 1u);
    // The empty income section still takes its place: heading on rows 0 and 1, total on row 2. The
    // expense heading follows on rows 3 and 4, which puts the second category on row 6.
    expectAt(where("支2"), 0, 0, 6, "the second expense category");
}

TEST_F(ListPrintTest, NothingToListLeavesNoDocument) {
    struct Case {
        int16_t mode;
        bool kouza;
        const char* what;
    };
    // Mode 0 prints categories and balances, 2 cards and 3 free rows. The second case matters
    // because an empty first part must not leave a document open when the second part is empty as
    // well.
    const Case cases[] = {
        {0, false, "no category of either kind"},
        {0, true, "both boxes, no category and no account"},
        {2, false, "no card"},
        {3, false, "no free row"},
    };
    for (const Case& c : cases) {
        out.clear();
        reports::PrSelect3Book book;
        book.mOpt1 = c.mode;
        // Announced anew for each case, as every one of them must show the message once.
        driver.expectBox(forms::kOK, kNoData);
        print(book, c.mode == 0, c.kouza);
        EXPECT_TRUE(out.jobs().empty()) << c.what;
        EXPECT_FALSE(prn::printer().hasDocument()) << c.what;
    }
}

TEST_F(ListPrintTest, AccountsTakeThirtyRowsOfEightMillimetresPerColumn) {
    struct Case {
        int accounts;
        int pageCount;
        const char* text;
        Where at;
    };
    // 30 rows of 8 mm fill the same 240 mm as 48 rows of 5 mm. Account 31 therefore opens column
    // 1, and account 61 opens a second page.
    const Case cases[] = {
        {31, 1, "口座30", {0, 0, 29}},
        {31, 1, "口座31", {0, 1, 0}},
        {61, 2, "口座61", {1, 0, 0}},
    };
    for (const Case& c : cases) {
        out.clear();
        // addAccount adds to the global table, so the accounts of the previous case have to go
        // first.
        data::gKouzaTbl.clear();
        for (int i = 1; i <= c.accounts; ++i)
            addAccount(static_cast<int16_t>(i), "口座" + std::to_string(i), i);
        reports::PrSelect3Book book;
        book.SetTbl(std::vector<int32_t>(static_cast<std::size_t>(c.accounts) + 1, 1000));
        print(book, false, true);
        ASSERT_EQ(pages().size(), static_cast<std::size_t>(c.pageCount)) << c.accounts;
        expectAt(where(c.text, 8), c.at.page, c.at.column, c.at.row, c.text);
    }
    // Looks at the job of the last case, the one with two pages; a shorter case placed last would
    // leave no second page here.
    const auto second = textsOf(pages()[1]);
    EXPECT_NE(std::find(second.begin(), second.end(), "口座残高照会"), second.end());
    EXPECT_NE(std::find(second.begin(), second.end(), "Page : 2"), second.end());
}

TEST_F(ListPrintTest, BothBoxesPutTheBalancesOnAPageOfTheirOwn) {
    addAccount(1, "普通預金", 0);
    reports::PrSelect3Book book;
    categoriesOf(book, 1, 1);
    book.SetTbl({123456, 0});
    print(book, true, true);
    ASSERT_EQ(pages().size(), 2u);
    const auto first = textsOf(pages()[0]);
    const auto second = textsOf(pages()[1]);
    EXPECT_NE(std::find(first.begin(), first.end(), "費目別の集計(費目)"), first.end());
    // The account's name must be missing from the first page, which shows that balances do not
    // simply continue below the categories.
    EXPECT_EQ(std::find(first.begin(), first.end(), "普通預金"), first.end());
    EXPECT_NE(std::find(second.begin(), second.end(), "口座残高照会"), second.end());
    EXPECT_NE(std::find(second.begin(), second.end(), "123,456"), second.end());
}

TEST_F(ListPrintTest, DepthThreeListsSubItemsWithTheLedgersSums) {
    addCategories();
    // The third and fourth numbers choose the 内訳 and the 内訳２, and 0 means none. 食費 thus gets
    // amounts at three depths: 700 directly, 1,200 on 外食 and 800 on ランチ below it.
    addLine({1, 1, 0, 0, day(2002, 5, 1), 700});      // 食費 without a 内訳
    addLine({1, 1, 1, 0, day(2002, 5, 2), 1200});     // 外食 without a 内訳２
    addLine({1, 1, 1, 1, day(2002, 5, 3), 800});      // ランチ
    addLine({1, 2, 0, 0, day(2002, 5, 4), 50000});    // 住居費
    addLine({0, 1, 0, 0, day(2002, 5, 25), 300000});  // 給与
    aggregation::SyukeiBook lists;
    lists.SubHimokuListSet();
    struct Case {
        int16_t depth;
        std::vector<std::string> expense;
    };
    // A parent shows the sum of what lies below it: 外食 is 1,200 + 800 = 2,000 and 食費 is 700 +
    // 2,000 = 2,700. At depth 3 the name appears a second time with the part that has no deeper
    // item, so 食費 is followed by 食費 with 700. The total of 52,700 adds the top rows and is the
    // same at both depths.
    const Case cases[] = {
        {1, {"雑費", "0", "食費", "2,700", "住居費", "50,000", "合　計", "52,700"}},
        {3,
         {"雑費", "0", "食費", "2,700", "食費", "700", "外食", "2,000", "外食", "1,200", "ランチ",
          "800", "住居費", "50,000", "合　計", "52,700"}},
    };
    for (const Case& c : cases) {
        out.clear();
        reports::PrSelect3Book book;
        book.mDepth = c.depth;
        ledgerCategoriesOf(book, lists);
        print(book);
        EXPECT_EQ(expenseTexts(), c.expense) << c.depth;
        // The income section precedes the expense heading, so its amount is looked up in the whole
        // page.
        const auto all = textsOf(pages()[0]);
        EXPECT_NE(std::find(all.begin(), all.end(), "300,000"), all.end());
    }
}

// The 内訳 rows come from a pass and a read of the category file made for
// the printout: a second printout of the same book shows what changed since.
TEST_F(ListPrintTest, ASecondPrintoutShowsTheLinesAndNamesChangedSinceTheFirst) {
    addCategories();
    addLine({1, 1, 0, 0, day(2002, 5, 1), 700});
    addLine({1, 1, 1, 0, day(2002, 5, 2), 1200});
    addLine({1, 1, 1, 1, day(2002, 5, 3), 800});
    aggregation::SyukeiBook lists;
    lists.SubHimokuListSet();
    reports::PrSelect3Book book;
    book.mDepth = 3;
    // The top-level lists are handed over once, before the first printout. Nothing is handed over
    // again before the second, so the changes it shows come from the book's own reading.
    ledgerCategoriesOf(book, lists);
    print(book);
    EXPECT_EQ(expenseTexts(), (std::vector<std::string>{"雑費", "0", "食費", "2,700", "食費", "700",
                                                        "外食", "2,000", "外食", "1,200", "ランチ",
                                                        "800", "住居費", "0", "合　計", "2,700"}));

    categories::HimokuRec lunch;
    categories::ReadHimokuByCodes(1, 2, 1, 1, 1, lunch);
    data::putText(lunch.name.data(), 0, categories::kHimokuNameLen, "弁当");
    categories::UpdateHimoku(lunch);
    // Stops here if the rename was not stored, since the second printout would then fail for a
    // misleading reason.
    ASSERT_EQ(data::gBtrStat, 0);
    addCategory(1, 1, 1, 2, 0, "内食", 2);
    addLine({1, 1, 1, 1, day(2002, 5, 6), 500});
    addLine({1, 1, 2, 0, day(2002, 5, 7), 40});
    // The recorder must be empty again, as pages() accepts a single job.
    out.clear();
    print(book);
    // 弁当 now has 800 + 500 = 1,300, 外食 has 1,200 + 1,300 = 2,500, and 食費 has 700 + 2,500 + 40 =
    // 3,240 with the new 内食. The renamed item keeps its old amount because the lines refer to
    // codes, not names.
    EXPECT_EQ(expenseTexts(),
              (std::vector<std::string>{"雑費", "0", "食費", "3,240", "食費", "700", "外食",
                                        "2,500", "外食", "1,200", "弁当", "1,300", "内食", "40",
                                        "住居費", "0", "合　計", "3,240"}));
}

TEST_F(ListPrintTest, ASavedOverflowOfTheFreeRowsPrintsAsNumberSigns) {
    aggregation::gJiyuTbl.assign(3, HimokuItem{});
    aggregation::gJiyuTbl[1].name = "趣味";
    aggregation::gJiyuTbl[2].name = "交際";
    aggregation::gJiyuCnt = 2;
    reports::PrSelect3Book book;
    book.mOpt1 = 3;
    // Index 0 is unused. The two rows add up to 2,147,484,000, which is 353 above the 32-bit
    // limit, so the total prints as number signs instead of a wrapped figure.
    book.SetFreeTbl({0, 2147483000, 1000});
    print(book);
    expectAt(where("趣味"), 0, 0, 2, "the first free row");
    expectAt(where("#########"), 0, 0, 4, "the total");
    // These tables are global and the destructor does not reset them.
    aggregation::gJiyuTbl.clear();
    aggregation::gJiyuCnt = 0;
}

TEST_F(ListPrintTest, ACancelBetweenRowsDiscardsTheDocument) {
    reports::PrSelect3Book book;
    categoriesOf(book, 10, 10);
    // Raises the flag from inside the running job, while rows are still being written. Twenty
    // categories make sure that there is work left to cancel.
    driver.onDoEvents(5, [] { shell::setProFlgCancel(-1); });
    print(book);
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_FALSE(prn::printer().hasDocument());
}

}  // namespace
}  // namespace listprinttest
