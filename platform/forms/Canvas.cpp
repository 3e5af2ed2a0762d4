#include "platform/forms/Canvas.h"

namespace forms {

void Canvas::line(double x1, double y1, double x2, double y2, std::optional<Color> c,
                  draw::BoxMode mode) {
    surface_.line(x1, y1, x2, y2, c, mode);
    drawingChanged();
}

void Canvas::lineTo(double x2, double y2, std::optional<Color> c, draw::BoxMode mode) {
    surface_.lineTo(x2, y2, c, mode);
    drawingChanged();
}

void Canvas::circle(double x, double y, double r, std::optional<Color> c) {
    surface_.circle(x, y, r, c);
    drawingChanged();
}

void Canvas::print(std::string_view text, bool newLine) {
    surface_.print(text, newLine);
    drawingChanged();
}

void Canvas::cls() {
    surface_.cls();
    drawingChanged();
}

void Canvas::paintPicture(std::string_view image, double x, double y, std::optional<double> width,
                          std::optional<double> height, std::optional<draw::Rect> src) {
    surface_.paintPicture(image, x, y, width, height, src);
    drawingChanged();
}

void Canvas::syncStyle(const Font& font, Color foreColor) {
    surface_.setFontName(font.name);
    surface_.setFontSize(font.size);
    surface_.setFontBold(font.bold);
    surface_.setForeColor(foreColor);
}

void Canvas::resetCanvas(const Font& font, Color foreColor) {
    surface_ = draw::Surface(draw::ListUnit::Twips);
    syncStyle(font, foreColor);
}

}  // namespace forms
