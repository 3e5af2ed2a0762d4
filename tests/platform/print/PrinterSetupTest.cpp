/*
 * Runs the printer set-up against a scripted dialog and checks what the Printer keeps afterwards.
 * A test hands the dialog an answer, showPrinterSetup passes it the printers and the current
 * choice, and the result is read from the Printer or from the jobs it sends to RecordingOutput.
 * The dialog is registered by pointer outside the Printer, so each test must take it back before
 * its local dialog goes out of scope.
 */
#include <gtest/gtest.h>

#include "platform/print/PrinterSetup.h"
#include "tests/support/print/RecordingOutput.h"

namespace prn {
namespace {

// Stands in for the user: an empty answer is a cancel, a filled one is the choice made. The lists
// are refilled on every call, so they describe the latest run only.
struct ScriptedSetup : IPrinterSetupDialog {
    std::optional<PrinterChoice> answer;
    std::vector<std::string> offered;
    PrinterChoice shownCurrent;
    std::optional<PrinterChoice> choose(const std::vector<PrinterInfo>& printers,
                                        const PrinterChoice& current) override {
        offered.clear();
        for (const auto& p : printers) offered.push_back(p.deviceName);
        shownCurrent = current;
        return answer;
    }
};

TEST(PrinterSetupTest, KeepsTheChoiceInTheProgramAndCancelChangesNothing) {
    RecordingOutput devices;
    devices.setPrinters({{"Laser", "cups", "ipp://laser"}}, "Laser");
    Printer target;
    target.setDevices(&devices);
    ScriptedSetup dialog;
    setPrinterSetupDialog(&dialog);

    struct Case {
        std::optional<std::string> answer;
        bool accepted;
        const char* deviceAfter;
    };
    // The cases run in order on one Printer, so each deviceAfter builds on the case before:
    // "Removed" leaves "PDF" because the second case chose it.
    const Case cases[] = {
        {std::nullopt, false, "Laser"},  // cancelled
        {"PDF", true, "PDF"},
        {"Removed", false, "PDF"},  // unplugged while the dialog was up
        {"Laser", true, "Laser"},
    };
    for (const auto& c : cases) {
        dialog.answer.reset();
        if (c.answer) dialog.answer = PrinterChoice{*c.answer, kPaperA4, kPortrait};
        EXPECT_EQ(showPrinterSetup(target), c.accepted) << c.answer.value_or("cancel");
        EXPECT_EQ(target.deviceName(), c.deviceAfter) << c.answer.value_or("cancel");
    }
    // The PDF device is offered first although only "Laser" was set as a system printer.
    EXPECT_EQ(dialog.offered.at(0), "PDF");
    EXPECT_EQ(dialog.offered.at(1), "Laser");
    EXPECT_EQ(dialog.shownCurrent.deviceName, "PDF");  // the last run started from the PDF choice

    setPrinterSetupDialog(nullptr);
    // With no dialog registered the set-up reports false, as for a cancel.
    EXPECT_FALSE(showPrinterSetup(target));
}

// The paper and orientation chosen hold for every following job; a report
// may still turn its own pages, and the next document starts from the
// set-up again. A cancel or a vanished printer keeps the earlier choice.
TEST(PrinterSetupTest, PaperAndOrientationAreKeptForTheFollowingJobs) {
    RecordingOutput out;
    out.setPrinters({{"Laser", "cups", "ipp://laser"}}, "Laser");
    Printer target;
    target.setDevices(&out);
    target.setOutput(&out);
    ScriptedSetup dialog;
    setPrinterSetupDialog(&dialog);
    // Prints a one-line job and returns the paper and orientation it went out with; 0 leaves the
    // orientation as the set-up has it.
    auto printOne = [&](int reportOrientation) {
        if (reportOrientation != 0) target.setOrientation(reportOrientation);
        target.print("x");
        EXPECT_TRUE(target.endDoc());
        return std::pair{out.jobs().back().paperSize, out.jobs().back().orientation};
    };

    EXPECT_EQ(printOne(0), std::pair(int{kPaperA4}, int{kPortrait}));  // before any set-up
    dialog.answer = PrinterChoice{"Laser", kPaperB5, kLandscape};
    ASSERT_TRUE(showPrinterSetup(target));
    // The dialog is shown the state before its own answer is applied, here still A4 portrait.
    EXPECT_EQ(dialog.shownCurrent, (PrinterChoice{"Laser", kPaperA4, kPortrait}));
    EXPECT_EQ(target.orientation(), kLandscape);
    EXPECT_EQ(printOne(0), std::pair(int{kPaperB5}, int{kLandscape}));
    EXPECT_EQ(printOne(kPortrait), std::pair(int{kPaperB5}, int{kPortrait}));  // the report's own
    EXPECT_EQ(printOne(0), std::pair(int{kPaperB5}, int{kLandscape}));

    dialog.answer.reset();  // cancelled
    EXPECT_FALSE(showPrinterSetup(target));
    // The choice is refused as a whole: its A3 and portrait are not taken over either, as the next
    // job shows.
    dialog.answer = PrinterChoice{"Removed", kPaperA3, kPortrait};
    EXPECT_FALSE(showPrinterSetup(target));
    EXPECT_EQ(dialog.shownCurrent, (PrinterChoice{"Laser", kPaperB5, kLandscape}));
    EXPECT_EQ(printOne(0), std::pair(int{kPaperB5}, int{kLandscape}));
    setPrinterSetupDialog(nullptr);
}

}  // namespace
}  // namespace prn
