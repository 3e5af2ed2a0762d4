#pragma once
// "自動記入設定": the ledger's recurring monthly entries listed on the left,
// one entry edited on the right. Every save or deletion rewrites the entry's
// lines in the open year's cash book at once. Opened by the settings hub,
// which it enables again when it closes, or as page 5 of the new-ledger
// wizard, with the wizard's buttons.
#include <cstdint>
#include <string>

#include "platform/forms/Forms.h"
#include "postings/JidouBook.h"
#include "shell/WindowProtocol.h"

namespace postings {

// The account box's first item: cash.
inline constexpr const char* kJidouCashItem = "現金払い            ";

class frmJidou : public forms::Form,
                 public JidouBook,
                 public shell::IKeyget,
                 public shell::IPRStart,
                 public shell::ITekiyouNotify,
                 public shell::IKouzaNotify,
                 public shell::IKouza2Notify,
                 public shell::ITaniNotify {
  public:
    frmJidou();

    // 0 the normal window; otherwise the wizard step it is shown as, which
    // lays it out as the wizard's page (and loads it).
    int16_t uMode() const { return mUMode; }
    void setUMode(int16_t step);
    // Set before the window loads: the window enabled again when it closes.
    void setOpener(forms::Form* opener);

    std::string Keyget() const override { return mKey; }
    void PRStart(int16_t shorino) override;
    void TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                       int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                       int16_t& pPackCode, int16_t& pPullDays) override;
    void KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                     int16_t& pOpt) override;
    void Kouza2Notify(std::string& sMessage1, std::string& sMessage2, int16_t& Code1,
                      int16_t& Code2) override;
    void TaniNotify(std::string& pMessage, int16_t& pTaniCode, int16_t& pShoriNo) override;

    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ListBox List1{*this, "List1"};
    forms::ControlArray<forms::ComboBox> cmb{*this, "cmb", &Frame1};
    forms::Label lblHimoku2{*this, &Frame1, "lblHimoku2"};
    forms::Label lblHimoku{*this, &Frame1, "lblHimoku"};
    forms::TextBox txtKingaku{*this, &Frame1, "txtKingaku"};
    forms::ComboBox Combo1{*this, &Frame1, "Combo1"};
    forms::Label lblKouza{*this, &Frame1, "lblKouza"};
    forms::TextBox txtRyo{*this, &Frame1, "txtRyo"};
    forms::ComboBox cmbTani{*this, &Frame1, "cmbTani"};
    forms::TextBox txtBikou{*this, &Frame1, "txtBikou"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};
    forms::CommandButton btnPrint{*this, "btnPrint"};
    forms::ControlArray<forms::CommandButton> BtnNavi{*this, "BtnNavi"};
    forms::Image imgPic{*this, "imgPic"};

  private:
    // ---- Creation, opening, activation and closing (frmJidou.cpp).
    void designControls();
    void connectEvents();
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);
    void SetJidouInputLimits();

    // ---- The list and the editor (frmJidou_List.cpp).
    void FillJidouList();
    void ShowJidouEntry();
    void ClearJidouEntry();
    void List1_Click();
    std::string himokuName(int16_t kind, int16_t code1, int16_t code2, int16_t code3) const;
    // The editor's fields for the book.
    JidouInput editorInput();
    int16_t selectedCode() const;
    void markChanged() { mChanged = 1; }

    // ---- The pickers and the text boxes (frmJidou_Pick.cpp).
    void lblHimoku_Click();
    void lblKouza_Click();
    void Combo1_Click();
    void cmbTani_Click();
    void txtKingaku_KeyPress(int16_t& keyAscii);
    void txtKingaku_Change();
    void txtRyo_KeyPress(int16_t& keyAscii);
    void txtRyo_Change();
    void showKouzaBox(bool transfer);

    // ---- The buttons (frmJidou_Save.cpp).
    void Btn_Click(int16_t index);
    // The unsaved-input question before 新規 or 閉じる; true when the button
    // may go on.
    bool askUnsaved();
    // True when the entry was stored.
    bool saveEntry();
    void RefuseJidouInput(JidouField field, const std::string& message) override;
    void deleteEntry();
    void BtnNavi_Click(int16_t index);
    void wizardLayout();

    // ---- The list printout (frmJidou_Print.cpp).
    void btnPrint_Click();

    std::string mKey;
    int16_t mUMode = 0;
    // Opened as the wizard's page: its height no longer tells.
    bool mWizardPage = false;
    forms::FormRef mOpener;
    int mTaniChoice = -1;
    int mKouzaChoice = -1;
};

// The one automatic-entry window.
frmJidou& theJidou();

// Opens the window from the settings hub, owned by it; the hub is enabled
// again when the window closes. True: the window is up.
bool ShowJidou(forms::Form& opener);

// Shows the window as the wizard's page of that step, owned by the wizard.
void ShowJidouWizardPage(forms::Form& wizard, int16_t step);

}  // namespace postings
