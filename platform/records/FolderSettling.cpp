#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/StoreShared.h"
#include "platform/sys/FolderNames.h"

namespace btr::detail {

namespace {

// ---- What a killed process leaves in a folder ----------------------------
// A process killed inside a transaction leaves its journals, and one killed
// inside a commit over several files may leave the super-journal that names
// them. SQLite settles a journal only when its own file is opened again, and
// never removes a super-journal that no journal names any more; so the first
// open of a file settles the whole folder.

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// SQLite names a super-journal after the main file: "-mj" and nine hex digits.
bool isSuperJournal(const std::string& name) {
    const std::size_t at = name.rfind("-mj");
    if (at == std::string::npos || name.size() - at != 12) return false;
    return name.find_first_not_of("0123456789ABCDEF", at + 3) == std::string::npos;
}

// The temporary file of a create (".<name>.new-<pid>-<n>", perhaps with its
// journal) whose process has ended.
bool isDeadCreateTemp(const std::string& name) {
    if (name.empty() || name.front() != '.') return false;
    const std::size_t at = name.rfind(".new-");
    if (at == std::string::npos) return false;
    const long pid = std::strtol(name.c_str() + at + 5, nullptr, 10);
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
           errno == ESRCH;
}

std::string readWhole(const std::string& path) {
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return out;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Closing any descriptor of a file drops every lock this process holds on
// it, SQLite's among them: a file open here is never opened on the side.
bool openHere(const std::string& db) {
    const auto it = registry().files.find(db);
    return it != registry().files.end() && !it->second.expired();
}

// The write lock SQLite takes on a file (its reserved byte), held through a
// descriptor of its own while a journal beside the file is judged: no writer
// can be inside a transaction meanwhile, nor begin one and start a journal
// that the judgement would read half written. Only for a file not open here.
class WriteLockProbe {
  public:
    explicit WriteLockProbe(const std::string& db) : fd_(::open(db.c_str(), O_RDWR | O_CLOEXEC)) {
        if (fd_ < 0) return;
        struct flock lk {};
        lk.l_type = F_WRLCK;
        lk.l_whence = SEEK_SET;
        lk.l_start = 0x40000001;  // SQLite's reserved byte, past its pending byte
        lk.l_len = 1;
        held_ = ::fcntl(fd_, F_SETLK, &lk) == 0;
    }
    ~WriteLockProbe() {
        if (fd_ >= 0) ::close(fd_);
    }
    WriteLockProbe(const WriteLockProbe&) = delete;
    WriteLockProbe& operator=(const WriteLockProbe&) = delete;
    // False while another process writes the file: its journal is in use.
    bool held() const { return held_; }

  private:
    int fd_;
    bool held_ = false;
};

// SQLite plays any journal named after a file back into that file, so a
// journal copied or left beside the wrong file would overwrite it with
// another file's pages. A journal holds the original image of every page its
// transaction changed, page 1 among them from the commit on: it belongs to
// the file when that image is the file's page 1 but for the counters a commit
// changes. Without page 1 the transaction never reached the file, and its
// journal can only harm it.
bool journalBelongs(const std::string& db, const std::string& journal) {
    const std::string j = readWhole(journal);
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    if (j.size() < 28 || std::memcmp(j.data(), kMagic, 8) != 0) return true;  // SQLite ignores it
    const auto* h = reinterpret_cast<const unsigned char*>(j.data());
    const uint32_t sector = be32(h + 20), pageSize = be32(h + 24);
    if (sector < 512 || pageSize < 512 || pageSize > 65536) return false;
    std::string page1;
    for (std::size_t at = sector; at + 4 + pageSize <= j.size(); at += pageSize + 8) {
        if (be32(h + at) == 1) {
            page1 = j.substr(at + 4, pageSize);
            break;
        }
    }
    if (page1.empty()) return false;
    const std::string file = readWhole(db).substr(0, pageSize);
    if (file.size() != pageSize) return false;
    // Header bytes a commit rewrites: 24 the change counter, 28 the size in
    // pages, 32 the free list, 92 the counter's copy, 96 the library version.
    // Until the commit rewrote page 1 the size is still the journal's; files
    // of one layout differ mostly there and in the counter.
    auto same = [&](std::size_t from, std::size_t to) {
        return file.compare(from, to - from, page1, from, to - from) == 0;
    };
    if (!same(0, 24) || !same(40, 92) || !same(100, pageSize)) return false;
    const auto* f = reinterpret_cast<const unsigned char*>(file.data());
    const auto* p = reinterpret_cast<const unsigned char*>(page1.data());
    const uint32_t before = be32(p + 24), now = be32(f + 24);
    if (now == before) return same(28, 32);
    return now == before + 1;
}

}  // namespace

// Moves a journal that does not belong to its file out of SQLite's sight,
// under a name that keeps it for whoever wants to look.
void setAsideForeignJournal(const std::string& db) {
    const std::string journal = db + "-journal";
    if (!exists(journal) || openHere(db)) return;  // open here: the journal is our own
    // Judged without the lock, a journal that a writer elsewhere had just
    // begun read as foreign, was moved away under it, and its commit failed.
    const WriteLockProbe lock(db);
    if (!lock.held() || !exists(journal) || journalBelongs(db, journal)) return;
    const std::size_t slash = db.rfind('/');
    const std::string aside = db.substr(0, slash + 1) + "." + db.substr(slash + 1) +
                              "-journal.stray-" + std::to_string(::time(nullptr));
    ::rename(journal.c_str(), aside.c_str());
}

namespace {

// A journal whose writer died before its first sync starts with zeros: SQLite
// ignores it, as nothing reached the file, but leaves it where it is. The
// next transaction of the file writes its own journal over it from the start
// without shortening it, so the tail of the old one stays behind; when that
// tail names a super-journal, long gone, a later kill halfway through the
// file's commit reads as a commit that completed, and the file is left torn.
bool journalIgnored(const std::string& journal) {
    const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char first = 0;
    const bool zero = ::pread(fd, &first, 1, 0) != 1 || first == 0;
    ::close(fd);
    return zero;
}

// Opens a file of ours the way any reader does, so that SQLite rolls its hot
// journal back or deletes the journal of a transaction that committed, and
// removes a journal it ignores. False when a live writer holds the file: its
// journal is in use.
bool settleJournal(const std::string& db) {
    // A file open here had its journal settled when it opened, and one in
    // this process's transaction is in use.
    if (openHere(db)) return false;
    if (checkHeader(db) != kOk) return true;
    setAsideForeignJournal(db);
    sqlite3* c = nullptr;
    bool idle = false;
    if (openDatabase(db, &c, SQLITE_OPEN_READWRITE) == SQLITE_OK) {
        sqlite3_busy_timeout(c, 0);
        idle = exec(c, "BEGIN IMMEDIATE") == SQLITE_OK;
        // With the write lock held no writer is inside a transaction, and a
        // hot journal has been played back: what is left is ignored.
        const std::string journal = db + "-journal";
        if (idle && journalIgnored(journal)) ::unlink(journal.c_str());
        if (idle) exec(c, "ROLLBACK");
    }
    sqlite3_close(c);
    return idle;
}

// Whether a name is one that settling may have to act on, now or once its
// process has ended: a journal, a super-journal or a create's temporary file.
bool mayNeedSettling(const std::string& name) {
    return endsWith(name, "-journal") || isSuperJournal(name) ||
           (!name.empty() && name.front() == '.' && name.find(".new-") != std::string::npos);
}

}  // namespace

void settleFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (!sys::folderNames(folder, names) ||
        std::none_of(names.begin(), names.end(), mayNeedSettling))
        return;
    const std::string prefix = folder + "/";
    for (const std::string& name : names) {
        if (isDeadCreateTemp(name)) {
            ::unlink((prefix + name).c_str());
        } else if (endsWith(name, "-journal")) {
            settleJournal(prefix + name.substr(0, name.size() - 8));
        }
    }
    // A super-journal stays while a journal still names it: that journal's
    // file must yet be rolled back, and only the super-journal says so.
    for (const std::string& name : names) {
        if (!isSuperJournal(name)) continue;
        const std::string super = prefix + name;
        const std::string children = readWhole(super);
        bool needed = false;
        // It names the journals, by full path, wherever their files lie.
        for (std::size_t from = 0; from < children.size() && !needed;) {
            std::size_t end = children.find('\0', from);
            if (end == std::string::npos) end = children.size();
            const std::string journal = children.substr(from, end - from);
            from = end + 1;
            if (!endsWith(journal, "-journal") || !exists(journal)) continue;
            if (!settleJournal(journal.substr(0, journal.size() - 8)))
                needed = true;  // its writer lives
            if (exists(journal) && readWhole(journal).find(name) != std::string::npos)
                needed = true;
        }
        if (!needed) ::unlink(super.c_str());
    }
}

}  // namespace btr::detail
