// What the references write their texts with: the system's iconv for code
// page 932, a plain grouping of digits, a date from its day number by the
// calendar's arithmetic. None of it calls the program's encoder, formatter
// or date code, so a slower or wrong one there shows in the ratio or in the
// comparison of the two outputs instead of weighing on both sides alike.
#pragma once

#include <iconv.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace bench::plain {

// UTF-8 to code page 932 through iconv; "" when a character has no code.
class Cp932 {
  public:
    Cp932() : cd_(::iconv_open("CP932", "UTF-8")) {}
    ~Cp932() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd_);
    }
    Cp932(const Cp932&) = delete;
    Cp932& operator=(const Cp932&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::string operator()(std::string_view utf8) const {
        std::string out(utf8.size() * 2 + 1, '\0');
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        char* to = out.data();
        std::size_t outLeft = out.size();
        if (!ok() || ::iconv(cd_, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1))
            return {};
        out.resize(out.size() - outLeft);
        return out;
    }

  private:
    iconv_t cd_;
};

// n with a comma between each group of three digits, a minus sign before.
inline void AppendGrouped(std::string& out, int64_t n) {
    char digits[24];
    const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const auto count = static_cast<int>(end - digits);
    if (n < 0) out += '-';
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) out += ',';
        out += digits[i];
    }
}

inline std::string Grouped(int64_t n) {
    std::string out;
    AppendGrouped(out, n);
    return out;
}

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The ledger's day number (days from 30 December 1899) as a calendar date,
// by the proleptic Gregorian arithmetic of eras of 400 years.
inline CivilDate CivilOf(int32_t serial) {
    const int64_t z = int64_t{serial} - 25569 + 719468;  // days from 1 March of year 0
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

// The day number of a calendar date, the other way.
inline int32_t SerialOf(int year, int month, int day) {
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int32_t>(era * 146097 + doe - 719468 + 25569);
}

}  // namespace bench::plain
