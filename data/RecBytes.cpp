#include "data/RecBytes.h"

#include "platform/base/Cp932.h"

namespace data {

void putText(uint8_t* buf, int off, int width, std::string_view utf8) {
    const std::string bytes = rt::toCp932(utf8);
    int n = 0;
    while (n < static_cast<int>(bytes.size())) {
        const int charLen = rt::isLeadByte(static_cast<unsigned char>(bytes[n])) ? 2 : 1;
        if (n + charLen > width) break;
        n += charLen;
    }
    std::memcpy(buf + off, bytes.data(), static_cast<size_t>(n));
    std::memset(buf + off + n, ' ', static_cast<size_t>(width - n));
}

std::string getTextRaw(const uint8_t* buf, int off, int width) {
    return rt::fromCp932(
        std::string_view(reinterpret_cast<const char*>(buf + off), static_cast<size_t>(width)));
}

std::string getText(const uint8_t* buf, int off, int width) {
    std::string text = getTextRaw(buf, off, width);
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    const size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

}  // namespace data
