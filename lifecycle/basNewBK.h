#pragma once
// What the backup and the recovery share: the work folder, the files of a
// fiscal year that travel in an archive, the archive's names, the one-line
// information file, and the archive calls.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/records/FileHold.h"

namespace lifecycle {

inline constexpr int kBackupFileCount = 21;

// data root & program folder & "tmp" (no closing separator).
std::string BackupWorkFolder();

// The files of fiscal year yyyy that a backup takes, in lower case; the last
// is the information line yyyy & ".tmp".
std::vector<std::string> SetBackupFileList(std::int16_t yyyy);

// A ledger name as it may stand in a file name: half-width, and the nine
// characters a file name cannot hold replaced by their full-width forms.
std::string FncFileNameChg(const std::string& name);

// One ideographic space for a name holding "家計", else "".
std::string FncKakeiMark(const std::string& fileName);

// "家計" & yyyy & "(" & name & ").lzh", name already in file-name form.
std::string BackupArchiveName(std::int16_t yyyy, const std::string& fileName);

// ---- The information line -------------------------------------------------------

// name,startYear,startMonth,startDay,yyyy and CR LF, in code page 932 bytes.
std::string BackupInfoLine(const std::string& fileName, std::int16_t startYear,
                           std::int16_t startMonth, std::int16_t startDay, std::int16_t yyyy);

struct BackupInfo {
    std::string name;
    std::int16_t year = 0;
    std::int16_t month = 1;
    std::int16_t day = 1;
    // The fiscal year the backup was made of (the last field); 0 when the
    // line does not say.
    std::int16_t fiscalYear = 0;
};

// Reads a line (UTF-8, without its line end) back for the fiscal year yyyy.
// A ledger name holding commas splits into more than five fields: then the
// last four are the numbers and the rest is the name.
BackupInfo ParseBackupInfoLine(const std::string& line, std::int16_t yyyy);

// ---- Entries of the archive list --------------------------------------------------

// The archive's name, a space and an ideographic space.
std::string ArchiveListEntry(const std::string& fileName);
// The entry without its blanks, half-width or ideographic.
std::string EntryFileName(const std::string& entry);
// The four digits after "家計"; 0 when they are not a year.
std::int16_t EntryYear(const std::string& entry);
// "ZIP", "LZH" or whatever the name ends with, in upper case.
std::string EntryKind(const std::string& entry);

// ---- Folder label -------------------------------------------------------------------

// The folder without one closing separator, and its shown form: whole below
// 26 characters, else its first three, ".../" and what follows the first
// separator within its last 22.
struct DirLabel {
    std::string folder;
    std::string shown;
};
DirLabel SetDirLabel(const std::string& path);

// ---- Files ----------------------------------------------------------------------------

// Copies each listed file that exists from one folder to the other under its
// name; one that cannot be copied is passed over. False when any copy of an
// existing file failed.
bool CopyBackupFiles(const std::vector<std::string>& list, const std::string& from,
                     const std::string& to);
// Deletes each listed file of the folder; absent files are passed over.
void KillBackupFiles(const std::vector<std::string>& list, const std::string& folder);
// Deletes the folder with everything in it, following no link: a link in its
// place or inside it goes as a link. Errors do not matter.
void ClearFolder(const std::string& folder);
// Empties the work folder and creates it again, a real folder whatever was
// planted at its name; returns its path.
std::string PrepareWorkFolder();

// The ".dat" files of folder that the record manager cannot open (another
// record manager's files, damaged files); empty when every one opens.
std::vector<std::string> UnreadableRecordFiles(const std::string& folder);

// Holds the record files a job replaces or removes as whole files (a folder
// among targets stands for the record files in it) until hold is released,
// so that none is replaced under another program's write. Empty when all are
// held; otherwise the lines that tell the user why the job stops, naming the
// file, and nothing is held.
std::string HoldReplacedFiles(const std::vector<std::string>& targets, btr::FileHold& hold);

// ---- Archive calls ------------------------------------------------------------------------

// Packs every file of the work folder into work folder & archiveName.
arc::Result FncLzhCreate(const std::string& workFolder, const std::string& archiveName);
arc::Result FncLzhExtract(const std::string& archivePath, const std::string& folder);
arc::Result FncZipExtract(const std::string& archivePath, const std::string& folder);

}  // namespace lifecycle
