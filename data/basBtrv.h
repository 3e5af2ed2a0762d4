#pragma once
// The record-manager access layer shared by every data-file routine: the
// file-state table, the shared call variables, the block each file owns, the
// common open/close/read/write pattern with the statuses each lets pass, and
// the fatal-error path.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Bytes.h"
#include "platform/records/RecordManager.h"

namespace data {

// ---- File numbers -----------------------------------------------------------
inline constexpr int16_t kFileHimoku = 1;
inline constexpr int16_t kFileKouza = 2;
inline constexpr int16_t kFileCredit = 3;
inline constexpr int16_t kFileBikou = 4;
inline constexpr int16_t kFileTani = 5;
inline constexpr int16_t kFileJidou = 6;
inline constexpr int16_t kFileKyuyo = 7;
inline constexpr int16_t kFileYosan = 8;
inline constexpr int16_t kFileSuitou = 9;
inline constexpr int16_t kFileCard = 10;
inline constexpr int16_t kFileBunkat = 11;
inline constexpr int16_t kFileYokin = 12;
inline constexpr int16_t kFileZan = 13;
inline constexpr int16_t kFileStart = 14;
inline constexpr int16_t kFileKankyou = 15;
inline constexpr int16_t kFileKyuyoKingaku = 16;
inline constexpr int16_t kFilePack = 17;
inline constexpr int16_t kFileRecycle = 18;
inline constexpr int16_t kFileSuiSub = 19;
inline constexpr int16_t kFileDust1 = 20;
inline constexpr int16_t kFileDust2 = 21;
inline constexpr int16_t kFileCredit2 = 23;
inline constexpr int16_t kFileRevo = 24;
inline constexpr int16_t kFileSyukei = 25;
inline constexpr int16_t kFileSuiRev = 26;
inline constexpr int16_t kFileKikan = 27;
inline constexpr int16_t kFileMinaKabu = 30;
inline constexpr int16_t kFileCount = 34;

// Values of a gFileState entry.
inline constexpr int16_t kStateClosed = 0;
inline constexpr int16_t kStateOpen = 1;
inline constexpr int16_t kStateAbsent = 12;

// ---- Shared state -----------------------------------------------------------

// Indexed by file number 1..34 (entry 0 is unused).
struct FileStateTable {
    int16_t entries[kFileCount + 1] = {};
    int16_t& operator[](int n) { return entries[n]; }
    int16_t operator[](int n) const { return entries[n]; }
    // Every entry 0, as at start.
    void reset() {
        for (auto& e : entries) e = 0;
    }
};
extern FileStateTable gFileState;

extern int16_t gBtrStat;          // status of the last record-manager call
extern uint8_t gOwnerName[6];     // "wirk" and two zero bytes: the data buffer of every open
extern int16_t gBtrKeyLen;        // key-buffer length argument; the manager ignores it
extern btr::KeyBuf gBtrFileName;  // path of the file to open or create (254 bytes used)
extern int16_t gBtrExist;         // -1 when the last creator found its file existing

// The open ledger and the program's data folders. Paths end with a separator.
extern std::string gKakeiboPath;  // the open ledger's folder
extern std::string gDataPath;     // the data root
extern std::string gKakeiPath;    // this program's folder inside the data root
extern int16_t gNendo;            // the open fiscal year

// base & the last two digits of the fiscal year & ".dat": "start02.dat" for
// 2002, and "x05.dat" for a year 5 as well.
std::string NendoDatName(const std::string& base, int16_t nendo);

// Builds the full path of a data file in field (the 254-byte file-name buffer):
// fileName is used as it stands when it already begins with folder; otherwise
// folder gets a trailing separator and fileName becomes folder followed by the
// trimmed fileName. Both variables are updated as the callers expect. The
// folder is always part of the path, so a data file is never looked for in the
// working directory: with a blank folder the field is left blank (the open then
// fails) and the answer is false.
bool SetBtrFileName(std::string& fileName, std::string& folder, rt::Field field);

// ---- What a write did ---------------------------------------------------------

// The outcome of one write routine, or of a sequence of them: a save decides
// on this alone. The status a read leaves in gBtrStat (end of file, key not
// found) says nothing about the writes before it.
struct WriteResult {
    enum class What : uint8_t { kNothing, kWritten, kFailed };
    What what = What::kNothing;
    int16_t status = 0;  // the record manager's answer to the failed write

    static WriteResult Nothing() { return {}; }
    static WriteResult Written() { return {What::kWritten, 0}; }
    static WriteResult Failed(int16_t s) { return {What::kFailed, s}; }
    // A single write's status: 0 written, anything else failed.
    static WriteResult Of(int16_t s) { return s == 0 ? Written() : Failed(s); }

    bool failed() const { return what == What::kFailed; }
    bool wrote() const { return what == What::kWritten; }
    // Adds a later write: the first failure stays, a write counts over none.
    WriteResult& operator+=(const WriteResult& later) {
        if (failed()) return *this;
        if (later.failed() || later.wrote()) *this = later;
        return *this;
    }
};

// How many messages of the access layer (status texts, a full disk, an
// unusable file, a file it could not make) have been shown since the program
// started: a save that failed knows by it whether the user has been told why.
uint32_t ErrorBoxesShown();

// Whether the user has been told of a failure since the watch began: a save
// that failed shows its own message only when the access layer showed none,
// so a failure is told once, never twice and never not at all.
class ErrorBoxWatch {
  public:
    ErrorBoxWatch() : start_(ErrorBoxesShown()) {}
    bool told() const { return ErrorBoxesShown() != start_; }

  private:
    uint32_t start_;
};

// ---- File blocks ------------------------------------------------------------

// What every file owns besides its record area.
struct BtrBlockBase {
    btr::KeyBuf KeyBuf;
    int16_t KeyNo = 0;
    btr::PosBlock PosBlk;
    uint32_t DataLen = 0;
};

// A file's block with its record area (a byte buffer or field variables).
template <class Area>
struct BtrFileBlock : BtrBlockBase {
    Area Rec{};
};

// Files of other subsystems make their block and routines known here, so that
// CreateFileByNo opens and owns a file it has just created in the block its
// owner uses, and the fatal sweep closes it through its own close routine.
// Without routines the file is opened and closed generically on the block.
using FileRoutine = void (*)();
void RegisterFile(int16_t fileNo, BtrBlockBase& block, FileRoutine open = nullptr,
                  FileRoutine close = nullptr);
BtrBlockBase* FileBlock(int16_t fileNo);
FileRoutine FileOpenRoutine(int16_t fileNo);
FileRoutine FileCloseRoutine(int16_t fileNo);

// Key number keyNo and a key buffer zeroed but for the 16-bit code in its
// first two bytes: the key of every file keyed by a code or a year.
void SetCodeKey(BtrBlockBase& blk, int16_t keyNo, int16_t code);

// ---- The common routine pattern ----------------------------------------------
// Each takes the file number, its block and the label handed to SubBtrError.
// The label becomes text only for an error's message: a walk of a month's
// lines made one for every line it read.

// Opens folder & fileName unless the file is open or marked absent. Status 0
// marks it open and sets DataLen to recordLen; 12 marks it absent silently;
// statuses in passes return quietly with the entry unchanged (DataLen set to
// recordLen); any other goes to SubBtrError.
void BtrOpenFile(int16_t fileNo, BtrBlockBase& blk, const std::string& folder,
                 const std::string& fileName, uint32_t recordLen, std::string_view label,
                 std::initializer_list<int16_t> passes = {});
// Closes an open file; any other state only becomes closed.
void BtrCloseFile(int16_t fileNo, BtrBlockBase& blk, void* area, std::string_view label);
// A keyed read (equal, first, last, >=, >, <, <=): a file marked absent answers
// 9 without a call. Returns true when the manager was called.
bool BtrReadKeyed(int16_t fileNo, BtrBlockBase& blk, int16_t op, void* buf, uint32_t& len,
                  std::initializer_list<int16_t> passes, std::string_view label);
// Every record of fileNo's file once, in the order the file stores them
// (btr::walkStored), for a sum over most of a file that no key's order
// matters to. visit(context, record, size) has at least room bytes: a shorter
// record comes with zeros behind it. A file marked absent has none. gBtrStat
// ends kOk, or with the failure's status after its report under label.
void BtrWalkStored(int16_t fileNo, BtrBlockBase& blk, uint32_t room, btr::RecordVisitor visit,
                   void* context, std::string_view label);
// A callable visit(record) as a walk's visitor, with VisitContext(visit) as
// its context: the walks' templates hand their callers' lambdas over through
// them, const ones included.
template <class Visit>
bool VisitRecord(void* visit, const uint8_t* record, std::size_t) {
    return static_cast<bool>((*static_cast<Visit*>(visit))(record));
}
template <class Visit>
void* VisitContext(Visit& visit) {
    return const_cast<void*>(static_cast<const void*>(&visit));
}
// Next or previous: no state test; 0 and 9 pass. Inline: a walk makes one
// for every record it reads.
void SubBtrError(int16_t& status, std::string_view label);
inline void BtrReadStep(BtrBlockBase& blk, int16_t op, void* buf, uint32_t& len,
                        std::string_view label) {
    gBtrStat = btr::BTRV(op, blk.PosBlk, buf, len, blk.KeyBuf, static_cast<uint16_t>(gBtrKeyLen),
                         blk.KeyNo);
    if (gBtrStat != btr::kOk && gBtrStat != btr::kEndOfFile) SubBtrError(gBtrStat, label);
}
// Insert: a file marked absent is created, opened and owned first; 0 and 5 pass.
WriteResult BtrInsert(int16_t fileNo, BtrBlockBase& blk, void* buf, uint32_t& len,
                      std::string_view label);
// Update and delete of the record last read through the block; only 0 passes.
WriteResult BtrUpdate(BtrBlockBase& blk, void* buf, uint32_t& len, std::string_view label);
WriteResult BtrDelete(BtrBlockBase& blk, void* buf, uint32_t& len, std::string_view label);

// The other program that holds the file at path, for a box that says the
// file is in use: "ほかのプログラム「name」（プロセス番号 n）", so the user
// knows which program to end; "ほかのプログラム" when the system does not say.
std::string OtherProgramHolding(const std::string& path);

// ---- Fatal path and record-manager options ------------------------------------

// Status 0: closes every open file and ends the program (its normal end).
// Any other status is shown, and unless the user may carry on the program
// ends there and then (the call does not return): the work begun is rolled
// back, the suite told, and the process exits with code 1.
void SubBtrError(int16_t& status, std::string_view label);
// 1 when the caller may carry on, 0 when the program must end.
int16_t FncBtrStatusMsg(int16_t status, std::string_view label);
// While the program starts, a file held past the wait is told as a start
// that failed; afterwards as work that was not kept.
void SetStartingUp(bool starting);
bool StartingUp();
// A file that its folder cannot take (no right to write there) was not made
// at its first write: told as a write that could not be stored, and the
// caller carries on, keeping what it meant to store, as after a full disk.
void ReportFileNotMade(const std::string& path);
// Tells the suite that the ledger program ends and unloads the main window.
void SubFatalEnd();
// For tests, whose driver leaves the code under test where the process
// would end: true once an error has ended the program.
bool FatalEnded();
void ResetFatalEnd();
bool SetBtrOptions();
bool ChkBtrOptions();

}  // namespace data
