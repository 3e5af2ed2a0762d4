// The terms window: its design, opening, input rules of the boxes and OK.
#include "accounts/frmRevo.h"

#include "accounts/basRevoFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace accounts {
namespace {

constexpr int kAmountBoxBytes = 11;  // room for the separators of a shown value
// Limit for typed amounts. Nine digits at their largest, 999,999,999, fill the 11 bytes above with
// their two separators and still fit a 32-bit amount.
constexpr int16_t kAmountBytes = 9;
constexpr int kTeirituBytes = 4;
constexpr int kRateChars = 6;
constexpr int kRowTop = 300;
constexpr int kRowStep = 340;
constexpr double kPercentMax = 100;

}  // namespace

// One window serves every opening; Form_Load fills it again from the current terms, so entries
// left by a cancelled showing do not return.
frmRevo& theRevo() {
    static frmRevo window;
    return window;
}

// The controls must be designed first: connectEvents takes the addresses of the Text4 and Text5
// elements that designControls adds.
frmRevo::frmRevo() : Form("frmRevo") {
    designControls();
    connectEvents();
}

void frmRevo::designControls() {
    setCaption("リボ払いの設定");
    setBorderStyle(3);
    setClientSize(5400, 5900);
    int16_t unit = 0;
    // Adds a label under the next free lblUnit index. It sits 45 lower than the given top to line
    // up with the text of its box: a box at 300 gets its label at 345.
    auto caption = [&](forms::Control* in, const char* text, int left, int top) {
        forms::Label& l = lblUnit.add(unit++, in);
        l.setCaption(text);
        l.move(left, top + 45, 1200, 240);
    };

    fraLimit.setCaption("利用限度額");
    fraLimit.move(120, 120, 2460, 720);
    txtLimit.move(120, 300, 1800, 300);
    caption(&fraLimit, "円", 1980, 300);

    fraRate.setCaption("手数料(年利）");
    fraRate.move(2700, 120, 2580, 1260);
    txtRate.move(120, 300, 900, 300);
    txtRate.setMaxLength(kRateChars);
    caption(&fraRate, "％", 1080, 300);
    chkCharg1.setCaption("手数料を支払額に含む");
    chkCharg1.move(120, 660, 2400, 255);
    chkCharg2.setCaption("手数料後払い");
    chkCharg2.move(120, 930, 2400, 255);

    lbl.add(0).setCaption("支払額の決定");
    lbl(0).move(120, 1080, 1800, 240);

    forms::OptionButton& fixed = optPayment.add(0);
    fixed.setCaption("定額");
    fixed.move(120, 1440, 1000, 255);
    fixed.setValue(true);
    fraTiers.setCaption("定額");
    fraTiers.move(120, 1740, 5160, 2040);
    // One row per tier, 340 apart: the third (k = 2) lies at 300 + 680 = 980. Text4 takes the
    // upper bound of the balance and Text5 the payment for it.
    for (int16_t k = 0; k < kRevoTiers; ++k) {
        const int top = kRowTop + kRowStep * k;
        caption(&fraTiers, "～", 120, top);
        Text4.add(k).move(420, top, 1400, 300);
        caption(&fraTiers, "円まで", 1880, top);
        Text5.add(k).move(2760, top, 1400, 300);
        caption(&fraTiers, "円", 4220, top);
    }

    forms::OptionButton& share = optPayment.add(1);
    share.setCaption("定率");
    share.move(120, 3900, 1000, 255);
    fraShare.setCaption("定率");
    fraShare.move(120, 4200, 5160, 1080);
    // Matches the fixed method preselected above, as no Click handler is connected yet to do it.
    fraShare.setEnabled(false);
    caption(&fraShare, "支払い残高の", 120, kRowTop);
    txtTeiritu.move(1400, kRowTop, 700, 300);
    caption(&fraShare, "％", 2160, kRowTop);
    caption(&fraShare, "最低支払金", 120, kRowTop + kRowStep);
    txtMinimum.move(1400, kRowTop + kRowStep, 1400, 300);
    caption(&fraShare, "円", 2860, kRowTop + kRowStep);

    for (forms::TextBox* box : {&txtLimit, &txtRate, &txtTeiritu, &txtMinimum})
        box->setAlignment(forms::kAlignRight);
    for (int16_t k = 0; k < kRevoTiers; ++k) {
        Text4(k).setAlignment(forms::kAlignRight);
        Text5(k).setAlignment(forms::kAlignRight);
    }
    // Only amounts are grouped; the two percentage boxes stay plain.
    for (forms::TextBox* box : {&txtLimit, &txtMinimum}) box->setGrouped(true);
    for (int16_t k = 0; k < kRevoTiers; ++k) {
        Text4(k).setGrouped(true);
        Text5(k).setGrouped(true);
    }

    cmdClose.setCaption("OK");
    cmdClose.move(2760, 5400, 1200, 375);
    cmdCancel.setCaption("ｷｬﾝｾﾙ");
    cmdCancel.move(4080, 5400, 1200, 375);

    int tab = 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{&txtLimit, &txtRate, &chkCharg1,
                                                                    &chkCharg2, &optPayment(0)})
        c->setTabIndex(tab++);
    // Bound and payment alternate, so Tab goes across a tier before moving down to the next.
    for (int16_t k = 0; k < kRevoTiers; ++k) {
        Text4(k).setTabIndex(tab++);
        Text5(k).setTabIndex(tab++);
    }
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &txtTeiritu, &txtMinimum, &cmdClose, &cmdCancel, &optPayment(1)})
        c->setTabIndex(tab++);
}

void frmRevo::connectEvents() {
    Load.connect([this] { Form_Load(); });
    cmdClose.Click.connect([this] { cmdClose_Click(); });
    cmdCancel.Click.connect([this] { unload(); });
    // Both buttons share one handler. It ignores the index because applyMethod reads the state of
    // button 0 itself.
    optPayment.connect(&forms::Control::Click, [this](int16_t) { applyMethod(); });

    std::vector<forms::TextBox*> amounts{&txtLimit, &txtMinimum};
    for (int16_t k = 0; k < kRevoTiers; ++k) {
        amounts.push_back(&Text4(k));
        amounts.push_back(&Text5(k));
    }
    for (forms::TextBox* box : amounts) {
        // The box pointer is captured by value, since the loop variable is gone by the time a key
        // arrives. KeyPress filters single keys, while Change checks the whole text, which also
        // covers pasted input.
        box->KeyPress.connect([this, box](int16_t& key) { amountKeyPress(*box, key); });
        box->Change.connect([box] {
            // These boxes take no minus: a lone one is no figure at all.
            if (rt::Trim(box->text()) == "-")
                box->setText("");
            else
                shell::RefuseUnreadWhole(*box);
        });
    }
    for (forms::TextBox* box : {&txtRate, &txtTeiritu}) {
        box->KeyPress.connect([this, box](int16_t& key) { percentKeyPress(*box, key); });
        box->Change.connect([this, box] { percentChange(*box); });
    }
}

// Clears the boxes, sets their limits and only then shows the terms. CurRevoTerms must already
// hold the card's terms when the window loads.
void frmRevo::Form_Load() {
    data::SetFormCenter(*this, 1);
    DataClear();
    for (forms::TextBox* box : {&txtLimit, &txtRate, &txtTeiritu, &txtMinimum})
        shell::SetImeOpen(box->hWnd(), 0);
    shell::SetMaxLenB(txtLimit, kAmountBoxBytes);
    for (int16_t k = 0; k < kRevoTiers; ++k) {
        shell::SetMaxLenB(Text4(k), kAmountBoxBytes);
        shell::SetMaxLenB(Text5(k), kAmountBoxBytes);
    }
    // Four bytes leave room for 100 or 99.9.
    shell::SetMaxLenB(txtTeiritu, kTeirituBytes);
    shell::SetMaxLenB(txtMinimum, kAmountBoxBytes);
    // The window works on a copy, so cancelling leaves CurRevoTerms as it was.
    RevoTerms terms;
    GetCredit2Vars(terms);
    showTerms(RevoTextsOf(terms));
}

void frmRevo::DataClear() {
    for (forms::TextBox* box : {&txtLimit, &txtRate, &txtTeiritu, &txtMinimum}) box->setText("");
    for (int16_t k = 0; k < kRevoTiers; ++k) {
        Text4(k).setText("");
        Text5(k).setText("");
    }
    chkCharg1.setValue(forms::kUnchecked);
    chkCharg2.setValue(forms::kUnchecked);
    optPayment(0).setValue(true);
    optPayment(1).setValue(false);
    // Called directly so that the frames agree with the buttons whether or not setting a value
    // raises Click.
    applyMethod();
}

void frmRevo::showTerms(const RevoTermsTexts& t) {
    txtLimit.setText(t.limit);
    txtRate.setText(t.rate);
    chkCharg1.setValue(t.feeIncluded ? forms::kChecked : forms::kUnchecked);
    chkCharg2.setValue(t.feeLater ? forms::kChecked : forms::kUnchecked);
    // Method 0 selects the tiers and any other value the share. Both buttons are set explicitly,
    // so exactly one is on before applyMethod reads them.
    optPayment(t.method == 0 ? 0 : 1).setValue(true);
    optPayment(t.method == 0 ? 1 : 0).setValue(false);
    applyMethod();
    for (int16_t k = 0; k < kRevoTiers; ++k) {
        Text4(k).setText(t.upto[k]);
        Text5(k).setText(t.pay[k]);
    }
    txtTeiritu.setText(t.teiritu);
    txtMinimum.setText(t.minimum);
}

// The boxes of the other method keep their text; OK stores only the chosen one.
void frmRevo::applyMethod() {
    const bool fixed = optPayment(0).value();
    fraTiers.setEnabled(fixed);
    fraShare.setEnabled(!fixed);
}

// Gathers the boxes as raw text, including those of the method not chosen. Nothing is checked or
// converted here; that is left to RevoTextsRefusal and RevoTermsOf.
RevoTermsTexts frmRevo::texts() const {
    RevoTermsTexts t;
    t.limit = txtLimit.text();
    t.rate = txtRate.text();
    t.feeIncluded = chkCharg1.value() == forms::kChecked;
    t.feeLater = chkCharg2.value() == forms::kChecked;
    t.method = optPayment(0).value() ? 0 : 1;
    for (int16_t k = 0; k < kRevoTiers; ++k) {
        t.upto[k] = Text4(k).text();
        t.pay[k] = Text5(k).text();
    }
    t.teiritu = txtTeiritu.text();
    t.minimum = txtMinimum.text();
    return t;
}

void frmRevo::cmdClose_Click() {
    const RevoTermsTexts t = texts();
    // A null result means the texts are acceptable. Otherwise the message is shown and the window
    // stays open with the entries kept and the stored terms untouched. The check has to come
    // before RevoTermsOf turns the texts into figures.
    if (const char* refusal = RevoTextsRefusal(t)) {
        shell::FncMsgBox(refusal, 0, "");
        return;
    }
    // Changes the terms in memory only; no file is written here.
    SetCredit2Vars(RevoTermsOf(t));
    unload();
}

void frmRevo::amountKeyPress(forms::TextBox& box, int16_t& key) {
    // Backspace passes before the length check, or a full box could not be shortened.
    if (key == shell::kKeyBack) return;
    shell::KeyChkLenB(box.text(), key, kAmountBytes);
    // A key of 0 has already been refused, so it is not checked again.
    if (key != 0) shell::KeyChkNum(key, 0);
}

void frmRevo::percentKeyPress(forms::TextBox& box, int16_t& key) {
    // One decimal point at most: a second one would leave no number to read.
    shell::KeyChkDecimal(key, box);
    // The text tested is the one before this key is added. With 20 in the box a further 5 passes
    // here, and percentChange then refuses the resulting 205.
    if (key != 0 && rt::Val(box.text()) > kPercentMax) key = 0;
}

// Checks the whole text after a change. A lone minus is removed without a message, and the empty
// text left behind passes the checks below.
void frmRevo::percentChange(forms::TextBox& box) {
    if (rt::Trim(box.text()) == "-") {
        box.setText("");
        return;
    }
    shell::SubNumTextChk(box);
    // Exactly 100 is accepted; 100.5 brings the message and empties the box, so no figure over the
    // limit stays for OK to read.
    if (rt::Val(box.text()) > kPercentMax) {
        shell::FncMsgBox(kRevoOver100, 0, "");
        box.setText("");
    }
}

}  // namespace accounts
