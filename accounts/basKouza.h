// The account record of "Kouza.dat": a fixed part of 136 bytes followed by the
// memo, stored with variable length.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace accounts {

inline constexpr int kKouzaFixedLen = 136;
inline constexpr int kKouzaMemoLen = 800;
inline constexpr int kKouzaRecMax = 947;  // the longest record written; readers pass this much
inline constexpr int16_t kKouzaFileNo = 2;

using KouzaBuf = std::array<uint8_t, kKouzaRecMax>;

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

// Builds the record and returns the length to store: 147 + the memo's byte
// length (at most 947). Reserved bytes are zero.
uint32_t PackKouza(const KouzaRec& rec, KouzaBuf& buf);

// Reads a record of the given stored length; the memo ends at the record's end
// (and never beyond byte 935), its trailing blanks dropped.
KouzaRec UnpackKouza(const KouzaBuf& buf, uint32_t length);

}  // namespace accounts
