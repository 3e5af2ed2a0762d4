// The calculator settings: the use flag and the tax rate, their fields, and
// what OK stores and tells the cash ledger view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/basFile.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/frmNumpadSet.h"
#include "tests/shell/ShellTempFolder.h"
#include "tests/support/forms/TestFixture.h"

namespace shell {
namespace {

// The field colours to expect: white while the rate can be edited, grey while it is disabled.
constexpr forms::Color kWhite = 0x00FFFFFF;
constexpr forms::Color kGrey = 0x00C0C0C0;

// The cash ledger view: re-reads the flag when told.
class frmLedger : public forms::Form, public IChkCalcValue {
  public:
    frmLedger() : Form("frmLedger") {}
    // Stores the rate as it is at the moment of the call, which reveals whether the view is told
    // before or after the new rate takes effect.
    void ChkCalcValue() override { ratesSeen.push_back(data::gTaxRate); }
    std::vector<std::int16_t> ratesSeen;  // the rate when ChkCalcValue ran
};

class NumpadSetTest : public forms::FormsTest {
  protected:
    void SetUp() override {
        // Each test gets its own settings file in a fresh folder, so nothing stored by one is read
        // by the next.
        gSuitouIni = folder / "suitou.ini";
        data::gTaxRate = 5;
        gCalcFlg = 1;
        ledger.show();
    }
    void TearDown() override {
        if (ledger.loaded()) ledger.unload();
        forms::FormsTest::TearDown();
    }
    void open(std::function<void(frmNumpadSet&)> user) {
        frmNumpadSet& w = theNumpadSet();
        w.SetForm(ledger);
        // A modal show returns only once the window closes, so the user's actions are handed over
        // beforehand and run inside it. A test that leaves the window open has it unloaded here,
        // as the show would otherwise not end.
        driver.onModal(w, [user, &w](forms::Form&) {
            user(w);
            if (w.loaded()) w.unload();
        });
        w.show(forms::kModal);
    }
    // The default "(none)" marks a key that was never written, as opposed to one stored with an
    // empty value.
    std::string stored(const char* section, const char* key) const {
        return ReadIniStr(section, key, "(none)", 32, gSuitouIni);
    }

    shelltest::TempFolder folder;
    frmLedger ledger;
};

TEST_F(NumpadSetTest, UnusedCalculatorGreysTheRateUntilChecked) {
    ASSERT_TRUE(SetIniDentaku("0"));
    open([&](frmNumpadSet& w) {
        EXPECT_EQ(w.chkCalc.value(), forms::kUnchecked);
        EXPECT_FALSE(w.txt.enabled());
        EXPECT_EQ(w.txt.backColor(), kGrey);
        EXPECT_EQ(w.txt.text(), "5");
        driver.click(w.chkCalc);
        EXPECT_TRUE(w.txt.enabled());
        EXPECT_EQ(w.txt.backColor(), kWhite);
        EXPECT_EQ(gCalcFlg, 1) << "the flag changes before OK";
    });
}

TEST_F(NumpadSetTest, RateFieldTakesTwoDigitsOrAPoint) {
    open([&](frmNumpadSet& w) {
        // Nothing is stored yet in the new folder, and the calculator then counts as used.
        EXPECT_EQ(w.chkCalc.value(), forms::kChecked);
        w.txt.setText("");
        driver.type(w.txt, "a-8x");
        EXPECT_EQ(w.txt.text(), "8");
        w.txt.setText("");
        driver.type(w.txt, "123");
        // The third digit is refused, and the first two stay.
        EXPECT_EQ(w.txt.text(), "12");
        w.txt.setText("");
        driver.type(w.txt, ".");
        // A typed point does not arrive, so texts such as ".5" in the next test are set directly.
        EXPECT_EQ(w.txt.text(), "");
    });
}

TEST_F(NumpadSetTest, OkStoresTheRateAnEmptyFieldAsOne) {
    // The rate is stored as a whole number: .7 goes up to 1 and .5 down to 0. Only an empty field
    // becomes 1; a typed 0 stays 0.
    const std::pair<const char*, const char*> cases[] = {
        {"8", "8"}, {"", "1"}, {".5", "0"}, {"2.", "2"}, {".7", "1"}, {"0", "0"},
    };
    for (const auto& [field, rate] : cases) {
        SCOPED_TRACE(field);
        open([&](frmNumpadSet& w) {
            w.txt.setText(field);
            driver.click(w.btn(0));
        });
        EXPECT_EQ(stored("ｵﾌﾟｼｮﾝ", "税率"), rate);
        EXPECT_EQ(std::to_string(data::gTaxRate), rate);
    }
}

TEST_F(NumpadSetTest, OkWithTheCalculatorOffStillStoresTheRateAfterTellingTheView) {
    open([&](frmNumpadSet& w) {
        driver.click(w.chkCalc);
        w.txt.setText("8");
        driver.click(w.btn(0));
    });
    EXPECT_EQ(stored("電卓", "使用"), "0");
    EXPECT_EQ(gCalcFlg, 0);
    EXPECT_EQ(stored("ｵﾌﾟｼｮﾝ", "税率"), "8");
    // The view saw the old rate 5 although 8 was stored, so it is told before the rate changes.
    EXPECT_EQ(ledger.ratesSeen, std::vector<std::int16_t>{5});
}

TEST_F(NumpadSetTest, CloseBoxStoresNothingButTheFlagStays) {
    ASSERT_TRUE(SetIniDentaku("1"));
    open([&](frmNumpadSet& w) {
        driver.click(w.chkCalc);
        driver.closeBox(w);
    });
    // The flag follows the check box at once and closing does not restore it, while the settings
    // file keeps its 1.
    EXPECT_EQ(gCalcFlg, 0);
    EXPECT_EQ(stored("電卓", "使用"), "1");
    EXPECT_EQ(stored("ｵﾌﾟｼｮﾝ", "税率"), "(none)");
    EXPECT_TRUE(ledger.ratesSeen.empty());
}

TEST_F(NumpadSetTest, FailedWriteIsReported) {
    folder.write("plain-file");
    // A plain file sits where the path needs a folder, so the write fails whatever the access
    // rights are.
    gSuitouIni = folder / "plain-file/suitou.ini";  // a folder that cannot exist
    driver.expectBox(forms::kOK, "電卓の設定を保存できませんでした。");
    open([&](frmNumpadSet& w) { driver.click(w.btn(0)); });
    // The view is told once even though the write failed.
    EXPECT_EQ(ledger.ratesSeen.size(), 1u);
}

}  // namespace
}  // namespace shell
