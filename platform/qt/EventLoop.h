#pragma once
// The event loop the program's threads run.
#include <QtGlobal>

namespace qtui {

// Has every thread run Qt's own event loop rather than GLib's, Qt's choice
// where GLib is present. GLib's loop wakes itself with a system call for each
// event posted, and each control a window makes or shows posts one: some
// hundreds before the first window is painted. Qt's own wakes once until it
// has run. Nothing in the program needs GLib's sources dispatched (its file
// dialogs are Qt's own, input methods talk over the session bus). Call before
// the application object is made.
inline void UseQtEventLoop() {
    qputenv("QT_NO_GLIB", "1");
}

}  // namespace qtui
