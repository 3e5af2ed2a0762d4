#include "platform/forms/ModalBox.h"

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
