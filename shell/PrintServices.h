#pragma once
// What the print dialog and the progress box need from the rest of the shell:
// the window registry, the window lock and the common message box. The
// start-up connects the real services; the defaults keep the windows usable
// on their own.
#include <cstdint>
#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace shell {

// The registered message sent around printing and printer set-up: wParam 10
// when it starts, 11 when it has ended.
inline constexpr const char* kNubMenuMessage = "NUBMENU_MESSAGE";
inline constexpr std::int32_t kNubMenuBusy = 10;
inline constexpr std::int32_t kNubMenuDone = 11;

struct PrintServices {
    // gSubForms.Add and gSubForms.Remove (by name).
    std::function<void(forms::Form&)> addSubForm;
    std::function<void(const std::string&)> removeSubForm;
    // SubFormsEnable(name, flag): 0 disables every other visible window, -1
    // enables them again. Default: exactly that over the loaded forms.
    std::function<void(const std::string&, std::int16_t)> subFormsEnable;
    // FncMsgBox(text, style, title). Default: the runtime's message box.
    std::function<std::int16_t(const std::string&, std::int32_t, const std::string&)> msgBox;
};

PrintServices& printServices();
// Back to the defaults (tests).
void resetPrintServices();

// Through the services, defaults included.
void printSubFormAdd(forms::Form& form);
void printSubFormRemove(const std::string& name);
void printSubFormsEnable(const std::string& name, std::int16_t flag);
std::int16_t printMsgBox(const std::string& text, std::int32_t style, const std::string& title);
// "NUBMENU_MESSAGE" with wParam on the suite's bus.
void printBroadcast(std::int32_t wParam);

}  // namespace shell
