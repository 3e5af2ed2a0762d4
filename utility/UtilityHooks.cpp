/*
 * Holds the process-wide window openers and empties them on reset.
 */
#include "utility/UtilityHooks.h"

namespace utility {

UtilityHooks& utilityHooks() {
    static UtilityHooks hooks;
    return hooks;
}

void ResetUtilityHooks() {
    utilityHooks() = UtilityHooks{};
}

}  // namespace utility
