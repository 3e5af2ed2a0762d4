/*
 * Each option's picture and label are placed as a pair from one table entry.
 */
#include "entry/OptionStrip.h"

#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"

namespace entry {

void PlaceOptions(std::initializer_list<OptionPlace> options, bool transparent) {
    for (const OptionPlace& o : options) {
        o.pic.move(o.left, o.top, 240, 240);
        // With left 100 the box ends at 340 and the label starts at 370.
        o.label.move(o.left + 270, o.top + 15, o.width, 240);
        o.label.setCaption(o.caption);
        if (transparent) o.label.setBackStyle(0);
    }
}

}  // namespace entry
