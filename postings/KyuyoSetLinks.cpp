// The salary-slip set-up window's links: the category window and the account
// register it opens, the wizard page it is, and the slip window's tool that
// opens it.
#include "accounts/SetKouza_Frm.h"
#include "categories/Himoku3.h"
#include "platform/forms/Runtime.h"
#include "postings/KyuyoHooks.h"
#include "postings/KyuyoSetHooks.h"
#include "postings/Postings.h"
#include "postings/frmKyuyoName.h"
#include "postings/frmKyuyoSet.h"
#include "shell/ShellHooks.h"

namespace postings {

namespace {

constexpr int16_t kKyuyoSetWizardStep = 6;

}  // namespace

void LinkKyuyoSetWindows() {
    KyuyoSetHooks& h = kyuyoSetHooks();
    h.showKyuyoName = [](forms::Form& owner, int32_t top, int32_t left) {
        frmKyuyoName& w = theKyuyoName();
        w.setHensyu(1);
        w.SetForm(owner);
        w.ensureLoaded();
        // Beside the set-up window, or against the screen's right edge.
        const int32_t screen = forms::Screen().width;
        w.move(left + w.width() <= screen ? left : screen - w.width(), top);
        w.show(forms::kModeless, &owner);
    };
    h.showHimokuPicker = [](forms::Form& owner, int16_t kind) {
        categories::Himoku3& w = categories::theHimoku3();
        w.setHensyu(0);
        w.ensureLoaded();
        for (int16_t k = 0; k < 3; ++k) w.opt(k).setEnabled(k == kind);
        w.opt(kind).setValue(true);
        w.show(forms::kModeless, &owner);
    };
    h.showKouzaPicker = [](forms::Form& owner) {
        accounts::KouzaRegisterOpening how;
        how.hensyu = 0;
        how.kouzaFlag = 0;
        how.editType = -1;
        accounts::OpenKouzaRegister(how, &owner, forms::kModeless);
    };
    h.showKouzaEditor = [](forms::Form& owner) {
        accounts::SetKouza_Frm& w = accounts::theSetKouzaFrm();
        if (w.loaded()) w.unload();
        accounts::KouzaRegisterOpening how;
        how.hensyu = 2;
        how.kouzaFlag = 0;
        how.editType = 0;
        how.hidePrint = true;
        w.move(3400, 1280);
        accounts::OpenKouzaRegister(how, &owner, forms::kModal);
    };
    shell::RegisterWizardPage(kKyuyoSetWizardStep, ShowKyuyoSetWizardPage);
    // The slip window's set-up tool opens it for the earner and kind shown.
    kyuyoHooks().showKyuyoSet = ShowKyuyoSet;
}

}  // namespace postings
