#pragma once
// "給与明細票設定": per earner and slip kind, the income, deduction and
// bank-deposit items of the salary slip, the earner's payment method (cash or
// transfer to an account) and the names of the five slip kinds. Opened by
// the salary-slip window, which it tells of each save and of its closing, or
// as the last page of the new-ledger wizard.
#include <cstdint>
#include <string>

#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "postings/KyuyoSetBook.h"
#include "shell/WindowProtocol.h"

namespace postings {

class frmKyuyoSet : public forms::Form,
                    public KyuyoSetBook,
                    public shell::IKeyget,
                    public shell::ISetForm,
                    public shell::ITekiyouNotify,
                    public shell::IKouzaNotify,
                    public shell::IKyuyoMeiNotify {
  public:
    frmKyuyoSet();

    // 0 the normal window; otherwise the wizard step, which lays the window
    // out as the wizard's page (and loads it).
    int16_t uMode() const { return mUMode; }
    void setUMode(int16_t step);
    // The earner and slip-kind indexes to select when the window loads.
    void KyuyoSetChange(int16_t pCode, int16_t pFlg);
    void SetForm(forms::Form& frm) override;

    std::string Keyget() const override { return mKey; }
    void TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                       int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                       int16_t& pPackCode, int16_t& pPullDays) override;
    void KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                     int16_t& pOpt) override;
    void KyuyoMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syorino) override;

    int16_t naviChanged() const { return mNaviHenkou; }
    int16_t saveChanged() const { return mHozonHenkou; }

    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ComboBox cboName{*this, "cboName"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::OptionButton optSikyu1{*this, &Frame1, "optSikyu1"};
    forms::OptionButton optSikyu2{*this, &Frame1, "optSikyu2"};
    forms::ComboBox cmbKouza{*this, &Frame1, "cmbKouza"};
    forms::ComboBox cboNameSub{*this, "cboNameSub"};
    forms::CommandButton cmdKyuyoNameSub{*this, "cmdKyuyoNameSub"};
    forms::FlexGrid grdSyunyu{*this, "grdSyunyu"};
    forms::FlexGrid grdSisyutu{*this, "grdSisyutu"};
    forms::FlexGrid grdKouza{*this, "grdKouza"};
    forms::PictureBox picCmdBase{*this, nullptr, "picCmdBase"};
    forms::ControlArray<forms::Image> imgEditT{*this, "imgEditT"};
    forms::Image picCmdBaseBeta{*this, nullptr, "picCmdBaseBeta"};
    forms::CommandButton btnHozon{*this, "btnHozon"};
    forms::CommandButton btnClose{*this, "btnClose"};
    forms::ControlArray<forms::CommandButton> BtnNavi{*this, "BtnNavi"};
    forms::Image imgPic{*this, nullptr, "imgPic"};

    forms::FlexGrid& grid(int16_t itemType);
    // The tool icon drawn lit under the pointer, -1 for none.
    int16_t toolHover() const { return mIconIdx; }

  private:
    // ---- Creation, opening, activation and closing (frmKyuyoSet.cpp).
    void designControls();
    void connectEvents();
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);

    // ---- Earners, slip kinds and the payment method (frmKyuyoSet_Names.cpp).
    void SubKyuyoMeiRead();
    void SubKyuyoSetRead(int16_t mode);
    void cboName_Click();
    void cboNameSub_Click();
    void cmdKyuyoNameSub_Click();
    void cmbKouza_Click();
    void putBack(forms::ComboBox& box, int index);
    bool editEntryChosen() const;
    int16_t nameCode() const;
    void openKyuyoName();

    // ---- The grids (frmKyuyoSet_Grid.cpp).
    void SubGridInit();
    void SubGridDisp();
    void clearGrids();
    void grid_DblClick(int16_t itemType);
    void imgEditT_Click();

    // ---- Saving, the question and the wizard page (frmKyuyoSet_Save.cpp).
    bool FncKyuyoSetHozon();
    // The unsaved-changes question; true when the action may go on.
    bool askSave();
    void btnHozon_Click();
    void wizardLayout();
    void BtnNavi_Click(int16_t index);
    void tellOpener(int16_t flag);

    std::string mKey;
    int16_t mUMode = 0;
    int16_t mNameIdx = 0;
    int16_t mSubIdx = 0;
    int16_t mNowNameIdx = -1;
    int16_t mNowSubIdx = -1;
    int16_t mInputKind = 0;
    int16_t mNaviHenkou = 0;
    int16_t mHozonHenkou = 0;
    int16_t mFirstActivate = 0;
    int16_t mIconIdx = -1;
    int mKouzaChoice = 0;
    bool mWizardPage = false;
    forms::FormRef mCallFrm;
};

// The one set-up window.
frmKyuyoSet& theKyuyoSet();

// How the salary-slip window opens it: the window to tell of saves and of the
// closing, and the earner and slip-kind indexes to show; modeless, owned by
// the main window.
void ShowKyuyoSet(forms::Form& opener, int16_t nameIdx, int16_t subIdx);

// Shows the window as the wizard's page of that step, owned by the wizard.
void ShowKyuyoSetWizardPage(forms::Form& wizard, int16_t step);

}  // namespace postings
