#pragma once
// Numeric conversions with the original language's rules. Failures are
// returned as empty optionals, never thrown: callers that saturated on an
// Overflow error use the *Sat variants.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The leading number of text: blanks, tabs and line feeds are skipped anywhere;
// a sign, digits, one ".", an E or D exponent, or &H / &O; reading stops at the
// first other character (Val("1,500") = 1). No number gives 0.
double Val(std::string_view text);

// Text as a number the way CDbl, CInt and CLng read it: blanks around, ","
// between digits and a sign are allowed, and so are &H / &O; anything else is
// not a number.
std::optional<double> CDbl(std::string_view text);
bool IsNumeric(std::string_view text);

// Rounded half to even; empty on overflow (or, for text, when it is no number).
std::optional<std::int16_t> CInt(double value);
std::optional<std::int32_t> CLng(double value);
std::optional<std::int16_t> CInt(std::string_view text);
std::optional<std::int32_t> CLng(std::string_view text);
inline std::optional<std::int16_t> CInt(const char* text) {
    return CInt(std::string_view(text));
}
inline std::optional<std::int32_t> CLng(const char* text) {
    return CLng(std::string_view(text));
}

// Half to even, clamped to the type's range (NaN gives 0).
std::int16_t CIntSat(double value);
std::int32_t CLngSat(double value);

// To a whole number, half to even (the rounding of CInt and CLng).
double roundHalfEven(double value);
// Half away from zero, the rounding of Format.
double roundHalfAway(double value);

double Fix(double value);  // toward zero
double Int(double value);  // toward minus infinity

// Single precision: every operation on a float is rounded to single precision.
float CSng(double value);

// Str$: a blank before a non-negative number, no leading zero before the point
// (" .5"), up to 15 significant digits, exponent form from 1E+15.
std::string Str(double value);
// CStr of a Double: as Str$ without the blank and with "0." kept.
std::string CStr(double value);
// CStr of a Single: at most 7 significant digits, exponent form from 1E+07.
std::string CStr(float value);
std::string CStr(std::int32_t value);

// Sums of 32-bit amounts: an overflow in either direction gives 2147483647.
std::int32_t satAdd32(std::int32_t a, std::int32_t b);
bool addOverflows(std::int32_t a, std::int32_t b);

}  // namespace rt
