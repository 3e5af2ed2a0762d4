#pragma once
// What the category graph and the trend graph lay out alike: the kinds 収入,
// 支出 and 口座残高 in their frame, the unit line above the chart, and the list
// beside the chart that names what is drawn: a colour column and the names.
#include <cstdint>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"

namespace aggregation {

// The frame at left; 収入 starts chosen.
void DesignGraphKinds(forms::Frame& frame, forms::ControlArray<forms::OptionButton>& kinds,
                      std::int32_t left);
void DesignGraphUnit(forms::Label& unit, forms::Label& yen);
void DesignGraphNameList(forms::FlexGrid& list, std::int32_t nameWidth);

}  // namespace aggregation
