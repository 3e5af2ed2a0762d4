#pragma once
// Window flags the system changes on its windows: the system menu (whose
// Close item governs the close button) and the topmost band. The state lives
// here per window; the windows backend applies it through IWindowFlagsBackend.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/Ime.h"  // WindowHandle

namespace sys {

inline constexpr std::uint32_t kScSize = 0xF000;
inline constexpr std::uint32_t kScMove = 0xF010;
inline constexpr std::uint32_t kScMinimize = 0xF020;
inline constexpr std::uint32_t kScMaximize = 0xF030;
inline constexpr std::uint32_t kScClose = 0xF060;
inline constexpr std::uint32_t kScRestore = 0xF120;
inline constexpr std::uint32_t kMfByPosition = 0x0400;
inline constexpr std::uint32_t kMfSeparator = 0x0800;

struct SystemMenuItem {
    std::uint32_t command = 0;  // 0 for a separator
    std::string caption;
    std::uint32_t flags = 0;
    bool operator==(const SystemMenuItem&) const = default;
};

class IWindowFlagsBackend {
  public:
    virtual ~IWindowFlagsBackend() = default;
    virtual void setCloseEnabled(WindowHandle window, bool enabled) = 0;
    // Position and size stay; activate says whether the window is brought to
    // the front as well.
    virtual void setTopMost(WindowHandle window, bool topMost, bool activate) = 0;
};

void setWindowFlagsBackend(IWindowFlagsBackend* backend);  // nullptr: none

// The window's system menu: the standard one (restore, move, size, minimize,
// maximize, a separator, close: Close at position 6) until edited.
std::vector<SystemMenuItem> systemMenu(WindowHandle window);

// Removes the item at a position (by position); nothing when there is none.
void removeSystemMenuItem(WindowHandle window, int position);

// Inserts an item before the item at position (flags with kMfByPosition) or
// before the item with command `position` (without it); a position past the
// end appends. False when a command to insert before is not in the menu.
bool insertSystemMenuItem(WindowHandle window, std::uint32_t position, std::uint32_t flags,
                          std::uint32_t command, std::string caption);

// The close button is enabled while the menu holds a Close item.
bool closeEnabled(WindowHandle window);

void setTopMost(WindowHandle window, bool topMost, bool activate);
bool isTopMost(WindowHandle window);

// Drops the state of a window that is gone.
void forgetWindow(WindowHandle window);

}  // namespace sys
