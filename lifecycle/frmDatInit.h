#pragma once
// "データの初期化": clears one fiscal year's ledger data, or the whole ledger
// with its settings and seeds it again from a category preset; also puts the
// standard packaging kinds into the ledger. The ledger's files stay closed
// while the window is up, so that they can be deleted.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/WindowProtocol.h"

namespace lifecycle {

class frmDatInit : public forms::Form, public shell::ISetForm {
  public:
    frmDatInit();

    // The view asked to redraw after clearing what it shows.
    void SetForm(forms::Form& frm) override { mOwner = forms::FormRef(frm); }

    void Himoku_Copy(std::vector<std::string>& left);
    // The lines the panel shows for the choice.
    const std::vector<std::string>& contentLines() const { return mLines; }

    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ControlArray<forms::Frame> fra{*this, "fra"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> opt{*this, "opt", frame(0)};
    forms::ComboBox cmbNen{*this, frame(0), "cmbNen"};
    forms::PictureBox p{*this, "p"};
    forms::ControlArray<forms::OptionButton> Opt2{*this, "Opt2", frame(1)};
    forms::CheckBox chk{*this, frame(2), "chk"};
    forms::CommandButton CmdInst{*this, frame(0), "CmdInst"};
    forms::CommandButton CmdAddPack{*this, &Frame1, "CmdAddPack"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

  private:
    forms::Frame* frame(std::int16_t index) {
        return &(fra.exists(index) ? fra(index) : fra.add(index));
    }
    void Form_Load();
    void Form_Unload(std::int16_t& cancel);
    void opt_Click(std::int16_t index);
    void Opt2_Click(std::int16_t index);
    void CmdInst_Click();
    void CmdAddPack_Click();
    void SubDataClose();
    void SubDataOpen();
    void SubNendoList();
    void showLines(const std::vector<std::string>& lines);

    forms::FormRef mOwner;
    std::vector<std::string> mLines;
};

frmDatInit& theDatInit();

// Opens the window modally over the settings hub for the owner view.
void ShowDatInit(forms::Form& hub, forms::Form& owner);

}  // namespace lifecycle
