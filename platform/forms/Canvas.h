#pragma once
// The drawing surface of a form or a picture box: draw::Surface's state and
// methods, recorded in twips, plus a repaint notice to the owner after each
// drawing call. The owner keeps the surface's font and colour in step with its
// own Font and ForeColor, which is why those setters are not offered here.
#include "platform/draw/Surface.h"
#include "platform/forms/Types.h"

namespace forms {

class Canvas : protected draw::Surface {
  public:
    Canvas() : draw::Surface(draw::ListUnit::Twips) {}

    using draw::Surface::circle;
    using draw::Surface::cls;
    using draw::Surface::currentX;
    using draw::Surface::currentY;
    using draw::Surface::drawStyle;
    using draw::Surface::drawWidth;
    using draw::Surface::fillColor;
    using draw::Surface::fillStyle;
    using draw::Surface::line;
    using draw::Surface::lineTo;
    using draw::Surface::paintPicture;
    using draw::Surface::print;
    using draw::Surface::scaleMode;
    using draw::Surface::setCurrentX;
    using draw::Surface::setCurrentY;
    using draw::Surface::setDrawStyle;
    using draw::Surface::setDrawWidth;
    using draw::Surface::setFillColor;
    using draw::Surface::setFillStyle;
    using draw::Surface::setScaleMode;
    using draw::Surface::textHeight;
    using draw::Surface::textWidth;

    // What has been drawn since the last Cls, for the backend and for tests.
    const draw::DisplayList& drawing() const { return items(); }
    draw::Surface& surface() { return *this; }
    const draw::Surface& surface() const { return *this; }

  protected:
    // The owner's font and colour become the surface's.
    void syncStyle(const Font& font, Color foreColor);
    // A fresh surface (the owner unloaded), keeping the given style.
    void resetCanvas(const Font& font, Color foreColor);
    // Something was drawn: the owner tells its backend to repaint.
    virtual void drawingChanged() {}

  private:
    void drawn() final { drawingChanged(); }
};

}  // namespace forms
