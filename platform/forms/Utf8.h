#pragma once
// Character positions in UTF-8 text: text boxes count SelStart, SelLength and
// MaxLength in characters.
#include <string>
#include <string_view>

namespace forms::utf8 {

// Bytes of the character that starts with lead byte b (1 for a stray byte).
inline std::size_t seqLength(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

inline int length(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i += seqLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

// Byte offset of character `pos` (clamped to the end).
inline std::size_t offset(std::string_view s, int pos) {
    std::size_t i = 0;
    for (int n = 0; n < pos && i < s.size(); ++n) i += seqLength(static_cast<unsigned char>(s[i]));
    return std::min(i, s.size());
}

inline std::string mid(std::string_view s, int start, int count) {
    const std::size_t a = offset(s, start);
    const std::size_t b = offset(s, start + count);
    return std::string(s.substr(a, b - a));
}

}  // namespace forms::utf8
