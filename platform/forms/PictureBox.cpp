#include "platform/forms/PictureBox.h"

#include <algorithm>

namespace forms {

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
    Control::restoreDesign();
    p_ = design_;
}

}  // namespace forms
