#pragma once
// The work of the backup window without its screen: saving a fiscal year of a
// ledger as an archive, putting an archive back into a ledger, and the ledger
// lines of a year as CSV. Each says what went wrong itself (FncMsgBox).
#include <cstdint>
#include <functional>
#include <string>

namespace lifecycle {

// ---- Backup ---------------------------------------------------------------------

struct BackupRequest {
    std::int16_t kakeiNo = 0;
    std::string fileName;  // the ledger's name in file-name form
    std::int16_t yyyy = 0;
    std::string folder;  // where the archive goes, without a closing separator
};

// Writes the information line into the ledger folder, copies the year's
// files into the work folder (emptied first) and packs them. False (and
// "バックアップに失敗しました。") when no archive was made.
bool MakeBackupArchive(const BackupRequest& request);

// Copies the packed archive to its name in the backup folder. False, with
// the message, when it could not.
bool CopyBackupArchive(const BackupRequest& request);

// The full path of the archive a request makes.
std::string BackupArchivePath(const BackupRequest& request);

// ---- Recovery ------------------------------------------------------------------------

struct RecoveryRequest {
    std::string archivePath;  // the chosen archive
    std::string kind;         // "LZH" or "ZIP"
    std::int16_t yyyy = 0;
    std::int16_t kakeiNo = 0;  // the target ledger
    bool newLedger = false;
};

// Unpacks the archive aside and checks it: the year inside must be the year
// restored, only the files a backup lists are taken, and each record file
// must open with the layout of its name. True when the new state is staged;
// FinishRecovery switches it in. False, with a message, when nothing changed.
bool RestoreBackupArchive(const RecoveryRequest& request);

// What the restored-ledger dialog confirms.
struct RecoverySettings {
    std::int16_t yyyy = 0;
    std::string name;
    bool nameEditable = false;
    std::int16_t year = 0;
    std::int16_t month = 1;
    std::int16_t day = 1;
    // Whether the restored files are in place: false after a failure the
    // recovery has already reported.
    bool switched = false;
};
using AskRecoverySettings = std::function<void(RecoverySettings&)>;

// The second half of a recovery: reads the information line, lets ask
// confirm name and start, writes the year's start record and, for a new
// ledger, registers it with its "nendo.ini"; then the year's files, start,
// folder and registration are switched in as one. existingName is the chosen
// ledger's name for a recovery into it. The confirmed settings come back.
RecoverySettings FinishRecovery(const RecoveryRequest& request, const std::string& existingName,
                                const AskRecoverySettings& ask);

// The work folder of a switch of files for job (a job's own name): beside
// the ledgers, where the next start finds what a killed run left.
std::string SwitchWorkFolder(const std::string& job);

// ---- CSV -------------------------------------------------------------------------------

// Writes the ledger lines of fiscal year yyyy of the open ledger folder
// (data::gKakeiboPath) to path, code page 932 with CR LF. False, after a
// message, when the file could not be written whole.
bool SubCsvOut(const std::string& path, std::int16_t yyyy);

// Closes the ledger files the export opens (also before a run starts).
void SubFileClose();

}  // namespace lifecycle
