// The pop-up calculator: key sequences, tax keys, the hand-over to the opener
// and the keyboard.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/basFile.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/frmNumpad.h"
#include "tests/shell/ShellTempFolder.h"
#include "tests/support/forms/TestFixture.h"

namespace shell {
namespace {

// An amount field's window: it opens the calculator and hears its value.
class frmOpener : public forms::Form, public IKeyget, public ICalcNotify {
  public:
    frmOpener() : Form("frmOpener") {}
    std::string Keyget() const override { return "frmOpener"; }
    void CalcNotify(std::string& sMessage) override { received.push_back(sMessage); }
    std::vector<std::string> received;
};

class NumpadTest : public forms::FormsTest {
  protected:
    // The settings path and the tax rate have to be in place before the calculator is shown,
    // because it takes its position and a copy of the rate when it loads.
    void SetUp() override {
        ResetNotify();
        gSuitouIni = folder / "suitou.ini";
        data::gTaxRate = 5;
        opener.show();
        ShowNumpad(opener, "", 9);
    }
    void TearDown() override {
        // Unloading writes the window position to the settings file, so it happens here, while the
        // temporary folder still exists.
        if (pad().loaded()) pad().unload();
        if (opener.loaded()) opener.unload();
        ResetNotify();
        forms::FormsTest::TearDown();
    }
    static frmNumpad& pad() { return theNumpad(); }
    std::string shown() const { return theNumpad().Readout.caption(); }

    // Keys by caption, separated by commas; "BS" is the Backspace key.
    void press(const std::string& keys) {
        // An empty key string yields no keys at all, which lets a case check the display right
        // after clearing.
        std::stringstream in(keys);
        std::string k;
        while (std::getline(in, k, ',')) pressOne(k);
    }
    // Turns a caption into a click on its control. The digit keys are indexed by their digit, with
    // 20 and 21 for the double and triple zero.
    void pressOne(const std::string& k) {
        frmNumpad& p = pad();
        if (k == "BS") return driver.key(p, forms::kKeyBack);
        if (k == "00") return driver.click(p.number(20));
        if (k == "000") return driver.click(p.number(21));
        if (k.size() == 1 && k[0] >= '0' && k[0] <= '9')
            return driver.click(p.number(static_cast<std::int16_t>(k[0] - '0')));
        // The position in this list is the index of the operator key, so the order must match: ÷
        // is 0 and = is 4.
        const std::vector<std::string> ops = {"÷", "+", "X", "-", "="};
        for (std::size_t i = 0; i < ops.size(); ++i)
            if (k == ops[i]) return driver.click(p.Operator(static_cast<std::int16_t>(i)));
        forms::CommandButton* button = k == "."      ? &p.Decimal
                                       : k == "％"   ? &p.Percent
                                       : k == "C"    ? &p.Cancel
                                       : k == "CE"   ? &p.CancelEntry
                                       : k == "税込" ? &p.Command1
                                       : k == "税別" ? &p.Command2
                                       : k == "税"   ? &p.Command3
                                       : k == "記入" ? &p.button
                                                     : nullptr;
        // An unknown caption fails the test and leaves this function before the pointer is used.
        ASSERT_NE(button, nullptr) << "no key " << k;
        driver.click(*button);
    }

    shelltest::TempFolder folder;
    frmOpener opener;
};

// The length limit counts a minus sign as well: at 9, a minus followed by nine digits keeps only
// eight of them.
struct KeyCase {
    std::int16_t textLen;
    const char* keys;
    const char* display;
};

TEST_F(NumpadTest, KeySequencesShowTheirDisplay) {
    // A zero key adds as many zeroes as fit: 12 and 000 under a limit of 3 give 120. A second =
    // does not repeat the sum. A minus right after X replaces it, so 5, X, -, 3 gives 5 - 3 = 2. ％
    // divides the entry by 100 and takes no share of the first number: 200 + 5％ is 200.05. Tax is
    // rounded to whole units, 199 giving 9.95 and so 10, and a taxed total too long for the
    // display leaves the amount as it was.
    const KeyCase cases[] = {
        {9, "", "0."},
        {9, "5,0,0", "500."},
        {9, "0,00", "0."},
        {9, "5", "5."},
        {9, "1,2,3,4,5,6,7,8,9,1", "123456789."},
        {9, "1,2,3,4,5,6,7,000", "123456700."},
        {9, "1,2,3,4,5,6,7,8,00", "123456780."},
        {9, "-,1,2,3,4,5,6,7,8,9", "-12345678."},
        {3, "1,2,000", "120."},
        {3, "1,2,3,4", "123."},
        {0, "5,00", "."},
        {9, "1,.,5", "1.5"},
        {9, "1,.,5,.", "1.5"},
        {9, "1,.,5,BS,2", "1.2"},
        {9, "1,2,3,4,BS", "123."},
        {9, "5,BS", "0."},
        {9, "5,+,3,=", "8."},
        {9, "5,+,3,=,=", "8."},
        {9, "5,+,3,X", "8."},
        {9, "5,+,3,X,2,=", "16."},
        {9, "1,÷,3,=", "0.33333333"},
        {9, "-,5,+,3,=", "-2."},
        {9, "5,X,-,3,=", "2."},
        {9, "5,X,-,.,5", "-0.5"},
        {9, "5,X,-,.,5,=", "5.5"},
        {9, "5,-,3,=,7,+,2,=", "9."},
        {9, "5,-,3,=,7,=,+,2,=", "9."},
        {9, "2,0,0,X,5,％", "0.05"},
        {9, "2,0,0,X,5,％,=", "10."},
        {9, "2,0,0,+,5,％,=", "200.05"},
        {9, "％", "0"},
        {9, "+,+,5,=", "5."},
        {9, "5,+,3,CE,4,=", "9."},
        {9, "5,+,3,C,4,=", "4."},
        // Amounts of all nine digits stay exact (single precision gave 123456800).
        {9, "1,2,3,4,5,6,7,8,9,+,1,=", "123456790."},
        {9, "9,9,9,9,9,9,9,9,9,+,9,9,9,9,9,9,9,9,9,=", "1999999998."},
        {9, "1,6,7,7,7,2,1,7,+,1,=", "16777218."},
        // Tax keys at 5 per cent.
        {9, "1,0,0,0,税込", "1050."},
        {9, "1,0,5,0,税別", "1000."},
        {9, "1,0,0,税別", "95."},
        {9, "1,0,0,0,税", "50."},
        {9, "1,9,9,税", "10."},
        {9, "税込", "0."},
        {9, "税別", "0."},
        {9, "9,9,9,9,9,9,9,9,9,税込", "999999999."},
        {9, "1,0,0,0,税込,+,5,0,=", "1100."},
        // A figure worked out by a tax key or % is typed over, not added to.
        {9, "1,0,0,0,税込,2,0,0,0", "2000."},
        {9, "1,0,0,0,税込,.,5", "0.5"},
        {9, "1,0,0,0,税込,BS,2", "1052."},
        {9, "2,0,0,X,5,％,3", "3."},
        {9, "2,0,0,X,5,％,3,=", "600."},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        // All cases share one window, so pending operators and the entry of the last case are
        // cleared first. Only then is the new limit set.
        press("C");
        pad().setTextLen(c.textLen);
        press(c.keys);
        EXPECT_EQ(shown(), c.display);
    }
}

TEST_F(NumpadTest, BackspaceToEmptyStartsAFreshEntry) {
    press("5,BS");
    // "NONE": the minus key is a sign again, not a subtraction.
    press("-,3,=");
    EXPECT_EQ(shown(), "-3.");
}

TEST_F(NumpadTest, DivisionByZeroKeepsTheRunningValue) {
    driver.expectBox(forms::kOK, "ゼロで割れません。");
    press("5,÷,0,=");
    EXPECT_EQ(shown(), "5.");
    ASSERT_EQ(driver.shownBoxes().size(), 1u);
    // The mask keeps the low byte, so higher flags in the style do not affect the comparison.
    EXPECT_EQ(driver.shownBoxes()[0].style & 0xFF, forms::kExclamation);
    EXPECT_EQ(driver.shownBoxes()[0].title, "電卓");
    // The failed division left 5 as the running value, so adding 2 gives 7.
    press("+,2,=");
    EXPECT_EQ(shown(), "7.");
}

TEST_F(NumpadTest, HandOverReachesOnlyTheLatestOpenerThenClearsAndHides) {
    frmOpener other;
    other.show();
    ShowNumpad(other, "", 9);
    // The second call replaces the first opener while the window stays loaded, so only this one
    // may hear the value.
    ShowNumpad(opener, "", 9);
    press("1,0,5,0,記入");
    EXPECT_EQ(opener.received, std::vector<std::string>{"1050"});
    EXPECT_TRUE(other.received.empty());
    // The window is hidden, not unloaded, and its entry is cleared for the next use.
    EXPECT_FALSE(pad().visible());
    EXPECT_TRUE(pad().loaded());
    EXPECT_EQ(shown(), "0.");
    other.unload();
}

TEST_F(NumpadTest, HandOverValueDropsOnlyTheFinalPoint) {
    const std::pair<const char*, const char*> cases[] = {
        {"1050.", "1050"}, {"0.5", "0.5"}, {"-5.", "-5"}, {"0.", "0"}, {" 12. ", "12"}, {"-", "-"},
    };
    // Surrounding spaces go, and a point goes only when it is the last character, so 0.5 keeps its
    // own. A lone minus passes through unchanged.
    for (const auto& [display, value] : cases) EXPECT_EQ(frmNumpad::HandOverValue(display), value);
}

TEST_F(NumpadTest, ProDispFlagKeepsTheWindowUpUntilUnloaded) {
    // The last argument 1 keeps the window visible after the hand-over. Unloading sets it back to
    // 0, so it does not carry into the next opening.
    ShowNumpad(opener, "", 9, 1);
    press("0,.,5,記入");
    EXPECT_EQ(opener.received, std::vector<std::string>{"0.5"});
    EXPECT_TRUE(pad().visible());
    pad().unload();
    EXPECT_EQ(pad().ProDispFlag(), 0);
}

TEST_F(NumpadTest, StartValueIsTheFirstOperandUnlessTypedOver) {
    ShowNumpad(opener, "1000", 9);
    // The start value is shown as given, without the closing point that a typed number gets.
    EXPECT_EQ(shown(), "1000");
    press("+,5,=");
    EXPECT_EQ(shown(), "1005.");

    ShowNumpad(opener, "1000", 9);
    // The first digit replaces the start value: the result is 5 + 3, with no trace of the 1000.
    press("5,+,3,=");
    EXPECT_EQ(shown(), "8.");

    for (const char* cleared : {"", "0"}) {
        // Leaves an addition pending. Had it survived the new opening, 4 and = would give 11
        // instead of 4.
        press("7,+");
        ShowNumpad(opener, cleared, 9);
        EXPECT_EQ(shown(), "0.");
        press("4,=");
        EXPECT_EQ(shown(), "4.") << "a start value of '" << cleared << "' clears everything";
    }
}

TEST_F(NumpadTest, KeyboardEnterHandsOverAndKeepsTheCalculation) {
    driver.type(pad().button, "2*3");
    EXPECT_EQ(shown(), "3.");
    driver.key(pad(), forms::kKeyReturn);
    // Enter hands over the number on display and does not finish the sum first: 2*3 sends 3, not
    // 6. Unlike the 記入 key, it leaves the window visible.
    EXPECT_EQ(opener.received, std::vector<std::string>{"3"});
    EXPECT_EQ(shown(), "0.");
    EXPECT_TRUE(pad().visible());
}

TEST_F(NumpadTest, KeyboardAliases) {
    // x, X and * all multiply. Case matters for C: the capital clears, while the small letter is
    // ignored and 12 stays.
    const std::pair<const char*, const char*> cases[] = {
        {"6x2=", "12."}, {"6X2=", "12."},  {"6*2=", "12."}, {"6/2=", "3."}, {"6-2=", "4."},
        {"50%", "0.5"},  {"12.5", "12.5"}, {"12c", "12."},  {"12C", "0."},
    };
    for (const auto& [typed, display] : cases) {
        SCOPED_TRACE(typed);
        press("C");
        driver.type(pad().button, typed);
        EXPECT_EQ(shown(), display);
    }
    press("C");
    driver.type(pad().button, "12");
    // The first Esc clears the entry like C and keeps the window open. Neither this one nor the
    // closing one below sends a value.
    driver.key(pad(), forms::kKeyEscape);
    EXPECT_EQ(shown(), "0.");
    EXPECT_TRUE(opener.received.empty());
    // With nothing left to clear, Esc closes the calculator.
    ASSERT_TRUE(pad().visible());
    driver.key(pad(), forms::kKeyEscape);
    EXPECT_FALSE(pad().loaded());
    EXPECT_TRUE(opener.received.empty());
}

TEST_F(NumpadTest, TaxRateIsCopiedWhenTheWindowLoads) {
    // The window loaded with 5, so 税 still works out 5 per cent of 1000, which is 50, while 税込
    // adds the new 10 per cent. After unloading and showing again, both use 10.
    data::gTaxRate = 10;
    press("1,0,0,0,税");
    EXPECT_EQ(shown(), "50.");
    press("C,1,0,0,0,税込");
    EXPECT_EQ(shown(), "1100.") << "税込 reads the current rate";
    pad().unload();
    ShowNumpad(opener, "", 9);
    press("1,0,0,0,税");
    EXPECT_EQ(shown(), "100.");
}

TEST_F(NumpadTest, PositionIsKeptInTheLedgersOptionFile) {
    pad().move(2000, 3000);
    // The position is written on unload and read back when the window is next shown, both through
    // the file in gSuitouIni.
    pad().unload();
    EXPECT_EQ(ReadIniInt("電卓", "Top", 0, gSuitouIni), 3000);
    EXPECT_EQ(ReadIniInt("電卓", "Left", 0, gSuitouIni), 2000);
    ShowNumpad(opener, "", 9);
    EXPECT_EQ(pad().top(), 3000);
    EXPECT_EQ(pad().left(), 2000);
    // An index other than 0 means that the reopened calculator is registered again.
    EXPECT_NE(gSubForms->Index("frmNumpad"), 0);
}

}  // namespace
}  // namespace shell
