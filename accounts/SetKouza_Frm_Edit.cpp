// The account register's list and input boxes: loading an account, picking
// one, adding, changing and closing, and the question about input that was
// not registered.
#include "accounts/KouzaBook.h"
#include "accounts/SetKouza_Frm.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace accounts {

namespace {

constexpr int16_t kBalanceBox = 4;
constexpr const char* kNoName = "口座名を入力してください";

// The values listeners get as the notice's shori; Form_Unload sends 4 for closing.
constexpr int16_t kPicked = 0;
constexpr int16_t kClosed = 1;
constexpr int16_t kAdded = 2;
constexpr int16_t kChanged = 3;

}  // namespace

// The kind is read from the option buttons at the moment of sending, so a notice has to go out
// before the kind shown changes.
void SetKouza_Frm::notify(const std::string& text, int16_t code, int16_t shori) {
    std::string message = text;
    int16_t kind = shownKind();
    shell::gKouzaNotify->Notify("", message, code, shori, kind);
}

// Emptying a box runs txt_Change, which marks the input dirty; callers clear mInputDirty after
// this call, not before.
void SetKouza_Frm::clearBoxes() {
    for (int16_t i = 0; i < 6; ++i) txt(i).setText("");
}

// Focus is moved only when the window and the name box can take it; otherwise the call does
// nothing, as when the window is hidden.
void SetKouza_Frm::focusName() {
    if (visible() && txt(0).effectivelyVisible() && txt(0).effectivelyEnabled()) txt(0).setFocus();
}

// After a registration or a close: empty boxes, nothing selected.
void SetKouza_Frm::resetInput() {
    clearBoxes();
    mInputDirty = 0;
    Btn(0).setEnabled(false);
    List.setListIndex(-1);
    focusName();
}

// ---- The list ----------------------------------------------------------------------

void SetKouza_Frm::List_Click() {
    const int at = List.listIndex();
    // An index of -1 means nothing is selected, as btn2_Click and resetInput leave it, and asks
    // for nothing.
    if (at < 0) return;
    const auto code = static_cast<int16_t>(List.itemData(at));
    // Only a plain window in selection mode picks: it notifies the listeners and hides, staying
    // loaded so that the next opening goes through applyOpening. In edit mode or with a non-zero
    // uMode a click loads the account into the boxes.
    if (mEditMode == 1 || mUMode != 0) {
        if (code == 0) {
            clearBoxes();
            Btn(0).setEnabled(false);
        } else {
            loadAccount(code);
            Btn(0).setEnabled(true);
        }
        mInputDirty = 0;
        return;
    }
    notify(List.list(at), code, kPicked);
    hide();
}

void SetKouza_Frm::loadAccount(int16_t code) {
    KouzaRec rec;
    const bool found = ReadKouzaByCode(code, rec);
    clearBoxes();
    if (found) {
        txt(0).setText(rec.name);
        txt(1).setText(rec.branch);
        txt(2).setText(rec.holder);
        txt(3).setText(rec.number);
        txt(5).setText(rec.memo);
    }
    int32_t balance = 0;
    // A zero balance leaves the box empty: 0 shows nothing, 1200 shows 1200.
    if (ReadOpeningBalance(code, balance) && balance != 0)
        txt(kBalanceBox).setText(std::to_string(balance));
}

// ---- The boxes -----------------------------------------------------------------------

void SetKouza_Frm::txt_Change(int16_t index) {
    if (index == kBalanceBox) shell::RefuseUnreadWhole(txt(kBalanceBox));
    mInputDirty = 1;
}

void SetKouza_Frm::txt_KeyPress(int16_t index, int16_t& keyAscii) {
    // Key 13 is Enter; setting it to 0 drops the keystroke in each of the six boxes, the
    // multi-line memo included.
    if (keyAscii == 13) {
        keyAscii = 0;
        return;
    }
    if (index == kBalanceBox) data::ChkNumKey(keyAscii, 0, 1);
}

void SetKouza_Frm::txt_GotFocus(int16_t index) {
    // The input method is turned on for name, branch, holder and memo and off for number and
    // balance; LostFocus turns it off again.
    const bool text = index == 0 || index == 1 || index == 2 || index == 5;
    shell::SetImeOpen(txt(index).hWnd(), text ? -1 : 0);
}

// ---- The buttons ---------------------------------------------------------------------

void SetKouza_Frm::Btn_Click(int16_t index) {
    switch (index) {
        case 0:
            kaiyaku();
            break;
        case 1:
            if (askUnregistered()) unload();
            break;
        case 2:
            if (!askUnregistered()) break;
            resetInput();
            break;
        case 3:
            registerInput();
            break;
        default:
            break;
    }
}

// Before 閉じる and 新規: false when the button must stop.
bool SetKouza_Frm::askUnregistered() {
    if (mInputDirty != 1) return true;
    const int16_t answer = shell::FncMsgBox("登録されていない口座データがあります。登録しますか？",
                                            35 + forms::kYesAtSessionEnd, "");
    if (answer == forms::kCancel) return false;
    // An answer other than Yes or Cancel gives up the input, and the button goes on.
    if (answer != forms::kYes) return true;
    // registerInput returns nothing, so a missing name has to be caught here; otherwise the caller
    // would go on to close the window or empty the boxes.
    if (rt::Trim(txt(0).text()).empty()) {
        refuseNoName();
        return false;
    }
    registerInput();
    return true;
}

// The message, then the keys back on the name the save needs.
void SetKouza_Frm::refuseNoName() {
    shell::FncMsgBox(kNoName, 0, "");
    forms::TextBox& name = txt(0);
    if (loaded() && visible() && name.effectivelyVisible() && name.effectivelyEnabled())
        name.setFocus();
}

// A name is required; a lone minus sign in the balance box means nothing.
bool SetKouza_Frm::readyToRegister() {
    if (rt::Trim(txt(0).text()).empty()) {
        refuseNoName();
        return false;
    }
    if (txt(kBalanceBox).text() == "-") txt(kBalanceBox).setText("");
    return true;
}

void SetKouza_Frm::registerInput() {
    const int at = List.listIndex();
    // The picker's blank entry stands for no account: what is typed is new.
    if (at >= 0 && List.itemData(at) != 0) {
        registerSelected(at);
    } else {
        registerNew();
    }
}

namespace {

// The texts are matched to KouzaInput by position, so their order must stay name, branch, holder,
// number, balance, memo.
KouzaInput inputOf(forms::ControlArray<forms::TextBox>& txt) {
    return {txt(0).text(), txt(1).text(), txt(2).text(),
            txt(3).text(), txt(4).text(), txt(5).text()};
}

}  // namespace

void SetKouza_Frm::registerSelected(int at) {
    if (!readyToRegister()) return;
    const auto code = static_cast<int16_t>(List.itemData(at));
    const KouzaInput in = inputOf(txt);
    // A closed account leaves boxes and selection as they are, a missing one empties them, and
    // only Done goes on to the list.
    switch (ChangeKouza(shownKind(), code, in)) {
        case KouzaResult::Closed:
            shell::FncMsgBox("この口座は解約されています", 0, "");
            return;
        case KouzaResult::Missing:
            resetInput();
            return;
        case KouzaResult::Done:
            break;
        default:
            return;
    }
    // The name is taken from the record KouzaFromInput builds, not from the box, so the list and
    // the listeners get the same form of it.
    const std::string name = KouzaFromInput(shownKind(), code, in).name;
    List.setList(at, name);
    notify(name, code, kChanged);
    resetInput();
}

void SetKouza_Frm::registerNew() {
    if (!readyToRegister()) return;
    const KouzaInput in = inputOf(txt);
    int16_t code = 0;
    switch (AddKouza(shownKind(), in, code)) {
        case KouzaResult::Full:
            shell::FncMsgBox("これ以上口座を登録できません。", 48, "");
            return;
        case KouzaResult::Done:
            break;
        default:
            return;
    }
    const std::string name = KouzaFromInput(shownKind(), code, in).name;
    List.addItem(name);
    // newIndex tells where the entry went, so the code is attached to the right line whatever its
    // place.
    List.setItemData(List.newIndex(), code);
    notify(name, code, kAdded);
    resetInput();
}

void SetKouza_Frm::kaiyaku() {
    const int at = List.listIndex();
    // Code 0 covers both no selection and the picker's blank entry; neither can be closed.
    const auto code = at >= 0 ? static_cast<int16_t>(List.itemData(at)) : int16_t{0};
    if (code == 0) {
        Btn(0).setEnabled(false);
        focusName();
        return;
    }
    KouzaRec rec;
    if (!ReadKouzaByCode(code, rec)) {
        shell::FncMsgBox("情報の取得に失敗しました。", 0, "");
        return;
    }
    if (rec.kaiyaku != 0) {
        shell::FncMsgBox("既に解約されています。", 0, "");
        return;
    }
    if (shell::FncMsgBox("この口座を解約します。解約後は復活することできません。解約しますか？", 1,
                         "解約") != forms::kOK)
        return;
    if (KaiyakuKouza(code) != KouzaResult::Done) return;
    // The name is saved before the entry goes, because the new entry needs it behind the prefix
    // and the listeners get it without.
    const std::string former = List.list(at);
    List.removeItem(at);
    List.addItem(kKaiyakuPrefix + former);
    List.setItemData(List.newIndex(), code);
    notify(former, code, kClosed);
    clearBoxes();
    mInputDirty = 0;
    Btn(0).setEnabled(false);
    focusName();
}

}  // namespace accounts
