// Transfers, card bills and row operations in the bank book's grid: the
// other half of a transfer in both views, a card bill on its payment day,
// copy, paste, insert and delete by edit strip and keys, and a changed card
// statement handed back.
#include "entry/basSuitouInput.h"
#include "platform/base/Format.h"
#include "shell/frmNumpad.h"
#include "tests/bankbook/EntryFixture.h"

namespace banktest {
namespace {

// These are the key codes and shift mask that driver.key takes. In the tests below 67 and 86 are
// the letter keys C and V, and 27 is Escape.
constexpr int16_t kDelete = 46;
constexpr int16_t kCtrl = 2;

// Two kinds of number run through these helpers. A grid row is a position on screen; a line index
// is a place in mLines, which a row keeps in rowData, with 0 for a row that has no line. Lines
// count from 1, so slot 0 of mLines is a filler. Rows shift on paste, insert and delete while an
// index keeps naming the same line, so the tests hold on to indexes.
class RowsTest : public EntryTest {
  protected:
    // The cursor on a row without running the cell-entry rules.
    static void putCursor(bankbook::frmSuitouK& f, int32_t row, int32_t col = 0) {
        // The grid is off during both moves, as either one alone would count as entering a cell.
        // It has to be on again before the tests send keys or clicks.
        f.grdSuitou.setEnabled(false);
        f.grdSuitou.setRow(row);
        f.grdSuitou.setCol(col);
        f.grdSuitou.setEnabled(true);
    }
    // A line of its own on the row, the cursor on it.
    static int16_t bindRow(bankbook::frmSuitouK& f, int32_t row) {
        // BindRowLine has to run first: before it, an empty row's rowData is 0, and that would
        // point at the filler slot.
        f.BindRowLine(row);
        putCursor(f, row);
        return static_cast<int16_t>(f.grdSuitou.rowData(row));
    }
    // Month lines in memory, shown as the month load shows them.
    static int16_t addLine(bankbook::frmSuitouK& f, int16_t kind, int16_t code1, int16_t kouza,
                           int32_t date, int32_t amount, int16_t source = 0) {
        const int16_t i = f.AppendLine();
        // The reference is taken after AppendLine, because adding a line may move the others in
        // memory. The new line has no row until show() runs.
        data::SuitouLine& l = f.mLines[static_cast<std::size_t>(i)];
        data::ClearSuitouLine(l);
        l.kind = kind;
        l.code1 = code1;
        l.kouzaCode = kouza;
        // Only account 1 is named 普通; other codes get 給与口座. The item name likewise follows code1:
        // 5 and 6 are the two halves of a transfer, and anything else, a card bill (7) included,
        // reads 食費.
        l.kouzaName = kouza == 1 ? "普通" : "給与口座";
        l.himokuName = code1 == 5 ? "口座振替（出金）" : code1 == 6 ? "口座振替（入金）" : "食費";
        l.date = date;
        l.amount = amount;
        l.sourceCode = source;
        l.kouzaFlg = 1;
        return i;
    }
    static void show(bankbook::frmSuitouK& f) {
        // The rows are filled for the account chosen in the list, and the balances are written
        // after that. The balances come from the lines, so a test calls RecalcBalances before
        // this.
        f.DispKouzaLines(f.kouzaCode(), 0);
        f.DispZandaka();
        // Selections are cleared here because select() only adds rows; one left over would be
        // copied or deleted along with the wanted ones.
        for (int32_t r = 1; r < f.grdSuitou.rows(); ++r) f.grdSuitou.setIsSelected(r, false);
    }
    static void select(bankbook::frmSuitouK& f, std::initializer_list<int32_t> rows) {
        for (int32_t r : rows) f.grdSuitou.setIsSelected(r, true);
        // Called once the last row is selected, so that the form sees the whole set.
        f.MarkSelectedRows(0);
    }
    static int32_t filledRows(bankbook::frmSuitouK& f) {
        int32_t n = 0;
        // Row 0 is the heading, so counting starts at 1.
        for (int32_t r = 1; r < f.grdSuitou.rows(); ++r) n += f.grdSuitou.rowData(r) != 0 ? 1 : 0;
        return n;
    }
    // Every shown balance is the line's own running balance.
    static void expectBalancesShown(bankbook::frmSuitouK& f, const char* what) {
        for (int32_t r = 1; r < f.grdSuitou.rows(); ++r) {
            const int32_t i = f.grdSuitou.rowData(r);
            // A row without a line has no balance to compare. The check shows that grid and lines
            // agree, not that the sums themselves are right.
            if (i == 0) continue;
            EXPECT_EQ(cell(f, r, Col::Zandaka),
                      rt::Format(f.mLines[static_cast<std::size_t>(i)].zandaka, "#,###,###,##0"))
                << what << ", row " << r;
        }
    }
    static const data::SuitouLine& at(bankbook::frmSuitouK& f, int16_t i) {
        return f.mLines[static_cast<std::size_t>(i)];
    }
    static void accounts(bankbook::frmSuitouK& f, std::string from, std::string to, int16_t c1,
                         int16_t c2) {
        // Plays the transfer window's answer. The paying account comes first and the receiving one
        // second, whichever half the cursor is on, so a line with code1 6 takes the second one.
        f.Kouza2Notify(from, to, c1, c2);
    }
};

TEST_F(RowsTest, ATransferWithAllAccountsShowsItsOtherHalfBelow) {
    bankbook::frmSuitouK& f = openView();
    int opened = 0;
    int16_t openedMode = -1, openedCounter = -1;
    // The hook takes the place of the transfer window and only keeps its arguments, so the click
    // on the 口座 cell further down can be checked without a window.
    bankbook::kouzaHooks().showTransferPicker = [&](forms::Form&, int16_t mode, int16_t, int16_t,
                                                    int16_t counter) {
        ++opened;
        openedMode = mode;
        openedCounter = counter;
    };
    const int16_t i = bindRow(f, 1);
    // The amount is in place before the accounts arrive, since the other half is made at that
    // moment and takes it over: 5,000 must show on row 2.
    f.mLines[static_cast<std::size_t>(i)].amount = 5000;
    // A number the line might carry from the file.
    f.mLines[static_cast<std::size_t>(i)].seqNo = 4;
    pick(f, 2, 5, "口座振替（出金）");
    accounts(f, "普通", "給与口座", 1, 2);
    EXPECT_EQ(at(f, i).kouzaCode, 1);
    EXPECT_EQ(cell(f, 1, Col::Kouza), "普通");
    const auto n = static_cast<int16_t>(f.grdSuitou.rowData(2));
    ASSERT_NE(n, 0);
    EXPECT_EQ(at(f, n).code1, 6);
    EXPECT_EQ(at(f, n).kouzaCode, 2);
    // The new half starts at 0 and does not inherit the 4, which belongs to the first line alone.
    EXPECT_EQ(at(f, n).seqNo, 0);
    EXPECT_EQ(at(f, n).sourceCode, at(f, i).sourceCode);
    // Both halves carry the same sourceCode, which is what ties them together. This is the first
    // pair in the month, so it gets 1.
    EXPECT_EQ(at(f, i).sourceCode, 1);
    EXPECT_EQ(cell(f, 2, Col::Kouza), "給与口座");
    EXPECT_EQ(cell(f, 2, Col::Syunyu), "5,000");
    EXPECT_EQ(cell(f, 2, Col::Himoku), "口座振替（入金）");
    EXPECT_EQ(f.ProGetFurikaeKouza(), 2);
    // The 口座 cell opens the transfer window with the other account.
    ASSERT_TRUE(cellClick(f, 1, Col::Kouza));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedMode, 0);
    EXPECT_EQ(openedCounter, 2);
    // Other accounts for the pair: both halves change.
    accounts(f, "給与口座", "普通", 2, 1);
    EXPECT_EQ(at(f, i).kouzaCode, 2);
    EXPECT_EQ(at(f, n).kouzaCode, 1);
    EXPECT_EQ(cell(f, 2, Col::Kouza), "普通");
    // Still two rows: new accounts change the existing other half and do not add a third line.
    EXPECT_EQ(filledRows(f), 2);
    // An amount and a date typed on one half go to the other.
    putCursor(f, 1);
    // The arguments are the column, the line index and the typed text. The same amount is an
    // expense on this half and an income on the other, hence the different column checked on row
    // 2.
    f.CommitCellValue(ColOf(Col::Sisyutu), i, "7000");
    EXPECT_EQ(at(f, n).amount, 7000);
    EXPECT_EQ(cell(f, 2, Col::Syunyu), "7,000");
    // Gives the other half a number as if it had been stored. The change of date below must reset
    // it to 0, because a sequence number goes with its date.
    f.mLines[static_cast<std::size_t>(n)].seqNo = 3;
    // The day is committed alone and the month is read from the row's own cell, so that cell is
    // filled first: "6" and then "20" give 20 June 2002.
    f.grdSuitou.setTextMatrix(1, ColOf(Col::Tuki), "6");
    f.CommitCellValue(ColOf(Col::Hiduke), i, "20");
    EXPECT_EQ(at(f, n).date, rt::DateSerial(2002, 6, 20));
    EXPECT_EQ(at(f, n).seqNo, 0);
    EXPECT_EQ(cell(f, 2, Col::Hiduke), "20");
    expectBalancesShown(f, "after the transfer");
}

TEST_F(RowsTest, ATransferOnOneAccountKeepsItsOtherHalfOnFile) {
    bankbook::frmSuitouK& f = openView();
    // List entry 0 is all accounts; entries 1 and 2 show the accounts with those codes.
    f.cboKouza.setListIndex(1);
    ASSERT_EQ(f.kouzaCode(), 1);
    const int16_t i = bindRow(f, 1);
    f.mLines[static_cast<std::size_t>(i)].amount = 3000;
    pick(f, 2, 6, "口座振替（入金）");
    // The transfer window fixes the shown account as the side money enters.
    accounts(f, "給与口座", "普通", 2, 1);
    EXPECT_EQ(at(f, i).kouzaCode, 1);
    EXPECT_EQ(f.grdSuitou.rowData(2), 0) << "the other half belongs to 給与口座";
    // The other half exists as the line straight after this one, though no row shows it.
    EXPECT_EQ(f.mLineCnt, i + 1);
    // A transfer with no account chosen on its own side takes the one shown.
    const int16_t j = bindRow(f, 2);
    f.mLines[static_cast<std::size_t>(j)].amount = 400;
    pick(f, 2, 5, "口座振替（出金）");
    accounts(f, "", "", 0, 0);
    EXPECT_EQ(at(f, j).kouzaCode, 1);
    EXPECT_EQ(at(f, f.mLineCnt).kouzaCode, 1) << "no other side: the line's own account";

    // Going to the next month and back reads the lines again from the file. The indexes i and j no
    // longer hold after that, so the pair is looked up by its amount, 3000.
    driver.click(f.ssBtnMonth(1));
    driver.click(f.ssBtnMonth(0));
    int16_t in = 0, out = 0;
    for (int16_t k = 1; k <= f.mLineCnt; ++k) {
        const data::SuitouLine& l = at(f, k);
        if (l.amount != 3000) continue;
        if (l.code1 == 6 && l.kouzaCode == 1) in = k;
        if (l.code1 == 5 && l.kouzaCode == 2) out = k;
    }
    ASSERT_NE(in, 0);
    ASSERT_NE(out, 0);
    EXPECT_EQ(at(f, in).sourceCode, at(f, out).sourceCode);
    // The partner is still found after the reload, so the link between the halves was stored with
    // them.
    EXPECT_EQ(f.FindTransferPartner(in), out);
}

TEST_F(RowsTest, ACardBillTakesTheCardsPaymentDayAndDebitAccountOnce) {
    bankbook::frmSuitouK& f = openView();
    data::CreditEntry card;
    card.code = 1;
    card.name = "Aカード";
    card.payHimokuCode = 1;
    card.kouzaCode = 2;
    // The bill's date and account must come from the card: day 27 in the shown month gives 27 June
    // 2002, and account 2 replaces whatever the line had.
    card.payDay = 27;
    data::gCreditTbl = {card};
    data::gCreditCnt = 1;
    const int16_t i = bindRow(f, 1);
    putCursor(f, 1, ColOf(Col::Himoku));
    f.mLines[static_cast<std::size_t>(i)].amount = 12000;
    // Leftover text in the cell makes the outcome visible: an accepted bill overwrites it with its
    // name, and a refused one must clear it.
    f.grdSuitou.setTextMatrix(1, ColOf(Col::Himoku), "typed");
    f.TekiyouNotifySub("Aカード支払", 2, 7, 1, 0, "", 0, 0);
    EXPECT_EQ(at(f, i).code1, 7);
    EXPECT_EQ(at(f, i).creditCode, 1);
    EXPECT_EQ(at(f, i).kouzaCode, 2);
    EXPECT_EQ(at(f, i).date, rt::DateSerial(2002, 6, 27));
    EXPECT_EQ(cell(f, 1, Col::Kouza), "給与口座");
    EXPECT_EQ(cell(f, 1, Col::Hiduke), "27");
    EXPECT_EQ(cell(f, 1, Col::Sisyutu), "12,000");
    EXPECT_EQ(cell(f, 1, Col::Himoku), "Aカード支払");
    // The same bill again on the next row.
    const int16_t j = bindRow(f, 2);
    putCursor(f, 2, ColOf(Col::Himoku));
    f.grdSuitou.setTextMatrix(2, ColOf(Col::Himoku), "typed");
    // The expected box is announced before the call, because the message appears while the call is
    // running.
    driver.expectBox(1, "すでに記入されているクレジットです");
    f.TekiyouNotifySub("Aカード支払", 2, 7, 1, 0, "", 0, 0);
    EXPECT_EQ(at(f, j).code1, 0);
    EXPECT_EQ(cell(f, 2, Col::Himoku), "");
    // Shown on another account than the card's.
    f.cboKouza.setListIndex(1);
    // The bill is already in the month, yet the message expected here is the one about the
    // account, not the one about a repeated bill.
    const int16_t k = bindRow(f, 1);
    driver.expectBox(1, "「Aカード支払」は引落口座が違います。");
    f.TekiyouNotifySub("Aカード支払", 2, 7, 1, 0, "", 0, 0);
    EXPECT_EQ(at(f, k).code1, 0);
}

// A card bill changes only through its statement, a salary line through its
// slip: a key typed on their cells opens no editor, and a value the
// calculator or the tax button hands in leaves them as they were.
TEST_F(RowsTest, ACardBillAndASalaryLineTakeNoValueIntoTheirCells) {
    bankbook::frmSuitouK& f = openView();
    data::CreditEntry card;
    card.code = 1;
    card.payHimokuCode = 1;
    card.kouzaCode = 1;
    card.payDay = 27;
    data::gCreditTbl = {card};
    data::gCreditCnt = 1;
    // The card goes into the file as well as the table in memory, with the same code, account and
    // day, so the form finds the same card in either place.
    data::OpenCredit();
    data::gCreditBlk.Rec = data::CreditRec{};
    data::gCreditBlk.Rec.code = 1;
    data::gCreditBlk.Rec.kouza = 1;
    data::gCreditBlk.Rec.payDay = 27;
    data::gCreditBlk.KeyNo = 0;
    ASSERT_FALSE(data::WriteCredit().failed());
    const int16_t food = addLine(f, 1, 1, 1, rt::DateSerial(2002, 6, 20), 500);
    const int16_t bill = addLine(f, 2, 7, 1, rt::DateSerial(2002, 6, 27), 9000);
    f.mLines[static_cast<std::size_t>(bill)].creditCode = 1;
    const int16_t slip = addLine(f, 0, 1, 1, rt::DateSerial(2002, 6, 25), 200000, 9);
    f.mLines[static_cast<std::size_t>(slip)].kyuyoFlg = 1;
    f.RecalcBalances();
    show(f);
    // Finds the row showing a line, or 0 if none does. The bill was added before the salary line
    // but has the later date, so row numbers are not assumed from the order of adding.
    const auto rowOf = [&](int16_t i) {
        for (int32_t r = 1; r < f.grdSuitou.rows(); ++r)
            if (f.grdSuitou.rowData(r) == i) return r;
        return 0;
    };
    const int32_t expense = ColOf(Col::Sisyutu);
    for (const int16_t i : {bill, slip}) {
        const int32_t row = rowOf(i);
        ASSERT_GT(row, 0);
        // The amount stands in the expense column for kind 2, the bill, and in the income column
        // for the salary line.
        const int32_t col = at(f, i).kind == 2 ? expense : ColOf(Col::Syunyu);
        const std::string shown = f.grdSuitou.textMatrix(row, col);
        const int32_t amount = at(f, i).amount;
        // The calculator, opened on the food line's amount, hands its value
        // in once the cursor has gone on to the line.
        shell::gCalcFlg = 1;
        putCursor(f, rowOf(food), 0);
        // Unlike putCursor, this moves with the grid enabled, so the cell-entry rules run on the
        // food line's amount. The next call slips away to the locked line without running them.
        f.grdSuitou.setCol(expense);
        putCursor(f, row, col);
        // If this 0 were accepted it would show at once, as the two lines hold 9000 and 200000.
        std::string calculated = "0";
        // The cursor steps on into the line's next cell, which says so.
        driver.expectBox(1);
        f.CalcNotify(calculated);
        // The calculator is closed and its flag cleared so that the second pass starts fresh.
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        shell::gCalcFlg = 0;
        EXPECT_EQ(at(f, i).amount, amount) << "the calculator, line " << i;
        // A key typed on the cell, the grid left editable by a click.
        f.grdSuitou.setEditable(forms::kEditKeyboardMouse);
        driver.typeMaybe(f.grdSuitou, "5");
        EXPECT_FALSE(f.grdSuitou.isEditing()) << "an editor opened, line " << i;
        // Should an editor open after all, Enter commits it, so the next check also tells whether
        // the 5 reached the line.
        if (f.grdSuitou.isEditing()) driver.key(f.grdSuitou, kEnter);
        EXPECT_EQ(at(f, i).amount, amount) << "a typed key, line " << i;
        EXPECT_EQ(f.grdSuitou.textMatrix(row, col), shown) << "line " << i;
    }
    // The calculator was opened from this line, so its value must not fall back onto it either.
    EXPECT_EQ(at(f, food).amount, 500);
}

TEST_F(RowsTest, PastedRowsKeepTheirOrderAndTransfersTakeNewNumbers) {
    bankbook::frmSuitouK& f = openView();
    const int32_t june20 = rt::DateSerial(2002, 6, 20);
    addLine(f, 1, 3, 1, june20, 1000);
    // The salary line carries 9 just as the transfer pair below does, so the next number is 10
    // whichever of them is counted.
    const int16_t slip = addLine(f, 0, 1, 2, june20, 200000, 9);
    f.mLines[static_cast<std::size_t>(slip)].kyuyoFlg = 1;
    addLine(f, 2, 5, 1, rt::DateSerial(2002, 6, 22), 3000, 9);
    addLine(f, 2, 6, 2, rt::DateSerial(2002, 6, 22), 3000, 9);
    addLine(f, 2, 7, 2, rt::DateSerial(2002, 6, 27), 9000);
    f.RecalcBalances();
    show(f);
    ASSERT_EQ(filledRows(f), 5);
    // Rows 1 to 5 in line order; copy all of them.
    select(f, {1, 2, 3, 4, 5});
    putCursor(f, 1);
    driver.key(f.grdSuitou, 67, kCtrl);
    ASSERT_EQ(f.clipFlg(), 1);
    // Pasted above the first empty row.
    putCursor(f, 6);
    driver.key(f.grdSuitou, 86, kCtrl);
    // Five rows were copied and three arrive: 5 + 3 = 8. The food line and both transfer halves
    // land on rows 6 to 8 in their old order.
    ASSERT_EQ(filledRows(f), 8) << "the salary line and the card bill stay behind";
    EXPECT_EQ(cell(f, 6, Col::Himoku), "食費");
    EXPECT_EQ(cell(f, 7, Col::Himoku), "口座振替（出金）");
    EXPECT_EQ(cell(f, 8, Col::Himoku), "口座振替（入金）");
    for (int32_t r = 6; r <= 8; ++r) EXPECT_TRUE(f.grdSuitou.isSelected(r)) << r;
    EXPECT_EQ(lineOf(f, 7).sourceCode, 10);
    EXPECT_EQ(lineOf(f, 8).sourceCode, 10);
    // A copy is a new line, so it must not keep a stored number.
    EXPECT_EQ(lineOf(f, 7).seqNo, 0);
    expectBalancesShown(f, "after the paste");
    // Pasted again: another pair of its own.
    putCursor(f, 9);
    // The strip's icons are 1 copy, 2 paste, 3 insert and 4 delete. What was copied stays
    // available after a paste, so this adds rows 9 to 11, and the pair takes 11, the number after
    // 10.
    driver.click(f.imgEditT(2));
    EXPECT_EQ(lineOf(f, 10).sourceCode, 11);
    EXPECT_EQ(lineOf(f, 11).sourceCode, 11);
    EXPECT_EQ(f.FindTransferPartner(static_cast<int16_t>(f.grdSuitou.rowData(10))),
              f.grdSuitou.rowData(11));

    // In the next month the copies take its days.
    driver.click(f.ssBtnMonth(1));
    // The copied rows outlast the change of month. Each copy keeps its day and takes the shown
    // month, so 20 June becomes 20 July.
    putCursor(f, 1);
    driver.click(f.imgEditT(2));
    EXPECT_EQ(lineOf(f, 1).date, rt::DateSerial(2002, 7, 20));
    EXPECT_EQ(cell(f, 1, Col::Tuki), "7");
    EXPECT_EQ(cell(f, 1, Col::Hiduke), "20");
    EXPECT_EQ(lineOf(f, 2).date, rt::DateSerial(2002, 7, 22));
}

TEST_F(RowsTest, AHalfPastedAloneIsCompletedOnItsPartnersAccount) {
    bankbook::frmSuitouK& f = openView();
    const int32_t june22 = rt::DateSerial(2002, 6, 22);
    addLine(f, 2, 5, 1, june22, 3000, 4);
    addLine(f, 2, 6, 2, june22, 3000, 4);
    f.RecalcBalances();
    f.cboKouza.setListIndex(1);
    ASSERT_EQ(filledRows(f), 1);
    select(f, {1});
    putCursor(f, 1);
    driver.click(f.imgEditT(1));
    putCursor(f, 2);
    driver.click(f.imgEditT(2));
    const auto pasted = static_cast<int16_t>(f.grdSuitou.rowData(2));
    ASSERT_NE(pasted, 0);
    // Only the paying half was copied, so the form has to make the receiving half itself. It goes
    // on account 2, like the original's partner, and the new pair takes number 5, after 4.
    const int16_t partner = f.FindTransferPartner(pasted);
    ASSERT_NE(partner, 0);
    EXPECT_EQ(at(f, partner).code1, 6);
    EXPECT_EQ(at(f, partner).kouzaCode, 2);
    EXPECT_EQ(at(f, partner).amount, 3000);
    EXPECT_EQ(at(f, partner).sourceCode, 5);
    EXPECT_EQ(filledRows(f), 2) << "the new half is on 給与口座";
    // With all accounts shown it shows below its half.
    f.cboKouza.setListIndex(0);
    const int32_t rows = filledRows(f);
    select(f, {1});
    putCursor(f, 1);
    driver.click(f.imgEditT(1));
    // Pasting on row 1 pushes the present rows down, so the copy is row 1 and its new half row 2.
    // One copied row therefore adds two.
    putCursor(f, 1);
    driver.click(f.imgEditT(2));
    EXPECT_EQ(filledRows(f), rows + 2);
    EXPECT_EQ(lineOf(f, 2).code1, 6);
    EXPECT_EQ(lineOf(f, 2).sourceCode, lineOf(f, 1).sourceCode);
}

TEST_F(RowsTest, DeletingOneHalfDeletesTheOther) {
    bankbook::frmSuitouK& f = openView();
    for (int16_t view : {0, 1}) {
        // Empties the month for the second view. The lines and their sub-lines are both cut to the
        // filler slot and the count set to 0, so the next line added gets index 1 again.
        f.mLines.assign(1, data::SuitouLine{});
        f.mSubLines.assign(1, data::SuitouSubLine{});
        f.mLineCnt = 0;
        const int32_t june22 = rt::DateSerial(2002, 6, 22);
        addLine(f, 1, 3, 1, rt::DateSerial(2002, 6, 16), 500);
        const int16_t out = addLine(f, 2, 5, 1, june22, 3000, 4);
        const int16_t in = addLine(f, 2, 6, 2, june22, 3000, 4);
        addLine(f, 1, 3, 1, rt::DateSerial(2002, 6, 25), 800);
        f.RecalcBalances();
        f.cboKouza.setListIndex(view);
        // Filled again explicitly, because choosing the list entry that is already current need
        // not redraw the new lines.
        show(f);
        const int32_t before = f.grdSuitou.rows();
        select(f, {2});
        putCursor(f, 2);
        driver.key(f.grdSuitou, kDelete);
        EXPECT_EQ(at(f, out).rowState, data::kRowDeleted) << view;
        EXPECT_EQ(at(f, in).rowState, data::kRowDeleted) << view;
        EXPECT_EQ(f.grdSuitou.rows(), before) << view;
        // Two rows remain in both views: four lines less both halves with all accounts, and three
        // less the one visible half on account 1.
        EXPECT_EQ(filledRows(f), 2) << view;
        // The later expense's balance no longer counts the transfer.
        expectBalancesShown(f, view == 0 ? "all accounts" : "one account");
        if (view == 0) {
            EXPECT_EQ(f.grdSuitou.rowData(2), 0) << "the other half's row stays empty";
        }
    }
}

TEST_F(RowsTest, RowKeysActOnlyInTheSelectionColumn) {
    bankbook::frmSuitouK& f = openView();
    addLine(f, 1, 3, 1, rt::DateSerial(2002, 6, 16), 500);
    addLine(f, 1, 3, 1, rt::DateSerial(2002, 6, 17), 600);
    f.RecalcBalances();
    show(f);
    struct Case {
        const char* what;
        int32_t col;
        int16_t key, shift;
    };
    // All four cases run before anything is copied, so clipFlg must stay 0 throughout. Each one
    // breaks a single condition: nothing to paste, the wrong column, or no Ctrl.
    const Case cases[] = {
        {"Ctrl+V before a copy", 0, 86, kCtrl},
        {"Delete outside column 0", ColOf(Col::Bikou), kDelete, 0},
        {"Ctrl+C outside column 0", ColOf(Col::Bikou), 67, kCtrl},
        {"V without Ctrl", 0, 86, 0},
    };
    for (const Case& c : cases) {
        select(f, {1});
        putCursor(f, 1, c.col);
        driver.key(f.grdSuitou, c.key, c.shift);
        EXPECT_EQ(f.clipFlg(), 0) << c.what;
        EXPECT_EQ(filledRows(f), 2) << c.what;
        EXPECT_EQ(f.mLines[1].rowState, 0) << c.what;
        // Escape closes an editor the key may have opened, so the next case begins on a plain
        // grid.
        driver.key(f.grdSuitou, 27);
    }
    select(f, {1});
    putCursor(f, 1);
    driver.key(f.grdSuitou, 67, kCtrl);
    ASSERT_EQ(f.clipFlg(), 1);
    // Now there is something to paste, so only the column can stop it.
    putCursor(f, 3, ColOf(Col::Bikou));
    driver.key(f.grdSuitou, 86, kCtrl);
    EXPECT_EQ(filledRows(f), 2) << "Ctrl+V outside column 0";
    // The insert icon on the grid's last row, then the new row's month cell.
    const int32_t last = f.grdSuitou.rows() - 1;
    putCursor(f, last);
    driver.click(f.imgEditT(3));
    // rows() counts the heading, so it was last + 1 before the insert and must be last + 2 after
    // it. The new row takes the place of the old last one and has no line until a cell of it is
    // clicked.
    EXPECT_EQ(f.grdSuitou.rows(), last + 2);
    EXPECT_EQ(f.grdSuitou.rowData(last), 0);
    ASSERT_TRUE(cellClick(f, last, Col::Tuki));
    EXPECT_NE(f.grdSuitou.rowData(last), 0);
    driver.key(f.grdSuitou, 27);
    // The delete icon.
    for (int32_t r = 1; r < f.grdSuitou.rows(); ++r) f.grdSuitou.setIsSelected(r, false);
    select(f, {1});
    putCursor(f, 1);
    driver.click(f.imgEditT(4));
    EXPECT_EQ(f.mLines[1].rowState, data::kRowDeleted);
    // Two lines at the start, one more on the inserted row and one deleted leave two.
    EXPECT_EQ(filledRows(f), 2);
}

TEST_F(RowsTest, AChangedCardStatementChangesItsBill) {
    bankbook::frmSuitouK& f = openView();
    const int16_t i = addLine(f, 2, 7, 2, rt::DateSerial(2002, 6, 27), 9000);
    f.RecalcBalances();
    show(f);
    putCursor(f, 1);
    struct Case {
        int32_t sum;
        const char* shown;
    };
    // The largest int32_t is too wide for the cell, which shows hash marks while the line keeps
    // the full value, and zero shows as "0", not as a blank. 12345 comes last because the balance
    // check after the loop relies on it.
    for (const Case& c : {Case{2147483647, "#########"}, Case{0, "0"}, Case{12345, "12,345"}}) {
        int32_t sum = c.sum;
        std::vector<int32_t> perCat;
        f.CreMeisai(sum, perCat);
        EXPECT_EQ(at(f, i).amount, c.sum);
        EXPECT_EQ(cell(f, 1, Col::Sisyutu), c.shown);
    }
    // The bill is the only line, so the balance is simply its amount taken from nothing.
    EXPECT_EQ(cell(f, 1, Col::Zandaka), "-12,345");
    EXPECT_EQ(f.mHenkouFlg, 1);
}

TEST_F(RowsTest, TheEntryCardsTransferTakesItsTwoAccounts) {
    bankbook::frmSuitouK& f = openView();
    // Plays the entry card's OK. The line is handed over through SetDialogLine first, as the
    // notification carries only the accounts. Money always goes from 普通 to 給与口座 here; code1
    // decides which half the cursor's line becomes.
    auto replay = [&](int16_t code1, int32_t amount) {
        data::SuitouLine l;
        l.date = rt::DateSerial(2002, 6, 20);
        l.kind = 2;
        l.code1 = code1;
        l.himokuName = code1 == 5 ? "口座振替（出金）" : "口座振替（入金）";
        l.amount = amount;
        entry::SetDialogLine(l, data::SuitouSubLine{});
        std::string from = "普通", to = "給与口座";
        int16_t ok = 1, c1 = 1, c2 = 2;
        f.SuitouDialogNotify(ok, from, to, c1, c2);
        f.setProSetteiDispFlag(false);
    };
    // All accounts: both accounts of the card.
    const int16_t i = bindRow(f, 1);
    replay(5, 2500);
    EXPECT_EQ(at(f, i).kouzaCode, 1);
    ASSERT_NE(f.grdSuitou.rowData(2), 0);
    EXPECT_EQ(lineOf(f, 2).kouzaCode, 2);
    EXPECT_EQ(lineOf(f, 2).amount, 2500);
    EXPECT_EQ(lineOf(f, 2).code1, 6);
    // 給与口座 shown: money coming in comes in there, from 普通.
    f.cboKouza.setListIndex(2);
    ASSERT_EQ(f.kouzaCode(), 2);
    // The first empty row below the lines shown for this account.
    const int32_t row = filledRows(f) + 1;
    const int16_t j = bindRow(f, row);
    replay(6, 800);
    EXPECT_EQ(at(f, j).kouzaCode, 2);
    // The other half belongs to 普通 and has no row in this view, so it is looked up through the
    // pair instead of the grid.
    const int16_t n = f.FindTransferPartner(j);
    ASSERT_NE(n, 0);
    EXPECT_EQ(at(f, n).kouzaCode, 1);
    EXPECT_EQ(at(f, n).code1, 5);
}

}  // namespace
}  // namespace banktest
