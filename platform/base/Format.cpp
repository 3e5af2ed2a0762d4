#include "platform/base/Format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rt {
namespace {

bool isPlaceholder(char c) {
    return c == '0' || c == '#';
}

// The parts of a numeric pattern.
struct NumberPattern {
    std::string prefix;  // literal text before the first placeholder
    std::string suffix;  // literal text after the last placeholder
    int minIntDigits = 0;
    bool grouping = false;
    bool point = false;
    int maxFracDigits = 0;
    int minFracDigits = 0;
};

NumberPattern parsePattern(std::string_view pattern) {
    NumberPattern p;
    size_t first = pattern.find_first_of("0#.");
    size_t last = pattern.find_last_of("0#.,");
    if (first == std::string_view::npos) {
        p.prefix = std::string(pattern);
        return p;
    }
    p.prefix = std::string(pattern.substr(0, first));
    p.suffix = std::string(pattern.substr(last + 1));
    std::string_view body = pattern.substr(first, last + 1 - first);
    size_t dot = body.find('.');
    std::string_view intPart = body.substr(0, dot);
    p.point = dot != std::string_view::npos;
    bool seenZero = false;
    for (char c : intPart) {
        if (c == '0') seenZero = true;
        if (isPlaceholder(c) && seenZero) ++p.minIntDigits;
        if (c == ',') p.grouping = true;
    }
    if (p.point) {
        int index = 0;
        for (char c : body.substr(dot + 1)) {
            if (!isPlaceholder(c)) continue;
            ++index;
            if (c == '0') p.minFracDigits = index;
        }
        p.maxFracDigits = index;
    }
    return p;
}

// Decimal digits of |value| rounded half away from zero to fracDigits places,
// split into the integer digits (no leading zeros, "" for zero) and exactly
// fracDigits fraction digits. Works from 15 significant digits, as the
// original does, so 1.005 rounds to 1.01.
void roundedDigits(double value, int fracDigits, std::string& intDigits, std::string& fracOut) {
    // A whole number below 10^15, as every amount is, comes through the
    // 15 digits unchanged: its digits are written without the formatting
    // of the exponent form, which took most of the time of a figure.
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
        const auto whole = static_cast<long long>(magnitude);
        intDigits = whole == 0 ? std::string() : std::to_string(whole);
        fracOut.assign(static_cast<size_t>(fracDigits), '0');
        return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string mantissa;
    for (const char* c = buf; *c && *c != 'e'; ++c) {
        if (std::isdigit(static_cast<unsigned char>(*c))) mantissa += *c;
    }
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // digits holds the value with the point after position pointAt.
    std::string digits = mantissa;
    int pointAt = exponent + 1;
    if (pointAt < 1) {
        digits.insert(0, static_cast<size_t>(1 - pointAt), '0');
        pointAt = 1;
    }
    size_t keep = static_cast<size_t>(pointAt + fracDigits);
    if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
    bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    for (size_t k = keep; roundUp && k > 0; --k) {
        if (digits[k - 1] == '9') {
            digits[k - 1] = '0';
        } else {
            ++digits[k - 1];
            roundUp = false;
        }
    }
    if (roundUp) {
        digits = '1' + digits;
        ++pointAt;
    }
    intDigits = digits.substr(0, static_cast<size_t>(pointAt));
    fracOut = digits.substr(static_cast<size_t>(pointAt));
    size_t firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? "" : intDigits.substr(firstNonZero);
}

}  // namespace

std::string GroupByThree(const std::string& digits) {
    std::string out;
    for (size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return out;
}

std::string Format(double value, std::string_view pattern) {
    NumberPattern p = parsePattern(pattern);
    if (!std::isfinite(value)) value = 0;
    std::string intDigits;
    std::string fracDigits;
    roundedDigits(value, p.maxFracDigits, intDigits, fracDigits);
    bool isZero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(intDigits.size()) < p.minIntDigits) {
        intDigits.insert(0, static_cast<size_t>(p.minIntDigits) - intDigits.size(), '0');
    }
    while (static_cast<int>(fracDigits.size()) > p.minFracDigits && fracDigits.back() == '0') {
        fracDigits.pop_back();
    }
    std::string out = p.prefix;
    if (value < 0 && !isZero) out += '-';
    out += p.grouping ? GroupByThree(intDigits) : intDigits;
    if (p.point) out += '.' + fracDigits;
    return out + p.suffix;
}

namespace {

// Length of the run of letter c (either case) starting at pattern[at].
size_t runLength(std::string_view pattern, size_t at, char c) {
    size_t n = 0;
    while (at + n < pattern.size() &&
           std::tolower(static_cast<unsigned char>(pattern[at + n])) == c) {
        ++n;
    }
    return n;
}

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

const char* const kWeekdayNames[] = {"日", "月", "火", "水", "木", "金", "土"};

}  // namespace

std::string FormatDate(DaySerial serial, std::string_view pattern) {
    std::string out;
    for (size_t at = 0; at < pattern.size();) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[at])));
        size_t n = (c == 'y' || c == 'm' || c == 'd' || c == 'a') ? runLength(pattern, at, c) : 0;
        if (c == 'y' && n >= 3) {
            out += std::to_string(Year(serial));
            n = 4 <= n ? 4 : n;
        } else if (c == 'y' && n == 2) {
            out += twoDigits(((Year(serial) % 100) + 100) % 100);
        } else if ((c == 'm' || c == 'd') && n >= 1) {
            n = n >= 2 ? 2 : 1;
            int v = c == 'm' ? Month(serial) : Day(serial);
            out += n == 2 ? twoDigits(v) : std::to_string(v);
        } else if (c == 'a' && n >= 3) {
            out += kWeekdayNames[Weekday(serial) - 1];
            n = 3;
        } else {
            out += pattern[at];
            n = 1;
        }
        at += n;
    }
    return out;
}

}  // namespace rt
