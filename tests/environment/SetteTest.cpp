// The environmental settings: loading and saving the raw-garbage settings and
// the purchase items, the grids' entry rules, the category pick.
#include <gtest/gtest.h>

#include "environment/SetteBook.h"
#include "environment/eco.h"
#include "environment/frmSette.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "tests/environment/DiaryFixture.h"

namespace diarytest {
namespace settetest {
namespace {

using namespace environment;

// The part of a packaging record these tests compare. The defaulted equality compares floats
// exactly, which works for values such as 0.25 and 0.75 that binary holds exactly; 0.35 is checked
// with EXPECT_FLOAT_EQ instead.
struct Stored {
    int16_t type;
    int16_t code;
    std::string name;
    float weight;
    float co2;
    int16_t code1;
    bool operator==(const Stored&) const = default;
};

class SetteTest : public DiaryTest {
  protected:
    // The categories must be open before the window looks up their names, and are closed only
    // after it is unloaded.
    SetteTest() { categories::OpenHimokuOfLedger(); }
    ~SetteTest() override {
        if (theSette().loaded()) theSette().unload();
        categories::CloseHimoku();
    }
    // Fills the shared record field by field, so nothing is left over from an earlier read. The
    // fixed CO2 of 0.25 also tells stored items from ones typed in the window, which start at 0.
    static void addPurchase(int16_t code, const std::string& name, int16_t code1,
                            float weight = 0) {
        gPackType = kPackPurchase;
        gPackCode = code;
        gPackName = name;
        gPackTani = "個";
        gPackRecycle = "";
        gPackWeight = weight;
        gPackCO2 = 0.25f;
        gPackNOx = 0;
        gPackCode1 = code1;
        gPackCode2 = gPackCode3 = 0;
        WritePack();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Returns the records of one type. Key 2 is searched with the type alone, then the reads go on
    // until the type changes or a read fails; without the type check, records of other types would
    // follow. The status is reset afterwards, as the last read may have failed at the end.
    static std::vector<Stored> stored(int16_t type) {
        std::vector<Stored> out;
        OpenPack();
        gPackKey.clear();
        data::putI16(gPackKey.data(), 0, type);
        gPackKey.setStoredKeyNumber(2);
        for (ReadEqPack(); data::gBtrStat == 0 && gPackType == type; ReadNxtPack())
            out.push_back(
                {type, gPackCode, rt::Trim(gPackName), gPackWeight, gPackCO2, gPackCode1});
        data::gBtrStat = 0;
        return out;
    }
    frmSette& openSette() {
        theSette().show();
        return theSette();
    }
    // Clicks a cell (which starts its editor), types and ends with Enter.
    void enter(forms::FlexGrid& grid, int32_t row, int32_t col, const std::string& text) {
        // Finds the middle of the cell by adding the sizes before it and half its own: for row 2,
        // column 1 that is column 0 plus half of column 1, and rows 0 and 1 plus half of row 2.
        // This holds only while the grid isn't scrolled.
        float x = 0;
        float y = 0;
        for (int32_t c = 0; c < col; ++c) x += static_cast<float>(grid.colWidth(c));
        for (int32_t r = 0; r < row; ++r) y += static_cast<float>(grid.rowHeight(r));
        x += static_cast<float>(grid.colWidth(col)) / 2;
        y += static_cast<float>(grid.rowHeight(row)) / 2;
        // A click on another cell starts its editor with the shown value
        // selected; the current cell takes a double click.
        const bool current = grid.row() == row && grid.col() == col;
        if (current)
            driver.dblClick(grid, x, y);
        else
            driver.click(grid, x, y);
        ASSERT_TRUE(grid.isEditing()) << row << "," << col;
        if (!current) {
            EXPECT_TRUE(grid.editTextSelected()) << row << "," << col;
        }
        // After a double click the old value may not be selected, and typed text would then be
        // added to it rather than replace it.
        if (!grid.editTextSelected()) grid.setEditText("");
        driver.type(grid, text);
        driver.key(grid, forms::kKeyReturn);
    }
    // Delivers a category pick straight to the window, without opening the window that makes it.
    // The parameters are references, hence the named locals. The pick lands on the current row of
    // the purchase grid.
    void pick(int16_t code1, const std::string& name, const std::string& unit) {
        int16_t syori = 0, flg = 0, c0 = code1, c1 = 0, c2 = 0, pack = 0, days = 0;
        std::string message = name, tani = unit;
        theSette().TekiyouNotify(syori, message, flg, c0, c1, c2, tani, pack, days);
    }
};

TEST_F(SetteTest, ALedgerWithoutSettingsShowsZerosAndOkStoresTheThreeSizes) {
    frmSette& w = openSette();
    for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(w.vsGrid(0).textMatrix(r, 1), "0.00") << r;
    // This grid shows a zero as an empty cell, unlike the weights with their 0.00.
    EXPECT_EQ(w.vsGrid(2).textMatrix(1, 0), "");
    EXPECT_EQ(w.vsGrid(2).textMatrix(1, 1), "");
    EXPECT_EQ(w.vsGrid(1).rows(), 13);
    driver.click(w.cmdOK);
    EXPECT_FALSE(w.loaded());
    // Three records are written although nothing was typed, with codes 1 to 3.
    const std::vector<Stored> dust = stored(kPackRawSetting);
    ASSERT_EQ(dust.size(), 3u);
    EXPECT_EQ(dust[0].name, "生ごみ(大)");
    EXPECT_EQ(dust[2].code, 3);
}

TEST_F(SetteTest, TypedValuesReachTheWorkingCopiesAndTheFile) {
    addKind(kPackRawSetting, 1, "生ごみ(大)", "", 0.5f);
    frmSette& w = openSette();
    EXPECT_EQ(w.vsGrid(0).textMatrix(1, 1), "0.50");
    // The keys that get through are 0, point, 3 and 5, which gives 0.35. Working copies count from
    // 1, so grid row 2 is DustItems()[2] but dust[1] in the stored list below.
    enter(w.vsGrid(0), 2, 1, "0.3a.5");  // letters and a second point are refused
    EXPECT_FLOAT_EQ(w.DustItems()[2].Weight, 0.35f);
    // 12345678 is below 2^24, so a float holds it exactly.
    enter(w.vsGrid(2), 1, 0, "123456789");  // eight characters at most
    EXPECT_FLOAT_EQ(w.DustItems()[1].CO2, 12345678.f);
    enter(w.vsGrid(2), 1, 1, ".");
    EXPECT_EQ(w.vsGrid(2).textMatrix(1, 1), "") << "a lone point is 0";
    EXPECT_FLOAT_EQ(w.DustItems()[1].NOx, 0.f);
    // Each character takes two bytes, so 20 bytes keep the first ten of the twelve.
    enter(w.vsGrid(1), 1, 0, "牛乳パック入り飲料ですよ");  // 24 bytes: cut at 20
    // Two entries for one item, as items start at index 1.
    ASSERT_EQ(w.BuyItems().size(), 2u) << "typing into a blank row starts an item";
    EXPECT_EQ(w.BuyItems()[1].Name, "牛乳パック入り飲料で");
    pick(5, "食費", "本");
    EXPECT_EQ(w.vsGrid(1).textMatrix(1, 1), "食費");
    EXPECT_EQ(w.vsGrid(1).textMatrix(1, 2), "本");
    driver.click(w.cmdOK);
    const std::vector<Stored> dust = stored(kPackRawSetting);
    ASSERT_EQ(dust.size(), 3u);
    EXPECT_FLOAT_EQ(dust[1].weight, 0.35f);
    EXPECT_FLOAT_EQ(dust[0].co2, 12345678.f);
    EXPECT_EQ(stored(kPackPurchase),
              (std::vector<Stored>{{kPackPurchase, 1, "牛乳パック入り飲料で", 0, 0, 5}}));
}

// One row is the heading and at least twelve follow. Twelve items just fill those 13 rows;
// thirteen need 14, and one blank row is added for the next entry, giving 15.
TEST_F(SetteTest, RowCountsFollowTheItems) {
    const struct {
        int items;
        int rows;
    } cases[] = {{0, 13}, {12, 13}, {13, 15}};
    for (const auto& c : cases) {
        for (int i = 1; i <= c.items; ++i)
            addPurchase(static_cast<int16_t>(100 + i), "品目" + std::to_string(i), 1);
        frmSette& w = openSette();
        EXPECT_EQ(w.vsGrid(1).rows(), c.rows) << c.items;
        if (c.items > 0) {
            EXPECT_EQ(w.vsGrid(1).textMatrix(c.items, 0), "品目" + std::to_string(c.items));
            EXPECT_EQ(w.vsGrid(1).textMatrix(1, 1), "******") << "no such category";
            EXPECT_EQ(w.vsGrid(1).textMatrix(1, 3), "0.2500");
            EXPECT_EQ(w.vsGrid(1).textMatrix(1, 4), "0.0000");
        }
        w.unload();
        // Clears the file for the next case, which uses the same codes again. Key 4 takes the type
        // at byte 0 and the code at byte 2; the read finds the record that DeletePack then
        // removes.
        for (int i = 1; i <= c.items; ++i) {
            gPackKey.clear();
            data::putI16(gPackKey.data(), 0, kPackPurchase);
            data::putI16(gPackKey.data(), 2, static_cast<int16_t>(100 + i));
            gPackKey.setStoredKeyNumber(4);
            ReadEqPack();
            DeletePack();
            ASSERT_EQ(data::gBtrStat, 0);
        }
    }
}

// Code 3 is the last one loaded, so the new item gets 4 even though 3 is deleted in the same
// session. Item 2 is only renamed and keeps its code, weight and CO2.
TEST_F(SetteTest, NewItemsTakeCodesAfterTheLastEvenWhenItIsDeleted) {
    addPurchase(1, "牛乳", 1);
    addPurchase(2, "卵", 1, 0.75f);
    addPurchase(3, "豆腐", 1);
    frmSette& w = openSette();
    forms::FlexGrid& grid = w.vsGrid(1);
    grid.setIsSelected(3, true);
    driver.click(w.imgToolIcon(0));  // 豆腐 goes
    // The deleted item's row stays in the grid, blank and with row data 0, so the rows below don't
    // move up.
    EXPECT_EQ(grid.textMatrix(3, 0), "");
    EXPECT_EQ(grid.rowData(3), 0);
    enter(grid, 2, 0, "鶏卵");
    enter(grid, 4, 0, "納豆");
    pick(2, "食費", "");
    enter(grid, 5, 0, "名前だけ");  // no category: dropped
    grid.setRow(6);
    pick(3, "日用品", "");  // a category without a name: dropped
    driver.click(w.cmdOK);
    const std::vector<Stored> expected = {{kPackPurchase, 1, "牛乳", 0, 0.25f, 1},
                                          {kPackPurchase, 2, "鶏卵", 0.75f, 0.25f, 1},
                                          {kPackPurchase, 4, "納豆", 0, 0, 2}};
    EXPECT_EQ(stored(kPackPurchase), expected);
}

// Typing and deleting touch only the working copies, so leaving without OK writes nothing, not
// even the raw-garbage settings that were never stored.
TEST_F(SetteTest, CancelLeavesTheFileAsItWas) {
    addPurchase(1, "牛乳", 1);
    frmSette& w = openSette();
    enter(w.vsGrid(1), 1, 0, "豆乳");
    enter(w.vsGrid(0), 1, 1, "9");
    w.vsGrid(1).setIsSelected(1, true);
    driver.click(w.imgToolIcon(0));
    driver.click(w.cmdCancel);
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(stored(kPackPurchase),
              (std::vector<Stored>{{kPackPurchase, 1, "牛乳", 0, 0.25f, 1}}));
    EXPECT_TRUE(stored(kPackRawSetting).empty());
}

TEST_F(SetteTest, APickOnTheLastRowAddsARow) {
    frmSette& w = openSette();
    forms::FlexGrid& grid = w.vsGrid(1);
    // With 13 rows, row 12 is the last.
    grid.setRow(12);
    pick(4, "雑費", "");
    EXPECT_EQ(grid.rows(), 14);
    EXPECT_EQ(grid.row(), 13);
    // The first item made gets index 1 although it sits on row 12: items are numbered in order of
    // creation, not by row.
    EXPECT_EQ(w.BuyItems()[1].Code1, 4);
}

}  // namespace
}  // namespace settetest
}  // namespace diarytest
