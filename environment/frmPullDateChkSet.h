#pragma once
// 消費・賞味期限表示の設定: how many days ahead (and back) the use-by list
// reaches, kept in the ledger's suitou.ini.
#include <cstdint>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace environment {

class frmPullDateChkSet : public forms::Form {
  public:
    frmPullDateChkSet();

    // 0: from today; 1: from days back.
    forms::ControlArray<forms::OptionButton> optKikan{*this, "optKikan"};
    // 0: days ahead from today; 1: days back; 2: days ahead of the second kind.
    forms::ControlArray<forms::ComboBox> cboKikan{*this, "cboKikan"};
    forms::ControlArray<forms::Label> lblNote{*this, "lblNote"};
    // 0 設定, 1 閉じる.
    forms::ControlArray<forms::CommandButton> cmdEdit{*this, "cmdEdit"};

  private:
    void Form_Load();
    void cboKikan_Click(int16_t index);
    void cmdEdit_Click(int16_t index);
};

frmPullDateChkSet& thePullDateChkSet();

}  // namespace environment
