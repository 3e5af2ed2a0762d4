#pragma once
// The first-use screen: shown once after installation, it offers the
// take-over of an older version's data and the household register, and
// records on closing that the first use is done.
#include <cstdint>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Event.h"
#include "platform/forms/Form.h"

namespace utility {

class frmWelcome : public forms::Form {
  public:
    frmWelcome();

    // pCancel = 1 while a common message box is up or the screen is disabled.
    void FrmUnLoad(std::int16_t& pCancel);
    // The take-over window has closed: above other programs again for a second.
    void retDataVerup();

    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ControlArray<forms::CommandButton> cmdSyori{*this, "cmdSyori"};
    forms::ControlArray<forms::Line> Line1{*this, "Line1"};
    forms::CommandButton cmdEdit{*this, nullptr, "cmdEdit"};
    forms::Timer Timer1{*this, "Timer1"};

    forms::Event<> ULoadForm;

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void Timer1_Timer();
    void cmdSyori_Click(std::int16_t index);

    bool mActivated = false;
};

}  // namespace utility
