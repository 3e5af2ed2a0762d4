// The salary-slip set-up window's earners, slip kinds and payment method, and
// the notices of the salary-name editor.
#include "platform/base/Bytes.h"
#include "postings/KyuyoNameBook.h"
#include "postings/KyuyoSetHooks.h"
#include "postings/frmKyuyoNameSub.h"
#include "postings/frmKyuyoSet.h"
#include "shell/Notify.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace postings {

namespace {

constexpr const char* kKouzaEditItem = "<<編集>>";

// Gives the first match or -1. Looking for 0 finds the <<編集>> entry, so callers that must not
// touch it also check the position.
int indexOfData(const forms::ListControl& box, int32_t data) {
    for (int i = 0; i < box.listCount(); ++i)
        if (box.itemData(i) == data) return i;
    return -1;
}

}  // namespace

// Goes by position, so <<編集>> has to stay the last entry; SubKyuyoMeiRead and KyuyoMeiNotify keep
// it there.
bool frmKyuyoSet::editEntryChosen() const {
    const int at = cboName.listIndex();
    return at >= 0 && at == cboName.listCount() - 1;
}

// 0 stands for both no selection and <<編集>>, so callers that need a real earner test for these
// first.
int16_t frmKyuyoSet::nameCode() const {
    const int at = cboName.listIndex();
    return at >= 0 ? static_cast<int16_t>(cboName.itemData(at)) : int16_t{0};
}

// Selects without running the click's reload: the handlers pass over a
// disabled box.
void frmKyuyoSet::putBack(forms::ComboBox& box, int index) {
    box.setEnabled(false);
    // An index past the end clears the selection, and -1 passes through to do the same.
    box.setListIndex(index < box.listCount() ? index : -1);
    box.setEnabled(true);
}

void frmKyuyoSet::SubKyuyoMeiRead() {
    cboName.clear();
    for (const KyuyoEarner& n : ReadKyuyoNames()) {
        cboName.addItem(n.name);
        cboName.setItemData(cboName.newIndex(), n.code);
    }
    cboName.addItem(kKouzaEditItem);
    cboName.setItemData(cboName.newIndex(), 0);
    // More than one entry means at least one earner besides <<編集>>. An index outside the list
    // falls back to the first. The box is enabled here, so the selection runs cboName_Click, which
    // loads the earner.
    if (cboName.listCount() > 1) {
        const int at = mNameIdx >= 0 && mNameIdx < cboName.listCount() ? mNameIdx : 0;
        cboName.setListIndex(at);
    }
}

// Mode 1 reads the payment method of the selected earner, other modes the items of the earner and
// slip kind. The items only go into koumoku; the caller shows them with SubGridDisp.
void frmKyuyoSet::SubKyuyoSetRead(int16_t mode) {
    if (mode == 1) {
        const std::optional<int16_t> pay = ReadKyuyoPayKouza(nameCode());
        // Without a stored payment method the option buttons stay as they were. A stored 0 means
        // cash, and other values are the code of the account for the transfer.
        if (!pay) return;
        if (*pay != 0) {
            // An account no longer in the list gives -1, so transfer is set with no account
            // selected, and FncKyuyoSetHozon then asks for one before it saves.
            putBack(cmbKouza, indexOfData(cmbKouza, *pay));
            optSikyu2.setValue(true);
        } else {
            optSikyu1.setValue(true);
        }
        return;
    }
    const int sub = cboNameSub.listIndex();
    SubKoumokuRead(nameCode(), sub >= 0 ? static_cast<int16_t>(cboNameSub.itemData(sub)) : 0);
}

void frmKyuyoSet::openKyuyoName() {
    const auto& show = kyuyoSetHooks().showKyuyoName;
    if (!show) return;
    show(*this, top(), left() + width());
}

// Loads an earner in steps: payment method, slip-kind names, then the slip kind, whose own Click
// reads the items. Disabling a box marks a change made by the code, which the handler ignores.
void frmKyuyoSet::cboName_Click() {
    if (!cboName.enabled()) return;
    // The box already stands on the new earner, but mNowNameIdx and mNowSubIdx still name the one
    // shown, so the save goes to the right earner. On Cancel or a failed save the old entry is
    // selected again.
    if (mHozonHenkou == 1 && !askSave()) {
        putBack(cboName, mNowNameIdx);
        return;
    }
    mNowNameIdx = static_cast<int16_t>(cboName.listIndex());
    clearGrids();
    putBack(cmbKouza, -1);
    mNaviHenkou = 0;
    mHozonHenkou = 0;
    if (cboName.listIndex() < 0) return;
    if (editEntryChosen()) {
        // <<編集>> has no items of its own, so those of the previous earner are dropped before the
        // editor opens.
        ClearKoumoku();
        SubGridDisp();
        openKyuyoName();
        return;
    }
    cboNameSub.setEnabled(false);
    cboNameSub.clear();
    cboNameSub.setEnabled(true);
    // Makes the selection further down count as new even when its index equals the previous
    // earner's. Otherwise cboNameSub_Click would return early and leave the grids empty.
    mNowSubIdx = -1;
    SubKyuyoSetRead(1);
    const auto names = ReadKyuyoSubNames(nameCode());
    cboNameSub.setEnabled(false);
    for (int16_t c = 0; c < kKyuyoSubKinds; ++c) {
        cboNameSub.addItem(names[static_cast<std::size_t>(c)]);
        cboNameSub.setItemData(cboNameSub.newIndex(), c);
    }
    cboNameSub.setEnabled(true);
    // The requested slip kind is a position from 0 to 4; one outside that range falls back to the
    // first.
    const int sub = mSubIdx >= 0 && mSubIdx < kKyuyoSubKinds ? mSubIdx : 0;
    cboNameSub.setListIndex(sub);
    mNowNameIdx = static_cast<int16_t>(cboName.listIndex());
    // Cleared again because setting the payment option in between can run the option's Click,
    // which sets mNaviHenkou.
    mNaviHenkou = 0;
    mHozonHenkou = 0;
}

void frmKyuyoSet::cboNameSub_Click() {
    if (!cboNameSub.enabled() || cboNameSub.listIndex() == mNowSubIdx) return;
    if (mHozonHenkou == 1 && !askSave()) {
        putBack(cboNameSub, mNowSubIdx);
        return;
    }
    clearGrids();
    if (cboName.listIndex() >= 0 && !editEntryChosen() && cboNameSub.listIndex() >= 0) {
        SubKyuyoSetRead(2);
        SubGridDisp();
    }
    mNaviHenkou = 0;
    mHozonHenkou = 0;
    // Updated last: until then it names the slip kind whose items are in memory, which askSave
    // needs to store them under the right kind.
    mNowSubIdx = static_cast<int16_t>(cboNameSub.listIndex());
}

void frmKyuyoSet::cmdKyuyoNameSub_Click() {
    if (cboName.listIndex() < 0 || editEntryChosen()) {
        shell::FncRefuse(cboName, "給与明細の名前を設定してください");
        return;
    }
    const int at = cboNameSub.listIndex();
    if (at < 0) return;
    const std::string before = cboNameSub.list(at);
    frmKyuyoNameSub& w = theKyuyoNameSub();
    // The number and name go in before ensureLoaded, because the rename window copies them to its
    // controls as it loads.
    w.setProKyuyoNameSubNo(static_cast<int16_t>(at));
    w.setProKyuyoNameSub(before);
    // Over this window, wherever the user or the wizard has put it: the
    // window centres itself on the screen as it loads.
    w.ensureLoaded();
    w.move(left() + (width() - w.width()) / 2, top() + (height() - w.height()) / 2);
    w.show(forms::kModal, this);
    // show is modal, so this runs after the window is done. The name can still be read because the
    // window object is static. An unchanged or blank name ends here without storing.
    const std::string after = w.ProKyuyoNameSub();
    if (w.loaded()) w.unload();
    if (after == before || rt::Trim(after).empty()) return;
    int16_t code = nameCode();
    auto sub = static_cast<int16_t>(cboNameSub.itemData(at));
    if (!StoreKyuyoSubName(code, sub, after)) {
        shell::FncMsgBox("種類名を保存できませんでした。", 48, "");
        return;
    }
    // putBack works on a disabled box, so the new name appears without cboNameSub_Click reloading
    // the items, and unsaved changes stay in the grids.
    putBack(cboNameSub, -1);
    cboNameSub.setList(at, after);
    putBack(cboNameSub, at);
    std::string source;
    std::string name = after;
    int16_t changed = 3;
    shell::gKyuyoMeiSubNotify->Notify(source, code, name, sub, changed);
}

void frmKyuyoSet::cmbKouza_Click() {
    if (!cmbKouza.enabled()) return;
    const int at = cmbKouza.listIndex();
    if (at < 0) {
        mKouzaChoice = -1;
        return;
    }
    if (at == cmbKouza.listCount() - 1) {
        // Tells KouzaNotify that the coming notices are about this list and not about the deposit
        // grid.
        mInputKind = 4;
        const auto& show = kyuyoSetHooks().showKouzaEditor;
        if (show) {
            shell::SetModalFlag(1);
            shell::gKouzaNotify.reset();
            shell::gKouzaNotify->Add(*this);
            show(*this);
            shell::SetModalFlag(0);
        }
        // If <<編集>> is still selected, the previous account comes back, or none if there was none.
        // An account added in the editor takes over the old <<編集>> position, so a selection
        // standing there is no longer last and is kept.
        if (cmbKouza.listIndex() == cmbKouza.listCount() - 1)
            putBack(cmbKouza, mKouzaChoice >= 0 && mKouzaChoice < cmbKouza.listCount() - 1
                                  ? mKouzaChoice
                                  : -1);
        optSikyu2.setValue(true);
        return;
    }
    mKouzaChoice = at;
    optSikyu2.setValue(true);
}

// Keeps the earner list in step with the name editor: 1 removes an earner, 2 adds one, 3 renames
// one and 4 selects one.
void frmKyuyoSet::KyuyoMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syorino) {
    switch (syorino) {
        case 1:
            // Code 0 would match <<編集>>, so the last entry is ruled out.
            if (const int at = indexOfData(cboName, Code);
                at >= 0 && at < cboName.listCount() - 1) {
                putBack(cboName, -1);
                cboName.removeItem(at);
                mNowNameIdx = -1;
                cboName.setListIndex(cboName.listCount() > 0 ? 0 : -1);
            }
            break;
        case 2: {
            const int last = cboName.listCount() - 1;
            if (last < 0) break;
            // The new earner takes the place of <<編集>>, which is appended again: with two earners
            // it moves from index 2 to 3, and the new earner stands at 2.
            cboName.setList(last, sMessage);
            cboName.setItemData(last, Code);
            cboName.addItem(kKouzaEditItem);
            cboName.setItemData(cboName.newIndex(), 0);
            // Loaded even when the list already stood on that index.
            putBack(cboName, -1);
            mNowNameIdx = -1;
            cboName.setListIndex(last);
            break;
        }
        case 3:
            if (const int at = indexOfData(cboName, Code); at >= 0) {
                putBack(cboName, -1);
                cboName.setList(at, sMessage);
                putBack(cboName, at);
                mNowNameIdx = static_cast<int16_t>(at);
            }
            break;
        case 4:
            // A code selects that earner, and cboName_Click loads it unless it is already current.
            // With 0 the list returns to the last earner index noted, if that is still in range.
            if (Code != 0) {
                const int at = indexOfData(cboName, Code);
                if (at >= 0 && at != cboName.listIndex()) cboName.setListIndex(at);
            } else if (mNowNameIdx >= 0 && mNowNameIdx < cboName.listCount() &&
                       mNowNameIdx != cboName.listIndex()) {
                cboName.setListIndex(mNowNameIdx);
            }
            break;
        default:
            break;
    }
}

}  // namespace postings
