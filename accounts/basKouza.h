// The account record of "Kouza.dat" in text form: a fixed part of 136 bytes
// followed by the memo, stored with variable length.
#pragma once

#include <cstdint>
#include <string>

#include "data/basFile.h"

namespace accounts {

inline constexpr int kKouzaFixedLen = 136;
inline constexpr int kKouzaMemoLen = 800;
inline constexpr int kKouzaRecMax = 947;  // the longest record written; readers pass this much

// Texts are UTF-8 without their padding blanks.
struct KouzaRec {
    int16_t kind = 0;  // 0 ordinary account, 1 asset account
    int16_t code = 0;
    std::string name;
    std::string branch;
    std::string holder;
    std::string number;
    int32_t zandaka = 0;  // opening balance as last entered
    int16_t kaiyaku = 0;  // 1 = closed
    std::string memo;

    bool operator==(const KouzaRec&) const = default;
};

// The length an account record is stored with: 147 + the byte length of the
// memo without its blanks (at most 947).
uint32_t KouzaDataLen(const std::string& memo);

// To and from the account file's field variables; the memo loses its blanks
// (leading and trailing) on the way in and its padding on the way out.
void KouzaToFields(const KouzaRec& rec, data::KouzaRec& fields);
KouzaRec KouzaFromFields(const data::KouzaRec& fields);

// Inserts or rewrites (the record read last) an account with the length its
// memo asks for; the status is left in gBtrStat.
data::WriteResult WriteKouzaRec(const KouzaRec& rec);
data::WriteResult UpdateKouzaRec(const KouzaRec& rec);

}  // namespace accounts
