/*
 * Builds a column of buttons and opens a settings window from each but the last, which closes the
 * menu. Load enters the form in gSubForms and Unload takes it out again; each activation calls
 * SubFormsEnable with 0 and the unload calls it with -1. The first window is shown modally, while
 * the other two are modeless and get this form as their return target, with the form disabled
 * behind them.
 */
#include "environment/frmKankyoSet.h"

#include "environment/Pack_frm.h"
#include "environment/Recycle_frm.h"
#include "environment/eco.h"
#include "environment/frmSette.h"
#include "shell/Notify.h"
#include "shell/basKakeiOpen.h"

namespace environment {

frmKankyoSet::frmKankyoSet() : Form("frmKankyoSet") {
    setCaption("環境家計簿の設定");
    static const struct {
        int16_t index;
        const char* caption;
    } kButtons[] = {{0, "容器包装"}, {1, "ﾘｻｲｸﾙ種類"}, {2, "集計の設定"}, {99, "閉じる"}};
    int32_t top = 180;
    for (const auto& b : kButtons) {
        Cmd.add(b.index).setCaption(b.caption);
        Cmd(b.index).move(240, top, 2400, 420);
        // The wider step sets the closing button apart: tops run 180, 690, 1200, 1860, and the
        // final 2370 gives a client height of 2490.
        top += b.index == 2 ? 660 : 510;
    }
    move(3000, 2000);
    setClientSize(2880, top + 120);
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    Activate.connect([this] { shell::SubFormsEnable(name(), 0); });
    Cmd.connect(&forms::Control::Click, [this](int16_t i) { Cmd_Click(i); });
}

void frmKankyoSet::Form_Load() {
    shell::gSubForms->Add(*this);
}

void frmKankyoSet::Cmd_Click(int16_t index) {
    switch (index) {
        case 0: {
            // The target form and the edit flag must be set before show, since a modal show
            // returns only once the window has closed.
            Pack_frm& kinds = thePackFrm();
            // The diary, the view the menu was opened from, follows the kinds.
            if (forms::Form* view = shell::gViewForms->Item(1)) kinds.SetForm(*view);
            kinds.setHensyu(1);
            kinds.show(forms::kModal, this);
            break;
        }
        case 1: {
            OpenRecycle();
            Recycle_frm& kinds = theRecycleFrm();
            kinds.setHensyu(1);
            kinds.setReturnTo(*this);
            kinds.show(forms::kModeless, this);
            setEnabled(false);
            break;
        }
        case 2: {
            frmSette& settings = theSette();
            settings.setReturnTo(*this);
            settings.show(forms::kModeless, this);
            setEnabled(false);
            break;
        }
        case 99:
            unload();
            break;
        default:
            break;
    }
}

void frmKankyoSet::Form_Unload(int16_t& /*cancel*/) {
    shell::gSubForms->AllClose(name());
    shell::gSubForms->Remove(name());
    shell::SubFormsEnable(name(), -1);
}

frmKankyoSet& theKankyoSet() {
    static frmKankyoSet window;
    return window;
}

}  // namespace environment
