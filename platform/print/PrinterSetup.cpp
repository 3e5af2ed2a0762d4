#include "platform/print/PrinterSetup.h"

namespace prn {

namespace {
IPrinterSetupDialog* gSetupDialog = nullptr;
}

void setPrinterSetupDialog(IPrinterSetupDialog* dialog) {
    gSetupDialog = dialog;
}

bool showPrinterSetup(Printer& target) {
    if (!gSetupDialog) return false;
    const auto chosen = gSetupDialog->choose(target.printers(), target.deviceName());
    return chosen && target.setPrinter(*chosen);
}

}  // namespace prn
