#pragma once
// The printer backend: the system's printers through Qt, and job output to
// the chosen printer or to a PDF file. A job becomes <dir>/<title>-<n>.pdf when
// the PDF writer is chosen, when there is no printer at all, or whenever
// LEDGRIX_PRINT_DIR is set (the folder then being that variable).
#include <QString>
#include <string>
#include <vector>

#include "platform/print/PrintJob.h"

namespace qtui {

class PrintBackend : public prn::IPrinterDevices, public prn::IJobOutput {
  public:
    std::vector<prn::PrinterInfo> systemPrinters() override;
    std::string defaultPrinter() override;
    prn::OutputResult output(const prn::Job& job) override;
    std::string pdfFolder(const prn::PrinterInfo& device) override;

    // The file the last PDF job was written to ("" when none).
    const QString& lastPdf() const { return lastPdf_; }

  private:
    prn::OutputResult toPdf(const prn::Job& job, const QString& dir);
    prn::OutputResult toPrinter(const prn::Job& job);

    QString lastPdf_;
};

// Renders a job into a new PDF file at path; "" on success, else the reason.
std::string writePdf(const prn::Job& job, const QString& path);

// The first free "<dir>/<title>-<n>.pdf", n from 1; characters that cannot
// stand in a file name become "_".
QString pdfPathFor(const QString& dir, const std::string& title);

// Connects the program's printer object to a backend that lives as long as
// the program.
void installPrintBackend(PrintBackend& backend);

}  // namespace qtui
