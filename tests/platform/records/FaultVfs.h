#pragma once
// A SQLite file-system shim for crash and disk-full tests. Installed as the
// default file system inside a forked child, it counts the operations that
// change files (write, sync, truncate, delete) and either kills the process at
// the n-th of them or answers "disk full" once a byte budget is spent.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace btrtest {

struct FaultPlan {
    int64_t killAtOperation = 0;  // 1-based; 0 = never
    int64_t bytesBudget = -1;     // -1 = unlimited
    // A kill loses nothing a sync would keep; only a power cut does. Tests
    // of kills alone may skip the real syncs to run faster.
    bool skipSyncs = false;
    // A signal the process sends itself at the n-th operation (1-based; 0 =
    // none), through the kernel as another program's kill would arrive.
    int64_t signalAtOperation = 0;
    int signal = 0;
};

void installFaultVfs(const FaultPlan& plan);
// The file system of the platform becomes the default again; files opened
// through the shim keep it, with nothing left to fail.
void uninstallFaultVfs();
// From now on every write fails once budget more bytes are written (-1:
// never): a disk that fills, or is full already (0).
void setFaultBytesBudget(int64_t budget);
int64_t faultOperationsSeen();
// The files SQLite synced since the install, by name, in order.
std::vector<std::string> faultSyncedFiles();

// From now on the n-th read of a file opened through the shim and every read
// after it fail (n = 1: the next read; 0: reads never fail): a disk whose
// sectors can no longer be read.
void failReadsFrom(int64_t n);

// Called at every open of a file and every lock taken on one through the
// shim (a read or a write of a record file begins so, and so does each try
// of a wait for a file another process holds); {} to stop. Runs inside
// SQLite's call: it must not call back into SQLite.
void setFileUseHook(std::function<void()> hook);

// Counts a change made outside SQLite (a rename, a copy) as one more
// operation of the same plan, so that one count covers a whole job.
void countFaultOperation();

}  // namespace btrtest
