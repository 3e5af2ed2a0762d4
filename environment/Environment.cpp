// The folder's registration: each window or file of the folder adds its own
// line here, so the program's start-up changes once for the whole folder.
#include "environment/Environment.h"

#include <vector>

#include "categories/Links.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "environment/Pack_frm.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"

namespace environment {

namespace {

// The packaging kinds of the open ledger: the type-0 records in the order of
// the type key (the order they were stored in).
std::vector<categories::PackKind> PackKinds() {
    std::vector<categories::PackKind> kinds;
    OpenPack();
    btr::KeyBuf& key = gPackKey;
    key.clear();
    data::putI16(key.data(), 0, kPackKind);
    key.setStoredKeyNumber(2);
    for (ReadEqPack(); data::gBtrStat == 0 && gPackType == kPackKind; ReadNxtPack())
        kinds.push_back({gPackCode, gPackName});
    data::gBtrStat = 0;
    return kinds;
}

void LinkCategoryWindows() {
    categories::CategoryLinks& links = categories::Links();
    links.packKinds = PackKinds;
    links.showPackEditor = ShowPackEditor;
    links.openPackFiles = [] {
        OpenPack();
        OpenRecycle();
    };
    links.closePackFiles = [] {
        ClosePack();
        CloseRecycle();
    };
}

}  // namespace

void RegisterEnvironment() {
    RegisterEnvironmentFiles();
    LinkCategoryWindows();
    RegisterKankyoView();
}

}  // namespace environment
