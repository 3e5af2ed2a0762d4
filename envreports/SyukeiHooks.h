#pragma once
// The windows of other folders that the environmental aggregation opens.
#include <functional>

#include "platform/forms/Form.h"

namespace envreports {

struct SyukeiHooks {
    // The category window (Himoku3), modeless, showing expense categories
    // only; its pick comes back through the category relay (TekiyouNotify).
    // By default it says the window is not available.
    std::function<void(forms::Form& owner)> showExpensePicker;
};
SyukeiHooks& syukeiHooks();
// Back to the empty hooks (tests).
void ResetSyukeiHooks();

}  // namespace envreports
