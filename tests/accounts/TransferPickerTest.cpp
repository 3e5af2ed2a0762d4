// The transfer picker: which rows SetMode fixes and preselects, closed
// accounts shown with "(解約済)", and the pair OK hands to the owner.
#include <gtest/gtest.h>

#include "CreditWindowFixture.h"

namespace accounts {
namespace {

struct Pair {
    std::string from, to;
    int16_t fromCode = 0, toCode = 0;
    bool operator==(const Pair&) const = default;
};

// Stands in for the window that asked for the transfer: each notification is appended to the list,
// so a test can check both the latest pair and whether any call came at all.
class TransferOwner : public forms::Form, public shell::IKouza2Notify {
  public:
    TransferOwner() : Form("frmTransferOwner") {}
    void Kouza2Notify(std::string& sMessage1, std::string& sMessage2, int16_t& Code1,
                      int16_t& Code2) override {
        heard.push_back({sMessage1, sMessage2, Code1, Code2});
    }
    std::vector<Pair> heard;
};

class TransferPicker : public testing::CreditWindowTest {
  protected:
    void TearDown() override {
        if (owner.loaded()) owner.unload();
        CreditWindowTest::TearDown();
    }
    // The owner and the mode are set before the window is shown, so the rows are already filled
    // when a test reads them. A test may call this again once the picker has closed; the same
    // owner then goes on collecting.
    itiran3_frm& open(int16_t mode, int16_t tekiyo, int16_t own, int16_t counter) {
        owner.ensureLoaded();
        itiran3_frm& w = theItiran3();
        w.SetForm(owner);
        w.SetMode(mode, tekiyo, own, counter);
        w.show();
        return w;
    }
    TransferOwner owner;
};

// Blank-padded to 20 columns, counting each kana or kanji as two: 6 + 14 here, 4 + 16 below. Pair
// compares strings exactly, so the blanks matter.
const std::string kMizuho = "みずほ              ";
const std::string kTeiki = "定期                ";

TEST_F(TransferPicker, SetModeFixesAndPreselectsTheRows) {
    struct Case {
        int16_t mode, tekiyo;
        int first, second;  // preselected items, -1 none
        int fixedRow;       // -1 none
        Pair ok;            // what OK reports unchanged
    };
    // Every case passes own account 1 and counter account 2. Code 5 puts the own account in the
    // first row, code 6 in the second, so 6 reports 2 to 1. Mode 1 fixes the own account's row.
    const Case cases[] = {
        {0, 5, 0, 1, -1, {kMizuho, kTeiki, 1, 2}},
        {0, 6, 1, 0, -1, {kTeiki, kMizuho, 2, 1}},
        {1, 5, -1, 1, 0, {kMizuho, kTeiki, 1, 2}},
        {1, 6, 1, -1, 1, {kTeiki, kMizuho, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.tekiyo));
        itiran3_frm& w = open(c.mode, c.tekiyo, 1, 2);
        EXPECT_EQ(items(w.cmb(0)), (std::vector<std::string>{kMizuho, kTeiki}));
        if (c.fixedRow >= 0) {
            const auto row = static_cast<int16_t>(c.fixedRow);
            EXPECT_FALSE(w.cmb(row).visible());
            EXPECT_TRUE(w.lblKouzaNm(row).visible());
            EXPECT_EQ(w.lblKouzaNm(row).caption(), kMizuho);
        }
        // -1 skips the check; it stands only at the fixed row, whose combo is hidden.
        if (c.first >= 0) {
            EXPECT_EQ(w.cmb(0).listIndex(), c.first);
        }
        if (c.second >= 0) {
            EXPECT_EQ(w.cmb(1).listIndex(), c.second);
        }
        driver.click(w.Btn(0));
        EXPECT_FALSE(w.loaded());
        ASSERT_FALSE(owner.heard.empty());
        // The list grows over the rounds, so only its last entry belongs to this case.
        EXPECT_EQ(owner.heard.back(), c.ok);
    }
}

TEST_F(TransferPicker, ClosedAccountsAreShownAndReportedAsClosed) {
    // A closed counter account is not offered: its name shows under its row,
    // and OK without a new choice reports nothing for that row.
    itiran3_frm& w = open(0, 5, 1, 3);
    EXPECT_EQ(w.cmb(1).listIndex(), -1);
    EXPECT_TRUE(w.lblKaiyaku2.visible());
    EXPECT_EQ(w.lblKaiyaku2.caption(), "旧口座(解約済)");
    EXPECT_FALSE(w.lblKaiyaku.visible());
    driver.click(w.Btn(0));
    EXPECT_EQ(owner.heard.back(), (Pair{kMizuho, "", 1, 0}));

    // A fixed own account that is closed is named and reported as closed.
    itiran3_frm& fixed = open(1, 6, 3, 2);
    EXPECT_EQ(fixed.lblKouzaNm(1).caption(), "旧口座(解約済)");
    // Counter account 2 was passed in, but choosing item 0 replaces it with account 1, which the
    // pair then reports.
    driver.selectItem(fixed.cmb(0), 0);
    driver.click(fixed.Btn(0));
    EXPECT_EQ(owner.heard.back(), (Pair{kMizuho, "旧口座(解約済)", 1, 3}));
}

TEST_F(TransferPicker, ChoicesGoBackOnOkAndNothingOnCancel) {
    // Code 0 for both accounts leaves the rows without a choice; the untouched one comes back as
    // an empty name and code 0.
    itiran3_frm& w = open(0, 5, 0, 0);
    EXPECT_EQ(w.cmb(0).listIndex(), -1);
    driver.selectItem(w.cmb(1), 1);
    driver.click(w.Btn(0));
    EXPECT_EQ(owner.heard.back(), (Pair{"", kTeiki, 0, 2}));

    itiran3_frm& again = open(0, 5, 1, 2);
    EXPECT_EQ(shell::gSubForms->COUNT(), 1);
    driver.click(again.Btn(1));
    // The single entry is from the OK above; Cancel added none.
    EXPECT_EQ(owner.heard.size(), 1u);
    EXPECT_EQ(shell::gSubForms->COUNT(), 0);
}

}  // namespace
}  // namespace accounts
