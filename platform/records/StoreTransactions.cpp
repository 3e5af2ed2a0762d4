#include <functional>
#include <set>
#include <string>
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

void setLockWaitNotice(std::function<void(bool)> notice) {
    gLockWaitNotice = std::move(notice);
}

void endLockWaitShown() {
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
