#include "platform/records/FileHold.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/records/PathResolve.h"
#include "platform/records/ReadRuns.h"
#include "platform/records/StoreShared.h"
#include "platform/sys/FileSwitch.h"

namespace btr {

// A connection of its own in an exclusive transaction that writes nothing:
// the lock every other connection, in this process too, waits for.
struct FileHold::Held {
    std::string path;
    sqlite3* db = nullptr;
    int counterFd = -1;
    std::vector<int64_t> seen;
    int64_t sinceNs = 0;

    ~Held() {
        if (db != nullptr) {
            if (!sqlite3_get_autocommit(db)) detail::exec(db, "ROLLBACK");
            sqlite3_close(db);
        }
        if (counterFd >= 0) ::close(counterFd);
    }

    // What shows that the holder writes: the file's commit counter and the
    // size of its journal.
    static int wait(void* self, int count) {
        auto* h = static_cast<Held*>(self);
        std::vector<int64_t> trace;
        unsigned char b[4] = {};
        trace.push_back(::pread(h->counterFd, b, sizeof b, 24) == 4 ? int64_t{detail::be32(b)}
                                                                    : -1);
        struct stat st;
        const std::string journal = h->path + "-journal";
        trace.push_back(::stat(journal.c_str(), &st) == 0 ? int64_t{st.st_size} : -1);
        return detail::waitWhileWriting(std::move(trace), h->seen, h->sinceNs, count,
                                        detail::monotonicNs());
    }

    int16_t take() {
        counterFd = detail::openForHeader(path);
        if (counterFd < 0) return detail::openStatus(errno);
        if (const int16_t st = detail::checkHeaderOf(counterFd); st != kOk) return st;
        // As the first open of the file would: a journal a killed run left is
        // settled, and one that is not the file's is never rolled into it.
        detail::settleFolder(path.substr(0, path.rfind('/')));
        detail::setAsideForeignJournal(path);
        int rc = detail::openDatabase(path, &db, SQLITE_OPEN_READWRITE);
        if (rc != SQLITE_OK) return detail::statusOf(rc, db);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_handler(db, &Held::wait, this);
        rc = detail::exec(db, "BEGIN EXCLUSIVE");
        return rc == SQLITE_OK ? kOk : detail::statusOf(rc, db);
    }
};

FileHold::FileHold() = default;
FileHold::~FileHold() {
    release();
}

int16_t FileHold::take(const std::vector<std::string>& paths) {
    release();
    failedPath_.clear();
    // This process's own read transactions would keep the lock from it.
    btr::endReadRun();
    for (const std::string& p : paths) {
        const ResolvedPath where = resolvePath(p, Missing::StatusOnly);
        if (!where.exists) continue;
        // A second lock of the same file would wait for the first.
        if (std::any_of(held_.begin(), held_.end(),
                        [&](const auto& h) { return h->path == where.path; }))
            continue;
        auto h = std::make_unique<Held>();
        h->path = where.path;
        const int16_t st = h->take();
        detail::endLockWaitShown();
        // A file no program can use (damaged, not ours, unreadable) holds
        // nothing: replacing it is what a restore is for.
        if (st != kOk && st != kBusy) continue;
        if (st != kOk) {
            failedPath_ = where.path;
            release();
            return st;
        }
        held_.push_back(std::move(h));
    }
    return kOk;
}

int FileHold::descriptorOf(const std::string& path) const {
    const std::string resolved = resolvePath(path, Missing::StatusOnly).path;
    for (const auto& h : held_)
        if (h->path == resolved) return h->counterFd;
    return -1;
}

bool FileHold::copyStaged(const std::string& path, const std::string& to) const {
    const int fd = descriptorOf(path);
    return fd >= 0 ? sys::copyStagedFile(fd, to) : sys::copyStagedFile(path, to);
}

bool FileHold::sameBytes(const std::string& path, const std::string& copy) const {
    const int held = descriptorOf(path);
    const int own = held < 0 ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    const int in = held >= 0 ? held : own;
    const int other = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = in >= 0 && other >= 0;
    char a[16 * 1024], b[sizeof a];
    for (off_t at = 0; same;) {
        const ssize_t n = ::pread(in, a, sizeof a, at);
        const ssize_t m = ::pread(other, b, sizeof b, at);
        same = n >= 0 && n == m && std::memcmp(a, b, static_cast<std::size_t>(n)) == 0;
        if (n <= 0) break;
        at += n;
    }
    if (own >= 0) ::close(own);
    if (other >= 0) ::close(other);
    return same;
}

void FileHold::release() {
    held_.clear();
}

}  // namespace btr
