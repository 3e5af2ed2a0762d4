#include "platform/records/RecordStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "platform/records/RecordManager.h"
#include "platform/sys/FileStamp.h"
#include "platform/sys/Paths.h"

// Layout of a record file:
//   btr_file(id = 1, spec, owner, next_seq)  the create specification as given
//   btr_rec(id, data, k0, s0, k1, s1, ...)   one row per record; id is the
//                                            insertion order, kN the image of
//                                            key N, sN its duplicate sequence
//   UNIQUE INDEX btr_keyN ON btr_rec(kN, sN)
// A unique key always has sequence 0, so its index refuses a second value;
// a duplicate key takes the file's next sequence number whenever it acquires
// a value, so duplicates come back in the order they acquired it.

namespace btr::detail {
namespace {

constexpr uint32_t kApplicationId = 0x4C475842;  // identifies our files
int gBusyTimeoutMs = kDefaultBusyTimeoutMs;
bool gSyncWrites = true;

// The files written while a job defers its syncs, for its one sync at the end.
struct Deferral {
    bool on = false;
    std::set<std::string> written;
};
Deferral& deferral() {
    static auto* d = new Deferral;
    return *d;
}

const char* syncPragma() {
    return gSyncWrites && !deferral().on ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF";
}

// Every connection would begin its page cache with a block of twenty pages
// made at once, and a start opens several files side by side: each block
// cost the start its page faults before a page was read. Pages are made as
// they are read instead. SQLite takes the setting only before its first use.
// A connection is used by one thread only (the program reads and writes its
// records on the thread of its windows): the lock SQLite would take around
// every call, each column of each row read, guards nothing.
int openDatabase(const std::string& path, sqlite3** db, int flags) {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    (void)configured;
    return sqlite3_open_v2(path.c_str(), db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
}

void noteWritten(const std::string& path) {
    if (deferral().on) deferral().written.insert(path);
}

int16_t statusOf(int rc, sqlite3* db) {
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return kOk;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return kBusy;
        case SQLITE_FULL:
            return kDiskFull;
        case SQLITE_CONSTRAINT:
            return kDuplicateKey;
        case SQLITE_NOTADB:
            return kNotOurFile;
        case SQLITE_READONLY:
            return kReadOnly;
        case SQLITE_IOERR: {
            const int e = db != nullptr ? sqlite3_system_errno(db) : 0;
            return (e == ENOSPC || e == EFBIG || e == EDQUOT) ? kDiskFull : kIoError;
        }
        default:
            return kIoError;
    }
}

int16_t errnoStatus(int e) {
    return (e == ENOSPC || e == EDQUOT) ? kDiskFull : kIoError;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string col(char letter, std::size_t key) {
    return letter + std::to_string(key);
}

struct Registry {
    std::map<std::string, std::weak_ptr<FileHandle>> files;
};
Registry& registry() {
    static auto* r = new Registry;  // outlives every static PosBlock
    return *r;
}

struct TxState {
    bool active = false;
    std::shared_ptr<FileHandle> main;  // its connection carries the transaction
    std::vector<std::shared_ptr<FileHandle>> members;
    int attachSerial = 0;
    int16_t doomed = kOk;  // SQLite rolled the transaction back on an error
};
TxState& tx() {
    static auto* t = new TxState;
    return *t;
}

// Outside a read transaction SQLite takes and drops the file lock, looks for a
// hot journal and re-reads the header on every statement. A read run keeps one
// read transaction per file across the reads of one user action instead. It
// holds off writers in other processes, so the front end ends it before it
// waits for anything, and a run older than kReadRunNs ends at its next read:
// a writer elsewhere waits at most that long, well inside its busy timeout.
struct ReadRun {
    bool enabled = false;
    std::vector<FileHandle*> holding;
    int64_t startedNs = 0;
};
ReadRun& readRun() {
    static auto* r = new ReadRun;
    return *r;
}
constexpr int64_t kReadRunNs = 50'000'000;

// First 100 bytes of a database in rollback-journal mode with our identifier,
// read through a descriptor of the file.
int16_t checkHeaderOf(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return kIoError;
    if (!S_ISREG(st.st_mode)) return kNotOurFile;
    unsigned char h[100];
    if (::pread(fd, h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) return kNotOurFile;
    if (std::memcmp(h, "SQLite format 3", 16) != 0) return kNotOurFile;
    if (h[18] != 1 || h[19] != 1) return kNotOurFile;
    const uint32_t appId = (uint32_t{h[68]} << 24) | (uint32_t{h[69]} << 16) |
                           (uint32_t{h[70]} << 8) | uint32_t{h[71]};
    return appId == kApplicationId ? kOk : kNotOurFile;
}

// Not blocking: a name that turns out a pipe must not hold the open up.
int openForHeader(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

int16_t checkHeader(const std::string& path) {
    const int fd = openForHeader(path);
    if (fd < 0) return errno == ENOENT ? kFileNotFound : kIoError;
    const int16_t status = checkHeaderOf(fd);
    ::close(fd);
    return status;
}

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

// Rewrites page 1 as it is, first in the transaction, so that every journal
// of ours holds the file's page 1 before any other page: the proof that the
// journal belongs to the file (see journalBelongs).
int journalPageOne(sqlite3* db, const std::string& schema) {
    const std::string sql = "PRAGMA \"" + schema + "\".user_version = 1";
    return exec(db, sql.c_str());
}

uint32_t be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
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

// Opens a file of ours the way any reader does, so that SQLite rolls its hot
// journal back or deletes the journal of a transaction that committed. False
// when a live writer holds the file: its journal is in use.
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

// Folders last listed with nothing in them to settle, with their stamps as
// they stood before the listing. Whatever is left in a folder later makes,
// removes or renames a name there, which moves the folder's times: while
// the stamp stays, the folder needs no listing (see sys::stampSettled).
std::map<std::string, sys::FileStamp>& settledFolders() {
    static auto* settled = new std::map<std::string, sys::FileStamp>;
    return *settled;
}

void settleFolder(const std::string& folder) {
    const timespec before = sys::clockBeforeStat();
    struct stat dir;
    const bool stamped = ::stat(folder.c_str(), &dir) == 0;
    auto& settled = settledFolders();
    if (const auto it = settled.find(folder); it != settled.end()) {
        if (stamped && it->second == sys::stampOf(dir)) return;
        settled.erase(it);
    }
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
        ::closedir(d);
    }
    if (stamped && sys::stampSettled(dir, before) &&
        std::none_of(names.begin(), names.end(), mayNeedSettling))
        settled[folder] = sys::stampOf(dir);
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
        for (std::size_t from = 0; from < children.size() && !needed;) {
            std::size_t end = children.find('\0', from);
            if (end == std::string::npos) end = children.size();
            const std::string child = children.substr(from, end - from);
            from = end + 1;
            const std::string journal = child + "-journal";
            if (child.empty() || !exists(journal)) continue;
            if (!settleJournal(child)) needed = true;  // its writer lives
            if (exists(journal) && readWhole(journal).find(super) != std::string::npos)
                needed = true;
        }
        if (!needed) ::unlink(super.c_str());
    }
}

// A file as it stood when its pages were last known sound.
using FileIdentity = sys::FileStamp;

std::map<std::string, FileIdentity>& checkedFiles() {
    static auto* checked = new std::map<std::string, FileIdentity>;
    return *checked;
}

uint64_t gFullPageChecks = 0;

// ---- What earlier runs knew of their files -------------------------------
// A run that closes a file it knows sound notes how the file stood then: its
// identity and SQLite's change counter. The next run that finds the file
// standing so skips the page check; any difference, a file the note does
// not name, or a note that cannot be read means the check. The note is a
// record of its own, never the record files: writing it cannot harm them,
// and a note lost or cut short costs one check.
//
// Each line: the eight numbers, the path's length, ':' and the path; the
// last line "end" and a checksum of everything before it, so that a note cut
// short or mixed from two writers reads as none.

struct CheckNote {
    FileIdentity identity{};
    uint32_t counter = 0;
    bool operator==(const CheckNote&) const = default;
};

struct CheckNotes {
    std::string folder;  // "" keeps none
    bool loaded = false;
    std::map<std::string, CheckNote> byPath;
};
CheckNotes& checkNotes() {
    static auto* n = new CheckNotes;
    return *n;
}

constexpr const char* kCheckNoteName = "checked-files";
constexpr const char* kCheckNoteHeader = "ledgrix checked files 1\n";

uint64_t fnv1a(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// The folder of the note, opened without following a link: a folder planted
// as a link would have the note read and written wherever it points.
int openNoteFolder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::map<std::string, CheckNote> parseNotes(const std::string& text) {
    std::map<std::string, CheckNote> notes;
    const std::size_t header = std::strlen(kCheckNoteHeader);
    const std::size_t end = text.rfind("end ");
    if (text.compare(0, header, kCheckNoteHeader) != 0 || end == std::string::npos ||
        text.back() != '\n')
        return notes;
    char* stop = nullptr;
    const uint64_t sum = std::strtoull(text.c_str() + end + 4, &stop, 16);
    if (*stop != '\n' || sum != fnv1a(std::string_view(text).substr(0, end))) return notes;
    std::map<std::string, CheckNote> read;
    for (std::size_t at = header; at < end;) {
        CheckNote n;
        const char* p = text.c_str() + at;
        char* q = nullptr;
        for (int64_t& v : n.identity) {
            v = std::strtoll(p, &q, 10);
            if (q == p || *q != ' ') return notes;
            p = q + 1;
        }
        n.counter = static_cast<uint32_t>(std::strtoul(p, &q, 10));
        if (q == p || *q != ' ') return notes;
        p = q + 1;
        const std::size_t length = std::strtoul(p, &q, 10);
        if (q == p || *q != ':') return notes;
        const std::size_t from = static_cast<std::size_t>(q + 1 - text.c_str());
        if (from + length >= end || text[from + length] != '\n') return notes;
        read[text.substr(from, length)] = n;
        at = from + length + 1;
    }
    return read;
}

std::map<std::string, CheckNote> readNotes(const std::string& folder) {
    const int dir = openNoteFolder(folder);
    if (dir < 0) return {};
    const int fd = ::openat(dir, kCheckNoteName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    ::close(dir);
    if (fd < 0) return {};
    std::string text;
    char buf[8192];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return parseNotes(text);
}

CheckNotes& loadedNotes() {
    CheckNotes& n = checkNotes();
    if (!n.loaded && !n.folder.empty()) n.byPath = readNotes(n.folder);
    n.loaded = true;
    return n;
}

// Written beside and renamed over the note; not synced, as a note lost in a
// power cut costs only checks. A note whose file changed or went since is
// left out, so that the note never outgrows the files in use.
void writeNotes(CheckNotes& n) {
    std::map<std::string, CheckNote> all = readNotes(n.folder);
    for (const auto& [path, note] : n.byPath) all[path] = note;
    std::string text = kCheckNoteHeader;
    for (const auto& [path, note] : all) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || sys::stampOf(st) != note.identity) continue;
        for (const int64_t v : note.identity) text += std::to_string(v) + ' ';
        text +=
            std::to_string(note.counter) + ' ' + std::to_string(path.size()) + ':' + path + '\n';
    }
    char sum[32];
    std::snprintf(sum, sizeof sum, "end %016llx\n", static_cast<unsigned long long>(fnv1a(text)));
    text += sum;
    const int dir = openNoteFolder(n.folder);
    if (dir < 0) return;
    const std::string temp = std::string(kCheckNoteName) + ".new-" + std::to_string(::getpid());
    ::unlinkat(dir, temp.c_str(), 0);
    const int fd =
        ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    for (std::size_t at = 0; ok && at < text.size();) {
        const ssize_t w = ::write(fd, text.data() + at, text.size() - at);
        ok = w > 0;
        if (ok) at += static_cast<std::size_t>(w);
    }
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok) ok = ::renameat(dir, temp.c_str(), dir, kCheckNoteName) == 0;
    if (!ok && fd >= 0) ::unlinkat(dir, temp.c_str(), 0);
    ::close(dir);
}

std::string scanSql(const std::string& table, std::size_t key, Scan how) {
    const std::string k = col('k', key), s = col('s', key);
    std::string where;
    bool descending = false;
    switch (how) {
        case Scan::First:
            break;
        case Scan::Ge:
            where = k + " >= ?1";
            break;
        case Scan::Gt:
            where = k + " > ?1";
            break;
        case Scan::After:
            where = "(" + k + ", " + s + ") > (?1, ?2)";
            break;
        case Scan::Last:
            descending = true;
            break;
        case Scan::Le:
            where = k + " <= ?1";
            descending = true;
            break;
        case Scan::Lt:
            where = k + " < ?1";
            descending = true;
            break;
        case Scan::Before:
            where = "(" + k + ", " + s + ") < (?1, ?2)";
            descending = true;
            break;
    }
    const char* dir = descending ? " DESC" : "";
    std::string sql = "SELECT id, data, " + k + ", " + s + " FROM " + table;
    if (!where.empty()) sql += " WHERE " + where;
    sql += " ORDER BY " + k + dir + ", " + s + dir + " LIMIT ?3";
    return sql;
}

bool scanUsesImage(Scan how) {
    return how != Scan::First && how != Scan::Last;
}
bool scanUsesSeq(Scan how) {
    return how == Scan::After || how == Scan::Before;
}

void assignBlob(std::string& to, sqlite3_stmt* s, int column) {
    const void* p = sqlite3_column_blob(s, column);
    to.assign(p != nullptr ? static_cast<const char*>(p) : "",
              static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

std::string blobOf(sqlite3_stmt* s, int column) {
    const void* p = sqlite3_column_blob(s, column);
    const int n = sqlite3_column_bytes(s, column);
    return p != nullptr ? std::string(static_cast<const char*>(p), n) : std::string();
}

}  // namespace

// Prepared statements of one file on one connection, under one schema name
// ("main" on the file's own connection, "tN" when attached to another).
enum GlobalStmt {
    kStmtInsert,
    kStmtUpdate,
    kStmtSelectForUpdate,
    kStmtDelete,
    kStmtStepFirst,
    kStmtGetSeq,
    kStmtSetSeq,
    kStmtSetOwner,
    kGlobalStmtCount
};
constexpr int kScanKinds = 8;

class Statements {
  public:
    Statements(sqlite3* db, std::string schema, const FileSpec& spec)
        : db_(db),
          schema_(std::move(schema)),
          spec_(spec),
          global_(kGlobalStmtCount, nullptr),
          scans_(spec.keys.size() * kScanKinds, nullptr) {}
    ~Statements() {
        for (auto* s : global_) sqlite3_finalize(s);
        for (auto* s : scans_) sqlite3_finalize(s);
    }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;

    sqlite3* db() const { return db_; }
    const std::string& schema() const { return schema_; }

    sqlite3_stmt* global(GlobalStmt id, int& rc) {
        if (global_[id] == nullptr) rc = prepare(globalSql(id), global_[id]);
        return global_[id];
    }
    sqlite3_stmt* scan(std::size_t key, Scan how, int& rc) {
        sqlite3_stmt*& slot = scans_[key * kScanKinds + static_cast<int>(how)];
        if (slot == nullptr) rc = prepare(scanSql(table("btr_rec"), key, how), slot);
        return slot;
    }

  private:
    std::string table(const char* name) const { return "\"" + schema_ + "\"." + name; }

    int prepare(const std::string& sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr);
    }

    std::string globalSql(GlobalStmt id) const {
        const std::size_t n = spec_.keys.size();
        switch (id) {
            case kStmtInsert: {
                std::string cols = "data", vals = "?1";
                for (std::size_t k = 0; k < n; ++k) {
                    cols += ", " + col('k', k) + ", " + col('s', k);
                    vals += ", ?" + std::to_string(2 + 2 * k) + ", ?" + std::to_string(3 + 2 * k);
                }
                return "INSERT INTO " + table("btr_rec") + "(" + cols + ") VALUES(" + vals + ")";
            }
            case kStmtUpdate: {
                std::string sets = "data = ?1";
                for (std::size_t k = 0; k < n; ++k) {
                    sets += ", " + col('k', k) + " = ?" + std::to_string(2 + 2 * k) + ", " +
                            col('s', k) + " = ?" + std::to_string(3 + 2 * k);
                }
                return "UPDATE " + table("btr_rec") + " SET " + sets + " WHERE id = ?" +
                       std::to_string(2 + 2 * n);
            }
            case kStmtSelectForUpdate: {
                std::string cols = "data";
                for (std::size_t k = 0; k < n; ++k) cols += ", " + col('s', k);
                return "SELECT " + cols + " FROM " + table("btr_rec") + " WHERE id = ?1";
            }
            case kStmtDelete:
                return "DELETE FROM " + table("btr_rec") + " WHERE id = ?1";
            case kStmtStepFirst:
                return "SELECT id, data FROM " + table("btr_rec") + " ORDER BY id LIMIT 1";
            case kStmtGetSeq:
                return "SELECT next_seq FROM " + table("btr_file") + " WHERE id = 1";
            case kStmtSetSeq:
                return "UPDATE " + table("btr_file") + " SET next_seq = ?1 WHERE id = 1";
            case kStmtSetOwner:
                return "UPDATE " + table("btr_file") + " SET owner = ?1 WHERE id = 1";
            case kGlobalStmtCount:
                break;
        }
        return {};
    }

    sqlite3* db_;
    std::string schema_;
    const FileSpec& spec_;
    std::vector<sqlite3_stmt*> global_;
    std::vector<sqlite3_stmt*> scans_;
};

namespace {

void bindBlob(sqlite3_stmt* s, int index, const std::string& bytes) {
    sqlite3_bind_blob(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

// One run of one of a file's prepared statements: fetching it, binding,
// stepping and turning a failure into a status are written here once. The
// statement is reset when the run ends, so that none keeps a lock. A
// statement that could not be prepared binds nothing, and its steps fail
// with the status of the preparation.
class StatementRun {
  public:
    StatementRun(Statements& st, GlobalStmt id) : db_(st.db()) { s_ = st.global(id, rc_); }
    StatementRun(Statements& st, std::size_t key, Scan how) : db_(st.db()) {
        s_ = st.scan(key, how, rc_);
    }
    ~StatementRun() {
        if (s_ != nullptr) sqlite3_reset(s_);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    bool ready() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }
    StatementRun& blob(int index, const std::string& bytes) {
        if (s_ != nullptr) bindBlob(s_, index, bytes);
        return *this;
    }
    StatementRun& int64(int index, int64_t value) {
        if (s_ != nullptr) sqlite3_bind_int64(s_, index, value);
        return *this;
    }
    // Steps once and answers the result code (SQLITE_ROW while rows come).
    int step() {
        if (s_ != nullptr) rc_ = sqlite3_step(s_);
        return rc_;
    }
    // The status of the last step, or of the preparation.
    int16_t status() const { return statusOf(rc_, db_); }
    // Runs a statement that gives no row: kOk once it has run to its end.
    int16_t toEnd() { return step() == SQLITE_DONE ? kOk : status(); }

  private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_OK;
};

}  // namespace

FileHandle::~FileHandle() {
    if (reading_) std::erase(readRun().holding, this);
    attached_.reset();
    own_.reset();
    const bool closed = db_ == nullptr || sqlite3_close(db_) == SQLITE_OK;
    if (closed) noteCleanClose();
    if (counterFd_ >= 0) ::close(counterFd_);
    auto& files = registry().files;
    auto it = files.find(path_);
    if (it != files.end() && it->second.expired()) files.erase(it);
}

namespace {

// Each opening's generations start past every earlier opening's, so that a
// generation names one state of one opening for the whole run.
uint64_t firstGeneration() {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(uint64_t{1} << 32) + (uint64_t{1} << 32);
}

}  // namespace

int16_t FileHandle::acquire(const std::string& path, std::shared_ptr<FileHandle>& out) {
    auto& files = registry().files;
    if (auto it = files.find(path); it != files.end()) {
        if (auto existing = it->second.lock()) {
            out = existing;
            return kOk;
        }
    }
    // The descriptor that reads the header stays open to read the commit
    // counter: one open of the file instead of two.
    const int fd = openForHeader(path);
    if (fd < 0) return errno == ENOENT ? kFileNotFound : kIoError;
    std::shared_ptr<FileHandle> handle(new FileHandle);
    handle->path_ = path;
    handle->counterFd_ = fd;
    if (int16_t st = checkHeaderOf(fd); st != kOk) return st;
    settleFolder(path.substr(0, path.rfind('/')));
    setAsideForeignJournal(path);
    handle->generation_ = firstGeneration();
    if (int16_t st = handle->openConnection(); st != kOk) return st;
    if (int16_t st = handle->load(); st != kOk) return st;
    files[path] = handle;
    out = std::move(handle);
    return kOk;
}

uint32_t FileHandle::commitCounter() const {
    if (reading_ && runCounterKnown_) return runCounter_;
    uint32_t counter = 0;
    return counterOnDisk(counter) ? counter : 0;
}

int16_t FileHandle::openConnection() {
    const int rc = openDatabase(path_, &db_, SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK) return statusOf(rc, db_);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &FileHandle::waitForLock, this);
    return kOk;
}

// The schema, the key layout and the page check are read under one read
// transaction: each statement outside one took and dropped the file's lock,
// looked for a journal and read the header again. The safety level can only
// be set outside a transaction, and once the schema is known it reads nothing.
int16_t FileHandle::load() {
    exec(db_, "BEGIN");
    // A statement that needs the schema reads it under a lock of its own,
    // taken and dropped, unless the transaction has begun: reading a header
    // value begins it without the schema.
    exec(db_, "PRAGMA application_id");
    const std::string cache = "PRAGMA cache_size = -" + std::to_string(kPageCacheKiB);
    exec(db_, cache.c_str());
    const int16_t st = loadSpec();
    if (!sqlite3_get_autocommit(db_)) exec(db_, "COMMIT");
    exec(db_, syncPragma());
    return st;
}

int16_t FileHandle::loadSpec() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT spec, owner FROM main.btr_file WHERE id = 1", -1, &s,
                                nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        return (rc & 0xFF) == SQLITE_ERROR ? kNotOurFile : statusOf(rc, db_);
    }
    rc = sqlite3_step(s);
    std::string spec, owner;
    if (rc == SQLITE_ROW) {
        spec = blobOf(s, 0);
        owner = blobOf(s, 1);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? kNotOurFile : statusOf(rc, db_);
    if (parseFileSpec(reinterpret_cast<const uint8_t*>(spec.data()),
                      static_cast<uint32_t>(spec.size()), spec_) != kOk)
        return kNotOurFile;
    owner_ = owner;

    // A file cut short (a partial copy) must not pass for an empty one.
    sqlite3_int64 pages = 0, pageSize = 0;
    for (auto [sql, target] :
         {std::pair{"PRAGMA page_count", &pages}, std::pair{"PRAGMA page_size", &pageSize}}) {
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            *target = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0 || st.st_size < pages * pageSize) return kIoError;
    if (int16_t s = checkPages(st); s != kOk) return s;

    own_ = std::make_unique<Statements>(db_, "main", spec_);
    // Every key must have its columns, as a scan of the last key reads them;
    // the schema tells without a statement made for it.
    const std::size_t last = spec_.keys.size() - 1;
    for (const std::string& column :
         {std::string("id"), std::string("data"), col('k', last), col('s', last)}) {
        rc = sqlite3_table_column_metadata(db_, "main", "btr_rec", column.c_str(), nullptr, nullptr,
                                           nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return (rc & 0xFF) == SQLITE_ERROR ? kNotOurFile : statusOf(rc, db_);
    }
    return kOk;
}

// A damaged page must be found when the file opens, not by a save halfway
// through. quick_check reads every page once (about 10 ms a megabyte); a file
// this process has checked, or made, and that has not changed since but by
// this process's own commits is not read again, nor one that stands as a
// run that closed it cleanly noted it (see CheckNote).
int16_t FileHandle::checkPages(const struct ::stat& st) {
    auto* checked = &checkedFiles();
    const FileIdentity identity = sys::stampOf(st);
    if (auto it = checked->find(path_); it != checked->end() && it->second == identity) return kOk;
    CheckNotes& notes = loadedNotes();
    if (auto it = notes.byPath.find(path_); it != notes.byPath.end()) {
        CheckNote now{identity, 0};
        if (counterOnDisk(now.counter) && it->second == now) {
            (*checked)[path_] = identity;
            return kOk;
        }
        notes.byPath.erase(it);
    }
    ++gFullPageChecks;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &s, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return kBusy;
    if (rc != SQLITE_ROW || verdict != "ok") return kIoError;
    (*checked)[path_] = identity;
    return kOk;
}

// A file closed as this process knows it sound is noted so for the next run.
void FileHandle::noteCleanClose() {
    CheckNotes& notes = checkNotes();
    if (notes.folder.empty()) return;
    const auto it = checkedFiles().find(path_);
    struct stat st;
    CheckNote note;
    // Only a note of a settled file tells every later change (see stampSettled).
    const timespec before = sys::clockBeforeStat();
    if (it == checkedFiles().end() || ::stat(path_.c_str(), &st) != 0 ||
        !sys::stampSettled(st, before) || (note.identity = sys::stampOf(st)) != it->second ||
        !counterOnDisk(note.counter))
        return;
    // A file read and left as it was noted needs no new note.
    CheckNote& noted = loadedNotes().byPath[path_];
    if (noted == note) return;
    noted = note;
    writeNotes(notes);
}

// A file whose pages were sound before this process's own write stays known
// sound after it: only that write changed it. It is so when the file stood
// as checked once the write lock was held (no other process can commit
// then), and the commit moved the change counter by exactly one, read after
// the file's new state: any other commit, before or after that look, shows.
void FileHandle::noteStateBeforeWrite() {
    struct stat st;
    const auto& checked = checkedFiles();
    const auto it = checked.find(path_);
    soundBeforeWrite_ = it != checked.end() && ::stat(path_.c_str(), &st) == 0 &&
                        it->second == sys::stampOf(st) && counterOnDisk(counterBeforeWrite_);
}

void FileHandle::noteOwnCommit() {
    if (!soundBeforeWrite_) return;
    soundBeforeWrite_ = false;
    struct stat st;
    uint32_t counter = 0;
    if (::stat(path_.c_str(), &st) == 0 && counterOnDisk(counter) &&
        counter == counterBeforeWrite_ + 1)
        checkedFiles()[path_] = sys::stampOf(st);
}

// SQLite's busy handler. Another writer is waited for as long as it writes:
// the wait ends with kBusy only once the files of this connection have shown
// no commit and no growth of a journal for the busy timeout. A fixed limit
// failed a save behind another program's long one, and, with many programs
// adding at once, the one that kept losing the race for the lock.
int FileHandle::waitForLock(void* self, int count) {
    auto* h = static_cast<FileHandle*>(self);
    const int64_t now = monotonicNs();
    std::vector<int64_t> trace;
    auto traceOf = [&trace](const FileHandle& f) {
        uint32_t counter = 0;
        trace.push_back(f.counterOnDisk(counter) ? int64_t{counter} : -1);
        struct stat st;
        const std::string journal = f.path_ + "-journal";
        trace.push_back(::stat(journal.c_str(), &st) == 0 ? int64_t{st.st_size} : -1);
    };
    traceOf(*h);
    const TxState& t = tx();
    if (t.main.get() == h)
        for (const auto& m : t.members)
            if (m.get() != h) traceOf(*m);
    if (count == 0 || trace != h->busyTrace_) {
        h->busyTrace_ = std::move(trace);
        h->busySinceNs_ = now;
    }
    const int64_t left = int64_t{gBusyTimeoutMs} * 1'000'000 - (now - h->busySinceNs_);
    if (left <= 0) return 0;
    // Short naps: a lock held for a moment is taken soon after it goes.
    const int64_t napNs = std::min<int64_t>({int64_t{count + 1} * 1'000'000, 10'000'000, left});
    const timespec nap{0, static_cast<long>(napNs)};
    ::nanosleep(&nap, nullptr);
    return 1;
}

bool FileHandle::counterOnDisk(uint32_t& counter) const {
    unsigned char b[4] = {};
    if (counterFd_ < 0 || ::pread(counterFd_, b, sizeof b, 24) != 4) return false;
    counter = be32(b);
    return true;
}

Statements& FileHandle::reader() {
    return attached_ ? *attached_ : *own_;
}
Statements& FileHandle::writer() {
    return reader();
}

void FileHandle::holdRead() {
    ReadRun& run = readRun();
    // A file in the open write transaction is read on that transaction's
    // connection. Another file's reads may still share a read transaction:
    // it is dropped when the file joins (enlist), before it could keep the
    // commit from its exclusive lock.
    if (!run.enabled || enlisted_) return;
    const int64_t now = monotonicNs();
    if (!run.holding.empty() && now - run.startedNs > kReadRunNs) endReadRun();
    if (reading_ || exec(db_, "BEGIN") != SQLITE_OK) return;
    if (run.holding.empty()) run.startedNs = now;
    run.holding.push_back(this);
    reading_ = true;
    runCounterKnown_ = false;
}

void FileHandle::endRead() {
    if (!reading_) return;
    reading_ = false;
    if (!sqlite3_get_autocommit(db_)) exec(db_, "COMMIT");
}

int16_t FileHandle::scan(int key, Scan how, const std::string& image, int64_t seq, int limit,
                         std::vector<Row>& rows) {
    holdRead();
    StatementRun run(reader(), static_cast<std::size_t>(key), how);
    if (!run.ready()) return run.status();
    if (scanUsesImage(how)) run.blob(1, image);
    if (scanUsesSeq(how)) run.int64(2, seq);
    run.int64(3, limit);
    sqlite3_stmt* s = run.get();
    // The rows' buffers are used again: a cursor scans into the same vector.
    std::size_t n = 0;
    int rc = SQLITE_OK;
    while ((rc = run.step()) == SQLITE_ROW) {
        if (n == rows.size()) rows.emplace_back();
        Row& r = rows[n++];
        r.id = sqlite3_column_int64(s, 0);
        assignBlob(r.data, s, 1);
        assignBlob(r.image, s, 2);
        r.seq = sqlite3_column_int64(s, 3);
    }
    rows.resize(n);
    if (reading_ && !runCounterKnown_ && rc == SQLITE_DONE) {
        runCounter_ = commitCounter();
        runCounterKnown_ = true;
    }
    return rc == SQLITE_DONE ? kOk : run.status();
}

int16_t FileHandle::stepFirst(Row& row) {
    holdRead();
    StatementRun run(reader(), kStmtStepFirst);
    const int rc = run.step();
    if (rc == SQLITE_DONE) return kEndOfFile;
    if (rc != SQLITE_ROW) return run.status();
    sqlite3_stmt* s = run.get();
    row.id = sqlite3_column_int64(s, 0);
    row.data = blobOf(s, 1);
    return kOk;
}

int16_t FileHandle::nextSequence(int64_t& seq) {
    if (!sequenceLoaded_) {
        StatementRun run(writer(), kStmtGetSeq);
        const int rc = run.step();
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? kIoError : run.status();
        nextSeq_ = sqlite3_column_int64(run.get(), 0);
        sequenceLoaded_ = true;
    }
    seq = nextSeq_++;
    sequenceDirty_ = true;
    return kOk;
}

int16_t FileHandle::flushSequence() {
    if (!sequenceDirty_) return kOk;
    StatementRun run(writer(), kStmtSetSeq);
    if (int16_t e = run.int64(1, nextSeq_).toEnd(); e != kOk) return e;
    sequenceDirty_ = false;
    return kOk;
}

template <class Body>
int16_t FileHandle::runWrite(Body&& body, bool joinTransaction) {
    ++generation_;
    TxState& t = tx();
    if (t.active && (joinTransaction || enlisted_)) {
        if (t.doomed != kOk) return t.doomed;
        if (int16_t st = enlist(); st != kOk) return st;
        const int16_t st = body();
        if (st != kOk && t.main && sqlite3_get_autocommit(t.main->db_)) t.doomed = st;
        return st;
    }
    endReadRun();
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = journalPageOne(db_, "main");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        return statusOf(rc, db_);
    }
    noteStateBeforeWrite();
    int16_t st = body();
    if (st == kOk) st = flushSequence();
    if (st == kOk) {
        rc = exec(db_, "COMMIT");
        if (rc != SQLITE_OK) st = statusOf(rc, db_);
    }
    if (st == kOk) noteOwnCommit();
    noteWritten(path_);
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    sequenceLoaded_ = false;
    sequenceDirty_ = false;
    return st;
}

int16_t FileHandle::insert(const std::string& record, int key, int64_t& id, std::string& image,
                           int64_t& seq) {
    return runWrite([&]() -> int16_t {
        const auto* bytes = reinterpret_cast<const uint8_t*>(record.data());
        Statements& st = writer();
        StatementRun run(st, kStmtInsert);
        if (!run.ready()) return run.status();
        run.blob(1, record);
        int64_t newSeq = -1;
        std::vector<std::string> images(spec_.keys.size());
        for (std::size_t k = 0; k < spec_.keys.size(); ++k) {
            const KeyDef& def = spec_.keys[k];
            images[k] = keyImageOf(def, reinterpret_cast<const uint8_t*>(
                                            keyValueOf(def, bytes, record.size()).data()));
            int64_t keySeq = 0;
            if (def.duplicates) {
                if (newSeq < 0) {
                    if (int16_t e = nextSequence(newSeq); e != kOk) return e;
                }
                keySeq = newSeq;
            }
            run.blob(static_cast<int>(2 + 2 * k), images[k]);
            run.int64(static_cast<int>(3 + 2 * k), keySeq);
            if (static_cast<int>(k) == key) seq = keySeq;
        }
        if (int16_t e = run.toEnd(); e != kOk) return e;
        id = sqlite3_last_insert_rowid(st.db());
        image = images[static_cast<std::size_t>(key)];
        return kOk;
    });
}

int16_t FileHandle::update(int64_t id, const std::string& record, int key, std::string& image,
                           int64_t& seq) {
    return runWrite([&]() -> int16_t {
        Statements& st = writer();
        const std::size_t n = spec_.keys.size();
        std::string oldData;
        std::vector<int64_t> seqs(n);
        {
            StatementRun run(st, kStmtSelectForUpdate);
            const int rc = run.int64(1, id).step();
            if (rc == SQLITE_DONE) return kInvalidPositioning;  // gone under us
            if (rc != SQLITE_ROW) return run.status();
            oldData = blobOf(run.get(), 0);
            for (std::size_t k = 0; k < n; ++k)
                seqs[k] = sqlite3_column_int64(run.get(), static_cast<int>(1 + k));
        }
        const auto* oldBytes = reinterpret_cast<const uint8_t*>(oldData.data());
        const auto* newBytes = reinterpret_cast<const uint8_t*>(record.data());
        std::vector<std::string> images(n);
        int64_t newSeq = -1;
        for (std::size_t k = 0; k < n; ++k) {
            const KeyDef& def = spec_.keys[k];
            const std::string oldValue = keyValueOf(def, oldBytes, oldData.size());
            const std::string newValue = keyValueOf(def, newBytes, record.size());
            images[k] = keyImageOf(def, reinterpret_cast<const uint8_t*>(newValue.data()));
            if (oldValue == newValue) continue;
            if (!def.modifiable) return kKeyNotModifiable;
            if (def.duplicates) {
                // A new value puts the record after the duplicates already there.
                if (newSeq < 0) {
                    if (int16_t e = nextSequence(newSeq); e != kOk) return e;
                }
                seqs[k] = newSeq;
            }
        }
        StatementRun run(st, kStmtUpdate);
        run.blob(1, record);
        for (std::size_t k = 0; k < n; ++k) {
            run.blob(static_cast<int>(2 + 2 * k), images[k]);
            run.int64(static_cast<int>(3 + 2 * k), seqs[k]);
        }
        if (int16_t e = run.int64(static_cast<int>(2 + 2 * n), id).toEnd(); e != kOk) return e;
        image = images[static_cast<std::size_t>(key)];
        seq = seqs[static_cast<std::size_t>(key)];
        return kOk;
    });
}

int16_t FileHandle::remove(int64_t id) {
    return runWrite([&]() -> int16_t {
        Statements& st = writer();
        StatementRun run(st, kStmtDelete);
        if (int16_t e = run.int64(1, id).toEnd(); e != kOk) return e;
        return sqlite3_changes(st.db()) == 0 ? kInvalidPositioning : kOk;
    });
}

int16_t FileHandle::setOwner(const std::string& owner) {
    const int16_t result = runWrite(
        [&]() -> int16_t {
            StatementRun run(writer(), kStmtSetOwner);
            return run.blob(1, owner).toEnd();
        },
        /*joinTransaction=*/false);
    if (result == kOk) owner_ = owner;
    return result;
}

int16_t FileHandle::enlist() {
    if (enlisted_) return kOk;
    if (reading_) {
        endRead();
        std::erase(readRun().holding, this);
    }
    TxState& t = tx();
    if (!t.main) {
        int rc = exec(db_, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) rc = journalPageOne(db_, "main");
        if (rc != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
            return statusOf(rc, db_);
        }
        noteStateBeforeWrite();
        t.main = shared_from_this();
    } else {
        const std::string schema = "t" + std::to_string(++t.attachSerial);
        const std::string sql = "ATTACH DATABASE ?1 AS " + schema;
        sqlite3* mainDb = t.main->db_;
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(mainDb, sql.c_str(), -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(s, 1, path_.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(s);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE && rc != SQLITE_OK) return statusOf(rc, mainDb);
        if (rc = journalPageOne(mainDb, schema); rc != SQLITE_OK) {
            const int16_t status = statusOf(rc, mainDb);
            exec(mainDb, ("DETACH DATABASE " + schema).c_str());
            return status;
        }
        noteStateBeforeWrite();
        attached_ = std::make_unique<Statements>(mainDb, schema, spec_);
        t.members.push_back(shared_from_this());
        enlisted_ = true;
        return kOk;
    }
    t.members.push_back(shared_from_this());
    enlisted_ = true;
    return kOk;
}

void FileHandle::leaveTransaction(bool aborted) {
    if (attached_) {
        sqlite3* mainDb = attached_->db();
        const std::string sql = "DETACH DATABASE " + attached_->schema();
        attached_.reset();
        exec(mainDb, sql.c_str());
    }
    enlisted_ = false;
    sequenceLoaded_ = false;
    sequenceDirty_ = false;
    soundBeforeWrite_ = false;
    ++generation_;
    if (aborted) ++abortCount_;
}

int16_t FileHandle::create(const std::string& path, const uint8_t* specBytes, uint32_t specLen) {
    FileSpec spec;
    if (int16_t st = parseFileSpec(specBytes, specLen, spec); st != kOk) return st;
    std::size_t segments = 0;
    for (const auto& k : spec.keys) segments += k.segments.size();
    const std::string specBlob(reinterpret_cast<const char*>(specBytes), 16 + 16 * segments);

    const std::size_t slash = path.rfind('/');
    const std::string dir = path.substr(0, slash + 1);
    static int serial = 0;
    const std::string tmp = dir + "." + path.substr(slash + 1) + ".new-" +
                            std::to_string(::getpid()) + "-" + std::to_string(++serial);
    auto removeTemp = [&] {
        ::unlink(tmp.c_str());
        ::unlink((tmp + "-journal").c_str());
    };
    removeTemp();

    // Nobody sees the file before it is complete, so a rollback journal would
    // protect nothing: a failed create removes it, a killed one is removed by
    // the next open in the folder. The whole file is one transaction.
    std::string ddl = "PRAGMA journal_mode = OFF; BEGIN; PRAGMA application_id = " +
                      std::to_string(kApplicationId) +
                      "; PRAGMA user_version = 1;"
                      " CREATE TABLE btr_file(id INTEGER PRIMARY KEY, spec BLOB NOT NULL,"
                      " owner BLOB NOT NULL, next_seq INTEGER NOT NULL);"
                      " CREATE TABLE btr_rec(id INTEGER PRIMARY KEY, data BLOB NOT NULL";
    for (std::size_t k = 0; k < spec.keys.size(); ++k)
        ddl += ", " + col('k', k) + " BLOB NOT NULL, " + col('s', k) + " INTEGER NOT NULL";
    ddl += ");";
    for (std::size_t k = 0; k < spec.keys.size(); ++k)
        ddl += " CREATE UNIQUE INDEX btr_key" + std::to_string(k) + " ON btr_rec(" + col('k', k) +
               ", " + col('s', k) + ");";

    sqlite3* db = nullptr;
    int rc = openDatabase(tmp, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc == SQLITE_OK) rc = exec(db, syncPragma());
    if (rc == SQLITE_OK) rc = exec(db, ddl.c_str());
    if (rc == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "INSERT INTO btr_file VALUES(1, ?1, x'', 1)", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            bindBlob(s, 1, specBlob);
            rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
    }
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
    int16_t status = statusOf(rc, db);
    if (sqlite3_close(db) != SQLITE_OK && status == kOk) status = kIoError;
    // What this process has just written whole needs no check of its pages
    // at its first opening; the name does not change what the inode holds.
    struct stat made;
    if (status == kOk && ::stat(tmp.c_str(), &made) != 0) status = errnoStatus(errno);
    if (status != kOk) {
        removeTemp();
        return status;
    }
    // link() refuses an existing name, so a file that appeared meanwhile is
    // never replaced.
    if (::link(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        if (e == EEXIST) {
            status = kFileExists;
        } else if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS) {
            if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0)
                status = errno == EEXIST ? kFileExists : errnoStatus(errno);
        } else {
            status = errnoStatus(e);
        }
    }
    removeTemp();
    // The link and the removal of the temporary name changed the file's
    // change time, not what it holds.
    if (status == kOk && ::stat(path.c_str(), &made) == 0)
        checkedFiles()[path] = sys::stampOf(made);
    if (status == kOk) noteWritten(path);
    if (status == kOk && gSyncWrites && !deferral().on) {
        const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    return status;
}

void keepCheckNotesIn(const std::string& folder) {
    CheckNotes& n = checkNotes();
    if (n.folder == folder) return;
    n.folder = folder;
    n.loaded = false;
    n.byPath.clear();
}

uint64_t fullPageChecks() {
    return gFullPageChecks;
}

int64_t monotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int16_t txBegin() {
    TxState& t = tx();
    if (t.active) return kTransactionActive;
    endReadRun();
    t.active = true;
    t.doomed = kOk;
    return kOk;
}

namespace {

void finishTransaction(bool aborted) {
    TxState& t = tx();
    for (auto& m : t.members)
        if (m != t.main) m->leaveTransaction(aborted);
    if (t.main) t.main->leaveTransaction(aborted);
    t.members.clear();
    t.main.reset();
    t.active = false;
    t.doomed = kOk;
}

void rollbackIfOpen() {
    TxState& t = tx();
    if (t.main && !sqlite3_get_autocommit(t.main->connection()))
        exec(t.main->connection(), "ROLLBACK");
}

}  // namespace

int16_t txEnd() {
    TxState& t = tx();
    if (!t.active) return kNoTransaction;
    int16_t st = t.doomed;
    for (auto& m : t.members) {
        if (st != kOk) break;
        st = m->flushSequence();
    }
    if (st == kOk && t.main) {
        const int rc = exec(t.main->connection(), "COMMIT");
        if (rc != SQLITE_OK) st = statusOf(rc, t.main->connection());
        for (auto& m : t.members) {
            noteWritten(m->path());
            if (st == kOk) m->noteOwnCommit();
        }
    }
    if (st != kOk) rollbackIfOpen();
    finishTransaction(st != kOk);
    return st;
}

int16_t txAbort() {
    TxState& t = tx();
    if (!t.active) return kNoTransaction;
    rollbackIfOpen();
    finishTransaction(true);
    return kOk;
}

bool txActive() {
    return tx().active;
}

void setBusyTimeout(int ms) {
    gBusyTimeoutMs = ms;
}

void setReadRuns(bool on) {
    if (!on) endReadRun();
    readRun().enabled = on;
}

void endReadRun() {
    ReadRun& run = readRun();
    for (FileHandle* h : run.holding) h->endRead();
    run.holding.clear();
}

namespace {

// A read run's open transaction would keep the setting from changing.
void applySyncPragma() {
    endReadRun();
    for (auto& [path, weak] : registry().files)
        if (auto h = weak.lock()) exec(h->connection(), syncPragma());
}

std::function<void(const std::string&)>& deferredSyncHook() {
    static auto* hook = new std::function<void(const std::string&)>;
    return *hook;
}

}  // namespace

void setSyncWrites(bool on) {
    gSyncWrites = on;
    applySyncPragma();
}

void setDeferredSyncHook(std::function<void(const std::string&)> hook) {
    deferredSyncHook() = std::move(hook);
}

void deferSyncs() {
    deferral().on = true;
    applySyncPragma();
}

bool syncDeferred() {
    Deferral& d = deferral();
    d.on = false;
    applySyncPragma();
    bool ok = true;
    if (gSyncWrites) {
        std::set<std::string> folders;
        for (const std::string& path : d.written) {
            const std::size_t slash = path.rfind('/');
            folders.insert(slash == std::string::npos ? "." : path.substr(0, slash + 1));
        }
        const std::vector<std::string> files(d.written.begin(), d.written.end());
        ok = sys::syncTogether(files, folders, [](const std::string& path) {
            if (deferredSyncHook()) deferredSyncHook()(path);
            return true;
        });
    }
    d.written.clear();
    return ok;
}

}  // namespace btr::detail
