#pragma once
// The texts of a printed page, as the display list holds them, found by their
// words.
#include <string>
#include <variant>
#include <vector>

#include "platform/draw/DisplayList.h"

namespace testsupport::printed {

inline std::vector<draw::Text> pageTexts(const draw::DisplayList& page) {
    std::vector<draw::Text> out;
    for (const auto& item : page)
        if (const auto* t = std::get_if<draw::Text>(&item)) out.push_back(*t);
    return out;
}

inline int countText(const draw::DisplayList& page, const std::string& text) {
    int n = 0;
    for (const auto& t : pageTexts(page)) n += t.text == text ? 1 : 0;
    return n;
}

// The first text that says exactly that, or nullptr.
inline const draw::Text* findText(const draw::DisplayList& page, const std::string& text) {
    for (const auto& item : page)
        if (const auto* t = std::get_if<draw::Text>(&item); t != nullptr && t->text == text)
            return t;
    return nullptr;
}

}  // namespace testsupport::printed
