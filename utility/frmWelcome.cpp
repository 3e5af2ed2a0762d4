/*
 * Runs the first-use screen from its form events. Loading enters it in gSubForms and holds it
 * above other windows until a timer tick releases it. The buttons pass the form to hooks, and
 * unloading records the first use, takes the form out of gSubForms and raises ULoadForm.
 */
#include "utility/frmWelcome.h"

#include <string>

#include "data/basTable.h"
#include "shell/basIni.h"
#include "utility/UtilityHooks.h"
#include "utility/basUtility.h"
#include "utility/frmUtility.h"

namespace utility {

frmWelcome::frmWelcome() : Form("frmWelcome") {
    setCaption("初めてお使いになるとき");
    setBorderStyle(3);
    setClientSize(6900, 3960);
    lbl.add(0).move(240, 180, 6435, 675);
    lbl(0).setWordWrap(true);
    lbl(0).setCaption(
        "この画面は、インストール後、初めてお使いになる時だけ表示されます。一番最初に行っておくと"
        "便利な機能ですが後で「ユーティリティ」から　行うこともできます。　");
    cmdSyori.add(0).move(360, 1080, 1005, 915);
    cmdSyori(0).setCaption("旧データ\n引継ぎ");
    lbl.add(1).move(1590, 1140, 5085, 675);
    cmdSyori.add(1).move(360, 2160, 1005, 915);
    cmdSyori(1).setCaption("個人登録");
    lbl.add(2).move(1590, 2220, 4905, 540);
    lbl.add(3).move(1590, 2640, 4950, 480);
    for (std::int16_t i = 1; i <= 3; ++i) lbl(i).setWordWrap(true);
    Line1.add(0).setPoints(150, 3210, 6750, 3210);
    Line1.add(1).setPoints(150, 3240, 6750, 3240);
    Line1(1).setBorderColor(forms::kWindowBackground);
    cmdEdit.move(5520, 3420, 1230, 375);
    cmdEdit.setCaption("閉じる");
    Timer1.setEnabled(false);
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](std::int16_t&) { Form_Unload(); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
    cmdSyori.connect(&forms::Control::Click, [this](std::int16_t i) { cmdSyori_Click(i); });
    cmdEdit.Click.connect([this] { unload(); });
}

void frmWelcome::Form_Load() {
    gSubForms().Add(*this);
    data::SetFormCenter(*this, 2);
    lbl(1).setCaption(kTakeOverText);
    lbl(2).setCaption(std::string("「") + kEditionName +
                      "」の共通のデータとして個人の登録をしておくと便利です。");
    lbl(3).setCaption("ここで登録された個人名は、「料理」で使えます。");
    shell::SetFormTopMost(*this, 1);
    Timer1.setInterval(1000);
    Timer1.setEnabled(true);
}

// Activation can come many times, but only the first raises the window. Later the timer is off, so
// raising it again would leave it on top with no tick to lower it.
void frmWelcome::Form_Activate() {
    if (mActivated) return;
    shell::SetFormTopMost(*this, 1);
    mActivated = true;
}

// Works as a one-shot: the first tick lowers the window and stops the timer. The interval of 1000
// set in Form_Load stays, and retDataVerup relies on it.
void frmWelcome::Timer1_Timer() {
    shell::SetFormTopMost(*this, 0);
    Timer1.setEnabled(false);
}

void frmWelcome::retDataVerup() {
    shell::SetFormTopMost(*this, 1);
    Timer1.setEnabled(true);
}

// A failed write only shows a message; the closing steps below still run.
void frmWelcome::Form_Unload() {
    // The suite menu reads this to stop offering the screen; a failed write
    // means it is offered again next time, which the user should know.
    if (!shell::WriteIniStr("起動", "起動", "1", gNubMenuIni))
        UtilityMsgBox(
            "「" + gNubMenuIni + "」に書き込めませんでした。この画面は次回も表示されます。", 48);
    Timer1.setEnabled(false);
    gSubForms().Remove(name());
    // Raised last, so handlers find the form already removed from gSubForms.
    ULoadForm();
}

// Only reports through pCancel and closes nothing itself; the caller must act on the answer.
void frmWelcome::FrmUnLoad(std::int16_t& pCancel) {
    pCancel = FncShownCancel(*this);
}

void frmWelcome::cmdSyori_Click(std::int16_t index) {
    const UtilityHooks& hooks = utilityHooks();
    // Index 0 picks dataVerup, and 1, the other button created, picks kojin. With an empty hook
    // the click does nothing.
    const auto& open = index == 0 ? hooks.dataVerup : hooks.kojin;
    if (open) open(*this);
}

}  // namespace utility
