// The backup window's folder, archive, ledger and year lists.
#include <algorithm>

#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "lifecycle/basNewBK.h"
#include "lifecycle/frmBackup.h"
#include "platform/sys/Paths.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/frmPassword.h"

namespace lifecycle {

// A device that is not ready brings up a message. The label is then set from the folder Dir1 holds
// either way, so the two still agree.
void frmBackup::Drive1_Change() {
    if (!Drive1.leadFolders(Dir1))
        shell::FncMsgBox("デバイスが用意されていません。", 48, "ファイルを開く");
    SetDirLabel(Dir1.path());
}

void frmBackup::refreshFolder() {
    try {
        File1.setPath(Dir1.path());
    } catch (const forms::Error&) {
        // A folder removed meanwhile lists nothing.
    }
}

void frmBackup::Dir1_Change() {
    refreshFolder();
    SetDirLabel(Dir1.path());
}

// mBackupFolder keeps the folder from which the runs build their paths, apart from the text shown
// for it.
void frmBackup::SetDirLabel(const std::string& path) {
    const DirLabel label = lifecycle::SetDirLabel(path);
    mBackupFolder = label.folder;
    dir_lbl.setCaption(label.shown);
}

void frmBackup::dir_lbl_Change() {
    File1.setPattern("*.zip");
    ReadFileList();
}

void frmBackup::ReadFileList() {
    File1.setPattern("*.*");
    File1.setPattern("*.zip");
    refreshFolder();
    fileList.clear();
    // One pass for each archive kind; a name for which FncKakeiMark gives nothing is left out.
    for (const char* pattern : {"*.zip", "*.lzh"}) {
        File1.setPattern(pattern);
        for (int i = 0; i < File1.listCount(); ++i) {
            const std::string name = File1.list(i);
            if (!FncKakeiMark(name).empty()) fileList.addItem(ArchiveListEntry(name));
        }
    }
    // The pattern outlives the loop, so it is put back from *.lzh.
    File1.setPattern("*.zip");
}

void frmBackup::SetNendoList(const std::string& folder) {
    cmbNen.clear();
    for (const std::string& name : sys::listNames(folder + "suitou*.*")) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The two characters after "suitou" are the year: SUITOU05.DAT is lowered, passes and
        // hands "05" to FullYearOf. The length test keeps substr(6, 2) within the name.
        if (!lower.ends_with("dat") || lower.size() < 8) continue;
        cmbNen.addItem(data::FullYearOf(lower.substr(6, 2)));
    }
    if (cmbNen.listCount() > 0) cmbNen.setListIndex(0);
}

void frmBackup::cmbKSel_Click() {
    if (cmbKSel.listCount() == 0 || cmbKSel.listIndex() < 0) return;
    mKSelChosen = true;
    const auto n = static_cast<std::int16_t>(cmbKSel.itemData(cmbKSel.listIndex()));
    // A protected ledger shows nothing of itself, not even its years, before
    // its password is given.
    cmbNen.clear();
    // One passed ledger is remembered, so going from ledger 1 to 2 and back runs the check for 1
    // again. A refusal returns with the year list still empty.
    if (n != mPassedKakeiNo) {
        if (shell::FncPassCheck(1, n, this) != 0) return;
        mPassedKakeiNo = n;
    }
    shell::ReadKakeiInfo(n);
    SetNendoList(data::gKakeiboPath);
    optRec(0).setValue(true);
}

void frmBackup::optFileType_Click(std::int16_t index) {
    refreshFolder();
    if (index == 0) {
        File1.setPattern("*.zip");
        ReadFileList();
        lbl(3).setVisible(false);
        txtCsv.setVisible(false);
    } else {
        // The CSV export is a branch of runBackup, so cmdOk_Click gets there just in mode 1.
        mMode = 1;
        tabBackup.setTab(0);
        lbl(3).setVisible(true);
        txtCsv.setVisible(true);
    }
}

void frmBackup::optRec_Click(std::int16_t index) {
    // Five ledgers is the limit. Setting optRec(0) again keeps commonStart from taking a number
    // for a sixth.
    if (index == 1 && cmbKSel.listCount() >= 5) {
        shell::FncMsgBox(
            "すでに５つの家計簿が設定されています。\n新しい家計簿の作成をおこなうことはできません"
            "。",
            0, "");
        optRec(0).setValue(true);
    }
}

}  // namespace lifecycle
