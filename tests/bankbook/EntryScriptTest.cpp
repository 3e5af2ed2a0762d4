// Lines entered in the bank book's grid as the household does it: by keys
// only, by mouse only, across hidden columns, past read-only lines, out of
// the 費目 cell, and an account registered from the in-cell list.
#include <algorithm>

#include "categories/basMaster.h"
#include "data/basKouzaMonth.h"
#include "entry/basSuitouInput.h"
#include "entry/frmSuitouDialog.h"
#include "shell/frmNumpad.h"
#include "tests/bankbook/EntryFixture.h"
#include "tests/support/TreeInput.h"

namespace banktest {
namespace {

TEST_F(EntryTest, ALineByKeysOnlyIsOnFileAfterLeavingTheMonth) {
    bankbook::frmSuitouK& f = openView();
    ASSERT_EQ(f.inputMode(), 0);
    // Account 普通 shown: the line takes it.
    f.cboKouza.setListIndex(1);
    ASSERT_EQ(f.kouzaCode(), 1);
    ASSERT_EQ(f.grdSuitou.row(), 1);
    f.grdSuitou.setFocus();
    driver.key(f.grdSuitou, kRight);  // 月, pre-filled with June
    ASSERT_EQ(f.grdSuitou.col(), ColOf(Col::Tuki));
    EXPECT_EQ(cell(f, 1, Col::Tuki), "6");
    driver.key(f.grdSuitou, kEnter);  // 日付, pre-filled with the 15th
    ASSERT_EQ(f.grdSuitou.col(), ColOf(Col::Hiduke));
    EXPECT_EQ(cell(f, 1, Col::Hiduke), "15");
    driver.type(f.grdSuitou, "20");
    driver.key(f.grdSuitou, kEnter);
    ASSERT_EQ(f.grdSuitou.col(), ColOf(Col::Himoku));
    ASSERT_TRUE(f.cboInput.visible());
    driver.type(f.cboInput, "しょ");
    EXPECT_EQ(listItems(f.cboInput), std::vector<std::string>{"食費"});
    driver.key(f.cboInput, kDown);
    driver.key(f.cboInput, kEnter);
    EXPECT_EQ(cell(f, 1, Col::Himoku), "食費");
    // An expense: on to 支出.
    ASSERT_EQ(f.grdSuitou.col(), ColOf(Col::Sisyutu));
    driver.type(f.grdSuitou, "1500");
    driver.key(f.grdSuitou, kEnter);
    EXPECT_EQ(f.grdSuitou.row(), 2);
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Col::Himoku));
    const data::SuitouLine& l = lineOf(f, 1);
    EXPECT_EQ(l.date, rt::DateSerial(2002, 6, 20));
    EXPECT_EQ(l.kind, 1);
    EXPECT_EQ(l.code1, 3);
    EXPECT_EQ(l.amount, 1500);
    EXPECT_EQ(l.kouzaCode, 1);
    EXPECT_EQ(rt::Trim(l.unit), "個");
    EXPECT_EQ(cell(f, 1, Col::Sisyutu), "1,500");
    EXPECT_EQ(cell(f, 1, Col::Kouza), "普通");
    // No opening balance: the expense alone.
    EXPECT_EQ(cell(f, 1, Col::Zandaka), "-1,500");
    EXPECT_EQ(f.mHenkouFlg, 1);

    driver.click(f.ssBtnMonth(1));
    driver.click(f.ssBtnMonth(0));
    ASSERT_EQ(f.mLineCnt, 1);
    EXPECT_EQ(f.mLines[1].amount, 1500);
    EXPECT_EQ(f.mLines[1].kouzaCode, 1);
    EXPECT_EQ(f.mLines[1].date, rt::DateSerial(2002, 6, 20));
}

}  // namespace
}  // namespace banktest

namespace banktest {
namespace {

// What the category window sends when the household picks in it.
void pickInCategoryWindow(int16_t kind, int16_t code1, const std::string& name) {
    int16_t picked = 0, c2 = 0, c3 = 0, pack = 0, days = 0;
    std::string n = name, unit;
    int16_t k = kind, c1 = code1;
    shell::gHimokuNotify->Notify("", picked, n, k, c1, c2, c3, unit, pack, days);
}

TEST_F(EntryTest, ALineByMouseOnlyWithTheCategoryWindowTheCalculatorAndTheAccountList) {
    bankbook::frmSuitouK& f = openView();
    ASSERT_EQ(f.kouzaCode(), 0);  // all accounts
    driver.click(f.imgEditF(5));  // the category window opens on the 費目 cell
    driver.click(f.imgEditF(0));  // amounts through the calculator
    EXPECT_EQ(f.himokuDisp(), 1);
    EXPECT_EQ(shell::GetIniHimokuList(), "1");
    EXPECT_EQ(shell::gCalcFlg, 1);
    EXPECT_EQ(shell::GetIniDentaku(), "1");

    ASSERT_TRUE(cellClick(f, 1, Col::Hiduke));  // both date cells from today
    EXPECT_EQ(cell(f, 1, Col::Tuki), "6");
    EXPECT_EQ(cell(f, 1, Col::Hiduke), "15");
    ASSERT_TRUE(cellClick(f, 1, Col::Himoku));
    pickInCategoryWindow(0, 1, "給与");
    EXPECT_EQ(cell(f, 1, Col::Himoku), "給与");
    // The pick moved the cursor on to 収入, where the calculator opened.
    ASSERT_EQ(f.grdSuitou.col(), ColOf(Col::Syunyu));
    shell::frmNumpad& pad = shell::theNumpad();
    ASSERT_TRUE(pad.visible());
    driver.click(pad.number(2));
    driver.click(pad.number(21));
    driver.click(pad.button);
    EXPECT_EQ(cell(f, 1, Col::Syunyu), "2,000");
    EXPECT_EQ(lineOf(f, 1).amount, 2000);

    ASSERT_TRUE(cellClick(f, 1, Col::Kouza));
    ASSERT_TRUE(f.cboInput.visible());
    EXPECT_EQ(listItems(f.cboInput), (std::vector<std::string>{"普通", "給与口座", "<<追加>>"}));
    driver.selectItem(f.cboInput, 1);
    const data::SuitouLine& l = lineOf(f, 1);
    EXPECT_EQ(l.kouzaCode, 2);
    EXPECT_EQ(cell(f, 1, Col::Kouza), "給与口座");
    EXPECT_EQ(cell(f, 1, Col::Zandaka), "2,000");
    EXPECT_EQ(l.date, rt::DateSerial(2002, 6, 15));
    EXPECT_EQ(l.kind, 0);
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Col::Bikou));
}

TEST_F(EntryTest, HiddenColumnsArePassedOver) {
    bankbook::frmSuitouK& f = openView();
    f.cboKouza.setListIndex(1);
    f.grdSuitou.setColWidth(ColOf(Col::Kouza), 0);
    ASSERT_TRUE(cellClick(f, 1, Col::Sisyutu));
    driver.type(f.grdSuitou, "300");
    driver.key(f.grdSuitou, kRight);
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Col::Bikou));
    EXPECT_EQ(lineOf(f, 1).amount, 300);
    f.MovePrevCell(ColOf(Col::Bikou), 1);
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Col::Sisyutu));
    // From the last column to the first of the next row; none after the last.
    f.MoveNextCell(f.grdSuitou.cols() - 1, 1);
    EXPECT_EQ(f.grdSuitou.row(), 2);
    EXPECT_EQ(f.grdSuitou.col(), 0);
    const int32_t last = f.grdSuitou.rows() - 1;
    f.grdSuitou.setRow(last);
    f.MoveNextCell(f.grdSuitou.cols(), last);
    EXPECT_EQ(f.grdSuitou.row(), last);
}

TEST_F(EntryTest, ASalaryLineIsPassedByArrowOrEnterAndRefusedOnAClick) {
    bankbook::frmSuitouK& f = openView();
    data::SuitouLine salary;
    salary.date = f.mKikanFrom;
    salary.kind = 0;
    salary.code1 = 1;
    salary.himokuName = "給与";
    salary.amount = 250000;
    salary.kouzaCode = 1;
    salary.kyuyoFlg = 1;
    data::SuitouLine purchase = salary;
    purchase.kind = 1;
    purchase.code1 = 3;
    purchase.himokuName = "食費";
    purchase.amount = 1000;
    purchase.kyuyoFlg = 0;
    f.mLines = {data::SuitouLine{}, purchase, salary};
    f.mSubLines.assign(3, data::SuitouSubLine{});
    f.mLineCnt = 2;
    f.DispKouzaLines(0, 3);
    ASSERT_EQ(f.grdSuitou.rowData(2), 2);
    const std::string refusal = "給与明細票で転記したデータは変更できません";
    // Enter after the amount of the line above goes on into it: read-only,
    // without a word.
    ASSERT_TRUE(cellClick(f, 1, Col::Sisyutu));
    driver.type(f.grdSuitou, "1200");
    driver.key(f.grdSuitou, kEnter);
    EXPECT_EQ(f.mLines[1].amount, 1200);
    EXPECT_EQ(f.grdSuitou.row(), 2);
    EXPECT_FALSE(f.grdSuitou.isEditing());
    // By arrow: read-only, without a word.
    f.grdSuitou.setRow(2);
    f.grdSuitou.setCol(0);
    driver.key(f.grdSuitou, kRight);
    driver.key(f.grdSuitou, kRight);
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Col::Hiduke));
    EXPECT_FALSE(f.grdSuitou.isEditing());
    // By a click: the message, and nothing opens.
    driver.expectBox(1, refusal);
    ASSERT_TRUE(cellClick(f, 2, Col::Syunyu));
    EXPECT_FALSE(f.grdSuitou.isEditing());
    EXPECT_FALSE(f.cmdZei.visible());
    EXPECT_EQ(f.mLines[2].amount, 250000);
}

TEST_F(EntryTest, LeavingTheCategoryCellCommitsAKnownNameAndEmptiesAnUnknownOne) {
    bankbook::frmSuitouK& f = openView();
    f.cboKouza.setListIndex(1);
    ASSERT_TRUE(cellClick(f, 1, Col::Himoku));
    driver.type(f.cboInput, "食費");
    ASSERT_TRUE(cellClick(f, 1, Col::Bikou));
    EXPECT_EQ(lineOf(f, 1).code1, 3);
    EXPECT_EQ(cell(f, 1, Col::Himoku), "食費");

    // An unknown name, registration declined: the cursor stays, emptied.
    ASSERT_TRUE(cellClick(f, 2, Col::Himoku));
    driver.type(f.cboInput, "雑費");
    driver.expectBox(7, "入力された内容は、未登録です。登録作業をおこないますか？");
    forms::input::gridClick(f.grdSuitou, 2, ColOf(Col::Bikou));
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Col::Himoku));
    EXPECT_EQ(f.grdSuitou.row(), 2);
    EXPECT_EQ(f.cboInput.text(), "");
    EXPECT_EQ(lineOf(f, 2).code1, 0);

    // Typed into the grid's own editor: the same check.
    f.cboInput.setVisible(false);
    f.grdSuitou.setTextMatrix(2, ColOf(Col::Himoku), "給与");
    forms::input::gridClick(f.grdSuitou, 2, ColOf(Col::Bikou));
    EXPECT_EQ(lineOf(f, 2).code1, 1);
    EXPECT_EQ(lineOf(f, 2).kind, 0);
}

TEST_F(EntryTest, AnUnknownAccountIsRegisteredFromTheListAndCommitted) {
    bankbook::frmSuitouK& f = openView();
    int opened = 0;
    cashbook::suitouHooks().showRegister = [&](forms::Form&, cashbook::RegisterKind kind,
                                               const std::string& text) {
        ++opened;
        EXPECT_EQ(kind, cashbook::RegisterKind::Kouza);
        EXPECT_EQ(text, "貯金");
        // The register stores the account and tells its listeners.
        writeKouza(4, "貯金", 0);
        std::string name = "貯金";
        int16_t code = 4, added = 2, kindShown = 0, closed = 4;
        shell::gKouzaNotify->Notify("", name, code, added, kindShown);
        shell::gKouzaNotify->Notify("", name, code, closed, kindShown);
    };
    pick(f, 1, 3, "食費");
    ASSERT_TRUE(cellClick(f, 1, Col::Kouza));
    driver.type(f.cboInput, "貯金");
    EXPECT_EQ(listItems(f.cboInput), std::vector<std::string>{"<<追加>>"});
    driver.key(f.cboInput, kEnter);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(lineOf(f, 1).kouzaCode, 4);
    EXPECT_EQ(cell(f, 1, Col::Kouza), "貯金");
    EXPECT_EQ(f.grdSuitou.col(), ColOf(Col::Bikou));
}

TEST_F(EntryTest, ARemarkNotOnFileGoesIntoTheLineWhateverTheAnswer) {
    bankbook::frmSuitouK& f = openView();
    pick(f, 1, 3, "食費");
    f.grdSuitou.setTopRow(1);
    const std::string question = "よく使う備考は登録しておくと便利です。登録しますか？";
    ASSERT_TRUE(cellClick(f, 1, Col::Bikou));
    driver.type(f.cboInput, "スーパー");
    driver.expectBox(7, question);
    driver.key(f.cboInput, kEnter);
    EXPECT_EQ(rt::Trim(lineOf(f, 1).bikou), "スーパー");
    ASSERT_TRUE(cellClick(f, 1, Col::Bikou));
    EXPECT_EQ(listItems(f.cboInput), std::vector<std::string>{"<<追加>>"});

    ASSERT_TRUE(cellClick(f, 2, Col::Bikou));
    driver.type(f.cboInput, "コンビニ");
    driver.expectBox(6, question);
    driver.key(f.cboInput, kEnter);
    EXPECT_EQ(rt::Trim(lineOf(f, 2).bikou), "コンビニ");
    ASSERT_TRUE(cellClick(f, 2, Col::Bikou));
    f.FillInputList(ColOf(Col::Bikou), "", 0, 0);
    EXPECT_EQ(listItems(f.cboInput), (std::vector<std::string>{"コンビニ", "<<追加>>"}));
}

}  // namespace
}  // namespace banktest

namespace banktest {
namespace {

TEST_F(EntryTest, AClickCommitsTheEntryUnderTheMouseAndAStaleRemarkStillGoesIn) {
    bankbook::frmSuitouK& f = openView();
    ASSERT_TRUE(cellClick(f, 1, Col::Himoku));
    driver.type(f.cboInput, "会費");
    ASSERT_EQ(listItems(f.cboInput), (std::vector<std::string>{"会費収入", "会費", "会費"}));
    // The income 会費 comes first; the click is on the expense.
    driver.selectItem(f.cboInput, 2);
    EXPECT_EQ(lineOf(f, 1).kind, 1);
    EXPECT_EQ(lineOf(f, 1).code1, 4);

    // A remark another window put on file since the list was read.
    ASSERT_GT(categories::FncAddBikou("八百屋", 30), 0);
    ASSERT_TRUE(cellClick(f, 1, Col::Bikou));
    driver.type(f.cboInput, "八百屋");
    driver.expectBox(6, "よく使う備考は登録しておくと便利です。登録しますか？");
    driver.key(f.cboInput, kEnter);
    EXPECT_EQ(rt::Trim(lineOf(f, 1).bikou), "八百屋");
}

class CardTest : public EntryTest {
  protected:
    // The card opened by a double click on a row; what the card hands back.
    bankbook::frmSuitouK& openCardView() {
        bankbook::frmSuitouK& f = openView("1");
        bankbook::kouzaHooks().showSuitouDialog =
            [this](forms::Form&, const data::SuitouLine& line, const data::SuitouSubLine&,
                   int16_t bankCode, int32_t from, int32_t to) {
                ++opened;
                shownLine = line;
                shownBank = bankCode;
                EXPECT_LT(from, to);
            };
        return f;
    }
    static data::SuitouLine cardLine() {
        data::SuitouLine l;
        l.date = rt::DateSerial(2002, 6, 20);
        l.kind = 1;
        l.code1 = 3;
        l.himokuName = "食費";
        l.amount = 3200;
        l.kouzaCode = 2;
        l.kouzaName = "給与口座";
        l.bikou = "八百屋";
        l.quantity = 3;
        l.unit = "袋";
        return l;
    }
    static void answer(bankbook::frmSuitouK& f, int16_t shori, const data::SuitouLine& l,
                       const data::SuitouSubLine& s) {
        entry::SetDialogLine(l, s);
        std::string n1, n2;
        int16_t c1 = 0, c2 = 0;
        f.SuitouDialogNotify(shori, n1, n2, c1, c2);
        // The card clears its hold when it closes.
        if (shori != 2) f.setProSetteiDispFlag(false);
    }
    int opened = 0;
    data::SuitouLine shownLine;
    int16_t shownBank = -1;
};

TEST_F(CardTest, OkPutsEveryFieldOfTheCardIntoTheRow) {
    bankbook::frmSuitouK& f = openCardView();
    ASSERT_EQ(f.inputMode(), 1);
    ASSERT_TRUE(forms::input::gridDblClick(f.grdSuitou, 1, ColOf(Col::Himoku)));
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(shownBank, 0);
    EXPECT_FALSE(shell::gFrmMain->enabled());
    data::SuitouSubLine s;
    s.useByDate = rt::DateSerial(2002, 6, 25);
    s.packCode = 0;
    answer(f, 1, cardLine(), s);
    EXPECT_TRUE(shell::gFrmMain->enabled());
    const data::SuitouLine& l = lineOf(f, 1);
    EXPECT_EQ(l.date, rt::DateSerial(2002, 6, 20));
    EXPECT_EQ(l.code1, 3);
    EXPECT_EQ(l.amount, 3200);
    EXPECT_EQ(l.kouzaCode, 2);
    EXPECT_EQ(rt::Trim(l.bikou), "八百屋");
    EXPECT_EQ(l.quantity, 3);
    EXPECT_EQ(rt::Trim(l.unit), "袋");
    EXPECT_EQ(f.mSubLines[static_cast<std::size_t>(f.grdSuitou.rowData(1))].useByDate,
              rt::DateSerial(2002, 6, 25));
    const std::vector<std::pair<Col, std::string>> shown = {
        {Col::Tuki, "6"},           {Col::Hiduke, "20"}, {Col::Himoku, "食費"},
        {Col::Sisyutu, "3,200"},    {Col::Syunyu, ""},   {Col::Kouza, "給与口座"},
        {Col::Bikou, "八百屋"},     {Col::Kounyu, "3"},  {Col::Tani, "袋"},
        {Col::Kigen, "2002/06/25 "}};
    for (const auto& [c, text] : shown) EXPECT_EQ(cell(f, 1, c), text) << static_cast<int>(c);
    EXPECT_EQ(f.grdSuitou.row(), 1);
    EXPECT_EQ(f.mHenkouFlg, 1);

    // Again with the use-by date taken off on the card: it goes from the row.
    ASSERT_TRUE(forms::input::gridDblClick(f.grdSuitou, 1, ColOf(Col::Himoku)));
    answer(f, 1, cardLine(), data::SuitouSubLine{});
    EXPECT_EQ(f.mSubLines[static_cast<std::size_t>(f.grdSuitou.rowData(1))].useByDate, 0);
    EXPECT_EQ(cell(f, 1, Col::Kigen), " ");
}

TEST_F(CardTest, NextEntryGoesToTheFirstEmptyRowAndCloseChangesNothing) {
    bankbook::frmSuitouK& f = openCardView();
    ASSERT_TRUE(forms::input::gridDblClick(f.grdSuitou, 1, ColOf(Col::Himoku)));
    answer(f, 2, cardLine(), data::SuitouSubLine{});
    EXPECT_EQ(f.grdSuitou.row(), 2);
    EXPECT_NE(f.grdSuitou.rowData(2), 0);
    data::SuitouLine second = cardLine();
    second.amount = 500;
    answer(f, 2, second, data::SuitouSubLine{});
    EXPECT_EQ(f.grdSuitou.row(), 3);
    EXPECT_EQ(lineOf(f, 2).amount, 500);
    // From the grid's last row one row is added.
    const int32_t rows = f.grdSuitou.rows();
    for (int32_t r = 3; r < rows; ++r) {
        f.BindRowLine(r);
        f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(r))].code1 = 3;
    }
    answer(f, 2, second, data::SuitouSubLine{});
    EXPECT_EQ(f.grdSuitou.rows(), rows + 1);
    EXPECT_EQ(f.grdSuitou.row(), rows - 1);

    const int16_t count = f.mLineCnt;
    f.ClearEdited();
    answer(f, 3, second, data::SuitouSubLine{});
    EXPECT_EQ(f.mLineCnt, count);
    EXPECT_EQ(f.mHenkouFlg, 0);
    EXPECT_TRUE(shell::gFrmMain->enabled());
}

// The card retypes a saved line's day as it was: the line keeps its number,
// and with it its place among the day's lines, instead of going to the end.
TEST_F(CardTest, ASavedLineRetypedOnTheCardKeepsItsNumber) {
    bankbook::frmSuitouK& f = openCardView();
    ASSERT_TRUE(forms::input::gridDblClick(f.grdSuitou, 1, ColOf(Col::Himoku)));
    answer(f, 2, cardLine(), data::SuitouSubLine{});
    data::SuitouLine second = cardLine();
    second.amount = 500;
    answer(f, 1, second, data::SuitouSubLine{});
    ASSERT_EQ(f.SuitoHozon(), 0);
    ASSERT_EQ(lineOf(f, 1).seqNo, 1);
    ASSERT_EQ(lineOf(f, 2).seqNo, 2);

    ASSERT_TRUE(forms::input::gridDblClick(f.grdSuitou, 1, ColOf(Col::Himoku)));
    data::SuitouLine first = lineOf(f, 1);
    first.amount = 4100;
    answer(f, 1, first, data::SuitouSubLine{});
    EXPECT_EQ(lineOf(f, 1).amount, 4100);
    ASSERT_EQ(f.SuitoHozon(), 0);
    EXPECT_EQ(lineOf(f, 1).seqNo, 1);
    EXPECT_EQ(lineOf(f, 2).seqNo, 2);
}

TEST_F(CardTest, AReplayBegunInTheLastColumnFillsItsOwnRow) {
    bankbook::frmSuitouK& f = openCardView();
    const int32_t last = f.grdSuitou.cols() - 1;
    f.grdSuitou.setLeftCol(last - 2);
    ASSERT_TRUE(forms::input::gridDblClick(f.grdSuitou, 1, last));
    ASSERT_EQ(opened, 1);
    answer(f, 1, cardLine(), data::SuitouSubLine{});
    EXPECT_EQ(f.grdSuitou.row(), 1);
    EXPECT_EQ(lineOf(f, 1).amount, 3200);
    EXPECT_EQ(lineOf(f, 1).quantity, 3);
    EXPECT_EQ(f.grdSuitou.rowData(2), 0);
}

TEST_F(CardTest, NoCardForReadOnlyLines) {
    bankbook::frmSuitouK& f = openCardView();
    data::SuitouLine card = cardLine();
    card.kind = 2;
    card.code1 = 7;
    f.mLines = {data::SuitouLine{}, card};
    f.mSubLines.assign(2, data::SuitouSubLine{});
    f.mLineCnt = 1;
    f.DispKouzaLines(0, 2);
    // The click of the double click already says why.
    driver.expectBox(1, "[口座・通帳]では変更できない内容です。");
    ASSERT_TRUE(forms::input::gridDblClick(f.grdSuitou, 1, ColOf(Col::Bikou)));
    EXPECT_EQ(opened, 0);
    ASSERT_TRUE(forms::input::gridDblClick(f.grdSuitou, 2, 0));
    EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace banktest

namespace banktest {
namespace {

// A card bill chosen on the real entry card: the card asks which of the
// month's two payment days, and its answer goes into the row without the
// bank book asking again.
TEST_F(EntryTest, ACardBillFromTheEntryCardAsksForItsPaymentDayOnce) {
    bankbook::frmSuitouK& f = openView("1");
    ASSERT_EQ(f.inputMode(), 1);
    categories::OpenHimokuOfLedger();
    himoku(2, 7, 11, "Aカード支払", "えーかーどしはらい");
    data::CreditEntry a;
    a.code = 1;
    a.name = "Aカード";
    a.payHimokuCode = 11;
    a.kouzaCode = 1;
    // A payment day of which a month of the year has two, the month
    // before's having been moved past a bank holiday.
    int16_t month = 0;
    std::vector<int32_t> dates;
    for (int16_t k = 1; k <= 12 && month == 0; ++k) {
        const data::KikanRec& period = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
        for (a.payDay = 1; a.payDay <= 31; ++a.payDay) {
            int16_t n = 0;
            data::GetCreditPayDateList(dates, n, period.first, period.last, a);
            if (n != 2) continue;
            month = k;
            break;
        }
    }
    ASSERT_NE(month, 0);
    data::gCreditTbl = {a};
    data::gCreditCnt = 1;
    driver.selectItem(f.cboDate(0), month - 1);
    ASSERT_EQ(f.mKikanNo, month);

    ASSERT_TRUE(forms::input::gridDblClick(f.grdSuitou, 1, ColOf(Col::Himoku)));
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(card.visible());
    driver.click(card.opt(2));
    // The item's picture opens it, its name chooses it.
    auto clickNode = [&](const std::string& key, bool onName) {
        testsupport::ClickTreeNode(driver, card.treTekiyou, key, onName);
    };
    clickNode("a27", false);
    driver.expectBox(6, "今月は支払日が２回あります");
    clickNode("a27b11", true);
    ASSERT_EQ(card.mLine.code1, 7);
    EXPECT_EQ(card.mLine.date, dates[1]);
    driver.click(card.cmdEdit(0));
    EXPECT_FALSE(card.visible());
    const data::SuitouLine& bill = lineOf(f, 1);
    EXPECT_EQ(bill.code1, 7);
    EXPECT_EQ(bill.creditCode, 1);
    EXPECT_EQ(bill.kouzaCode, 1);
    EXPECT_EQ(bill.date, dates[1]);

    // Its category handed back unchanged, as the category list does when it
    // closes without a choice, leaves the bill's card, account and day alone.
    ASSERT_TRUE(forms::input::gridClick(f.grdSuitou, 1, ColOf(Col::Himoku)));
    f.TekiyouNotifySub("Aカード支払", 2, 7, 11, 0, "", 0, 0);
    EXPECT_EQ(lineOf(f, 1).creditCode, 1);
    EXPECT_EQ(lineOf(f, 1).kouzaCode, 1);
    EXPECT_EQ(lineOf(f, 1).date, dates[1]);
}

}  // namespace
}  // namespace banktest
