#pragma once
// Keeps every finished job instead of printing it, for tests; can be told to
// fail, and can stand in for a set of installed printers.
#include <string>
#include <utility>
#include <vector>

#include "platform/print/PrintJob.h"

namespace prn {

class RecordingOutput : public IJobOutput, public IPrinterDevices {
  public:
    OutputResult output(const Job& job) override {
        if (!failure_.empty()) return {false, failure_};
        jobs_.push_back(job);
        return {};
    }
    // Stands in for the PDF writer's folder: jobs for the device "PDF" go there.
    std::string pdfFolder(const PrinterInfo& device) override {
        return device.deviceName == kPdfDevice ? pdfFolder_ : "";
    }
    void setPdfFolder(std::string folder) { pdfFolder_ = std::move(folder); }
    std::vector<PrinterInfo> systemPrinters() override { return printers_; }
    std::string defaultPrinter() override { return defaultPrinter_; }

    const std::vector<Job>& jobs() const { return jobs_; }
    void clear() { jobs_.clear(); }
    // Every later output fails with this message ("" prints again).
    void failWith(std::string message) { failure_ = std::move(message); }
    void setPrinters(std::vector<PrinterInfo> printers, std::string defaultPrinter) {
        printers_ = std::move(printers);
        defaultPrinter_ = std::move(defaultPrinter);
    }

  private:
    std::vector<Job> jobs_;
    std::string failure_;
    std::vector<PrinterInfo> printers_;
    std::string defaultPrinter_;
    std::string pdfFolder_;
};

}  // namespace prn
