#pragma once
// A button drawn as pictures in one place: 0 the normal face, 1 the pressed
// face (and for some buttons 2, unavailable). Pressing on face 0 brings face 1
// to the front; releasing brings face 0 back, and the button acts only when
// the pointer is released inside face 0's area.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"

namespace entry {

class PictureButton {
  public:
    // faces: the design-time elements 0 .. count-1 of the array; file stem of
    // the skin pictures, "<stem><index>.png".
    PictureButton(forms::ControlArray<forms::Image>& faces, std::int16_t count, std::string stem);

    // Places every face at one rectangle and gives it its picture.
    void design(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    // What the button does when released inside.
    void onAct(std::function<void()> act) { act_ = std::move(act); }

    // The face in front (0, 1 or 2).
    std::int16_t front() const { return front_; }
    void bringToFront(std::int16_t face);
    void setEnabled(bool enabled);

  private:
    void mouseDown(std::int16_t face);
    void mouseUp(std::int16_t face, float x, float y);

    forms::ControlArray<forms::Image>& faces_;
    std::int16_t count_;
    std::string stem_;
    std::int16_t front_ = 0;
    std::int16_t pressedOn_ = -1;
    std::function<void()> act_;
};

}  // namespace entry
