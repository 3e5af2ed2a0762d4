// Where the card register reaches windows of other folders that plug in
// later. The owner points each hook at the real window when it registers; an
// empty one opens nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace forms {
class Form;
}

namespace accounts {

struct CreditHooks {
    // Enables the settings hub frmSuitouSet again when a register it opened
    // (hensyu 1) closes. Default: nothing.
    std::function<void()> enableSetteiHub;
    // The category window Himoku3 as a picker of expense categories for the
    // card statement: modeless, 支出 only; the pick comes back through the
    // category relay (TekiyouNotify). Default: the not-yet message.
    std::function<void(forms::Form& owner)> showExpensePicker;
};

CreditHooks& creditHooks();
// Back to the defaults (tests).
void ResetCreditHooks();

}  // namespace accounts
