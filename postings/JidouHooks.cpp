/*
 * Keeps one shared hook set, built empty at first use.
 */
#include "postings/JidouHooks.h"

namespace postings {

JidouHooks& jidouHooks() {
    static JidouHooks hooks;
    return hooks;
}

void ResetJidouHooks() {
    jidouHooks() = JidouHooks{};
}

}  // namespace postings
