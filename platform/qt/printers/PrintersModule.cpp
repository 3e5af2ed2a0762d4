/*
 * Answers questions about the system's printers and runs print jobs through Qt. Its functions have
 * internal linkage and are reached through one constant table, which the exported entry hands out
 * on a matching version.
 */
#include "platform/qt/printers/PrintersModule.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace qtui::printers {
namespace {

std::vector<prn::PrinterInfo> available() {
    std::vector<prn::PrinterInfo> list;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        list.push_back({info.printerName().toStdString(), info.makeAndModel().toStdString(),
                        info.location().toStdString()});
    }
    return list;
}

std::string defaultName() {
    return QPrinterInfo::defaultPrinterName().toStdString();
}

Printed print(const std::string& printer, const std::string& title, const QPageLayout& layout,
              const PaintPages& paint) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
    // An unknown name ends here, before a device exists or paint is called.
    if (info.isNull()) return Printed::NotFound;
    QPrinter device(info, QPrinter::HighResolution);
    device.setDocName(QString::fromStdString(title));
    device.setFullPage(true);
    device.setPageLayout(layout);
    // The device's own resolution is passed as the dpi: at 600, an inch is 600 units.
    return paint(device, device.resolution()) ? Printed::Done : Printed::Failed;
}

constexpr ModuleCalls kCalls{available, defaultName, print};

}  // namespace
}  // namespace qtui::printers

extern "C" __attribute__((visibility("default"))) const qtui::printers::ModuleCalls*
lgxPrintersModule(int version) {
    // The table is static: the caller frees nothing.
    return version == qtui::printers::kModuleVersion ? &qtui::printers::kCalls : nullptr;
}
