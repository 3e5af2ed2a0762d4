// The backup window's runs: the common start, the backup, the CSV export and
// the recovery, each in two halves around the archive work.
#include "data/basBtrv.h"
#include "data/basKakeiFile.h"
#include "lifecycle/basNewBK.h"
#include "lifecycle/frmBackup.h"
#include "lifecycle/frmRecovSet2.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Paths.h"
#include "shell/basFolder.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/frmPassword.h"

namespace lifecycle {

namespace {

// Any answer but Cancel counts as consent.
bool confirmed(const std::string& question) {
    return shell::FncMsgBox(question, 33, "") != forms::kCancel;
}

}  // namespace

// Settles mKakeiNo for the run. On false the buttons and pointer are untouched; on true they are
// in the busy state, and the caller owes an endRun.
bool frmBackup::commonStart() {
    // A recovery into a new ledger takes a fresh number and has no password to ask for.
    if (mMode == 2 && optRec(1).value()) {
        mKakeiNo = data::FncNewKakeiNo();
    } else {
        if (cmbKSel.listIndex() < 0) {
            shell::FncRefuse(cmbKSel, "家計簿名を選択してください");
            return false;
        }
        const auto n = static_cast<std::int16_t>(cmbKSel.itemData(cmbKSel.listIndex()));
        // Shares mPassedKakeiNo with cmbKSel_Click, so a ledger passed when it was picked is not
        // asked about twice.
        if (n != mPassedKakeiNo) {
            // Cancelled, or closed from outside: the ledger stays unused.
            if (shell::FncPassCheck(1, n, this) != 0) return false;
            mPassedKakeiNo = n;
        }
        mKakeiNo = n;
    }
    PrepareWorkFolder();
    forms::Screen().mousePointer = 11;
    cmdOk.setEnabled(false);
    cmdCancel.setEnabled(false);
    return true;
}

// May run twice for one run, from the finishing half and again from cmdOk_Click. Once the window
// is unloaded its controls are left alone.
void frmBackup::endRun() {
    if (!loaded()) return;
    cmdOk.setEnabled(true);
    cmdCancel.setEnabled(true);
    forms::Screen().mousePointer = 0;
}

void frmBackup::cmdOk_Click() {
    if (!commonStart()) return;
    if (mMode == 1) {
        runBackup();
    } else {
        runRecovery();
    }
    endRun();
}

// ---- Backup and CSV -----------------------------------------------------------

void frmBackup::runBackup() {
    // std::stoi throws on an empty string, so a missing year has to be turned away before the
    // conversion below.
    const std::string year = rt::Trim(cmbNen.text());
    if (year.empty()) {
        shell::FncMsgBox("年度を選んでください。", 0, "");
        return;
    }
    if (!confirmed(mBackupFolder + " に選択した年度の\r\nバックアップファイルを作成します。"))
        return;
    const auto yyyy = static_cast<std::int16_t>(std::stoi(year));
    if (optFileType(1).value()) {
        runCsv(yyyy);
        return;
    }
    BackupRequest request{mKakeiNo, FncFileNameChg(rt::Trim(cmbKSel.text())), yyyy, mBackupFolder};
    // The path comes from the same request that MakeBackupArchive gets, so the overwrite question
    // names the file of this very run.
    const std::string target = BackupArchivePath(request);
    if (sys::fileExists(target) &&
        !confirmed(
            mBackupFolder + " に" + year +
            "年度のバックアップファイルがあります。\r\n上書きしてよろしいですか？\n\nﾌｧｲﾙ名：" +
            target))
        return;
    // The first half makes the archive; SubWinMsgSyori leads on to finishBackup, which copies it.
    // A failure stops here and cmdOk_Click frees the buttons.
    if (MakeBackupArchive(request)) SubWinMsgSyori();
}

// Writes straight to the chosen folder and has no second half, so it does not go through
// SubWinMsgSyori.
void frmBackup::runCsv(std::int16_t yyyy) {
    const std::string name = rt::Trim(txtCsv.text());
    if (name.empty()) {
        shell::FncRefuse(txtCsv, "CSVﾌｧｲﾙ名を入力してください。");
        return;
    }
    const std::string path = mBackupFolder + "/" + name;
    if (sys::fileExists(path) &&
        !confirmed(mBackupFolder +
                   " に同名のファイルがあります。\r\n上書きしてよろしいですか？\n\nﾌｧｲﾙ名：" +
                   path))
        return;
    // SubCsvOut is given a path and a year but no ledger, so the shared gKakeiboPath is set to the
    // chosen ledger's folder first.
    data::gKakeiboPath = shell::KakeiboFolder(mKakeiNo);
    if (SubCsvOut(path, yyyy)) shell::FncMsgBox("作成しました。", 0, "");
}

void frmBackup::finishBackup() {
    endRun();
    const std::string year = rt::Trim(cmbNen.text());
    if (year.empty()) return;
    // Built anew from the controls, not handed over by runBackup. Year, ledger name and folder
    // must therefore be unchanged since the first half, or this request would describe another
    // archive.
    BackupRequest request{mKakeiNo, FncFileNameChg(rt::Trim(cmbKSel.text())),
                          static_cast<std::int16_t>(std::stoi(year)), mBackupFolder};
    if (!CopyBackupArchive(request)) return;
    ReadFileList();
    shell::FncMsgBox("データのバックアップを終了しました。", 0, "");
}

// ---- Recovery ------------------------------------------------------------------

void frmBackup::runRecovery() {
    if (fileList.listIndex() < 0) {
        shell::FncMsgBox("ファイルを選んでください。", 0, "");
        return;
    }
    const bool newLedger = optRec(1).value();
    const std::string question =
        newLedger
            ? std::string("新しい家計簿を作成します。よろしいですか?")
            : "出納帳「" + rt::Trim(shell::gKakeiboName) +
                  "」 "
                  "のデータを選択したバックアックデータに置き換えます。\r\n("
                  "設定状況により、データに矛盾が生じるかもしれません)\r\r続けてよろしいですか?";
    if (!confirmed(question)) return;
    const std::string entry = fileList.list(fileList.listIndex());
    // The request is a member because finishRecovery needs it too; starting from an empty one
    // keeps values of an earlier recovery out.
    mRecovery = RecoveryRequest{};
    mRecovery.yyyy = EntryYear(entry);
    mRecovery.kind = EntryKind(entry);
    // Year 0 means that the entry's name gave none. The run ends here, before RestoreBackupArchive
    // is called.
    if (mRecovery.yyyy == 0) {
        shell::FncMsgBox(
            "ファイル名から年度が読み取れません。\n「家計」のすぐあとに4桁の年度がある"
            "バックアップファイルを選んでください。",
            0, "");
        return;
    }
    mRecovery.archivePath = mBackupFolder + "/" + EntryFileName(entry);
    mRecovery.kakeiNo = mKakeiNo;
    mRecovery.newLedger = newLedger;
    if (RestoreBackupArchive(mRecovery)) SubWinMsgSyori();
}

// The settings go in and come back through s. The modal show holds this method until the dialog is
// done, and the start date travels as one serial, split again into year, month and day afterwards.
void frmBackup::SubRecovSetShow(RecoverySettings& s) {
    frmRecovSet2 dialog;
    dialog.setPNendo(s.yyyy);
    dialog.setPKname(s.name);
    dialog.setPKNameEdit(s.nameEditable ? 1 : 0);
    dialog.setPSdate(rt::DateSerial(s.year, s.month, s.day));
    dialog.show(forms::kModal, this);
    s.name = dialog.pKname();
    const rt::DaySerial start = dialog.pSdate();
    s.year = static_cast<std::int16_t>(rt::Year(start));
    s.month = static_cast<std::int16_t>(rt::Month(start));
    s.day = static_cast<std::int16_t>(rt::Day(start));
    // The results are read before this unload; a dialog that is already unloaded is not unloaded
    // again.
    if (dialog.loaded()) dialog.unload();
}

void frmBackup::finishRecovery() {
    endRun();
    cmbNen.clear();
    const RecoverySettings s = FinishRecovery(mRecovery, rt::Trim(cmbKSel.text()),
                                              [this](RecoverySettings& r) { SubRecovSetShow(r); });
    // The backup tab lists the years of the ledger it names, as they are on
    // disk now: a restored year among them, a failed one left out.
    if (cmbKSel.listIndex() >= 0)
        SetNendoList(
            shell::KakeiboFolder(static_cast<std::int16_t>(cmbKSel.itemData(cmbKSel.listIndex()))));
    // Without a switch the year list is still refreshed, but no ledger is added and no success is
    // announced.
    if (!s.switched) return;
    if (mRecovery.newLedger) {
        cmbKSel.addItem(s.name);
        // newIndex is the row just added, wherever the list put it. commonStart and cmbKSel_Click
        // read the ledger number back from this item data.
        cmbKSel.setItemData(cmbKSel.newIndex(), mRecovery.kakeiNo);
        lblYajirusi.setEnabled(true);
        optRec(0).setEnabled(true);
        optRec(0).setValue(true);
        cmbKSel.setEnabled(true);
    }
    shell::FncMsgBox("データのリカバリを終了しました。", 0, "");
}

// Chooses the second half by the same mMode that chose the first in cmdOk_Click, so the mode must
// not change in between.
void frmBackup::SubWinMsgSyori() {
    if (mMode == 1) {
        finishBackup();
    } else {
        finishRecovery();
    }
}

}  // namespace lifecycle
