#pragma once
// Minimal UTF-8 walking for the runtime's character-level routines. Malformed
// sequences decode to U+FFFD one byte at a time, so no input can stall a loop.
#include <string>
#include <string_view>

namespace rt {

// Decodes the character starting at text[pos] and advances pos past it.
char32_t utf8Next(std::string_view text, size_t& pos);

// Appends the UTF-8 form of code point cp to out.
void utf8Append(std::string& out, char32_t cp);

std::u32string utf8ToU32(std::string_view text);
std::string u32ToUtf8(std::u32string_view text);

}  // namespace rt
