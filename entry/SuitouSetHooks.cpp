/*
 * Holds the hub's single set of hooks, created empty at first use.
 */
#include "entry/SuitouSetHooks.h"

namespace entry {

SuitouSetHooks& suitouSetHooks() {
    static SuitouSetHooks hooks;
    return hooks;
}

void ResetSuitouSetHooks() {
    suitouSetHooks() = SuitouSetHooks{};
}

}  // namespace entry
