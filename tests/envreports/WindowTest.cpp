// The aggregation window on a ledger with two fiscal years: what each kind
// shows against the previous year, that a kind is read once, the sources of
// the totals kept in the option file, the links of the purchase rows, and
// closing.
#include <gtest/gtest.h>

#include "data/basFileCreate.h"
#include "data/basSuitouFile.h"
#include "platform/base/Date.h"
#include "shell/basModalShow.h"
#include "tests/envreports/SyukeiFixture.h"
#include "tests/support/SealedFolder.h"

namespace {

using envreports::frmKankyoSyukei;

class WindowTest : public syukeitest::TwoYearTest {
  protected:
    static std::string ini(const char* key) {
        return ini::ReadIniStr("環境集計ｵﾌﾟｼｮﾝ", key, "none", 256, shell::gSuitouIni);
    }
};

struct Cell {
    int r, c;
    const char* text;
};

void expectCells(const forms::FlexGrid& g, std::initializer_list<Cell> cells) {
    for (const Cell& x : cells)
        EXPECT_EQ(g.textMatrix(x.r, x.c), x.text) << g.name() << "(" << x.r << ", " << x.c << ")";
}

TEST_F(WindowTest, EachKindShowsThisYearAgainstThePreviousOne) {
    frmKankyoSyukei& w = openWindow();
    // The buttons along the foot lie inside the window.
    EXPECT_EQ(w.scaleHeight(), 6555);
    EXPECT_EQ(w.scaleWidth(), 10515);
    EXPECT_EQ(w.MonthCnt(), 12);
    EXPECT_EQ(w.Grid1(0).textMatrix(0, 1), "4月");
    EXPECT_TRUE(w.imgSubToolIcon(0).visible());
    driver.click(w.opt(1));
    EXPECT_FALSE(w.imgSubToolIcon(0).visible());
    EXPECT_EQ(w.lblPackName.caption(), "【 牛乳 】");
    // May 3 and June 2 this year, May 1 last year; CO2 0.4 a unit, no
    // nitrogen coefficient.
    expectCells(w.Grid1(0), {{1, 0, " 購入量(本)"},
                             {1, 1, "0"},
                             {1, 2, "3"},
                             {1, 3, "2"},
                             {2, 2, "1"},
                             {4, 2, "300"},
                             {5, 2, "100"},
                             {7, 2, "1"},
                             {7, 1, "0"},
                             {10, 2, ""}});
    expectCells(w.Grid1(1),
                {{1, 0, "5"}, {2, 0, "1"}, {4, 0, "500"}, {7, 0, "2"}, {10, 0, "係数未登録"}});

    driver.click(w.opt(2));
    // 10 large of 0.25 kg and 3 medium of 0.5 kg: 4 kg, CO2 2, nitrogen 0.4.
    expectCells(w.Grid2(0), {{1, 1, "10"},
                             {2, 1, "3"},
                             {3, 1, "7"},
                             {5, 1, "4"},
                             {6, 1, "1"},
                             {8, 1, "2"},
                             {11, 1, "0"},
                             {1, 2, "0"}});
    expectCells(w.Grid2(1), {{1, 0, "10"}, {3, 0, "7"}, {5, 0, "4"}, {6, 0, "1"}});

    driver.click(w.opt(3));
    EXPECT_EQ(w.lblPackName.caption(), "【 缶 】");
    expectCells(w.Grid3(0),
                {{1, 2, "30"}, {3, 2, "3"}, {6, 2, "10"}, {7, 2, "7"}, {11, 2, "4"}, {13, 2, "0"}});
    driver.selectItem(w.List3, 1);
    expectCells(w.Grid3(0), {{1, 2, "0"}, {3, 2, ""}, {6, 2, "0"}});
    expectCells(w.Grid3(1), {{3, 0, "係数未定義"}, {4, 0, "係数未定義"}});
    EXPECT_EQ(data::gNendo, 2002);
}

// A packaging kind's grid stops at its own records where the next kind's
// follow on the same days, in both sources and both years.
TEST_F(WindowTest, AKindTakesOnlyItsOwnRecordsWhereTheNextKindFollows) {
    bought(day(5, 1), 3, 2, 12);
    packDay(day(5, 2), 2, 5, 1);
    packDay(day(6, 1), 2, 8, 0);
    {
        data::NendoSwitch previous(2001);
        environment::OpenDust2();
        packDay(lastYear(5, 2), 2, 9, 9);
    }
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(3));
    expectCells(w.Grid3(0), {{1, 2, "30"},
                             {6, 2, "10"},
                             {7, 2, "7"},
                             {11, 2, "4"},
                             {12, 2, "0"},
                             {6, 3, "0"},
                             {11, 3, "0"}});
    expectCells(w.Grid3(1), {{1, 0, "30"}, {6, 0, "10"}, {7, 0, "7"}, {11, 0, "4"}, {12, 0, "0"}});
    driver.selectItem(w.List3, 1);
    expectCells(w.Grid3(0), {{1, 2, "12"}, {6, 2, "5"}, {6, 3, "8"}, {11, 2, "1"}, {7, 2, "9"}});
}

TEST_F(WindowTest, TotalsAddTheShownValuesOfTheTickedSources) {
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(4));
    forms::FlexGrid& g = w.Grid4(0);
    EXPECT_EQ(g.textMatrix(1, 1), "2.00");
    EXPECT_EQ(g.textMatrix(2, 1), "0.40");
    EXPECT_EQ(g.textMatrix(4, 0), envreports::Name20("牛乳") + " ＣＯ2");
    EXPECT_EQ(g.textMatrix(4, 2), "1.20");
    EXPECT_EQ(g.textMatrix(5, 2), "0");
    EXPECT_EQ(g.textMatrix(7, 0), envreports::Name20("缶") + " ＣＯ2");
    EXPECT_EQ(g.textMatrix(7, 2), "3.00");
    EXPECT_EQ(g.textMatrix(8, 2), "0");
    EXPECT_EQ(g.rows(), 20);
    expectCells(w.Grid4(2), {{1, 1, "2.00"}, {1, 2, "4.20"}, {1, 3, "0.80"}, {2, 1, "0.40"}});
    expectCells(w.Grid4(3), {{1, 0, "7.00"}, {2, 0, "0.40"}});
    // The diary's figures instead of the purchases' for the packaging.
    driver.click(w.S4Opt(1));
    EXPECT_EQ(g.textMatrix(7, 2), "1.40");
    EXPECT_EQ(w.Grid4(2).textMatrix(1, 2), "2.60");
    // Without raw garbage the purchases move up.
    driver.click(w.chk(0));
    EXPECT_EQ(g.textMatrix(1, 0), envreports::Name20("牛乳") + " ＣＯ2");
    EXPECT_EQ(w.Grid4(3).textMatrix(2, 0), "0");
    driver.click(w.chk(2));
    EXPECT_FALSE(w.S4Opt(0).enabled());
    w.unload();
    EXPECT_EQ(ini("生ごみ"), "0");
    EXPECT_EQ(ini("購入量より"), "1");
    EXPECT_EQ(ini("家庭ごみ"), "0");
    EXPECT_EQ(ini("家庭ごみｵﾌﾟｼｮﾝ"), "1");
}

// Three packaging kinds whose records lie side by side, on the year's first
// and last days among them: each kind's row takes its own records only, in
// the month each was made, from the purchases or from the diary.
TEST_F(WindowTest, TotalsTakeEachPackagingKindsOwnRecordsByMonth) {
    setting({environment::kPackKind, 3, "びん", "本", 1.0f});
    const int32_t first = day(4, 1);
    const int32_t last = rt::DateSerial(2003, 3, 31);
    bought(first, 3, 3, 2);
    bought(day(5, 1), 4, 3, 1);
    bought(day(5, 20), 1, 3, 5);
    bought(last, 1, 1, 10);
    packDay(first, 3, 1, 1);
    packDay(day(5, 2), 3, 0, 3);
    packDay(last, 3, 2, 0);
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(4));
    const forms::FlexGrid& months = w.Grid4(0);
    const forms::FlexGrid& years = w.Grid4(1);
    ASSERT_EQ(months.textMatrix(9, 0), envreports::Name20("びん") + " ＣＯ2");
    // The purchases: 缶 30 in May and 10 on the last day at 0.1; びん 2, 6.
    expectCells(months, {{7, 1, "0"},
                         {7, 2, "3.00"},
                         {7, 12, "1.00"},
                         {8, 2, "0"},
                         {9, 1, "2.00"},
                         {9, 2, "6.00"},
                         {9, 12, "0"}});
    expectCells(years, {{7, 0, "4.00"}, {8, 0, "0"}, {9, 0, "8.00"}});
    // The diary: 缶 10 and 4 in May; びん 2 on the first day, 3 in May, 2 on the last.
    driver.click(w.S4Opt(1));
    expectCells(months,
                {{7, 2, "1.40"}, {7, 12, "0"}, {9, 1, "2.00"}, {9, 2, "3.00"}, {9, 12, "2.00"}});
    expectCells(years, {{7, 0, "1.40"}, {9, 0, "7.00"}});
}

TEST_F(WindowTest, AKindIsReadAtItsFirstSelectionOnly) {
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(4));
    EXPECT_EQ(w.SyuruiFlg(2), 1);
    driver.click(w.opt(3));
    // Figures stored now reach neither the held kinds nor the held totals.
    diaryDay(day(4, 11), 100, 0, 0);
    packDay(day(5, 3), 1, 50, 0);
    driver.click(w.opt(1));
    driver.click(w.opt(3));
    driver.click(w.opt(2));
    EXPECT_EQ(w.Grid3(0).textMatrix(6, 2), "10");
    EXPECT_EQ(w.Grid2(0).textMatrix(1, 1), "10");
    EXPECT_EQ(data::gNendo, 2002);
    // The current year's files are open again after the previous year's pass.
    diaryDay(day(4, 12), 1, 0, 0);
}

TEST_F(WindowTest, OptionsAreWrittenOnlyAfterTheTotalsWereShown) {
    {
        frmKankyoSyukei& w = openWindow();
        driver.click(w.opt(2));
        w.unload();
        EXPECT_EQ(ini("生ごみ"), "none");
    }
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(4));
    EXPECT_EQ(w.chk(0).value(), 1);
    EXPECT_TRUE(w.S4Opt(0).value());
    w.unload();
    EXPECT_EQ(ini("生ごみ"), "1");
    EXPECT_EQ(ini("購入量より"), "1");
    EXPECT_EQ(ini("家庭ごみ"), "1");
    EXPECT_EQ(ini("家庭ごみｵﾌﾟｼｮﾝ"), "0");
}

TEST_F(WindowTest, HouseholdGarbageOffDisablesItsSources) {
    ini::WriteIniStr("環境集計ｵﾌﾟｼｮﾝ", "家庭ごみ", "0", shell::gSuitouIni);
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(4));
    EXPECT_EQ(w.chk(2).value(), 0);
    EXPECT_FALSE(w.S4Opt(0).enabled());
    EXPECT_EQ(w.Grid4(0).textMatrix(7, 0), "");
    driver.click(w.chk(2));
    EXPECT_TRUE(w.S4Opt(1).enabled());
    EXPECT_EQ(w.Grid4(0).textMatrix(7, 2), "3.00");
}

TEST_F(WindowTest, PickedRowsAreSummedAndPackedToTheTop) {
    frmKankyoSyukei& w = openWindow();
    forms::FlexGrid& g = w.Grid0(0);
    auto link = [&](int row, std::string name, int16_t code, std::string unit) {
        g.select(row, 0);
        driver.dblClick(g);
        if (name.empty()) return;
        int16_t syori = 0, flg = 1, c0 = code, c1 = 0, c2 = 0, pack = 0, pull = 0;
        w.TekiyouNotify(syori, name, flg, c0, c1, c2, unit, pack, pull);
    };
    link(3, "食品", 3, "本");
    link(1, "雑貨", 9, "個");
    link(2, "", 0, "");
    // A pick without a unit leaves the row as it was.
    g.select(1, 0);
    driver.expectBox(1, "単位が設定されていません。");
    {
        std::string name = "他", unit = " ";
        int16_t syori = 0, flg = 1, c0 = 4, c1 = 0, c2 = 0, pack = 0, pull = 0;
        w.TekiyouNotify(syori, name, flg, c0, c1, c2, unit, pack, pull);
    }
    EXPECT_EQ(g.textMatrix(1, 0), "雑貨(個)");
    for (int pass = 0; pass < 2; ++pass) {
        driver.click(w.imgSubToolIcon(0));
        EXPECT_EQ(g.textMatrix(1, 0), "雑貨(個)");
        EXPECT_EQ(g.textMatrix(2, 0), "食品(本)");
        EXPECT_EQ(g.textMatrix(3, 0), "");
        EXPECT_EQ(g.textMatrix(2, 2), "3");
        EXPECT_EQ(w.Grid0(1).textMatrix(2, 0), "5");
        EXPECT_EQ(g.textMatrix(1, 1), "0");
    }
}

TEST_F(WindowTest, ADoubleClickOnARowsLabelLinksThatRow) {
    frmKankyoSyukei& w = openWindow();
    forms::FlexGrid& g = w.Grid0(0);
    // On a month cell nothing opens.
    const forms::CellBox month = g.cellRect(2, 3);
    driver.dblClick(g, month.left + 60, month.top + 60);
    const forms::CellBox label = g.cellRect(2, 0);
    driver.dblClick(g, label.left + 60, label.top + 60);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 0);
    std::string name = "食品", unit = "本";
    int16_t syori = 0, flg = 1, c0 = 3, c1 = 0, c2 = 0, pack = 0, pull = 0;
    w.TekiyouNotify(syori, name, flg, c0, c1, c2, unit, pack, pull);
    EXPECT_EQ(g.textMatrix(2, 0), "食品(本)");
    driver.click(w.imgSubToolIcon(0));
    EXPECT_EQ(g.textMatrix(1, 0), "食品(本)");
    EXPECT_EQ(w.Grid0(1).textMatrix(1, 0), "5");
}

TEST_F(WindowTest, TheSixteenthLinkAddsARow) {
    frmKankyoSyukei& w = openWindow();
    forms::FlexGrid& g = w.Grid0(0);
    for (int i = 1; i <= 16; ++i) {
        g.select(i, 0);
        driver.dblClick(g);
        EXPECT_EQ(g.rows(), i < 16 ? 18 : 19) << i;
    }
    EXPECT_EQ(w.Grid0(1).rows(), 19);
}

TEST_F(WindowTest, PreviousYearRowsAreShadedInEveryMonth) {
    frmKankyoSyukei& w = openWindow();
    constexpr forms::Color kShade = 0xC0FFFF;
    struct Row {
        const forms::FlexGrid& grid;
        int row;
        bool shaded;
    };
    const Row rows[] = {{w.Grid1(0), 2, true},  {w.Grid1(0), 1, false},  {w.Grid2(0), 12, true},
                        {w.Grid3(0), 14, true}, {w.Grid3(0), 13, false}, {w.Grid4(2), 0, true},
                        {w.Grid4(2), 2, true}};
    for (const Row& x : rows)
        for (int c = 1; c <= w.MonthCnt(); ++c)
            EXPECT_EQ(x.grid.model().cellInt(forms::CellProp::BackColor, x.row, c) == kShade,
                      x.shaded)
                << x.grid.name() << "(" << x.row << ", " << c << ")";
    EXPECT_EQ(w.Grid1(1).model().cellInt(forms::CellProp::BackColor, 11, 0), kShade);
}

TEST_F(WindowTest, MonthGridsFollowTheBarsBesideAndBelowThem) {
    frmKankyoSyukei& w = openWindow();
    forms::FlexGrid& months = w.Grid0(0);
    months.setRows(40);
    w.Grid0(1).setRows(40);
    w.Grid0(1).userScroll(10, 0);
    EXPECT_EQ(months.topRow(), 10);
    // Its own horizontal bar moves the months but keeps the rows in step.
    months.userScroll(3, 5);
    EXPECT_EQ(months.topRow(), 10);
    EXPECT_EQ(months.leftCol(), 5);

    driver.click(w.opt(4));
    forms::FlexGrid& sources = w.Grid4(0);
    w.Grid4(1).userScroll(4, 0);
    const int32_t top = w.Grid4(1).topRow();
    EXPECT_GT(top, 1);
    EXPECT_EQ(sources.topRow(), top);
    w.Grid4(2).userScroll(0, 6);
    EXPECT_GT(w.Grid4(2).leftCol(), 1);
    EXPECT_EQ(sources.leftCol(), w.Grid4(2).leftCol());
    EXPECT_EQ(sources.topRow(), top);

    // Back at the picked rows, the months start again from the first.
    driver.click(w.opt(0));
    EXPECT_EQ(months.leftCol(), 1);
    EXPECT_EQ(months.topRow(), 10);
}

TEST_F(WindowTest, ClosingIsRefusedUnderAMessageBox) {
    frmKankyoSyukei& w = openWindow();
    int16_t cancel = 0;
    shell::SetModalFlag(1);
    w.FrmUnLoad(cancel);
    shell::SetModalFlag(0);
    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(w.loaded());
    w.FrmUnLoad(cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(w.loaded());
}

// A kind read first while the ledger folder refuses writes: the first file
// it opens cannot be written, and the fatal path's box says so. After its OK
// the program has ended right there: the kind's figures are not drawn, and
// nothing else is shown.
class RefusedFolderTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedFolderTest, AKindThatMeetsTheFatalPathEndsTheProgramThere) {
    frmKankyoSyukei& w = openWindow();
    const int kind = GetParam();
    data::CloseSuiSub();
    environment::CloseDust1();
    environment::CloseDust2();
    testsupport::SealedFolder folder(data::gKakeiboPath);
    if (!folder.sealed()) GTEST_SKIP() << "no way here to keep a folder from taking files";
    driver.expectBox(forms::kOK, "書き込みできません");
    driver.click(w.opt(static_cast<int16_t>(kind)));
    folder.open();
    EXPECT_EQ(driver.endCode(), 1) << "the program went on after the box";
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "one box, the fatal path's";
    EXPECT_EQ(w.SyuruiFlg(static_cast<int16_t>(kind)), 0) << "the kind was shown after the end";
    data::ResetFatalEnd();
}

INSTANTIATE_TEST_SUITE_P(WindowTest, RefusedFolderTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
