#include "entry/SaveWatch.h"

#include "shell/basModalShow.h"

namespace entry {

bool SaveWatch::failed(const data::WriteResult& write) {
    if (!write.failed()) return false;
    failed_ = true;
    return true;
}

void SaveWatch::tell(const char* text) const {
    if (failed_ && !boxes_.told()) shell::FncMsgBox(text, 48, "");
}

}  // namespace entry
