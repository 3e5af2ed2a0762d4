// The slip's tool bar: the printout as display lists, the questions before
// a tool, copying a month, the yearly list, the calculator switch and the
// set-up's call back.
#include <gtest/gtest.h>

#include <variant>

#include "postings/KyuyoHooks.h"
#include "postings/frmKyuyoCopy.h"
#include "postings/frmKyuyoList.h"
#include "shell/frmPRSELECT.h"
#include "tests/postings/SlipFixture.h"
#include "tests/support/PrintRecording.h"

namespace slipstest {
namespace {

using postings::frmKyuyo;

class SlipTools : public SlipWindowFixture, protected testsupport::PrintRecording {
  protected:
    ~SlipTools() override {
        postings::ResetKyuyoHooks();
        if (postings::theKyuyoList().loaded()) postings::theKyuyoList().unload();
        if (shell::thePRSELECT().loaded()) shell::thePRSELECT().unload();
    }
    // Rows of 花子's layout: n income items and m deductions.
    static void moreRows(int16_t firstNo, int16_t n, int16_t type) {
        for (int16_t i = 0; i < n; ++i) addRow(1, 0, static_cast<int16_t>(firstNo + i), type, 1);
    }
};

TEST_F(SlipTools, ThePrintoutShowsTheListsSideBySide) {
    frmKyuyo& f = open();
    f.PRStart(0);
    ASSERT_EQ(out.jobs().size(), 1u);
    ASSERT_EQ(out.jobs()[0].pages.size(), 1u);
    const draw::DisplayList& page = out.jobs()[0].pages[0];
    EXPECT_NE(find(page, "＜花子＞ 給与明細5月分   25日支給    現金支給"), nullptr);
    EXPECT_NE(find(page, "差引支給額 : 170,000円"), nullptr);
    EXPECT_NE(find(page, "Page : 1"), nullptr);
    EXPECT_NE(find(page, "テスト家計簿"), nullptr);
    // Row 1 of each list on one band: 給与 at the left, the deduction from 51 mm.
    const draw::Text* income = find(page, "給与");
    const draw::Text* deduction = find(page, "******");
    const draw::Text* deposit = find(page, "積立口座");
    ASSERT_NE(income, nullptr);
    ASSERT_NE(deduction, nullptr);
    ASSERT_NE(deposit, nullptr);
    EXPECT_NEAR(income->x, 10 + 1, 0.01);
    EXPECT_NEAR(deduction->x, 10 + 51, 0.01);
    EXPECT_NEAR(deposit->x, 10 + 131 + 1, 0.01);
    EXPECT_NEAR(income->y, deduction->y, 0.01);
    EXPECT_NE(find(page, "250,000"), nullptr);
    EXPECT_NE(find(page, "50,000"), nullptr);
    EXPECT_EQ(income->font.sizePt, 9);
}

TEST_F(SlipTools, PagesBreakAfter46RowsAndZeroPrintsEmpty) {
    moreRows(4, 45, 0);  // 46 income items
    frmKyuyo& f = open();
    f.PRStart(0);
    ASSERT_EQ(out.jobs().back().pages.size(), 1u);
    // Nothing stored for the new items: their amounts print as empty cells.
    int zeros = 0;
    for (const auto& t : texts(out.jobs().back().pages[0])) zeros += t.text == "0" ? 1 : 0;
    EXPECT_EQ(zeros, 0);

    addRow(1, 0, 50, 0, 1);  // the 47th
    driver.selectItem(f.cboName, 1);
    driver.selectItem(f.cboName, 0);
    f.PRStart(0);
    const auto& pages = out.jobs().back().pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(find(pages[1], "Page : 2"), nullptr);
    EXPECT_NE(find(pages[1], "＜花子＞ 給与明細5月分   25日支給    現金支給"), nullptr);
    EXPECT_NE(find(pages[1], "給与"), nullptr);
}

TEST_F(SlipTools, TitleTextsWithoutPayDayOrNetPay) {
    frmKyuyo& f = open();
    driver.click(f.Option2);  // the bonus of May: nothing stored
    f.PRStart(0);
    const draw::DisplayList& page = out.jobs().back().pages[0];
    EXPECT_NE(find(page, "＜花子＞ 賞与明細5月分   　日支給    現金支給"), nullptr);
    EXPECT_NE(find(page, "差引支給額 :         円"), nullptr);
}

TEST_F(SlipTools, NothingToPrintWithoutItems) {
    frmKyuyo& f = open();
    driver.selectItem(f.cboName, 1);  // 太郎 has no layout
    driver.expectBox(1, "データが登録されていませんので、印刷処理を行いませんでした。");
    f.PRStart(0);
    EXPECT_TRUE(out.jobs().empty());
}

TEST_F(SlipTools, QuestionsBeforeTheCopyPrintAndSetUpTools) {
    frmKyuyo& f = open();
    int opened = 0;
    postings::kyuyoHooks().showKyuyoSet = [&opened](forms::Form&, int16_t name, int16_t sub) {
        EXPECT_EQ(name, 0);
        EXPECT_EQ(sub, 0);
        ++opened;
    };
    enter(f, 0, 1, "1");
    // Cancel: nothing opens.
    driver.expectBox(2, "変更が登録されていません。登録しますか？");
    driver.click(f.imgToolIcon(2));
    EXPECT_EQ(opened, 0);
    // Yes with a save that is refused: nothing opens.
    f.cboDate(1).setListIndex(-1);
    driver.expectBox(6, "変更が登録されていません。");
    driver.expectBox(1, "支給日を指定してください");
    driver.click(f.imgToolIcon(2));
    EXPECT_EQ(opened, 0);
    // No: the set-up opens and the amounts stay unsaved.
    driver.expectBox(7, "変更が登録されていません。");
    driver.click(f.imgToolIcon(2));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.HenkouFlg(), 1);
    // The list asks nothing.
    driver.click(f.imgToolIcon(3));
    EXPECT_TRUE(postings::theKyuyoList().visible());
}

TEST_F(SlipTools, CopyingAMonthBringsItsAmountsUnderTheMonthShown) {
    frmKyuyo& f = open();
    driver.click(f.cmdMonth(1));  // June, nothing stored
    ASSERT_EQ(f.cboDate(0).text(), "2002年 6月");
    postings::frmKyuyoCopy& copy = postings::theKyuyoCopy();
    // OK with nothing chosen asks for a month; then May.
    driver.onModal(copy, [this, &copy](forms::Form&) {
        driver.expectBox(1, "コピー元の月を選んでください");
        driver.click(copy.Btn(0));
        EXPECT_EQ(copy.cboTuki.listCount(), 12);
        driver.selectItem(copy.cboTuki, 1);
        driver.click(copy.Btn(0));
    });
    driver.click(f.imgToolIcon(0));
    EXPECT_EQ(f.cboDate(0).text(), "2002年 6月");
    EXPECT_EQ(shownAmounts(f), (std::vector<int32_t>{250000, 30000, 50000}));
    EXPECT_EQ(f.cboDate(1).text(), "25日");
    // The copied amounts are not stored yet: leaving asks to save them, and
    // they cannot reach the ledger before the slip is stored.
    EXPECT_EQ(f.HenkouFlg(), 1);
    EXPECT_FALSE(f.cmdSuitou.enabled());
    EXPECT_TRUE(amounts(0, 1, 6).empty());
    driver.click(f.cmdDsk);
    EXPECT_EQ(amounts(0, 1, 6).size(), 4u);
    EXPECT_EQ(f.HenkouFlg(), 0);
    // Stored, it posts, and the ledger and the slip file tell the same month.
    ASSERT_TRUE(f.cmdSuitou.enabled());
    driver.click(f.cmdSuitou);
    EXPECT_FALSE(ledger().empty());
    // The close box is a cancel.
    driver.onModal(copy, [this, &copy](forms::Form&) {
        driver.selectItem(copy.cboTuki, 0);
        driver.closeBox(copy);
    });
    driver.click(f.imgToolIcon(0));
    EXPECT_EQ(f.cboDate(0).text(), "2002年 6月");
}

TEST_F(SlipTools, TheCalculatorSwitchIsStoredEachTime) {
    frmKyuyo& f = open(true);
    EXPECT_TRUE(f.imgEditT(0).visible());
    driver.click(f.imgEditT(0));
    EXPECT_EQ(shell::gCalcFlg, 0);
    EXPECT_FALSE(f.imgEditT(0).visible());
    EXPECT_EQ(shell::GetIniDentaku(), "0");
    driver.click(f.imgEditF(0));
    EXPECT_EQ(shell::gCalcFlg, 1);
    EXPECT_EQ(shell::GetIniDentaku(), "1");
}

TEST_F(SlipTools, TheSetUpsCallBackSelectsOrReloads) {
    frmKyuyo& f = open();
    int16_t code = 1, flg = 0;
    f.KyuyoSetChange(code, flg);
    EXPECT_EQ(rt::Trim(f.cboName.text()), "太郎");
    code = 5;
    f.KyuyoSetChange(code, flg);  // neither selected nor a name: nothing
    EXPECT_EQ(rt::Trim(f.cboName.text()), "太郎");
    addRow(2, 0, 1, 0, 1);
    code = 1;
    flg = 1;
    f.KyuyoSetChange(code, flg);
    EXPECT_EQ(f.grdKyuyo(0).textMatrix(1, 0), "給与");
}

// A fiscal year from 21 April: the 25th of April is in 2002, the 10th in
// 2003; salaries follow the year, bonuses the calendar.
class SlipList : public SlipTest {
  protected:
    SlipList() : SlipTest(21) {
        addEarner(1, "花子");
        addRow(1, 0, 1, 0, 1);
        addRow(1, 0, 2, 2, 1, 6);
    }
    static void slip(int16_t payKind, int16_t month, int32_t payDate, int32_t income) {
        postings::KyuyoHozonRecords(payKind, 1, month, 0, payDate, {{1, income}, {2, 1000}});
    }
};

TEST_F(SlipList, RowsInTheOrderOfTheYearWithTotals) {
    struct Case {
        const char* what;
        int16_t payKind, month;
        int32_t payDate, income;
        const char* date;
    };
    const Case cases[] = {
        {"January of the next year", 0, 1, date(2003, 1, 25), 200000, "2003年 1月25日"},
        {"April after the start day", 0, 4, date(2002, 4, 25), 210000, "2002年 4月25日"},
        {"December", 0, 12, date(2002, 12, 25), 220000, "2002年12月25日"},
        {"a bonus in December", 1, 12, date(2002, 12, 10), 500000, "2002年12月10日"},
        {"a bonus in March", 1, 3, date(2003, 3, 10), 400000, "2003年 3月10日"},
    };
    for (const Case& c : cases) slip(c.payKind, c.month, c.payDate, c.income);
    postings::KyuyoHozonRecords(0, 1, 7, 0, date(2002, 7, 25), {});  // header only: no row
    int salaryRows = 0;
    const auto rows = postings::ReadKyuyoListRows(1, "花子", salaryRows);
    EXPECT_EQ(salaryRows, 3);
    std::vector<std::string> dates;
    for (const auto& r : rows) dates.push_back(r.date);
    EXPECT_EQ(dates, (std::vector<std::string>{"2002年 4月25日", "2002年12月25日", "2003年 1月25日",
                                               "2003年 3月10日", "2002年12月10日"}));
    EXPECT_EQ(rows[0].net, 209000);
    EXPECT_EQ(rows[0].deposit, 1000);

    // An April paid on the 10th belongs to the end of the year.
    slip(0, 4, date(2003, 4, 10), 210000);
    EXPECT_EQ(postings::ReadKyuyoListRows(1, "花子", salaryRows)[2].date, "2003年 4月10日");

    postings::frmKyuyoList& w = postings::theKyuyoList();
    w.setNamae("花子");
    w.setNamaeCode(1);
    w.show();
    EXPECT_EQ(w.grdList1.textMatrix(1, 2), "給与");
    EXPECT_EQ(w.grdList1.textMatrix(4, 2), "賞与");
    EXPECT_EQ(w.grdList2.textMatrix(0, 2), "630,000");  // salaries' income
    EXPECT_EQ(w.grdList2.textMatrix(1, 2), "900,000");
    EXPECT_EQ(w.grdList2.textMatrix(2, 2), "1,530,000");
    EXPECT_EQ(w.grdList2.textMatrix(2, 4), "5,000");  // deposits
    EXPECT_EQ(w.grdList1.textMatrix(1, 7), "");
    w.unload();
}

TEST_F(SlipList, PostedSlipsAreMarked) {
    slip(0, 5, date(2002, 5, 25), 200000);
    postings::KyuyoBook book;
    book.SetSlipOwner(1, "花子", 0, 0);
    book.ReadLayout();
    ASSERT_TRUE(book.KyuyoTenki(0, 5, 25));
    int salaryRows = 0;
    const auto rows = postings::ReadKyuyoListRows(1, "花子", salaryRows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].posted);
}

}  // namespace
}  // namespace slipstest
