// The list print dialog as the period tab opens it through the program's
// registration: what each mode offers, the refusal with no box ticked, and
// the list printed with the depth chosen.
#include <gtest/gtest.h>

#include <variant>

#include "aggregation/GraphHooks.h"
#include "platform/print/Printer.h"
#include "reports/Reports.h"
#include "reports/frmPRSELECT3.h"
#include "shell/frmPrCancel.h"
#include "tests/aggregation/SyukeiFixture.h"
#include "tests/support/print/RecordingOutput.h"

namespace listprinttest {
namespace {

using enginetest::day;

// Opens the print dialog from the aggregation window's own icons, sets its boxes and buttons, and
// then looks at what reached the recorder. The ledger holds a single expense with a 内訳, so the
// chosen depth can be recognised by whether that name is printed. The dialog, the cancel window
// and the printer are shared objects, which is why the fixture closes and detaches them after a
// test.
class ListPrintDialogTest : public syukeitest::SyukeiTest {
  protected:
    ListPrintDialogTest() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
        reports::RegisterReports();
        addCategories();
        addLine({.kind = 1, .code1 = 1, .code2 = 1, .date = day(2002, 6, 3), .amount = 1200});
    }
    // Closes whatever a failed test left open before the hooks are reset, and detaches the
    // recorder because the shared printer outlives it.
    ~ListPrintDialogTest() override {
        if (dialog().loaded()) dialog().unload();
        if (shell::thePrCancel().loaded()) shell::thePrCancel().unload();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
        aggregation::ResetGraphHooks();
    }
    static reports::frmPRSELECT3& dialog() { return reports::thePRSELECT3(); }

    // Runs the year on the period tab and presses the print icon.
    void openDialog() {
        open();
        driver.click(w->optKikan(2));
        // The year has to be run before the print icon is pressed, as the dialog prints the list
        // then on display.
        driver.click(w->imgToolIcon(5));
        driver.click(w->imgToolIcon(1));
        ASSERT_TRUE(dialog().loaded());
        ASSERT_TRUE(dialog().visible());
    }

    std::vector<std::string> texts() {
        std::vector<std::string> all;
        // at(0) throws when no job was recorded, so callers check the number of jobs first.
        for (const auto& page : out.jobs().at(0).pages)
            for (const auto& item : page)
                if (const auto* t = std::get_if<draw::Text>(&item)) all.push_back(t->text);
        return all;
    }

    prn::RecordingOutput out;
};

TEST_F(ListPrintDialogTest, NoBoxTickedRefusesAndTheChosenDepthPrints) {
    openDialog();
    EXPECT_EQ(dialog().lblTitle.caption(), "表示中の集計一覧をＡ４縦向きに印刷します。");
    EXPECT_EQ(dialog().chkSyuusi.value(), 1);
    EXPECT_FALSE(dialog().chkKouza.enabled());  // the ledger has no account
    // This click removes the tick that the box starts with. The depth choices in fra go away with
    // it, and with the account box disabled nothing is left to print.
    driver.click(dialog().chkSyuusi);
    EXPECT_FALSE(dialog().fra.visible());
    driver.expectBox(forms::kOK, "印刷する項目をチェックしてください");
    driver.click(dialog().cmdPR(0));
    // The refusal keeps the dialog open, so the choice can be corrected and the same button
    // pressed again.
    EXPECT_TRUE(dialog().loaded());
    EXPECT_TRUE(out.jobs().empty());

    driver.click(dialog().chkSyuusi);
    driver.click(dialog().Opt(1));
    driver.click(dialog().cmdPR(0));
    EXPECT_FALSE(dialog().loaded());
    EXPECT_FALSE(shell::thePrCancel().loaded());
    ASSERT_EQ(out.jobs().size(), 1u);
    const auto all = texts();
    EXPECT_NE(std::find(all.begin(), all.end(), "費目別の集計(費目＋内訳)"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "(2002年4月1日から2003年3月31日まで)"), all.end());
    // 外食 is a 内訳 of 食費. Its presence shows that the depth picked with Opt(1) reached the printout
    // and not just the title.
    EXPECT_NE(std::find(all.begin(), all.end(), "外食"), all.end());
}

TEST_F(ListPrintDialogTest, CardUseHidesTheBoxesAndClosePrintsNothing) {
    // The card must be in the ledger before the window opens.
    addCardEntry(1, "Ａカード");
    open();
    driver.click(w->optKikan(2));
    driver.click(w->Opt2(2));
    driver.click(w->imgToolIcon(5));
    driver.click(w->imgToolIcon(1));
    ASSERT_TRUE(dialog().loaded());
    EXPECT_EQ(dialog().lblTitle.caption(), "クレジット使用の一覧をＡ４縦向きに印刷します。");
    EXPECT_FALSE(dialog().chkSyuusi.visible());
    EXPECT_FALSE(dialog().fra.visible());
    // Button 2 closes the dialog without printing, unlike button 0.
    driver.click(dialog().cmdPR(2));
    EXPECT_FALSE(dialog().loaded());
    EXPECT_TRUE(out.jobs().empty());
}

}  // namespace
}  // namespace listprinttest
