// Options and column settings of the cash book through "suitou.ini".
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/ini/Ini.h"
#include "shell/basSkinImages.h"
#include "tests/cashbook/CashFixture.h"
#include "tests/support/FileSizeCap.h"

namespace cashtest {
namespace optionstest {
namespace {

// Checks that what the user sets in the cash book window reaches the settings file, and that the
// grid and the option pictures follow. A click or a resize writes the file, and the tests read the
// entry back from there as well as looking at the window, so the two can't drift apart unnoticed.
// Closing with unsaved edits and jumping to a search hit are covered here too.
class OptionsTest : public WindowTest {
  protected:
    // The column settings are global and outlive the window, so without this reset a column hidden
    // or widened in one test would still be so in the next.
    ~OptionsTest() override { cashbook::gSuitouCols() = cashbook::DefaultSuitouCols(); }
    // Reads the file afresh on each call. An entry has the form name, width, then 1 for shown or 0
    // for hidden: "購入量,6:0" is a hidden column that keeps its width of 6.
    std::string item(int n) {
        return ini::ReadIniStr("出納帳", "項目" + std::to_string(n), "", 128, shell::gSuitouIni);
    }
};

TEST_F(OptionsTest, ColumnGroupsFlipTheirItemsAndTheGridFollows) {
    cashbook::frmSuitouG& f = open(day(6, 1));
    EXPECT_GT(f.grdSuitou.colWidth(ColOf(Item::Kounyu)), 0);
    // Group 0 holds items 9 and 10. Item 3 is checked as one outside the group that must stay
    // shown.
    f.chkKoumoku_Click(0);
    EXPECT_EQ(item(9), "購入量,6:0");
    EXPECT_EQ(item(10), "単位,9:0");
    EXPECT_EQ(item(3), "費目,9:1");
    EXPECT_EQ(f.grdSuitou.colWidth(ColOf(Item::Kounyu)), 0);
    EXPECT_EQ(f.grdSuitou.colWidth(ColOf(Item::Tani)), 0);
    EXPECT_EQ(f.chkKoumoku(0).picture().source, shell::SkinFolder() + "optoff.png");

    // 単位 shown again by hand: the next toggle flips each item on its own.
    ASSERT_TRUE(ini::WriteIniStr("出納帳", "項目10", "単位,5:1", shell::gSuitouIni));
    // The width of 5 written by hand survives the toggle, so the click works from the file and not
    // from values the window kept. With one of the two items still hidden, the option keeps its
    // off picture.
    f.chkKoumoku_Click(0);
    EXPECT_EQ(item(9), "購入量,6:1");
    EXPECT_EQ(item(10), "単位,5:0");
    EXPECT_EQ(f.chkKoumoku(0).picture().source, shell::SkinFolder() + "optoff.png");

    // A window opened later reads the same settings.
    f.unload();
    cashbook::frmSuitouG& g = open(day(6, 1));
    EXPECT_GT(g.grdSuitou.colWidth(ColOf(Item::Kounyu)), 0);
    EXPECT_EQ(g.grdSuitou.colWidth(ColOf(Item::Tani)), 0);
}

TEST_F(OptionsTest, AColumnGroupTheDiskCannotHoldWholeLeavesTheFileAndTheGridAsTheyWere) {
    cashbook::frmSuitouG& f = open(day(6, 1));
    // No column is in the file yet, so each one written makes it grow, and
    // the disk fills after the first.
    const std::string before = "[x]\r\ny=1\r\n";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the click. Binary mode keeps the line ends exactly as given for the comparison below.
    std::ofstream(shell::gSuitouIni, std::ios::binary | std::ios::trunc) << before;
    driver.expectBox(forms::kOK, "項目表示の設定を保存できませんでした。");
    {
        // The 24 bytes of room are too few for the entries of both columns. The cap's scope covers
        // just the click, and the file is read back after it.
        const testsupport::FileSizeCap cap(before.size() + 24);
        ASSERT_TRUE(cap.set());
        f.chkKoumoku_Click(0);
    }
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    std::ifstream in(shell::gSuitouIni, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    // The column must still be visible: a failed save may not leave the grid ahead of the file.
    EXPECT_GT(f.grdSuitou.colWidth(ColOf(Item::Kounyu)), 0);
}

TEST_F(OptionsTest, ColumnWidthsChangedWithTheMouseAreStoredAndRefusedWhenTooWide) {
    data::gNarabiTotal = 0;
    cashbook::frmSuitouG& f = open(day(6, 1));
    const int32_t col = ColOf(Item::Bikou);
    int16_t cancel = 0;
    // These three calls imitate a drag in the order the grid reports it: notice before, new width,
    // notice after.
    f.grdSuitou.BeforeUserResize(0, col, cancel);
    f.grdSuitou.setColWidth(col, 20 * 90 + 120);
    f.grdSuitou.AfterUserResize(0, col);
    // The file holds the width in units of 90 after a fixed 120 is taken off: (1920 - 120) / 90 =
    // 20.
    EXPECT_EQ(item(8), "備考,20:1");

    const int32_t before = f.grdSuitou.colWidth(col);
    f.grdSuitou.BeforeUserResize(0, col, cancel);
    f.grdSuitou.setColWidth(col, 25001);
    driver.expectBox(1, "１つの項目の幅が大きすぎます。");
    f.grdSuitou.AfterUserResize(0, col);
    EXPECT_EQ(f.grdSuitou.colWidth(col), before);
    EXPECT_EQ(item(8), "備考,20:1");

    // The column settings window's notice lays the grid out from the file.
    f.PosNotify();
    EXPECT_EQ(f.grdSuitou.colWidth(col), 20 * 90 + 120);
}

// The same through the grid's own resize, which the pointer's drag drives.
TEST_F(OptionsTest, ColumnWidthsDraggedOnTheGridAreStoredAndRefusedWhenTooWide) {
    data::gNarabiTotal = 0;
    cashbook::frmSuitouG& f = open(day(6, 1));
    const int32_t col = ColOf(Item::Bikou);
    f.grdSuitou.userResizeColumn(col, 20 * 90 + 120);
    EXPECT_EQ(f.grdSuitou.colWidth(col), 20 * 90 + 120);
    EXPECT_EQ(item(8), "備考,20:1");
    driver.expectBox(1, "１つの項目の幅が大きすぎます。");
    // The refused width is undone inside this call, so the grid is back at 1920 when it returns.
    f.grdSuitou.userResizeColumn(col, 25001);
    EXPECT_EQ(f.grdSuitou.colWidth(col), 20 * 90 + 120);
    EXPECT_EQ(item(8), "備考,20:1");
}

TEST_F(OptionsTest, InputModeIsStoredAndLeavesTheCalculatorAsItWas) {
    cashbook::frmSuitouG& f = open(day(6, 1));
    for (const int16_t calc : {1, 0}) {
        // Set while the window is already open, and differently in each pass, so the picture
        // checks at the end show that the mode clicks bring the edit icons in line with the flag
        // without altering it.
        shell::gCalcFlg = calc;
        f.optInputMode_Click(1);
        EXPECT_EQ(shell::GetIniInputMode(), "1");
        EXPECT_EQ(f.inputMode(), 1);
        EXPECT_EQ(f.optInputMode(1).picture().source, shell::SkinFolder() + "opton.png");
        f.optInputMode_Click(0);
        EXPECT_EQ(shell::GetIniInputMode(), "0");
        EXPECT_EQ(shell::gCalcFlg, calc);
        EXPECT_EQ(f.imgEditT(0).visible(), calc == 1) << calc;
        EXPECT_EQ(f.imgEditF(0).visible(), calc == 0) << calc;
    }
}

TEST_F(OptionsTest, ToolIconsHoverAndTheCloseIconStopsWhenTheSaveIsCancelled) {
    cashbook::frmSuitouG& f = open(day(6, 1));
    EXPECT_EQ(f.toolHover(), -1);
    f.imgToolIcon_MouseMove(2);
    f.imgToolIcon_MouseMove(3);
    EXPECT_EQ(f.toolHover(), 3);
    f.picTool_MouseMove();
    EXPECT_EQ(f.toolHover(), -1);

    shell::gHozonMode = 1;
    // The line gets a category and a date before it is marked as edited, so that closing has a
    // change to ask about.
    f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(f.grdSuitou.row()))].code1 = 3;
    f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(f.grdSuitou.row()))].date = day(6, 1);
    f.MarkEdited();
    // Reply 2 is Cancel: the window stays loaded and the cancel flag becomes -1. The edit is still
    // pending afterwards, so the second click asks again, and reply 7, No, lets it close.
    driver.expectBox(2, "出納帳が変更されています");
    f.imgToolIcon_Click(5);
    EXPECT_TRUE(f.loaded());
    EXPECT_EQ(shell::gViewForms->cancelflag(), -1);
    driver.expectBox(7, "出納帳が変更されています");
    f.imgToolIcon_Click(5);
    EXPECT_FALSE(f.loaded());
}

TEST_F(OptionsTest, SearchHitShowsItsPeriodAndMarksTheSameCategory) {
    const int32_t hit = day(7, 20);
    store(line(day(7, 5), 1, 1, 3, 100));
    store(line(day(7, 20), 1, 1, 4, 200));
    store(line(hit, 2, 1, 3, 300));
    cashbook::frmSuitouG& f = open(day(6, 1));
    int32_t date = hit;
    int16_t kind = 1;
    std::vector<int16_t> codes{3, 0, 0};
    // The window was opened on June and has to move to July, index 3 in a list that begins with
    // April. Row 1 is marked although it is from another day, because it shares category 3; row 2
    // has the day of the hit but category 4.
    f.SearchResult(date, kind, codes);
    EXPECT_EQ(f.cboDate(0).listIndex(), 3);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, 0), "●");
    EXPECT_EQ(f.grdSuitou.textMatrix(2, 0), "");
    EXPECT_EQ(f.grdSuitou.textMatrix(3, 0), "●");
}

TEST_F(OptionsTest, SearchHitInTheSecondAprilOfAYearStartingMidMonth) {
    data::SetStartGlobals(2002, 4, 16);
    const int32_t hit = rt::DateSerial(2003, 4, 10);
    store(line(hit, 1, 1, 3, 100));
    cashbook::frmSuitouG& f = open(rt::DateSerial(2002, 6, 1), "1");
    // A year from 16 April 2002 runs to mid-April 2003 and so touches 13 calendar months. April
    // appears twice, at index 0 and 12, and a hit on 10 April 2003 must pick the last; matching by
    // month number alone would land on the first.
    ASSERT_EQ(f.cboDate(0).listCount(), 13);
    int32_t date = hit;
    int16_t kind = 1;
    std::vector<int16_t> codes{3, 0, 0};
    f.SearchResult(date, kind, codes);
    EXPECT_EQ(f.cboDate(0).listIndex(), 12);
    EXPECT_EQ(data::gDate, hit);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, 0), "●");
}

}  // namespace
}  // namespace optionstest
}  // namespace cashtest
