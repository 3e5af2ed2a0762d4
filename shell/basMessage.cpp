#include "shell/basMessage.h"

#include "platform/forms/Runtime.h"
#include "shell/basModalShow.h"

namespace shell {

std::int16_t ShowPlainMessage(const std::string& prompt) {
    return forms::MsgBox(prompt, 0, "");
}

std::int16_t ShowFolderMessage(const std::string& prompt) {
    return FncMsgBox(prompt, 0, "");
}

}  // namespace shell
