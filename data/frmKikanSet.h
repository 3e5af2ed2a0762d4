#pragma once
// "会計期間の月の区切り": the household moves the boundaries between the twelve
// accounting periods of a fiscal year. The initial settings hand their
// working table over through the exchange area (SetKikanWork), show this
// window modally and read the area back (GetKikanWork): after OK it holds the
// edited table, after cancel their own table unchanged. No file is written
// here.
#include <cstdint>
#include <string>

#include "data/basKikan.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"

namespace data {

class frmKikanSet : public forms::Form {
  public:
    frmKikanSet();

    // The window's copy of the table, as the grid shows it.
    const KikanTable& table() const { return tbl_; }

    forms::ControlArray<forms::Label> lblNendo{*this, "lblNendo"};
    forms::Label Label1{*this, "Label1"};
    forms::Label lblMsg{*this, "lblMsg"};
    forms::FlexGrid grdKikan{*this, "grdKikan"};
    forms::ComboBox cboKaisiMonth{*this, "cboKaisiMonth"};
    forms::ControlArray<forms::ComboBox> cboMonth{*this, "cboMonth"};
    forms::ControlArray<forms::CommandButton> cmdEdit{*this, "cmdEdit"};

  private:
    void layout();
    void Form_Load();
    void placeCombos();
    void cboKaisiMonth_Click();
    void cboMonth_Click(std::int16_t index);
    void cmdEdit_Click(std::int16_t index);

    bool applyBoundary(int i);
    bool periodTooLong(int k);
    void showTable();
    void fillDays(int i);
    void selectLastDay(int i);
    void showFirstDay(int k);
    void showLengths();
    bool checkForOK();

    KikanTable tbl_{};
    std::int16_t nendo_ = 0;
    std::int32_t first_ = 0;
    std::int32_t last_ = 0;
    // A boundary chosen by the user runs on through the later periods; a
    // refusal anywhere in that run puts the whole table back.
    bool running_ = false;
    bool refused_ = false;
};

// The one period editor.
frmKikanSet& theKikanSet();

// A period's month (mode 1, "2002年 4月") or day (mode 2, "2002年 4月25日")
// label, month and day right-aligned in two characters.
std::string KikanLabel(int year, int month, int day, int mode);

}  // namespace data
