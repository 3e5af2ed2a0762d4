#pragma once
// What the files of the SQLite side share: the status of a result code, the
// process-wide state of open files, transactions and read runs, and the
// header of a file of ours. Only for platform/records' own sources.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/records/RecordManager.h"
#include "platform/records/RecordStore.h"
#include "platform/sys/FileStamp.h"

namespace btr::detail {

constexpr uint32_t kApplicationId = 0x4C475842;  // identifies our files
inline int gBusyTimeoutMs = kDefaultBusyTimeoutMs;
// The user is being shown a wait for a lock (setLockWaitNotice).
inline std::function<void(bool)> gLockWaitNotice;
inline thread_local int64_t tLockWaitStartNs = 0;
inline thread_local bool tLockWaitShown = false;
// The operation under way has waited the busy timeout out once: every later
// lock it meets is given up at once. An operation runs several statements
// (an open reads the header, the schema and the layout, each under a lock of
// its own), and each one waiting the timeout again froze the program for a
// multiple of it, with the user told of one wait.
inline thread_local bool tLockWaitSpent = false;
inline bool gSyncWrites = true;

// The files written while a job defers its syncs, for its one sync at the end.
struct Deferral {
    bool on = false;
    std::set<std::string> written;
    // The files made meanwhile (see journalInMemory).
    std::set<std::string> made;
};
inline Deferral& deferral() {
    static auto* d = new Deferral;
    return *d;
}

// Whether the file's writes keep their rollback journal in memory: a file
// made while a job defers its syncs is one that a crash leaves to the job's
// switch, which removes the files the job added (SyncWrites.h), so a journal
// on the disk would protect nothing, and making, writing and removing it
// took a score of calls into the kernel for each transaction. In memory it
// still rolls a failed write back inside the process. From the job's sync
// on, the journal is on the disk again.
inline bool journalInMemory(const std::string& path) {
    return deferral().on && deferral().made.contains(path);
}

inline const char* syncPragma() {
    return gSyncWrites && !deferral().on ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF";
}

// SQLite's settings for our connections, made before its first use
// (PageBlocks.cpp).
void configureSqlite();
// The file system our connections open their files through (DirectVfs.cpp).
inline constexpr const char* kDirectVfs = "lgx-direct";
void registerDirectVfs();
const char* ourVfs();

// A connection is used by one thread only (the program reads and writes its
// records on the thread of its windows): the lock SQLite would take around
// every call, each column of each row read, guards nothing.
inline int openDatabase(const std::string& path, sqlite3** db, int flags) {
    static const bool configured = [] {
        configureSqlite();
        // After the settings: finding SQLite's own file system starts SQLite,
        // and settings are taken only before it starts.
        registerDirectVfs();
        return true;
    }();
    (void)configured;
    const int rc = sqlite3_open_v2(path.c_str(), db, flags | SQLITE_OPEN_NOMUTEX, ourVfs());
    return rc == SQLITE_OK ? registerKeyFunction(*db) : rc;
}

inline void noteWritten(const std::string& path) {
    if (deferral().on) deferral().written.insert(path);
}

inline int16_t statusOf(int rc, sqlite3* db) {
    // SQLite's own look at the name of a file it writes: another program
    // has replaced or removed it since it was opened.
    if (rc == SQLITE_READONLY_DBMOVED) return kFileReplaced;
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
        case SQLITE_CORRUPT:
        // A statement of ours that the file's schema refuses: the file is not
        // as the program made it.
        case SQLITE_ERROR:
            return kDamaged;
        case SQLITE_READONLY:
            return kReadOnly;
        case SQLITE_IOERR: {
            const int e = db != nullptr ? sqlite3_system_errno(db) : 0;
            if (e == EACCES || e == EPERM) return kAccessDenied;
            return (e == ENOSPC || e == EFBIG || e == EDQUOT) ? kDiskFull : kIoError;
        }
        case SQLITE_PERM:
            return kAccessDenied;
        case SQLITE_CANTOPEN: {
            const int e = db != nullptr ? sqlite3_system_errno(db) : 0;
            return (e == EACCES || e == EPERM) ? kAccessDenied : kIoError;
        }
        default:
            return kIoError;
    }
}

inline int16_t errnoStatus(int e) {
    if (e == EACCES || e == EPERM) return kAccessDenied;
    return (e == ENOSPC || e == EDQUOT) ? kDiskFull : kIoError;
}

// The status of an open of a file that failed with e.
inline int16_t openStatus(int e) {
    return e == ENOENT ? kFileNotFound : errnoStatus(e);
}

inline int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

inline std::string col(char letter, std::size_t key) {
    return letter + std::to_string(key);
}

struct Registry {
    std::map<std::string, std::weak_ptr<FileHandle>> files;
};
inline Registry& registry() {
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
inline TxState& tx() {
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
inline ReadRun& readRun() {
    static auto* r = new ReadRun;
    return *r;
}
constexpr int64_t kReadRunNs = 50'000'000;

// First 100 bytes of a database in rollback-journal mode with our identifier,
// read through a descriptor of the file.
inline int16_t checkHeaderOf(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return errnoStatus(errno);
    if (!S_ISREG(st.st_mode)) return kNotOurFile;
    unsigned char h[100];
    const ssize_t got = ::pread(fd, h, sizeof h, 0);
    if (got < 0) return errnoStatus(errno);
    if (got != static_cast<ssize_t>(sizeof h)) return kNotOurFile;
    if (std::memcmp(h, "SQLite format 3", 16) != 0) return kNotOurFile;
    if (h[18] != 1 || h[19] != 1) return kNotOurFile;
    const uint32_t appId = (uint32_t{h[68]} << 24) | (uint32_t{h[69]} << 16) |
                           (uint32_t{h[70]} << 8) | uint32_t{h[71]};
    return appId == kApplicationId ? kOk : kNotOurFile;
}

// Not blocking: a name that turns out a pipe must not hold the open up.
inline int openForHeader(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

inline int16_t checkHeader(const std::string& path) {
    const int fd = openForHeader(path);
    if (fd < 0) return openStatus(errno);
    const int16_t status = checkHeaderOf(fd);
    ::close(fd);
    return status;
}

// Rewrites page 1 as it is, first in the transaction, so that every journal
// of ours holds the file's page 1 before any other page: the proof that the
// journal belongs to the file (see journalBelongs).
// The value written is the key encoding, true of the indexes of a file of
// either layout once it is open (see FileHandle::acquire).
inline int journalPageOne(sqlite3* db, const std::string& schema) {
    const std::string sql =
        "PRAGMA \"" + schema + "\".user_version = " + std::to_string(kKeyEncoding);
    return exec(db, sql.c_str());
}

inline uint32_t be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// A file as it stood when its pages were last known sound.
using FileIdentity = sys::FileStamp;

// Files whose pages are known sound as they stand (see FileHandle::checkPages).
std::map<std::string, FileIdentity>& checkedFiles();

// One round of SQLite's wait for a lock another process holds. trace is what
// the holder's files show now (commit counters, journal sizes): the wait
// starts again whenever it moved since seen, and answers 0 (give up) once it
// stood still for the busy timeout; else it naps briefly and answers 1.
int waitWhileWriting(std::vector<int64_t> trace, std::vector<int64_t>& seen, int64_t& sinceNs,
                     int count, int64_t now);

// Settles what killed processes left in folder; a file's first open does it.
void settleFolder(const std::string& folder);
// Moves a journal that does not belong to its file out of SQLite's sight.
void setAsideForeignJournal(const std::string& db);

}  // namespace btr::detail
