#pragma once
// The packaging kinds 容器包装の種類: the type-0 records of "Pack.dat" with
// their unit, recycle kind and CO2 coefficient. Always an editor; every
// change goes to the opener's PackNotify, the closing (4) last.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace environment {

class Pack_frm : public forms::Form,
                 public shell::IKeyget,
                 public shell::ISetForm,
                 public shell::ITaniNotify,
                 public shell::IRecycleNotify {
  public:
    Pack_frm();

    void setHensyu(int16_t mode) { mHensyu = mode; }
    void SetForm(forms::Form& frm) override { mOpener = forms::FormRef(frm); }
    std::string Keyget() const override { return "Pack_frm"; }
    void TaniNotify(std::string& pMessage, int16_t& pTaniCode, int16_t& pShoriNo) override;
    void RecycleNotify(std::string& sMessage, int16_t& Code, int16_t& syori) override;

    forms::Label Label1{*this, "Label1"};
    forms::ListBox List1{*this, "List1"};
    forms::CommandButton btn1{*this, "btn1"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};
    forms::Frame fra{*this, "fra"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::TextBox Text1{*this, &fra, "Text1"};
    forms::ComboBox cmbRecycle{*this, &fra, "cmbRecycle"};
    forms::ComboBox cmbTani{*this, &fra, "cmbTani"};
    forms::TextBox Text2{*this, &fra, "Text2"};

    void List1_Click();
    void Btn_Click(int16_t index);

  private:
    void designControls();
    void Form_Load();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);
    void cmbTani_Click();
    void cmbRecycle_Click();
    void ClearFields();
    bool ReadKind(int16_t code);
    void Register();
    void Delete();
    void Notify(std::string text, int16_t code, int16_t shori, std::string unit, float co2);

    int16_t mHensyu = 0;
    forms::FormRef mOpener;
    int mRecyclePicked = -1;
    bool mComboBusy = false;
};

// The one packaging-kinds window.
Pack_frm& thePackFrm();

// Shows it modally as an editor for the opener, which hears of every change
// through shell::IPackNotify; the name box starts with the text given (the
// ledger views pass what was typed).
void ShowPackEditor(forms::Form& opener, const std::string& name = "");

}  // namespace environment
