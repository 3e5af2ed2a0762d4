#include "shell/PrintServices.h"

#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Bus.h"

namespace shell {

namespace {

void enableOthers(const std::string& name, std::int16_t flag) {
    for (forms::Form* f : forms::Forms()) {
        if (f->name() == name) continue;
        if (flag == 0) {
            if (f->visible()) f->setEnabled(false);
        } else {
            f->setEnabled(true);
        }
    }
}

}  // namespace

PrintServices& printServices() {
    static PrintServices services;
    return services;
}

void resetPrintServices() {
    printServices() = PrintServices{};
}

void printSubFormAdd(forms::Form& form) {
    if (printServices().addSubForm) printServices().addSubForm(form);
}

void printSubFormRemove(const std::string& name) {
    if (printServices().removeSubForm) printServices().removeSubForm(name);
}

void printSubFormsEnable(const std::string& name, std::int16_t flag) {
    if (printServices().subFormsEnable) {
        printServices().subFormsEnable(name, flag);
    } else {
        enableOthers(name, flag);
    }
}

std::int16_t printMsgBox(const std::string& text, std::int32_t style, const std::string& title) {
    if (printServices().msgBox) return printServices().msgBox(text, style, title);
    return forms::MsgBox(text, style | forms::kSystemModal, title);
}

void printBroadcast(std::int32_t wParam) {
    sys::broadcast(sys::registerMessage(kNubMenuMessage), wParam, 0);
}

}  // namespace shell
