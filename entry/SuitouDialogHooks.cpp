/*
 * Keeps the one set of window hooks the entry card calls; himokuTree and unloadHimoku start with
 * do-nothing bodies, so they can be called before registration.
 */
#include "entry/SuitouDialogHooks.h"

namespace entry {

namespace {

SuitouDialogHooks defaults() {
    SuitouDialogHooks h;
    h.himokuTree = [] { return static_cast<forms::TreeView*>(nullptr); };
    h.unloadHimoku = [] {};
    return h;
}

}  // namespace

SuitouDialogHooks& suitouDialogHooks() {
    static SuitouDialogHooks hooks = defaults();
    return hooks;
}

void ResetSuitouDialogHooks() {
    suitouDialogHooks() = defaults();
}

}  // namespace entry
