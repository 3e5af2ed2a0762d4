#pragma once
// The window lock and the suite's broadcast as the print dialog and the
// progress box use them.
#include <cstdint>
#include <functional>
#include <string>

namespace shell {

// The registered message sent around printing and printer set-up: wParam 10
// when it starts, 11 when it has ended.
inline constexpr const char* kNubMenuMessage = "NUBMENU_MESSAGE";
inline constexpr std::int32_t kNubMenuBusy = 10;
inline constexpr std::int32_t kNubMenuDone = 11;

// SubFormsEnable(name, flag) as the main window's module provides it: 0
// disables every other visible window, -1 enables them again. Until the
// program connects it (or after nullptr), the print windows do exactly that
// over the loaded forms.
using SubFormsEnableFn = std::function<void(const std::string&, std::int16_t)>;
void setPrintSubFormsEnable(SubFormsEnableFn fn);
void printSubFormsEnable(const std::string& name, std::int16_t flag);

// "NUBMENU_MESSAGE" with wParam on the suite's bus.
void printBroadcast(std::int32_t wParam);

}  // namespace shell
