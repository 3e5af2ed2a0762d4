// The column tables and their settings in "suitou.ini".
#include <gtest/gtest.h>

#include "entry/Entry.h"
#include "entry/basNarabi.h"
#include "platform/ini/Ini.h"
#include "shell/ShellHooks.h"
#include "shell/basIni.h"
#include "tests/data/LedgerFixture.h"

namespace {

using entry::gKouzaCols;
using entry::gSuitouCols;

// The column tables are globals, so they are put back to the defaults before and after each test;
// the tests then do not depend on their order.
class NarabiTest : public datatest::LedgerTest {
  protected:
    NarabiTest() {
        // The file name is appended as it is, so the ledger path has to end in a separator.
        shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
        entry::SetNarabiDefault();
    }
    ~NarabiTest() override { entry::SetNarabiDefault(); }
    static void put(const char* section, const std::string& key, const std::string& value) {
        ASSERT_TRUE(ini::WriteIniStr(section, key, value, shell::gSuitouIni));
    }
    static const entry::ColumnDef& cash(const char* caption) {
        // Dereferenced without a check: the caption must be one of the cash book's columns.
        return *entry::FindColumn(entry::kViewSuitou, caption);
    }
};

// The caption runs to the comma, the width from there to the colon, and the mark is the one
// character after the colon. In "備考:0,7" the colon comes first: the caption is "備考:0", no width
// lies between, which gives 9, and the mark is still read as 0.
TEST(SplitNarabiItem, ReadsCaptionWidthAndMark) {
    struct Case {
        const char* what;
        const char* text;
        const char* caption;
        int16_t width;
        int16_t visible;
    };
    const Case cases[] = {
        {"plain", "費目,12:1", "費目", 12, 1},
        {"hidden", "費目,12:0", "費目", 12, 0},
        {"a zero width reads as 9", "費目,0:1", "費目", 9, 1},
        {"only one character after the colon counts", "費目,12:10", "費目", 12, 1},
        {"blanks around", "  備考,8:1  ", "備考", 8, 1},
        {"no comma: the whole text is the caption", "備考", "備考", 9, 1},
        {"nothing between comma and colon", "備考,:0", "備考", 9, 0},
        {"width that is no number", "備考,ab:1", "備考", 9, 1},
        {"mark that is no number", "備考,7:x", "備考", 7, 1},
        {"colon before the comma", "備考:0,7", "備考:0", 9, 0},
    };
    for (const Case& c : cases) {
        std::string caption;
        // Start at -1, so a case where the function leaves either unset fails.
        int16_t width = -1, visible = -1;
        entry::SplitNarabiItem(c.text, caption, width, visible);
        EXPECT_EQ(caption, c.caption) << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(visible, c.visible) << c.what;
    }
}

TEST_F(NarabiTest, WithoutSettingsEveryColumnIsShownInDefaultOrder) {
    entry::ReadNarabi(entry::kViewSuitou);
    for (int i = 0; i < entry::kSuitouColCount; ++i)
        EXPECT_EQ(gSuitouCols[static_cast<std::size_t>(i)].position, i + 1);
    EXPECT_EQ(cash("月").width, 9);  // the default 0 reads back as 9
    EXPECT_EQ(cash("日付").width, 9);
    EXPECT_EQ(cash("単位").width, 9);
    EXPECT_EQ(cash("備考").dataLength, 30);
    // The index is the position less one and the value the width times 90, here 810.
    EXPECT_EQ(entry::gNarabiWidth[0], 9 * 90);
    EXPECT_EQ(entry::gNarabiWidth[2], 9 * 90);  // 費目
}

TEST_F(NarabiTest, SettingsMoveHideAndWidenItems) {
    // 順番 gives for a position the number of the item shown there, and 項目 describes that item:
    // position 1 shows item 8, 備考, and position 8 shows item 1, 月.
    put("出納帳", "順番1", "8");
    put("出納帳", "項目8", " 備考,20:1 ");
    put("出納帳", "順番8", "1");
    put("出納帳", "項目1", "月,2:1");
    put("出納帳", "項目3", "費目,1:1");
    put("出納帳", "項目12", "容器数,6:0");
    entry::ReadNarabi(entry::kViewSuitou);
    EXPECT_EQ(cash("備考").position, 1);
    EXPECT_EQ(cash("備考").width, 20);
    EXPECT_EQ(cash("月").position, 8);
    EXPECT_EQ(cash("費目").width, 2);  // a shown width below 2 is raised to 2
    // Hiding is expressed as width 0, whatever width was set; the column keeps its position 12.
    EXPECT_EQ(cash("容器数").width, 0);
    EXPECT_EQ(cash("容器数").position, 12);
    EXPECT_EQ(entry::gNarabiWidth[0], 20 * 90);
}

TEST_F(NarabiTest, OneItemAtTwoPositionsGivesTheDefaultLayout) {
    // 日付 named at positions 2 and 8, 備考 at 1: 月 and 備考 would share
    // column 1 and column 2 would hold nothing.
    put("出納帳", "順番1", "8");
    put("出納帳", "順番8", "2");
    put("出納帳", "項目8", "備考,20:1");
    put("出納帳", "項目2", "日付,4:1");
    entry::ReadNarabi(entry::kViewSuitou);
    for (int i = 0; i < entry::kSuitouColCount; ++i)
        EXPECT_EQ(gSuitouCols[static_cast<std::size_t>(i)].position, i + 1) << i;
    // The widths fall back with the order: 備考 loses its 20 for the default 8.
    EXPECT_EQ(cash("備考").width, 8);
    EXPECT_EQ(entry::gNarabiWidth[0], 9 * 90);
}

TEST_F(NarabiTest, EachViewReadsItsOwnSectionAndTheLastReadSetsTheWidths) {
    put("出納帳", "項目3", "費目,15:1");
    put("口座・通帳", "項目3", "費目,4:1");
    put("口座・通帳", "項目8", "残高,14:0");
    entry::ReadNarabi(entry::kViewSuitou);
    EXPECT_EQ(entry::gNarabiWidth[2], 15 * 90);
    entry::ReadNarabi(entry::kViewKouza);
    // Each view has its own table, but the widths array is shared: the account view has
    // overwritten it (4 * 90 = 360) while the cash book's table still says 15.
    EXPECT_EQ(cash("費目").width, 15);
    EXPECT_EQ(entry::ColumnWidth(entry::kViewKouza, "費目"), 4);
    EXPECT_EQ(entry::ColumnWidth(entry::kViewKouza, "残高"), 0);
    EXPECT_EQ(entry::gNarabiWidth[0], 2 * 90);  // 月 of the account view
    EXPECT_EQ(entry::gNarabiWidth[2], 4 * 90);

    entry::SetNarabiDefault();
    EXPECT_EQ(gKouzaCols[7].caption, "残高");
    // The default width is back after the setting had hidden the column with 0.
    EXPECT_EQ(gKouzaCols[7].width, 14);
}

TEST_F(NarabiTest, DefaultListsNameTheRowsByDefaultPosition) {
    std::vector<std::string> names;
    std::vector<int16_t> widths;
    int16_t count = 0;
    entry::GetNarabiDefault(entry::kViewKouza, names, widths, count);
    ASSERT_EQ(count, 13);
    // The lists count from 1, so 13 names end at index 13.
    EXPECT_EQ(names[1], "月");
    EXPECT_EQ(names[13], "容器数");
    EXPECT_EQ(widths[8], 14);
    entry::GetNarabiDefault(3, names, widths, count);
    // The 13 is left over from the call before, as view 3 does not write the count.
    EXPECT_EQ(count, 13);  // other views leave everything alone
}

}  // namespace

namespace {

TEST_F(NarabiTest, TheMainWindowListsTheColumnsOfBothTablesAtShutDown) {
    // Must come before the hooks are used, and the setting must be in the file before readColumns.
    entry::RegisterEntry();
    put("出納帳", "項目9", "購入量,6:0");
    shell::ledgerHooks().readColumns();
    std::vector<shell::LedgerHooks::Column> cash, account;
    shell::ledgerHooks().columnLists(cash, account);
    ASSERT_EQ(cash.size(), 10u);
    ASSERT_EQ(account.size(), 11u);
    // The position is the one in the table, not the place in this list: index 1 has position 3.
    // Callers must go by the position.
    EXPECT_EQ(cash[1].position, 3);  // 費目
    EXPECT_TRUE(cash[1].shown);
    EXPECT_EQ(cash[4].position, 7);     // ｸﾚｼﾞｯﾄ･口座
    EXPECT_FALSE(cash[5].shown);        // 購入量 hidden
    EXPECT_EQ(account[5].position, 8);  // 残高
    // The hooks are global and the fixture does not reset them.
    shell::ResetShellHooks();
}

}  // namespace
