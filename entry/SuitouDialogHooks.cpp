#include "entry/SuitouDialogHooks.h"

#include "shell/basModalShow.h"

namespace entry {

namespace {

bool notThereYet() {
    shell::FncMsgBox("この画面はまだ用意されていません。", 48, "");
    return false;
}

SuitouDialogHooks defaults() {
    SuitouDialogHooks h;
    h.showHimokuDocked = [](forms::TreeView&, std::int16_t, std::int32_t, std::int32_t) {
        return notThereYet();
    };
    h.himokuTree = [] { return static_cast<forms::TreeView*>(nullptr); };
    h.unloadHimoku = [] {};
    h.showCreditRegister = [](forms::Form&) { return notThereYet(); };
    h.showKouzaRegister = [](forms::Form&, const std::string&, bool) { return notThereYet(); };
    h.showTransferPicker = [](forms::Form&, std::int16_t, std::int16_t, std::int16_t,
                              std::int16_t) { notThereYet(); };
    h.showTaniRegister = [](forms::Form&) { return notThereYet(); };
    h.showPackRegister = [](forms::Form&) { return notThereYet(); };
    return h;
}

}  // namespace

SuitouDialogHooks& suitouDialogHooks() {
    static SuitouDialogHooks hooks = defaults();
    return hooks;
}

void ResetSuitouDialogHooks() {
    suitouDialogHooks() = defaults();
}

}  // namespace entry
