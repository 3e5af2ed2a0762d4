#pragma once
// 消費・賞味期限: which ledger's use-by list the cooking program gets when the
// program ends (kakei.ini [賞味期限] 家計簿).
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace environment {

class frmPullDateSet : public forms::Form {
  public:
    frmPullDateSet();

    forms::ComboBox cboKSel{*this, "cboKSel"};
    forms::ControlArray<forms::Label> lblMsg{*this, "lblMsg"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

  private:
    void Form_Load();
    void Form_Unload(int16_t& cancel);
};

frmPullDateSet& thePullDateSet();

}  // namespace environment
