/*
 * Keeps a picture box's own properties in one struct, where each setter stores its value and then
 * reports the property by name through changed(). Font and colour belong to the control side and
 * are pushed to the canvas side at construction and on each appearance change. Saving and
 * restoring the design copies the whole struct.
 */
#include "platform/forms/PictureBox.h"

#include "platform/forms/Form.h"

#include <algorithm>

namespace forms {

PictureBox::PictureBox(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index) {
    syncStyle(font(), foreColor());
}

void PictureBox::appearanceChanged() {
    syncStyle(font(), foreColor());
}

void PictureBox::drawingChanged() {
    changed("Drawing");
}

void PictureBox::setPicture(Picture v) {
    p_.picture = std::move(v);
    changed("Picture");
}
void PictureBox::setAutoRedraw(bool v) {
    p_.autoRedraw = v;
    changed("AutoRedraw");
}
void PictureBox::setAlign(int v) {
    p_.align = v;
    changed("Align");
    // Only a box directly on the form is placed; one inside a container keeps its position.
    if (!container()) alignTo(form().scaleWidth(), form().scaleHeight());
}

void PictureBox::alignTo(std::int32_t clientWidth, std::int32_t clientHeight) {
    switch (p_.align) {
        case 1:
            move(0, 0, clientWidth, height());
            break;
        case 2:
            // The box keeps its height: 1000 high in a client area 6000 high, its top lands at
            // 5000.
            move(0, clientHeight - height(), clientWidth, height());
            break;
        case 3:
            move(0, 0, width(), clientHeight);
            break;
        case 4:
            move(clientWidth - width(), 0, width(), clientHeight);
            break;
        default:
            break;
    }
}
void PictureBox::setBorderStyle(int v) {
    p_.borderStyle = v;
    changed("BorderStyle");
}
void PictureBox::setAutoSize(bool v) {
    p_.autoSize = v;
    changed("AutoSize");
}

std::int32_t PictureBox::scaleWidth() const {
    const std::int32_t border = p_.borderStyle ? 2 * kTwipsPerPixel : 0;
    // A box narrower than its two borders reports 0, not a negative width.
    return std::max(0, width() - border);
}

std::int32_t PictureBox::scaleHeight() const {
    const std::int32_t border = p_.borderStyle ? 2 * kTwipsPerPixel : 0;
    return std::max(0, height() - border);
}

void PictureBox::sizeChanged() {
    Resize();
}

void PictureBox::saveDesign() {
    Control::saveDesign();
    design_ = p_;
}
void PictureBox::restoreDesign() {
    // The base goes first, because resetCanvas below reads font() and foreColor() after it.
    Control::restoreDesign();
    p_ = design_;
    resetCanvas(font(), foreColor());
}

}  // namespace forms
