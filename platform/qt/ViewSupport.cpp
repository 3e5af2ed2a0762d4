#include "platform/qt/ViewSupport.h"

#include "platform/draw/Color.h"
#include "platform/qt/ControlView.h"

namespace qtui {

QString captionText(const std::string& s) {
    QString text = qs(s);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QColor textColor(const forms::Control& c, bool enabled) {
    return enabled ? qtColor(c.foreColor()) : qtColor(draw::systemColor(draw::kGrayText));
}

void sunkenBorder(QPainter& p, const QRect& r) {
    const QColor shadow = qtColor(draw::systemColor(draw::kButtonShadow));
    const QColor dark = qtColor(draw::systemColor(draw::k3DDKShadow));
    const QColor light = qtColor(draw::systemColor(draw::kButtonHighlight));
    const QColor face = qtColor(draw::systemColor(draw::kButtonFace));
    p.setPen(shadow);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect in = r.adjusted(1, 1, -1, -1);
    p.setPen(dark);
    p.drawLine(in.topLeft(), in.topRight());
    p.drawLine(in.topLeft(), in.bottomLeft());
    p.setPen(face);
    p.drawLine(in.bottomLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomRight());
}

}  // namespace qtui
