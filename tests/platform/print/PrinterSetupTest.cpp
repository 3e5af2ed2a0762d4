#include <gtest/gtest.h>

#include "platform/print/PrinterSetup.h"
#include "platform/print/RecordingOutput.h"

namespace prn {
namespace {

struct ScriptedSetup : IPrinterSetupDialog {
    std::optional<std::string> answer;
    std::vector<std::string> offered;
    std::string shownCurrent;
    std::optional<std::string> choose(const std::vector<PrinterInfo>& printers,
                                      const std::string& current) override {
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
    const Case cases[] = {
        {std::nullopt, false, "Laser"},  // cancelled
        {"PDF", true, "PDF"},
        {"Removed", false, "PDF"},  // unplugged while the dialog was up
        {"Laser", true, "Laser"},
    };
    for (const auto& c : cases) {
        dialog.answer = c.answer;
        EXPECT_EQ(showPrinterSetup(target), c.accepted) << c.answer.value_or("cancel");
        EXPECT_EQ(target.deviceName(), c.deviceAfter) << c.answer.value_or("cancel");
    }
    EXPECT_EQ(dialog.offered.at(0), "PDF");
    EXPECT_EQ(dialog.offered.at(1), "Laser");
    EXPECT_EQ(dialog.shownCurrent, "PDF");  // the last run started from the PDF choice

    setPrinterSetupDialog(nullptr);
    EXPECT_FALSE(showPrinterSetup(target));
}

}  // namespace
}  // namespace prn
