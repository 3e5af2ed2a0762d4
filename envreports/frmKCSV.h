#pragma once
// 環境の集計CSV: writes the kind the aggregation window shows into a CSV
// file whose name the user may change. Shown modally by that window.
#include <cstdint>
#include <string>

#include "envreports/KankyoHandOver.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace envreports {

class frmKCSV : public forms::Form, public shell::ISetForm {
  public:
    frmKCSV();

    // The aggregation window whose grids are written; read while it stays
    // loaded.
    void SetForm(forms::Form& frm) override;
    std::int16_t syurui() const { return mSyurui; }
    void setSyurui(std::int16_t CSVSyurui) { mSyurui = CSVSyurui; }
    std::int16_t MCount() const { return mMCount; }
    void setMCount(std::int16_t pMCount) { mMCount = pMCount; }
    // Writes the file named in Text1; true when written (and said so).
    bool KankyouCSV();

    forms::Label LblCap1{*this, "LblCap1"};
    forms::Label lblKikan{*this, "lblKikan"};
    forms::Label lbl{*this, "lbl"};
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton BtnSearch{*this, "BtnSearch"};
    forms::CommandButton CmdStart{*this, "CmdStart"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommonDialog CommonDialog1{*this, "CommonDialog1"};

  private:
    void Form_Load();
    void Form_Unload();
    void BtnSearch_Click();
    void CmdStart_Click();
    const IKankyoSource* source() const;

    forms::FormRef mOwnerForm;
    std::int16_t mSyurui = 0;
    std::int16_t mMCount = 0;
};

// The one CSV window, created at its first use.
frmKCSV& theKCSV();

}  // namespace envreports
