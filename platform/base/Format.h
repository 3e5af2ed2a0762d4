#pragma once
// Format for numbers and for day serials, as the windows and printouts use it.
#include <string>
#include <string_view>

#include "platform/base/Date.h"

namespace rt {

// Numeric patterns of "0", "#", "," and ".": "0" forces a digit, "#" is
// optional (0 under a pattern without "0" prints ""), "," anywhere in the
// integer part groups it by three, a trailing "." stays ("1050."). Rounding
// is half away from zero and a minus sign leads. Other characters before or
// after the digit placeholders are copied.
std::string Format(double value, std::string_view pattern);
// Digits in groups of three, as a pattern with "," writes them: "1234567" ->
// "1,234,567".
std::string GroupByThree(const std::string& digits);

// Date patterns: yyyy, yy, m, mm, d, dd and aaa (日 … 土), letter case
// ignored; every other character is copied as it stands.
std::string FormatDate(DaySerial serial, std::string_view pattern);

}  // namespace rt
