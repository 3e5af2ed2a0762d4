// The credit counting option: shown from the ledger's option, stored on every
// way of closing, and the window's options icon that opens it.
#include <gtest/gtest.h>

#include "aggregation/yosan_frm.h"
#include "shell/basIni.h"
#include "tests/aggregation/SyukeiFixture.h"

namespace syukeitest {
namespace {

// Follows the credit counting option between the ledger's INI file, the global gSyukeiMode and the
// two option buttons. The dialog is modal, so each test registers a handler that acts while it is
// open and checks the file and the global after it has closed. The last test runs the aggregation
// before and after the change to see the totals follow.
class YosanFrmTest : public SyukeiTest {
  protected:
    std::string stored() const {
        // The default text tells a missing key from a stored value.
        return ini::ReadIniStr("ｵﾌﾟｼｮﾝ", "集計", "(none)", 256, shell::gSuitouIni);
    }
};

TEST_F(YosanFrmTest, TheOptionShownIsTheOptionStored) {
    struct Case {
        const char* what;
        const char* inFile;  // nullptr: no key
        bool purchaseOn, withdrawalOn;
        const char* afterClose;
        int16_t modeAfter;
    };
    // An option other than 0 or 1 turns neither button on, and closing then stores 1. A missing
    // key counts as 0, and closing writes that 0 out.
    const Case cases[] = {
        {"集計 0", "0", false, true, "0", 0},
        {"集計 1", "1", true, false, "1", 1},
        {"集計 7", "7", false, false, "1", 1},
        {"no key", nullptr, false, true, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed so that no value from the case before survives; otherwise the case
        // without a key would find one.
        std::filesystem::remove(shell::gSuitouIni);
        if (c.inFile != nullptr) ini::WriteIniStr("ｵﾌﾟｼｮﾝ", "集計", c.inFile, shell::gSuitouIni);
        // The global is loaded from the file by hand because this test does not go through opening
        // a ledger again.
        shell::gSyukeiMode = ini::ReadIniInt("ｵﾌﾟｼｮﾝ", "集計", 0, shell::gSuitouIni);
        aggregation::yosan_frm& f = aggregation::theYosanFrm();
        // The handler must be registered before the modal show, which returns only after the
        // dialog is closed.
        driver.onModal(f, [&](forms::Form&) {
            EXPECT_EQ(f.optSyukei(0).value(), c.purchaseOn);
            EXPECT_EQ(f.optSyukei(1).value(), c.withdrawalOn);
            driver.click(f.btnClose);
        });
        f.show(forms::kModal);
        EXPECT_EQ(stored(), c.afterClose);
        EXPECT_EQ(shell::gSyukeiMode, c.modeAfter);
    }
}

TEST_F(YosanFrmTest, TheCloseBoxStoresTheChoiceLikeTheButton) {
    open();
    aggregation::yosan_frm& f = aggregation::theYosanFrm();
    driver.onModal(f, [&](forms::Form&) {
        driver.click(f.optSyukei(0));
        driver.closeBox(f);
    });
    driver.click(w->imgToolIcon(2));
    EXPECT_EQ(stored(), "1");
    EXPECT_EQ(shell::gSyukeiMode, 1);
    EXPECT_FALSE(f.loaded());
}

// With purchases counted at their withdrawal, an instalment purchase of June
// falls into the month of its debit; counted at purchase, into June.
TEST_F(YosanFrmTest, TheNextRunCountsCardPurchasesByTheNewOption) {
    addCategories();
    addCardEntry(1, "Ａカード");
    // The card purchase and its instalment belong together through the card, the use date and the
    // sequence number 1, which are the same in both.
    addLine(
        {.kind = 1, .code1 = 1, .date = day(2002, 6, 5), .amount = 9000, .card = 1, .seqNo = 1});
    addInstalment({.kind = 1,
                   .code1 = 1,
                   .card = 1,
                   .useDate = day(2002, 6, 5),
                   .useSeq = 1,
                   .due = day(2002, 7, 10),
                   .amount = 9000});
    open();
    driver.click(w->imgToolIcon(5));
    // Counted at the debit of 10 July, the 9,000 lies outside the period that was run.
    EXPECT_EQ(total(0, 1), "0");
    aggregation::yosan_frm& f = aggregation::theYosanFrm();
    driver.onModal(f, [&](forms::Form&) {
        driver.click(f.optSyukei(0));
        driver.click(f.btnClose);
    });
    driver.click(w->imgToolIcon(2));
    // The totals are taken from a second run made after the option changed; the period now holds
    // the purchase of 5 June.
    driver.click(w->imgToolIcon(5));
    EXPECT_EQ(total(0, 1), "9,000");
}

}  // namespace
}  // namespace syukeitest
