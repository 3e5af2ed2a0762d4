#pragma once
// Small helpers shared by the control views: texts, the colours of entry
// fields and the classic sunken border.
#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>
#include <string>

#include "platform/forms/Control.h"

namespace qtui {

inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Captions keep their CR LF line breaks as plain new lines.
QString captionText(const std::string& s);

// The control's text colour, or the grey text of a disabled control.
QColor textColor(const forms::Control& c, bool enabled);

// A sunken border of two pixels: the look of fixed-single boxes.
void sunkenBorder(QPainter& p, const QRect& r);

}  // namespace qtui
