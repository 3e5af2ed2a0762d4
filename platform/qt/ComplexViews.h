#pragma once
// Views of the complex controls: the flex grid, the tree view, the tab
// control, the chart and the drive, folder and file lists. The common dialog
// and the image list have none.
#include "platform/qt/ControlView.h"

namespace qtui {

// True when the control is of a complex kind; out is then its view (nullptr
// for kinds that are never seen).
bool makeComplexView(forms::Control& control, QWidget* parent, ControlView*& out);

}  // namespace qtui
