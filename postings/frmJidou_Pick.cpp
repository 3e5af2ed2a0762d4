// The automatic-entry window's pickers and their notices: category, account,
// transfer accounts and unit; and the number boxes' key filters.
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "postings/JidouHooks.h"
#include "postings/frmJidou.h"
#include "shell/Notify.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"

namespace postings {

namespace {

// The notice numbers shared by the category, account and unit pickers; they arrive as pSyori or
// pShoriNo.
constexpr int16_t kPicked = 0;
constexpr int16_t kDeleted = 1;
constexpr int16_t kAdded = 2;
constexpr int16_t kChanged = 3;
constexpr int16_t kClosed = 4;
constexpr const char* kNoRewrite = "口座振替は書き換えはできません\r削除して書き換えてください";
constexpr const char* kEditEntry = "<<編集>>";

// Told by position, not by text or code, so "<<編集>>" must stay the last item of both boxes.
bool isEditItem(const forms::ComboBox& box) {
    const int at = box.listIndex();
    return at >= 0 && at == box.listCount() - 1;
}

// An added item takes the place of the trailing "<<編集>>", which comes back
// after it.
void addBeforeEditItem(forms::ComboBox& box, const std::string& text, int16_t code) {
    // Starts at 1 so that the first item, cash in the account box, is never overwritten. With
    // items cash, A (3), "<<編集>>" (0), adding B (5) turns the third into B and puts "<<編集>>" back
    // as the fourth.
    for (int i = 1; i < box.listCount(); ++i) {
        if (box.itemData(i) != 0) continue;
        box.setList(i, text);
        box.setItemData(i, code);
        break;
    }
    box.addItem(kEditEntry);
    box.setItemData(box.newIndex(), 0);
}

// The notices act on a result above 0, which leaves out both "not found" and the first item; cash
// can therefore be neither removed nor renamed.
int indexOfCode(const forms::ComboBox& box, int16_t code) {
    for (int i = 0; i < box.listCount(); ++i)
        if (box.itemData(i) == code) return i;
    return -1;
}

}  // namespace

// Exactly one of the two account boxes is visible. RefuseJidouInput relies on this when it asks
// Combo1 which one to point at.
void frmJidou::showKouzaBox(bool transfer) {
    lblKouza.setVisible(transfer);
    Combo1.setVisible(!transfer);
}

void frmJidou::lblHimoku_Click() {
    // An empty caption means a new entry without a category. A transfer already shown keeps its
    // category, as it is tied to a partner entry.
    if (!lblHimoku.caption().empty() && shownIsTransfer()) {
        shell::FncMsgBox(kNoRewrite, 0, "");
        return;
    }
    const auto& show = jidouHooks().showHimokuPicker;
    if (!show) return;
    // Only the latest opener hears the category window.
    shell::gHimokuNotify.reset();
    // Registered before the picker is shown, so that its choice reaches TekiyouNotify.
    shell::gHimokuNotify->Add(*this);
    show(*this);
}

void frmJidou::TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                             int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                             int16_t& /*pPackCode*/, int16_t& /*pPullDays*/) {
    if (pSyori != kPicked) return;
    // This return and the next come before the relay is left, so after a refused category the
    // picker can still report another one.
    if (pTekiyouFlg == 2 && pCode0 == 7) {
        shell::FncMsgBox("自動記入ではこの項目は使えません", 0, "");
        return;
    }
    const bool transfer = IsJidouTransfer(pTekiyouFlg, pCode0);
    // A transfer can be picked while the editor has no category yet; once mCode1 is set, a change
    // to a transfer is refused.
    if (transfer && mCode1 != 0) {
        shell::FncMsgBox(kNoRewrite, 0, "");
        return;
    }
    // The pick is held in the members until saveEntry stores it.
    mKind = pTekiyouFlg;
    mCode1 = pCode0;
    mCode2 = pCode1;
    mCode3 = pCode2;
    lblHimoku.setCaption(rt::Trim(pMessage));
    // The category's own unit is chosen by exact text; with no unit, or one not in the box, the
    // unit box is left without a choice.
    int unitAt = -1;
    if (!pTani.empty()) {
        for (int i = 0; i < cmbTani.listCount() && unitAt < 0; ++i)
            if (cmbTani.list(i) == pTani) unitAt = i;
    }
    cmbTani.setListIndex(unitAt);
    if (shell::gHimokuNotify.exists()) shell::gHimokuNotify->Remove(Keyget());
    showKouzaBox(transfer);
    markChanged();
}

void frmJidou::lblKouza_Click() {
    // The picker starts from the category code and the accounts held so far, and its answer comes
    // in through Kouza2Notify.
    const auto& show = jidouHooks().showTransferPicker;
    if (!show) return;
    show(*this, mCode1, mKouza, mKouza2);
}

void frmJidou::Kouza2Notify(std::string& sMessage1, std::string& sMessage2, int16_t& Code1,
                            int16_t& Code2) {
    // Code1 is the account the money leaves, Code2 the one it enters.
    int16_t own = Code2;
    int16_t other = Code1;
    mCode1_2 = 5;
    // The entry with mCode1 = 5 is the side the money leaves, and its partner gets 6. For Code1 =
    // 3 and Code2 = 8 this gives mKouza 3 and mKouza2 8; with mCode1 = 6 it gives mKouza 8,
    // mKouza2 3 and a partner code of 5.
    if (mCode1 == 5) {
        own = Code1;
        other = Code2;
        mCode1_2 = 6;
    }
    // The partner shares the kind and the lower codes and differs in its first code alone.
    mKind2 = mKind;
    mCode2_2 = mCode2;
    mCode3_2 = mCode3;
    // A code of 0 leaves that account unchanged. The first name replaces the caption and the
    // second is appended to it, so the two steps must keep this order.
    if (own != 0) {
        mKouza = own;
        lblKouza.setCaption(sMessage1);
    }
    if (other != 0) {
        mKouza2 = other;
        lblKouza.setCaption(lblKouza.caption() + "\r" + sMessage2);
    }
    markChanged();
}

void frmJidou::Combo1_Click() {
    // "<<編集>>" is a command and not an account: it opens the register, and afterwards the box goes
    // back to the last real choice, or to none if that row is gone.
    if (isEditItem(Combo1)) {
        const auto& show = jidouHooks().showKouzaRegister;
        if (show) {
            shell::gKouzaNotify.reset();
            shell::gKouzaNotify->Add(*this);
            show(*this);
        }
        // An account added meanwhile took the place of "<<編集>>" and stays chosen.
        if (isEditItem(Combo1))
            Combo1.setListIndex(
                mKouzaChoice >= 0 && mKouzaChoice < Combo1.listCount() - 1 ? mKouzaChoice : -1);
    } else if (Combo1.listIndex() >= 0) {
        // Remembered as the row to return to when "<<編集>>" is chosen next.
        mKouzaChoice = Combo1.listIndex();
    }
    markChanged();
}

void frmJidou::KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                           int16_t& /*pOpt*/) {
    switch (pShoriNo) {
        case kDeleted:
            // Acts on the box alone; the entry in the editor keeps the account code it was loaded
            // with.
            if (const int at = indexOfCode(Combo1, pKouzaCode); at > 0) Combo1.removeItem(at);
            break;
        case kAdded:
            addBeforeEditItem(Combo1, pMessage, pKouzaCode);
            break;
        case kChanged:
            if (const int at = indexOfCode(Combo1, pKouzaCode); at > 0)
                Combo1.setList(at, rt::Trim(pMessage));
            break;
        case kClosed:
            if (shell::gKouzaNotify.exists()) shell::gKouzaNotify->Remove(Keyget());
            break;
        default:
            break;
    }
}

void frmJidou::cmbTani_Click() {
    if (isEditItem(cmbTani)) {
        const auto& show = jidouHooks().showTaniRegister;
        if (show) {
            // The relay is left again as soon as the register call returns, so unit notices count
            // only while that call runs.
            shell::gTaniNotify->Add(*this);
            show(*this, top());
        }
        // Still on "<<編集>>" means that no unit was picked or added. The remembered row is checked
        // against the list, which may have become shorter meanwhile.
        if (isEditItem(cmbTani))
            cmbTani.setListIndex(
                mTaniChoice >= 0 && mTaniChoice < cmbTani.listCount() - 1 ? mTaniChoice : -1);
        if (shell::gTaniNotify.exists()) shell::gTaniNotify->Remove(Keyget());
    } else if (cmbTani.listIndex() >= 0) {
        mTaniChoice = cmbTani.listIndex();
    }
    markChanged();
}

void frmJidou::TaniNotify(std::string& pMessage, int16_t& pTaniCode, int16_t& pShoriNo) {
    switch (pShoriNo) {
        case kPicked:
            // Cleared first, so that a code missing from the box ends as no choice and not as the
            // earlier unit.
            cmbTani.setListIndex(-1);
            if (const int at = indexOfCode(cmbTani, pTaniCode); at > 0) cmbTani.setListIndex(at);
            break;
        case kDeleted:
            if (const int at = indexOfCode(cmbTani, pTaniCode); at > 0) cmbTani.removeItem(at);
            break;
        case kAdded:
            addBeforeEditItem(cmbTani, pMessage, pTaniCode);
            break;
        case kChanged:
            if (const int at = indexOfCode(cmbTani, pTaniCode); at > 0) {
                cmbTani.setList(at, rt::Trim(pMessage));
                // Unlike a renamed account, a renamed unit also becomes the chosen one.
                cmbTani.setListIndex(at);
            }
            break;
        default:
            break;
    }
}

void frmJidou::txtKingaku_KeyPress(int16_t& keyAscii) {
    data::ChkNumKey(keyAscii, 0, 1);
}

void frmJidou::txtKingaku_Change() {
    // The key filter sees typed keys only; this check on the whole text also covers text that
    // arrives another way, such as by pasting.
    shell::RefuseUnreadWhole(txtKingaku);
    markChanged();
}

void frmJidou::txtRyo_KeyPress(int16_t& keyAscii) {
    // Enter is swallowed by setting the key to 0, before the number filter sees it.
    if (keyAscii == 13) {
        keyAscii = 0;
        return;
    }
    shell::KeyChkNum(keyAscii, 0);
}

void frmJidou::txtRyo_Change() {
    shell::RefuseUnreadWhole(txtRyo);
    markChanged();
}

}  // namespace postings
