/*
 * Routes the print windows' lock requests to a connected function or, without one, to a local loop
 * over the loaded forms, and sends the print message on the bus.
 */
#include "shell/PrintServices.h"

#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Bus.h"

namespace shell {

namespace {

SubFormsEnableFn& subFormsEnable() {
    static SubFormsEnableFn fn;
    return fn;
}

void enableOthers(const std::string& name, std::int16_t flag) {
    for (forms::Form* f : forms::Forms()) {
        if (f->name() == name) continue;
        if (flag == 0) {
            // Hidden windows are not disabled, but the other branch enables them too, so one
            // hidden during the lock is not left disabled.
            if (f->visible()) f->setEnabled(false);
        } else {
            f->setEnabled(true);
        }
    }
}

}  // namespace

void setPrintSubFormsEnable(SubFormsEnableFn fn) {
    subFormsEnable() = std::move(fn);
}

void printSubFormsEnable(const std::string& name, std::int16_t flag) {
    if (subFormsEnable()) {
        subFormsEnable()(name, flag);
    } else {
        enableOthers(name, flag);
    }
}

void printBroadcast(std::int32_t wParam) {
    sys::broadcast(sys::registerMessage(kNubMenuMessage), wParam, 0);
}

}  // namespace shell
