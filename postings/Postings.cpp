// The folder's registration: each window or file of the folder adds its own
// line here, so the program's start-up changes once for the whole folder.
#include "postings/Postings.h"

#include "postings/frmKyuyo.h"

namespace postings {

void RegisterPostings() {
    LinkJidouWindows();
    LinkKyuyoSetWindows();
    RegisterKyuyo();
}

}  // namespace postings
