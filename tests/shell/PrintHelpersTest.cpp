/*
 * Checks the print helpers against the items they leave on the printer's current page and the
 * device they select. PrintInit has to come first, as it opens the document and sets the
 * millimetre scale and font that the placing helpers rely on. The printer is shared, so each test
 * connects a recorder and disconnects it at the end.
 */
#include <gtest/gtest.h>

#include "platform/print/Printer.h"
#include "platform/print/PrinterSetup.h"
#include "shell/basPrint.h"
#include "tests/support/print/RecordingOutput.h"

namespace shell {
namespace {

// A point is 1/72 inch and an inch 25.4 mm, so 10 points are about 3.53 mm.
constexpr double kMmPerPt = 25.4 / 72;

class PrintHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
    }
    void TearDown() override {
        // Drops the document a test left open, so its items cannot show up in the next test.
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
        prn::setPrinterSetupDialog(nullptr);
    }
    // Valid only after a helper has placed text: the page must not be empty and its newest item
    // must be text.
    static const draw::Text& lastText() {
        return std::get<draw::Text>(prn::printer().items().back());
    }
    prn::RecordingOutput out;
};

TEST_F(PrintHelpersTest, PrintInitOpensTheDocumentInMillimetresWithGothicTenPoint) {
    PrintInit();
    const prn::Printer& p = prn::printer();
    EXPECT_TRUE(p.hasDocument());
    EXPECT_EQ(p.scaleMode(), 6);
    EXPECT_EQ(p.fontName(), "ＭＳ ゴシック");
    EXPECT_DOUBLE_EQ(p.fontSize(), 10);
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 0);
    EXPECT_TRUE(p.items().empty());
}

TEST_F(PrintHelpersTest, PlacesTextInItsBox) {
    PrintInit();
    prn::printer().setFontSize(8);
    // Each byte is half the font size wide: 8 bytes at 8 points give 32 points, about 11.29 mm.
    // The height is 8 points, about 2.82 mm.
    const double w = 8 * 8 / 2.0 * kMmPerPt;  // "Page : 1", 8 bytes
    const double h = 8 * kMmPerPt;
    struct Case {
        void (*place)();
        double x;
        double y;
    };
    // Worked out, the centred text starts at about (84.36, 2.59). The left one has a box of no
    // height, so it is centred on the line y 3 and starts at (2, 1.59). The right one starts at
    // about (187.71, 13.59).
    const Case cases[] = {
        {[] { PrintTextCenter(0, 0, 180, 8, "Page : 1"); }, (180 - w) / 2, (8 - h) / 2},
        {[] { PrintTextLeft(1, 3, 3, "Page : 1"); }, 2, 3 - h / 2},
        // Ends 1 mm left of x 200, centred between 10 and 20.
        {[] { PrintTextRight(10, 200, 20, "Page : 1"); }, 199 - w, 15 - h / 2},
    };
    for (const auto& c : cases) {
        c.place();
        EXPECT_NEAR(lastText().x, c.x, 1e-4);
        EXPECT_NEAR(lastText().y, c.y, 1e-4);
        EXPECT_EQ(lastText().text, "Page : 1");
    }
}

TEST_F(PrintHelpersTest, SetupChoosesThePrinterOfTheFollowingJobs) {
    struct PickPdf : prn::IPrinterSetupDialog {
        std::optional<prn::PrinterChoice> choose(const std::vector<prn::PrinterInfo>&,
                                                 const prn::PrinterChoice&) override {
            return prn::PrinterChoice{"PDF"};
        }
    } dialog;
    out.setPrinters({{"Laser", "", ""}}, "Laser");
    // Starting from Laser makes the later change to PDF visible.
    ASSERT_TRUE(prn::printer().setPrinter("Laser"));
    prn::setPrinterSetupDialog(&dialog);
    PrintSetupDlg();
    EXPECT_EQ(prn::printer().deviceName(), "PDF");
    PrintSetupDlg();  // a missing dialog is no error either
    prn::setPrinterSetupDialog(nullptr);
    // With no dialog set the earlier choice stays.
    PrintSetupDlg();
    EXPECT_EQ(prn::printer().deviceName(), "PDF");
}

}  // namespace
}  // namespace shell
