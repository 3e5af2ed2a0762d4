#include "shell/basMessage.h"

#if __has_include("shell/basModalShow.h")
#include "shell/basModalShow.h"
#define LGX_HAS_COMMON_MSGBOX 1
#endif
#if __has_include("platform/forms/Runtime.h")
#include "platform/forms/Runtime.h"
#define LGX_HAS_FORMS 1
#endif

namespace shell {

std::int16_t ShowPlainMessage(const std::string& prompt) {
#ifdef LGX_HAS_FORMS
    return forms::MsgBox(prompt, 0, "");
#else
    (void)prompt;
    return 1;
#endif
}

std::int16_t ShowFolderMessage(const std::string& prompt) {
#if defined(LGX_HAS_COMMON_MSGBOX)
    return FncMsgBox(prompt, 0, "");
#elif defined(LGX_HAS_FORMS)
    // Until the common box is there: the same system-modal OK box.
    return forms::MsgBox(prompt, 4096, "");
#else
    (void)prompt;
    return 1;
#endif
}

}  // namespace shell
