// The revolving terms as the terms window shows them: the texts of its boxes,
// their checks on OK and the record they make. No window is needed, so the
// rules can be checked on their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "accounts/basRevo.h"

namespace accounts {

inline constexpr int kRevoTiers = 5;

struct RevoTermsTexts {
    std::string limit;  // 利用限度額
    std::string rate;   // 手数料(年利) in percent
    bool feeIncluded = false;
    bool feeLater = false;
    int16_t method = 0;                          // 0 定額, otherwise 定率
    std::array<std::string, kRevoTiers> upto{};  // thresholds of tiers 1..5
    std::array<std::string, kRevoTiers> pay{};   // payments of tiers 1..5
    std::string teiritu;                         // percentage of the balance
    std::string minimum;                         // minimum payment

    bool operator==(const RevoTermsTexts&) const = default;
};

// The texts the window shows for the terms: amounts with separators, the
// minimum payment as plain digits, percentages "###.#0".
RevoTermsTexts RevoTextsOf(const RevoTerms& terms);

// The first refusal of OK, or nullptr when the texts pass.
const char* RevoTextsRefusal(const RevoTermsTexts& texts);

// The record OK stores: only the chosen method's values, card code 0.
RevoTerms RevoTermsOf(const RevoTermsTexts& texts);

inline constexpr const char* kRevoNoLimit = "限度額が入力されていません";
inline constexpr const char* kRevoNoRate = "手数料が入力されていません";
inline constexpr const char* kRevoTierPair = "支払額の入力が間違っています";
inline constexpr const char* kRevoTierOrder = "データを正しく入力してください。";
inline constexpr const char* kRevoNoMinimum = "最低支払額が入力されていません";
inline constexpr const char* kRevoNoTeiritu = "支払額決定の率が入力されていません";
inline constexpr const char* kRevoOver100 = "100以下の数値を入力してください。";

}  // namespace accounts
