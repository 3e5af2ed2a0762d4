/*
 * Cuts, searches and pads text by its length in code page 932 bytes and moves such text and
 * little-endian numbers in and out of fixed record fields. The text functions turn UTF-8 into code
 * page 932, work on byte offsets, and turn the result back. The offsets go through charWidth,
 * which walks characters from a known boundary, so a cut falls between characters. Reading a field
 * takes a more forgiving path that drops broken pairs before decoding.
 */
#include "platform/base/Bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/base/Cp932.h"

namespace rt {
namespace {

bool isTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Width in bytes of the character starting at cp932[pos].
size_t charWidth(std::string_view cp932, size_t pos) {
    auto b = static_cast<unsigned char>(cp932[pos]);
    // A lead byte that ends the input has no partner and counts as one byte, so a walk cannot step
    // past the end.
    if (isLeadByte(b) && pos + 1 < cp932.size()) return 2;
    return 1;
}

// First character boundary at or after byte offset pos.
size_t boundaryAtOrAfter(std::string_view cp932, size_t pos) {
    // The walk has to begin at byte 0: a trail byte can have the same value as a lead byte or an
    // ASCII letter, so a byte in the middle does not show where its character starts.
    size_t at = 0;
    while (at < pos && at < cp932.size()) at += charWidth(cp932, at);
    return at;
}

// Bytes [from, to) with a split character at either end dropped.
std::string wholeCharsBetween(std::string_view cp932, size_t from, size_t to) {
    to = std::min(to, cp932.size());
    size_t start = boundaryAtOrAfter(cp932, from);
    if (start >= to) return {};
    // The substring runs on past to, so that a lead byte just before the limit is still seen as
    // two bytes wide and left out. For two double-byte characters, from 1 and to 3 give start 2
    // and end 2, an empty text.
    size_t end = start + wholeCharBytes(cp932.substr(start), to - start);
    return fromCp932(cp932.substr(start, end - start));
}

bool isBlank(char c) {
    return c == ' ';
}

}  // namespace

size_t wholeCharBytes(std::string_view cp932, size_t maxBytes) {
    size_t at = 0;
    while (at < cp932.size()) {
        size_t w = charWidth(cp932, at);
        if (at + w > maxBytes) break;
        at += w;
    }
    return at;
}

std::string cutCp932(std::string_view cp932, size_t maxBytes) {
    return std::string(cp932.substr(0, wholeCharBytes(cp932, maxBytes)));
}

int AnsiLenB(std::string_view text) {
    return lenB(text);
}

std::string AnsiLeftB(std::string_view text, int n) {
    if (n <= 0) return {};
    return wholeCharsBetween(toCp932(text), 0, static_cast<size_t>(n));
}

std::string AnsiRightB(std::string_view text, int n) {
    if (n <= 0) return {};
    std::string bytes = toCp932(text);
    size_t count = std::min(bytes.size(), static_cast<size_t>(n));
    // With two double-byte characters and n = 3 the range starts at byte 1, inside the first one,
    // so only the second is returned.
    return wholeCharsBetween(bytes, bytes.size() - count, bytes.size());
}

std::string AnsiMidB(std::string_view text, int start, int length) {
    if (start < 1 || length <= 0) return {};
    std::string bytes = toCp932(text);
    size_t from = static_cast<size_t>(start) - 1;
    if (from >= bytes.size()) return {};
    return wholeCharsBetween(bytes, from, from + static_cast<size_t>(length));
}

int AnsiInStrB(std::string_view text, std::string_view find) {
    std::string hay = toCp932(text);
    std::string needle = toCp932(find);
    if (needle.empty()) return hay.empty() ? 0 : 1;
    // Stepping by whole characters keeps "A" (0x41) from matching the second byte of "ア" (0x83
    // 0x41).
    for (size_t at = 0; at + needle.size() <= hay.size(); at += charWidth(hay, at)) {
        if (hay.compare(at, needle.size(), needle) == 0) return static_cast<int>(at) + 1;
    }
    return 0;
}

std::string AnsiCutB(std::string_view text, int maxBytes) {
    std::string bytes = toCp932(text);
    size_t limit = static_cast<size_t>(std::max(maxBytes, 0));
    // A text that fits is returned as it came, without a round trip that would turn characters
    // unknown to code page 932 into "?".
    if (bytes.size() <= limit) return std::string(text);
    if (std::all_of(text.begin(), text.end(), isBlank)) return {};
    return fromCp932(cutCp932(bytes, limit));
}

void StrToBytes(std::string_view text, Field field, int length) {
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    size_t len = std::min(field.size(), static_cast<size_t>(std::max(length, 0)));
    // len is already clamped to the field, so the copy below cannot overrun it. With length 5,
    // three double-byte characters leave 4 bytes of text and one blank.
    std::string bytes = cutCp932(toCp932(text), len);
    std::memcpy(field.data(), bytes.data(), bytes.size());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(bytes.size()),
              field.begin() + static_cast<std::ptrdiff_t>(len), std::uint8_t{' '});
}

std::string fromCp932Lenient(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);  // no lead byte to lose its partner
    std::string clean;
    clean.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[at]);
        if (!isLeadByte(b)) {
            clean += bytes[at++];
        } else if (at + 1 < bytes.size() &&
                   isTrailByte(static_cast<unsigned char>(bytes[at + 1]))) {
            clean.append(bytes.substr(at, 2));
            at += 2;
        } else {
            // Only the lead byte is skipped; the next byte is read again on its own, so 0x83 0x20
            // keeps its blank.
            ++at;  // a lead byte whose partner was cut off
        }
    }
    return fromCp932(clean);
}

std::string BytesToStr(ConstField field) {
    std::string_view raw(reinterpret_cast<const char*>(field.data()), field.size());
    // Trimming stops at a NUL, so blanks in front of trailing NULs stay in the result.
    return Trim(fromCp932Lenient(raw));
}

std::string FncCutNull(std::string_view text) {
    return std::string(text.substr(0, std::min(text.find('\0'), text.size())));
}

std::string LTrim(std::string_view text) {
    size_t from = text.find_first_not_of(' ');
    return from == std::string_view::npos ? std::string() : std::string(text.substr(from));
}

std::string RTrim(std::string_view text) {
    size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) {
    return LTrim(RTrim(text));
}

namespace {

template <class T>
T loadLE(ConstField field) {
    using U = std::make_unsigned_t<std::conditional_t<std::is_same_v<T, float>, std::int32_t, T>>;
    // Building the value byte by byte makes the result independent of the host's byte order and of
    // the field's alignment: 0x34 0x12 gives 0x1234. A float is assembled as a 32-bit integer and
    // its bits are then reinterpreted.
    U raw = 0;
    for (size_t k = 0; k < sizeof(U); ++k) raw |= static_cast<U>(U{field[k]} << (8 * k));
    return std::bit_cast<T>(raw);
}

template <class T>
void storeLE(Field field, T value) {
    using U = std::make_unsigned_t<std::conditional_t<std::is_same_v<T, float>, std::int32_t, T>>;
    auto raw = std::bit_cast<U>(value);
    // The lowest byte goes first, so -2 as a 16-bit value is stored as 0xFE 0xFF. Bytes of the
    // field after the number are left as they were.
    for (size_t k = 0; k < sizeof(U); ++k) field[k] = static_cast<std::uint8_t>(raw >> (8 * k));
}

}  // namespace

std::int16_t getInt16LE(ConstField field) {
    return loadLE<std::int16_t>(field);
}
std::int32_t getInt32LE(ConstField field) {
    return loadLE<std::int32_t>(field);
}
float getFloatLE(ConstField field) {
    return loadLE<float>(field);
}
void putInt16LE(Field field, std::int16_t value) {
    storeLE(field, value);
}
void putInt32LE(Field field, std::int32_t value) {
    storeLE(field, value);
}
void putFloatLE(Field field, float value) {
    storeLE(field, value);
}

}  // namespace rt
