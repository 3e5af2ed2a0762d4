#pragma once
// The category relay: the category window tells its audience of a pick, an
// add, a replace, a delete, a new display order of the 費目 and its own
// closing. A window that opens the category window to pick or edit first
// discards the relay (gHimokuNotify.reset()), then adds itself, so normally
// only the latest opener hears it. Listeners implement
// shell::ITekiyouNotify; the relay itself lives with the shell's relays.
#include <cstdint>

#include "shell/Notify.h"

namespace categories {

using shell::CHimoku;
using shell::gHimokuNotify;

// Processing codes of both master-list relays (pSyori, pShoriNo).
inline constexpr int16_t kSyoriPicked = 0;
inline constexpr int16_t kSyoriDeleted = 1;
inline constexpr int16_t kSyoriAdded = 2;
inline constexpr int16_t kSyoriChanged = 3;
inline constexpr int16_t kSyoriClosed = 4;
// Category relay only: the display order of a kind's 費目 was stored anew
// (pCode0 carries 999).
inline constexpr int16_t kSyoriReordered = 6;

}  // namespace categories
