/*
 * Keeps an edited system menu and a topmost mark for each window handle, in one static state that
 * the functions here share. A window's menu starts as the standard one the first time it is asked
 * for or edited. An edit notes whether Close was there, changes the list, and lets applyClose
 * compare, so the backend hears of Close when that changed. The state is kept with no backend
 * installed too, but a backend set later is not told what came before it.
 */
#include "platform/sys/WindowFlags.h"

#include <algorithm>
#include <map>
#include <set>

namespace sys {

namespace {

struct FlagsState {
    std::map<WindowHandle, std::vector<SystemMenuItem>> menus;
    std::set<WindowHandle> topMost;
    IWindowFlagsBackend* backend = nullptr;
};

FlagsState& state() {
    static FlagsState s;
    return s;
}

std::vector<SystemMenuItem> standardMenu() {
    return {
        {kScRestore, "元のサイズに戻す(&R)", 0},
        {kScMove, "移動(&M)", 0},
        {kScSize, "サイズ変更(&S)", 0},
        {kScMinimize, "最小化(&N)", 0},
        {kScMaximize, "最大化(&X)", 0},
        {0, "", kMfSeparator},
        {kScClose, "閉じる(&C)", 0},
    };
}

// The reference points into a map node, so it stays good while other windows are added, until
// forgetWindow erases this one. That lets an edit hold it while applyClose looks the same menu up
// again.
std::vector<SystemMenuItem>& menuOf(WindowHandle window) {
    auto [it, inserted] = state().menus.try_emplace(window);
    if (inserted) it->second = standardMenu();
    return it->second;
}

bool hasClose(const std::vector<SystemMenuItem>& menu) {
    return std::any_of(menu.begin(), menu.end(),
                       [](const SystemMenuItem& item) { return item.command == kScClose; });
}

// Tells the backend when an edit changed whether Close is there.
void applyClose(WindowHandle window, bool before) {
    const bool after = hasClose(menuOf(window));
    if (after != before && state().backend != nullptr) {
        state().backend->setCloseEnabled(window, after);
    }
}

}  // namespace

void setWindowFlagsBackend(IWindowFlagsBackend* backend) {
    state().backend = backend;
}

std::vector<SystemMenuItem> systemMenu(WindowHandle window) {
    return menuOf(window);
}

void removeSystemMenuItem(WindowHandle window, int position) {
    auto& menu = menuOf(window);
    if (position < 0 || position >= static_cast<int>(menu.size())) return;
    // Taken before the erase: with two Close items in the menu, removing one leaves before and
    // after equal and the backend is not called.
    const bool before = hasClose(menu);
    menu.erase(menu.begin() + position);
    applyClose(window, before);
}

bool insertSystemMenuItem(WindowHandle window, std::uint32_t position, std::uint32_t flags,
                          std::uint32_t command, std::string caption) {
    auto& menu = menuOf(window);
    size_t at = menu.size();
    if (flags & kMfByPosition) {
        // With seven items, position 20 becomes 7, the end, so the item is appended.
        at = std::min<size_t>(position, menu.size());
    } else {
        const auto it = std::find_if(menu.begin(), menu.end(), [position](const auto& item) {
            return item.command == position;
        });
        if (it == menu.end()) return false;
        at = static_cast<size_t>(it - menu.begin());
    }
    const bool before = hasClose(menu);
    // kMfByPosition tells how to read `position` and is no property of the item, so it is not
    // stored with it.
    menu.insert(menu.begin() + static_cast<std::ptrdiff_t>(at),
                SystemMenuItem{command, std::move(caption), flags & ~kMfByPosition});
    applyClose(window, before);
    return true;
}

bool closeEnabled(WindowHandle window) {
    const auto it = state().menus.find(window);
    // A window never asked about has no entry and counts as having the standard menu, Close
    // included; nothing is created by asking.
    return it == state().menus.end() || hasClose(it->second);
}

void setTopMost(WindowHandle window, bool topMost, bool activate) {
    if (topMost) {
        state().topMost.insert(window);
    } else {
        state().topMost.erase(window);
    }
    if (state().backend != nullptr) state().backend->setTopMost(window, topMost, activate);
}

bool isTopMost(WindowHandle window) {
    return state().topMost.count(window) != 0;
}

void forgetWindow(WindowHandle window) {
    state().menus.erase(window);
    state().topMost.erase(window);
}

}  // namespace sys
