// The revolving terms window: what it shows on opening, its key and change
// rules, the checks of OK and the record it leaves as the current terms.
#include <gtest/gtest.h>

#include "CreditWindowFixture.h"

namespace accounts {
namespace {

// Runs the real window under the test driver. A test gives the terms to start from and a script of
// user actions, then compares the current terms afterwards with what the window should have left.
class RevoTermsWindow : public testing::CreditWindowTest {
  protected:
    // Opens the window modally on the current terms and runs the script in it.
    void run(const RevoTerms& current, std::function<void(frmRevo&)> script) {
        // The terms must be current before the window opens, as it takes what it shows from there.
        SetCredit2Vars(current);
        // Showing a modal window doesn't return until it closes, so the script is registered
        // first. Each script has to end by closing the window, through a button, the close box or
        // unload.
        driver.onModal(theRevo(), [script](forms::Form&) { script(theRevo()); });
        theRevo().show(forms::kModal);
    }
    // The terms the window left behind, or the old ones if it was cancelled.
    static RevoTerms current() {
        RevoTerms t;
        GetCredit2Vars(t);
        return t;
    }
    // Two tiers with the fee inside the payment. Both thresholds are long enough to be shown with
    // a separator, which the OK test relies on.
    static RevoTerms tiers() {
        RevoTerms t;
        t.Limit = 500000;
        t.Rate = 1500;
        t.ChargInc = 1;
        t.Upto[1] = 3000;
        t.Pay[1] = 1000;
        t.Upto[2] = 100000;
        t.Pay[2] = 5000;
        return t;
    }
};

TEST_F(RevoTermsWindow, OpeningShowsTheTermsOfEitherMethod) {
    run(RevoTerms{}, [this](frmRevo& w) {
        EXPECT_TRUE(w.optPayment(0).value());
        EXPECT_EQ(w.txtLimit.text(), "0");
        for (int16_t k = 0; k < 5; ++k) {
            EXPECT_EQ(w.Text4(k).text(), "0");
            EXPECT_EQ(w.Text5(k).text(), "0");
        }
        // The boxes of the method not chosen are disabled and empty, not filled with 0.
        EXPECT_FALSE(w.fraShare.enabled());
        EXPECT_EQ(w.txtTeiritu.text(), "");
        driver.expectBox(1, "限度額が入力されていません");
        // cmdClose is the OK button: it runs the checks and stores the terms. A limit shown as "0"
        // counts as not entered.
        driver.click(w.cmdClose);
        EXPECT_TRUE(w.visible());
        driver.click(w.cmdCancel);
    });
    run(tiers(), [](frmRevo& w) {
        EXPECT_EQ(w.txtLimit.text(), "500,000");
        EXPECT_EQ(w.txtRate.text(), "15.00");
        EXPECT_EQ(w.chkCharg1.value(), forms::kChecked);
        // The box arrays start at 0 and the terms at 1, so Text4(0) shows Upto[1] and Text5(1)
        // shows Pay[2].
        EXPECT_EQ(w.Text4(0).text(), "3,000");
        EXPECT_EQ(w.Text5(1).text(), "5,000");
        w.unload();
    });
    RevoTerms share;
    share.Limit = 1;
    share.Rate = 1;
    share.Payment = 1;
    share.Teiritu = 250;
    share.Upto[1] = 3000;
    run(share, [](frmRevo& w) {
        EXPECT_TRUE(w.optPayment(1).value());
        EXPECT_TRUE(w.fraShare.enabled());
        EXPECT_FALSE(w.fraTiers.enabled());
        // 250 hundredths of a percent.
        EXPECT_EQ(w.txtTeiritu.text(), "2.50");
        // The minimum comes from Upto[1] and, unlike the tier boxes, is shown without a separator.
        // The first tier box stays empty although it shares that field.
        EXPECT_EQ(w.txtMinimum.text(), "3000");
        EXPECT_EQ(w.Text4(0).text(), "");
        w.unload();
    });
}

// Tiers shown with separators must pass the row-order check: 100,000 is not
// below 3,000 even though the text before the separator is.
TEST_F(RevoTermsWindow, OkStoresTheShownTiersUnchanged) {
    // Nothing is typed: the texts made on opening, separators and decimals included, must convert
    // back to the same numbers.
    run(tiers(), [this](frmRevo& w) { driver.click(w.cmdClose); });
    EXPECT_FALSE(theRevo().loaded());
    EXPECT_EQ(current(), tiers());
}

TEST_F(RevoTermsWindow, CancelLeavesTheTerms) {
    run(tiers(), [this](frmRevo& w) {
        // Touches the limit, the rate, the method, the percentage and a check box, so that a value
        // stored before OK would show up in the comparison.
        retype(w.txtLimit, "1");
        retype(w.txtRate, "9");
        driver.click(w.optPayment(1));
        retype(w.txtTeiritu, "3");
        driver.click(w.chkCharg2);
        driver.click(w.cmdCancel);
    });
    EXPECT_EQ(current(), tiers());
    run(tiers(), [this](frmRevo& w) {
        retype(w.txtLimit, "1");
        // The window's close box has to act like Cancel.
        driver.closeBox(w);
    });
    EXPECT_EQ(current(), tiers());
}

TEST_F(RevoTermsWindow, OkChecks) {
    struct Case {
        const char* what;
        std::string limit, rate;
        int method;
        std::vector<std::pair<std::string, std::string>> rows;
        std::string teiritu, minimum;
        const char* message;
    };
    // Each case has one mistake and is otherwise complete, so the message tells which check
    // stopped it. In the third case the empty second row is no mistake; the payment missing in the
    // third row is.
    const Case cases[] = {
        {"no limit", "", "15", 0, {{"1000", "100"}}, "", "", "限度額が入力されていません"},
        {"no fee rate", "1000", "", 0, {{"1000", "100"}}, "", "", "手数料が入力されていません"},
        {"threshold without payment",
         "1000",
         "15",
         0,
         {{"1000", "100"}, {"", ""}, {"5000", ""}},
         "",
         "",
         "支払額の入力が間違っています"},
        {"payment without threshold",
         "1000",
         "15",
         0,
         {{"", "100"}},
         "",
         "",
         "支払額の入力が間違っています"},
        {"row 1 empty",
         "1000",
         "15",
         0,
         {{"", ""}, {"5000", "100"}},
         "",
         "",
         "データを正しく入力してください。"},
        {"row 2 below row 1",
         "1000",
         "15",
         0,
         {{"5000", "100"}, {"4999", "200"}},
         "",
         "",
         "データを正しく入力してください。"},
        {"no minimum", "1000", "15", 1, {}, "5", "", "最低支払額が入力されていません"},
        {"no percentage", "1000", "15", 1, {}, "", "3000", "支払額決定の率が入力されていません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing by reference works because run returns only after the script has finished.
        run(RevoTerms{}, [&](frmRevo& w) {
            retype(w.txtLimit, c.limit);
            retype(w.txtRate, c.rate);
            driver.click(w.optPayment(static_cast<int16_t>(c.method)));
            // Opening put "0" in each tier box, so the rows a case doesn't name are emptied
            // explicitly.
            for (int16_t k = 0; k < 5; ++k) {
                const auto row = k < static_cast<int>(c.rows.size())
                                     ? c.rows[static_cast<size_t>(k)]
                                     : std::pair<std::string, std::string>{};
                w.Text4(k).setText(row.first);
                w.Text5(k).setText(row.second);
            }
            retype(w.txtTeiritu, c.teiritu);
            retype(w.txtMinimum, c.minimum);
            driver.expectBox(1, c.message);
            driver.click(w.cmdClose);
            // A refused OK keeps the window open with what was typed, so that the user can correct
            // it.
            EXPECT_TRUE(w.visible());
            EXPECT_EQ(w.txtLimit.text(), c.limit);
            driver.click(w.cmdCancel);
        });
        // Neither the refused OK nor the Cancel after it may change the terms.
        EXPECT_EQ(current(), RevoTerms{});
    }
}

TEST_F(RevoTermsWindow, OkStoresOnlyTheChosenMethod) {
    // Rows 1 to 3 of tiers; rows 4 and 5 empty; row 3 below row 2 passes.
    run(RevoTerms{}, [this](frmRevo& w) {
        retype(w.txtLimit, "300000");
        retype(w.txtRate, "15.5");
        // The order check compares the second row with the first but doesn't reach the third:
        // 20000 after 50000 is accepted and stored as typed.
        const char* rows[][2] = {{"10000", "1000"}, {"50000", "2000"}, {"20000", "3000"}};
        for (int16_t k = 0; k < 5; ++k) {
            w.Text4(k).setText(k < 3 ? rows[k][0] : "");
            w.Text5(k).setText(k < 3 ? rows[k][1] : "");
        }
        driver.click(w.cmdClose);
    });
    RevoTerms expected;
    expected.Limit = 300000;
    // "15.5" becomes 1550 hundredths.
    expected.Rate = 1550;
    expected.Upto = {0, 10000, 50000, 20000, 0, 0};
    expected.Pay = {0, 1000, 2000, 3000, 0, 0};
    EXPECT_EQ(current(), expected);

    // 定率 after tiers were typed: only the minimum and the percentage count.
    run(expected, [this](frmRevo& w) {
        driver.click(w.optPayment(1));
        retype(w.txtTeiritu, "0.5");
        retype(w.txtMinimum, "3000");
        driver.click(w.chkCharg2);
        driver.click(w.cmdClose);
    });
    // Built from blank terms, so the thresholds and payments stored by the first run must be back
    // at 0. Only Upto[1] is filled, with the minimum, and "0.5" is stored as 50.
    RevoTerms share;
    share.Limit = 300000;
    share.Rate = 1550;
    share.ChargLater = 1;
    share.Payment = 1;
    share.Teiritu = 50;
    share.Upto[1] = 3000;
    EXPECT_EQ(current(), share);
}

TEST_F(RevoTermsWindow, KeyAndChangeRulesOfTheBoxes) {
    run(RevoTerms{}, [this](frmRevo& w) {
        // Amounts: digits only, nine of them at most.
        retype(w.txtLimit, "12a3.4");
        EXPECT_EQ(w.txtLimit.text(), "1234");
        retype(w.txtLimit, "1234567890");
        EXPECT_EQ(w.txtLimit.text(), "123456789");

        // Percentages: 100 passes, 101 is refused after its last key.
        retype(w.txtRate, "100");
        EXPECT_EQ(w.txtRate.text(), "100");
        w.txtRate.setText("");
        driver.type(w.txtRate, "10");
        // Queued only after "10" is in, so the message can come from nothing but the key that
        // makes it 101. The box is then emptied, not put back to 10.
        driver.expectBox(1, "100以下の数値を入力してください。");
        driver.type(w.txtRate, "1");
        EXPECT_EQ(w.txtRate.text(), "");

        // A lone "." or "-" is no number: the box empties.
        driver.click(w.optPayment(1));
        retype(w.txtTeiritu, ".");
        EXPECT_EQ(w.txtTeiritu.text(), "");
        retype(w.txtTeiritu, "0.5");
        EXPECT_EQ(w.txtTeiritu.text(), "0.5");
        // A second point is refused as it is typed: "1.2." is no number and
        // would have emptied the rate to 0.
        retype(w.txtTeiritu, "1.2.5");
        EXPECT_EQ(w.txtTeiritu.text(), "1.25");
        // Set as a whole text, without a key press, so it is the change rule that has to catch it.
        w.txtTeiritu.setText("-");
        EXPECT_EQ(w.txtTeiritu.text(), "");
        w.txtMinimum.setText("-");
        EXPECT_EQ(w.txtMinimum.text(), "");
        driver.click(w.cmdCancel);
    });
}

}  // namespace
}  // namespace accounts
