#include "platform/base/Cp932.h"

#include <iconv.h>

#include <algorithm>

#include "platform/base/Utf8.h"

namespace rt {
namespace {

// iconv descriptors are stateful; one pair per thread keeps conversions cheap.
struct Converter {
    iconv_t handle;
    Converter(const char* to, const char* from) : handle(iconv_open(to, from)) {}
    ~Converter() {
        if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
};

Converter& encoder() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
Converter& decoder() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

// Converts one unit (a character) at a time so that a failure affects only that
// character. Returns false when the unit has no form in the target set.
bool convertUnit(iconv_t cd, std::string_view unit, std::string& out) {
    char buf[16];
    char* in = const_cast<char*>(unit.data());
    size_t inLeft = unit.size();
    char* o = buf;
    size_t outLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
        return false;
    }
    out.append(buf, static_cast<size_t>(o - buf));
    return true;
}

// Whole-string fast path; falls back to per-character conversion on any error.
bool convertWhole(iconv_t cd, std::string_view text, std::string& out) {
    out.assign(text.size() * 3 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* o = out.data();
    size_t outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    if (r == static_cast<size_t>(-1) || inLeft != 0) return false;
    out.resize(out.size() - outLeft);
    return true;
}

}  // namespace

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Most record fields and keys are plain ASCII, which needs no converter.
std::string toCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    std::string out;
    iconv_t cd = encoder().handle;
    if (convertWhole(cd, utf8, out)) return out;
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = utf8At(utf8, i).len;
        if (!convertUnit(cd, utf8.substr(i, n), out)) out += '?';
        i += n;
    }
    return out;
}

std::string fromCp932(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    std::string out;
    iconv_t cd = decoder().handle;
    if (convertWhole(cd, bytes, out)) return out;
    out.clear();
    for (size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        size_t n = (isLeadByte(b) && i + 1 < bytes.size()) ? 2 : 1;
        if (!convertUnit(cd, bytes.substr(i, n), out)) {
            // A bad pair costs only its lead byte: the next byte is read again on its own.
            out += "\xEF\xBF\xBD";
            n = 1;
        }
        i += n;
    }
    return out;
}

bool isCp932(std::string_view utf8) {
    std::string out;
    return convertWhole(encoder().handle, utf8, out);
}

int lenB(std::string_view utf8) {
    return static_cast<int>(toCp932(utf8).size());
}

}  // namespace rt
