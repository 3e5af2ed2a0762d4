#pragma once
// The printer object: a drawing surface whose pages are display lists in
// millimetres. A document opens with the first drawing (an empty Print will
// do), NewPage starts the next page, EndDoc hands the job to the output and
// KillDoc throws it away. Orientation belongs to the job: it returns to the
// set-up's orientation (portrait unless chosen) after every document and is
// never stored anywhere.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/Surface.h"
#include "platform/print/PrintJob.h"

namespace prn {

class Printer : public draw::Surface {
  public:
    Printer();

    // Where printers come from and where jobs go; neither is owned. Without an
    // output every EndDoc fails.
    void setDevices(IPrinterDevices* devices) { devices_ = devices; }
    void setOutput(IJobOutput* output) { output_ = output; }

    // "PDF" first, then the system's printers.
    std::vector<PrinterInfo> printers() const;
    // The current printer: the system default until one is chosen, else "PDF".
    PrinterInfo device() const;
    std::string deviceName() const { return device().deviceName; }
    std::string driverName() const { return device().driverName; }
    std::string port() const { return device().port; }
    // Set Printer: chooses by device name (ASCII case ignored); false when no
    // such printer is installed, and the current one stays.
    bool setPrinter(std::string_view deviceName);

    // The folder the current printer's jobs are written to as PDF files, ""
    // when they go to a printer (or nowhere).
    std::string pdfFolder() const { return output_ != nullptr ? output_->pdfFolder(device()) : ""; }

    const std::string& jobTitle() const { return jobTitle_; }
    void setJobTitle(std::string_view title) { jobTitle_ = std::string(title); }
    int orientation() const { return orientation_; }
    void setOrientation(int orientation);

    // The paper and orientation chosen in the printer set-up: the paper of
    // every following job, and the orientation each document starts with (a
    // report may still turn its own page). They last for the run only.
    int paperSize() const { return paperSize_; }
    int setupOrientation() const { return setupOrientation_; }
    void setPaper(int paperSize, int orientation);

    // The printable area from the origin in the current scale: A4 less 5 mm
    // on each side, turned with the orientation.
    double scaleWidth() const;
    double scaleHeight() const;

    bool hasDocument() const { return open_; }
    // The current page number, from 1 in each document.
    int page() const { return page_; }
    void newPage();
    // Hands the document to the output. False when the output failed; the
    // document is gone either way and lastError() tells why. Without a
    // document it does nothing and succeeds.
    bool endDoc();
    void killDoc();

    // The failure of the last EndDoc, until the next document opens.
    const std::optional<std::string>& lastError() const { return lastError_; }
    void clearError() { lastError_.reset(); }

    // The pages finished so far in the open document (the current page is
    // items()).
    const std::vector<draw::DisplayList>& finishedPages() const { return pages_; }

  protected:
    bool beforeDraw() override;

  private:
    void openDocument();
    void closeDocument();

    IPrinterDevices* devices_ = nullptr;
    IJobOutput* output_ = nullptr;
    std::optional<PrinterInfo> chosen_;
    std::string jobTitle_ = "印刷";
    int orientation_ = kPortrait;
    int paperSize_ = kPaperA4;
    int setupOrientation_ = kPortrait;
    bool open_ = false;
    int page_ = 1;
    std::vector<draw::DisplayList> pages_;
    std::optional<std::string> lastError_;
};

// The program's printer object. Its devices and output are installed by the
// program (the Qt backend) or by a test.
Printer& printer();

}  // namespace prn
