// The automatic-entry window's buttons: delete, new, save and close, the
// question before unsaved input is dropped, and the wizard page's buttons.
#include <algorithm>

#include "platform/base/Bytes.h"
#include "postings/frmJidou.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace postings {

namespace {

constexpr int16_t kBtnDelete = 0;
constexpr int16_t kBtnNew = 1;
constexpr int16_t kBtnSave = 2;
constexpr int16_t kBtnClose = 3;
constexpr int32_t kPageHeight = 5600;
constexpr int32_t kPageWidth = 6660;

}  // namespace

void frmJidou::Btn_Click(int16_t index) {
    switch (index) {
        case kBtnDelete:
            deleteEntry();
            break;
        case kBtnNew:
            if (!askUnsaved()) return;
            ClearJidouEntry();
            cmb(0).setFocus();
            break;
        case kBtnSave:
            saveEntry();
            break;
        case kBtnClose:
            if (!askUnsaved()) return;
            unload();
            break;
        default:
            break;
    }
}

bool frmJidou::askUnsaved() {
    if (mChanged == 0) return true;
    const int16_t answer =
        shell::FncMsgBox("登録されていない自動記入データがあります。登録しますか？", 35, "");
    if (answer == 2) return false;
    if (answer == 7) return true;
    // Yes: the entry is saved first; a refused or failed save keeps the input.
    return saveEntry();
}

bool frmJidou::saveEntry() {
    const int at = List1.listIndex();
    const SaveResult saved = SaveJidou(editorInput(), selectedCode());
    if (saved.outcome == Outcome::Refused || saved.outcome == Outcome::Failed) return false;
    if (saved.outcome == Outcome::Replaced && at >= 0) {
        List1.setList(at, rt::Trim(lblHimoku.caption()));
    } else {
        List1.addItem(rt::Trim(lblHimoku.caption()));
        List1.setItemData(List1.newIndex(), saved.code);
        if (saved.otherCode != 0) {
            List1.addItem(himokuName(mKind, mCode1 == 5 ? int16_t{6} : int16_t{5}, mCode2, mCode3));
            List1.setItemData(List1.newIndex(), saved.otherCode);
        }
    }
    ClearJidouEntry();
    cmb(0).setFocus();
    return true;
}

void frmJidou::deleteEntry() {
    const int at = List1.listIndex();
    if (at < 0) return;
    const std::string prompt = "「" + rt::Trim(List1.list(at)) + "」の自動記入データを出納帳の" +
                               std::to_string(mShown.b40) + "月以降削除します。";
    if (shell::FncMsgBox(prompt, 1, shell::gKakeiboName) != 1) return;
    std::vector<int16_t> removed;
    if (!DeleteJidouEntry(static_cast<int16_t>(List1.itemData(at)), removed)) return;
    for (int i = List1.listCount() - 1; i >= 0; --i) {
        const auto code = static_cast<int16_t>(List1.itemData(i));
        if (std::find(removed.begin(), removed.end(), code) != removed.end()) List1.removeItem(i);
    }
    ClearJidouEntry();
    cmb(0).setFocus();
}

void frmJidou::wizardLayout() {
    setHeight(kPageHeight + shell::GetTwipsCaption() + shell::GetTwipsFrameY());
    setWidth(kPageWidth + shell::GetTwipsFrameX());
    move(3400, 1500);
    btnPrint.setVisible(false);
    Btn(kBtnClose).setVisible(false);
    imgPic.setVisible(false);
    for (int16_t i = 0; i < 4; ++i) BtnNavi(i).setVisible(true);
}

void frmJidou::BtnNavi_Click(int16_t index) {
    static const char* const kLeaving[] = {
        "入力した内容を登録しないで、画面を戻ると入力内容が登録されません。\n"
        "このまま画面を戻ってもよろしいですか?",
        "入力した内容を登録しないで、次へ進むと入力内容が登録されません。\n"
        "このまま次へ進んでもよろしいですか?",
        "入力した内容を登録しないで、完了すると入力内容が登録されません。\n"
        "このまま完了してもよろしいですか?"};
    if (index < 0 || index > 3) return;
    if (index <= 2) {
        if (mChanged != 0 && shell::FncMsgBox(kLeaving[index], 36, "") != 6) return;
    } else if (shell::FncMsgBox("家計簿の初期設定ウィザードを中止します。よろしいですか？", 4,
                                "") != 6) {
        return;
    }
    const int16_t step = mUMode;
    mUMode = 0;
    unload();
    const int16_t next = index == 0   ? static_cast<int16_t>(step - 1)
                         : index == 1 ? static_cast<int16_t>(step + 1)
                         : index == 2 ? shell::kWizardFinish
                                      : shell::kWizardCancel;
    shell::SetNaviMode(next);
}

}  // namespace postings
