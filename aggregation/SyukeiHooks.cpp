// The aggregation window's hooks and their defaults.
#include "aggregation/SyukeiHooks.h"

#include "shell/basModalShow.h"

namespace aggregation {

SyukeiHooks& syukeiHooks() {
    static SyukeiHooks hooks;
    return hooks;
}

void ResetSyukeiHooks() {
    syukeiHooks() = SyukeiHooks{};
}

void NotYetAvailable() {
    shell::FncMsgBox("この画面はまだ用意されていません。", 48, "");
}

}  // namespace aggregation
