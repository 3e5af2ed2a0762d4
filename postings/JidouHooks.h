#pragma once
// Where the automatic-entry window reaches the windows of other folders: the
// category window as a picker, the account and unit registers, and the
// transfer picker. Each hook is installed by the folder's registration; an
// empty one opens nothing.
#include <cstdint>
#include <functional>

namespace forms {
class Form;
}

namespace postings {

struct JidouHooks {
    // Himoku3 as a picker (hensyu 0), modeless; the pick comes back through
    // gHimokuNotify (TekiyouNotify), which the window has joined.
    std::function<void(forms::Form& owner)> showHimokuPicker;
    // Hides Himoku3 when it is up (the window was activated again).
    std::function<void()> hideHimoku;
    // SetKouza_Frm from a field (hensyu 2, ordinary accounts first, kind may
    // be switched, no print button), modal; changes come back through
    // gKouzaNotify, which the window has joined.
    std::function<void(forms::Form& owner)> showKouzaRegister;
    // itiran3_frm with SetMode(0, 費目 code, own account, other account),
    // modal; the pair comes back through Kouza2Notify.
    std::function<void(forms::Form& owner, std::int16_t code1, std::int16_t kouza,
                       std::int16_t kouza2)>
        showTransferPicker;
    // tani_frm in edit mode (hensyu 1) at Left 9000 and the given top, modal;
    // changes come back through gTaniNotify, which the window has joined.
    std::function<void(forms::Form& owner, std::int32_t top)> showTaniRegister;
};

JidouHooks& jidouHooks();
// Back to the empty hooks (tests).
void ResetJidouHooks();

}  // namespace postings
