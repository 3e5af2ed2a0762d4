#pragma once
// "初期設定" during a recovery: the start of the restored fiscal year and,
// for a new ledger, its name. The recovery sets the properties, shows the
// window modally and reads name and start back.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace lifecycle {

class frmRecovSet2 : public forms::Form {
  public:
    frmRecovSet2();

    // ---- Public members, set before the window is shown.
    void setPNendo(std::int16_t v) { mNendo = v; }
    const std::string& pKname() const { return mKname; }
    void setPKname(std::string v) { mKname = std::move(v); }
    void setPKNameEdit(std::int16_t v) { mKNameEdit = v; }
    // A value below 1 stands for 1 January of pNendo.
    std::int32_t pSdate() const;
    void setPSdate(std::int32_t serial);

    // ---- Controls.
    forms::Label lblTitle{*this, "lblTitle"};
    forms::ControlArray<forms::Frame> fra{*this, "fra"};
    forms::Frame fraKakeiName{*this, "fraKakeiName"};
    forms::TextBox txtKakeiName{*this, &fraKakeiName, "txtKakeiName"};
    forms::Label lblKakeiName{*this, &fraKakeiName, "lblKakeiName"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::Label lblNendo{*this, frame(1), "lblNendo"};
    forms::ComboBox cmbNen{*this, frame(1), "cmbNen"};
    forms::ControlArray<forms::ComboBox> cmbDate{*this, "cmbDate", frame(1)};
    forms::ControlArray<forms::TextBox> txtLimit{*this, "txtLimit", frame(1)};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};

  private:
    forms::Frame* frame(std::int16_t index) {
        return &(fra.exists(index) ? fra(index) : fra.add(index));
    }
    void design();
    void connectEvents();

    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(std::int16_t& cancel, std::int16_t mode);
    void Btn_Click(std::int16_t index);
    void cmbNen_Click();
    void cmbDate_Click(std::int16_t index);
    void selectText(forms::ComboBox& list, const std::string& text);

    std::int16_t mNendo = 0;
    std::string mKname;
    std::int16_t mKNameEdit = 0;
    std::int16_t mYear = 0;
    std::int16_t mMonth = 1;
    std::int16_t mDay = 1;
};

}  // namespace lifecycle
