/*
 * Shows a progress box while a printout runs and keeps the cancel request in a flag outside the
 * form, so the flag can be read with the box closed; loading resets it and a confirmed button
 * click sets it.
 */
#include "shell/frmPrCancel.h"

#include "shell/Notify.h"
#include "shell/basModalShow.h"

namespace shell {

namespace {
std::int16_t gProFlgCancel = 0;
}

std::int16_t ProFlgCancel() {
    return gProFlgCancel;
}
void setProFlgCancel(std::int16_t value) {
    gProFlgCancel = value;
}

frmPrCancel::frmPrCancel() : Form("frmPrCancel") {
    setCaption("印刷中");
    setBorderStyle(3);
    setClientSize(4530, 2610);
    lbl.setCaption("ただいま印刷中・・・");
    lbl.move(1305, 585, 2265, 465);
    cmdCancel.setCaption("印刷中止");
    cmdCancel.move(1410, 1740, 1815, 370);
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t& cancel) { Form_Unload(cancel); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
}

// The box shows itself as it loads, so that it is up before the print loop
// takes the thread.
void frmPrCancel::Form_Load() {
    show(forms::kModeless);
    lbl.refresh();
    // Without this reset, a cancel left over from the last printout would stop the next one at its
    // first poll.
    gProFlgCancel = 0;
    gSubForms->Add(*this);
}

void frmPrCancel::Form_Unload(std::int16_t&) {
    gSubForms->Remove(name());
}

void frmPrCancel::cmdCancel_Click() {
    const std::int16_t answer =
        FncMsgBox("印刷をキャンセルします。よろしいですか？", 36, "印刷中止確認ﾒｯｾｰｼﾞ");
    // An answer other than yes leaves the flag as it was. The box is not unloaded here either way.
    if (answer == forms::kYes) gProFlgCancel = -1;
}

frmPrCancel& thePrCancel() {
    static frmPrCancel box;
    return box;
}

}  // namespace shell
