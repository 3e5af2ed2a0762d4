#pragma once
// The way every printout prepares a page: the gothic face at 10 pt, an empty
// Print that opens the document, the current point at the origin and millimetres.
#include "platform/print/Printer.h"

namespace prn::testing {

inline void pageInit(Printer& printer) {
    printer.setFontName("ＭＳ ゴシック");
    printer.setFontSize(10);
    printer.print("");
    printer.setCurrentX(0);
    printer.setCurrentY(0);
    printer.setScaleMode(draw::kMillimetres);
}

}  // namespace prn::testing
