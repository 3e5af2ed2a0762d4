#include "platform/qt/ListPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/base/Utf8.h"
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

    // What drawing a text needs of its font, built once per face and size:
    // a printed month has thousands of texts in a handful of fonts.
    struct Face {
        QFont font;
        QRawFont raw;
        double ascent = 0;
    };

    const Face& face(const draw::Font& f) const {
        auto [it, added] = faces_.try_emplace(std::make_tuple(f.name, f.sizePt, f.bold));
        if (!added) return it->second;
        Face& face = it->second;
        face.font = QFont(QString::fromStdString(draw::installedFace(f.name)));
        face.font.setStyleHint(
            draw::familyOf(f.name) == draw::FontFamily::Mincho ? QFont::Serif : QFont::SansSerif);
        const double px = f.sizePt * s_.unitsPerPoint * s_.pxPerUnit;
        // A point size that gives exactly px on this device, fractions kept.
        face.font.setPointSizeF(px * 72.0 / p_.device()->logicalDpiY());
        face.font.setBold(f.bold);
        face.font.setKerning(false);
        // Resolved for the device, so the glyphs come at the size the painter
        // would draw this font with.
        const QFont onDevice(face.font, p_.device());
        face.raw = QRawFont::fromFont(onDevice);
        face.ascent = QFontMetricsF(face.font, p_.device()).ascent();
        return face;
    }

    // Every character starts at its code page 932 cell, whatever the face
    // advances (an engine rounds the pixel size, so even the fixed-pitch faces
    // drift from the cells). The characters go out as one glyph run, one
    // text object in a PDF, unless the face lacks one of them: then each is
    // drawn alone so that Qt can take it from another face.
    void text(const draw::Text& t) const {
        const Face& f = face(t.font);
        p_.setPen(QPen(toQColor(t.color)));
        const double ptToPx = s_.unitsPerPoint * s_.pxPerUnit;
        const QPointF topLeft = at(t.x, t.y);
        const double baseline = topLeft.y() + f.ascent;
        QList<QPointF> cells;
        std::vector<std::string_view> chars;
        double x = topLeft.x();
        for (std::size_t i = 0; i < t.text.size();) {
            const std::size_t len = rt::utf8At(t.text, i).len;
            const std::string_view ch = std::string_view(t.text).substr(i, len);
            cells.append(QPointF(x, baseline));
            chars.push_back(ch);
            x += draw::textWidthPt(ch, t.font.sizePt) * ptToPx;
            i += len;
        }
        const QList<quint32> glyphs = f.raw.glyphIndexesForString(QString::fromStdString(t.text));
        if (glyphs.size() == cells.size() && !glyphs.contains(0u)) {
            QGlyphRun run;
            run.setRawFont(f.raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(cells);
            p_.drawGlyphRun(QPointF(0, 0), run);
            return;
        }
        p_.setFont(f.font);
        for (std::size_t i = 0; i < chars.size(); ++i)
            p_.drawText(
                cells[static_cast<qsizetype>(i)],
                QString::fromUtf8(chars[i].data(), static_cast<qsizetype>(chars[i].size())));
    }

    void picture(const draw::Picture& pic) const {
        // A list tiles the same picture many times over: its file is looked
        // at once per list painted, which nothing can write between its items.
        auto [it, added] = images_.try_emplace(pic.image);
        if (added) it->second = imageFromFile(QString::fromStdString(pic.image));
        const QImage& image = it->second;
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
    mutable std::map<std::tuple<std::string, double, bool>, Face> faces_;
    mutable std::map<std::string, QImage, std::less<>> images_;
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
