// Keys typed ahead of a modal window: the X server sends them to the window
// that still has the focus, which the modal window blocks, until the window
// manager has given the modal window the keys.
#pragma once

namespace qtui {

// On the X platform, keys (and input-method text) that reach a window blocked
// by a modal window that has yet to get the keys wait, in order, and go to
// the window that gets them next once it is not blocked. A click ends the
// wait. Once per application; elsewhere nothing happens.
void holdKeysTypedAheadOfModalWindows();

}  // namespace qtui
