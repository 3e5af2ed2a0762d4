#pragma once
// "他年度データの呼び出し": opens another fiscal year of the ledger that has a
// start file, for example a year closed by the carry-over.
#include <cstdint>
#include <vector>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace lifecycle {

class frmNendoChange : public forms::Form, public shell::ISetForm {
  public:
    frmNendoChange();

    void SetForm(forms::Form& frm) override { mOwner = forms::FormRef(frm); }
    void setHub(forms::Form* hub) {
        mHub = hub != nullptr ? forms::FormRef(*hub) : forms::FormRef();
    }

    // The fiscal years that have a start file, as four-digit years.
    static std::vector<std::int16_t> GetNendoList();

    forms::Label lblTitle{*this, "lblTitle"};
    forms::ComboBox cmbNen{*this, "cmbNen"};
    forms::Label lblNendo{*this, "lblNendo"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};

  private:
    void Form_Load();
    void Form_Unload(std::int16_t& cancel);
    void Btn_Click(std::int16_t index);

    forms::FormRef mOwner;
    forms::FormRef mHub;
    bool mNoData = false;
};

frmNendoChange& theNendoChange();

// Opens the window modally over the settings hub for the owner view.
void ShowNendoChange(forms::Form& hub, forms::Form& owner);

}  // namespace lifecycle
