#include "shell/basWinApi.h"

#include "platform/base/StrConv.h"
#include "platform/sys/Help.h"
#include "platform/sys/Ime.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "shell/basMessage.h"

namespace shell {

void ShellWait(std::string_view commandLine, std::int16_t windowStyle) {
    const pid_t pid = sys::startProcess(commandLine, windowStyle);
    if (pid < 0) {
        ShowPlainMessage(std::string(commandLine) + "の起動に失敗しました。");
        return;
    }
    sys::waitProcess(pid);
}

void ShowHelpKey(const forms::Form& /*form*/, std::string_view keyword) {
    sys::showHelp(keyword);
}

std::string FncShortPath(std::string_view path) {
    return sys::shortPath(path);
}

void SetImeOpen(std::intptr_t hWnd, std::int16_t open) {
    sys::setImeOpen(static_cast<sys::WindowHandle>(hWnd), open != 0);
}

std::string GetImeYomi(std::intptr_t hWnd) {
    const std::string reading = sys::imeLastReading(static_cast<sys::WindowHandle>(hWnd));
    return rt::StrConv(reading, rt::kWide | rt::kHiragana);
}

bool FncFileExist(std::string_view path) {
    return sys::fileExists(path);
}

}  // namespace shell
