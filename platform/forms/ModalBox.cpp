#include "platform/forms/ModalBox.h"

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "platform/forms/Types.h"

namespace forms {

namespace {
// How many message boxes and modal dialogs are up.
int gModalDepth = 0;
}  // namespace

std::int16_t ModalMsgBox(const std::string& prompt, std::int32_t style, const std::string& title) {
    const int remembered = gModalDepth;
    const std::string shownTitle = title.empty() ? App().title : title;
    gModalDepth = remembered + 1;
    // Back to the remembered depth, whatever the code that ran while the box
    // was up left behind (an error thrown through it included).
    ScopeExit restore([remembered] { gModalDepth = remembered; });
    return MsgBox(prompt, style + kSystemModal, shownTitle);
}

std::int16_t RefuseInput(Control& field, const std::string& prompt, std::int32_t style,
                         const std::string& title) {
    const std::int16_t answer = ModalMsgBox(prompt, style, title);
    Form& form = field.form();
    if (form.loaded() && form.visible() && form.enabled() && field.canTakeFocus() &&
        field.effectivelyVisible() && field.effectivelyEnabled()) {
        // The window first: the desktop may have given the keys to another
        // when the box went away.
        runtime().bringForward(form);
        field.setFocus();
    }
    return answer;
}

void SetModalFlag(std::int16_t value) {
    if (value != 0)
        ++gModalDepth;
    else if (gModalDepth > 0)
        --gModalDepth;
}

std::int16_t GetModalFlag() {
    return gModalDepth > 0 ? 1 : 0;
}

}  // namespace forms
