/*
 * Turns drawing calls into display list items, scaling coordinates by listPerScale_ on the way.
 * Apart from cls, a drawing call first asks beforeDraw and, if refused, neither records nor moves
 * anything. Colours are resolved and pen, fill and font copied as an item is recorded, so later
 * property changes do not touch it. The current point stays in the current scale and links one
 * call to the next.
 */
#include "platform/draw/Surface.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace draw {

namespace {

// The pieces are views into text, which must outlive them. There is at least one: "" gives one
// empty line, and "a\n" gives "a" and an empty line, which textHeight counts too.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        // i > start keeps the look-back inside the current line, and off index -1 when the text
        // begins with a line feed.
        std::size_t end = (i > start && text[i - 1] == '\r') ? i - 1 : i;
        lines.push_back(text.substr(start, end - start));
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

Rect normalised(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

double unitsPerInch(int scaleMode) {
    switch (scaleMode) {
        case kPoints:
            return 72.0;
        case kPixels:
            return 1440.0 / 15.0;
        case kMillimetres:
            return 25.4;
        default:
            return 1440.0;
    }
}

double unitsPerInch(ListUnit unit) {
    return unit == ListUnit::Twips ? 1440.0 : 25.4;
}

Surface::Surface(ListUnit unit) : unit_(unit) {
    // Works out listPerScale_ for unit_, as its initial 1 fits only a twips list.
    setScaleMode(kTwips);
}

void Surface::setScaleMode(int mode) {
    // The old ratio is needed to carry the current point over: on a twips surface, going from
    // twips to points makes the ratio 1440 / 72 = 20, and x = 1440 becomes 1440 * 1 / 20 = 72.
    const double oldListPerScale = listPerScale_;
    scaleMode_ = mode;
    listPerScale_ = unitsPerInch(unit_) / unitsPerInch(mode);
    currentX_ = currentX_ * oldListPerScale / listPerScale_;
    currentY_ = currentY_ * oldListPerScale / listPerScale_;
}

double Surface::pointsToScale(double pt) const {
    return pt * unitsPerInch(scaleMode_) / 72.0;
}

double Surface::textWidth(std::string_view text) const {
    double widest = 0;
    for (auto line : splitLines(text)) widest = std::max(widest, textWidthPt(line, font_.sizePt));
    return pointsToScale(widest);
}

double Surface::textHeight(std::string_view text) const {
    return pointsToScale(font_.sizePt * static_cast<double>(splitLines(text).size()));
}

void Surface::line(double x1, double y1, double x2, double y2, std::optional<Color> c,
                   BoxMode mode) {
    if (!beforeDraw()) return;
    const Color colour = resolveColor(c.value_or(foreColor_));
    if (mode == BoxMode::None) {
        record(Line{toList(x1, y1), toList(x2, y2), colour, drawWidth_, drawStyle_});
    } else {
        recordBox(x1, y1, x2, y2, colour, mode);
    }
    currentX_ = x2;
    currentY_ = y2;
}

void Surface::recordBox(double x1, double y1, double x2, double y2, Color c, BoxMode mode) {
    const Rect rect = normalised(toList(x1, y1), toList(x2, y2));
    if (mode == BoxMode::FilledBox) {
        record(FilledBox{rect, c});
        return;
    }
    std::optional<Color> fill;
    if (fillStyle_ == kFillSolid) fill = resolveColor(fillColor_);
    record(Box{rect, c, drawWidth_, drawStyle_, fill});
}

void Surface::lineTo(double x2, double y2, std::optional<Color> c, BoxMode mode) {
    line(currentX_, currentY_, x2, y2, c, mode);
}

void Surface::circle(double x, double y, double r, std::optional<Color> c) {
    if (!beforeDraw()) return;
    std::optional<Color> fill;
    if (fillStyle_ == kFillSolid) fill = resolveColor(fillColor_);
    record(Circle{toList(x, y), toList(r), resolveColor(c.value_or(foreColor_)), drawWidth_,
                  drawStyle_, fill});
    currentX_ = x;
    currentY_ = y;
}

void Surface::print(std::string_view text, bool newLine) {
    if (!beforeDraw()) return;
    const auto lines = splitLines(text);
    const double lineHeight = pointsToScale(font_.sizePt);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // Only the first line starts at the current point; later ones start at the left edge.
            // An empty line records nothing but still moves down.
            currentX_ = 0;
            currentY_ += lineHeight;
        }
        if (!lines[i].empty()) {
            const Point at = toList(currentX_, currentY_);
            record(Text{at.x, at.y, std::string(lines[i]), font_, resolveColor(foreColor_)});
        }
    }
    if (newLine) {
        currentX_ = 0;
        currentY_ += lineHeight;
    } else {
        // currentX_ is already 0 after a line break, so adding the last line's width is right for
        // one line and for several.
        currentX_ += pointsToScale(textWidthPt(lines.back(), font_.sizePt));
    }
}

void Surface::cls() {
    items_.clear();
    // A Cls item heads the emptied list, so that a replay wipes what was drawn before.
    record(Cls{});
    currentX_ = 0;
    currentY_ = 0;
}

void Surface::paintPicture(std::string_view image, double x, double y, std::optional<double> width,
                           std::optional<double> height, std::optional<Rect> src) {
    if (!beforeDraw()) return;
    Picture picture{std::string(image), toList(x),    toList(y),
                    std::nullopt,       std::nullopt, std::nullopt};
    // The part of the picture is in the surface's scale like the rest, not
    // in the picture's pixels.
    if (src)
        picture.src =
            Rect{toList(src->left), toList(src->top), toList(src->right), toList(src->bottom)};
    if (width) picture.width = toList(*width);
    if (height) picture.height = toList(*height);
    // Unlike line and circle, this leaves the current point alone.
    record(std::move(picture));
}

DisplayList Surface::takeItems() {
    // Empties the list but keeps the current point, scale, colours and font for further drawing.
    return std::exchange(items_, {});
}

}  // namespace draw
