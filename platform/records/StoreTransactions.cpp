/*
 * Opens, commits and rolls back one transaction at a time over a set of member files, and switches
 * how commits reach the disk. The state sits behind tx(), readRun(), deferral() and registry().
 * txBegin must come before txEnd or txAbort, and both close through finishTransaction, so the next
 * txBegin finds a clean state. deferSyncs and syncDeferred form a second pair around a larger job.
 */
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/StoreShared.h"
#include "platform/sys/Paths.h"

namespace btr::detail {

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
    // Main is skipped here and leaves last, after every other member has let go; only then are the
    // references dropped.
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
    // Autocommit is already back on when SQLite has itself rolled back after a failed COMMIT, and
    // a ROLLBACK would then be an error.
    if (t.main && !sqlite3_get_autocommit(t.main->connection()))
        exec(t.main->connection(), "ROLLBACK");
}

}  // namespace

int16_t txEnd() {
    TxState& t = tx();
    if (!t.active) return kNoTransaction;
    // A doomed transaction starts with its error, so nothing is flushed or committed: it is rolled
    // back and the caller gets that error.
    int16_t st = t.doomed;
    for (auto& m : t.members) {
        if (st != kOk) break;
        st = m->flushSequence();
    }
    if (st == kOk && t.main) {
        const int rc = exec(t.main->connection(), "COMMIT");
        // The status is read before rollbackIfOpen runs another statement on the same connection,
        // which could replace its error.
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

void setLockWaitNotice(std::function<void(bool)> notice) {
    gLockWaitNotice = std::move(notice);
}

void endLockWaitShown() {
    // Cleared even when no notice was shown; the callback hears false only after a wait that was
    // shown.
    tLockWaitSpent = false;
    if (!tLockWaitShown) return;
    tLockWaitShown = false;
    if (gLockWaitNotice) gLockWaitNotice(false);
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

// The files made during a deferral keep their journals on the disk again:
// each later write of theirs must outlast a kill by itself. False when one
// of them could not be set so (a transaction still open on it).
bool journalsBackOnDisk(const std::set<std::string>& made) {
    bool ok = true;
    for (const std::string& path : made) {
        const auto it = registry().files.find(path);
        const std::shared_ptr<FileHandle> h =
            it != registry().files.end() ? it->second.lock() : nullptr;
        if (!h) continue;
        sqlite3_stmt* s = nullptr;
        bool set = sqlite3_prepare_v2(h->connection(), "PRAGMA main.journal_mode = DELETE", -1, &s,
                                      nullptr) == SQLITE_OK &&
                   sqlite3_step(s) == SQLITE_ROW;
        if (set) {
            const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            set = mode != nullptr && std::string_view(mode) == "delete";
        }
        // The mode's text belongs to the statement, so it is finalized only after the comparison.
        sqlite3_finalize(s);
        ok = set && ok;
    }
    return ok;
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
    deferral().made.clear();
    applySyncPragma();
}

bool syncDeferred(const std::vector<std::string>& callerSyncs) {
    Deferral& d = deferral();
    d.on = false;
    applySyncPragma();
    bool ok = journalsBackOnDisk(d.made);
    d.made.clear();
    if (gSyncWrites) {
        // A folder is named with or without its last "/".
        std::set<std::string> leftToCaller;
        for (const std::string& folder : callerSyncs)
            leftToCaller.insert(sys::withTrailingSlash(folder));
        std::set<std::string> folders;
        for (const std::string& path : d.written) {
            const std::size_t slash = path.rfind('/');
            // "/a/b.dat" gives "/a/" and a bare "b.dat" gives "."; a caller's "/a" therefore
            // matches the first and leaves it out.
            const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
            if (leftToCaller.count(sys::withTrailingSlash(folder)) == 0) folders.insert(folder);
        }
        const std::vector<std::string> files(d.written.begin(), d.written.end());
        // Stands left of && so that the files are synced even when a journal could not be put
        // back.
        ok = sys::syncTogether(files, folders,
                               [](const std::string& path) {
                                   if (deferredSyncHook()) deferredSyncHook()(path);
                                   return true;
                               }) &&
             ok;
    }
    d.written.clear();
    return ok;
}

}  // namespace btr::detail
