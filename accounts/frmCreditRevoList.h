// The list "リボ払い利用一覧": the purchases that make up one card's revolving
// balance, saved ones first, then those the cash book holds unsaved. Shown
// modally by the payment-plan window; read-only, it reports nothing.
#pragma once

#include <cstdint>

#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"

namespace accounts {

class frmCreditRevoList : public forms::Form {
  public:
    frmCreditRevoList();

    // The card whose uses are listed, set before the window is shown.
    void setCode(int16_t code) { mCode = code; }

    forms::FlexGrid vsFlexArray1{*this, "vsFlexArray1"};
    forms::CommandButton Command1{*this, "Command1"};

  private:
    void Form_Load();

    int16_t mCode = 0;
};

frmCreditRevoList& theCreditRevoList();

}  // namespace accounts
