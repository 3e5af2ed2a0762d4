#pragma once
// Byte-length text helpers and fixed record fields. Lengths and positions count
// code page 932 bytes (a half-width character 1, a double-byte character 2);
// positions are 1-based. A cut never leaves half a double-byte character.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rt {

using Field = std::span<std::uint8_t>;
using ConstField = std::span<const std::uint8_t>;

int AnsiLenB(std::string_view text);

// The first n bytes; a double-byte character cut in two is dropped.
std::string AnsiLeftB(std::string_view text, int n);
// The last n bytes; a double-byte character cut in two is dropped.
std::string AnsiRightB(std::string_view text, int n);
// length bytes from byte position start; halves at either end are dropped.
std::string AnsiMidB(std::string_view text, int start, int length);
// Byte position of the first occurrence of find, or 0. Matches start on a
// character boundary only, so a trail byte never matches an ASCII character.
int AnsiInStrB(std::string_view text, std::string_view find);
// The longest run of whole characters from the start within maxBytes bytes;
// a text of blanks only that does not fit gives "".
std::string AnsiCutB(std::string_view text, int maxBytes);

// Code page 932 bytes cut to at most maxBytes at a character boundary.
std::string cutCp932(std::string_view cp932, size_t maxBytes);
// Length of the longest prefix of cp932 made of whole characters within maxBytes.
size_t wholeCharBytes(std::string_view cp932, size_t maxBytes);

// Writes text into the first length bytes of field: whole characters only,
// padded with blanks; the rest of the field is zeroed. length is clamped to the field.
void StrToBytes(std::string_view text, Field field, int length);
// The field's text with U+0020 trimmed at both ends. NUL bytes are kept; a lead
// byte without its trail byte (a cut made by an older writer) is dropped.
std::string BytesToStr(ConstField field);

// Code page 932 bytes -> UTF-8, dropping stray lead bytes instead of showing them.
std::string fromCp932Lenient(std::string_view bytes);

// The text before its first NUL character.
std::string FncCutNull(std::string_view text);

// Blank trimming: U+0020 only, so a text of ideographic spaces stays as it is.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);

// A-Z made lower case; every other byte, of a double-byte character too, kept.
std::string LowerAscii(std::string_view text);

// Little-endian numbers at the start of a field; the field must be long enough.
std::int16_t getInt16LE(ConstField field);
std::int32_t getInt32LE(ConstField field);
float getFloatLE(ConstField field);
void putInt16LE(Field field, std::int16_t value);
void putInt32LE(Field field, std::int32_t value);
void putFloatLE(Field field, float value);

}  // namespace rt
