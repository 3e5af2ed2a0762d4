// The card record of "Credit.dat" and what the card register does to the
// card file, the revolving terms, the payment category and the card table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/basFile.h"

namespace accounts {

struct CreditRec {
    int16_t code = 0;
    std::string name;      // UTF-8, without its padding blanks
    int16_t kouza = 0;     // debit account
    int16_t payDay = 0;    // 1..31
    int16_t payMonth = 0;  // 1 same month, 2 next month, 3 the month after
    int16_t simeDay = 0;   // closing day, 1..31
    int16_t revo = 0;      // 1 = paid by revolving payments
    int16_t kaiyaku = 0;   // 1 = cancelled

    bool operator==(const CreditRec&) const = default;
};

// To and from the card file's field variables.
void CreditToFields(const CreditRec& rec, data::CreditRec& fields);
CreditRec CreditFromFields(const data::CreditRec& fields);

// ---- What the card register does (the register window decides when) --------

// The card's payment category as the register keeps it in step.
struct PayCategory {
    int16_t code2 = 0;  // 内訳 code under クレジット支払
    std::string name;   // the card's name followed by "支払", 20 bytes
};

inline constexpr const char* kRevoWriteFailed = "リボ払いのデータが書き込めませんでした。";
inline constexpr const char* kCardNotSaved =
    "クレジットカードを登録できませんでした。入力した内容は保存されていません。";
// The category window's refusal when no 16-bit code is left.
inline constexpr const char* kCategoryCodesFull = "これ以上費目を登録できません";

// Adds a card: the next code (1 on an empty file), the insert, then the
// revolving terms when revoTicked, the payment category and the card table.
// Returns 0 when the card and all that follows it were kept together (rec.code
// holds the new code); -1 when every 16-bit code is taken; otherwise a
// failure status, nothing kept, and the failure told once.
int16_t AddCredit(CreditRec& rec, bool revoTicked);

enum class CreditChangeResult { Changed, Added, Cancelled, NotStored };
// Changes the card rec.code: a card not on file is added instead; a cancelled
// card is refused; otherwise the record is rewritten (cancelled 0) and the
// terms, the payment category (renamed in place) and the card table follow.
CreditChangeResult ChangeCredit(CreditRec& rec, bool revoTicked);

enum class CreditCancelResult { Cancelled, NotFound, AlreadyCancelled };
// Sets the cancelled flag of a card; its terms, category and lines stay.
CreditCancelResult CancelCredit(int16_t code);

// Writes the current revolving terms under the card's code (insert or
// update); false, told once, when they were not written.
bool SubRevoWrite(int16_t code);
// Renames the payment category of oldName to the card's new name, or adds one
// (a card whose category cannot be added goes without, code 0). False when
// the rename failed.
bool SubCreditHimoku(const std::string& oldName, const std::string& newName, PayCategory& rec);
// Keeps gCreditTbl in step: mode 1 cancelled, 2 added, 3 changed.
void SubCreditTblSet(const CreditRec& card, const PayCategory& rec, int16_t mode);

}  // namespace accounts
