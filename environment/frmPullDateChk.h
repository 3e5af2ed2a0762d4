#pragma once
// 消費・賞味期限チェック: the purchases whose use-by or best-before date lies
// in the window set in 消費・賞味期限表示の設定, with the ledger's name.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"

namespace environment {

class frmPullDateChk : public forms::Form {
  public:
    frmPullDateChk();

    // Fills the grid anew from the ledger's files.
    void DispPullDateList();

    forms::Label lblKakeiName{*this, "lblKakeiName"};
    forms::ControlArray<forms::Label> lblKikan{*this, "lblKikan"};
    forms::FlexGrid grdPullDate{*this, "grdPullDate"};
    forms::CommandButton cmdSettei{*this, "cmdSettei"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

  private:
    void Form_Load();
    void cmdSettei_Click();
};

// The one list window.
frmPullDateChk& thePullDateChk();

// Shows it modally over the owner (the cash book).
void ShowPullDateChk(forms::Form& owner);

}  // namespace environment
