#pragma once
// Character positions in UTF-8 text: text boxes count SelStart, SelLength and
// MaxLength in characters, as signed numbers.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/base/Utf8.h"

namespace forms::utf8 {

inline int length(std::string_view s) {
    return static_cast<int>(rt::utf8Length(s));
}

// Byte offset of character `pos` (clamped to the end; a negative one is 0).
inline std::size_t offset(std::string_view s, int pos) {
    return rt::utf8Offset(s, static_cast<std::size_t>(std::max(pos, 0)));
}

inline std::string mid(std::string_view s, int start, int count) {
    const std::size_t a = offset(s, start);
    const std::size_t b = offset(s, start + count);
    return std::string(s.substr(a, b - a));
}

}  // namespace forms::utf8
