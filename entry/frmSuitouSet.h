#pragma once
// The settings hub "設定" of the cash book: one button per register, option
// and set-up window of the open ledger. It prepares each window as opened
// from the settings and lets the registers report straight to the cash book;
// it holds no data and writes no file.
#include <cstdint>
#include <string>

#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace entry {

class frmSuitouSet : public forms::Form, public shell::ISetForm, public shell::IKeyget {
  public:
    frmSuitouSet();

    void SetForm(forms::Form& frm) override;
    std::string Keyget() const override { return name(); }
    forms::Form* owner() const { return mOwner.get(); }

    forms::ControlArray<forms::Frame> fra{*this, "fra"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int16_t& cancel);
    void Btn_Click(int16_t index);

    forms::FormRef mOwner;
};

frmSuitouSet& theSuitouSet();

// Opens the hub for the cash book view, modeless, owned by the main window.
void ShowSetteiHub(forms::Form& owner);

}  // namespace entry
