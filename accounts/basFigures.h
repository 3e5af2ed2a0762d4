// How the card side's windows show amounts and read the figures typed into
// the cells of the payment plan and the card statement.
#pragma once

#include <optional>
#include <string>

#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"

namespace accounts {

inline constexpr const char* kAmountFormat = "###,###,##0";

// A year typed before this one keeps the date's year.
inline constexpr int kFirstTypedYear = 1980;

// Blanks or a lone "-" (what the cell shows for nothing) hold no figure;
// otherwise the text as a number, or as much of it as reads as one.
inline std::optional<double> BoxNumber(const std::string& text) {
    std::string t = rt::Trim(text);
    if (t == "-") t.clear();
    if (t.empty()) return std::nullopt;
    if (const std::optional<double> v = rt::CDbl(t)) return v;
    return rt::Val(t);
}

}  // namespace accounts
