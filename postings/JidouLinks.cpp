// The automatic-entry window's links: the windows of other folders it opens,
// and the settings hub and the wizard that open it.
#include "accounts/SetKouza_Frm.h"
#include "accounts/itiran3_frm.h"
#include "categories/Himoku3.h"
#include "categories/tani_frm.h"
#include "entry/SuitouSetHooks.h"
#include "postings/JidouHooks.h"
#include "postings/Postings.h"
#include "postings/frmJidou.h"
#include "shell/ShellHooks.h"

namespace postings {

namespace {

constexpr int16_t kJidouWizardStep = 5;
constexpr int32_t kTaniLeft = 9000;

}  // namespace

// The hooks capture nothing and ask for their window when called, so linking opens none. A second
// call just sets the same hooks again.
void LinkJidouWindows() {
    JidouHooks& h = jidouHooks();
    h.showHimokuPicker = [](forms::Form& owner) {
        categories::Himoku3& w = categories::theHimoku3();
        w.setHensyu(0);
        w.show(forms::kModeless, &owner);
    };
    h.hideHimoku = [] {
        categories::Himoku3& w = categories::theHimoku3();
        // Whether it is loaded is asked first, so a picker that was never opened is left alone.
        if (w.loaded() && w.visible()) w.hide();
    };
    h.showKouzaRegister = [](forms::Form& owner) {
        accounts::KouzaRegisterOpening how;
        how.hensyu = 2;
        how.kouzaFlag = 0;
        how.editType = -1;
        how.hidePrint = true;
        accounts::OpenKouzaRegister(how, &owner, forms::kModal);
    };
    h.showTransferPicker = [](forms::Form& owner, int16_t code1, int16_t kouza, int16_t kouza2) {
        accounts::itiran3_frm& w = accounts::theItiran3();
        // Loaded, then given its mode and the form to answer to, and shown last: the show is
        // modal, so what the picker needs has to be in place before it.
        w.ensureLoaded();
        int16_t mode = 0;
        w.SetMode(mode, code1, kouza, kouza2);
        w.SetForm(owner);
        w.show(forms::kModal, &owner);
    };
    h.showTaniRegister = [](forms::Form& owner, int32_t top) {
        categories::tani_frm& w = categories::theTaniFrm();
        w.setHensyu(1);
        w.ensureLoaded();
        // Moved between loading and showing, so that it comes up at its place beside the caller's
        // given top.
        w.move(kTaniLeft, top);
        w.show(forms::kModal, &owner);
    };
    // The window is opened on the hub itself; the second form the hook passes is not needed.
    entry::suitouSetHooks().showJidou = [](forms::Form& hub, forms::Form& /*owner*/) {
        return ShowJidou(hub);
    };
    shell::RegisterWizardPage(kJidouWizardStep, ShowJidouWizardPage);
}

}  // namespace postings
