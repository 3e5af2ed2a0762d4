#pragma once
// The take-over of an older version's data: the version, its install folder
// and the program to take it over into; the ledger's take-over runs in this
// process through the ledger's automation class.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Form.h"

namespace shell {
class clsKakeibo;
}

namespace utility {

class frmMsg;

// DirnameArea in: a folder. DirName out: the folder without its closing
// separator; DirnameArea out: the same shortened to about 25 bytes for display,
// keeping its head (the drive, or "/") and its last levels.
void SubDirNameChange(std::string& DirName, std::string& DirnameArea);

class frmDataVerup : public forms::Form {
  public:
    frmDataVerup();
    ~frmDataVerup() override;

    forms::ControlArray<forms::Frame> fra{*this, "fra"};
    forms::ControlArray<forms::OptionButton> optVer{*this, "optVer", frame(0)};
    forms::DriveListBox Drive1{*this, frame(1), "Drive1"};
    forms::DirListBox Dir1{*this, frame(1), "Dir1"};
    forms::Label lblDir{*this, frame(1), "lblDir"};
    forms::ControlArray<forms::OptionButton> optKoumoku{*this, "optKoumoku", frame(2)};
    forms::Label lbl{*this, nullptr, "lbl"};
    forms::ControlArray<forms::CommandButton> cmdEdit{*this, "cmdEdit"};
    forms::Timer tmrRelease{*this, "tmrRelease"};

  private:
    forms::Frame* frame(std::int16_t index) {
        return &(fra.exists(index) ? fra(index) : fra.add(index));
    }
    void Form_Load();
    void Form_Unload();
    void optVer_Click(std::int16_t index);
    void showDir();
    void run();
    void convertEnd();
    forms::Form* opener() const;

    std::string mOldPath;
    std::string mVerNo;
    std::unique_ptr<shell::clsKakeibo> mKakeibo;
    std::unique_ptr<shell::clsKakeibo> mFinished;
    std::unique_ptr<frmMsg> mMsg;
};

}  // namespace utility
