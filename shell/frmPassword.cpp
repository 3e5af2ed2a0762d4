/*
 * Asks for a ledger's password and reports the outcome as a number. ReadLedgerPass fetches flag,
 * name and password from the ledger's record, FncPassCheck goes on only if the flag asks for a
 * password, and FncPassAsk shows the one shared prompt modally. The button handlers leave their
 * verdict in gPassResult, which outlives the unloaded window and is read once show returns.
 * Loading announces the modal state and registers the prompt; unloading takes both back.
 */
#include "shell/frmPassword.h"

#include <memory>

#include "data/NothingAtStake.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Bytes.h"
#include "platform/base/Utf8.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Bus.h"
#include "platform/sys/WindowFlags.h"
#include "shell/Notify.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace shell {

namespace {

// 0: the password matched; 1: cancelled, or the last try was wrong; 2: closed before any button
// was pressed.
std::int16_t gPassResult = 0;

constexpr std::int32_t kModalBegins = 10;
constexpr std::int32_t kModalEnds = 11;

}  // namespace

frmPassword& PasswordPrompt() {
    static frmPassword prompt;
    return prompt;
}

std::int16_t GetPassResult() {
    return gPassResult;
}

void SetPassResult(std::int16_t value) {
    gPassResult = value;
}

frmPassword::frmPassword() : Form("frmPassword") {
    setCaption(kPasswordCaption);
    setBorderStyle(3);
    setControlBox(false);
    setClientSize(4200, 1710);
    // Label 1 sits above label 0, so the ledger name and the fixed text read as one sentence.
    NameLbl.add(1).move(120, 120, 3960, 240);
    NameLbl.add(0).move(120, 420, 3960, 240);
    NameLbl(0).setCaption("のパスワードを指定してください");
    lbl.add(0).move(120, 840, 900, 240);
    lbl(0).setCaption("パスワード");
    Text1.move(1080, 780, 900, 300);
    Text1.setPasswordChar("*");
    Text1.setTabIndex(0);
    lbl.add(1).move(2040, 840, 1500, 240);
    lbl(1).setCaption("（半角4文字）");
    btn_ok.move(1680, 1260, 1140, 360);
    btn_ok.setCaption("OK");
    btn_ok.setDefault(true);
    btn_ok.setTabIndex(1);
    btn_cancel.move(2940, 1260, 1140, 360);
    btn_cancel.setCaption("中止");
    btn_cancel.setCancel(true);
    btn_cancel.setTabIndex(2);

    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](std::int16_t& c) { Form_Unload(c); });
    Text1.GotFocus.connect([this] { SetImeOpen(Text1.hWnd(), 0); });
    Text1.Change.connect([this] { Text1_Change(); });
    btn_ok.Click.connect([this] { btn_ok_Click(); });
    btn_cancel.Click.connect([this] { btn_cancel_Click(); });
}

void frmPassword::Form_Load() {
    // Until a button says otherwise the prompt was closed from outside (the
    // session ends), which opens nothing.
    gPassResult = 2;
    sys::broadcast(gMsgNubMenu, kModalBegins, 0);
    NameLbl(1).setCaption("「" + mName + "」");
    // The window object is reused for every prompt, so the previous entry has to be cleared.
    Text1.setText("");
    gSubForms->Add(*this);
    SetMaxLenB(Text1, 4);
}

void frmPassword::Form_Activate() {
    SubFormsEnable(name(), 0);
}

// Counts characters after trimming: "abcd" moves the focus to OK, "abc" does not. A hidden button
// cannot take the focus, hence the visibility test.
void frmPassword::Text1_Change() {
    if (rt::utf8Length(rt::Trim(Text1.text())) == 4 && btn_ok.visible()) btn_ok.setFocus();
}

void frmPassword::btn_ok_Click() {
    // Set before the comparison, so a wrong try leaves 1 standing even if the window is then
    // closed from outside.
    gPassResult = 1;
    // Both sides are trimmed, so blanks that pad a stored password do not count.
    if (rt::Trim(Text1.text()) == rt::Trim(mPass)) {
        gPassResult = 0;
        unload();
        return;
    }
    FncMsgBox("パスワードが違います。もう一度入力し直してください。", 0, "");
    if (!loaded()) return;  // closed from outside while the message was up
    Text1.setFocus();
    Text1.setSelStart(0);
    Text1.setSelLength(static_cast<int>(rt::utf8Length(Text1.text())));
}

void frmPassword::btn_cancel_Click() {
    gPassResult = 1;
    unload();
}

// Undoes what Form_Load and Form_Activate set up, so every way of closing the prompt has to end in
// an unload.
void frmPassword::Form_Unload(std::int16_t&) {
    mOpener = forms::FormRef();
    SubFormsEnable(name(), -1);
    gSubForms->Remove(name());
    sys::broadcast(gMsgNubMenu, kModalEnds, 0);
}

LedgerPass ReadLedgerPass(std::int16_t mode, std::int16_t kakeiNo) {
    auto& blk = data::gKankyouBlk;
    data::OpenKankyou();
    blk.KeyBuf.clear();
    // Mode 1 looks the ledger up by its number through key 1, so number 3 searches for the byte 3;
    // kakeiNo must fit in one byte. Any other mode reads the record with value 1 through key 0 and
    // ignores kakeiNo.
    if (mode == 1) {
        blk.KeyBuf[0] = static_cast<std::uint8_t>(kakeiNo);
        blk.KeyNo = 1;
    } else {
        blk.KeyBuf[0] = 1;
        blk.KeyNo = 0;
    }
    data::ReadEqKankyou();
    LedgerPass ledger;
    // On any other status the result keeps its default values.
    if (data::gBtrStat == 0) {
        const std::uint8_t* r = blk.Rec.data();
        ledger.flag = BytesToInt(rt::ConstField(r + data::kankyou_rec::kPassFlg, 2));
        ledger.name =
            BytesToStr(rt::ConstField(r + data::kankyou_rec::kName, data::kankyou_rec::kNameLen));
        ledger.pass =
            BytesToStr(rt::ConstField(r + data::kankyou_rec::kPass, data::kankyou_rec::kPassLen));
    }
    data::CloseKankyou();
    return ledger;
}

std::int16_t FncPassCheck(std::int16_t mode, std::int16_t kakeiNo, forms::Form* owner) {
    // The ledger's password is read before another ledger opens: the views
    // have saved or dropped their changes by then.
    const LedgerPass ledger = [&] {
        // Lives only until the lambda returns, so it covers the read but not the prompt that
        // follows.
        const data::NothingAtStake reading;
        return ReadLedgerPass(mode, kakeiNo);
    }();
    return FncPassCheck(ledger, owner);
}

std::int16_t FncPassCheck(const LedgerPass& ledger, forms::Form* owner) {
    // A ledger without the flag gives the same 0 as a correct password, and no window appears.
    if (ledger.flag != 1) return 0;
    return FncPassAsk(ledger.name, ledger.pass, owner);
}

std::int16_t FncPassAsk(const std::string& name, const std::string& pass, forms::Form* owner) {
    frmPassword* prompt = &PasswordPrompt();
    // Name and password go in before ensureLoaded, because Form_Load builds the caption label from
    // the name.
    prompt->setName(name);
    prompt->setPass(pass);
    if (owner) prompt->SetForm(*owner);
    prompt->ensureLoaded();
    sys::setTopMost(static_cast<sys::WindowHandle>(prompt->hWnd()), true, false);
    // Owned by the window that asks: else it would belong to whatever window
    // happens to be active, such as a wizard page just closing.
    prompt->show(forms::kModal, owner);
    // Form_Unload must have run before returning, or the end of the modal state would not be
    // broadcast.
    if (prompt->loaded()) prompt->unload();
    if (gPassResult == 1) return 1;
    if (gPassResult == 2) return 2;
    return 0;
}

}  // namespace shell
