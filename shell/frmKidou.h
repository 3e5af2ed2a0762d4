#pragma once
// The start-up setting alone: whether the ledger choice is shown at start.
#include <cstdint>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace shell {

class frmKidou : public forms::Form {
  public:
    frmKidou();

    forms::CheckBox ChkKidou{*this, nullptr, "ChkKidou"};
    forms::ControlArray<forms::CommandButton> btn{*this, "btn"};

  private:
    void Form_Load();
    void btn_Click(std::int16_t index);
};

}  // namespace shell
