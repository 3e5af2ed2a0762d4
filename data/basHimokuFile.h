#pragma once
// "Himoku.dat": the category tree of a ledger. One routine per record-manager
// operation on the shared block; callers fill the shared key buffer and key
// number (SetHimokuKey does it from a record) before a positioning read, then
// walk on with ReadNxtHimoku. Every routine leaves its status in
// gBtrStat; statuses that are not quiet go to SubBtrError.
#include <array>
#include <cstdint>
#include <string>

#include "data/basBtrv.h"
#include "data/basSuitou.h"  // kHimokuNameLen

namespace data {

// Kinds and levels of a category.
inline constexpr int16_t kKindIncome = 0;      // 収入
inline constexpr int16_t kKindExpense = 1;     // 支出
inline constexpr int16_t kKindTransfer = 2;    // 口座入出
inline constexpr int16_t kLevelHimoku = 0;     // 費目
inline constexpr int16_t kLevelUchiwake = 1;   // 内訳
inline constexpr int16_t kLevelUchiwake2 = 2;  // 内訳２

// protect values.
inline constexpr int16_t kProtectNone = 0;
inline constexpr int16_t kProtectBuiltin = 1;
inline constexpr int16_t kProtectFixed = 2;

inline constexpr uint32_t kHimokuRecLen = 68;
inline constexpr int kHimokuUnitLen = 10;
inline constexpr int kHimokuYomiLen = 20;

// The built-in 費目 of 口座入出 under which each credit card has its 内訳.
inline constexpr int16_t kCreditPaymentCode = 7;

// A category in memory; texts are code page 932 bytes padded with blanks.
struct HimokuRec {
    int16_t kind = 0;
    int16_t level = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    std::array<uint8_t, kHimokuNameLen> name{};
    std::array<uint8_t, kHimokuUnitLen> unit{};
    int16_t protect = 0;
    int16_t order = 0;
    int16_t pack = 0;
    int16_t days = 0;
    std::array<uint8_t, kHimokuYomiLen> yomi{};
};

using HimokuBuf = std::array<uint8_t, kHimokuRecLen>;

// The shared block: key buffer, key number, position and the record area.
extern BtrFileBlock<HimokuBuf> gHimokuBlk;
extern btr::KeyBuf& gHimokuKey;
extern int16_t& gHimokuKeyNo;

// Direction 0: stored bytes -> record; any other value: record -> bytes.
// The three spare bytes at the end are neither read nor written.
void ConvHimokuRec(HimokuBuf& buf, HimokuRec& rec, int16_t direction);

// Writes the value of key keyNo (0..8) built from the record's fields into
// key; the bytes behind the value are left as they were.
void BuildHimokuKey(int16_t keyNo, const HimokuRec& rec, btr::KeyBuf& key);
// Selects key keyNo and builds its value in the shared key buffer.
void SetHimokuKey(int16_t keyNo, const HimokuRec& rec);

// A record holding only the five fields of the identity key (key 4).
HimokuRec HimokuKeyRec(int16_t kind, int16_t level, int16_t code1, int16_t code2, int16_t code3);
// Reads the category with these codes by key 4 into rec (ReadEqHimoku).
void ReadHimokuByCodes(int16_t kind, int16_t level, int16_t code1, int16_t code2, int16_t code3,
                       HimokuRec& rec);

// Opens "Himoku.dat" of the folder, creating it with the built-in transfer
// items when it is missing. Does nothing when it is open already.
void OpenHimoku(const std::string& folder);
// Opens the file of the open ledger (gKakeiboPath).
void OpenHimokuOfLedger();
void CloseHimoku();

void ReadEqHimoku(HimokuRec& rec);   // quiet 4, 9; record filled on 0
void ReadLeHimoku(HimokuRec& rec);   // quiet 9; filled on 0 and 9
void ReadGeHimoku(HimokuRec& rec);   // quiet 9; filled on 0
void ReadGtHimoku(HimokuRec& rec);   // quiet 9; filled on 0 and 9
void ReadNxtHimoku(HimokuRec& rec);  // quiet 9; filled on 0 and 9
void ReadLstHimoku(HimokuRec& rec);  // quiet 9; filled on 0
WriteResult UpdateHimoku(HimokuRec& rec);
WriteResult WriteHimoku(HimokuRec& rec);  // quiet 5: a category with these codes exists
WriteResult DeleteHimoku();

// The trimmed name, reading and unit as text.
std::string HimokuName(const HimokuRec& rec);
// The 20 name bytes as stored, trailing blanks kept.
std::string HimokuNameRaw(const HimokuRec& rec);
std::string HimokuYomi(const HimokuRec& rec);
std::string HimokuUnit(const HimokuRec& rec);
std::string HimokuUnitRaw(const HimokuRec& rec);

}  // namespace data
