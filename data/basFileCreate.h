#pragma once
// Creation of the data files: the create specification and keys of every
// file, the creator routines, the dispatcher CreateFileByNo, the owner name,
// and the ten built-in transfer categories of a new category file.
#include <cstdint>
#include <string>
#include <vector>

#include "data/basBtrv.h"

namespace data {

// One key segment: position from 1, length, and how it compares.
struct BtrSegmentDef {
    uint16_t position = 0;
    uint16_t length = 0;
    char type = 's';  // 'i' integer (flag 0x100, type 1), 's' bytes, 'b' bytes with type byte 1
};
struct BtrKeyDef {
    std::vector<BtrSegmentDef> segments;
    bool duplicates = true;  // duplicates and modifiable; false = unique, not modifiable
};

// What a creator hands to the record manager for file N.
struct BtrFileDef {
    int16_t fileNo = 0;
    std::string baseName;  // spelling of the creator; per-year files get yy & ".dat"
    bool perYear = false;
    bool inDataFolder = false;  // the registry lies in gDataPath & gKakeiPath
    uint16_t recordLength = 0;
    uint16_t fileFlags = 0;   // 0 fixed, 3 variable with blank truncation
    uint32_t openLength = 0;  // DataLen after the file's open
    std::vector<BtrKeyDef> keys;
    std::string errorText;  // handed to SubBtrError when the create fails
};

// The definition of file N, or nullptr for a number without a create routine.
const BtrFileDef* FileDefOf(int16_t fileNo);
// The create specification (data buffer of operation 14).
std::string BuildFileSpec(const BtrFileDef& def);
// The file's name for a fiscal year.
std::string FileNameOf(const BtrFileDef& def, int16_t nendo);

// Creators of the open ledger and fiscal year.
void CreateHimokuFile();
void CreateKouzaFile();
void CreateCreditFile();
void CreateBikouFile();
void CreateTaniFile();
void CreateJidouFile();
void CreateKyuyoFile();
void CreateYosanFile();
void CreateSuitouFile();
void CreateSyukeiFile();
void CreateKankyouFile();
void CreateKyuyoKingakuFile();
void CreatePackFile();
void CreateRecycleFile();
void CreateSuiSubFile();
void CreateDust1File();
void CreateDust2File();
void CreateCredit2File();
void CreateKikanFile();

// Creators for a folder and fiscal year; the year-end calls them for the next
// year. Bunkatu, Zandaka and Start return the manager's status without a
// report (0 also when the file existed); Revo and SuiRev report failures
// themselves and return 0.
int16_t CreateBunkatuFile(btr::PosBlock& pos, std::string& folder, int16_t& nendo, int16_t& fileNo);
int16_t CreateZandakaFile(btr::PosBlock& pos, std::string& folder, int16_t& nendo, int16_t& fileNo);
int16_t CreateStartFile(btr::PosBlock& pos, std::string& folder, int16_t& nendo, int16_t& fileNo);
int16_t CreateRevoFile(btr::PosBlock& pos, std::string& folder, int16_t& nendo, int16_t& fileNo);
int16_t CreateSuiRevFile(btr::PosBlock& pos, std::string& folder, int16_t& nendo, int16_t& fileNo);

// Creates file N for the open ledger; a new file is then opened, given its
// owner name and, for the category file, its built-in categories. False
// when no new file could be made and opened (a full disk the user chose to
// carry on after): nothing may be written to it then.
bool CreateFileByNo(int16_t& fileNo);
void SetFileOwner(int16_t& fileNo);
bool WriteHimokuKotei();

}  // namespace data
