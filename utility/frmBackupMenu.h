#pragma once
// The backup menu: picks whose data to back up or recover and opens that
// program's own backup screen, waiting (disabled) until it closes.
#include <cstdint>
#include <memory>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace shell {
class clsKakeibo;
}

namespace utility {

class frmBackupMenu : public forms::Form {
  public:
    frmBackupMenu();
    ~frmBackupMenu() override;

    forms::Frame fra{*this, nullptr, "fra"};
    forms::ControlArray<forms::OptionButton> optKinou{*this, "optKinou", &fra};
    forms::Label lbl{*this, nullptr, "lbl"};
    forms::ControlArray<forms::CommandButton> cmdEdit{*this, "cmdEdit"};
    // Releases a finished class once its call has returned.
    forms::Timer tmrRelease{*this, "tmrRelease"};

  private:
    void Form_Load();
    void cmdEdit_Click(std::int16_t index);
    void backupEnd();

    std::unique_ptr<shell::clsKakeibo> mKakeibo;
    std::unique_ptr<shell::clsKakeibo> mFinished;
};

}  // namespace utility
