#pragma once
// Whether the window system the programs would use is there. Without it the
// toolkit ends the process with an abort; the programs say so in one line
// and leave with an error code instead.
#include <cstdlib>
#include <string>

namespace ledgrix {

inline bool DisplayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = chosen != nullptr ? chosen : "";
    if (platform.empty()) return set("DISPLAY") || set("WAYLAND_DISPLAY");
    if (platform.starts_with("xcb")) return set("DISPLAY");
    if (platform.starts_with("wayland")) return set("WAYLAND_DISPLAY");
    return true;  // a platform that needs no display (offscreen, vnc, …)
}

// The line a program without a display prints before it leaves.
inline std::string NoDisplayLine(const char* program) {
    return std::string(program) +
           ": 画面（ディスプレイ）がありません。DISPLAY を設定してから起動してください。\n";
}

}  // namespace ledgrix
