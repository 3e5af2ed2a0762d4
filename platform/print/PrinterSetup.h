#pragma once
// The printer set-up: the user picks the printer of the following jobs among
// the PDF writer and the system's printers, their paper and orientation. The
// choice lives in the printer object for the rest of the run; no printer's
// stored settings are touched.
#include <optional>
#include <string>
#include <vector>

#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"

namespace prn {

// What the set-up chooses: the printer, the paper and the orientation.
struct PrinterChoice {
    std::string deviceName;
    int paperSize = kPaperA4;
    int orientation = kPortrait;
    bool operator==(const PrinterChoice&) const = default;
};

class IPrinterSetupDialog {
  public:
    virtual ~IPrinterSetupDialog() = default;
    // The choice, starting from current, or nothing when the user cancelled.
    virtual std::optional<PrinterChoice> choose(const std::vector<PrinterInfo>& printers,
                                                const PrinterChoice& current) = 0;
};

// The dialog the program shows (the Qt one, or a test's); not owned.
void setPrinterSetupDialog(IPrinterSetupDialog* dialog);

// Shows the set-up for the given printer object. True when the user chose a
// printer that is installed (its paper and orientation are then kept too); a
// cancel, a vanished printer or a missing dialog change nothing.
bool showPrinterSetup(Printer& target = printer());

}  // namespace prn
