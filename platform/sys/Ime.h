#pragma once
// The input-method stand-in. The windows backend (or the test driver) reports
// what the input method did: a commit with its reading, and composition
// updates. The system asks for the reading of the last commit, switches the
// input method on and off per window, and captures the composition of one
// edit field at a time. Readings are passed on as the input method gave
// them; the callers turn them into hiragana.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// A window or control as the backend knows it (the forms runtime's handle).
using WindowHandle = std::uintptr_t;

// ---- Open state ----------------------------------------------------------

struct ImeOpenRequest {
    WindowHandle window = 0;
    bool open = false;
    bool operator==(const ImeOpenRequest&) const = default;
};

// Records the request (SetImeOpen); the backend applies it when it can.
void setImeOpen(WindowHandle window, bool open);
// The last request for the window, if any.
std::optional<bool> imeOpenRequested(WindowHandle window);
// Told of every request that switches a window's input method the other
// way (or the first for it): the backend applies it to the field that has
// the keys at once. One watcher; nullptr removes it.
void setImeOpenWatcher(std::function<void(WindowHandle window)> watcher);
const std::vector<ImeOpenRequest>& imeOpenLog();

// ---- Commits -------------------------------------------------------------

// The input method committed a conversion whose reading was `reading`.
void imeCommit(WindowHandle window, std::string reading);
// The reading of the last commit, "" when nothing was committed (no input
// method) since the last reset (GetImeYomi's source).
std::string imeLastReading(WindowHandle window);

// ---- Composition capture -------------------------------------------------

enum class CompositionKind {
    Update,  // the reading so far
    Result,  // the composition was committed
    Cancel,  // the composition ended with nothing (reading "")
};

using CompositionSink = std::function<void(CompositionKind kind, const std::string& reading)>;

// Routes the composition of one window to sink until released. One capture
// at a time: a new one replaces the old.
void imeStartCapture(WindowHandle window, CompositionSink sink);
void imeEndCapture(WindowHandle window);
std::optional<WindowHandle> imeCapturedWindow();

// The backend or driver reports a composition event for window; true when a
// capture received it. A Result also counts as a commit.
bool imeCompose(WindowHandle window, CompositionKind kind, std::string reading);

// Forgets commits, requests and the capture (between tests).
void imeReset();

}  // namespace sys
