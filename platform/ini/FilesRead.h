#pragma once
// Kept apart from Ini.h, which most of the program includes.
#include <cstdint>

namespace ini {

// How many times this process has read an INI file from the disk rather than
// from what it parsed before (tests).
std::uint64_t filesRead();

}  // namespace ini
