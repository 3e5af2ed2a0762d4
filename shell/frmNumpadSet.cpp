/*
 * Fills the calculator settings window when it loads, the flag from the option file and the tax
 * rate from memory, and saves both when OK is pressed. Ticking the box switches the rate field on
 * or off, while the field's own handlers check what is entered. SetForm has to run again before
 * each use, because unloading drops the owner that OK would notify.
 */
#include "shell/frmNumpadSet.h"

#include <string>

#include "data/basFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace shell {

namespace {

constexpr forms::Color kWhite = 0x00FFFFFF;
constexpr forms::Color kGrey = 0x00C0C0C0;
constexpr std::int16_t kOK = 0;
// An empty rate field stores this rate, not 0 ("0" must be typed for 0).
constexpr std::int16_t kEmptyRate = 1;

}  // namespace

frmNumpadSet::frmNumpadSet() : Form("frmNumpadSet") {
    layout();
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t& cancel) { Form_Unload(cancel); });
    chkCalc.Click.connect([this] { chkCalc_Click(); });
    txt.GotFocus.connect([this] { txt_GotFocus(); });
    txt.KeyPress.connect([this](std::int16_t& ascii) { txt_KeyPress(ascii); });
    txt.Change.connect([this] { txt_Change(); });
    btn.connect(&forms::Control::Click, [this](std::int16_t index) { btn_Click(index); });
}

void frmNumpadSet::layout() {
    setCaption("電卓の設定");
    setBorderStyle(3);
    setClientSize(3135, 2685);
    const forms::Font font{"ＭＳ ゴシック", 9, false};
    setFont(font);
    fra.setCaption("電卓の設定");
    fra.move(90, 90, 2940, 1815);
    chkCalc.setCaption("数値入力時に電卓を使う");
    chkCalc.move(270, 405, 2520, 285);
    lbl.add(0).setCaption("税率");
    lbl(0).move(765, 1065, 420, 195);
    txt.move(1215, 990, 690, 315);
    lbl.add(1).setCaption("％");
    lbl(1).move(1935, 1080, 420, 195);
    btn.add(kOK).setCaption("OK");
    btn(kOK).move(1755, 2160, 1230, 375);
    for (forms::Control* c : controls()) c->setFont(font);
}

frmNumpadSet& theNumpadSet() {
    static frmNumpadSet window;
    return window;
}

void frmNumpadSet::SetForm(forms::Form& frm) {
    mOwner = forms::FormRef();
    mOwner = forms::FormRef(frm);
}

void frmNumpadSet::Form_Load() {
    data::SetFormCenter(*this, 2);
    txt.setText(std::to_string(data::gTaxRate));
    // A setting that cannot be read as a number counts as 1, so the calculator is then on. Any
    // value but 0 ticks the box.
    gCalcFlg = rt::CInt(GetIniDentaku()).value_or(1);
    if (gCalcFlg != 0) {
        chkCalc.setValue(forms::kChecked);
    } else {
        chkCalc.setValue(forms::kUnchecked);
        setRateFieldUsable(false);
    }
    SetMaxLenB(txt, 2);
}

void frmNumpadSet::Form_Unload(std::int16_t&) {
    mOwner = forms::FormRef();
}

void frmNumpadSet::setRateFieldUsable(bool usable) {
    txt.setEnabled(usable);
    txt.setBackColor(usable ? kWhite : kGrey);
}

// The flag takes effect at once for every window that asks for it, before OK.
void frmNumpadSet::chkCalc_Click() {
    const bool checked = chkCalc.value() == forms::kChecked;
    setRateFieldUsable(checked);
    gCalcFlg = checked ? 1 : 0;
}

void frmNumpadSet::txt_GotFocus() {
    SetImeOpen(txt.hWnd(), 0);
}

void frmNumpadSet::txt_KeyPress(std::int16_t& keyAscii) {
    // One decimal point at most: a second one would leave no number to read.
    KeyChkDecimal(keyAscii, txt);
}

// Pasted text raises Change without passing through txt_KeyPress character by character, so the
// whole content is checked here.
void frmNumpadSet::txt_Change() {
    SubNumTextChk(txt);
}

// Saving must come before unload(), since Form_Unload clears the owner that saveSettings notifies.
void frmNumpadSet::btn_Click(std::int16_t index) {
    if (index == kOK) saveSettings();
    unload();
}

void frmNumpadSet::saveSettings() {
    gCalcFlg = chkCalc.value() == forms::kChecked ? 1 : 0;
    bool stored = SetIniDentaku(std::to_string(gCalcFlg));
    // At this point gCalcFlg is already new but gTaxRate still holds the old rate, so ChkCalcValue
    // can rely on the flag only.
    callIf<IChkCalcValue>(mOwner.get(), [](IChkCalcValue& w) { w.ChkCalcValue(); });
    const std::string rate = rt::Trim(txt.text());
    // "8" gives 8 and "0" gives 0; a blank field or unreadable text gives 1.
    data::gTaxRate = rate.empty() ? kEmptyRate : rt::CInt(rate).value_or(kEmptyRate);
    // The write stands left of && so that the rate is still written when storing the flag has
    // failed.
    stored = WriteIniStr("ｵﾌﾟｼｮﾝ", "税率", std::to_string(data::gTaxRate), gSuitouIni) && stored;
    // The settings hold for this run either way; the user must know that the
    // ledger will open with the old ones next time.
    if (!stored) FncMsgBox("電卓の設定を保存できませんでした。", forms::kExclamation, "電卓の設定");
}

}  // namespace shell
