// The entry card over the cash book: a double-click in card input mode opens
// it on the row, and its results come back into the grid and the files.
#include <gtest/gtest.h>

#include "platform/forms/ComplexInput.h"
#include "tests/entry/EntryFixture.h"

namespace entrytest {
namespace {

using cashbook::ColOf;
using cashbook::Item;

class CashbookCardTest : public CardTest {
  protected:
    // The cash book in card input mode, opened on the card at a row.
    entry::frmSuitouDialog& openOnRow(cashbook::frmSuitouG& f, int32_t row) {
        driver.click(f.optInputMode(1));
        EXPECT_EQ(f.inputMode(), 1);
        EXPECT_TRUE(forms::input::gridDblClick(f.grdSuitou, row, ColOf(Item::Sisyutu)));
        return entry::theSuitouDialog();
    }
};

TEST_F(CashbookCardTest, AChangedLineReturnsToItsRowAndIsSaved) {
    const int32_t d = day(6, 10);
    data::SuitouLine stored = expense(d, 1000);
    stored.seqNo = 1;
    store(stored);
    cashbook::frmSuitouG& f = open(d);
    entry::frmSuitouDialog& card = openOnRow(f, 1);
    ASSERT_TRUE(card.visible());
    EXPECT_EQ(card.owner(), &f);
    EXPECT_EQ(card.txtKingaku.text(), "1000");  // plain digits: it has the keys
    EXPECT_EQ(card.cmdEdit(0).caption(), "上書き保存");

    driver.click(card.cmdDate(1));
    EXPECT_EQ(card.txtKingaku.text(), "1,000");
    driver.type(card.txtKingaku, "1500");
    driver.click(card.txtPullDate(1));  // the use-by date starts at the line's date
    card.scrPullDate(1).step(-1);       // one day later
    driver.click(card.cmdEdit(0));

    EXPECT_FALSE(card.visible());
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "1,500");
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Hiduke)), "11");
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Kigen)), " 2002/06/12");
    int16_t cancel = 0;
    EXPECT_EQ(f.SuitoHozon(cancel), 0);
    const auto moved = storedDay(day(6, 11));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].amount, 1500);
    EXPECT_TRUE(storedDay(d).empty());
    EXPECT_TRUE(hasCompanion(day(6, 11), moved[0].seqNo));
}

TEST_F(CashbookCardTest, NextEntrySkipsARowHoldingOnlyARemark) {
    const int32_t d = day(6, 10);
    data::SuitouLine first = expense(d, 1000);
    first.seqNo = 1;
    store(first);
    cashbook::frmSuitouG& f = open(d);
    // Row 2 holds a line with nothing but a remark typed so far.
    f.AttachNewLine(2);
    data::SuitouLine& remark = f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(2))];
    setText(remark.bikou, "メモだけ", 30);
    f.grdSuitou.setTextMatrix(2, ColOf(Item::Bikou), "メモだけ");

    entry::frmSuitouDialog& card = openOnRow(f, 3);
    ASSERT_TRUE(card.visible());
    EXPECT_EQ(card.cmdEdit(0).caption(), "OK");
    card.mLine.code1 = 3;
    card.mLine.kind = 1;
    setText(card.mLine.himokuName, "食費", 20);
    driver.type(card.txtKingaku, "700");
    driver.click(card.cmdEdit(1));

    EXPECT_EQ(f.grdSuitou.textMatrix(3, ColOf(Item::Sisyutu)), "700");
    EXPECT_EQ(f.grdSuitou.textMatrix(2, ColOf(Item::Bikou)), "メモだけ");
    EXPECT_EQ(f.grdSuitou.row(), 4);
    EXPECT_TRUE(card.visible());

    driver.click(card.cmdEdit(2));  // nothing entered since: closes without a question
    EXPECT_FALSE(card.visible());
    EXPECT_TRUE(f.enabled());
}

}  // namespace
}  // namespace entrytest
