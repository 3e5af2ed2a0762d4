/*
 * Holds the one shared hook set, empty until linked or after a reset.
 */
#include "bankbook/KouzaHooks.h"

namespace bankbook {

KouzaHooks& kouzaHooks() {
    static KouzaHooks hooks;
    return hooks;
}

void ResetKouzaHooks() {
    kouzaHooks() = KouzaHooks{};
}

}  // namespace bankbook
