// The entry card's date and amount: the day list with "<" and ">", the
// amount box, the calculator and the outside-tax button.
#include "entry/frmSuitouDialog.h"

#include "entry/basNarabi.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "shell/Notify.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"
#include "shell/frmNumpad.h"

namespace entry {

namespace {

constexpr std::int16_t kCalcDigitsDefault = 10;

}  // namespace

void frmSuitouDialog::connectFieldEvents() {
    cboDate.connect(&forms::Control::Click, [this](std::int16_t) { cboDate_Click(); });
    cmdDate.connect(&forms::Control::Click, [this](std::int16_t i) { cmdDate_Click(i); });
    txtKingaku.KeyDown.connect(
        [this](std::int16_t& code, std::int16_t) { txtKingaku_KeyDown(code); });
    txtKingaku.KeyPress.connect([this](std::int16_t& ascii) { txtKingaku_KeyPress(ascii); });
    txtKingaku.GotFocus.connect([this] { txtKingaku_GotFocus(); });
    txtKingaku.LostFocus.connect([this] { txtKingaku_LostFocus(); });
    dentakuButton.onAct([this] { OpenCalculator(); });
    sotozeiButton.onAct([this] { ApplyOutsideTax(); });
    kigenButton.onAct([this] { OpenCalendar(); });
    txtPullDate.connect(&forms::Control::Click, [this](std::int16_t i) { txtPullDate_Click(i); });
    // The boxes are no tab stops, so they get the focus only from a click,
    // and passing the focus on takes the click away from them: the focus
    // stands for the click.
    txtPullDate.connect(&forms::Control::GotFocus, [this](std::int16_t i) {
        txtPullDate_Click(i);
        if (scrPullDate(i).effectivelyVisible() && scrPullDate(i).effectivelyEnabled())
            scrPullDate(i).setFocus();
    });
    txtPullDate.connect(&forms::Control::KeyPress,
                        [](std::int16_t, std::int16_t& ascii) { ascii = 0; });
    scrPullDate.connect(&forms::VScrollBar::Change,
                        [this](std::int16_t i) { scrPullDate_Change(i); });
    scrPullDate.connect(&forms::Control::GotFocus,
                        [this](std::int16_t) { scrPullDate_GotFocus(); });
    scrPullDate.connect(&forms::Control::LostFocus,
                        [this](std::int16_t) { scrPullDate_LostFocus(); });
    scrPullDate.connect(
        &forms::Control::KeyDown,
        [this](std::int16_t, std::int16_t& code, std::int16_t) { scrPullDate_KeyDown(code); });
}

// ---- Date ------------------------------------------------------------------------------------

void frmSuitouDialog::cboDate_Click() {
    const int index = cboDate(0).listIndex();
    if (index < 0) return;
    const std::int32_t before = mSub.useByDate;
    MoveDate(mFrDate + index);
    if (mSub.useByDate != before) ShowPullDate(mSub.useByDate);
    lblYoubi.setCaption(rt::FormatDate(mLine.date, "aaa"));
}

void frmSuitouDialog::cmdDate_Click(std::int16_t index) {
    forms::ComboBox& list = cboDate(0);
    const int at = list.listIndex();
    if (index == 0 && at > 0) list.setListIndex(at - 1);
    if (index == 1 && at >= 0 && at < list.listCount() - 1) list.setListIndex(at + 1);
}

// ---- Amount ----------------------------------------------------------------------------------

std::string frmSuitouDialog::CardPaymentMessage() const {
    return "クレジットカード支払いの金額は[クレジット支払い明細]ウィンドウで入力をおこないます。"
           "\n\nカード式入力ウィンドウで[ＯＫ]をクリック後、[口座・通帳]で「" +
           rt::Trim(lblTekiyou.caption()) + "」の支出欄をクリックしてください。";
}

// Return takes the amount and moves on to the next field, as Tab does.
void frmSuitouDialog::txtKingaku_KeyDown(std::int16_t& keyCode) {
    if (keyCode != forms::kKeyReturn) return;
    keyCode = 0;
    if (forms::Control* next = nextTabStop(&txtKingaku)) next->setFocus();
}

void frmSuitouDialog::txtKingaku_KeyPress(std::int16_t& keyAscii) {
    if (keyAscii == forms::kKeyReturn) {
        keyAscii = 0;
        return;
    }
    if (IsCardPayment()) {
        keyAscii = 0;
        shell::FncMsgBox(CardPaymentMessage(), 0, "");
    }
}

void frmSuitouDialog::txtKingaku_GotFocus() {
    if (mLine.amount > 0) txtKingaku.setText(rt::Format(mLine.amount, "########0"));
    txtKingaku.setSelStart(0);
    txtKingaku.setSelLength(static_cast<int>(txtKingaku.text().size()));
    shell::SetImeOpen(txtKingaku.hWnd(), 0);
}

void frmSuitouDialog::txtKingaku_LostFocus() {
    SubSetKingaku(txtKingaku.text());
}

// Text that is no whole number, or one beyond the 32-bit amount (an exponent
// fits in the nine typed bytes), is refused with the keys back in the box:
// the amount keeps its value and is never taken as 0.
bool frmSuitouDialog::SubSetKingaku(const std::string& text) {
    const char* refusal = TypedWholeRefusal(SetAmountFromText(text));
    txtKingaku.setText(AmountText());
    if (refusal == nullptr) return true;
    shell::FncRefuse(txtKingaku, refusal);
    // Back in the box the amount is there to be typed over, as on any entry.
    if (txtKingaku.hasFocus()) txtKingaku_GotFocus();
    return false;
}

// A figure typed but not yet left (OK by its access key, say) is read as
// leaving its box reads it; text shown as it was taken is not read again.
bool frmSuitouDialog::TakeTypedFigures() {
    const auto shownAs = [](std::int32_t v, const std::string& text) {
        return text == (v == 0 ? "" : rt::Format(v, "###,###,##0")) ||
               (v > 0 && text == rt::Format(v, "########0"));
    };
    if (txtKingaku.enabled() && !shownAs(mLine.amount, txtKingaku.text()) &&
        !SubSetKingaku(txtKingaku.text()))
        return false;
    if (txtRyo.enabled() && !shownAs(mLine.quantity, txtRyo.text()) &&
        !TakeTypedWhole(txtRyo, txtRyo.text(), mLine.quantity))
        return false;
    return !txtPackNum.enabled() || shownAs(mSub.containers, txtPackNum.text()) ||
           TakeTypedWhole(txtPackNum, txtPackNum.text(), mSub.containers);
}

void frmSuitouDialog::OpenCalculator() {
    if (IsCardPayment()) shell::FncMsgBox(CardPaymentMessage(), 0, "");
    const std::string plain = FncKingakuFormat(txtKingaku.text(), 1).value_or("");
    const auto start = rt::CLng(rt::Val(plain));
    std::int16_t digits = ColumnDataLength(kViewSuitou, "支出");
    if (digits <= 0) digits = kCalcDigitsDefault;
    shell::ShowNumpad(*this, std::to_string(start.value_or(0)), digits, std::int16_t{1});
    shell::frmNumpad& pad = shell::theNumpad();
    pad.show(forms::kModeless, shell::gFrmMain);
    const std::int32_t screenW = forms::Screen().width;
    const std::int32_t screenH = forms::Screen().height;
    std::int32_t left = this->left() + width();
    if (left + pad.width() >= screenW) left = screenW - pad.width();
    std::int32_t top = this->top();
    if (top + pad.height() >= screenH) top = screenH - pad.height();
    pad.move(left, top);
}

void frmSuitouDialog::CalcNotify(std::string& sMessage) {
    if (IsCardPayment()) {
        shell::FncMsgBox(CardPaymentMessage(), 0, "");
        return;
    }
    // The calculator takes ten digits, one more than the amount holds: a
    // value beyond the 32-bit amount is refused and the amount kept.
    const auto value = rt::CLng(rt::Val(sMessage));
    if (!value) {
        shell::FncMsgBox(kOutOfRange, 0, "");
        return;
    }
    txtKingaku.setText(rt::Format(rt::Val(sMessage), "###,###,###,##0"));
    mLine.amount = *value;
    forms::Control* next = nullptr;
    if (cboCredit.effectivelyVisible() && cboCredit.effectivelyEnabled()) {
        next = &cboCredit;
    } else {
        for (std::int16_t i = 0; i < 3 && next == nullptr; ++i)
            if (cboKouza(i).effectivelyVisible() && cboKouza(i).effectivelyEnabled())
                next = &cboKouza(i);
    }
    if (next != nullptr) next->setFocus();
    shell::theNumpad().show(forms::kModeless, shell::gFrmMain);
}

void frmSuitouDialog::ApplyOutsideTax() {
    std::int32_t typed = 0;
    if (ReadTypedWhole(txtKingaku.text(), typed) != TypedWhole::Read) {
        SubSetKingaku(txtKingaku.text());
        return;
    }
    const std::string taxed = OutsideTax(txtKingaku.text());
    if (taxed.empty()) return;
    txtKingaku.setText(taxed);
    SubSetKingaku(taxed);
}

}  // namespace entry
