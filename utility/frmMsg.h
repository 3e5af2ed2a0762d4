#pragma once
// The busy box shown while another program works for us.
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace utility {

class frmMsg : public forms::Form {
  public:
    frmMsg();
    void msg(const std::string& str) { lbl1.setCaption(str); }

    forms::Label lbl1{*this, nullptr, "lbl1"};
    forms::Label lbl2{*this, nullptr, "lbl2"};
};

}  // namespace utility
