#include "shell/basMessage.h"

#include "platform/forms/Runtime.h"

// The common message box belongs to its own module; until that module is in
// the tree the same system-modal OK box is shown through the runtime.
#if __has_include("shell/basModalShow.h")
#include "shell/basModalShow.h"
#define LGX_HAS_COMMON_MSGBOX 1
#endif

namespace shell {

namespace {
constexpr std::int32_t kSystemModal = 4096;
}

std::int16_t ShowPlainMessage(const std::string& prompt) {
    return forms::MsgBox(prompt, 0, "");
}

std::int16_t ShowFolderMessage(const std::string& prompt) {
#ifdef LGX_HAS_COMMON_MSGBOX
    return FncMsgBox(prompt, 0, "");
#else
    return forms::MsgBox(prompt, kSystemModal, "");
#endif
}

}  // namespace shell
