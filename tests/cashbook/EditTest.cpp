// Grid editing driven as the user does it: clicks and keys per column, the
// overlays over the current cell, results from sub-windows, and the row
// operations with the records they leave after a save.
#include <gtest/gtest.h>

#include "platform/forms/ComplexInput.h"
#include "postings/KyuyoKingakuRec.h"
#include "tests/cashbook/CashFixture.h"
#include "tests/support/LedgerCheck.h"

namespace cashtest {
namespace edittest {
namespace {

using forms::input::gridClick;

// Key code of the right arrow, used to reach a cell without a click.
constexpr int16_t kRight = 39;

// Replaces the instalment plan window and the date picker with hooks that only record the call, so
// a test can tell that one was asked for without having to operate it.
class EditTest : public WindowTest {
  protected:
    // The CashTest constructor resets the hooks before this body runs, so the ones set here stay
    // in place for the test.
    EditTest() {
        cashbook::suitouHooks().showBunkatu = [this](forms::Form&, int16_t, int16_t) {
            ++bunkatuOpened;
        };
        cashbook::suitouHooks().showDatePicker = [this](forms::Form&, int32_t date) {
            pickerDate = date;
        };
    }
    int bunkatuOpened = 0;
    // The date the picker was last opened with, or 0 if it was not opened.
    int32_t pickerDate = 0;
};

TEST_F(EditTest, CardCellOpensThePlanOnAClickOnly) {
    storeCard(1, 15, 2, 27);
    // storeCard writes only the card file. The list in memory is a separate global that CashTest
    // empties, so the card is added here and the count set to match.
    data::gCreditTbl.push_back({});
    data::gCreditTbl.back().code = 1;
    data::gCreditCnt = 1;
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 3000, 1));
    cashbook::frmSuitouG& f = open(d);

    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Kouza)));
    EXPECT_EQ(bunkatuOpened, 1);
    // The stored purchase without instalment records gets its one payment.
    const int16_t plan = f.mLines[1].bunkatuNo;
    // The plan number is used as an index into mBunkatuTbl, and 0 stands for no plan.
    ASSERT_GT(plan, 0);
    // The card closes on the 15th, so the purchase of 10 June falls into that closing and is due
    // on 27 July.
    EXPECT_EQ(f.mBunkatuTbl[static_cast<std::size_t>(plan)].dates[0], day(7, 27));

    // Arriving by key from the use-by cell (which opened the date picker of
    // this purchase without a use-by date) only keeps the focus.
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Kigen)));
    EXPECT_EQ(pickerDate, d);
    // The card column is one step to the right of the use-by column. The count stays at the 1 left
    // by the click above.
    driver.key(f.grdSuitou, kRight);
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Item::Kouza));
    EXPECT_EQ(bunkatuOpened, 1);
}

TEST_F(EditTest, EnterAfterAnAmountGoesToTheNextRowsCategory) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    store(line(d, 2, 1, 3, 2000));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Sisyutu)));
    // The typed digits go to the cell editor, so the test stops here if the click did not open it.
    ASSERT_TRUE(f.grdSuitou.isEditing());
    driver.type(f.grdSuitou, "1500");
    driver.key(f.grdSuitou, forms::kKeyReturn);
    EXPECT_EQ(f.grdSuitou.row(), 2);
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Item::Himoku));
    EXPECT_EQ(f.mLines[1].amount, 1500);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "1,500");
    EXPECT_EQ(f.mChanged, 1);
    // The total follows the edit before any save: 1,500 typed in row 1 and 2,000 in row 2 make
    // 3,500, where the stored amounts would give 3,000.
    EXPECT_EQ(f.lblOutSum.caption(), "3,500円");
}

TEST_F(EditTest, AmountsThroughTheCalculatorComeBackByItsRelay) {
    std::string atai;
    int16_t textLen = 0;
    // Stands in for the calculator: it makes the opening form the one listener of gBaseNotify and
    // keeps the arguments. The locals are captured by reference, so the hook may be called only
    // while this test runs.
    cashbook::suitouHooks().showCalculator = [&](forms::Form& opener, const std::string& a,
                                                 int16_t n) {
        shell::gBaseNotify.reset();
        shell::gBaseNotify->Add(dynamic_cast<cashbook::frmSuitouG&>(opener));
        atai = a;
        textLen = n;
    };
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    cashbook::frmSuitouG& f = open(d);
    // The button both switches the mode in memory and stores it in the ini file, where open() had
    // written "0".
    f.imgEdit_Click(0, false);  // calculator on
    EXPECT_EQ(shell::gCalcFlg, 1);
    EXPECT_EQ(shell::GetIniDentaku(), "1");
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Sisyutu)));
    // The calculator gets the bare number, without the thousands separator shown in the grid.
    EXPECT_EQ(atai, "1000");
    EXPECT_EQ(textLen, 9);
    EXPECT_FALSE(f.grdSuitou.isEditing());
    std::string value = "1500";
    // Sends the result back as the calculator would. The book stores it like a typed amount but
    // moves one column to the right, not to the next row as Enter does.
    shell::gBaseNotify->Notify("", value);
    EXPECT_EQ(f.mLines[1].amount, 1500);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "1,500");
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Item::Sisyutu) + 1);
    EXPECT_EQ(f.mChanged, 1);
}

// An empty form with the name Search_frm; the book can find it once the test adds it to gSubForms.
class SearchStandIn : public forms::Form {
  public:
    SearchStandIn() : Form("Search_frm") {}
};

TEST_F(EditTest, AnOpenSearchWindowStopsTheCellSetUpAndClosesWithTheBook) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    cashbook::frmSuitouG& f = open(d);
    SearchStandIn search;
    search.show();
    shell::gSubForms->Add(search);
    // The click itself still succeeds; what the open search window holds back is the combo box
    // over the unit cell.
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Tani)));
    EXPECT_FALSE(f.cboInput.visible());
    // Unloaded here and not left to the fixture, whose destructor runs only after search has gone
    // out of scope.
    f.unload();
    EXPECT_FALSE(search.loaded());
}

// A line of kind 1 has its amount in the expense column, so its income cell takes no input and the
// cursor does not stay there.
TEST_F(EditTest, IncomeColumnOfAnExpenseLineIsPassedOver) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Syunyu)));
    // A click on the other side moves on to the next editable cell.
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Item::Sisyutu));
}

TEST_F(EditTest, HiddenDateColumnsAreSkippedInTheDayView) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    cashbook::frmSuitouG& f = open(d, "1");
    EXPECT_EQ(f.grdSuitou.colWidth(ColOf(Item::Tuki)), 0);
    EXPECT_EQ(f.grdSuitou.colWidth(ColOf(Item::Hiduke)), 0);
    // Starts in column 0, left of the hidden columns. One key press has to pass both columns of
    // width 0 and stop at the category.
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, 0));
    driver.key(f.grdSuitou, kRight);
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Item::Himoku));
}

TEST_F(EditTest, SalaryPostedLineIsRefusedOnAClickOnly) {
    const int32_t d = day(6, 10);
    data::SuitouLine salary = line(d, 1, 0, 5, 250000);
    // This flag marks the line as posted from a salary slip, which is what makes the book refuse
    // the edit.
    salary.kyuyoFlg = 1;
    store(salary);
    cashbook::frmSuitouG& f = open(d);
    // The box appears during the click, so it has to be announced beforehand.
    driver.expectBox(1, "給与明細票で転記したデータは変更できません");
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Bikou)));
    EXPECT_FALSE(f.cboInput.visible());
    EXPECT_FALSE(f.cmdZei.visible());
    EXPECT_EQ(f.grdSuitou.editable(), forms::kEditNone);
    driver.key(f.grdSuitou, kRight);  // no message on a keyboard arrival
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Item::Kounyu));
    EXPECT_EQ(f.mChanged, 0);
}

TEST_F(EditTest, OverlaysSitOnTheCellRectangle) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Tani)));
    ASSERT_TRUE(f.cboInput.visible());
    const forms::CellBox box = f.grdSuitou.cellRect(1, ColOf(Item::Tani));
    // cellRect is relative to the grid, while the overlays are placed on the form, so the grid's
    // own position is added.
    EXPECT_EQ(f.cboInput.left(), f.grdSuitou.left() + box.left);
    EXPECT_EQ(f.cboInput.top(), f.grdSuitou.top() + box.top);
    EXPECT_EQ(f.cboInput.width(), box.width);
    EXPECT_EQ(f.shaWaku.left(), f.grdSuitou.left() + box.left);
    EXPECT_EQ(f.shaWaku.top(), f.grdSuitou.top() + box.top);
    // The list drops open on the runtime clock.
    EXPECT_FALSE(f.cboInput.dropped());
    // The list opens from a timer and not within the click, so it is still closed until the test
    // clock moves on.
    driver.advance(100);
    EXPECT_TRUE(f.cboInput.dropped());

    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Sisyutu)));
    ASSERT_TRUE(f.cmdZei.visible());
    const forms::CellBox amount = f.grdSuitou.cellRect(1, ColOf(Item::Sisyutu));
    EXPECT_EQ(f.cmdZei.top(), f.grdSuitou.top() + amount.top);
    // The tax button sits at the right edge of the amount cell, which leaves the amount itself
    // visible.
    EXPECT_EQ(f.cmdZei.left(), f.grdSuitou.left() + amount.left + amount.width);
}

TEST_F(EditTest, TaxButtonOnlyFocusesTheGrid) {
    data::gTaxRate = 5;
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    cashbook::frmSuitouG& f = open(d);
    // The grid is disabled while the cursor is placed by code, and enabled again before the action
    // under test. Later tests position their row in the same way.
    f.grdSuitou.setEnabled(false);
    f.grdSuitou.select(1, ColOf(Item::Sisyutu));
    f.grdSuitou.setEnabled(true);
    f.cmdZei_Click();
    // At a rate of 5, 1,000 becomes 1,000 + 50 = 1,050, both in the cell and in the line behind
    // it.
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "1,050");
    EXPECT_EQ(f.mLines[1].amount, 1050);
    EXPECT_FALSE(f.grdSuitou.isEditing());
    EXPECT_TRUE(f.grdSuitou.hasFocus());
}

// The same through the button itself, reached as the user reaches it: a click
// on the amount cell shows it, a click on it adds the tax.
TEST_F(EditTest, TheTaxButtonClickedAddsTheTaxAndGivesTheGridTheKeys) {
    data::gTaxRate = 5;
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_TRUE(gridClick(f.grdSuitou, 1, ColOf(Item::Sisyutu)));
    ASSERT_TRUE(f.cmdZei.visible());
    // The click on the amount cell has opened the editor and this one goes to another control, so
    // the handler has to end the editing and hand the focus back to the grid.
    driver.click(f.cmdZei);
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "1,050");
    EXPECT_EQ(f.mLines[1].amount, 1050);
    EXPECT_FALSE(f.grdSuitou.isEditing());
    EXPECT_TRUE(f.grdSuitou.hasFocus());
}

TEST_F(EditTest, ClearingTheUseByDateMarksTheLedgerEdited) {
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 1000));
    // The pack code is 0, so the use-by date alone makes this companion count as present.
    storeCompanion(d, 1, 0, day(6, 20));
    cashbook::frmSuitouG& f = open(d);
    ASSERT_EQ(f.mSubLines[1].useByDate, day(6, 20));
    f.grdSuitou.setEnabled(false);
    f.grdSuitou.select(1, ColOf(Item::Kigen));
    f.grdSuitou.setEnabled(true);
    // Passing -1 clears the date, which the line then holds as 0.
    f.ProPullDate(-1);
    EXPECT_EQ(f.mSubLines[1].useByDate, 0);
    EXPECT_EQ(f.mChanged, 1);
    int16_t cancel = 0;
    EXPECT_EQ(f.SuitoHozon(cancel), 0);
    // With the date gone and no pack code, nothing is left that hasCompanion would report.
    EXPECT_FALSE(hasCompanion(d, 1));
}

// A posted salary line copied into another day stands on no slip: pasted as
// a posting, it would be counted by a slip of no earner, that is nowhere.
TEST_F(EditTest, ACopiedSalaryPostingPastesAsALineOfItsOwn) {
    const int32_t d = day(6, 10);
    storeHimoku(0, 5, "給与", 1);
    data::OpenKyuyoKingaku();
    // The slip carries the same 250,000 as the cash line. The ledger is meant to agree before the
    // copy, so that a problem found at the end points to the paste.
    ASSERT_TRUE(postings::KyuyoHozonRecords(0, 1, 6, 0, d, {{1, 250000}}));
    data::SuitouLine salary = line(d, 1, 0, 5, 250000);
    salary.kyuyoFlg = 1;
    salary.sourceCode = 1;
    store(salary);
    cashbook::frmSuitouG& f = open(d, "1");
    // Each row is set explicitly, so that a row selected by the fill is not copied along with the
    // salary line.
    for (int32_t r = 1; r < f.grdSuitou.rows(); ++r) f.grdSuitou.setIsSelected(r, r == 1);
    f.RowOperation(0);
    ASSERT_EQ(f.copyCount(), 1);
    f.cmdDay_Click(1);
    f.grdSuitou.setEnabled(false);
    f.grdSuitou.select(1, 0);
    f.grdSuitou.setEnabled(true);
    f.RowOperation(1);
    int16_t cancel = 0;
    ASSERT_EQ(f.SuitoHozon(cancel), 0);
    ASSERT_EQ(storedDay(day(6, 11)).size(), 1u);
    // The check covers the whole ledger, as a posting pasted with its salary mark would show up
    // only when slips and cash lines are compared.
    const auto problems = testsupport::CheckLedger();
    EXPECT_TRUE(problems.empty()) << testsupport::Joined(problems);
}

TEST_F(EditTest, CopiedRowsPasteAsNewLinesOfAnotherDayAndDeletedRowsVanish) {
    storeCard(1, 15, 2, 27);
    const int32_t d = day(6, 10);
    store(line(d, 1, 1, 3, 3000, 1));
    // The two lines differ on purpose: the first has a card and an instalment, the second a use-by
    // date. The paste treats these differently.
    storeInstalment(d, 1, 1, day(7, 27), 3000, 1, 1);
    store(line(d, 2, 1, 3, 500));
    storeCompanion(d, 2, 0, day(6, 15));
    cashbook::frmSuitouG& f = open(d, "1");
    // The fill selects the first free row; the user marks the two lines.
    EXPECT_TRUE(f.grdSuitou.isSelected(3));
    for (int32_t r = 1; r < f.grdSuitou.rows(); ++r) f.grdSuitou.setIsSelected(r, r <= 2);
    f.grdSuitou.setEnabled(false);
    f.grdSuitou.select(1, 0);
    f.grdSuitou.setEnabled(true);
    // RowOperation takes 0 for copy, 1 for paste, 2 for delete and 3 for insert. Copying alone
    // does not count as an edit.
    f.RowOperation(0);
    EXPECT_EQ(f.copyCount(), 2);
    EXPECT_EQ(f.mChanged, 0);

    f.cmdDay_Click(1);
    const int32_t next = day(6, 11);
    ASSERT_EQ(data::gDate, next);
    f.grdSuitou.setEnabled(false);
    f.grdSuitou.select(1, 0);
    f.grdSuitou.setEnabled(true);
    f.RowOperation(1);
    EXPECT_EQ(f.mChanged, 1);
    // The card is dropped in the paste, so the new line is a purchase without card and no
    // instalments may follow it into the file.
    EXPECT_EQ(f.grdSuitou.textMatrix(1, ColOf(Item::Kouza)), "");
    EXPECT_EQ(f.grdSuitou.textMatrix(1, 0), "●");
    EXPECT_EQ(f.grdSuitou.textMatrix(2, 0), "●");
    EXPECT_EQ(f.grdSuitou.cell(forms::CellProp::Checked, 2, ColOf(Item::Kigen)), 2);
    int16_t cancel = 0;
    EXPECT_EQ(f.SuitoHozon(cancel), 0);
    // The save gives the pasted lines their sequence numbers, so they are read back here and used
    // for the lookups below.
    const auto pasted = storedDay(next);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0].amount, 3000);
    EXPECT_EQ(pasted[0].card, 0);
    EXPECT_EQ(pasted[1].amount, 500);
    EXPECT_TRUE(instalments(next, pasted[0].seqNo).empty());
    // Unlike the card, the use-by date goes along with the copy and gets a companion under the new
    // date and number.
    EXPECT_TRUE(hasCompanion(next, pasted[1].seqNo));
    // The source day keeps both of its lines, since this is a copy and not a move.
    EXPECT_EQ(storedDay(d).size(), 2u);

    // Delete the first pasted row: the grid keeps its rows, the save drops
    // the record and its companion stays only with the other line.
    const int32_t rows = f.grdSuitou.rows();
    // Row 2 holds the line of 500. After the save the line of 3,000 is the one left, and the
    // companion of the 500 line is gone with it.
    for (int32_t r = 1; r < rows; ++r) f.grdSuitou.setIsSelected(r, r == 2);
    f.RowOperation(2);
    EXPECT_EQ(f.grdSuitou.rows(), rows);
    EXPECT_EQ(f.mChanged, 1);
    EXPECT_EQ(f.SuitoHozon(cancel), 0);
    ASSERT_EQ(storedDay(next).size(), 1u);
    EXPECT_EQ(storedDay(next)[0].amount, 3000);
    EXPECT_FALSE(hasCompanion(next, pasted[1].seqNo));

    // Insert adds an empty row without an edit.
    f.grdSuitou.setEnabled(false);
    f.grdSuitou.select(1, 0);
    f.grdSuitou.setEnabled(true);
    f.RowOperation(3);
    EXPECT_EQ(f.grdSuitou.rowData(1), 0);
    // The save above has cleared the flag, so 0 shows that inserting an empty row does not by
    // itself call for another save.
    EXPECT_EQ(f.mChanged, 0);
}

}  // namespace
}  // namespace edittest
}  // namespace cashtest
