// The payment-plan window "クレジットカード支払いの設定": turns one card
// purchase of the cash book into a lump sum, instalments (dates and amounts
// correctable) or revolving payments, or back into a cash purchase. Shown
// modally by the cash book; OK reports to it through CreditNotify,
// BunkatuNotify and RevoNotify, ｷｬﾝｾﾙ sets its action to 1.
#pragma once

#include <cstdint>
#include <functional>

#include "accounts/BunkatuBook.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace accounts {

class Bunkatu_frm : public forms::Form, public shell::ISetForm {
  public:
    Bunkatu_frm();

    void SetForm(forms::Form& frm) override;
    // Set by the owner before the window opens.
    void setRevoFlag(int16_t v) { mRevoFlag = v; }
    void setHenkouFlag(int16_t v) { mHenkouFlag = v; }
    // How ｷｬﾝｾﾙ reaches the owner's action (the owner has no shared interface
    // for it).
    void setActionSink(std::function<void(int16_t)> sink) { mActionSink = std::move(sink); }

    const BunkatuBook& book() const { return mBook; }

    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ComboBox cboCredit{*this, "cboCredit"};
    forms::Label lblKouzaNm{*this, "lblKouzaNm"};
    forms::OptionButton optBunkatu{*this, "optBunkatu"};
    forms::OptionButton optRevo{*this, "optRevo"};
    forms::Frame frBunkatu{*this, "frBunkatu"};
    forms::ControlArray<forms::TextBox> Txt1{*this, "Txt1", &frBunkatu};
    forms::CommandButton cmdKettei{*this, &frBunkatu, "cmdKettei"};
    forms::Frame frRevo{*this, "frRevo"};
    forms::Label lblPayflag1{*this, &frRevo, "lblPayflag1"};
    forms::Label lblChargFlag1{*this, &frRevo, "lblChargFlag1"};
    forms::Label lblChargFlag2{*this, &frRevo, "lblChargFlag2"};
    forms::FlexGrid grdList{*this, "grdList"};
    forms::FlexGrid grdTotal{*this, "grdTotal"};
    forms::CommandButton cmdRevo{*this, "cmdRevo"};
    forms::ControlArray<forms::CommandButton> btn1{*this, "btn1"};

  private:
    // The list grid's rows fill its height, this many at a time.
    static constexpr int kRowsShown = 10;

    // ---- Creation, opening, the card box, OK and closing (Bunkatu_frm.cpp).
    void designControls();
    void connectEvents();
    void Form_Load();
    void Form_Unload(int16_t& cancel);
    void fillCardBox();
    void selectCard(int16_t code);
    void cboCredit_Click();
    void enableCardControls(bool enabled);
    void btn1_Click(int16_t index);
    void showKouzaName();

    // ---- The instalment view, the number boxes and the grid (Bunkatu_frm_Plan.cpp).
    void showInstalments();
    void fillPlanGrid();
    void showPlanTotal();
    bool recompute(bool always);
    void keysToRefusedBox();
    void Txt1_KeyPress(int16_t index, int16_t& key);
    void Txt1_Change(int16_t index);
    void grdList_DblClick();
    void grdList_KeyPressEdit(int32_t row, int32_t col, int16_t& key);
    void grdList_AfterEdit(int32_t row, int32_t col);

    // ---- The revolving view (Bunkatu_frm_Revo.cpp).
    void showRevolving();
    void cmdRevo_Click();

    BunkatuBook mBook;
    forms::FormRef mOwner;
    std::function<void(int16_t)> mActionSink;
    int16_t mRevoFlag = 0;
    int16_t mHenkouFlag = 0;
    int16_t mEditLimit = 0;
    bool mSelecting = false;  // the window selects a card itself
    bool mLoading = false;
    // The number boxes as the schedule was last shown: leaving a box
    // recomputes only when its text differs.
    std::string mShownCount;
    std::string mShownMonth;
    // The texts last refused and the box that holds the fault.
    std::string mRefusedCount;
    std::string mRefusedMonth;
    int16_t mRefusedBox = 0;
};

// The one payment-plan window.
Bunkatu_frm& theBunkatu();

// The cash book's way in: the owner's revolving and change flags, then modal.
void ShowBunkatu(forms::Form& owner, int16_t revoFlag, int16_t henkouFlag,
                 std::function<void(int16_t)> actionSink);

}  // namespace accounts
