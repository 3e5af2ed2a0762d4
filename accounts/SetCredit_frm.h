// The card register "クレジットカード設定": the ledger's cards on the left,
// one card's name, debit account, closing day, payment month and day and
// revolving option on the right. It adds, changes and cancels cards, prints
// the list, and tells the windows registered with gCreditNotify of each
// change. It is also the new-ledger wizard's page for the cards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "accounts/basCredit.h"
#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace accounts {

// The account box's last item, which opens the account register.
inline constexpr const char* kKouzaEditItem = "<<編集>>";
// Put before a cancelled card's name in the list.
inline constexpr const char* kCancelledMark = "解約済：";

class SetCredit_frm : public forms::Form,
                      public shell::IKeyget,
                      public shell::IPRStart,
                      public shell::IKouzaNotify {
  public:
    SetCredit_frm();

    // Set by the opener before the window loads.
    void setHensyu(int16_t v) { mHensyu = v; }
    int16_t hensyu() const { return mHensyu; }
    void setProPrintModal(int16_t v) { mPrintModal = v; }
    int16_t ProPrintModal() const { return mPrintModal; }
    void setProEditText(std::string v) { mEditText = std::move(v); }
    // Non-zero makes the window the wizard's page of that step (and loads it).
    void setUMode(int16_t step);
    int16_t uMode() const { return mUMode; }

    std::string Keyget() const override { return name(); }
    void PRStart(int16_t shorino) override;
    void KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                     int16_t& pOpt) override;

    bool unsavedChanges() const { return mChanged; }
    const std::string& kouzaNote() const { return lblKouza.caption(); }

    forms::ListBox List{*this, "List"};
    forms::Frame fraSettei{*this, "Frame1"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl", &fraSettei};
    forms::TextBox txt{*this, &fraSettei, "txt"};
    forms::ComboBox cmb1{*this, &fraSettei, "cmb1"};
    forms::Label lblKouza{*this, &fraSettei, "lblKouza"};
    forms::ControlArray<forms::ComboBox> cmb2{*this, "cmb2", &fraSettei};
    forms::CheckBox Check1{*this, &fraSettei, "Check1"};
    forms::CommandButton cmdRevo{*this, &fraSettei, "cmdRevo"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};
    forms::CommandButton btnPrint{*this, "btnPrint"};
    forms::ControlArray<forms::CommandButton> BtnNavi{*this, "BtnNavi"};
    forms::Image imgPic{*this, "imgPic"};

  private:
    // ---- Creation, opening and closing (SetCredit_frm.cpp).
    void designControls();
    void connectEvents();
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);
    void notify(std::string message, int16_t code, int16_t shori);

    // ---- The fields (SetCredit_frm_Fields.cpp).
    void List_Click();
    void SubDataClear();
    void SubRevoClear();
    void SubDataDisp(const CreditRec& rec);
    void cmb1_Click();
    void openKouzaRegister();
    void markChanged() { mChanged = true; }
    // The first field a save still needs, or nullptr when all are filled.
    forms::Control* unfilledField();
    // A refusal's message, then the keys back on the field it concerns.
    void refuse(const char* text, forms::Control* field);
    CreditRec cardOfFields() const;
    int16_t selectedCode() const;

    // ---- Saving, new, cancelling and the unsaved-changes question
    // (SetCredit_frm_Save.cpp).
    void Btn_Click(int16_t index);
    // True when the card was stored.
    bool saveCard();
    bool saveNewCard();
    bool saveChangedCard();
    void afterSave();
    void newCard();
    void cancelCard();
    // True when the pressed button may go on.
    bool askUnsaved();
    void cmdRevo_Click();
    void SubRevoCheck();

    // ---- The wizard page (SetCredit_frm_Navi.cpp).
    void wizardLayout();
    void BtnNavi_Click(int16_t index);

    // ---- The card list printout (SetCredit_frm_Print.cpp).
    void btnPrint_Click();
    void SubPrintMain();
    void SubPrintHead();
    void SubPrintLine(int row, const CreditRec& card);

    int16_t mHensyu = 0;
    int16_t mUMode = 0;
    int16_t mPrintModal = 0;
    std::string mEditText;
    bool mChanged = false;
    int mKouzaChoice = -1;  // the account box's item chosen last
    bool mPickingKouza = false;
    float mPrintX = 10;
    float mPrintY = 10;
};

// The one card register.
SetCredit_frm& theSetCredit();

// Shows the card register as the wizard's page of that step.
void ShowCreditWizardPage(forms::Form& wizard, int16_t step);

}  // namespace accounts
