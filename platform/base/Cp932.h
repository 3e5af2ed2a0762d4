#pragma once
// Code page 932 (Windows-31J) at the byte boundary. Text in memory is UTF-8;
// records, INI files, CSV files and archive names hold code page 932 bytes.
#include <string>
#include <string_view>

namespace rt {

// UTF-8 -> code page 932. Characters without a code page 932 form become "?".
std::string toCp932(std::string_view utf8);

// Code page 932 -> UTF-8. Invalid or truncated sequences become U+FFFD; never throws.
std::string fromCp932(std::string_view bytes);

// True when every byte is below 0x80: such text reads the same in code page
// 932 and in UTF-8.
bool isAscii(std::string_view text);

// True when every character of the UTF-8 text has a code page 932 form.
bool isCp932(std::string_view utf8);

// Length of the text in code page 932 bytes (AnsiLenB).
int lenB(std::string_view utf8);

// True when byte b starts a double-byte code page 932 character.
inline bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace rt
