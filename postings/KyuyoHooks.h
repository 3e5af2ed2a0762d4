#pragma once
// Where the salary slip reaches a window of its own folder that arrives later.
// Each hook has a default that says the window is not there yet; the owner
// points it at the real window when the folder registers.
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
