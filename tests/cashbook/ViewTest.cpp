// The window: moves between periods and days inside the fiscal year, the
// view switch, the grid fill, and the line check of typed values.
#include <gtest/gtest.h>

#include "platform/base/Format.h"
#include "tests/cashbook/CashFixture.h"

namespace cashtest {
namespace viewtest {
namespace {

constexpr const char* kNendoOut = "年度データの記入期間は";

using ViewTest = WindowTest;

TEST_F(ViewTest, PeriodMovesStopAtTheFiscalYearEdges) {
    cashbook::frmSuitouG& f = open(day(4, 5));
    EXPECT_EQ(f.cboDate(0).listIndex(), 0);
    EXPECT_EQ(f.lblKikanData.caption(), "4/1～4/30");
    driver.expectBox(1, kNendoOut);
    f.cmdMonth_Click(0);
    EXPECT_EQ(f.cboDate(0).listIndex(), 0);
    for (int i = 1; i <= 11; ++i) f.cmdMonth_Click(1);
    EXPECT_EQ(f.cboDate(0).listIndex(), 11);
    EXPECT_EQ(f.mFromDate, day(3, 1));
    EXPECT_EQ(f.mToDate, day(3, 31));
    driver.expectBox(1, kNendoOut);
    f.cmdMonth_Click(1);
    EXPECT_EQ(f.cboDate(0).listIndex(), 11);
}

// The same with the buttons clicked, so that a button left unconnected fails.
TEST_F(ViewTest, ClickedMonthButtonsStopAtTheFiscalYearEdges) {
    cashbook::frmSuitouG& f = open(day(4, 5));
    driver.expectBox(1, kNendoOut);
    driver.click(f.cmdMonth(0));
    EXPECT_EQ(f.cboDate(0).listIndex(), 0);
    for (int i = 1; i <= 11; ++i) driver.click(f.cmdMonth(1));
    EXPECT_EQ(f.cboDate(0).listIndex(), 11);
    EXPECT_EQ(f.mFromDate, day(3, 1));
    EXPECT_EQ(f.mToDate, day(3, 31));
    driver.expectBox(1, kNendoOut);
    driver.click(f.cmdMonth(1));
    EXPECT_EQ(f.cboDate(0).listIndex(), 11);
}

TEST_F(ViewTest, DayMovesStayInTheYearAndClampTheDay) {
    cashbook::frmSuitouG& f = open(day(4, 1), "1");
    EXPECT_EQ(f.mViewMode, 1);
    EXPECT_EQ(f.mFromDate, day(4, 1));
    driver.expectBox(1, kNendoOut);
    f.cmdDay_Click(0);
    EXPECT_EQ(data::gDate, day(4, 1));

    // 31 January, one month on: the last day of February.
    f.cboDate(0).setListIndex(9);
    f.cboDate(1).setListIndex(30);
    EXPECT_EQ(data::gDate, day(1, 31));
    f.cmdMonth_Click(1);
    EXPECT_EQ(data::gDate, day(2, 28));
    EXPECT_EQ(f.cboDate(1).listIndex(), 27);
    EXPECT_EQ(f.mFromDate, day(2, 28));

    // Day 31 in a 30-day month becomes the 30th.
    f.cboDate(0).setListIndex(5);  // September
    f.cboDate(1).setListIndex(30);
    EXPECT_EQ(data::gDate, day(9, 30));

    f.cboDate(0).setListIndex(11);
    f.cboDate(1).setListIndex(30);
    EXPECT_EQ(data::gDate, day(3, 31));
    driver.expectBox(1, kNendoOut);
    f.cmdDay_Click(1);
    EXPECT_EQ(data::gDate, day(3, 31));
}

TEST_F(ViewTest, GridShowsTheLinesAndTheSaveRefusalKeepsTheView) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1200));
    data::SuitouLine deposit = line(d, 2, 2, 2, 5000);
    store(deposit);
    store(line(d, 3, 1, 3, 2147483647));
    cashbook::frmSuitouG& f = open(d);
    // The first free row is current, so it has a line already.
    ASSERT_EQ(f.mLineCnt, 4);
    EXPECT_EQ(f.grdSuitou.rowData(4), 4);
    EXPECT_EQ(f.grdSuitou.rows(), 30);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "1,200");
    EXPECT_EQ(f.grdSuitou.textMatrix(2, ColOf(Item::Syunyu)), "5,000");
    EXPECT_EQ(f.grdSuitou.textMatrix(3, ColOf(Item::Sisyutu)), "#########");
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Hiduke)), "10");
    EXPECT_EQ(f.grdSuitou.row(), 4);

    // An undated line blocks every move; the period stays.
    const int16_t i = 4;
    f.mLines[static_cast<std::size_t>(i)].code1 = 3;
    f.MarkEdited();
    driver.expectBox(1, "日付が記入されていないデータがあります。");
    f.cmdMonth_Click(1);
    EXPECT_EQ(f.cboDate(0).listIndex(), 2);
    EXPECT_EQ(f.mLineCnt, 4);

    // Closing asks the same save: refused, the window stays.
    driver.expectBox(1, "日付が記入されていないデータがあります。");
    EXPECT_FALSE(f.unload());
    EXPECT_TRUE(f.loaded());
    f.mLines[static_cast<std::size_t>(i)].rowState = data::kRowDeleted;
}

// The program opens a ledger before the companion files' subsystem has
// registered them, so they may still be closed when the first day loads.
TEST_F(ViewTest, ALoadReadsTheCompanionsWhenTheLedgerLeftTheirFilesClosed) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1200));
    storeCompanion(d, 1, 0, day(6, 20));
    environment::CloseSuiSub();
    environment::ClosePack();
    cashbook::frmSuitouG& f = open(d, "1");
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Kigen)), " 2002/06/20");
}

// The ledger and date choice and the options are reachable: between the
// tool bar and the grid; the totals lie on the bottom strip.
TEST_F(ViewTest, TheDateBarOptionsAndTotalsHaveTheirPlaces) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    const int32_t barBottom = f.picTool.top() + f.picTool.height();
    for (const forms::Control* c : std::initializer_list<const forms::Control*>{
             &f.cmbKSel, &f.cboDate(0), &f.cboDate(1), &f.cmdMonth(0), &f.cmdMonth(1), &f.cmdDay(0),
             &f.cmdDay(1), &f.lblKikanData, &f.cmdSuitouRedraw, &f.optKikan(1), &f.lblKikan(1),
             &f.lblInputMode(0), &f.lblKoumoku(2), &f.lblSuitouSyukei}) {
        EXPECT_GT(c->width(), 0) << c->name();
        EXPECT_GE(c->top(), barBottom) << c->name();
        EXPECT_LE(c->top() + c->height(), f.grdSuitou.top()) << c->name();
    }
    const forms::Control& strip = f.p(1);
    for (const forms::Control* c : std::initializer_list<const forms::Control*>{
             &f.lbl(0), &f.lblInSum, &f.lbl(1), &f.lblOutSum, &f.lbl(2), &f.lblZandaka}) {
        EXPECT_GE(c->top(), strip.top()) << c->name();
        EXPECT_LE(c->top() + c->height(), strip.top() + strip.height()) << c->name();
    }
}

TEST_F(ViewTest, CheckCellValueTable) {
    storeCard(1, 15, 2, 27);
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    store(line(d, 2, 1, 3, 2000, 1));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_EQ(f.mLineCnt, 3);
    struct Case {
        Item item;
        int16_t line;
        const char* text;
        const char* shown;
        const char* box;
    };
    const Case cases[] = {
        {Item::Kounyu, 1, "1,500", "1,500", nullptr},
        {Item::Kounyu, 1, "-3", "", nullptr},
        {Item::Kounyu, 1, "", "", nullptr},
        {Item::Sisyutu, 1, "-500", "-500", nullptr},
        {Item::Sisyutu, 2, "-500", "", "クレジット利用にはマイナスは入力できません。"},
        {Item::Sisyutu, 1, "", "", nullptr},
        // The calculator takes ten digits: beyond the amount, refused and kept.
        {Item::Sisyutu, 1, "9999999999", "", "入力できる数値の範囲を超えています。"},
        {Item::Sisyutu, 1, "12abc", "", "正しい数字を入力してください。"},
        {Item::PackSu, 1, "1200", "1,200", nullptr},
        {Item::PackSu, 1, "2147483648", "1,200", "入力できる数値の範囲を超えています。"},
        {Item::PackSu, 1, "0", "", nullptr},
        {Item::Bikou, 1, "abc", "abc", nullptr},
        {Item::Hiduke, 1, "0", "", nullptr},
        // Refused, the cell shows the line's date again rather than nothing.
        {Item::Hiduke, 1, "31", "10", "度の日付ではありません。"},
        {Item::Hiduke, 1, "12", "12", nullptr},
        {Item::Tuki, 1, "13", "6", "度の日付ではありません。"},
    };
    for (const Case& c : cases) {
        if (c.box != nullptr) driver.expectBox(1, c.box);
        EXPECT_EQ(f.CheckCellValue(ColOf(c.item), c.line, c.text), c.shown) << c.text;
    }
    EXPECT_EQ(f.mLines[1].quantity, 0);
    EXPECT_EQ(f.mLines[1].amount, 0);
    EXPECT_EQ(f.mLines[2].amount, 2000);
    EXPECT_EQ(f.mSubLines[1].containers, 1200);
    EXPECT_EQ(f.mLines[1].date, day(6, 12));
    EXPECT_EQ(f.mLines[1].seqNo, 0);
    EXPECT_EQ(f.mChanged, 1);

    // A card line's one payment follows its new amount; a new date keeps the
    // number and moves the due date to the new date's cycle.
    EXPECT_EQ(f.CheckCellValue(ColOf(Item::Sisyutu), 2, "3000"), "3,000");
    const int16_t plan = f.mLines[2].bunkatuNo;
    ASSERT_GT(plan, 0);
    EXPECT_EQ(f.mBunkatuTbl[static_cast<std::size_t>(plan)].amounts, std::vector<int32_t>{3000});
    EXPECT_EQ(f.mBunkatuTbl[static_cast<std::size_t>(plan)].dates[0], day(7, 27));
    f.grdSuitou.setTextMatrix(f.RowOfLine(2), ColOf(Item::Tuki), "6");
    EXPECT_EQ(f.CheckCellValue(ColOf(Item::Hiduke), 2, "20"), "20");
    EXPECT_EQ(f.mLines[2].seqNo, 2);
    EXPECT_EQ(f.mBunkatuTbl[static_cast<std::size_t>(plan)].dates[0], day(8, 27));

    // Saved: the moved card line gets a new number on its new day.
    int16_t cancel = 0;
    EXPECT_EQ(f.SuitoHozon(cancel), 0);
    ASSERT_EQ(storedDay(day(6, 20)).size(), 1u);
    EXPECT_EQ(instalments(day(6, 20), storedDay(day(6, 20))[0].seqNo).size(), 1u);
}

// A month after a smaller one: its first lines fill the room the smaller
// month left and the rest follow; a smaller month after it again. Every line
// keeps its place, its name and its account, and every row shows its line.
TEST_F(ViewTest, MonthsOfDifferentSizesKeepEveryLineInOrder) {
    storeHimoku(1, 3, "かいもの", 1);
    storeHimoku(1, 4, "外食", 2);
    data::gKouzaBlk.Rec = data::KouzaRec{};
    data::gKouzaBlk.Rec.code = 1;
    data::gKouzaBlk.Rec.name.fill(' ');
    const std::string account = rt::toCp932("ふつう預金");
    std::copy(account.begin(), account.end(), data::gKouzaBlk.Rec.name.begin());
    data::gKouzaBlk.KeyNo = 1;
    data::gKouzaBlk.DataLen = 147;
    data::WriteKouza();
    ASSERT_EQ(data::gBtrStat, 0);
    store(line(day(5, 3), 1, 1, 3, 10));
    store(line(day(5, 9), 1, 1, 4, 20));
    constexpr int kJune = 45;
    for (int n = 1; n <= kJune; ++n) {
        data::SuitouLine l = line(day(6, 1 + n % 28), static_cast<int16_t>(n), 1,
                                  static_cast<int16_t>(3 + n % 2), 1000 + n);
        if (n % 5 == 0) l.kouzaCode = 1;
        store(l);
    }
    cashbook::frmSuitouG& f = open(day(5, 10));
    ASSERT_EQ(f.mLineCnt, 3);

    f.cmdMonth_Click(1);
    ASSERT_EQ(f.mLineCnt, kJune + 1);
    for (int32_t row = 1; row <= kJune; ++row) {
        const data::SuitouLine& l = f.mLines[static_cast<std::size_t>(row)];
        if (row > 1) {
            const data::SuitouLine& before = f.mLines[static_cast<std::size_t>(row - 1)];
            EXPECT_LE(before.date, l.date) << row;
        }
        const int n = l.amount - 1000;
        EXPECT_EQ(l.seqNo, n) << row;
        EXPECT_EQ(rt::Trim(l.himokuName), n % 2 == 0 ? "かいもの" : "外食") << row;
        EXPECT_EQ(rt::Trim(l.kouzaName), n % 5 == 0 ? "ふつう預金" : "") << row;
        EXPECT_EQ(f.mSeqDates[static_cast<std::size_t>(row)], l.date) << row;
        EXPECT_EQ(f.grdSuitou.rowData(row), row);
        EXPECT_EQ(f.grdSuitou.textMatrix(row, ColOf(Item::Sisyutu)),
                  rt::Format(l.amount, "###,###,##0"));
        EXPECT_EQ(f.grdSuitou.textMatrix(row, ColOf(Item::Kouza)), rt::Trim(l.kouzaName));
    }

    f.cmdMonth_Click(0);
    ASSERT_EQ(f.mLineCnt, 3);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Himoku)), "かいもの");
    EXPECT_EQ(f.grdSuitou.textMatrix(2, ColOf(Item::Sisyutu)), "20");
}

// A month of more lines than a 16-bit index holds: every row shows its own
// line, a typed date finds the row of a line past the 16-bit range, and the
// save keeps the use-by date given to such a line.
TEST_F(ViewTest, AMonthOfMoreThan32767LinesShowsAndKeepsEveryLine) {
    constexpr int32_t kDays = 30, kPerDay = 1100, kLines = kDays * kPerDay;
    ASSERT_EQ(btr::beginTransaction(), btr::kOk);
    for (int32_t d = 0; d < kDays; ++d)
        for (int32_t n = 1; n <= kPerDay; ++n)
            store(line(day(6, 1) + d, static_cast<int16_t>(n), 1, 3, d * kPerDay + n));
    ASSERT_EQ(btr::endTransaction(), btr::kOk);
    storeCompanion(day(6, 30), kPerDay, 0, day(7, 10));

    cashbook::frmSuitouG& f = open(day(6, 30));
    ASSERT_EQ(f.mLineCnt, kLines + 1) << "the lines and the free line of the current row";
    for (int32_t row : {1, 32767, 32768, kLines}) {
        EXPECT_EQ(f.grdSuitou.rowData(row), row);
        EXPECT_EQ(f.grdSuitou.textMatrix(row, ColOf(Item::Sisyutu)),
                  rt::Format(row, "###,###,##0"));
    }
    EXPECT_EQ(f.grdSuitou.textMatrix(kLines, ColOf(Item::Kigen)), " 2002/07/10");
    EXPECT_EQ(f.RowOfLine(kLines), kLines);

    EXPECT_EQ(f.CheckCellValue(ColOf(Item::Hiduke), kLines, "29"), "29");
    EXPECT_EQ(f.mLines[kLines].date, day(6, 29));
    f.mSubLines[kLines].useByDate = day(7, 20);
    f.MarkEdited();
    int16_t cancel = 0;
    ASSERT_EQ(f.SuitoHozon(cancel), 0);
    const auto moved = storedDay(day(6, 29));
    ASSERT_EQ(moved.size(), static_cast<std::size_t>(kPerDay) + 1);
    std::vector<data::SuitouLine> lines(2);
    lines[1] = line(day(6, 29), moved.back().seqNo, 1, 3, 0);
    std::vector<data::SuitouSubLine> subs;
    data::ReadEntrySuiSub(lines, subs, 1);
    EXPECT_EQ(subs[1].useByDate, day(7, 20));
}

}  // namespace
}  // namespace viewtest
}  // namespace cashtest
