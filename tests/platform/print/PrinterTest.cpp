/*
 * Drives a Printer through whole documents and checks the jobs that reach a RecordingOutput.
 * Printing or drawing opens a document and gathers items page by page; endDoc hands the finished
 * job over, while killDoc throws it away. Either one closes the document and returns page number
 * and orientation to their starting values. Most tests begin a page with pageInit, after which
 * coordinates are in millimetres.
 */
#include <gtest/gtest.h>

#include "platform/print/Printer.h"
#include "tests/platform/print/PageInit.h"
#include "tests/support/print/RecordingOutput.h"

namespace prn {
namespace {

// One RecordingOutput serves as both job output and printer list. It is declared before the
// printer, which holds pointers to it, and so outlives it.
class PrinterTest : public ::testing::Test {
  protected:
    PrinterTest() {
        printer.setOutput(&out);
        printer.setDevices(&out);
    }
    // Inside prn, testing:: means prn::testing from PageInit.h, which is why the GoogleTest base
    // class is written with a leading ::.
    void pageInit() { testing::pageInit(printer); }
    RecordingOutput out;
    Printer printer;
};

TEST_F(PrinterTest, RecordsPagesInMillimetresAndEmitsThemOnEndDoc) {
    pageInit();
    EXPECT_TRUE(printer.hasDocument());
    EXPECT_EQ(printer.page(), 1);
    printer.setFontName("ＭＳ 明朝");
    printer.setCurrentX(10);
    printer.setCurrentY(20);
    printer.print("一頁目");
    printer.line(10, 30, 190, 30);
    printer.newPage();
    EXPECT_EQ(printer.page(), 2);
    EXPECT_DOUBLE_EQ(printer.currentY(), 0);
    pageInit();
    printer.print("二頁目");
    EXPECT_TRUE(out.jobs().empty());  // nothing leaves before EndDoc

    ASSERT_TRUE(printer.endDoc());
    ASSERT_EQ(out.jobs().size(), 1u);
    const Job& job = out.jobs()[0];
    EXPECT_EQ(job.orientation, kPortrait);
    EXPECT_EQ(job.device.deviceName, kPdfDevice);
    ASSERT_EQ(job.pages.size(), 2u);
    // Just the text and the line: the empty print of pageInit opens the document but records no
    // item.
    ASSERT_EQ(job.pages[0].size(), 2u);
    const auto& text = std::get<draw::Text>(job.pages[0][0]);
    EXPECT_EQ(text.text, "一頁目");
    EXPECT_DOUBLE_EQ(text.x, 10);
    EXPECT_DOUBLE_EQ(text.y, 20);
    EXPECT_EQ(text.font, (draw::Font{"ＭＳ 明朝", 10, false}));
    EXPECT_DOUBLE_EQ(std::get<draw::Line>(job.pages[0][1]).p2.x, 190);
    const auto& second = std::get<draw::Text>(job.pages[1].at(0));
    EXPECT_EQ(second.text, "二頁目");
    EXPECT_EQ(second.font.name, "ＭＳ ゴシック");  // the page init chose gothic again
    EXPECT_FALSE(printer.hasDocument());
}

TEST_F(PrinterTest, PageNumbersStartAgainInEveryDocument) {
    pageInit();
    printer.newPage();
    printer.newPage();
    EXPECT_EQ(printer.page(), 3);
    printer.endDoc();
    pageInit();
    EXPECT_EQ(printer.page(), 1);
}

TEST_F(PrinterTest, KillDocDiscardsAndBothEndsAreIdempotent) {
    pageInit();
    printer.print("捨てる");
    printer.newPage();
    // Both the finished first page and the open second one are discarded.
    printer.killDoc();
    EXPECT_FALSE(printer.hasDocument());
    EXPECT_TRUE(printer.items().empty());
    EXPECT_TRUE(printer.finishedPages().empty());
    printer.killDoc();
    // With no document open endDoc succeeds and sends no job.
    EXPECT_TRUE(printer.endDoc());  // the cancelled run ends the document once more
    EXPECT_TRUE(out.jobs().empty());

    EXPECT_TRUE(printer.endDoc());  // never opened
    EXPECT_TRUE(out.jobs().empty());
}

TEST_F(PrinterTest, AnEmptyPrintAloneMakesOneBlankPageButATrailingPageBreakIsDropped) {
    printer.print("");
    printer.endDoc();
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_EQ(out.jobs()[0].pages.size(), 1u);

    pageInit();
    printer.print("x");
    // This opens a second page that stays empty, so the job goes out with one page. An empty page
    // is kept only when it is the whole document, as above.
    printer.newPage();
    printer.endDoc();
    EXPECT_EQ(out.jobs()[1].pages.size(), 1u);
}

TEST_F(PrinterTest, OrientationBelongsToOneJob) {
    EXPECT_EQ(printer.orientation(), kPortrait);
    // 200 mm is about 11338.6 twips, at 1440 to the inch.
    EXPECT_DOUBLE_EQ(printer.scaleWidth(), 200 * 1440 / 25.4);  // twips until PrintInit
    // Set before the document opens, so the page measures 287 by 200 mm instead of 200 wide.
    printer.setOrientation(kLandscape);
    pageInit();
    EXPECT_DOUBLE_EQ(printer.scaleWidth(), 287);
    EXPECT_DOUBLE_EQ(printer.scaleHeight(), 200);
    printer.endDoc();
    EXPECT_EQ(out.jobs()[0].orientation, kLandscape);
    EXPECT_EQ(printer.orientation(), kPortrait);

    printer.setOrientation(kLandscape);
    pageInit();
    printer.killDoc();
    // A discarded document gives up its orientation just as a printed one does.
    EXPECT_EQ(printer.orientation(), kPortrait);
}

TEST_F(PrinterTest, OutputFailuresReachTheCallerUntilTheNextDocument) {
    out.failWith("用紙がありません");
    pageInit();
    EXPECT_FALSE(printer.endDoc());
    EXPECT_EQ(printer.lastError(), "用紙がありません");
    EXPECT_FALSE(printer.hasDocument());

    // Clears only the stored message. The output still fails, so the next endDoc sets an error
    // again.
    printer.clearError();
    EXPECT_FALSE(printer.lastError().has_value());
    pageInit();
    EXPECT_FALSE(printer.endDoc());
    EXPECT_TRUE(printer.lastError().has_value());

    out.failWith("");
    pageInit();
    // The error of the previous document is gone as soon as a new one opens, before endDoc has
    // run.
    EXPECT_FALSE(printer.lastError().has_value());
    EXPECT_TRUE(printer.endDoc());

    // Without an output the page can still be recorded; the failure shows only at endDoc.
    Printer unconnected;
    unconnected.print("");
    EXPECT_FALSE(unconnected.endDoc());
    EXPECT_TRUE(unconnected.lastError().has_value());
}

TEST_F(PrinterTest, ChoosesBetweenThePdfWriterAndTheSystemPrinters) {
    EXPECT_EQ(printer.deviceName(), "PDF");  // no system printer
    out.setPrinters({{"Office-Laser", "cups", "ipp://office"}, {"Home", "cups", "usb://home"}},
                    "Home");
    // No printer has been chosen yet, so the device follows the system default as soon as there is
    // one.
    EXPECT_EQ(printer.deviceName(), "Home");
    EXPECT_EQ(printer.port(), "usb://home");
    const auto all = printer.printers();
    // The two system printers plus the PDF device, which comes first.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].deviceName, "PDF");

    // The name matches in any letter case, and deviceName then gives the printer's own spelling.
    EXPECT_TRUE(printer.setPrinter("OFFICE-LASER"));
    EXPECT_EQ(printer.driverName(), "cups");
    EXPECT_EQ(printer.deviceName(), "Office-Laser");
    // An unknown name is refused and the earlier choice stays, so the job below goes to the office
    // port.
    EXPECT_FALSE(printer.setPrinter("Gone"));
    EXPECT_EQ(printer.deviceName(), "Office-Laser");

    pageInit();
    printer.endDoc();
    EXPECT_EQ(out.jobs()[0].device.port, "ipp://office");
    EXPECT_TRUE(printer.setPrinter("pdf"));
    EXPECT_EQ(printer.deviceName(), "PDF");
}

TEST_F(PrinterTest, DrawingBeforeTheMillimetreScaleIsConvertedFromTwips) {
    printer.setFontSize(10);
    printer.print("");  // 10 pt down, in twips
    // 10 pt at 20 twips to the point.
    EXPECT_DOUBLE_EQ(printer.currentY(), 200);
    printer.setScaleMode(draw::kMillimetres);
    // Changing the scale converts the current point: 200 twips become about 3.53 mm.
    EXPECT_NEAR(printer.currentY(), 10 * 25.4 / 72, 1e-9);
    // Eight half-width characters of 5 pt each, half the font size, make 40 pt or about 14.1 mm.
    EXPECT_NEAR(printer.textWidth("Page : 1"), 8 * 5 * 25.4 / 72, 1e-9);
}

}  // namespace
}  // namespace prn
