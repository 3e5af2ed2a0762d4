// Loaded (LD_PRELOAD) into the input method a test starts. The anthy engine
// keeps what it learns below the account's home, which it takes from the
// password database and not from HOME: without this, every test would read
// the account's own learning (its first candidate is whatever the account
// last chose) and write into it. The running account's entry comes back with
// the home the test gave in HOME; every other entry is left as it is.
#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace {

// The test's home, or nullptr where none was given.
char* testHome() {
    char* home = std::getenv("HOME");
    return home != nullptr && *home == '/' ? home : nullptr;
}

// An account missing from the password database (an account made only for a
// CI run) still gets an entry, so that the engine finds a home at all.
passwd* standIn(uid_t uid, char* home) {
    static char name[] = "ledgrix-test";
    static char empty[] = "";
    static char shell[] = "/bin/sh";
    static passwd entry;
    entry = passwd{name, empty, uid, getgid(), empty, home, shell};
    return &entry;
}

}  // namespace

extern "C" {

passwd* getpwuid(uid_t uid) {
    using Next = passwd* (*)(uid_t);
    static const auto next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "getpwuid"));
    passwd* entry = next != nullptr ? next(uid) : nullptr;
    char* home = testHome();
    if (uid != getuid() || home == nullptr) return entry;
    if (entry == nullptr) return standIn(uid, home);
    entry->pw_dir = home;
    return entry;
}

int getpwuid_r(uid_t uid, passwd* into, char* buffer, std::size_t size, passwd** result) {
    using Next = int (*)(uid_t, passwd*, char*, std::size_t, passwd**);
    static const auto next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "getpwuid_r"));
    if (next == nullptr) return ENOSYS;
    const int error = next(uid, into, buffer, size, result);
    char* home = testHome();
    if (error == 0 && *result != nullptr && uid == getuid() && home != nullptr)
        (*result)->pw_dir = home;
    return error;
}
}
