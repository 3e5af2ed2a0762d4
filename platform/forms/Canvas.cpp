/*
 * Copies the owner's font and colour onto the drawing surface, and can first replace that surface
 * with an empty one in twips.
 */
#include "platform/forms/Canvas.h"

namespace forms {

void Canvas::syncStyle(const Font& font, Color foreColor) {
    setFontName(font.name);
    setFontSize(font.size);
    setFontBold(font.bold);
    setForeColor(foreColor);
}

void Canvas::resetCanvas(const Font& font, Color foreColor) {
    static_cast<draw::Surface&>(*this) = draw::Surface(draw::ListUnit::Twips);
    syncStyle(font, foreColor);
}

}  // namespace forms
