#include "postings/KyuyoHooks.h"

#include "shell/basModalShow.h"

namespace postings {

namespace {

KyuyoHooks defaults() {
    KyuyoHooks h;
    h.showKyuyoSet = [](forms::Form&, int16_t, int16_t) {
        shell::FncMsgBox("この画面はまだ用意されていません。", 48, "");
    };
    return h;
}

}  // namespace

KyuyoHooks& kyuyoHooks() {
    static KyuyoHooks hooks = defaults();
    return hooks;
}

void ResetKyuyoHooks() {
    kyuyoHooks() = defaults();
}

}  // namespace postings
