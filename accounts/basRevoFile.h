// The revolving files of a ledger: the terms of each card ("Credit2.dat"), the
// fiscal year's schedule ("Revo<yy>.dat") and the revolving uses of the ledger
// lines ("SuiRev<yy>.dat"), with their record layouts and access routines.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "accounts/basRevo.h"
#include "platform/records/RecordManager.h"

namespace accounts {

inline constexpr int kCredit2RecLen = 84;
inline constexpr int kRevoRecLen = 50;
inline constexpr int kSuiRevRecLen = 67;

// File numbers in the file-state table.
inline constexpr int16_t kCredit2FileNo = 23;
inline constexpr int16_t kRevoFileNo = 24;
inline constexpr int16_t kSuiRevFileNo = 26;

// The in-memory form of a revolving-use record.
struct SuiRevData {
    int32_t Date = 0;
    int16_t Seq = 0;
    int16_t Kind = 0;
    int16_t Code1 = 0;
    int16_t Code2 = 0;
    int16_t Code3 = 0;
    int16_t Card = 0;
    int32_t Kingaku = 0;

    bool operator==(const SuiRevData&) const = default;
};

// Key buffer of a file: the key's fields from the start, the key number as a
// signed 16-bit value in the last two bytes.
using RevoKeyBuffer = btr::KeyBuf;

// Key field values, little-endian, at an offset of the key value.
void PutKeyI16(RevoKeyBuffer& key, int offset, int16_t value);
void PutKeyI32(RevoKeyBuffer& key, int offset, int32_t value);

extern RevoKeyBuffer& Credit2Key;
extern RevoKeyBuffer& RevoKey;
extern RevoKeyBuffer& SuiRevKey;
extern SuiRevData SuiRevCur;

// Direction 1: record to memory; any other value: memory to record. The record
// side is a buffer of the record's length; bytes no field covers are written 0.
void ChgCredit2Rec(uint8_t* rec, int direction);
void ChgRevoRec(uint8_t* rec, RevoLine& line, int direction);
void ChgSuiRevRec(uint8_t* rec, SuiRevData& data, int direction);

void GetCredit2Vars(RevoTerms& terms);
void SetCredit2Vars(const RevoTerms& terms);

}  // namespace accounts

namespace accounts {

// Makes the three files known to the access layer, so that the ledger's
// opening and closing reach them; called once at the program's start.
void RegisterAccountFiles();

// Access routines; each leaves the record-manager status in the shared status.
// Reads of a file that was missing at open answer 9.
void OpenCredit2();
void CloseCredit2();
void ReadEqCredit2();
data::WriteResult WriteCredit2();
data::WriteResult UpdateCredit2();

void OpenRevo();
void CloseRevo();
void ReadEqRevo(RevoLine& line);
void ReadGeRevo(RevoLine& line);
void ReadNxtRevo(RevoLine& line);
data::WriteResult WriteRevo(RevoLine& line);
data::WriteResult UpdateRevo(RevoLine& line);
data::WriteResult DeleteRevo();

void OpenSuiRev();
void CloseSuiRev();
void ReadEqSuiRev();
void ReadGeSuiRev();
void ReadNxtSuiRev();
data::WriteResult WriteSuiRev();
data::WriteResult DeleteSuiRev();

// What hangs on a stored line of card `card` (0: none) that is being taken
// off the file: its instalment records, its revolving link and its companion
// record. Every path that deletes ledger lines calls it, so that no record is
// left behind to charge a card bill for a line that is gone. A file the
// ledger does not have holds none of them. revolving, when given, is set once
// a revolving link went, so that the caller builds the card's schedule again.
data::WriteResult DeleteLineRecords(int32_t date, int16_t seqNo, int16_t card,
                                    bool* revolving = nullptr);

}  // namespace accounts
