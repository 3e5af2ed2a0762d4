#pragma once
// The calls of the printers module: the system's printers through Qt's print
// support, in a module of its own that the program loads at the first
// question about printers (see SystemPrinters.h). Both sides are built from
// these sources in one tree; the version turns away a module of another.
#include <QPageLayout>
#include <functional>
#include <string>
#include <vector>

#include "platform/print/PrintJob.h"

class QPagedPaintDevice;

namespace qtui::printers {

enum class Printed { Done, NotFound, Failed };

// Paints every page on the device, at its dots per inch; false when it fails.
using PaintPages = std::function<bool(QPagedPaintDevice& device, double dpi)>;

struct ModuleCalls {
    std::vector<prn::PrinterInfo> (*available)();
    std::string (*defaultName)();
    // A job on the named printer, on paper laid out as given, named title.
    Printed (*print)(const std::string& printer, const std::string& title,
                     const QPageLayout& layout, const PaintPages& paint);
};

inline constexpr int kModuleVersion = 1;
// extern "C" const ModuleCalls* lgxPrintersModule(int version): the calls,
// or nullptr for another version.
inline constexpr const char* kModuleEntry = "lgxPrintersModule";
using ModuleEntry = const ModuleCalls* (*)(int version);

}  // namespace qtui::printers
