#include "platform/sys/FolderNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/sys/FileStamp.h"

namespace sys {
namespace {

// A folder is its device and inode: a path that comes to name another folder
// (the old one moved away, a new one made in its place) is another folder.
using FolderKey = std::pair<dev_t, ino_t>;

struct Kept {
    int watch = -1;  // -1: kept by its stamp alone
    FileStamp stamp{};
    std::set<std::string> names;
};

// Every change of a folder's names on these reaches a watch on it, whichever
// program or mount made it. A network share's server, or a user-space file
// system, tells the watch only of what this machine did there.
bool watchable(int folderFd) {
    struct statfs fs {};
    if (::fstatfs(folderFd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4 alike
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

constexpr uint32_t kWatched =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;
// More folders than a run uses; past that, what is kept is let go and each
// folder listed anew at its next look.
constexpr std::size_t kMostKept = 32;

class Folders {
  public:
    static Folders& instance();

    bool namesOf(const std::string& folder, std::vector<std::string>& out) {
        const std::string path = folder.empty() ? "." : folder;
        std::lock_guard lock(mutex_);
        struct stat now {};
        if (::stat(path.c_str(), &now) != 0 || !S_ISDIR(now.st_mode)) return false;
        takeEvents();
        if (const auto it = kept_.find({now.st_dev, now.st_ino}); it != kept_.end()) {
            if (it->second.watch >= 0 || it->second.stamp == stampOf(now)) {
                out.assign(it->second.names.begin(), it->second.names.end());
                return true;
            }
            forget(it);
        }
        return list(path, out);
    }

    // A child of fork shares the parent's watches: reading them would take
    // the parent's news away. It starts afresh on its own.
    void beforeFork() { mutex_.lock(); }
    void afterForkInParent() { mutex_.unlock(); }
    void afterForkInChild() {
        if (inotify_ >= 0) ::close(inotify_);
        inotify_ = -2;
        kept_.clear();
        byWatch_.clear();
        mutex_.unlock();
    }

  private:
    bool inotifyReady() {
        if (inotify_ == -2) {
            inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            static const bool forkHandled = [] {
                return ::pthread_atfork([] { instance().beforeFork(); },
                                        [] { instance().afterForkInParent(); },
                                        [] { instance().afterForkInChild(); }) == 0;
            }();
            if (!forkHandled && inotify_ >= 0) {
                ::close(inotify_);
                inotify_ = -1;
            }
        }
        return inotify_ >= 0;
    }

    // Lists the folder at path, watched from before its first name is read:
    // a change the listing missed or saw half-way comes as an event, and
    // events applied in their order leave each name as its last change left
    // it, whatever the listing showed of it.
    bool list(const std::string& path, std::vector<std::string>& out) {
        const timespec before = clockBeforeStat();
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return false;
        }
        int watch = -1;
        // Through the descriptor: the watch is on the folder being listed,
        // whatever its path names by now.
        if (watchable(fd) && inotifyReady())
            watch = ::inotify_add_watch(inotify_, ("/proc/self/fd/" + std::to_string(fd)).c_str(),
                                        kWatched);
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            ::close(fd);
            if (watch >= 0) ::inotify_rm_watch(inotify_, watch);
            return false;
        }
        std::set<std::string> names;
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        ::closedir(dir);
        out.assign(names.begin(), names.end());
        const FolderKey key{st.st_dev, st.st_ino};
        if (watch < 0 && !stampSettled(st, before)) return true;
        if (kept_.size() >= kMostKept) forgetAll();
        Kept& k = kept_[key];
        k.watch = watch;
        k.stamp = stampOf(st);
        k.names = std::move(names);
        if (watch >= 0) byWatch_[watch] = key;
        return true;
    }

    // Brings the kept names up to every change reported so far.
    void takeEvents() {
        if (inotify_ < 0 || byWatch_.empty()) return;
        alignas(inotify_event) char buf[16 * 1024];
        constexpr std::size_t kLargest = sizeof(inotify_event) + NAME_MAX + 1;
        for (;;) {
            const ssize_t n = ::read(inotify_, buf, sizeof buf);
            if (n <= 0) return;  // none waiting (EAGAIN)
            for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(n);) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                take(*e);
                at += sizeof(inotify_event) + e->len;
            }
            // A read that left room for another event emptied the queue.
            if (static_cast<std::size_t>(n) + kLargest <= sizeof buf) return;
        }
    }

    void take(const inotify_event& e) {
        if ((e.mask & IN_Q_OVERFLOW) != 0) {
            forgetAll();  // changes were dropped: nothing kept can be trusted
            return;
        }
        const auto w = byWatch_.find(e.wd);
        if (w == byWatch_.end()) return;
        const auto it = kept_.find(w->second);
        if (it == kept_.end() || it->second.watch != e.wd) {
            byWatch_.erase(w);
            return;
        }
        if ((e.mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) != 0) {
            forget(it);
            return;
        }
        if (e.len == 0) return;
        const std::string name(e.name);
        if ((e.mask & (IN_CREATE | IN_MOVED_TO)) != 0) it->second.names.insert(name);
        if ((e.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) it->second.names.erase(name);
    }

    void forget(std::map<FolderKey, Kept>::iterator it) {
        if (it->second.watch >= 0) {
            ::inotify_rm_watch(inotify_, it->second.watch);
            byWatch_.erase(it->second.watch);
        }
        kept_.erase(it);
    }

    void forgetAll() {
        while (!kept_.empty()) forget(kept_.begin());
        byWatch_.clear();
    }

    std::mutex mutex_;
    int inotify_ = -2;  // -2: not made yet; -1: none to be had
    std::map<FolderKey, Kept> kept_;
    std::map<int, FolderKey> byWatch_;
};

Folders& Folders::instance() {
    static auto* folders = new Folders;
    return *folders;
}

}  // namespace

bool folderNames(const std::string& folder, std::vector<std::string>& names) {
    return Folders::instance().namesOf(folder, names);
}

}  // namespace sys
