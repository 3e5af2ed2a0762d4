/*
 * Measures text on the shared printer object and then prints it at a computed position, so the
 * helpers depend on the font and scale mode in force when they are called. PrintInit sets both and
 * has to run before them; a later font change alters the measured sizes. The two label helpers for
 * the PDF folder draw nothing on the page: one places the label, the other refreshes its text.
 */
#include "shell/basPrint.h"

#include "platform/forms/Controls.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterSetup.h"

namespace shell {

namespace {

// The layouts were computed in single precision; keep the same rounding.
float verticalTop(float y1, float y2, float h) {
    // With y1 10, y2 20 and h 4 the top is 13; text taller than the box starts above y1.
    return y1 + (y2 - y1 - h) / 2.0f;
}

void printAt(float x, float y, std::string_view text) {
    prn::Printer& p = prn::printer();
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.print(text);
}

float widthOf(std::string_view text) {
    return static_cast<float>(prn::printer().textWidth(text));
}
float heightOf(std::string_view text) {
    return static_cast<float>(prn::printer().textHeight(text));
}

}  // namespace

void PrintInit() {
    prn::Printer& p = prn::printer();
    p.setFontName("ＭＳ ゴシック");
    p.setFontSize(10);
    p.print("");
    // Set after the empty print, so that a position moved by it does not remain.
    p.setCurrentX(0);
    p.setCurrentY(0);
    p.setScaleMode(6);
}

void PrintTextCenter(float x1, float y1, float x2, float y2, std::string_view text) {
    const float w = widthOf(text);
    const float h = heightOf(text);
    printAt(x1 + (x2 - x1 - w) / 2.0f, verticalTop(y1, y2, h), text);
}

void PrintTextLeft(float x, float y1, float y2, std::string_view text) {
    printAt(x + 1.0f, verticalTop(y1, y2, heightOf(text)), text);
}

void PrintTextRight(float y1, float x, float y2, std::string_view text) {
    printAt(x - 1.0f - widthOf(text), verticalTop(y1, y2, heightOf(text)), text);
}

void PrintSetupDlg() {
    prn::showPrinterSetup();
}

std::string PdfFolderCaption() {
    const std::string folder = prn::printer().pdfFolder();
    return folder.empty() ? "" : "PDFの保存先: " + folder;
}

void PlacePdfFolderLine(forms::Label& label, int32_t width, int32_t y) {
    label.setAlignment(forms::kAlignCenter);
    label.setWordWrap(true);
    // A width of 5385 gives a label 5145 wide, with 120 free on either side.
    label.move(120, y, width - 240, 660);
}

void ShowPdfFolderLine(forms::Label& label) {
    const std::string text = PdfFolderCaption();
    label.setCaption(text);
    label.setVisible(!text.empty());
}

}  // namespace shell
