#pragma once
// What the category and master-list windows need of subsystems built later
// (packaging kinds, the new-ledger wizard, the open ledger's name). Each of
// those subsystems installs its hook at start-up; until then the windows get
// an empty answer and the editors they would open are not shown.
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
    // given window as its owner; the owner hears of changes through
    // shell::IPackNotify.
    std::function<void(forms::Form& owner)> showPackEditor;
    // Opens and closes the packaging and recycle-kind files of the open ledger
    // (the template preview opens them itself).
    std::function<void()> openPackFiles;
    std::function<void()> closePackFiles;
    // Sets uMode of the new-ledger wizard.
    std::function<void(int16_t)> setNaviMode;
    // The open ledger's name.
    std::function<std::string()> ledgerName;
};

CategoryLinks& Links();

}  // namespace categories
