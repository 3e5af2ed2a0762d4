#pragma once
// The version box: closes by itself after three seconds or on a click.
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace utility {

class frmVersion : public forms::Form {
  public:
    frmVersion();

    forms::Label imgVersion{*this, nullptr, "imgVersion"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::Timer Timer1{*this, "Timer1"};
};

}  // namespace utility
