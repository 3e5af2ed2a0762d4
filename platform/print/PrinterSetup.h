#pragma once
// The printer set-up: the user picks the printer of the following jobs among
// the PDF writer and the system's printers. The choice lives in the printer
// object for the rest of the run; no printer's stored settings are touched.
#include <optional>
#include <string>
#include <vector>

#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"

namespace prn {

class IPrinterSetupDialog {
  public:
    virtual ~IPrinterSetupDialog() = default;
    // The chosen device name, or nothing when the user cancelled.
    virtual std::optional<std::string> choose(const std::vector<PrinterInfo>& printers,
                                              const std::string& current) = 0;
};

// The dialog the program shows (the Qt one, or a test's); not owned.
void setPrinterSetupDialog(IPrinterSetupDialog* dialog);

// Shows the set-up for the given printer object. True when the user chose a
// printer that is installed; a cancel, a vanished printer or a missing dialog
// change nothing.
bool showPrinterSetup(Printer& target = printer());

}  // namespace prn
