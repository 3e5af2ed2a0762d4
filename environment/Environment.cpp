// The folder's registration: each window or file of the folder adds its own
// line here, so the program's start-up changes once for the whole folder.
#include "environment/Environment.h"

#include <string>
#include <vector>

#include "cashbook/SuitouHooks.h"
#include "categories/Links.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basSuitouFile.h"
#include "entry/SuitouSetHooks.h"
#include "environment/KankyoHooks.h"
#include "environment/Pack_frm.h"
#include "environment/basPullDate.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"
#include "environment/frmPullDateChk.h"
#include "environment/frmPullDateSet.h"
#include "platform/base/Bytes.h"
#include "shell/ShellHooks.h"
#include "shell/basModalShow.h"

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

// The kind's name for the ledger lines' companions, "" when the kind is
// unknown or its name blank.
std::string PackNameOf(int16_t packCode) {
    btr::KeyBuf& key = gPackKey;
    key.clear();
    data::putI16(key.data(), 0, kPackKind);
    data::putI16(key.data(), 2, packCode);
    key.setStoredKeyNumber(4);
    ReadEqPack();
    if (data::gBtrStat != btr::kOk) return {};
    return rt::Trim(gPackName).empty() ? std::string() : gPackName;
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

// The list of the ledger being left (the cash book switching ledgers).
void WriteOpenLedgerList() {
    std::vector<PullDateRec> list;
    int32_t first = 0;
    int32_t last = 0;
    FncPullDateList(list, 1, first, last);
}

void LinkUseByCheck() {
    cashbook::suitouHooks().showPullDateChk = ShowPullDateChk;
    cashbook::suitouHooks().writePullDateList = WriteOpenLedgerList;
    // At shut-down the chosen ledger's list goes to the cooking program too.
    shell::ledgerHooks().writePullDateList = [] {
        WriteOpenLedgerList();
        if (!CopyPullDateTxt())
            shell::FncMsgBox("料理機能に渡す消費・賞味期限の一覧を更新できませんでした。", 48, "");
    };
    entry::suitouSetHooks().showPullDateSet = [](forms::Form& hub) {
        thePullDateSet().show(forms::kModal, &hub);
    };
}

}  // namespace

void RegisterEnvironment() {
    RegisterEnvironmentFiles();
    LinkCategoryWindows();
    LinkKankyoWindows();
    LinkUseByCheck();
    data::RegisterPackNames(PackNameOf);
    RegisterKankyoView();
}

}  // namespace environment
