#include "shell/basModalShow.h"

#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "platform/forms/Types.h"

namespace shell {

namespace {
// How many message boxes and modal dialogs are up.
int gModalDepth = 0;
}  // namespace

int16_t FncMsgBox(const std::string& prompt, int32_t style, const std::string& title) {
    const int remembered = gModalDepth;
    const std::string shownTitle = title.empty() ? forms::App().title : title;
    gModalDepth = remembered + 1;
    // Back to the remembered depth, whatever the code that ran while the box
    // was up left behind (an error thrown through it included).
    forms::ScopeExit restore([remembered] { gModalDepth = remembered; });
    return forms::MsgBox(prompt, style + forms::kSystemModal, shownTitle);
}

void SetModalFlag(int16_t value) {
    if (value != 0)
        ++gModalDepth;
    else if (gModalDepth > 0)
        --gModalDepth;
}

int16_t GetModalFlag() {
    return gModalDepth > 0 ? 1 : 0;
}

}  // namespace shell
