/*
 * Turns text into numbers and numbers into text, with half-to-even rounding and explicit handling
 * of overflow. Val and CDbl share the same scanners: Val accepts whatever number starts the text,
 * while CDbl demands that the scan uses all of it. The integer conversions take the double from
 * there, round it, and then check or clamp the range. Output goes through one %G formatter whose
 * digit count depends on the type.
 */
#include "platform/base/Conv.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rt {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexDigitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// &H and &O constants take the narrowest signed type that holds their bits:
// &HFFFF is -1 as a 16-bit integer, &HFFFFFFFF -1 as a 32-bit one.
double radixConstant(double bits) {
    // The top bit of the chosen width becomes the sign: &H7FFF is 32767, &H8000 is -32768, and
    // &H10000 needs the wider type and is 65536.
    if (bits <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    if (bits <= 0xFFFFFFFFu) return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return bits;
}

// Reads the digits of an &H / &O constant from text[pos]; text[pos] is the
// letter after "&". Returns the number of digits read.
size_t readRadixDigits(std::string_view text, size_t pos, double& bits) {
    char kind = text[pos];
    int radix = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
    bits = 0;
    if (radix == 0) return 0;
    size_t count = 0;
    for (size_t at = pos + 1; at < text.size(); ++at, ++count) {
        int v = hexDigitValue(text[at]);
        // A digit too large for the radix ends the number just as a letter would, so "&O18" reads
        // one digit and gives 1.
        if (v < 0 || v >= radix) break;
        bits = bits * radix + v;
    }
    return count;
}

// Text without the blanks, tabs and line feeds that Val skips.
std::string withoutValBlanks(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Blanks inside a number vanish too, so Val("1 2") is 12.
        if (c != ' ' && c != '\t' && c != '\n') out += c;
    }
    return out;
}

// Length of the decimal number at the start of s: sign, digits, one ".",
// exponent (E or D, only after a digit). Sets digits when any digit was read.
size_t scanDecimal(std::string_view s, bool& digits, std::string& normalised) {
    size_t at = 0;
    digits = false;
    // Characters are appended to normalised, so the caller must pass it in empty.
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) normalised += s[at++];
    bool point = false;
    for (; at < s.size(); ++at) {
        if (isDigit(s[at])) {
            digits = true;
        } else if (s[at] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        normalised += s[at];
    }
    if (!digits || at >= s.size()) return at;
    char e = s[at];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return at;
    size_t exp = at + 1;
    // The exponent letter is always written as "e", because strtod does not know "D": "12.5D3"
    // becomes "12.5e3".
    std::string expText = "e";
    if (exp < s.size() && (s[exp] == '+' || s[exp] == '-')) expText += s[exp++];
    // An exponent without digits is not part of the number, and the length ends before its letter.
    // For "12E" that is 2, so Val gives 12 while CDbl finds a character left over and refuses the
    // text.
    if (exp >= s.size() || !isDigit(s[exp])) return at;
    while (exp < s.size() && isDigit(s[exp])) expText += s[exp++];
    normalised += expText;
    return exp;
}

double parseDouble(const std::string& normalised) {
    double v = std::strtod(normalised.c_str(), nullptr);
    // A number too large for a double, such as "1E999", comes back from strtod as infinity and
    // counts as 0 here. CDbl calls strtod itself so that it can return empty instead.
    return std::isfinite(v) ? v : 0.0;
}

bool isTextBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimTextBlanks(std::string_view text) {
    while (!text.empty() && isTextBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTextBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Removes the thousands separators of a number's integer part ("1,000").
std::string withoutGrouping(std::string_view text) {
    std::string out;
    bool seenDigit = false;
    bool inFraction = false;
    for (char c : text) {
        // Group sizes are not checked, so "1,23" becomes "123". A comma before the first digit or
        // after the point stays in, which makes the scan stop there and CDbl refuse the text.
        if (c == ',' && seenDigit && !inFraction) continue;
        if (isDigit(c)) seenDigit = true;
        if (c == '.' || c == 'e' || c == 'E' || c == 'd' || c == 'D') inFraction = true;
        out += c;
    }
    return out;
}

template <class T>
std::optional<T> roundedInRange(double value) {
    // NaN compares false with both limits and would slip through the range test below.
    if (std::isnan(value)) return std::nullopt;
    double r = roundHalfEven(value);
    // The test is on the rounded value and comes before the cast, which is undefined out of range.
    // For 16 bits, 32767.5 rounds to 32768 and is refused, while -32768.5 rounds to -32768 and
    // passes.
    if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max()) {
        return std::nullopt;
    }
    return static_cast<T>(r);
}

template <class T>
T roundedSaturated(double value) {
    if (std::isnan(value)) return 0;
    double r = roundHalfEven(value);
    // Infinities end up at the limits as well, so the cast below only sees values strictly inside
    // the range.
    if (r <= std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    if (r >= std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

// printf's %g with the given significant digits, "E" for the exponent.
std::string general(double value, int digits) {
    // Negative zero also equals 0, so it prints as "0" and not "-0".
    if (value == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, value);
    return buf;
}

}  // namespace

double Val(std::string_view text) {
    std::string s = withoutValBlanks(text);
    if (!s.empty() && s[0] == '&') {
        double bits = 0;
        // The size test comes first because readRadixDigits reads the letter at position 1 without
        // checking that it exists.
        if (s.size() < 2 || readRadixDigits(s, 1, bits) == 0) return 0;
        return radixConstant(bits);
    }
    bool digits = false;
    std::string normalised;
    scanDecimal(s, digits, normalised);
    return digits ? parseDouble(normalised) : 0.0;
}

std::optional<double> CDbl(std::string_view text) {
    std::string_view t = trimTextBlanks(text);
    if (t.empty()) return std::nullopt;
    if (t[0] == '&') {
        double bits = 0;
        if (t.size() < 3) return std::nullopt;
        size_t n = readRadixDigits(t, 1, bits);
        // The 2 stands for "&" and the radix letter. "&HFG" has one valid digit, and 1 + 2 is not
        // 4, so it is no number.
        if (n == 0 || n + 2 != t.size()) return std::nullopt;
        return radixConstant(bits);
    }
    std::string s = withoutGrouping(t);
    bool digits = false;
    std::string normalised;
    size_t used = scanDecimal(s, digits, normalised);
    if (!digits || used != s.size()) return std::nullopt;
    double v = std::strtod(normalised.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

bool IsNumeric(std::string_view text) {
    return CDbl(text).has_value();
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double floorPart = std::floor(value);
    double diff = value - floorPart;
    if (diff > 0.5) return floorPart + 1;
    if (diff < 0.5) return floorPart;
    // On a tie the even neighbour wins: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3,
    // which is odd, so the result is -2.
    return std::fmod(floorPart, 2.0) == 0 ? floorPart : floorPart + 1;
}

double roundHalfAway(double value) {
    return std::round(value);
}

std::optional<std::int16_t> CInt(double value) {
    return roundedInRange<std::int16_t>(value);
}
std::optional<std::int32_t> CLng(double value) {
    return roundedInRange<std::int32_t>(value);
}

std::optional<std::int16_t> CInt(std::string_view text) {
    auto v = CDbl(text);
    // Empty either because the text is no number or because its rounded value does not fit.
    return v ? CInt(*v) : std::nullopt;
}

std::optional<std::int32_t> CLng(std::string_view text) {
    auto v = CDbl(text);
    return v ? CLng(*v) : std::nullopt;
}

std::int16_t CIntSat(double value) {
    return roundedSaturated<std::int16_t>(value);
}
std::int32_t CLngSat(double value) {
    return roundedSaturated<std::int32_t>(value);
}

double Fix(double value) {
    return std::trunc(value);
}
double Int(double value) {
    return std::floor(value);
}

float CSng(double value) {
    return static_cast<float>(value);
}

std::string CStr(double value) {
    return general(value, 15);
}

std::string CStr(float value) {
    // Seven digits hide the noise that widening to double brings out, so 0.1f prints as "0.1".
    return general(static_cast<double>(value), 7);
}

std::string CStr(std::int32_t value) {
    return std::to_string(value);
}

std::string Str(double value) {
    std::string text = CStr(value);
    bool negative = text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    // The sign is split off first so that -0.5 becomes "-.5" in the same way as 0.5 becomes " .5".
    // A lone "0" keeps its digit.
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
    return (negative ? "-" : " ") + digits;
}

std::int32_t satAdd32(std::int32_t a, std::int32_t b) {
    // The sum is taken in 64 bits, where two 32-bit values cannot overflow.
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max() ||
        sum < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(sum);
}

// Tells a true sum of 2147483647 from the value satAdd32 returns on overflow.
bool addOverflows(std::int32_t a, std::int32_t b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return sum > std::numeric_limits<std::int32_t>::max() ||
           sum < std::numeric_limits<std::int32_t>::min();
}

}  // namespace rt
