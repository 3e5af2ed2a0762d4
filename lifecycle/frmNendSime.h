#pragma once
// "次年度繰越し処理": closes the open fiscal year and carries it into the next
// one. It proposes the next start date and the cash to carry, refuses a start
// year the ledger cannot hold, asks what becomes of next-year data already
// entered, runs the carry-over and names the year now open.
#include <cstdint>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace lifecycle {

class frmNendSime : public forms::Form, public shell::ISetForm {
  public:
    frmNendSime();

    // The view that hears ChangeNendo after the carry-over.
    void SetForm(forms::Form& frm) override { mOwner = forms::FormRef(frm); }
    // The settings window that opened this one; it closes after a carry-over.
    void setHub(forms::Form* hub) {
        mHub = hub != nullptr ? forms::FormRef(*hub) : forms::FormRef();
    }

    forms::Label Label1{*this, "Label1"};
    forms::Frame fra{*this, "fra"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ControlArray<forms::TextBox> txtData{*this, "txtData", &fra};
    forms::ControlArray<forms::Label> lblUnit{*this, "lblUnit", &fra};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};

  private:
    void Form_Load();
    void Form_Unload(std::int16_t& cancel);
    void Btn_Click(std::int16_t index);
    void txtData_Change(std::int16_t index);
    void txtData_KeyPress(std::int16_t index, std::int16_t& keyAscii);
    void runCarryOver();
    // A box's number as the run reads it: "-" is cleared, blank is 0.
    std::int16_t boxValue(std::int16_t index);

    forms::FormRef mOwner;
    forms::FormRef mHub;
    bool mChanging = false;
};

frmNendSime& theNendSime();

// Opens the window modally over the settings hub for the owner view.
void ShowNendSime(forms::Form& hub, forms::Form& owner);

}  // namespace lifecycle
