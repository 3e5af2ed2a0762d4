#pragma once
// The common message box and the program-wide modal flag under the names the
// program's windows use; they live in the forms layer, below the record layer
// that asks the user too.
#include <cstdint>
#include <string>

#include "platform/forms/ModalBox.h"
#include "platform/forms/Types.h"

namespace shell {

// Shows a system-modal message box (style plus 4096), with the application's
// title when `title` is empty, and holds the modal flag while it is up.
// Returns 1 OK, 2 Cancel, 6 Yes, 7 No.
inline int16_t FncMsgBox(const std::string& prompt, int32_t style, const std::string& title) {
    return forms::ModalMsgBox(prompt, style, title);
}

// A box that refuses what a field holds, with the keys back in the field after it.
inline int16_t FncRefuse(forms::Control& field, const std::string& prompt, int32_t style = 0,
                         const std::string& title = "") {
    return forms::RefuseInput(field, prompt, style, title);
}

// A notice with the OK button alone and the application's title.
inline void FncMsgOK(const std::string& prompt) {
    FncMsgBox(prompt, 0, "");
}

using forms::GetModalFlag;
using forms::SetModalFlag;

}  // namespace shell
