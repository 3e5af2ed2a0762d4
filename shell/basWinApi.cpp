/*
 * Gives the windows their access to processes, system menus, window metrics, help, paths and the
 * input method, mostly by converting arguments and calling the sys layer. The metric functions
 * read a size in pixels and share toTwips to scale it by the screen's factor for that direction.
 * ShellWait is the one that blocks, and it reports a failed start itself.
 */
#include "shell/basWinApi.h"

#include <cmath>

#include "platform/base/StrConv.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/records/ReadRuns.h"
#include "platform/sys/Help.h"
#include "platform/sys/Ime.h"
#include "platform/sys/Metrics.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/WindowFlags.h"
#include "shell/basMessage.h"

namespace shell {

void ShellWait(std::string_view commandLine, std::int16_t windowStyle) {
    // The program started may write the files this one has open for reading.
    btr::endReadRun();
    const pid_t pid = sys::startProcess(commandLine, windowStyle);
    // A negative pid means that there is no process to wait for.
    if (pid < 0) {
        ShowPlainMessage(std::string(commandLine) + "の起動に失敗しました。");
        return;
    }
    sys::waitProcess(pid);
}

// The whole 32-bit value must match: 0xF060 gives the Close caption, but the same command
// sign-extended from 16 bits, 0xFFFFF060, gives "".
std::string SysMenuCaption(std::int32_t command) {
    switch (static_cast<std::uint32_t>(command)) {
        case sys::kScSize:
            return "サイズ変更(&S)";
        case sys::kScMove:
            return "移動(&M)";
        case sys::kScMinimize:
            return "最小化(&N)";
        case sys::kScMaximize:
            return "最大化(&X)";
        case sys::kScClose:
            return "閉じる(&C)";
        case sys::kScRestore:
            return "元のサイズに戻す(&R)";
        default:
            return "";
    }
}

void SysMenuInsert(const forms::Form& form, std::int32_t position, std::int32_t flags,
                   std::int32_t command) {
    sys::insertSystemMenuItem(static_cast<sys::WindowHandle>(form.hWnd()),
                              static_cast<std::uint32_t>(position),
                              static_cast<std::uint32_t>(flags),
                              static_cast<std::uint32_t>(command), SysMenuCaption(command));
}

void SysMenuRemove(const forms::Form& form, std::int16_t position) {
    sys::removeSystemMenuItem(static_cast<sys::WindowHandle>(form.hWnd()), position);
}

void SetMaxLenB(forms::Control& control, std::int32_t bytes) {
    if (auto* text = dynamic_cast<forms::TextBox*>(&control)) {
        // Resets the character limit, so that the figure applies to bytes alone.
        text->setMaxLength(0);
        text->setMaxLenB(bytes);
    } else if (auto* combo = dynamic_cast<forms::ComboBox*>(&control)) {
        combo->setMaxLenB(bytes);
    }
}

namespace {

// Rounds to the nearest twip: 17 pixels at 15 twips each give 255.
std::int32_t toTwips(int pixels, double twipsPerPixel) {
    return static_cast<std::int32_t>(std::lround(pixels * twipsPerPixel));
}

}  // namespace

std::int32_t GetTwipsHScroll() {
    return toTwips(sys::systemMetricPx(sys::kSmCyHScroll), forms::Screen().twipsPerPixelY);
}

std::int32_t GetTwipsCaption() {
    return toTwips(sys::systemMetricPx(sys::kSmCyCaption), forms::Screen().twipsPerPixelY);
}

std::int32_t GetTwipsFrameX() {
    // The factor is doubled before rounding, so both sides are rounded once as a sum: 4 pixels at
    // 15 twips give 120.
    return toTwips(sys::systemMetricPx(sys::kSmCxFrame), forms::Screen().twipsPerPixelX * 2.0);
}

std::int32_t GetTwipsFrameY() {
    return toTwips(sys::systemMetricPx(sys::kSmCyFrame), forms::Screen().twipsPerPixelY * 2.0);
}

void ShowHelpKey(const forms::Form& /*form*/, std::string_view keyword) {
    sys::showHelp(keyword);
}

std::string FncShortPath(std::string_view path) {
    return sys::shortPath(path);
}

void SetImeOpen(std::intptr_t hWnd, std::int16_t open) {
    // Any non-zero value opens the input method, 1 as well as -1.
    sys::setImeOpen(static_cast<sys::WindowHandle>(hWnd), open != 0);
}

std::string GetImeYomi(std::intptr_t hWnd) {
    const std::string reading = sys::imeLastReading(static_cast<sys::WindowHandle>(hWnd));
    // Both flags are needed: one widens half-width characters, the other turns katakana into
    // hiragana.
    return rt::StrConv(reading, rt::kWide | rt::kHiragana);
}

bool FncFileExist(std::string_view path) {
    return sys::fileExists(path);
}

}  // namespace shell
