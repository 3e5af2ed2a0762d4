// The card register as the new-ledger wizard's page: its layout and the
// wizard buttons that hand the wizard its next step.
#include "accounts/SetCredit_frm.h"
#include "shell/ShellHooks.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace accounts {
namespace {

constexpr int32_t kPageHeight = 5600;
constexpr int32_t kPageWidth = 6660;

}  // namespace

void SetCredit_frm::setUMode(int16_t step) {
    mUMode = step;
    if (step == 0) return;
    ensureLoaded();
    wizardLayout();
}

void SetCredit_frm::wizardLayout() {
    setHeight(shell::GetTwipsCaption() + shell::GetTwipsFrameY() + kPageHeight);
    setWidth(shell::GetTwipsFrameX() + kPageWidth);
    move(3400, 1500);
    btnPrint.setVisible(false);
    Btn(3).setVisible(false);
    imgPic.setVisible(false);
    for (int16_t i = 0; i < 4; ++i) BtnNavi(i).setVisible(true);
}

void SetCredit_frm::BtnNavi_Click(int16_t index) {
    const int16_t step = mUMode;
    static const char* const kLeaving[] = {
        "入力した内容を登録しないで、画面を戻ると入力内容が登録されません。\n"
        "このまま画面を戻ってもよろしいですか?",
        "入力した内容を登録しないで、次へ進むと入力内容が登録されません。\n"
        "このまま次へ進んでもよろしいですか?",
        "入力した内容を登録しないで、完了すると入力内容が登録されません。\n"
        "このまま完了してもよろしいですか?"};
    if (index >= 0 && index <= 2) {
        if (mChanged && shell::FncMsgBox(kLeaving[index], 36, "") != 6) return;
    } else if (shell::FncMsgBox("家計簿の初期設定ウィザードを中止します。よろしいですか？", 4,
                                "") != 6) {
        return;
    }
    mUMode = 0;
    unload();
    const int16_t next = index == 0   ? static_cast<int16_t>(step - 1)
                         : index == 1 ? static_cast<int16_t>(step + 1)
                         : index == 2 ? shell::kWizardFinish
                                      : shell::kWizardCancel;
    shell::SetNaviMode(next);
}

void ShowCreditWizardPage(forms::Form& wizard, int16_t step) {
    SetCredit_frm& page = theSetCredit();
    page.setHensyu(2);
    page.setUMode(step);
    page.show(forms::kModeless, &wizard);
}

}  // namespace accounts
