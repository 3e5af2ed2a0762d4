/*
 * Converts fixed-width CP932 fields in record buffers to and from UTF-8; offsets and widths are in
 * bytes, and the caller must keep off + width inside the buffer.
 */
#include "data/RecBytes.h"

#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"

namespace data {

void putText(uint8_t* buf, int off, int width, std::string_view utf8) {
    rt::StrToBytes(utf8, rt::Field(buf + off, static_cast<size_t>(width)), width);
}

std::string getTextRaw(const uint8_t* buf, int off, int width) {
    return rt::fromCp932Lenient(
        std::string_view(reinterpret_cast<const char*>(buf + off), static_cast<size_t>(width)));
}

void getTextRawInto(const uint8_t* buf, int off, int width, std::string& out) {
    const std::string_view raw(reinterpret_cast<const char*>(buf + off),
                               static_cast<size_t>(width));
    // ASCII bytes read the same in both encodings, so they skip the decoding; assign lets a string
    // reused over many records keep its storage.
    if (rt::isAscii(raw)) {
        out.assign(raw);
    } else {
        const std::string text = rt::fromCp932Lenient(raw);
        out.assign(text.data(), text.size());
    }
}

std::string getText(const uint8_t* buf, int off, int width) {
    return rt::BytesToStr(rt::ConstField(buf + off, static_cast<size_t>(width)));
}

}  // namespace data
