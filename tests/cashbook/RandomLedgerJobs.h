#pragma once
// The random sequences' jobs over whole files, each run through the
// program's own code as its window runs it: the year's backup and its
// recovery into the ledger, and the take-over of an older installation. And
// the faults the sequences put under a step besides those of the save: a file
// the step writes held by another program, a read that fails.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/forms/TestDriver.h"

namespace cashtest {
namespace randomjobs {

// The files a kind of step writes.
enum class Writes {
    CashBook,
    BankBook,
    Automatic,
    Slip,
    Statement,
    YearEnd,
    Backup,
    Restore,
    TakeOver
};

// The record files of the ledger folder a step of that kind writes, as they
// are on disk now (a file the step would create is left out: nobody can hold
// it yet).
std::vector<std::string> RecordFilesWritten(Writes kind, const std::string& ledger, int16_t nendo);

// The record files of the ledger folder that step writes, as a run of it in
// a process of its own finds them; the files under root are put back as they
// were afterwards.
std::vector<std::string> RecordFilesWrittenBy(const std::function<void()>& step,
                                              const std::string& root, const std::string& ledger);

// Another program's transaction holding the write lock of the record file at
// path until it is killed (ReleaseHolder). Forked before the caller opens a
// file: a connection inherited across fork would write past the caller's.
// -1 when it could not start; a file it could not lock is not held.
pid_t HoldRecordFile(const std::string& path);
void ReleaseHolder(pid_t holder);

// The ledger in the data root's list, as the start-up leaves it: the jobs
// read the list.
void EnsureListed(const std::string& ledgerName);

// The backup window's run over fiscal year nendo of ledger 1: the archive
// made and copied into folder. True when the archive is in place.
bool BackUp(int16_t nendo, const std::string& ledgerName, const std::string& folder);
// The archive's bytes ("" when there is none).
std::string ArchiveBytes(int16_t nendo, const std::string& ledgerName, const std::string& folder);
// The recovery of that archive into ledger 1. True when the restored files
// are in place.
bool Restore(int16_t nendo, const std::string& ledgerName, const std::string& folder);

// Copies the ledger folder's files as an older version's installation under
// oldRoot, with a registry that names it ledger 1.
void MakeOldInstallation(const std::string& ledger, const std::string& oldRoot);
// The utility's take-over of that installation (version 3). The user agrees
// to lose the current ledgers, unless the session ends at the question
// (unattended: the box takes its own answer). False when it told of
// anything but its question and its end.
bool TakeOver(const std::string& oldRoot, forms::TestDriver& driver, bool unattended);
// Whether the registry now is the old installation's.
bool TakenOver();

// A box the job shows as its own course, not as what went wrong: its
// question and its closing notice.
bool IsJobsOwnBox(const std::string& prompt);

// Every record of every record file of folder whose name is in names (all
// when empty), by file name in lower case.
std::map<std::string, std::vector<std::string>> Records(const std::string& folder,
                                                        const std::vector<std::string>& names = {});
// The names a backup of fiscal year nendo carries.
std::vector<std::string> BackedUpNames(int16_t nendo);

}  // namespace randomjobs
}  // namespace cashtest
