/*
 * Edits the packaging kinds of the open ledger, with a list above and the fields of one kind below
 * it. The selected row steers everything: with one, registering updates that record, without one
 * it adds a new record. The gPack fields are shared state, filled by ReadKind and then read or
 * overwritten by the handlers. A change goes to the file first, then to the list, and to the
 * opener through Notify. The last entry of the two combos opens the editor of units or recycle
 * kinds, whose changes come back through TaniNotify and RecycleNotify while mComboBusy silences
 * the combos' own click handlers.
 */
#include "environment/Pack_frm.h"

#include <cmath>
#include <limits>

#include "categories/tani_frm.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basTable.h"
#include "environment/Recycle_frm.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace environment {

namespace {

constexpr const char* kSection = "容器包装";
constexpr const char* kEditEntry = "<<編集>>";
constexpr int kCO2Bytes = 6;
constexpr int kRecycleWidth = 20;
constexpr int32_t kEditHeight = 4875;
constexpr int32_t kEditWidth = 6660;
constexpr int16_t kDelete = 0;
constexpr int16_t kNew = 1;
constexpr int16_t kRegister = 2;
constexpr int16_t kClose = 3;

// Builds the key of type and code, two bytes each, for key number 4. The read that follows decides
// its use: ReadKind asks for the exact record, Register for the one just before it.
void setKindKey(int16_t type, int16_t code) {
    gPackKey.clear();
    data::putI16(gPackKey.data(), 0, type);
    data::putI16(gPackKey.data(), 2, code);
    gPackKey.setStoredKeyNumber(4);
}

// Gives the first entry with the code, or -1, which setListIndex takes as no selection. Code 0 is
// not unique in cmbRecycle: the blank entry and the edit entry both carry it.
int findCode(const forms::ListControl& list, int16_t code) {
    for (int i = 0; i < list.listCount(); ++i)
        if (list.itemData(i) == code) return i;
    return -1;
}

}  // namespace

Pack_frm::Pack_frm() : Form("Pack_frm") {
    setCaption("容器包装の種類");
    designControls();
    Load.connect([this] { Form_Load(); });
    QueryUnload.connect([this](int16_t& c, int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    List1.Click.connect([this] { List1_Click(); });
    Btn.connect(&forms::Control::Click, [this](int16_t i) { Btn_Click(i); });
    cmbTani.Click.connect([this] { cmbTani_Click(); });
    cmbRecycle.Click.connect([this] { cmbRecycle_Click(); });
    Text1.GotFocus.connect([this] { shell::SetImeOpen(Text1.hWnd(), 1); });
    Text2.GotFocus.connect([this] { shell::SetImeOpen(Text2.hWnd(), 0); });
    Text2.KeyPress.connect([this](int16_t& k) {
        // Enter is swallowed by zeroing the key, before the decimal check sees it.
        if (k == 13) {
            k = 0;
            return;
        }
        // Decimals, one point at most (Val would store "1.2.3" as 1.2), no minus sign.
        if (k == '-') k = 0;
        if (k != 0) shell::KeyChkDecimal(k, Text2);
    });
}

void Pack_frm::designControls() {
    Label1.setCaption("容器包装一覧");
    Label1.move(120, 90, 2400, 255);
    List1.move(120, 360, 4200, 1800);
    btn1.setCaption("選択ﾓｰﾄﾞへ");
    btn1.move(4500, 360, 1900, 375);
    static const char* const kButtons[] = {"削除", "新規", "登録", "閉じる"};
    // 削除, 新規 and 登録 sit in the settings frame, under the fields they act on.
    for (int16_t i = 0; i <= 3; ++i)
        Btn.add(i, i == kClose ? nullptr : &fra).setCaption(kButtons[i]);
    Btn(kClose).move(4500, 840, 1900, 375);
    fra.setCaption("設定");
    fra.move(120, 2280, 6300, 2400);
    static const char* const kLabels[] = {"容器包装の種類", "リサイクル種類", "１単位",
                                          "あたりCO2係数", "とする"};
    for (int16_t i = 0; i <= 4; ++i) lbl.add(i, &fra).setCaption(kLabels[i]);
    lbl(0).move(120, 300, 2400, 255);
    Text1.move(120, 570, 2800, 330);
    lbl(1).move(3200, 300, 2400, 255);
    cmbRecycle.setStyle(2);
    cmbRecycle.move(3200, 570, 2900, 330);
    lbl(2).move(120, 1140, 700, 255);
    cmbTani.setStyle(2);
    cmbTani.move(800, 1080, 1500, 330);
    lbl(3).move(2400, 1140, 1500, 255);
    Text2.move(3950, 1080, 1000, 330);
    lbl(4).move(5050, 1140, 700, 255);
    // Positions inside fra count from the frame's corner, so the last button ends at 4600 + 1300 =
    // 5900 of its 6300.
    Btn(kNew).move(1800, 1800, 1300, 375);
    Btn(kRegister).move(3200, 1800, 1300, 375);
    Btn(kDelete).move(4600, 1800, 1300, 375);
    move(2000, 1500, kEditWidth, kEditHeight);
}

// ---- Loading -------------------------------------------------------------------------

void Pack_frm::Form_Load() {
    // Read before the size is set below, so the window gets its fixed editing size whatever this
    // call leaves.
    shell::ReadFormPos(*this, kSection, 1500, 2000, height(), width(), shell::gSuitouIni);
    // Every opener edits; the selection mode is not offered.
    setHeight(shell::GetTwipsCaption() + shell::GetTwipsFrameY() + kEditHeight);
    setWidth(shell::GetTwipsFrameX() + kEditWidth);
    btn1.setEnabled(false);
    Btn(kDelete).setEnabled(false);
    Text1.setText("");
    OpenPack();
    List1.clear();
    gPackKey.clear();
    data::putI16(gPackKey.data(), 0, kPackKind);
    gPackKey.setStoredKeyNumber(2);
    // The key holds only the type, so reading on runs into the next type's records; the check of
    // gPackType ends the list there.
    for (ReadEqPack(); data::gBtrStat == 0 && gPackType == kPackKind; ReadNxtPack()) {
        List1.addItem(gPackName);
        List1.setItemData(List1.newIndex(), gPackCode);
    }
    // Held while the combos are emptied and filled, so that a Click raised by these changes is not
    // taken for the user's choice.
    mComboBusy = true;
    cmbTani.clear();
    data::SetTaniCombo(cmbTani);
    OpenRecycle();
    cmbRecycle.clear();
    // The blank entry must stay first and the edit entry last: the click handler knows the edit
    // entry by its position, and RecycleNotify starts its search for code 0 behind the first
    // entry.
    cmbRecycle.addItem(std::string(kRecycleWidth, ' '));
    cmbRecycle.setItemData(cmbRecycle.newIndex(), 0);
    gRecycleKey.clear();
    gRecycleKey.setStoredKeyNumber(0);
    for (ReadFstRecycle(); data::gBtrStat == 0; ReadNxtRecycle()) {
        cmbRecycle.addItem(gRecycleName);
        cmbRecycle.setItemData(cmbRecycle.newIndex(), gRecycleCode);
    }
    cmbRecycle.addItem(kEditEntry);
    cmbRecycle.setItemData(cmbRecycle.newIndex(), 0);
    mComboBusy = false;
    // The loop above ends on a non-zero status even when all went well; cleared here so that later
    // code does not read it as a failure.
    data::gBtrStat = 0;
    mRecyclePicked = -1;
    shell::gSubForms->Add(*this);
    shell::SetMaxLenB(Text1, kPackNameBytes);
    shell::SetMaxLenB(Text2, kCO2Bytes);
}

// ---- The list and the fields --------------------------------------------------------------

void Pack_frm::ClearFields() {
    // Without the flag, clearing an empty combo could open its editor: the index -1 equals
    // listCount() - 1 when there are no entries.
    mComboBusy = true;
    Text1.setText("");
    cmbTani.setListIndex(-1);
    cmbRecycle.setListIndex(-1);
    Text2.setText("");
    mComboBusy = false;
}

// Looks a kind up by code and leaves its record in the gPack fields for the caller. The status is
// reset after the result is taken, so a missing record is reported only by the return value.
bool Pack_frm::ReadKind(int16_t code) {
    setKindKey(kPackKind, code);
    ReadEqPack();
    const bool found = data::gBtrStat == 0;
    data::gBtrStat = 0;
    return found;
}

void Pack_frm::List1_Click() {
    const int at = List1.listIndex();
    if (at < 0) return;
    Text1.setText(List1.list(at));
    // The row can outlast its record; then the fields are emptied and deletion stays off.
    if (!ReadKind(static_cast<int16_t>(List1.itemData(at)))) {
        ClearFields();
        Btn(kDelete).setEnabled(false);
        return;
    }
    mComboBusy = true;
    int unit = -1;
    for (int i = 0; i < cmbTani.listCount() && unit < 0; ++i)
        if (rt::Trim(cmbTani.list(i)) == rt::Trim(gPackTani)) unit = i;
    cmbTani.setListIndex(unit);
    int recycle = -1;
    // The list text is compared untrimmed, so an empty recycle kind does not match the blank entry
    // of 20 spaces and nothing is selected. Registering either state stores the same empty text.
    for (int i = 0; i < cmbRecycle.listCount() && recycle < 0; ++i)
        if (cmbRecycle.list(i) == rt::Trim(gPackRecycle)) recycle = i;
    cmbRecycle.setListIndex(recycle);
    mComboBusy = false;
    // Values nearer to zero than 0.0001 would show as no more than noise in four decimals: 0.00005
    // becomes "0.00", while 0.25 becomes "0.2500".
    Text2.setText(std::fabs(gPackCO2) < 0.0001f ? "0.00" : rt::Format(gPackCO2, "0.0000"));
    Btn(kDelete).setEnabled(!rt::Trim(Text1.text()).empty());
}

void Pack_frm::Btn_Click(int16_t index) {
    switch (index) {
        case kDelete:
            Delete();
            break;
        case kNew:
            // Nothing is written yet. Dropping the selection is what makes the next Register add a
            // record instead of updating one.
            ClearFields();
            List1.setListIndex(-1);
            Btn(kDelete).setEnabled(false);
            if (Text1.visible()) Text1.setFocus();
            break;
        case kRegister:
            Register();
            break;
        case kClose:
            unload();
            break;
        default:
            break;
    }
}

// Saves the fields as a changed or a new kind. A blank name ends it silently, a combo without a
// selection counts as empty text, and an empty coefficient as 0.
void Pack_frm::Register() {
    const std::string name = rt::Trim(Text1.text());
    if (name.empty()) return;
    const std::string unit = rt::Trim(cmbTani.listIndex() >= 0 ? cmbTani.text() : "");
    const std::string recycle = rt::Trim(cmbRecycle.listIndex() >= 0 ? cmbRecycle.text() : "");
    const std::string co2Text = rt::Trim(Text2.text());
    const float co2 = co2Text.empty() ? 0.f : static_cast<float>(rt::Val(co2Text));
    const int at = List1.listIndex();
    if (at >= 0) {
        const auto code = static_cast<int16_t>(List1.itemData(at));
        // Reading the record again makes it the current one, which UpdatePack needs, and keeps the
        // values of fields not set below. If it is gone, neither file nor list changes.
        if (!ReadKind(code)) return;
        gPackName = name;
        gPackTani = unit;
        gPackRecycle = recycle;
        gPackCO2 = co2;
        if (UpdatePack().failed()) return;
        Notify(name, code, 3, unit, co2);
        List1.setList(at, name);
    } else {
        // The last type-0 record is the one before the first type-1 record.
        setKindKey(kPackRawSetting, 0);
        ReadLtPack();
        // The new code is one above the highest in use, so gaps are not refilled: after 1, 2 and 5
        // comes 6. With no kind stored it stays 1.
        int32_t code = 1;
        if (data::gBtrStat == 0 && gPackType == kPackKind) code = gPackCode + 1;
        // The sum is held in 32 bits, so 32767 + 1 is seen here as 32768 instead of wrapping to a
        // negative code.
        if (code > std::numeric_limits<int16_t>::max()) {
            shell::FncMsgBox("これ以上登録できません。", 48, "");
            data::gBtrStat = 0;
            return;
        }
        gPackType = kPackKind;
        gPackCode = static_cast<int16_t>(code);
        gPackName = name;
        gPackTani = unit;
        gPackRecycle = recycle;
        gPackCO2 = co2;
        if (WritePack().failed()) {
            data::gBtrStat = 0;
            return;
        }
        List1.addItem(name);
        List1.setItemData(List1.newIndex(), code);
        // With the new row selected, pressing the button again updates this kind rather than
        // adding it twice.
        List1.setListIndex(List1.newIndex());
        Notify(name, static_cast<int16_t>(code), 2, unit, co2);
    }
    if (Text1.visible()) Text1.setFocus();
}

// The selected kind goes, found by its type and code: its name could match
// another kind, a raw-garbage setting or a purchase item.
void Pack_frm::Delete() {
    const int at = List1.listIndex();
    if (at < 0) return;
    const auto code = static_cast<int16_t>(List1.itemData(at));
    if (ReadKind(code)) {
        if (!DeletePack().failed()) {
            // Sent before the row is removed, because the name is still taken from it; unit and
            // coefficient come from the record ReadKind loaded.
            Notify(rt::Trim(List1.list(at)), code, 1, rt::Trim(gPackTani), gPackCO2);
            List1.removeItem(at);
            ClearFields();
        }
        data::gBtrStat = 0;
    }
    Btn(kDelete).setEnabled(false);
    List1.setListIndex(-1);
    if (Text1.visible()) Text1.setFocus();
}

// Tells the opener what happened, with shori 1 for deleted, 2 for added, 3 for changed and 4 for
// closing. Nothing is sent when there is no opener. The arguments are copies, so the receiver
// works on this call's own values.
void Pack_frm::Notify(std::string text, int16_t code, int16_t shori, std::string unit, float co2) {
    forms::Form* opener = mOpener.get();
    if (opener == nullptr) return;
    shell::callIf<shell::IPackNotify>(
        opener, [&](shell::IPackNotify& w) { w.PackNotify(text, code, shori, unit, co2); });
}

// ---- The unit and recycle combos ----------------------------------------------------------

void Pack_frm::cmbTani_Click() {
    // Only the last entry, the edit entry, goes further; picking a unit needs no action until
    // Register reads it.
    if (mComboBusy || cmbTani.listIndex() != cmbTani.listCount() - 1) return;
    // Registered before the modal show, since changes made in the unit editor arrive in TaniNotify
    // while this call is still waiting.
    shell::gTaniNotify->Add(*this);
    categories::tani_frm& units = categories::theTaniFrm();
    units.setHensyu(1);
    units.show(forms::kModal, this);
    // This window may have been unloaded during the modal show. If the edit entry is still
    // selected, the first entry replaces it, so the edit text is not left standing as a unit.
    if (loaded() && cmbTani.listIndex() == cmbTani.listCount() - 1) cmbTani.setListIndex(0);
    shell::gTaniNotify->Remove(Keyget());
}

void Pack_frm::cmbRecycle_Click() {
    if (mComboBusy) return;
    const int at = cmbRecycle.listIndex();
    if (at != cmbRecycle.listCount() - 1) {
        // Remembered so that the choice can return after a visit to the editor that selects
        // nothing.
        mRecyclePicked = at;
        return;
    }
    Recycle_frm& kinds = theRecycleFrm();
    kinds.SetForm(*this);
    kinds.setHensyu(1);
    kinds.show(forms::kModal, this);
    if (!loaded()) return;
    const int last = cmbRecycle.listCount() - 1;
    if (cmbRecycle.listIndex() != last) return;
    mComboBusy = true;
    // The editor may have shortened the list, so the remembered index is checked against it: with
    // last = 4, an index of 2 is restored, while 4 or more gives no selection.
    cmbRecycle.setListIndex(mRecyclePicked >= 0 && mRecyclePicked < last ? mRecyclePicked : -1);
    mComboBusy = false;
}

// Applies a change from the unit editor to the combo: 0 selects the code, 1 removes it, 2 adds it
// and 3 renames and selects it. A code not in the list is ignored by 1 and 3 and clears the
// selection for 0.
void Pack_frm::TaniNotify(std::string& pMessage, int16_t& pTaniCode, int16_t& pShoriNo) {
    mComboBusy = true;
    switch (pShoriNo) {
        case 0:
            cmbTani.setListIndex(-1);
            cmbTani.setListIndex(findCode(cmbTani, pTaniCode));
            break;
        case 1:
            if (const int i = findCode(cmbTani, pTaniCode); i >= 0) cmbTani.removeItem(i);
            break;
        case 2: {
            // The "<<編集>>" entry becomes the new unit and a new one follows.
            int edit = -1;
            for (int i = 1; i < cmbTani.listCount() && edit < 0; ++i)
                if (cmbTani.itemData(i) == 0) edit = i;
            if (edit >= 0) {
                cmbTani.setList(edit, pMessage);
                cmbTani.setItemData(edit, pTaniCode);
            }
            cmbTani.addItem(kEditEntry);
            cmbTani.setItemData(cmbTani.newIndex(), 0);
            break;
        }
        case 3:
            if (const int i = findCode(cmbTani, pTaniCode); i >= 0) {
                cmbTani.setList(i, rt::Trim(pMessage));
                cmbTani.setListIndex(i);
            }
            break;
        default:
            break;
    }
    mComboBusy = false;
}

void Pack_frm::RecycleNotify(std::string& sMessage, int16_t& Code, int16_t& syori) {
    mComboBusy = true;
    switch (syori) {
        case 0:
        case 4:
            cmbRecycle.setListIndex(findCode(cmbRecycle, Code));
            break;
        case 1:
            if (const int i = findCode(cmbRecycle, Code); i >= 0) cmbRecycle.removeItem(i);
            break;
        case 2: {
            // Reusing the edit entry keeps it last. From blank (0), A (1), edit (0) the search
            // starts at 1 and finds index 2; that entry takes the new kind, and a fresh edit entry
            // follows at index 3.
            int edit = -1;
            for (int i = 1; i < cmbRecycle.listCount() && edit < 0; ++i)
                if (cmbRecycle.itemData(i) == 0) edit = i;
            if (edit >= 0) {
                cmbRecycle.setList(edit, sMessage);
                cmbRecycle.setItemData(edit, Code);
            }
            cmbRecycle.addItem(kEditEntry);
            cmbRecycle.setItemData(cmbRecycle.newIndex(), 0);
            break;
        }
        case 3:
            if (const int i = findCode(cmbRecycle, Code); i >= 0) {
                cmbRecycle.setList(i, rt::Trim(sMessage));
                cmbRecycle.setListIndex(i);
            }
            break;
        default:
            break;
    }
    mComboBusy = false;
}

// ---- Closing ---------------------------------------------------------------------------

void Pack_frm::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*mode*/) {
    // The cancel argument is left alone, so a position that cannot be saved brings a message but
    // does not keep the window open.
    if (!shell::WriteFormPos(*this, kSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void Pack_frm::Form_Unload(int16_t& /*cancel*/) {
    shell::gTaniNotify->Remove(Keyget());
    shell::gSubForms->AllClose(Keyget());
    // The closing notice carries the selected kind, or code 0 and empty text without one. Unit and
    // coefficient come from the gPack fields, so these must still hold that kind's record here.
    const int at = List1.listIndex();
    if (at >= 0) {
        Notify(rt::Trim(List1.list(at)), static_cast<int16_t>(List1.itemData(at)), 4,
               rt::Trim(gPackTani), gPackCO2);
    } else {
        Notify("", 0, 4, "", 0);
    }
    CloseRecycle();
    shell::SetImeOpen(Text1.hWnd(), 0);
    shell::gSubForms->Remove(Keyget());
    // Released last, because the closing notice above still needs the opener.
    mOpener = forms::FormRef();
}

Pack_frm& thePackFrm() {
    static Pack_frm window;
    return window;
}

void ShowPackEditor(forms::Form& opener, const std::string& name) {
    Pack_frm& w = thePackFrm();
    w.setHensyu(1);
    w.SetForm(opener);
    // Loading comes before the name is set, because Form_Load empties Text1 and would wipe it.
    // After a fresh load no row is selected, so registering the given name adds a new kind.
    w.ensureLoaded();
    w.Text1.setText(name);
    w.show(forms::kModal, &opener);
}

}  // namespace environment
