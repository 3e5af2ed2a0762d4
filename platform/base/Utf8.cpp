/*
 * Converts between UTF-8 bytes and code points. utf8At alone decides where a character ends and
 * whether it is valid; the checking, counting, offset and decoding functions step by the length it
 * returns, so they agree on the boundaries. That length is at least 1, which brings their loops to
 * an end.
 */
#include "platform/base/Utf8.h"

namespace rt {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

// pos must be less than text.size(), as text[pos] is read unchecked; the loops here test it first.
Utf8Char utf8At(std::string_view text, size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const Utf8Char stray{lead, 1, false};
    size_t len = 1;
    char32_t cp = lead;
    if (lead < 0x80) return {cp, 1, true};
    if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        len = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to stray.
        len = 2;
        cp = lead & 0x1F;
    } else {
        return stray;
    }
    if (pos + len > text.size()) return stray;
    for (size_t k = 1; k < len; ++k) {
        auto b = static_cast<unsigned char>(text[pos + k]);
        if (!isContinuation(b)) return stray;
        // E3 81 82 gives 0x3, then 0xC1, then 0x3042, which is あ.
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, len, true};
}

char32_t utf8Next(std::string_view text, size_t& pos) {
    const Utf8Char c = utf8At(text, pos);
    pos += c.len;
    // The raw byte must not pass as a code point: a stray 0xE9 would read as é.
    return c.valid ? c.cp : kReplacement;
}

bool utf8Valid(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char c = utf8At(text, pos);
        if (!c.valid) return false;
        pos += c.len;
    }
    return true;
}

size_t utf8Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); pos += utf8At(text, pos).len) ++n;
    return n;
}

size_t utf8Offset(std::string_view text, size_t chars) {
    size_t pos = 0;
    // For "aあb" and 2 characters, pos goes 0, 1, 4.
    for (size_t n = 0; n < chars && pos < text.size(); ++n) pos += utf8At(text, pos).len;
    return pos;
}

void utf8Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string utf8ToU32(std::string_view text) {
    std::u32string out;
    // A character takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out += utf8Next(text, pos);
    return out;
}

std::string u32ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t cp : text) utf8Append(out, cp);
    return out;
}

}  // namespace rt
