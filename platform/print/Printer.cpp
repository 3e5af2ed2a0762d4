/*
 * Gathers drawings into pages and hands them over as one job. The first drawing reaches
 * beforeDraw, which opens a document; a page break moves the surface's items into pages_, and
 * endDoc joins the rest with the title, device, orientation and paper. The job takes its pages
 * before closeDocument clears them, and the output runs last, on a printer that has no open
 * document.
 */
#include "platform/print/Printer.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace prn {

namespace {

PrinterInfo pdfWriter() {
    return {kPdfDevice, kPdfDevice, "FILE:"};
}

bool sameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

}  // namespace

Printer::Printer() : draw::Surface(draw::ListUnit::Millimetres) {}

std::vector<PrinterInfo> Printer::printers() const {
    std::vector<PrinterInfo> all{pdfWriter()};
    if (devices_) {
        for (auto& p : devices_->systemPrinters()) all.push_back(std::move(p));
    }
    return all;
}

PrinterInfo Printer::device() const {
    // The chosen printer is a stored copy and is returned without looking it up again, so it stays
    // the device even when the system no longer lists it.
    if (chosen_) return *chosen_;
    if (devices_) {
        const std::string name = devices_->defaultPrinter();
        for (auto& p : devices_->systemPrinters()) {
            if (!name.empty() && p.deviceName == name) return p;
        }
    }
    return pdfWriter();
}

bool Printer::setPrinter(std::string_view deviceName) {
    for (auto& p : printers()) {
        if (sameName(p.deviceName, deviceName)) {
            chosen_ = std::move(p);
            return true;
        }
    }
    return false;
}

void Printer::setOrientation(int orientation) {
    orientation_ = orientation == kLandscape ? kLandscape : kPortrait;
}

void Printer::setPaper(int paperSize, int orientation) {
    paperSize_ = paperSize;
    setupOrientation_ = orientation == kLandscape ? kLandscape : kPortrait;
    // An open document keeps its orientation; closeDocument then takes over the new one for the
    // next document.
    if (!open_) orientation_ = setupOrientation_;
}

double Printer::scaleWidth() const {
    // Portrait leaves 210 - 2 * 5 = 200 mm. In a scale of 1440 units to the inch that is 200 *
    // 1440 / 25.4, about 11339 units.
    const double mm = (orientation_ == kLandscape ? kPaperHeightMm : kPaperWidthMm) - 2 * kOriginMm;
    return mm * draw::unitsPerInch(scaleMode()) / 25.4;
}

double Printer::scaleHeight() const {
    const double mm = (orientation_ == kLandscape ? kPaperWidthMm : kPaperHeightMm) - 2 * kOriginMm;
    return mm * draw::unitsPerInch(scaleMode()) / 25.4;
}

bool Printer::beforeDraw() {
    if (!open_) openDocument();
    return true;
}

void Printer::openDocument() {
    open_ = true;
    page_ = 1;
    pages_.clear();
    clearItems();
    lastError_.reset();
}

void Printer::closeDocument() {
    open_ = false;
    page_ = 1;
    pages_.clear();
    clearItems();
    setCurrentX(0);
    setCurrentY(0);
    orientation_ = setupOrientation_;
}

void Printer::newPage() {
    // This must come before the push: opening a document clears pages_. A break with nothing drawn
    // therefore opens the document and leaves an empty first page.
    beforeDraw();
    pages_.push_back(takeItems());
    ++page_;
    setCurrentX(0);
    setCurrentY(0);
}

bool Printer::endDoc() {
    if (!open_) return true;
    Job job{jobTitle_, device(), orientation_, std::move(pages_), paperSize_};
    // A page break right before the end leaves an empty page that was never
    // meant to be printed.
    if (!items().empty() || job.pages.empty()) job.pages.push_back(takeItems());
    // Closing leaves lastError_ alone, and the failure is stored after the output has run.
    closeDocument();
    const OutputResult result =
        output_ ? output_->output(job) : OutputResult{false, "プリンタが使用できません。"};
    if (!result.ok) lastError_ = result.message;
    return result.ok;
}

void Printer::killDoc() {
    if (open_) closeDocument();
}

Printer& printer() {
    static Printer thePrinter;
    return thePrinter;
}

}  // namespace prn

namespace prn {

PaperMm paperMm(int paperSize) {
    switch (paperSize) {
        case kPaperLetter:
            return {215.9, 279.4};
        case kPaperA3:
            return {297.0, 420.0};
        case kPaperB4:
            return {257.0, 364.0};
        case kPaperB5:
            return {182.0, 257.0};
        default:
            return {kPaperWidthMm, kPaperHeightMm};
    }
}

}  // namespace prn
