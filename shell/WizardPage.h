// What the pages of the new-ledger wizard that other subsystems own do alike:
// their place and size, the close box they refuse, and the questions and the
// step behind their four buttons (BtnNavi, see ShellHooks.h).
#pragma once

#include <cstdint>

namespace forms {
class Form;
}

namespace shell {

// A client area of 6660 x 5600 twips at top 1500, left 3400.
void ApplyWizardPageLayout(forms::Form& page);

// While a page stands for a wizard step (uMode non-zero), its close box does
// not close it: the user is told to stop the wizard with its own button.
// True: the close is refused.
bool RefuseWizardPageClose(std::int16_t uMode, std::int16_t unloadMode);

// Asks what the button needs before the page goes: for "< 戻る", "次へ >"
// and "完了" whether input not yet registered may be lost (only when there is
// some), for "ｷｬﾝｾﾙ" whether the wizard stops. True: the page may go.
bool WizardPageMayLeave(std::int16_t button, bool unsaved);

// The page leaves the wizard's step: its uMode back to 0, the page unloaded,
// the wizard sent to the step the button leads to (step - 1, step + 1,
// finish, cancel).
void LeaveWizardPage(forms::Form& page, std::int16_t& uMode, std::int16_t button);

}  // namespace shell
