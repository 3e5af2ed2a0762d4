// The credit counting option dialog.
#include "aggregation/yosan_frm.h"

#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"

namespace aggregation {

// Lays out the dialog in code and connects its events to the handlers below. Loading turns
// shell::gSyukeiMode into one of two option buttons; closing turns the buttons back into the mode
// and writes it to the ini file.
yosan_frm::yosan_frm() : Form("yosan_frm") {
    setCaption("予算集計設定");
    setBorderStyle(3);
    setClientSize(4200, 2280);
    fra.setCaption("集計でのｸﾚｼﾞｯﾄ購入の扱い");
    fra.move(120, 120, 3960, 1140);
    optSyukei.add(0, &fra).setCaption("購入時のデータを集計");
    optSyukei(0).move(240, 300, 3480, 300);
    optSyukei.add(1, &fra).setCaption("引落時のデータを集計");
    optSyukei(1).move(240, 660, 3480, 300);
    lbl.setCaption("リボルビング払いで利用のときは対応しません");
    lbl.move(120, 1380, 3960, 255);
    btnClose.setCaption("閉じる");
    btnClose.move(2880, 1740, 1200, 375);
    Load.connect([this] { Form_Load(); });
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    btnClose.Click.connect([this] { btnClose_Click(); });
}

yosan_frm::~yosan_frm() = default;

void yosan_frm::Form_Load() {
    // Set before the window joins gSubForms, because Keyget() returns this key and Form_Unload
    // removes the window by it.
    mKey = name();
    shell::ReadFormPos(*this, "予算", 1400, 100, 0, 0, shell::gSuitouIni);
    shell::gSubForms->Add(*this);
    optSyukei(0).setValue(false);
    optSyukei(1).setValue(false);
    // Mode and index run opposite: mode 0 selects button 1, mode 1 selects button 0. Another value
    // leaves both off, which StoreChoice then stores as 1.
    if (shell::gSyukeiMode == 0) optSyukei(1).setValue(true);
    if (shell::gSyukeiMode == 1) optSyukei(0).setValue(true);
}

bool yosan_frm::StoreChoice() {
    const bool atWithdrawal = optSyukei(1).value();
    // Assigned before the write, so the choice holds for this run even when the file can't be
    // written.
    shell::gSyukeiMode = atWithdrawal ? 0 : 1;
    return shell::WriteIniStr("ｵﾌﾟｼｮﾝ", "集計", atWithdrawal ? "0" : "1", shell::gSuitouIni);
}

void yosan_frm::btnClose_Click() {
    // The unload stores the choice again and reports a failed write once.
    StoreChoice();
    unload();
}

void yosan_frm::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*unloadMode*/) {
    // cancel stays untouched, so a failed write doesn't keep the window open.
    if (!shell::WriteFormPos(*this, "予算", shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void yosan_frm::Form_Unload(int16_t& /*cancel*/) {
    if (!StoreChoice())
        shell::FncMsgBox(
            "集計の設定を保存できませんでした。次に家計簿を開いたときは前の設定に戻ります。", 48,
            "");
    shell::gSubForms->Remove(mKey);
}

yosan_frm& theYosanFrm() {
    // Constructed on the first call; later calls return the same object.
    static yosan_frm window;
    return window;
}

}  // namespace aggregation
