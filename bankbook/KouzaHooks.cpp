#include "bankbook/KouzaHooks.h"

#include "shell/basModalShow.h"

namespace bankbook {

namespace {

KouzaHooks defaults() {
    KouzaHooks h;
    h.showSuitouDialog = [](forms::Form&, const data::SuitouLine&, const data::SuitouSubLine&,
                            int16_t, int32_t, int32_t) { shell::ShowNotYetAvailable(); };
    h.showSearch = [](forms::Form&, int16_t) { shell::ShowNotYetAvailable(); };
    h.showTransferPicker = [](forms::Form&, int16_t, int16_t, int16_t, int16_t) {
        shell::ShowNotYetAvailable();
    };
    return h;
}

}  // namespace

KouzaHooks& kouzaHooks() {
    static KouzaHooks hooks = defaults();
    return hooks;
}

void ResetKouzaHooks() {
    kouzaHooks() = defaults();
}

}  // namespace bankbook
