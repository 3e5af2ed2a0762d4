/*
 * Keeps one shared set of hooks, created empty on first use.
 */
#include "postings/KyuyoSetHooks.h"

namespace postings {

KyuyoSetHooks& kyuyoSetHooks() {
    static KyuyoSetHooks hooks;
    return hooks;
}

void ResetKyuyoSetHooks() {
    kyuyoSetHooks() = KyuyoSetHooks{};
}

}  // namespace postings
