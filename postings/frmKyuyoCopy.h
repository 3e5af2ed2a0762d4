#pragma once
// The month a slip is copied from "給与明細の内容をコピー": a modal choice
// among the months of the open fiscal year, in the order of the slip
// window's month list, so that an index means the same month in both.
#include <cstdint>

#include "platform/forms/Forms.h"

namespace postings {

class frmKyuyoCopy : public forms::Form {
  public:
    frmKyuyoCopy();

    // The entry chosen; -1 after ｷｬﾝｾﾙ or the close box.
    int ProMonthListIndex() const { return mIndex; }

    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ComboBox cboTuki{*this, "cboTuki"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};

  private:
    void Form_Load();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Btn_Click(int16_t index);

    int mIndex = -1;
};

// The one copy dialog.
frmKyuyoCopy& theKyuyoCopy();

}  // namespace postings
