#pragma once
// What the category and master-list windows need of other subsystems (the
// packaging kinds and their window). The owner installs each hook in its
// folder's registration; until then the lists are empty and the packaging
// window does not open.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Form.h"

namespace categories {

struct PackKind {
    int16_t code = 0;
    std::string name;  // as stored, blanks kept
};

struct CategoryLinks {
    // The packaging kinds (record type 0 of the packaging file, in its type-key order).
    std::function<std::vector<PackKind>()> packKinds;
    // Shows the packaging window modally as an editor (hensyu 1) with the
    // given window as its owner, the name box holding the text given; the
    // owner hears of changes through shell::IPackNotify.
    std::function<void(forms::Form& owner, const std::string& name)> showPackEditor;
    // Opens and closes the packaging and recycle-kind files of the open ledger
    // (the template preview opens them itself).
    std::function<void()> openPackFiles;
    std::function<void()> closePackFiles;
};

CategoryLinks& Links();
// Back to the defaults (tests).
void ResetLinks();

}  // namespace categories
