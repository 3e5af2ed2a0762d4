#pragma once
// Where the salary slip reaches a window of its own folder that arrives later.
// The owner points each hook at the real window when the folder registers;
// an empty one opens nothing.
#include <cstdint>
#include <functional>

namespace forms {
class Form;
}

namespace postings {

struct KyuyoHooks {
    // The salary set-up frmKyuyoSet: SetForm(opener), its KyuyoSetChange with
    // the earner and slip-kind indexes to open on, shown modeless owned by the
    // main window. It answers through the opener's KyuyoSetChange.
    std::function<void(forms::Form& opener, int16_t nameIndex, int16_t subIndex)> showKyuyoSet;
};

KyuyoHooks& kyuyoHooks();
// Back to the defaults (tests).
void ResetKyuyoHooks();

}  // namespace postings
