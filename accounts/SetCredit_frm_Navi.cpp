// The card register as the new-ledger wizard's page: its layout and the
// wizard buttons that hand the wizard its next step.
#include "accounts/SetCredit_frm.h"
#include "shell/WizardPage.h"

namespace accounts {

void SetCredit_frm::setUMode(int16_t step) {
    mUMode = step;
    if (step == 0) return;
    ensureLoaded();
    wizardLayout();
}

void SetCredit_frm::wizardLayout() {
    shell::ApplyWizardPageLayout(*this);
    btnPrint.setVisible(false);
    Btn(3).setVisible(false);
    imgPic.setVisible(false);
    for (int16_t i = 0; i < 4; ++i) BtnNavi(i).setVisible(true);
}

void SetCredit_frm::BtnNavi_Click(int16_t index) {
    if (shell::WizardPageMayLeave(index, mChanged)) shell::LeaveWizardPage(*this, mUMode, index);
}

void ShowCreditWizardPage(forms::Form& wizard, int16_t step) {
    SetCredit_frm& page = theSetCredit();
    page.setHensyu(2);
    page.setUMode(step);
    page.show(forms::kModeless, &wizard);
}

}  // namespace accounts
