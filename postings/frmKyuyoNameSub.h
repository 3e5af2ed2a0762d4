#pragma once
// "明細種類の名前変更": the name of one slip kind of an earner, edited for the
// salary-slip set-up window, which shows it modally and reads the name back.
#include <cstdint>
#include <string>

#include "platform/forms/Forms.h"

namespace postings {

class frmKyuyoNameSub : public forms::Form {
  public:
    frmKyuyoNameSub();

    const std::string& ProKyuyoNameSub() const { return mName; }
    void setProKyuyoNameSub(std::string v) { mName = std::move(v); }
    void setProKyuyoNameSubNo(int16_t v) { mNo = v; }

    forms::TextBox txtKyuyoNameSub{*this, "txtKyuyoNameSub"};
    forms::Label lbl{*this, "lbl"};
    forms::CommandButton cmdOk{*this, "cmdOk"};

  private:
    void Form_Load();
    void cmdOk_Click();

    std::string mName;
    int16_t mNo = 0;
};

frmKyuyoNameSub& theKyuyoNameSub();

}  // namespace postings
