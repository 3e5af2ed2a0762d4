#pragma once
// What a drawing surface records: one list per screen surface or printed page,
// in the surface's logical unit (twips on screen, millimetres on paper). The
// Qt painter replays it; tests read it.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/draw/Color.h"
#include "platform/draw/Fonts.h"

namespace draw {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const Rect&) const = default;
};

// DrawStyle values.
enum PenStyle : int { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4, kNoPen = 5 };

// One line of text, its top-left corner at (x, y).
struct Text {
    double x = 0;
    double y = 0;
    std::string text;
    Font font;
    Color color = 0;
};

struct Line {
    Point p1;
    Point p2;
    Color color = 0;
    int widthPx = 1;
    int style = kSolid;
};

// A pen border, filled when fill holds a colour.
struct Box {
    Rect rect;
    Color color = 0;
    int widthPx = 1;
    int style = kSolid;
    std::optional<Color> fill;
};

// Border and inside in one colour (Line ... BF).
struct FilledBox {
    Rect rect;
    Color color = 0;
};

struct Circle {
    Point centre;
    double r = 0;
    Color color = 0;
    int widthPx = 1;
    int style = kSolid;
    std::optional<Color> fill;
};

// An image file drawn at (x, y), scaled to width x height when they are given
// (else at its own size); src is a part of the image in its own pixels
// (none: the whole image).
struct Picture {
    std::string image;
    double x = 0;
    double y = 0;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<Rect> src;
};

// Clears the surface to its background.
struct Cls {};

using Item = std::variant<Text, Line, Box, FilledBox, Circle, Picture, Cls>;
using DisplayList = std::vector<Item>;

}  // namespace draw
