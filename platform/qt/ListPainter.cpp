#include "platform/qt/ListPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <QRectF>
#include <QString>
#include <cmath>

#include "platform/draw/Fonts.h"
#include "platform/print/PrintJob.h"
#include "platform/qt/ImageFiles.h"

namespace qtui {

namespace {

class Replayer {
  public:
    Replayer(QPainter& painter, const PaintScale& scale) : p_(painter), s_(scale) {}

    void operator()(const draw::Text& t) const { text(t); }
    void operator()(const draw::Line& l) const {
        p_.setPen(pen(l.color, l.widthPx, l.style));
        p_.drawLine(at(l.p1), at(l.p2));
    }
    void operator()(const draw::Box& b) const {
        p_.setPen(pen(b.color, b.widthPx, b.style));
        p_.setBrush(b.fill ? QBrush(toQColor(*b.fill)) : Qt::NoBrush);
        p_.drawRect(rect(b.rect));
    }
    void operator()(const draw::FilledBox& b) const {
        p_.setPen(pen(b.color, 1, draw::kSolid));
        p_.setBrush(QBrush(toQColor(b.color)));
        p_.drawRect(rect(b.rect));
    }
    void operator()(const draw::Circle& c) const {
        p_.setPen(pen(c.color, c.widthPx, c.style));
        p_.setBrush(c.fill ? QBrush(toQColor(*c.fill)) : Qt::NoBrush);
        const double r = c.r * s_.pxPerUnit;
        p_.drawEllipse(at(c.centre), r, r);
    }
    void operator()(const draw::Picture& pic) const { picture(pic); }
    void operator()(const draw::Cls&) const {
        if (!s_.clsColor) return;
        const QPaintDevice* device = p_.device();
        p_.fillRect(QRectF(0, 0, device->width(), device->height()), *s_.clsColor);
    }

  private:
    QPointF at(draw::Point pt) const { return at(pt.x, pt.y); }
    QPointF at(double x, double y) const {
        return s_.origin + QPointF(x * s_.pxPerUnit, y * s_.pxPerUnit);
    }
    QRectF rect(const draw::Rect& r) const {
        return QRectF(at(r.left, r.top), at(r.right, r.bottom));
    }

    // Dash and dot styles exist only for the thinnest pen; wider pens are solid.
    QPen pen(draw::Color c, int widthPx, int style) const {
        if (style == draw::kNoPen) return QPen(Qt::NoPen);
        QPen pen(toQColor(c));
        pen.setWidthF(std::max(1, widthPx) * s_.pxPerPenPx);
        pen.setCapStyle(Qt::FlatCap);
        Qt::PenStyle qs = Qt::SolidLine;
        if (widthPx <= 1) {
            switch (style) {
                case draw::kDash:
                    qs = Qt::DashLine;
                    break;
                case draw::kDot:
                    qs = Qt::DotLine;
                    break;
                case draw::kDashDot:
                    qs = Qt::DashDotLine;
                    break;
                case draw::kDashDotDot:
                    qs = Qt::DashDotDotLine;
                    break;
                default:
                    break;
            }
        }
        pen.setStyle(qs);
        return pen;
    }

    QFont font(const draw::Font& f) const {
        QFont font(QString::fromStdString(draw::installedFace(f.name)));
        font.setStyleHint(draw::familyOf(f.name) == draw::FontFamily::Mincho ? QFont::Serif
                                                                             : QFont::SansSerif);
        const double px = f.sizePt * s_.unitsPerPoint * s_.pxPerUnit;
        // A point size that gives exactly px on this device, fractions kept.
        font.setPointSizeF(px * 72.0 / p_.device()->logicalDpiY());
        font.setBold(f.bold);
        font.setKerning(false);
        return font;
    }

    void text(const draw::Text& t) const {
        const QFont f = font(t.font);
        p_.setFont(f);
        p_.setPen(QPen(toQColor(t.color)));
        const QFontMetricsF metrics(f, p_.device());
        const double ptToPx = s_.unitsPerPoint * s_.pxPerUnit;
        const double expected = draw::textWidthPt(t.text, t.font.sizePt) * ptToPx;
        const QPointF topLeft = at(t.x, t.y);
        const double baseline = topLeft.y() + metrics.ascent();
        const QString all = QString::fromStdString(t.text);
        // When the face already advances as the layout expects, one run keeps the
        // text whole for readers of the output.
        if (std::abs(metrics.horizontalAdvance(all) - expected) < 0.01 * ptToPx) {
            p_.drawText(QPointF(topLeft.x(), baseline), all);
            return;
        }
        double x = topLeft.x();
        for (std::size_t i = 0; i < t.text.size();) {
            std::size_t len = 1;
            const auto lead = static_cast<unsigned char>(t.text[i]);
            if (lead >= 0xF0)
                len = 4;
            else if (lead >= 0xE0)
                len = 3;
            else if (lead >= 0xC0)
                len = 2;
            const std::string ch = t.text.substr(i, len);
            p_.drawText(QPointF(x, baseline), QString::fromStdString(ch));
            x += draw::textWidthPt(ch, t.font.sizePt) * ptToPx;
            i += len;
        }
    }

    void picture(const draw::Picture& pic) const {
        const QImage image = imageFromFile(QString::fromStdString(pic.image));
        if (image.isNull()) return;
        // An image without a size is shown at 15 twips (or 0.2646 mm) per pixel.
        const double unitsPerImagePx = s_.unitsPerPoint * 0.75;
        const double w = pic.width.value_or(image.width() * unitsPerImagePx);
        const double h = pic.height.value_or(image.height() * unitsPerImagePx);
        const QRectF dest(at(pic.x, pic.y), at(pic.x + w, pic.y + h));
        if (pic.src) {
            // The part of the picture is given in the surface's units, as
            // the destination is, not in the picture's pixels.
            const QRectF src(pic.src->left / unitsPerImagePx, pic.src->top / unitsPerImagePx,
                             (pic.src->right - pic.src->left) / unitsPerImagePx,
                             (pic.src->bottom - pic.src->top) / unitsPerImagePx);
            p_.drawImage(dest, image, src);
        } else {
            p_.drawImage(dest, image);
        }
    }

    QPainter& p_;
    const PaintScale& s_;
};

}  // namespace

PaintScale screenScale(std::optional<QColor> background) {
    PaintScale s;
    s.pxPerUnit = 1.0 / 15.0;
    s.pxPerPenPx = 1.0;
    s.unitsPerPoint = draw::kTwipsPerPoint;
    s.clsColor = background;
    return s;
}

PaintScale paperScale(double dpi) {
    PaintScale s;
    s.pxPerUnit = dpi / 25.4;
    s.pxPerPenPx = 0.1 * s.pxPerUnit;
    s.origin = QPointF(prn::kOriginMm * s.pxPerUnit, prn::kOriginMm * s.pxPerUnit);
    s.unitsPerPoint = draw::kMillimetresPerPoint;
    return s;
}

QColor toQColor(draw::Color c) {
    const draw::Color rgb = draw::resolveColor(c);
    return QColor(draw::redOf(rgb), draw::greenOf(rgb), draw::blueOf(rgb));
}

void paintList(QPainter& painter, const draw::DisplayList& list, const PaintScale& scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const Replayer replay(painter, scale);
    for (const auto& item : list) std::visit(replay, item);
    painter.restore();
}

}  // namespace qtui
