// The shared pick-list caches, the hand-over buffer and the cell frame.
#include <gtest/gtest.h>

#include "categories/basMaster.h"
#include "platform/forms/FlexGrid.h"
#include "tests/entry/EntryFixture.h"

namespace entrytest {
namespace {

// Reduces a pick list to its codes in list order, so one comparison covers which entries are
// present and how they are sorted.
std::vector<int16_t> codes(const entry::PickList& list) {
    std::vector<int16_t> out;
    for (const entry::PickItem& i : list) out.push_back(i.code);
    return out;
}

using CacheTest = CardTest;

// A trailing 1 marks a card or account as cancelled, which removes card 2 and account 4. The first
// argument is the kind: accounts split into 0 (ordinary) and 1 (assets), and of the packs only
// kind 0 is listed.
TEST_F(CacheTest, CachesLeaveOutCancelledEntriesAndOtherKinds) {
    addCard(1, "カードA");
    addCard(2, "カードB", 1);
    addCard(3, "カードC");
    addAccount(0, 1, "普通預金");
    addAccount(1, 2, "定期預金");
    addAccount(0, 3, "給与口座");
    addAccount(0, 4, "解約口座", 1);
    addPack(1, 1, "生ごみ設定");
    addPack(0, 5, "トレイ");
    addPack(2, 1, "購入品");
    addPack(0, 2, "ペットボトル");
    data::LoadCreditList();
    entry::LoadKouzaList();
    entry::LoadPackList();
    entry::LoadTaniList();  // no "Tani.dat"

    // The counters start at -1 and units holds a dummy entry, so a getter that leaves its
    // arguments untouched is noticed. With no file the unit list has to come back empty with a
    // count of 0.
    entry::PickList cards, ordinary, assets, packs, units{{9, "x"}};
    int32_t n = -1, nAsset = -1, nPack = -1, nTani = -1;
    data::GetCreditList(cards, n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(codes(cards), (std::vector<int16_t>{1, 3}));
    EXPECT_EQ(cards[1].name, "カードC");
    entry::GetKouzaList(ordinary, n, assets, nAsset);
    EXPECT_EQ(codes(ordinary), (std::vector<int16_t>{1, 3}));  // stored order
    EXPECT_EQ(codes(assets), (std::vector<int16_t>{2}));
    EXPECT_EQ(nAsset, 1);
    entry::GetPackList(packs, nPack);
    EXPECT_EQ(nPack, 2);
    // Pack 5 was stored before pack 2 and comes first, so this list keeps the stored order and
    // does not sort by code.
    EXPECT_EQ(packs[0].name, "トレイ");
    entry::GetTaniList(units, nTani);
    EXPECT_EQ(nTani, 0);
    EXPECT_TRUE(units.empty());

    // The copies do not follow a later reload.
    addCard(4, "カードD");
    data::LoadCreditList();
    EXPECT_EQ(cards.size(), 2u);
}

// FncAddBikou returns the code it gave the remark, 1 and then 2. The list is loaded only after
// both have been added, as the getter hands out what was loaded.
TEST_F(CacheTest, RemarksAddedByHandComeBackInCodeOrder) {
    EXPECT_EQ(categories::FncAddBikou("まとめ買い", 30), 1);
    EXPECT_EQ(categories::FncAddBikou("まとめ買い", 30), 2);  // equal texts are kept twice
    entry::LoadBikouList();
    entry::PickList list;
    int32_t n = 0;
    entry::GetBikouList(list, n);
    EXPECT_EQ(codes(list), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(list[0].name, "まとめ買い");
}

// The amount is changed to 999 after the hand-over and 300 still comes back, so the buffer holds
// its own copy and the caller may go on using its line.
TEST_F(CacheTest, TheHandOverBufferKeepsTheLastLine) {
    data::SuitouLine l = expense(day(6, 10), 300);
    data::SuitouSubLine s;
    s.containers = 2;
    entry::SetDialogLine(l, s);
    l.amount = 999;
    data::SuitouLine back;
    data::SuitouSubLine backSub;
    entry::GetDialogLine(back, backSub);
    EXPECT_EQ(back.amount, 300);
    EXPECT_EQ(backSub.containers, 2);
}

// The grid is deliberately too small for its cells: 30 rows of 240 make 7200 against a height of
// 2000, and 6 columns of 800 make 4800 against a width of 3000. Rows can thus scroll away and a
// last visible column exists.
class CellFrameForm : public forms::Form {
  public:
    CellFrameForm() : Form("frmCellFrame") {
        grid.move(300, 600, 3000, 2000);
        grid.setRows(30);
        grid.setCols(6);
        for (int32_t c = 0; c < 6; ++c) grid.setColWidth(c, 800);
        for (int32_t r = 0; r < 30; ++r) grid.setRowHeight(r, 240);
        button.move(0, 0, 500, 240);
    }
    forms::FlexGrid grid{*this, "grid"};
    forms::Shape frame{*this, "frame"};
    forms::CommandButton button{*this, "button"};
};

// cellRect is relative to the grid while frame and button are placed on the form, so the expected
// positions add the grid's origin of 300 and 600.
TEST_F(CacheTest, TheCellFrameFollowsTheCellAndHidesWhenItIsScrolledAway) {
    CellFrameForm f;
    f.show();
    f.grid.setTopRow(3);
    f.grid.select(5, 1);
    entry::SetCellShape(f.grid, f.frame);
    const forms::CellBox box = f.grid.cellRect(5, 1);
    EXPECT_EQ(f.frame.left(), 300 + box.left);
    EXPECT_EQ(f.frame.top(), 600 + box.top);
    EXPECT_GT(f.frame.top(), 600);  // not at the grid's top as the screen-density rule gave
    EXPECT_EQ(f.frame.height(), 240);
    EXPECT_TRUE(f.frame.visible());

    // Normally the button sits directly to the right of the cell, its left edge on the cell's
    // right edge.
    entry::SetCellButton(f.grid, f.button);
    EXPECT_EQ(f.button.left(), 300 + box.left + box.width);

    f.grid.setTopRow(8);  // row 5 scrolled out above
    entry::SetCellShape(f.grid, f.frame);
    EXPECT_FALSE(f.frame.visible());

    f.grid.setTopRow(1);
    // In the rightmost visible column there is no room to the right, so the button moves to the
    // other side and its right edge meets the cell's left edge.
    f.grid.select(5, f.grid.rightCol());
    entry::SetCellButton(f.grid, f.button);
    const forms::CellBox last = f.grid.cellRect(5, f.grid.rightCol());
    EXPECT_EQ(f.button.left() + f.button.width(), 300 + last.left);

    // The selection moves to row 6 while the grid is disabled. A frame that still followed it
    // would get a new top, so an unchanged value shows the call did nothing.
    const int32_t before = f.frame.top();
    f.grid.setEnabled(false);  // a disabled grid leaves the frame alone
    f.grid.select(6, 1);
    entry::SetCellShape(f.grid, f.frame);
    EXPECT_EQ(f.frame.top(), before);
    f.unload();
}

}  // namespace
}  // namespace entrytest
