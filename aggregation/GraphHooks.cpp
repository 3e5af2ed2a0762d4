// The graph window's hooks and their defaults.
#include "aggregation/GraphHooks.h"

namespace aggregation {

GraphHooks& graphHooks() {
    static GraphHooks hooks;
    return hooks;
}

void ResetGraphHooks() {
    graphHooks() = GraphHooks{};
}

}  // namespace aggregation
