/*
 * Chooses the ledger whose use-by list the cooking function checks. Form_Load fills the combo with
 * the ledgers and selects the one stored in the ini file. There is no OK button: Form_Unload
 * stores the selection, so closing the window is what saves it.
 */
#include "environment/frmPullDateSet.h"

#include <string>

#include "data/basKakeiFile.h"
#include "data/basTable.h"
#include "platform/base/Conv.h"
#include "shell/basIni.h"
#include "shell/basModalShow.h"

namespace environment {

frmPullDateSet::frmPullDateSet() : Form("frmPullDateSet") {
    setCaption("消費・賞味期限");
    lblMsg.add(0).move(120, 120, 4800, 255);
    lblMsg.add(1).move(120, 420, 4800, 255);
    cboKSel.setStyle(2);
    cboKSel.move(120, 780, 3300, 300);
    cmdClose.setCaption("閉じる");
    cmdClose.move(3720, 750, 1200, 375);
    move(2500, 2000);
    setClientSize(5160, 1275);
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    cmdClose.Click.connect([this] { unload(); });
}

void frmPullDateSet::Form_Load() {
    data::SetFormCenter(*this, 2);
    cboKSel.clear();
    data::SetKakeiboList(cboKSel);
    const int32_t chosen = static_cast<int32_t>(rt::Val(shell::GetIniPullKakei()));
    // Matches on the item data, the same number Form_Unload stores. If the stored ledger is not in
    // the list, the loop selects nothing.
    for (int i = 0; i < cboKSel.listCount(); ++i)
        if (cboKSel.itemData(i) == chosen) cboKSel.setListIndex(i);
    lblMsg(0).setCaption("料理機能で冷蔵庫チェックする家計簿を選択します。");
    lblMsg(1).setCaption("");
}

void frmPullDateSet::Form_Unload(int16_t& /*cancel*/) {
    const int at = cboKSel.listIndex();
    // With nothing selected the stored ledger is left as it is.
    if (at < 0) return;
    if (!shell::SetIniPullKakei(std::to_string(cboKSel.itemData(at))))
        shell::FncMsgBox("消費・賞味期限の家計簿の設定を保存できませんでした。", 48, "");
}

frmPullDateSet& thePullDateSet() {
    static frmPullDateSet window;
    return window;
}

}  // namespace environment
