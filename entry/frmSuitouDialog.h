#pragma once
// The entry card "カード式入力": one ledger line edited field by field for the
// cash ledger or the account ledger, handed back to the view that opened it
// through the hand-over buffer and the view's SuitouDialogNotify. It never
// writes a ledger file. One window for the whole run, hidden between uses.
//
//   entry::SetDialogLine(line, sub);
//   frmSuitouDialog& card = entry::theSuitouDialog();
//   card.setProSuitouType(0); card.setProFrDate(first); card.setProToDate(last);
//   card.SetForm(view); card.ensureLoaded(); card.SubDispSuitou();
//   card.show(forms::kModeless, mainWindow);
#include <array>
#include <cstdint>
#include <string>

#include "entry/PictureButton.h"
#include "entry/SuitouDialogBook.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/TreeView.h"
#include "shell/WindowProtocol.h"

namespace entry {

class frmSuitouDialog : public forms::Form,
                        public SuitouDialogBook,
                        public shell::IKeyget,
                        public shell::ISetForm,
                        public shell::ICalcNotify,
                        public shell::IProPullDate,
                        public shell::ITekiyouNotify,
                        public shell::IKouzaNotify,
                        public shell::ICreditNotify,
                        public shell::IKouza2Notify,
                        public shell::ITaniNotify,
                        public shell::IPackNotify,
                        public shell::IPRStart {
  public:
    frmSuitouDialog();

    // ---- Set by the owner before every opening.
    void setProSuitouType(std::int16_t v) { mSuitouType = v; }
    void setProBankCode(std::int16_t v) { mBankCode = v; }
    void setProFrDate(std::int32_t v) { mFrDate = v; }
    void setProToDate(std::int32_t v) { mToDate = v; }
    void SetForm(forms::Form& frm) override;
    // Takes the held line and shows it.
    void SubDispSuitou();
    std::string Keyget() const override { return mKey; }

    // ---- Answers of the calculator and the date picker.
    void CalcNotify(std::string& sMessage) override;
    void ProPullDate(std::int32_t pPullDate) override;

    // ---- Answers of the registers, the category window and the transfer picker.
    void TekiyouNotify(std::int16_t& pSyori, std::string& pMessage, std::int16_t& pTekiyouFlg,
                       std::int16_t& pCode0, std::int16_t& pCode1, std::int16_t& pCode2,
                       std::string& pTani, std::int16_t& pPackCode,
                       std::int16_t& pPullDays) override;
    void KouzaNotify(std::string& pMessage, std::int16_t& pKouzaCode, std::int16_t& pShoriNo,
                     std::int16_t& pOpt) override;
    void CreditNotify(std::string& pMessage, std::int16_t& pCreditCode,
                      std::int16_t& pShoriNo) override;
    void Kouza2Notify(std::string& sMessage1, std::string& sMessage2, std::int16_t& Code1,
                      std::int16_t& Code2) override;
    void TaniNotify(std::string& pMessage, std::int16_t& pTaniCode,
                    std::int16_t& pShoriNo) override;
    void PackNotify(std::string& pMessage, std::int16_t& pPackCode, std::int16_t& pShoriNo,
                    std::string& pTani, float& pCO2) override;

    // ---- The category list printout (called by the print dialog).
    void PRStart(std::int16_t shorino) override;

    // ---- The category tree.
    // Loads one level (0 費目, 1 内訳, 2 内訳２) under a node; pLevel 1 also
    // loads the level below each added node.
    void ReadList(std::int16_t level, const std::string& pNodeKey, std::int16_t& pCount,
                  std::int16_t pLevel);
    // Opens and selects in the card's tree what is open and selected in another.
    void SubSetTreTekiyou(forms::TreeView& pTreTekiyou);
    // Applies the ledger's rules to a chosen category and, when they accept
    // it, writes it into the line.
    void SubSetTekiyou(const std::string& name, std::int16_t kind, std::int16_t code1,
                       std::int16_t code2, std::int16_t code3, const std::string& unit,
                       std::int16_t packCode, std::int16_t days);
    void SubChangeRyo(std::string& pRyo);
    void SubChangePackNum(const std::string& text);
    bool TakeTypedWhole(forms::TextBox& box, const std::string& text, std::int32_t& field);

    // ---- Field states.
    void SubFieldEnable(std::int16_t mode);
    void SubDispLine();
    void ClearDialogControls();
    void ShowPullDate(std::int32_t v);

    // ---- Lists.
    void FillKouzaCombos();
    void FillCreditCombo();
    void SelectKouza(std::int16_t code, std::int16_t mode);
    void FillBikouCombo();
    void FillTaniCombo();
    void FillPackCombo();

    std::int16_t activationState() const { return mActive; }
    std::int16_t kindOption() const { return mOpt; }
    forms::Form* owner() const { return mOwner.get(); }

    // ---- Controls.
    forms::ImageList ImageList1{*this, "ImageList1"};
    forms::ControlArray<forms::OptionButton> opt{*this, "opt"};
    forms::TreeView treTekiyou{*this, "treTekiyou"};
    forms::CommandButton btnHensyu{*this, "btnHensyu"};
    forms::CommandButton btnPrint{*this, "btnPrint"};
    forms::CommandButton cmdCloseTree{*this, "cmdCloseTree"};

    forms::ControlArray<forms::ComboBox> cboDate{*this, "cboDate"};
    forms::ControlArray<forms::CommandButton> cmdDate{*this, "cmdDate"};
    forms::Label lblYoubi{*this, "lblYoubi"};

    forms::Label lblTeki{*this, "lblTeki"};
    forms::ControlArray<forms::Label> lblArea{*this, "lblArea"};
    forms::Label lblTekiyou{*this, "lblTekiyou"};
    forms::ControlArray<forms::Image> imgHimoku{*this, "imgHimoku"};

    forms::Label lblKingaku{*this, "lblKingaku"};
    forms::TextBox txtKingaku{*this, "txtKingaku"};
    forms::ControlArray<forms::Image> imgSotozei{*this, "imgSotozei"};
    forms::ControlArray<forms::Image> imgDentaku{*this, "imgDentaku"};

    forms::Label lblBank{*this, "lblBank"};
    forms::ComboBox cboCredit{*this, "cboCredit"};
    forms::ControlArray<forms::ComboBox> cboKouza{*this, "cboKouza"};

    forms::Label lblBikou{*this, "lblBikou"};
    forms::ComboBox cboBikou{*this, "cboBikou"};
    forms::ControlArray<forms::Image> imgBikou{*this, "imgBikou"};

    forms::Label lblPullDate{*this, "lblPullDate"};
    forms::ControlArray<forms::TextBox> txtPullDate{*this, "txtPullDate"};
    forms::ControlArray<forms::VScrollBar> scrPullDate{*this, "scrPullDate"};
    forms::ControlArray<forms::Image> imgKigen{*this, "imgKigen"};

    forms::Label lblRyo{*this, "lblRyo"};
    forms::TextBox txtRyo{*this, "txtRyo"};
    forms::Label lblTani{*this, "lblTani"};
    forms::ComboBox cboTani{*this, "cboTani"};
    forms::Label lblPack{*this, "lblPack"};
    forms::ComboBox cboPack{*this, "cboPack"};
    forms::Label lblPackNum{*this, "lblPackNum"};
    forms::TextBox txtPackNum{*this, "txtPackNum"};

    forms::ControlArray<forms::CommandButton> cmdEdit{*this, "cmdEdit"};

    PictureButton sotozeiButton{imgSotozei, 2, "cardtax"};
    PictureButton dentakuButton{imgDentaku, 2, "cardcalc"};
    PictureButton bikouButton{imgBikou, 3, "cardbikou"};
    PictureButton kigenButton{imgKigen, 2, "cardcal"};

  private:
    static constexpr forms::Color kBlack = 0;
    static constexpr const char* kOutOfRange = "入力できる数値の範囲を超えています。";
    static constexpr const char* kCardDroppedByCategory =
        "費目を変更したため、クレジットカードと支払方法の指定を解除しました。";

    void design();
    void designFields();
    void designTabOrder();
    void connectEvents();
    void connectFieldEvents();

    // ---- Life of the window.
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(std::int16_t& cancel, std::int16_t unloadMode);
    void Form_Unload(std::int16_t& cancel);
    void cmdEdit_Click(std::int16_t index);
    bool FncInputCheck();
    bool FncInputCheck2();
    // What the card shows of its line, figures without their commas.
    std::string CardFace() const;
    // What OK, 閉じる and the close box share once the owner has its result:
    // the card hides (or is about to unload) and lets go of the modal flag.
    void CloseAfterResult(bool unloading);
    void NotifyOwner(std::int16_t shoriNo, bool withPair);
    void SetOwnerDispFlagOff();
    void opt_Click(std::int16_t index);

    // ---- Date and amount.
    void cboDate_Click();
    void cmdDate_Click(std::int16_t index);
    void txtKingaku_KeyDown(std::int16_t& keyCode);
    void txtKingaku_KeyPress(std::int16_t& keyAscii);
    void txtKingaku_GotFocus();
    void txtKingaku_LostFocus();
    bool SubSetKingaku(const std::string& text);
    // The boxes' texts taken before the line goes: false after a refusal.
    bool TakeTypedFigures();
    void OpenCalculator();
    void ApplyOutsideTax();
    std::string CardPaymentMessage() const;

    // ---- Use-by date.
    void OpenCalendar();
    void txtPullDate_Click(std::int16_t index);
    void scrPullDate_Change(std::int16_t index);
    void scrPullDate_GotFocus();
    void scrPullDate_LostFocus();
    void scrPullDate_KeyDown(std::int16_t& keyCode);
    void ResetSteppers();

    void EnableGroup(std::initializer_list<forms::Control*> controls, bool on);

    // ---- Category tree and choice.
    void connectTreeEvents();
    void RebuildTree();
    void LoadChildren(forms::TreeNode* node, std::int16_t pLevel);
    void treTekiyou_MouseDown(float x, float y);
    void treTekiyou_NodeClick(forms::TreeNode* node);
    void treTekiyou_Expand(forms::TreeNode* node);
    void ChooseNode(forms::TreeNode* node);
    bool RefuseCash(std::int16_t kind, std::int16_t code1);
    bool RefuseAccount(std::int16_t kind, std::int16_t code1, std::int16_t code2,
                       std::int16_t code3);
    void SetCategory(const std::string& name, std::int16_t kind, std::int16_t code1,
                     std::int16_t code2, std::int16_t code3);
    void CategoryTail(const std::string& unit, std::int16_t packCode, std::int16_t days);
    void ClearAndHide(forms::ComboBox& list, bool card);
    void btnHensyu_Click();
    void btnPrint_Click();
    void lblTekiyou_MouseMove();
    void lblTekiyou_Click();

    // ---- Account, card, remark, unit and packaging fields.
    void connectListEvents();
    void cboKouza_Click(std::int16_t index);
    void cboKouza_LostFocus(std::int16_t index);
    void cboCredit_Click();
    void cboCredit_LostFocus();
    void SetKouzaField(std::int16_t code, const std::string& name);
    void SetCreditField(std::int16_t code, const std::string& name);
    void cboBikou_Change();
    void RegisterBikou();
    void cboTani_Click();
    void cboPack_Click();
    void SetPackField(const std::string& name, std::int16_t code);
    void NumberBox_GotFocus(forms::TextBox& box, std::int32_t value);
    void OpenRegister(bool opened);

    forms::FormRef mOwner;
    std::string mKey;
    std::int16_t mActive = 0;                // 0, 1 activated, 2 hint switched
    std::int16_t mOpt = 0;                   // kind option shown
    std::array<std::int16_t, 2> mScrLast{};  // last handled stepper positions
    bool mResettingSteppers = false;
    forms::TreeNode* mTopNode = nullptr;
    std::int16_t mClickMode = 0;      // 1 when the last press was left of a node's name
    std::int16_t mHimokuChanged = 0;  // the docked category window changed the file
    std::string mOpenedFace;          // CardFace() as the card opened on a line
};

// The one entry card.
frmSuitouDialog& theSuitouDialog();

// Opens the card on a line of a ledger view (type 0 the cash book, 1 the bank
// book, with the account it shows or 0) for the days from..to: the line goes
// into the hand-over buffer and onto the card, which is shown modeless, owned
// by the main window.
void OpenSuitouDialog(forms::Form& owner, const data::SuitouLine& line,
                      const data::SuitouSubLine& sub, std::int16_t suitouType,
                      std::int16_t bankCode, std::int32_t from, std::int32_t to);

}  // namespace entry
