// The automatic-entry window's buttons: delete, new, save and close, the
// question before unsaved input is dropped, and the wizard page's buttons.
#include <algorithm>

#include "platform/base/Bytes.h"
#include "postings/frmJidou.h"
#include "shell/WizardPage.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"

namespace postings {

namespace {

// Indexes into the Btn array; the list code uses Btn(0) directly to enable or disable deletion.
constexpr int16_t kBtnDelete = 0;
constexpr int16_t kBtnNew = 1;
constexpr int16_t kBtnSave = 2;
constexpr int16_t kBtnClose = 3;

}  // namespace

void frmJidou::Btn_Click(int16_t index) {
    switch (index) {
        case kBtnDelete:
            deleteEntry();
            break;
        case kBtnNew:
            // The question has to come before the clearing, which drops the input and the changed
            // mark.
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
    // 35 is 32 + 3 in MsgBox numbering: a question mark with yes, no and cancel. Cancel (2) stops
    // the caller, no (7) lets it go on and drop the input.
    const int16_t answer =
        shell::FncMsgBox("登録されていない自動記入データがあります。登録しますか？",
                         35 + forms::kYesAtSessionEnd, "");
    if (answer == 2) return false;
    if (answer == 7) return true;
    // Yes: the entry is saved first; a refused or failed save keeps the input.
    return saveEntry();
}

// The box, then the keys in the refused box: the category and a transfer's
// accounts are chosen by a click and take no keys.
void frmJidou::RefuseJidouInput(JidouField field, const std::string& message) {
    // The category label is the fallback for every field other than the day and the account.
    forms::Control* box = &lblHimoku2;
    if (field == JidouField::Day) box = &cmb(0);
    if (field == JidouField::Kouza)
        box = Combo1.visible() ? static_cast<forms::Control*>(&Combo1) : &lblKouza;
    shell::FncRefuse(*box, message, 0, "");
}

bool frmJidou::saveEntry() {
    // Taken before the save, because ClearJidouEntry removes the selection.
    const int at = List1.listIndex();
    const SaveResult saved = SaveJidou(editorInput(), selectedCode());
    // List and editor stay untouched here, so the user can correct the input and save again.
    if (saved.outcome == Outcome::Refused || saved.outcome == Outcome::Failed) return false;
    if (saved.outcome == Outcome::Replaced && at >= 0) {
        // The row keeps its ItemData; a changed category needs just the new text.
        List1.setList(at, rt::Trim(lblHimoku.caption()));
    } else {
        List1.addItem(rt::Trim(lblHimoku.caption()));
        List1.setItemData(List1.newIndex(), saved.code);
        // A transfer is stored as two entries and gets two rows. The second is named with the
        // opposite first code: mCode1 = 5 gives 6, and otherwise 5.
        if (saved.otherCode != 0) {
            List1.addItem(himokuName(mKind, mCode1 == 5 ? int16_t{6} : int16_t{5}, mCode2, mCode3));
            List1.setItemData(List1.newIndex(), saved.otherCode);
        }
    }
    // Must come after the rows are written: it empties the caption and the category codes they are
    // built from.
    ClearJidouEntry();
    cmb(0).setFocus();
    return true;
}

void frmJidou::deleteEntry() {
    const int at = List1.listIndex();
    if (at < 0) return;
    // The month comes from the stored entry, so an unsaved change of the start month does not
    // alter the question.
    const std::string prompt = "「" + rt::Trim(List1.list(at)) + "」の自動記入データを出納帳の" +
                               std::to_string(mShown.b40) + "月以降削除します。";
    if (shell::FncMsgBox(prompt, 1, shell::gKakeiboName) != 1) return;
    std::vector<int16_t> removed;
    if (!DeleteJidouEntry(static_cast<int16_t>(List1.itemData(at)), removed)) return;
    // Deleting can take out more than the chosen entry, such as a transfer's partner, so every row
    // whose code was reported goes. Counting down keeps the remaining indexes valid while rows are
    // removed.
    for (int i = List1.listCount() - 1; i >= 0; --i) {
        const auto code = static_cast<int16_t>(List1.itemData(i));
        if (std::find(removed.begin(), removed.end(), code) != removed.end()) List1.removeItem(i);
    }
    ClearJidouEntry();
    cmb(0).setFocus();
}

void frmJidou::wizardLayout() {
    shell::ApplyWizardPageLayout(*this);
    // The wizard page is left through its four navigation buttons, so closing and printing are
    // hidden.
    btnPrint.setVisible(false);
    Btn(kBtnClose).setVisible(false);
    imgPic.setVisible(false);
    for (int16_t i = 0; i < 4; ++i) BtnNavi(i).setVisible(true);
}

void frmJidou::BtnNavi_Click(int16_t index) {
    // Unsaved input is put to WizardPageMayLeave first; the step is left only when it agrees.
    if (shell::WizardPageMayLeave(index, mChanged != 0))
        shell::LeaveWizardPage(*this, mUMode, index);
}

}  // namespace postings
