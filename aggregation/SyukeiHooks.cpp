// The aggregation window's hooks and their defaults.
#include "aggregation/SyukeiHooks.h"

namespace aggregation {

SyukeiHooks& syukeiHooks() {
    static SyukeiHooks hooks;
    return hooks;
}

void ResetSyukeiHooks() {
    syukeiHooks() = SyukeiHooks{};
}

}  // namespace aggregation
