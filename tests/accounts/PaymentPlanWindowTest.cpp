// The payment-plan window with a stand-in cash book: what each way out
// reports, the number boxes, and the list of revolving uses it opens.
#include <gtest/gtest.h>

#include "accounts/Bunkatu_frm.h"
#include "accounts/CreditRevoListBook.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "accounts/frmCreditRevoList.h"
#include "categories/basHimoku.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/forms/ComplexInput.h"
#include "tests/accounts/RevoFileFixture.h"

namespace accounts {
namespace {

using rt::DateSerial;

// The cash book as the payment plan sees it.
class StandInCashBook : public forms::Form,
                        public shell::ICreditNotify,
                        public shell::IBunkatuNotify,
                        public shell::IRevoNotify {
  public:
    // Records every notification as one line of text in order of arrival, so a test can check
    // content and sequence with a single comparison.
    StandInCashBook() : Form("frmSuitouG") {}
    void CreditNotify(std::string& pMessage, int16_t& pCreditCode, int16_t& pShoriNo) override {
        // An empty card name leaves two spaces in a row, which is why cash reads "credit  0 0".
        heard.push_back("credit " + pMessage + " " + std::to_string(pCreditCode) + " " +
                        std::to_string(pShoriNo));
    }
    // The due dates arrive in the unnamed parameter and are not recorded, so these tests check
    // shares and total alone.
    void BunkatuNotify(int16_t& n, std::vector<int32_t>& amounts, std::vector<int32_t>&,
                       int32_t& total) override {
        std::string s = "plan " + std::to_string(n) + " " + std::to_string(total);
        // The loop is bounded by n and not by the size of the array, which may hold more entries
        // than the plan has.
        for (int16_t i = 0; i < n; ++i) s += " " + std::to_string(amounts[static_cast<size_t>(i)]);
        heard.push_back(s);
    }
    void RevoNotify(int16_t& code) override { heard.push_back("revo " + std::to_string(code)); }
    std::vector<std::string> heard;
    // Set through the callback given to ShowBunkatu, not by a notification; 0 means the callback
    // has not reported anything else.
    int16_t action = 0;
};

class PaymentPlanWindowTest : public testing::RevoFileFixture {
  protected:
    // The account file and the handed-over purchase must be ready before a test opens the window,
    // which reads them. The purchase of 20 May on a card closing on the 15th is due on 10 July by
    // default.
    void SetUp() override {
        RevoFileFixture::SetUp();
        data::SetStartGlobals(2002, 4, 1);
        data::OpenKouza();
        ClearRevoLineList();
        CreditRec rec;
        rec.code = 1;
        rec.name = "CARD1";
        rec.simeDay = 15;
        rec.payMonth = 2;
        rec.payDay = 10;
        ASSERT_EQ(seam::creditInsert(rec), 0);
        data::SuitouLine line;
        line.date = DateSerial(2002, 5, 20);
        line.kind = 1;
        line.code1 = 3;
        line.creditCode = 1;
        line.amount = 10000;
        SetRevoDetail(BunkatuPlan{});
        SetRevoLine(line);
        owner.show();
    }
    // Undoes SetUp in reverse, so the form and the account file are gone before the base fixture
    // is taken down.
    void TearDown() override {
        owner.unload();
        data::CloseKouza();
        RevoFileFixture::TearDown();
    }

    // The script is registered first because ShowBunkatu shows the window modally: the script runs
    // inside that call, and control comes back once the window has closed. Checks placed after
    // open() therefore see the final reports.
    void open(std::function<void(Bunkatu_frm&)> script) {
        driver.onModal("Bunkatu_frm",
                       [script](forms::Form& f) { script(static_cast<Bunkatu_frm&>(f)); });
        ShowBunkatu(owner, 0, 0, [this](int16_t v) { owner.action = v; });
    }

    StandInCashBook owner;
};

TEST_F(PaymentPlanWindowTest, InstalmentsAreReportedAfterTheCard) {
    open([this](Bunkatu_frm& w) {
        EXPECT_EQ(w.cboCredit.text(), "CARD1");
        EXPECT_TRUE(w.optBunkatu.value());
        // The box already holds the default count, so it is emptied before typing; otherwise the
        // digit would join the old text.
        w.Txt1(0).setText("");
        driver.type(w.Txt1(0), "3");
        driver.key(w.Txt1(0), forms::kKeyReturn);
        // Four rows are the header and three instalments.
        EXPECT_EQ(w.grdList.rows(), 4);
        EXPECT_EQ(w.grdTotal.textMatrix(0, 1), "10,000");
        driver.click(w.btn1(1));
    });
    EXPECT_EQ(owner.heard,
              (std::vector<std::string>{"credit CARD1 1 0", "plan 3 10000 3334 3333 3333"}));
}

// Two shares of 5,000 become 7,000 and 5,000 by hand, 12,000 in total. Moving the focus through
// both boxes without typing must not recompute the plan, which would even the shares out to 6,000
// each.
TEST_F(PaymentPlanWindowTest, LeavingABoxUnchangedKeepsTheGridsCorrections) {
    open([this](Bunkatu_frm& w) {
        w.Txt1(0).setText("2");
        driver.key(w.Txt1(0), forms::kKeyReturn);
        ASSERT_TRUE(forms::input::gridDblClick(w.grdList, 1, kColAmount));
        w.grdList.setEditText("");
        driver.type(w.grdList, "7000");
        driver.key(w.grdList, forms::kKeyReturn);
        driver.focus(w.Txt1(1));
        driver.focus(w.Txt1(0));
        driver.focus(w.cboCredit);
        EXPECT_EQ(w.grdList.textMatrix(1, kColAmount), "7,000");
        driver.click(w.btn1(1));
    });
    ASSERT_EQ(owner.heard.size(), 2u);
    EXPECT_EQ(owner.heard[1], "plan 2 12000 7000 5000");
}

TEST_F(PaymentPlanWindowTest, CashReportsOnlyTheEmptyCard) {
    open([this](Bunkatu_frm& w) {
        // Cash is the last entry of the card list. Choosing it blanks the account name to dashes,
        // and OK then sends the card notification without a plan.
        driver.selectItem(w.cboCredit, w.cboCredit.listCount() - 1);
        EXPECT_EQ(w.lblKouzaNm.caption(), "－－－－－－－－－－－");
        driver.click(w.btn1(1));
    });
    EXPECT_EQ(owner.heard, (std::vector<std::string>{"credit  0 0"}));
}

// Both ways out leave the cash book without notifications; they differ in the callback, which
// Cancel calls with 1. The action is reset in between so that the second half cannot pass on the
// first half's value.
TEST_F(PaymentPlanWindowTest, CancelSetsTheActionAndTheCloseBoxReportsNothing) {
    open([this](Bunkatu_frm& w) { driver.click(w.btn1(2)); });
    EXPECT_EQ(owner.action, 1);
    EXPECT_TRUE(owner.heard.empty());
    owner.action = 0;
    open([this](Bunkatu_frm& w) { driver.closeBox(w); });
    EXPECT_EQ(owner.action, 0);
    EXPECT_TRUE(owner.heard.empty());
}

// A refused number is told once, whether Enter or OK found it; OK keeps the
// window open with the faulty box to correct, and the corrected plan is the
// one reported.
TEST_F(PaymentPlanWindowTest, ARefusalIsToldOnceAndOkWaitsForTheCorrection) {
    const struct {
        const char* what;
        int16_t box;
        const char* refused;
        bool enterFirst;
        const char* message;
    } cases[] = {
        {"count found by Enter", 0, "121", true, "分割数が多すぎます"},
        {"count found by OK", 0, "121", false, "分割数が多すぎます"},
        {"month found by OK", 1, "13", false, "支払開始月を入力してください"},
    };
    for (const auto& c : cases) {
        // One owner serves all cases, so reports from the previous case are dropped first.
        owner.heard.clear();
        open([&](Bunkatu_frm& w) {
            forms::TextBox& box = w.Txt1(c.box);
            driver.focus(box);
            box.setText("");
            driver.type(box, c.refused);
            // Exactly one message is allowed for for the whole script, and it must be registered
            // before the key or click that raises it.
            driver.expectBox(1, c.message);
            if (c.enterFirst) {
                driver.key(box, forms::kKeyReturn);
                // Two rows are the header and the single default payment: the refused count has
                // not touched the schedule.
                EXPECT_EQ(w.grdList.rows(), 2) << c.what;
            }
            driver.click(w.btn1(1));
            if (c.enterFirst) {
                driver.click(w.btn1(1));  // pressed again: still no second message
            }
            EXPECT_TRUE(w.visible()) << c.what;
            EXPECT_TRUE(box.hasFocus()) << c.what;
            EXPECT_TRUE(owner.heard.empty()) << c.what;
            // The correction goes through the same open window. Count 2 gives two shares of 5,000;
            // month 7 keeps the default count of 1 and so one payment of 10,000.
            box.setText("");
            driver.type(box, c.box == 0 ? "2" : "7");
            driver.click(w.btn1(1));
        });
        ASSERT_EQ(owner.heard.size(), 2u) << c.what;
        EXPECT_EQ(owner.heard[1], c.box == 0 ? "plan 2 10000 5000 5000" : "plan 1 10000 10000")
            << c.what;
        EXPECT_FALSE(theBunkatu().loaded()) << c.what;
    }
}

// ---- The list of revolving uses ------------------------------------------------

class RevoUseListTest : public testing::RevoFileFixture {
  protected:
    // Creates the one category the tests can look up, under code 3, the same code the saved uses
    // carry in code1.
    void SetUp() override {
        RevoFileFixture::SetUp();
        ClearRevoLineList();
        categories::HimokuRec food = categories::HimokuKeyRec(1, 0, 3, 0, 0);
        const std::string name = rt::toCp932("食費");
        // The name is a fixed-width CP932 field padded with spaces, so it is blanked before the
        // shorter text is copied in; readers have to trim it again.
        std::fill(food.name.begin(), food.name.end(), ' ');
        std::copy(name.begin(), name.end(), food.name.begin());
        categories::WriteHimoku(food);
    }
    // SetSuiRevLine fills the shared record that WriteSuiRev then writes, so the order of the two
    // calls matters.
    static void saved(int16_t card, int32_t date, int16_t code1, int32_t amount) {
        data::SuitouLine l;
        l.date = date;
        l.seqNo = 1;
        l.kind = 1;
        l.code1 = code1;
        l.creditCode = card;
        l.amount = amount;
        SetSuiRevLine(l);
        WriteSuiRev();
        ASSERT_EQ(data::gBtrStat, 0);
    }
};

// Two saved uses of card 1 come first, then the line handed over in memory; card 2's use is left
// out. The use with category code 9 keeps its row and shows asterisks for the name. Saved amounts
// are shown with a thousands separator, the unsaved one as plain digits.
TEST_F(RevoUseListTest, SavedUsesThenUnsavedOnesOfThisCardOnly) {
    saved(1, DateSerial(2002, 7, 5), 3, 12000);
    saved(2, DateSerial(2002, 7, 6), 3, 500);
    saved(1, DateSerial(2002, 7, 8), 9, 300);  // its category was deleted
    data::SuitouLine current;
    current.date = DateSerial(2002, 7, 9);
    current.kind = 1;
    current.code1 = 3;
    current.creditCode = 1;
    current.amount = 8000;
    current.bunkatuNo = -1;
    SetRevoLine(current);
    const std::vector<RevoUseRow> rows = CreditRevoRows(1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "2002/7/5");
    EXPECT_EQ(rt::Trim(rows[0][1]), "食費");
    EXPECT_EQ(rows[0][2], "12,000");
    EXPECT_EQ(rows[1][1].substr(0, 6), "******");
    EXPECT_EQ(rows[2][0], "2002/7/9");
    EXPECT_EQ(rows[2][2], "8000");
}

TEST_F(RevoUseListTest, TheWindowShowsTheHeaderAloneForACardWithoutUses) {
    data::SuitouLine current;
    current.creditCode = 4;
    current.seqNo = 2;
    current.revoFlg = 1;
    SetRevoLine(current);
    frmCreditRevoList& w = theCreditRevoList();
    // The card is set before the window is shown, because show does not return until the script
    // has closed it.
    w.setCode(4);
    driver.onModal("frmCreditRevoList", [this](forms::Form& f) {
        auto& list = static_cast<frmCreditRevoList&>(f);
        // The header counts as row 0, so one row means no uses are listed, even though the current
        // line carries card 4.
        EXPECT_EQ(list.vsFlexArray1.rows(), 1);
        EXPECT_EQ(list.vsFlexArray1.textMatrix(0, 2), "利用金額");
        driver.click(list.Command1);
    });
    w.show(forms::kModal);
}

}  // namespace
}  // namespace accounts
