/*
 * Puts a layer between SQLite and the default file system that counts the changes made to disk and
 * can end the process, raise a signal, refuse writes or fail reads at a chosen point. Each file
 * SQLite opens gets a wrapper that passes calls on to the real file behind it. Plan and counters
 * are globals shared by all files, so operation numbers run across database and journal alike.
 * Installing resets them and must come before the connections to be observed are opened.
 */
#include "FaultVfs.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace btrtest {
namespace {

FaultPlan gPlan;
int64_t gOperations = 0;
int64_t gBytes = 0;
int64_t gReads = 0;
int64_t gFailReadsFrom = 0;
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gShim;

struct ShimFile {
    // Must stay first: SQLite holds a pointer to this member, and realOf casts it back to the
    // whole ShimFile.
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;  // SQLite keeps it valid until the file closes
};

std::vector<std::string>& synced() {
    static auto* names = new std::vector<std::string>;
    return *names;
}
sqlite3_io_methods gMethods;

std::function<void()>& fileUseHook() {
    static auto* hook = new std::function<void()>;
    return *hook;
}
void fileUsed() {
    if (fileUseHook()) fileUseHook()();
}

void countOperation() {
    // The count rises before the change is carried out, so a kill at operation 1 leaves the disk
    // untouched and a kill at 3 leaves two changes made. The kill tests with >=, the signal with
    // ==, so the signal is sent once.
    ++gOperations;
    if (gPlan.killAtOperation != 0 && gOperations >= gPlan.killAtOperation) ::raise(SIGKILL);
    if (gPlan.signalAtOperation != 0 && gOperations == gPlan.signalAtOperation)
        ::kill(::getpid(), gPlan.signal);
}

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

int shimClose(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    sqlite3_free(r);
    return rc;
}
int shimRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    // Reads are counted only while a limit is set; with 3, two reads pass and the third and later
    // ones fail.
    if (gFailReadsFrom != 0 && ++gReads >= gFailReadsFrom) return SQLITE_IOERR_READ;
    return realOf(f)->pMethods->xRead(realOf(f), p, n, off);
}
int shimWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    countOperation();
    if (gPlan.bytesBudget >= 0) {
        // A refused write's bytes stay in the total: with a budget of 8192, two writes of 4096
        // pass, a third fails, and so does every later one until the total is reset.
        gBytes += n;
        if (gBytes > gPlan.bytesBudget) return SQLITE_FULL;
    }
    return realOf(f)->pMethods->xWrite(realOf(f), p, n, off);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    countOperation();
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    countOperation();
    // SQLite passes no name for some temporary files. A skipped sync is still counted and listed.
    if (const char* name = reinterpret_cast<ShimFile*>(f)->name) synced().emplace_back(name);
    if (gPlan.skipSyncs) return SQLITE_OK;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int shimLock(sqlite3_file* f, int l) {
    fileUsed();
    return realOf(f)->pMethods->xLock(realOf(f), l);
}
int shimUnlock(sqlite3_file* f, int l) {
    return realOf(f)->pMethods->xUnlock(realOf(f), l);
}
int shimCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int shimDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    fileUsed();
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->name = name;
    shim->real = static_cast<sqlite3_file*>(sqlite3_malloc(gReal->szOsFile));
    std::memset(shim->real, 0, static_cast<std::size_t>(gReal->szOsFile));
    const int rc = gReal->xOpen(gReal, name, shim->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(shim->real);
        shim->real = nullptr;
        // A null pMethods tells SQLite not to call xClose on a file that failed to open.
        f->pMethods = nullptr;
        return rc;
    }
    f->pMethods = &gMethods;
    return rc;
}
int shimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // Counted because deleting a rollback journal can be the step that commits a transaction.
    countOperation();
    return gReal->xDelete(gReal, name, syncDir);
}

}  // namespace

void installFaultVfs(const FaultPlan& plan) {
    gPlan = plan;
    gOperations = 0;
    gBytes = 0;
    gReads = 0;
    gFailReadsFrom = 0;
    synced().clear();
    // Installed again, the shim leaves SQLite's list first: rewritten in place
    // it would cut off every file system registered after it (the in-memory
    // one among them), and the default found would be the shim itself.
    sqlite3_vfs_unregister(&gShim);
    gReal = sqlite3_vfs_find(nullptr);
    // The copy keeps the real system's other methods and its pAppData.
    gShim = *gReal;
    gShim.zName = "btr-fault";
    gShim.szOsFile = sizeof(ShimFile);
    gShim.xOpen = shimOpen;
    gShim.xDelete = shimDelete;
    gShim.pNext = nullptr;
    std::memset(&gMethods, 0, sizeof gMethods);
    // Version 1 offers no shared-memory or memory-mapping methods, so SQLite won't call them.
    gMethods.iVersion = 1;
    gMethods.xClose = shimClose;
    gMethods.xRead = shimRead;
    gMethods.xWrite = shimWrite;
    gMethods.xTruncate = shimTruncate;
    gMethods.xSync = shimSync;
    gMethods.xFileSize = shimFileSize;
    gMethods.xLock = shimLock;
    gMethods.xUnlock = shimUnlock;
    gMethods.xCheckReservedLock = shimCheckReservedLock;
    gMethods.xFileControl = shimFileControl;
    gMethods.xSectorSize = shimSectorSize;
    gMethods.xDeviceCharacteristics = shimDeviceCharacteristics;
    sqlite3_vfs_register(&gShim, 1);
}

void uninstallFaultVfs() {
    gPlan = FaultPlan{};
    // Makes the real system the default again; the shim stays registered, so files already open
    // through it keep working.
    if (gReal != nullptr) sqlite3_vfs_register(gReal, 1);
}

void setFaultBytesBudget(int64_t budget) {
    gPlan.bytesBudget = budget;
    // The new budget counts from here, not from installation.
    gBytes = 0;
}

void failReadsFrom(int64_t n) {
    gReads = 0;
    gFailReadsFrom = n;
}

void setFileUseHook(std::function<void()> hook) {
    fileUseHook() = std::move(hook);
}

void countFaultOperation() {
    countOperation();
}

int64_t faultOperationsSeen() {
    return gOperations;
}

std::vector<std::string> faultSyncedFiles() {
    return synced();
}

}  // namespace btrtest
