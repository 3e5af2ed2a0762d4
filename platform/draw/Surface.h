#pragma once
// The drawing state and methods shared by forms, picture boxes and the printer.
// Coordinates are in the surface's ScaleMode; the display list holds them in
// the surface's fixed list unit (twips for screen surfaces, millimetres for
// paper), so that a renderer never needs the scale in force when an item was
// drawn.
#include <optional>
#include <string>
#include <string_view>

#include "platform/draw/Color.h"
#include "platform/draw/DisplayList.h"
#include "platform/draw/Fonts.h"

namespace draw {

// ScaleMode values that the windows and printouts use.
enum ScaleMode : int { kTwips = 1, kPoints = 2, kPixels = 3, kMillimetres = 6 };

// The unit of a surface's display list.
enum class ListUnit { Twips, Millimetres };

// FillStyle values.
enum FillStyle : int { kFillSolid = 0, kFillTransparent = 1 };

enum class BoxMode { None, Box, FilledBox };

// Units per inch; a pixel is 15 twips.
double unitsPerInch(int scaleMode);
double unitsPerInch(ListUnit unit);

class Surface {
  public:
    explicit Surface(ListUnit unit = ListUnit::Twips);
    virtual ~Surface() = default;

    ListUnit listUnit() const { return unit_; }

    double currentX() const { return currentX_; }
    void setCurrentX(double x) { currentX_ = x; }
    double currentY() const { return currentY_; }
    void setCurrentY(double y) { currentY_ = y; }

    Color foreColor() const { return foreColor_; }
    void setForeColor(Color c) { foreColor_ = c; }
    Color fillColor() const { return fillColor_; }
    void setFillColor(Color c) { fillColor_ = c; }
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int style) { fillStyle_ = style; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int px) { drawWidth_ = px < 1 ? 1 : px; }
    int drawStyle() const { return drawStyle_; }
    void setDrawStyle(int style) { drawStyle_ = style; }

    const std::string& fontName() const { return font_.name; }
    void setFontName(std::string_view name) { font_.name = std::string(name); }
    double fontSize() const { return font_.sizePt; }
    void setFontSize(double pt) { font_.sizePt = pt; }
    bool fontBold() const { return font_.bold; }
    void setFontBold(bool bold) { font_.bold = bold; }
    const Font& font() const { return font_; }

    // Changing the scale keeps the current point where it is on the surface.
    int scaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);

    // Line (x1,y1)-(x2,y2)[, c][, B|BF]; the current point moves to (x2, y2).
    void line(double x1, double y1, double x2, double y2, std::optional<Color> c = std::nullopt,
              BoxMode mode = BoxMode::None);
    // Line -(x2,y2): from the current point.
    void lineTo(double x2, double y2, std::optional<Color> c = std::nullopt,
                BoxMode mode = BoxMode::None);
    // Circle (x,y), r[, c]: pen border, filled by FillStyle; the centre becomes
    // the current point.
    void circle(double x, double y, double r, std::optional<Color> c = std::nullopt);
    // Print text: its top-left at the current point. Each line of the text
    // (CR LF or LF separated) goes one line further down. With newLine the
    // current point then moves to the start of the next line (CurrentX = 0);
    // without (Print text;) it stays after the text.
    void print(std::string_view text, bool newLine = true);
    void cls();
    void paintPicture(std::string_view image, double x, double y,
                      std::optional<double> width = std::nullopt,
                      std::optional<double> height = std::nullopt,
                      std::optional<Rect> src = std::nullopt);

    // In the current scale: the widest line, and size pt per line.
    double textWidth(std::string_view text) const;
    double textHeight(std::string_view text) const;

    const DisplayList& items() const { return items_; }
    DisplayList takeItems();

  protected:
    // Called before anything is recorded; a surface that cannot take drawing
    // now (a printer whose document failed to open) answers false and the
    // call draws nothing.
    virtual bool beforeDraw() { return true; }
    // Called after each item is recorded (a window repaints).
    virtual void drawn() {}
    void clearItems() { items_.clear(); }

  private:
    double toList(double v) const { return v * listPerScale_; }
    Point toList(double x, double y) const { return {toList(x), toList(y)}; }
    double pointsToScale(double pt) const;
    void record(Item item) {
        items_.push_back(std::move(item));
        drawn();
    }
    void recordBox(double x1, double y1, double x2, double y2, Color c, BoxMode mode);

    ListUnit unit_;
    DisplayList items_;
    double currentX_ = 0;
    double currentY_ = 0;
    Color foreColor_ = 0;
    Color fillColor_ = 0;
    int fillStyle_ = kFillTransparent;
    int drawWidth_ = 1;
    int drawStyle_ = kSolid;
    Font font_;
    int scaleMode_ = kTwips;
    double listPerScale_ = 1;
};

}  // namespace draw
