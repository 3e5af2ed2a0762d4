// The previous fiscal year's totals: read from that year's own files under a
// year switch that puts the open year back on every path.
#include <gtest/gtest.h>

#include "data/NendoSwitch.h"
#include "tests/aggregation/SyukeiFixture.h"

namespace syukeitest {
namespace {

// Checks the previous year's totals both by calling the book directly and through a year run in
// the window. The open year is 2002, and previousYear writes fiscal 2001's files under a temporary
// switch. Snapshots of the year, its dates and the file states, taken before and after, show that
// nothing of the switch remains. Tests then total the open year once more to see that it still
// reads its own ledger.
class ZennenTest : public SyukeiTest {
  protected:
    ZennenTest() {
        addCategories();
        book.SubHimokuListSet();
    }

    // Writes the previous year's start record (for the year named) and lines.
    void previousYear(int16_t recordYear, int32_t start,
                      std::initializer_list<enginetest::Line> lines) {
        // The switch lasts until the end of this method, so the start record and all lines go to
        // fiscal 2001, and a later addLine writes to 2002 again.
        data::NendoSwitch previous(2001);
        data::OpenStart();
        // recordYear is separate from the 2001 of the switch so that a test can put another year's
        // record into 2001's start file.
        data::PackStart(
            {recordYear, static_cast<int16_t>(rt::Year(start)),
             static_cast<int16_t>(rt::Month(start)), static_cast<int16_t>(rt::Day(start))},
            data::gStartBlk.Rec);
        data::WriteStart();
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(data::gBtrStat, 0);
        data::OpenSuitou();
        for (const enginetest::Line& l : lines) addLine(l);
    }

    struct Snapshot {
        int16_t nendo;
        int32_t start, end;
        // File numbers start at 1, so the array has one element more than there are files; element
        // 0 stays zero in every snapshot and never makes two differ.
        std::array<int16_t, data::kFileCount + 1> states;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot snapshot() {
        Snapshot s{data::gNendo, data::gStartDate, data::gEndDate, {}};
        for (int16_t n = 1; n <= data::kFileCount; ++n)
            s.states[static_cast<std::size_t>(n)] = data::gFileState[n];
        return s;
    }

    aggregation::SyukeiBook book;
    std::vector<int32_t> out, in;
    int32_t outTotal = 0, inTotal = 0;
};

TEST_F(ZennenTest, AYearWithoutStartFileOrRecordHasNoData) {
    // The listed files exist once for each fiscal year, while the credit file checked after them
    // does not.
    for (int16_t n : {data::kFileSuitou, data::kFileBunkat, data::kFileKyuyoKingaku,
                      data::kFileStart, data::kFileYosan, data::kFileZan})
        EXPECT_TRUE(data::IsPerYearFile(n)) << n;
    EXPECT_FALSE(data::IsPerYearFile(data::kFileCredit));
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 5, 1), .amount = 100});
    const Snapshot before = snapshot();
    driver.expectBox(1, "前年度データがありません");
    EXPECT_FALSE(book.FncZennenSyukei(out, in, outTotal, inTotal));
    // The refusal must restore the state too, not only a successful run.
    EXPECT_EQ(snapshot(), before);

    // A start file that holds another year's record only.
    previousYear(2000, day(2001, 4, 1), {});
    EXPECT_EQ(snapshot(), before);
    driver.expectBox(1, "前年度データがありません");
    EXPECT_FALSE(book.FncZennenSyukei(out, in, outTotal, inTotal));
    EXPECT_EQ(snapshot(), before);

    // The open year still reads as before.
    aggregation::SyukeiHimoku(day(2002, 4, 1), day(2003, 3, 31), aggregation::ModuleCategoryLists(),
                              shell::gSyukeiMode, out, in, outTotal, inTotal,
                              aggregation::gKyuyoMeisaiTbl, aggregation::gKyuyoMeisaiCnt);
    // Only the line of May 2002 counts, written before either attempt.
    EXPECT_EQ(outTotal, 100);
}

TEST_F(ZennenTest, ThePreviousYearRunsFromItsOwnStartDay) {
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 5, 1), .amount = 100});
    // The year runs from 25 April 2001 to 24 April 2002. The lines of 1 and 4,000 lie one day
    // outside at either end, while 20 and 300 lie on the first and last day, so the total is 320.
    // Each amount has its own decimal place, so a line wrongly counted can be read from the sum.
    previousYear(2001, day(2001, 4, 25),
                 {{.kind = 1, .code1 = 1, .date = day(2001, 4, 24), .amount = 1},
                  {.kind = 1, .code1 = 1, .date = day(2001, 4, 25), .amount = 20},
                  {.kind = 1, .code1 = 2, .date = day(2002, 4, 24), .amount = 300},
                  {.kind = 1, .code1 = 2, .date = day(2002, 4, 25), .amount = 4000},
                  {.kind = 0, .code1 = 1, .date = day(2001, 6, 25), .amount = 50000}});
    const Snapshot before = snapshot();
    ASSERT_TRUE(book.FncZennenSyukei(out, in, outTotal, inTotal));
    EXPECT_EQ(outTotal, 320);
    EXPECT_EQ(out[1], 20);
    EXPECT_EQ(out[2], 300);
    // The income of June 2001 is totalled apart from the expenses.
    EXPECT_EQ(inTotal, 50000);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(data::gFileState[data::kFileSuitou], data::kStateOpen);
    aggregation::SyukeiHimoku(day(2002, 4, 1), day(2003, 3, 31), aggregation::ModuleCategoryLists(),
                              shell::gSyukeiMode, out, in, outTotal, inTotal,
                              aggregation::gKyuyoMeisaiTbl, aggregation::gKyuyoMeisaiCnt);
    // The same arrays are filled anew: 100 from 2002, with nothing left over from the 320.
    EXPECT_EQ(outTotal, 100);
}

TEST_F(ZennenTest, TheYearRunShowsThePreviousYearOrSaysItHasNone) {
    addLine({.kind = 1, .code1 = 1, .date = day(2002, 5, 1), .amount = 12000});
    open();
    driver.click(w->optKikan(2));
    driver.click(w->opt3(0));
    EXPECT_EQ(cell(0, 0, 2), "前年金額");
    // The choice of comparison alone raises no box; it is the run that finds the year missing.
    driver.expectBox(1, "前年度データがありません");
    driver.click(w->imgToolIcon(5));
    EXPECT_EQ(w->mZenNenNasi, 1);
    // The run still shows the current year although the comparison failed.
    EXPECT_EQ(cell(0, 2, 1), "12,000");
    // Nothing to compare with: the difference stays empty.
    EXPECT_EQ(cell(0, 2, 2), "");
    EXPECT_EQ(cell(0, 2, 3), "");
    EXPECT_EQ(total(0, 3), "");
    EXPECT_EQ(data::gNendo, 2002);

    // The window is unloaded before the previous year's files are written and opened afresh, so
    // the second half does not start from the first run's state.
    w->unload();
    previousYear(2001, day(2001, 4, 1),
                 {{.kind = 1, .code1 = 1, .date = day(2001, 8, 1), .amount = 9000}});
    open();
    driver.click(w->optKikan(2));
    driver.click(w->opt3(0));
    driver.click(w->imgToolIcon(5));
    EXPECT_EQ(w->mZenNenNasi, 0);
    EXPECT_EQ(cell(0, 2, 2), "9,000");
    // The difference is the previous year less the current one, 9,000 - 12,000, so spending more
    // gives a negative number.
    EXPECT_EQ(cell(0, 2, 3), "-3,000");
}

}  // namespace
}  // namespace syukeitest
