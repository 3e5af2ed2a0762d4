#include "platform/sys/Instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The lock file opened in the lock folder, neither of them through a link:
// a folder or file planted as a link would have the lock made, or a file
// created, wherever it points. -1 when either is a link or cannot be opened.
int openLockFile(const std::string& path, bool create) {
    const std::string folder = lockFolder();
    const std::string folderName = folder.substr(0, folder.size() - 1);
    struct stat st {};
    if (::lstat(folderName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return -1;
    if (create && !makeDirs(folder)) return -1;
    const int dir = ::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return -1;
    const std::string name = path.substr(folder.size());
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    const int fd = ::openat(dir, name.c_str(), flags, 0600);
    ::close(dir);
    return fd;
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
    const int fd = openLockFile(path, true);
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
    const int fd = openLockFile(path, false);
    if (fd < 0) return false;  // no lock file (or a planted link): nobody ever ran here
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
