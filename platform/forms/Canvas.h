#pragma once
// The drawing surface of a form or a picture box: CurrentX/Y, the pen and fill
// state, Line, Circle, Print, Cls and the text metrics, recorded in a display
// list (in twips) that the backend paints. The owner keeps the surface's font
// and colour in step with its own Font and ForeColor.
#include <optional>
#include <string_view>

#include "platform/draw/Surface.h"
#include "platform/forms/Types.h"

namespace forms {

class Canvas {
  public:
    Canvas() = default;
    virtual ~Canvas() = default;

    double currentX() const { return surface_.currentX(); }
    void setCurrentX(double x) { surface_.setCurrentX(x); }
    double currentY() const { return surface_.currentY(); }
    void setCurrentY(double y) { surface_.setCurrentY(y); }
    Color fillColor() const { return surface_.fillColor(); }
    void setFillColor(Color c) { surface_.setFillColor(c); }
    int fillStyle() const { return surface_.fillStyle(); }
    void setFillStyle(int style) { surface_.setFillStyle(style); }
    int drawWidth() const { return surface_.drawWidth(); }
    void setDrawWidth(int px) { surface_.setDrawWidth(px); }
    int drawStyle() const { return surface_.drawStyle(); }
    void setDrawStyle(int style) { surface_.setDrawStyle(style); }
    int scaleMode() const { return surface_.scaleMode(); }
    void setScaleMode(int mode) { surface_.setScaleMode(mode); }

    // Line (x1,y1)-(x2,y2)[, c][, B|BF].
    void line(double x1, double y1, double x2, double y2, std::optional<Color> c = std::nullopt,
              draw::BoxMode mode = draw::BoxMode::None);
    // Line -(x2,y2) from the current point.
    void lineTo(double x2, double y2, std::optional<Color> c = std::nullopt,
                draw::BoxMode mode = draw::BoxMode::None);
    void circle(double x, double y, double r, std::optional<Color> c = std::nullopt);
    // Print text (newLine = false for "Print text;").
    void print(std::string_view text, bool newLine = true);
    void cls();
    // PaintPicture: the image at (x, y), scaled to width × height when given,
    // from the part `src` of it (in its own pixels) when given.
    void paintPicture(std::string_view image, double x, double y,
                      std::optional<double> width = std::nullopt,
                      std::optional<double> height = std::nullopt,
                      std::optional<draw::Rect> src = std::nullopt);

    // In the current scale, with the owner's font: code page 932 bytes × size/2
    // points wide (the widest line), size points high per line.
    double textWidth(std::string_view text) const { return surface_.textWidth(text); }
    double textHeight(std::string_view text) const { return surface_.textHeight(text); }

    // What has been drawn since the last Cls, for the backend and for tests.
    const draw::DisplayList& drawing() const { return surface_.items(); }
    draw::Surface& surface() { return surface_; }
    const draw::Surface& surface() const { return surface_; }

  protected:
    // The owner's font and colour become the surface's.
    void syncStyle(const Font& font, Color foreColor);
    // A fresh surface (the owner unloaded), keeping the given style.
    void resetCanvas(const Font& font, Color foreColor);
    // Something was drawn: the owner tells its backend to repaint.
    virtual void drawingChanged() {}

  private:
    draw::Surface surface_{draw::ListUnit::Twips};
};

}  // namespace forms
