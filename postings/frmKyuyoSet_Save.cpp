// The salary-slip set-up window's save, the question before unsaved changes
// are dropped, and the wizard page's buttons.
#include "postings/frmKyuyoSet.h"
#include "shell/WizardPage.h"
#include "shell/basModalShow.h"

namespace postings {

// Checks the selection, then stores items and payment method together. It leaves the change flags
// alone; callers clear them after a true result.
bool frmKyuyoSet::FncKyuyoSetHozon() {
    // A loaded window has at least <<編集>> in this list, so an empty one means the lists are not
    // filled.
    if (cmbKouza.listCount() == 0) return false;
    // Goes by the noted index and not the list's current one, because askSave gets here from a
    // Click that has already moved the selection.
    if (mNowNameIdx < 0 || mNowNameIdx >= cboName.listCount() - 1) {
        shell::FncRefuse(cboName, "給与明細の名前を入力してください");
        return false;
    }
    const bool transfer = optSikyu2.value();
    const int kouzaAt = cmbKouza.listIndex();
    if (transfer && kouzaAt < 0) {
        shell::FncRefuse(cmbKouza, "振込み口座を入力してください");
        return false;
    }
    const auto code = static_cast<int16_t>(cboName.itemData(mNowNameIdx));
    const int16_t sub =
        mNowSubIdx >= 0 ? static_cast<int16_t>(cboNameSub.itemData(mNowSubIdx)) : int16_t{0};
    // Cash is stored as 0, the value SubKyuyoSetRead turns back into the cash option.
    const int16_t pay =
        transfer && kouzaAt >= 0 ? static_cast<int16_t>(cmbKouza.itemData(kouzaAt)) : int16_t{0};
    switch (StoreKyuyoSet(code, sub, pay)) {
        case SaveResult::Saved:
            shell::FncMsgBox("給与明細の設定を登録しました。", 0, "");
            return true;
        case SaveResult::NoName:
            shell::FncMsgBox("名前データがありません", 0, "");
            return false;
        case SaveResult::Failed:
            // A failure already reported is not announced twice.
            if (!mFailureReported)
                shell::FncMsgBox(
                    "給与明細の設定を保存できませんでした。変更内容は保存されていません。", 48, "");
            return false;
    }
    return false;
}

bool frmKyuyoSet::askSave() {
    // 3 asks Yes, No or Cancel. 2 is Cancel and stops the action; 7 is No and lets it go on
    // unsaved, with the flags left for the caller to clear. Yes goes on only if the save succeeds.
    const int16_t answer = shell::FncMsgBox("変更が登録されていません。登録しますか？",
                                            3 + forms::kYesAtSessionEnd, "");
    if (answer == 2) return false;
    if (answer == 7) return true;
    if (!FncKyuyoSetHozon()) return false;
    mNaviHenkou = 0;
    mHozonHenkou = 0;
    return true;
}

// Sends the selected list position, not the earner's code, with flag 1 after a save and 0 on
// closing. Without an opener, as on the wizard's page, nothing is sent.
void frmKyuyoSet::tellOpener(int16_t flag) {
    forms::Form* opener = mCallFrm.get();
    if (opener == nullptr) return;
    int16_t index = static_cast<int16_t>(cboName.listIndex());
    shell::callIf<shell::IKyuyoSetChange>(opener, [&](auto& w) { w.KyuyoSetChange(index, flag); });
}

void frmKyuyoSet::btnHozon_Click() {
    if (!FncKyuyoSetHozon()) return;
    tellOpener(1);
    mNaviHenkou = 0;
    mHozonHenkou = 0;
}

void frmKyuyoSet::wizardLayout() {
    shell::ApplyWizardPageLayout(*this);
    btnClose.setVisible(false);
    for (int16_t i = 0; i < 4; ++i) BtnNavi(i).setVisible(true);
    // The save button moves into the place of the hidden close button.
    btnHozon.move(btnClose.left(), btnHozon.top());
    imgPic.setVisible(false);
}

void frmKyuyoSet::BtnNavi_Click(int16_t index) {
    // mNaviHenkou also covers a clicked payment option, which mHozonHenkou does not.
    if (shell::WizardPageMayLeave(index, mNaviHenkou != 0))
        shell::LeaveWizardPage(*this, mUMode, index);
}

}  // namespace postings
