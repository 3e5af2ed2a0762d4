#pragma once
// "ﾊﾞｯｸｱｯﾌﾟ/ﾘｶﾊﾞﾘ": the whole screen of a backup-only start. Tab 0 saves a
// fiscal year of a ledger as an archive or exports it as CSV; tab 1 puts an
// archive back into a ledger or into a new one. Unloading raises ULoadForm.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lifecycle/BackupBook.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Form.h"
#include "platform/forms/TabStrip.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"

namespace lifecycle {

class frmBackup : public forms::Form, public shell::IULoadForm, public shell::IFrmUnLoad {
  public:
    frmBackup();

    forms::Event<>& ULoadFormEvent() override { return ULoadForm; }
    void FrmUnLoad(std::int16_t& pCancel) override;

    // The second half of a run: the archive copied to its place (mode 1), or
    // the restored year's settings confirmed and written (mode 2).
    void SubWinMsgSyori();
    // Rebuilds the archive list of the folder shown: ZIP archives, then LZH.
    void ReadFileList();

    // 1 backup or CSV, 2 recovery.
    std::int16_t mode() const { return mMode; }
    const std::string& backupFolder() const { return mBackupFolder; }

    // ---- Controls.
    forms::Label lblTitle{*this, "lblTitle"};
    forms::TabStrip tabBackup{*this, "tabBackup"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl", &tabBackup};
    forms::ComboBox cmbKSel{*this, &tabBackup, "cmbKSel"};
    forms::ComboBox cmbNen{*this, &tabBackup, "cmbNen"};
    forms::ControlArray<forms::OptionButton> optFileType{*this, "optFileType", &tabBackup};
    forms::TextBox txtCsv{*this, &tabBackup, "txtCsv"};
    forms::ControlArray<forms::Frame> fra{*this, "fra", &tabBackup};
    forms::DriveListBox Drive1{*this, frame(0), "Drive1"};
    forms::DirListBox Dir1{*this, frame(0), "Dir1"};
    forms::Label dir_lbl{*this, frame(0), "dir_lbl"};
    forms::FileListBox File1{*this, "File1"};
    forms::ListBox fileList{*this, &tabBackup, "fileList"};
    forms::ControlArray<forms::OptionButton> optRec{*this, "optRec", frame(1)};
    forms::Label lblYajirusi{*this, frame(1), "lblYajirusi"};
    forms::CommandButton cmdOk{*this, "cmdOk"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    forms::Event<> ULoadForm;

  private:
    forms::Frame* frame(std::int16_t index) {
        return &(fra.exists(index) ? fra(index) : fra.add(index));
    }
    void design();
    void connectEvents();

    // ---- Loading, tabs and closing (frmBackup.cpp).
    void Form_Load();
    void Form_Unload(std::int16_t& cancel);
    void tabBackup_Click(std::int16_t previous);

    // ---- Folders and lists (frmBackup_Lists.cpp).
    void Drive1_Change();
    void Dir1_Change();
    void dir_lbl_Change();
    void SetDirLabel(const std::string& path);
    // The years of the ledger in folder.
    void SetNendoList(const std::string& folder);
    void cmbKSel_Click();
    void optFileType_Click(std::int16_t index);
    void optRec_Click(std::int16_t index);
    void refreshFolder();

    // ---- Runs (frmBackup_Run.cpp).
    void cmdOk_Click();
    bool commonStart();
    void endRun();
    void runBackup();
    void runCsv(std::int16_t yyyy);
    void runRecovery();
    void finishBackup();
    void finishRecovery();
    void SubRecovSetShow(RecoverySettings& s);

    std::int16_t mMode = 1;
    std::string mBackupFolder;
    std::int16_t mKakeiNo = 0;
    // The ledger whose password was given in this window (0: none yet).
    std::int16_t mPassedKakeiNo = 0;
    bool mKSelChosen = false;  // the ledger choice has run since the window loaded
    RecoveryRequest mRecovery;
};

// The window a backup-only start shows.
std::unique_ptr<forms::Form> CreateBackupWindow();

}  // namespace lifecycle
