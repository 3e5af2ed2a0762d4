#pragma once
// The account register "口座設定": the ordinary or the asset accounts of the
// open ledger, added, changed and closed for good, and printed as a list.
// Opened as a picker (hensyu 0) a click hands the account to the windows
// registered with gKouzaNotify and hides the window; as the accounts page of
// the new-ledger wizard (uMode 3) it shows the wizard's buttons.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace accounts {

// The settings an opener gives the register before showing it.
struct KouzaRegisterOpening {
    int16_t hensyu = 2;      // 0 picker, 1 from the settings hub, 2 from a field
    int16_t kouzaFlag = 0;   // the kind shown first: 0 ordinary, 1 asset
    int16_t editType = -1;   // -1 the kind may be switched, 0 it may not
    int16_t uMode = 0;       // 0 a window, 3 the wizard's page, 4 from the card register
    int16_t printModal = 0;  // 1: the print dialog is modal
    bool hidePrint = false;  // the card register, automatic entries and salary set-up
    std::string editText;    // a name typed elsewhere
};

class SetKouza_Frm : public forms::Form, public shell::IPRStart {
  public:
    SetKouza_Frm();

    // ---- Public members, set by the opener before the window is shown.
    void setProPrintModal(int16_t v) { mPrintModal = v; }
    void PRStart(int16_t shorino) override;
    int16_t uMode() const { return mUMode; }
    void setUMode(int16_t v);
    void setHensyu(int16_t v) { mHensyu = v; }
    int16_t hensyu() const { return mHensyu; }
    void setProEditText(std::string v) { mEditText = std::move(v); }
    void setProKouzaFlag(const std::string& v);
    void setProEditType(int16_t v) { mEditType = v; }

    int16_t editMode() const { return mEditMode; }
    int16_t inputDirty() const { return mInputDirty; }
    // The kind shown: 0 while option 0 is selected, 1 otherwise.
    int16_t shownKind() const;

    forms::Label lblList{*this, "lblList"};
    forms::ListBox List{*this, "List"};
    forms::ControlArray<forms::OptionButton> opt{*this, "opt"};
    forms::CommandButton btnPrint{*this, "btnPrint"};
    forms::CommandButton btn2{*this, "btn2"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};
    forms::Frame fraInput{*this, "fraInput"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl", &fraInput};
    forms::ControlArray<forms::TextBox> txt{*this, "txt", &fraInput};
    forms::ControlArray<forms::CommandButton> BtnNavi{*this, "BtnNavi"};
    forms::Image imgPic{*this, "imgPic"};

  private:
    friend void OpenKouzaRegister(const KouzaRegisterOpening&, forms::Form*, int);

    void design();
    void applyOpening();
    void connectEvents();
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);
    void applyWizardPage();
    void showWindowButtons();
    void btn2_Click();
    void opt_Click(int16_t index);
    void btnPrint_Click();
    void BtnNavi_Click(int16_t index);

    // Editing (SetKouza_Frm_Edit.cpp).
    void List_Click();
    void Btn_Click(int16_t index);
    void txt_Change(int16_t index);
    void txt_KeyPress(int16_t index, int16_t& keyAscii);
    void txt_GotFocus(int16_t index);
    bool askUnregistered();
    bool readyToRegister();
    void refuseNoName();
    void registerInput();
    void registerSelected(int at);
    void registerNew();
    void kaiyaku();
    void loadAccount(int16_t code);
    void clearBoxes();
    void resetInput();
    void focusName();
    void fillList();
    void notify(const std::string& text, int16_t code, int16_t shori);

    // Printing (SetKouza_Frm_Print.cpp).
    void PrintKouzaList();
    void PrintKouzaPageFrame();
    void PrintKouzaRow(int row, const std::vector<std::string>& texts);

    int16_t mPrintModal = 0;
    int16_t mUMode = 0;
    int16_t mHensyu = 0;
    std::string mEditText;
    int16_t mKouzaFlag = 0;
    int16_t mEditType = -1;
    int16_t mEditMode = 0;
    int16_t mInputDirty = 0;
    bool mZanOpened = false;
    float mPrintX = 10;
    float mPrintY = 10;
};

// The one account register.
SetKouza_Frm& theSetKouzaFrm();

// Opens the register as the opener of the settings asks: a register left
// loaded is unloaded first; then the settings, and the window shown modal or
// modeless, owned by owner.
void OpenKouzaRegister(const KouzaRegisterOpening& how, forms::Form* owner, int modal);

}  // namespace accounts
