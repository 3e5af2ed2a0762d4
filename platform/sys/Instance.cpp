#include "platform/sys/Instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/sys/Paths.h"

namespace sys {

namespace {

// Open descriptors of the locks this process holds, by lock file. A forked
// child inherits the table but is another process, so it starts afresh.
std::map<std::string, int>& heldLocks() {
    static std::map<std::string, int> locks;
    static pid_t owner = ::getpid();
    if (owner != ::getpid()) {
        locks.clear();  // the descriptors are the parent's lock; leave them be
        owner = ::getpid();
    }
    return locks;
}

std::string lockFolder() {
    return dataRoot() + ".ledgrix/";
}

int openLockFile(const std::string& path) {
    if (!makeDirs(lockFolder())) return -1;
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

}  // namespace

std::string instanceLockPath(std::string_view program) {
    // Not per user: two users' copies on one data root would write the same
    // ledgers at once.
    return lockFolder() + std::string(program) + ".lock";
}

InstanceState acquireInstance(std::string_view program) {
    const std::string path = instanceLockPath(program);
    if (heldLocks().count(path) != 0) return InstanceState::Acquired;
    const int fd = openLockFile(path);
    if (fd < 0) return InstanceState::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? InstanceState::HeldByOther : InstanceState::Failed;
    }
    heldLocks()[path] = fd;
    return InstanceState::Acquired;
}

bool holdsInstance(std::string_view program) {
    return heldLocks().count(instanceLockPath(program)) != 0;
}

bool prevInstance(std::string_view program) {
    const std::string path = instanceLockPath(program);
    if (heldLocks().count(path) != 0) return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;  // no lock file: nobody ever ran here
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // closing also drops a lock taken just for the test
    return busy;
}

void releaseInstance(std::string_view program) {
    const auto it = heldLocks().find(instanceLockPath(program));
    if (it == heldLocks().end()) return;
    ::flock(it->second, LOCK_UN);
    ::close(it->second);
    heldLocks().erase(it);
}

}  // namespace sys
