#pragma once
// What the account register does without a window: its list of one kind,
// adding, changing and closing an account in "Kouza.dat" together with its
// opening balance in the open year's "Zan<yy>.dat", and keeping gKouzaTbl in
// step.
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/basKouza.h"

namespace accounts {

inline constexpr int kKouzaTextLen = 20;  // name, branch, holder, number
inline constexpr int kKouzaBalanceLen = 9;
inline constexpr int16_t kKouzaCodeMax = 32767;
inline constexpr const char* kKaiyakuPrefix = "解約済：";

// The register's boxes as typed.
struct KouzaInput {
    std::string name;
    std::string branch;
    std::string holder;
    std::string number;
    std::string balance;  // a whole number, "", or a lone "-"
    std::string memo;
};

// One entry of the register's list: the text shown and the account code.
struct KouzaListEntry {
    std::string text;
    int16_t code = 0;
};

// The accounts of a kind in the order they were added: the open ones, then
// (withClosed) the closed ones as "解約済：" and their name.
std::vector<KouzaListEntry> ReadKouzaList(int16_t kind, bool withClosed);

// The account with the code; false when it is not on file.
bool ReadKouzaByCode(int16_t code, KouzaRec& rec);
// The opening balance of the open year; false when the account has none.
bool ReadOpeningBalance(int16_t code, int32_t& amount);

// The balance box as stored: "" and "-" are 0.
int32_t KouzaBalanceOf(const std::string& text);
// The record the boxes give for an account of that kind and code.
KouzaRec KouzaFromInput(int16_t kind, int16_t code, const KouzaInput& in);

enum class KouzaResult {
    Done,
    Full,     // no code left above the highest one on file
    Closed,   // the account is closed and stays as it is
    Missing,  // the account is not on file
    Failed,   // a write did not store its record: nothing was kept
};

// Each writes the account and its opening balance in one transaction and,
// when done, updates gKouzaTbl.
KouzaResult AddKouza(int16_t kind, const KouzaInput& in, int16_t& code);
KouzaResult ChangeKouza(int16_t kind, int16_t code, const KouzaInput& in);
KouzaResult KaiyakuKouza(int16_t code);

// gKouzaTbl after a change: action 1 closed, 2 added, 3 changed. A closed
// account keeps its place, so figures that views keep by table index stay
// with their account.
inline constexpr int16_t kTblClosed = 1;
inline constexpr int16_t kTblAdded = 2;
inline constexpr int16_t kTblChanged = 3;
void UpdateKouzaTbl(int16_t action, int16_t kind, const std::string& name, int16_t code,
                    int32_t zandaka);

}  // namespace accounts
