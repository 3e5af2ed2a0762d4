// The card record of "Credit.dat" and what the card register does to the
// card file, the revolving terms, the payment category and the card table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace accounts {

inline constexpr int kCreditRecLen = 60;
inline constexpr int16_t kCreditFileNo = 3;

using CreditBuf = std::array<uint8_t, kCreditRecLen>;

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

// Record bytes <-> card; the 26 reserved bytes are written as zeros.
void PackCredit(const CreditRec& rec, CreditBuf& buf);
CreditRec UnpackCredit(const CreditBuf& buf);

// The name of a card's payment category: the card's name without its blanks
// followed by "支払", cut to whole characters within 20 bytes.
std::string CreditHimokuName(const std::string& cardName);

}  // namespace accounts
