#include "platform/sys/Instance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/sys/Paths.h"

namespace sys {

namespace {

// Open descriptors of the locks this process holds, by lock file. A forked
// child inherits the table but not the locks, so it starts afresh.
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

// The lock is a record lock of the process (fcntl F_SETLK), not one of the
// open file: a child forked by a library (a helper it starts) never holds
// it, so the lock goes with this process however its children end, and the
// descriptor closes on exec. A record lock of the process also goes when the
// process closes any descriptor of the file, so the file is opened only here
// and in prevInstance, never while this process holds the lock.
bool lockWhole(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_SETLK, &lock) == 0;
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
    if (!lockWhole(fd, F_WRLCK)) {
        const bool busy = errno == EACCES || errno == EAGAIN;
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
    // Asks who holds it, without taking it.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool busy = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return busy;
}

void releaseInstance(std::string_view program) {
    const auto it = heldLocks().find(instanceLockPath(program));
    if (it == heldLocks().end()) return;
    lockWhole(it->second, F_UNLCK);
    ::close(it->second);
    heldLocks().erase(it);
}

}  // namespace sys
