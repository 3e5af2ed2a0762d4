#pragma once
// Minimal UTF-8 walking for the runtime's character-level routines. Malformed
// sequences decode to U+FFFD one byte at a time, so no input can stall a loop.
#include <string>
#include <string_view>

namespace rt {

// The character starting at text[pos]: its code point and its length in
// bytes. A byte that does not start a well-formed sequence stands alone
// (len 1, valid false, cp the byte), so every caller can step over it and
// decide what it becomes.
struct Utf8Char {
    char32_t cp = 0;
    size_t len = 1;
    bool valid = true;
};
Utf8Char utf8At(std::string_view text, size_t pos);

// Decodes the character starting at text[pos] and advances pos past it.
char32_t utf8Next(std::string_view text, size_t& pos);

// True when the whole text is well-formed UTF-8.
bool utf8Valid(std::string_view text);

// Characters in the text, a malformed byte counting as one, as utf8At walks.
size_t utf8Length(std::string_view text);

// Byte offset where character `chars` starts (the end when the text is
// shorter), so that a cut never falls inside a character.
size_t utf8Offset(std::string_view text, size_t chars);

// Appends the UTF-8 form of code point cp to out.
void utf8Append(std::string& out, char32_t cp);

std::u32string utf8ToU32(std::string_view text);
std::string u32ToUtf8(std::u32string_view text);

}  // namespace rt
