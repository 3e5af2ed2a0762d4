// Keys typed ahead of a window: the X server sends each key to the window
// that has the X focus when it takes the key, and the window manager moves
// that focus to a window the program shows or activates only a moment later.
#pragma once

class QWindow;

namespace qtui {

// Has the input method answer each key before Qt reads the next, through
// the client mode its Qt plugin takes as it is made (ibus's synchronous
// mode, fcitx5's): an input method that answers later, over D-Bus, leaves
// the key layer below no way to tell a key it kept from one still on its
// way. Call before the application object is made; the environment is as
// it was once the keys are held.
void askInputMethodsInOrder();

// On the X platform, every key goes where the program last gave the keys:
// keys that would reach a window a modal window blocks, a window that is
// closing, or another window than the one the program made active, wait in
// order and go to that window through the X server once the window manager
// has given it the keys and Qt has taken that focus. A click ends the wait.
// Once per application; elsewhere nothing happens.
void holdKeysTypedAheadOfModalWindows();

// The program has made window active: the keys typed from now on, and those
// Qt has read but not yet handed on, are its own. Given the window that has
// the keys already, nothing waits.
void keysGoTo(QWindow* window);

// The field with the keys has changed whether it takes the input method's
// text: keys Qt has read meanwhile and yet to hand on passed the input
// method by, or not, as the field before it did, and are read anew.
void keysGoToAnotherKindOfField();

}  // namespace qtui
