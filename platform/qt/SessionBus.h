#pragma once
// The session bus where there is none. Qt's accessibility bridge asks for the
// session bus when the first window shows; without an address libdbus starts
// a bus of its own, forking a helper from a process that already runs
// threads. A child forked so can deadlock before it runs the helper (it did
// under the sanitizers), and the start then hangs waiting for it. Where no
// session bus is named and none listens at the user's runtime folder, the
// process is given an address libdbus refuses at once, so nothing is forked:
// there is no screen reader to talk to either. Call before the application
// object is made.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace qtui {

inline void KeepOffAnAbsentSessionBus() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("DBUS_SESSION_BUS_ADDRESS")) return;
    if (set("XDG_RUNTIME_DIR")) {
        const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
        struct stat st {};
        if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace qtui
