/*
 * Makes a stack of images at one position behave as a single push button. The constructor hooks
 * the mouse events of the whole array; a press on face 0 swaps face 1 to the front, and the
 * release swaps back and may run the action. Both handlers share pressedOn_, which is 0 between
 * press and release and -1 otherwise, and front_, which decides whether a press counts.
 */
#include "entry/PictureButton.h"

#include "shell/basSkinImages.h"

namespace entry {

PictureButton::PictureButton(forms::ControlArray<forms::Image>& faces, std::int16_t count,
                             std::string stem)
    : faces_(faces), count_(count), stem_(std::move(stem)) {
    for (std::int16_t i = 0; i < count_; ++i) faces_.add(i);
    // The handlers capture this, so the button must stay at its address while the array can still
    // raise mouse events.
    faces_.connect(&forms::Control::MouseDown, [this](std::int16_t i, std::int16_t, std::int16_t,
                                                      float, float) { mouseDown(i); });
    faces_.connect(&forms::Control::MouseUp, [this](std::int16_t i, std::int16_t, std::int16_t,
                                                    float x, float y) { mouseUp(i, x, y); });
}

void PictureButton::design(std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height) {
    for (std::int16_t i = 0; i < count_; ++i) {
        forms::Image& face = faces_(i);
        face.move(left, top, width, height);
        face.setStretch(true);
        face.setPicture(forms::Picture{shell::SkinFolder() + stem_ + std::to_string(i) + ".png"});
    }
    bringToFront(0);
}

void PictureButton::bringToFront(std::int16_t face) {
    if (face < 0 || face >= count_) return;
    front_ = face;
    // Only the face in front is shown, so the faces behind it take no clicks;
    // the pressed face keeps the pointer until the release.
    for (std::int16_t i = 0; i < count_; ++i) {
        if (i != face && i != pressedOn_) faces_(i).setVisible(false);
    }
    faces_(face).setVisible(true);
    faces_(face).zOrder(0);
}

void PictureButton::setEnabled(bool enabled) {
    for (std::int16_t i = 0; i < count_; ++i) faces_(i).setEnabled(enabled);
}

void PictureButton::mouseDown(std::int16_t face) {
    if (face != 0 || front_ != 0) return;
    // Set before the swap: bringToFront skips pressedOn_ when hiding, and without that face 0
    // would be hidden in the middle of the press.
    pressedOn_ = 0;
    bringToFront(1);
}

void PictureButton::mouseUp(std::int16_t face, float x, float y) {
    // A release without a press on the normal face (on the unavailable face)
    // changes nothing.
    if (pressedOn_ != 0 || face != 0) return;
    pressedOn_ = -1;
    const forms::Image& normal = faces_(0);
    const bool inside = x > 0 && y > 0 && x < static_cast<float>(normal.width()) &&
                        y < static_cast<float>(normal.height());
    // Face 0 returns before the action runs, so an action that brings face 2 to the front keeps it
    // there.
    bringToFront(0);
    if (inside && act_) act_();
}

}  // namespace entry
