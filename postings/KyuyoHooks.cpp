/*
 * Keeps one process-wide set of hooks, built on first use.
 */
#include "postings/KyuyoHooks.h"

namespace postings {

KyuyoHooks& kyuyoHooks() {
    static KyuyoHooks hooks;
    return hooks;
}

void ResetKyuyoHooks() {
    kyuyoHooks() = KyuyoHooks{};
}

}  // namespace postings
