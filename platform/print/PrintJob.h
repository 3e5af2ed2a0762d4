#pragma once
// A finished print job and the two services a printer backend offers: the
// list of installed printers and the output of a job. The Qt side implements
// both; tests use RecordingOutput.
#include <string>
#include <vector>

#include "platform/draw/DisplayList.h"

namespace prn {

// Orientation values of the printer object.
enum Orientation : int { kPortrait = 1, kLandscape = 2 };

// The paper sizes the set-up offers, by their printer-settings codes.
enum PaperSize : int { kPaperLetter = 1, kPaperA3 = 8, kPaperA4 = 9, kPaperB4 = 12, kPaperB5 = 13 };

// A paper size's width and height in millimetres (portrait); A4 for a code
// not offered.
struct PaperMm {
    double width;
    double height;
};
PaperMm paperMm(int paperSize);

// The device name of the built-in PDF writer.
inline constexpr const char* kPdfDevice = "PDF";

// A4 in millimetres, and the page origin of every printed list: 5 mm right of
// and below the paper's top-left corner, on PDF and printers alike.
inline constexpr double kPaperWidthMm = 210.0;
inline constexpr double kPaperHeightMm = 297.0;
inline constexpr double kOriginMm = 5.0;

struct PrinterInfo {
    std::string deviceName;
    std::string driverName;
    std::string port;
    bool operator==(const PrinterInfo&) const = default;
};

// Pages are display lists in millimetres from the page origin.
// Pages are laid out on A4; on other paper the output fits them to the sheet.
struct Job {
    std::string title;
    PrinterInfo device;
    int orientation = kPortrait;
    std::vector<draw::DisplayList> pages;
    int paperSize = kPaperA4;
};

// Empty message: the job went out.
struct OutputResult {
    bool ok = true;
    std::string message;
};

class IPrinterDevices {
  public:
    virtual ~IPrinterDevices() = default;
    // The system's printers (the PDF writer is not among them).
    virtual std::vector<PrinterInfo> systemPrinters() = 0;
    // The device name of the system's default printer, or "" when there is none.
    virtual std::string defaultPrinter() = 0;
};

class IJobOutput {
  public:
    virtual ~IJobOutput() = default;
    virtual OutputResult output(const Job& job) = 0;
    // The folder a job for this device is written to as a PDF file, or ""
    // when it goes to a printer.
    virtual std::string pdfFolder(const PrinterInfo& device) {
        (void)device;
        return {};
    }
};

}  // namespace prn
