#pragma once
// Our printer set-up window: a list of the PDF writer and the system printers,
// the paper size and the orientation.
#include "platform/print/PrinterSetup.h"

namespace qtui {

class PrinterSetupDialog : public prn::IPrinterSetupDialog {
  public:
    std::optional<prn::PrinterChoice> choose(const std::vector<prn::PrinterInfo>& printers,
                                             const prn::PrinterChoice& current) override;
};

// Makes the program's set-up use the Qt dialog, which lives as long as the program.
void installPrinterSetupDialog(PrinterSetupDialog& dialog);

}  // namespace qtui
