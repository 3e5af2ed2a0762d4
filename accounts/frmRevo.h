// The revolving terms window "リボ払いの設定": edits the revolving engine's
// current terms in memory, shown modally by the card register. OK replaces
// the current terms; ｷｬﾝｾﾙ and the close box leave them as they were.
#pragma once

#include <cstdint>

#include "accounts/RevoTermsBook.h"
#include "platform/forms/Forms.h"

namespace accounts {

class frmRevo : public forms::Form {
  public:
    frmRevo();

    // The card whose terms are edited (0 when none is picked); kept only.
    void setCCode(int16_t code) { mCCode = code; }
    int16_t cCode() const { return mCCode; }

    // Empties every box, unticks both boxes and selects 定額.
    void DataClear();

    // What the boxes hold now.
    RevoTermsTexts texts() const;

    // The frames come first: the boxes inside them are created with them.
    forms::ControlArray<forms::Frame> fra{*this, "fra"};
    forms::Frame& fraLimit = fra.add(0);
    forms::Frame& fraRate = fra.add(1);
    forms::Frame& fraTiers = fra.add(2);
    forms::Frame& fraShare = fra.add(3);
    forms::TextBox txtLimit{*this, &fraLimit, "txtLimit"};
    forms::TextBox txtRate{*this, &fraRate, "txtRate"};
    forms::CheckBox chkCharg1{*this, &fraRate, "chkCharg1"};
    forms::CheckBox chkCharg2{*this, &fraRate, "chkCharg2"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    // Units and captions around the boxes.
    forms::ControlArray<forms::Label> lblUnit{*this, "lblUnit"};
    forms::ControlArray<forms::OptionButton> optPayment{*this, "optPayment"};
    forms::ControlArray<forms::TextBox> Text4{*this, "Text4", &fraTiers};
    forms::ControlArray<forms::TextBox> Text5{*this, "Text5", &fraTiers};
    forms::TextBox txtTeiritu{*this, &fraShare, "txtTeiritu"};
    forms::TextBox txtMinimum{*this, &fraShare, "txtMinimum"};
    forms::CommandButton cmdClose{*this, "cmdClose"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

  private:
    void designControls();
    void connectEvents();
    void Form_Load();
    void showTerms(const RevoTermsTexts& t);
    void applyMethod();
    void cmdClose_Click();
    void amountKeyPress(forms::TextBox& box, int16_t& key);
    void percentKeyPress(forms::TextBox& box, int16_t& key);
    void percentChange(forms::TextBox& box);

    int16_t mCCode = 0;
};

// The one terms window.
frmRevo& theRevo();

}  // namespace accounts
