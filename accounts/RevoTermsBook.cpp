// The terms window's texts, OK checks and record, apart from the window.
#include "accounts/RevoTermsBook.h"
#include "accounts/basFigures.h"

#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"

namespace accounts {
namespace {

constexpr const char* kPercent = "###.#0";

// The number at the start of a box's text, 0 for an empty box.
double valueOf(const std::string& text) {
    return rt::Val(text);
}

// The value with the thousands separators taken out, so "3,000" counts as
// 3000 and not as the 3 before its separator.
double plainValueOf(const std::string& text) {
    std::string plain;
    for (char c : text)
        if (c != ',') plain += c;
    return rt::Val(plain);
}

int32_t wholeOf(const std::string& text) {
    if (rt::Trim(text).empty()) return 0;
    return rt::CLng(std::string_view(text)).value_or(0);
}

// Hundredths of a percent, the value taken in single precision as typed.
int16_t hundredthsOf(const std::string& text) {
    if (rt::Trim(text).empty()) return 0;
    return rt::CIntSat(static_cast<double>(rt::CSng(rt::CSng(valueOf(text)) * 100.0F)));
}

}  // namespace

RevoTermsTexts RevoTextsOf(const RevoTerms& terms) {
    RevoTermsTexts t;
    t.limit = rt::Format(terms.Limit, kAmountFormat);
    t.rate = rt::Format(terms.Rate / 100.0, kPercent);
    t.feeIncluded = terms.ChargInc != 0;
    t.feeLater = terms.ChargLater != 0;
    if (terms.Payment == 0) {
        t.method = 0;
        for (int k = 0; k < kRevoTiers; ++k) {
            t.upto[k] = rt::Format(terms.Upto[k + 1], kAmountFormat);
            t.pay[k] = rt::Format(terms.Pay[k + 1], kAmountFormat);
        }
    } else {
        t.method = 1;
        t.teiritu = rt::Format(terms.Teiritu / 100.0, kPercent);
        t.minimum = std::to_string(terms.Upto[1]);
    }
    return t;
}

const char* RevoTextsRefusal(const RevoTermsTexts& t) {
    if (valueOf(t.limit) == 0) return kRevoNoLimit;
    if (valueOf(t.rate) == 0) return kRevoNoRate;
    if (t.method == 0) {
        std::array<double, kRevoTiers> upto{};
        std::array<double, kRevoTiers> pay{};
        for (int k = 0; k < kRevoTiers; ++k) {
            upto[k] = plainValueOf(t.upto[k]);
            pay[k] = plainValueOf(t.pay[k]);
            if ((upto[k] == 0) != (pay[k] == 0)) return kRevoTierPair;
        }
        if (upto[0] == 0 || pay[0] == 0) return kRevoTierOrder;
        if (upto[1] != 0 && pay[1] != 0 && upto[1] < upto[0]) return kRevoTierOrder;
        return nullptr;
    }
    if (valueOf(t.minimum) == 0) return kRevoNoMinimum;
    if (valueOf(t.teiritu) == 0) return kRevoNoTeiritu;
    return nullptr;
}

RevoTerms RevoTermsOf(const RevoTermsTexts& t) {
    RevoTerms terms;
    terms.Limit = wholeOf(t.limit);
    terms.Rate = hundredthsOf(t.rate);
    terms.ChargInc = t.feeIncluded ? 1 : 0;
    terms.ChargLater = t.feeLater ? 1 : 0;
    if (t.method == 0) {
        terms.Payment = 0;
        for (int k = 0; k < kRevoTiers; ++k) {
            terms.Upto[k + 1] = wholeOf(t.upto[k]);
            terms.Pay[k + 1] = wholeOf(t.pay[k]);
        }
    } else {
        terms.Payment = 1;
        terms.Teiritu = hundredthsOf(t.teiritu);
        terms.Upto[1] = wholeOf(t.minimum);
    }
    return terms;
}

}  // namespace accounts
