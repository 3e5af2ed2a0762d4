/*
 * Passes the target's current choice to the installed dialog and stores the answer; setPrinter
 * must succeed before setPaper runs, or a refused printer would still change the paper and
 * orientation.
 */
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
    const PrinterChoice current{target.deviceName(), target.paperSize(), target.setupOrientation()};
    const auto chosen = gSetupDialog->choose(target.printers(), current);
    if (!chosen || !target.setPrinter(chosen->deviceName)) return false;
    target.setPaper(chosen->paperSize, chosen->orientation);
    return true;
}

}  // namespace prn
