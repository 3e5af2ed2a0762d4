#pragma once
// The earners of the salary slips ("Kyuyo.dat", record kind 0) and the two
// income categories each of them owns: the name followed by "給与" under the
// 費目 "給与", and followed by "賞与" under "賞与". The posting of a slip
// finds its category by that name, so a name and its categories change
// together.
#include <cstdint>
#include <string>
#include <vector>

#include "data/basFile.h"

namespace postings {

inline constexpr int16_t kKyuyoNameMax = 5;
inline constexpr int kKyuyoNameBytes = 16;  // leaves room for "給与" in a category name

struct KyuyoEarner {
    int16_t code = 0;
    std::string name;  // the stored 20 bytes as text, trailing blanks kept
    int16_t payKouza = 0;
};

// The earner's record into rec; false when no earner has the code.
bool ReadKyuyoEarner(int16_t code, data::KyuyoBuf& rec);

// Every earner in the file's key-0 order.
std::vector<KyuyoEarner> ReadKyuyoNames();

// The code a new earner takes: one above the last earner in key-0 order, 1
// with none.
int16_t NewKyuyoNameCode();

// True when an earner other than exceptCode has this name (blanks trimmed).
bool KyuyoNameTaken(const std::string& name, int16_t exceptCode);

// Makes or renames the earner's two categories: the 費目 "給与"/"賞与" is
// made when missing; the 内訳 oldName+word is renamed to newName+word, or
// made under the 費目 with the next 内訳 code when missing. A new category
// has zero unit, order, packaging and use-by fields. An insert refused as a
// duplicate ends it quietly. False when a write failed: what it wrote before
// stays for the caller's transaction to roll back.
bool SetKyuyoHimoku(const std::string& newName, const std::string& oldName);

inline constexpr const char* kKyuyoNameNotAdded = "給与の名前が登録できません。";
inline constexpr const char* kKyuyoNameNotChanged = "給与の名前が変更できません。";

// Stores a new earner (its code and name) with its two categories, all or
// none. False when nothing was stored; the failure has been told once.
bool AddKyuyoName(int16_t code, const std::string& name);

// Renames the earner of the code and its two categories, all or none. False
// when the earner is missing or nothing was changed; told once.
bool RenameKyuyoName(int16_t code, const std::string& name);

// True when a slip of the earner has been posted into the ledger of any
// fiscal year that has a ledger file. The open year's files are open again
// afterwards.
bool KyuyoNamePosted(const std::string& name, int16_t code);

inline constexpr const char* kKyuyoNameNotDeleted =
    "給与の名前を削除できませんでした。給与明細の設定は元のままです。";

// Removes the earner's two 内訳, its amounts of every fiscal year with a
// ledger file, and its set-up records (slip-kind names, slip rows, the name),
// all or none. False when they stay; the failure has been told once.
bool DeleteKyuyoName(const std::string& name, int16_t code);

}  // namespace postings
