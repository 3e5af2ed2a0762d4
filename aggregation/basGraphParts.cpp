/*
 * Places and captions controls that the caller owns, one independent function for each group.
 * Nothing is kept between calls.
 */
#include "aggregation/basGraphParts.h"

namespace aggregation {

void DesignGraphKinds(forms::Frame& frame, forms::ControlArray<forms::OptionButton>& kinds,
                      std::int32_t left) {
    frame.setCaption("集計種類");
    frame.move(left, 60, 4725, 495);
    static const char* const kKinds[] = {"収入", "支出", "口座残高"};
    for (std::int16_t i = 0; i <= 2; ++i) {
        // The button index is the place in kKinds, so captions and loop bound change together. The
        // last button ends at 180 + 3000 + 1380 = 4560, inside the frame's 4725.
        kinds.add(i, &frame).setCaption(kKinds[i]);
        kinds(i).move(180 + 1500 * i, 180, 1380, 255);
    }
    kinds(0).setValue(true);
}

void DesignGraphUnit(forms::Label& unit, forms::Label& yen) {
    unit.setCaption("単位：");
    unit.move(75, 675, 495, 195);
    unit.setAutoSize(true);
    yen.setCaption("（円）");
    // Starts at 570, where the unit label was placed to end (75 + 495).
    yen.move(570, 675, 1200, 195);
}

void DesignGraphNameList(forms::FlexGrid& list, std::int32_t nameWidth) {
    list.move(7950, 870, 2715, 5655);
    list.setCols(2);
    list.setRows(0);
    list.setFixedRows(0);
    list.setFixedCols(0);
    list.setColWidth(0, 200);
    list.setColWidth(1, nameWidth);
    // The list names the lines or bars; a highlighted row would hide its colour.
    list.setHighLight(forms::kHighLightNever);
    list.setScrollBars(forms::kScrollVertical);
}

}  // namespace aggregation
