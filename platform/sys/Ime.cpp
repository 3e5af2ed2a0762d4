#include "platform/sys/Ime.h"

#include <unordered_map>
#include <utility>

namespace sys {

namespace {

struct ImeState {
    std::vector<ImeOpenRequest> openLog;
    // The last request per window, asked at every change of focus.
    std::unordered_map<WindowHandle, bool> lastOpen;
    std::string lastReading;
    std::optional<WindowHandle> captured;
    CompositionSink sink;
};

ImeState& state() {
    static ImeState s;
    return s;
}

std::function<void(WindowHandle)>& openWatcher() {
    static std::function<void(WindowHandle)> watcher;
    return watcher;
}

}  // namespace

void setImeOpen(WindowHandle window, bool open) {
    const bool changed = imeOpenRequested(window) != open;
    state().openLog.push_back({window, open});
    state().lastOpen[window] = open;
    if (changed && openWatcher()) openWatcher()(window);
}

void setImeOpenWatcher(std::function<void(WindowHandle window)> watcher) {
    openWatcher() = std::move(watcher);
}

std::optional<bool> imeOpenRequested(WindowHandle window) {
    const auto& last = state().lastOpen;
    const auto it = last.find(window);
    if (it == last.end()) return std::nullopt;
    return it->second;
}

const std::vector<ImeOpenRequest>& imeOpenLog() {
    return state().openLog;
}

// The input context of the desktop is shared by the program's windows, so the
// last commit is the same whichever window asks.
void imeCommit(WindowHandle /*window*/, std::string reading) {
    state().lastReading = std::move(reading);
}

std::string imeLastReading(WindowHandle /*window*/) {
    return state().lastReading;
}

void imeStartCapture(WindowHandle window, CompositionSink sink) {
    state().captured = window;
    state().sink = std::move(sink);
}

void imeEndCapture(WindowHandle window) {
    if (state().captured != window) return;
    state().captured.reset();
    state().sink = nullptr;
}

std::optional<WindowHandle> imeCapturedWindow() {
    return state().captured;
}

bool imeCompose(WindowHandle window, CompositionKind kind, std::string reading) {
    if (kind == CompositionKind::Result) imeCommit(window, reading);
    if (kind == CompositionKind::Cancel) reading.clear();
    if (state().captured != window || !state().sink) return false;
    // A copy: the sink may end or restart the capture while it runs.
    const CompositionSink sink = state().sink;
    sink(kind, reading);
    return true;
}

void imeReset() {
    state() = ImeState{};
}

}  // namespace sys
