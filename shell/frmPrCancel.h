#pragma once
// The progress box "印刷中" shown while a printout runs; its 印刷中止 button
// asks and then raises the cancel flag that every print loop polls after
// DoEvents.
#include <cstdint>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace shell {

// The cancel flag: 0 go on, -1 stop printing. Plain shared state, readable
// whether or not the box is loaded.
std::int16_t ProFlgCancel();
void setProFlgCancel(std::int16_t value);

class frmPrCancel : public forms::Form {
  public:
    frmPrCancel();

    std::int16_t ProFlgCancel() const { return shell::ProFlgCancel(); }
    void setProFlgCancel(std::int16_t value) { shell::setProFlgCancel(value); }

    forms::Label lbl{*this, "lbl"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

  private:
    void Form_Load();
    void Form_Unload(std::int16_t& cancel);
    void cmdCancel_Click();
};

// The one progress box.
frmPrCancel& thePrCancel();

}  // namespace shell
