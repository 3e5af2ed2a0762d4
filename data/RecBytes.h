#pragma once
// Little-endian numbers and code page 932 text fields at fixed record offsets.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace data {

inline int16_t getI16(const uint8_t* buf, int off) {
    return static_cast<int16_t>(buf[off] | (buf[off + 1] << 8));
}

inline int32_t getI32(const uint8_t* buf, int off) {
    const uint32_t v =
        static_cast<uint32_t>(buf[off]) | (static_cast<uint32_t>(buf[off + 1]) << 8) |
        (static_cast<uint32_t>(buf[off + 2]) << 16) | (static_cast<uint32_t>(buf[off + 3]) << 24);
    return static_cast<int32_t>(v);
}

inline void putI16(uint8_t* buf, int off, int16_t value) {
    const auto v = static_cast<uint16_t>(value);
    buf[off] = static_cast<uint8_t>(v & 0xFF);
    buf[off + 1] = static_cast<uint8_t>(v >> 8);
}

inline void putI32(uint8_t* buf, int off, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) buf[off + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// Writes text as code page 932 into width bytes, cut at a character boundary
// and padded with blanks.
void putText(uint8_t* buf, int off, int width, std::string_view utf8);

// The field converted from code page 932 as it stands, padding included.
std::string getTextRaw(const uint8_t* buf, int off, int width);
// The same into `out`, in the room it has: a line loaded anew over one let go
// keeps its texts' storage instead of allocating each again.
void getTextRawInto(const uint8_t* buf, int off, int width, std::string& out);

// The field converted from code page 932 with blanks trimmed at both ends.
std::string getText(const uint8_t* buf, int off, int width);

}  // namespace data
