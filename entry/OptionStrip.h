#pragma once
// The tick boxes and option buttons of the books' option strips: a picture
// box drawn as the box, its caption in a label beside it.
#include <cstdint>
#include <initializer_list>

namespace forms {
class Label;
class PictureBox;
}  // namespace forms

namespace entry {

struct OptionPlace {
    forms::PictureBox& pic;
    forms::Label& label;
    const char* caption;
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
};

// Each box 240 twips square at (left, top), its caption 270 twips to the
// right; transparent captions let the strip's picture show behind them.
void PlaceOptions(std::initializer_list<OptionPlace> options, bool transparent);

}  // namespace entry
