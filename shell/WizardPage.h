// What the pages of the new-ledger wizard that other subsystems own do alike:
// their place and size, the close box they refuse, and the questions and the
// step behind their four buttons (BtnNavi, see ShellHooks.h).
#pragma once

#include <cstdint>

#include "platform/forms/Form.h"
#include "shell/ShellHooks.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace shell {

// A client area of 6660 x 5600 twips at top 1500, left 3400.
inline void ApplyWizardPageLayout(forms::Form& page) {
    constexpr std::int32_t kWidth = 6660;
    constexpr std::int32_t kHeight = 5600;
    page.move(3400, 1500, kWidth + GetTwipsFrameX(),
              kHeight + GetTwipsFrameY() + GetTwipsCaption());
}

// While a page stands for a wizard step (uMode non-zero), its close box does
// not close it: the user is told to stop the wizard with its own button.
// True: the close is refused.
inline bool RefuseWizardPageClose(std::int16_t uMode, std::int16_t unloadMode) {
    if (uMode == 0 || unloadMode != forms::kFormControlMenu) return false;
    FncMsgBox(
        "家計簿新規作成ウィザードを中止する場合は、[キャンセル]ボタンをクリックしてください。", 0,
        "");
    return true;
}

// Asks what the button needs before the page goes: for "< 戻る", "次へ >"
// and "完了" whether input not yet registered may be lost (only when there is
// some), for "ｷｬﾝｾﾙ" whether the wizard stops. True: the page may go.
inline bool WizardPageMayLeave(std::int16_t button, bool unsaved) {
    static const char* const kLeaving[] = {
        "入力した内容を登録しないで、画面を戻ると入力内容が登録されません。\n"
        "このまま画面を戻ってもよろしいですか?",
        "入力した内容を登録しないで、次へ進むと入力内容が登録されません。\n"
        "このまま次へ進んでもよろしいですか?",
        "入力した内容を登録しないで、完了すると入力内容が登録されません。\n"
        "このまま完了してもよろしいですか?"};
    if (button < 0 || button > 3) return false;
    if (button < 3) return !unsaved || FncMsgBox(kLeaving[button], 36, "") == forms::kYes;
    return FncMsgBox("家計簿の初期設定ウィザードを中止します。よろしいですか？", 4, "") ==
           forms::kYes;
}

// The page leaves the wizard's step: its uMode back to 0, the page unloaded,
// the wizard sent to the step the button leads to (step - 1, step + 1,
// finish, cancel).
inline void LeaveWizardPage(forms::Form& page, std::int16_t& uMode, std::int16_t button) {
    const std::int16_t step = uMode;
    uMode = 0;
    page.unload();
    SetNaviMode(button == 0   ? static_cast<std::int16_t>(step - 1)
                : button == 1 ? static_cast<std::int16_t>(step + 1)
                : button == 2 ? kWizardFinish
                              : kWizardCancel);
}

}  // namespace shell
