#pragma once
// Where the salary-slip set-up window reaches the windows of other folders
// and the salary-name editor. Each hook is installed by the folder's
// registration; an empty one opens nothing.
#include <cstdint>
#include <functional>

namespace forms {
class Form;
}

namespace postings {

struct KyuyoSetHooks {
    // frmKyuyoName (hensyu 1, SetForm owner) at (top, left), modeless, owned
    // by the set-up window; its changes come back through gKyuyoMeiNotify.
    std::function<void(forms::Form& owner, std::int32_t top, std::int32_t left)> showKyuyoName;
    // Himoku3 as a picker (hensyu 0) of one kind only (0 収入, 1 支出),
    // modeless; the pick comes back through gHimokuNotify.
    std::function<void(forms::Form& owner, std::int16_t kind)> showHimokuPicker;
    // SetKouza_Frm as a picker (hensyu 0, ordinary accounts first, kind may be
    // switched), modeless; the pick comes back through gKouzaNotify.
    std::function<void(forms::Form& owner)> showKouzaPicker;
    // SetKouza_Frm as an editor (hensyu 2, ordinary accounts, kind fixed, no
    // print button) at Top 1280, Left 3400, modal; changes come back through
    // gKouzaNotify.
    std::function<void(forms::Form& owner)> showKouzaEditor;
};

KyuyoSetHooks& kyuyoSetHooks();
// Back to the empty hooks (tests).
void ResetKyuyoSetHooks();

}  // namespace postings
