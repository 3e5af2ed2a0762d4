#pragma once
// Replays a display list on a QPainter: the same code paints windows and paper.
// Characters are placed at their fixed advances (code page 932 bytes times
// half the point size), so the face chosen for a font never moves the text.
#include <QColor>
#include <QPainter>
#include <QPointF>
#include <optional>

#include "platform/draw/DisplayList.h"

namespace qtui {

struct PaintScale {
    double pxPerUnit = 1;            // device pixels per list unit
    double pxPerPenPx = 1;           // device pixels per DrawWidth pixel
    QPointF origin;                  // device position of the list's (0, 0)
    double unitsPerPoint = 20;       // list units per typographic point
    std::optional<QColor> clsColor;  // what Cls clears to (none: Cls paints nothing)
};

// A screen surface: twips, 15 per pixel, pens in pixels.
PaintScale screenScale(std::optional<QColor> background = std::nullopt);
// Paper at the given resolution: millimetres from the 5 mm origin, and a pen
// pixel of 0.1 mm.
PaintScale paperScale(double dpi);

QColor toQColor(draw::Color c);

void paintList(QPainter& painter, const draw::DisplayList& list, const PaintScale& scale);

}  // namespace qtui
