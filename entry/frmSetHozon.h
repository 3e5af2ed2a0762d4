#pragma once
// The save mode of the open ledger: whether the ledger views ask before they
// save ("確認モード") or save without asking ("自動モード"). Closing always
// stores the choice shown; there is no cancel.
#include <cstdint>

#include "platform/forms/Forms.h"

namespace entry {

class frmSetHozon : public forms::Form {
  public:
    frmSetHozon();

    forms::Frame fraMode{*this, "fraMode"};
    forms::ControlArray<forms::OptionButton> optMode{*this, "optMode", &fraMode};
    forms::Label lblNote{*this, &fraMode, "lblNote"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};

  private:
    void Form_Load();
    void Form_Unload(int16_t& cancel);
};

frmSetHozon& theSetHozon();

}  // namespace entry
