#pragma once
// Views of the standard controls: labels, text boxes, combo and list boxes,
// buttons, option and check boxes, frames, picture boxes, images, shapes,
// lines and scroll bars; other kinds get a plain panel.
#include "platform/qt/ControlView.h"

namespace qtui {

ControlView* makeStandardView(forms::Control& control, QWidget* parent);

}  // namespace qtui
