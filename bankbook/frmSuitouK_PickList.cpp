// The in-cell list cboInput: filled per column and narrowed while typing,
// committing through the view's own members, "<<追加>>" and the master
// windows it opens, and the questions for an unknown category or remark.
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/SuitouLinks.h"
#include "categories/Links.h"
#include "categories/basMaster.h"
#include "data/basViewState.h"
#include "entry/basCellEntry.h"
#include "entry/basNarabi.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basIme.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace bankbook {

namespace {

using entry::kAddItem;
using entry::kKeyEnter;
using entry::kKeyLeft;
using entry::kKeyRight;

const entry::PickItem* findByName(const entry::PickList& list, const std::string& name) {
    for (const entry::PickItem& e : list)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace

void frmSuitouK::LoadPickLists() {
    std::int32_t n = 0;
    std::int32_t m = 0;
    entry::LoadKouzaList();
    entry::GetKouzaList(mKouzaList, n, mShisanList, m);
    entry::LoadTaniList();
    entry::GetTaniList(mTaniList, n);
    entry::LoadPackList();
    entry::GetPackList(mPackList, n);
    entry::LoadBikouList();
    entry::GetBikouList(mBikouList, n);
}

void frmSuitouK::FillInputList(int32_t col, const std::string& text, int16_t listKind,
                               int16_t keepText) {
    if (mCboFillBusy == -1 || !cboInput.enabled()) return;
    cboInput.clear();
    Col item = Col::Himoku;
    if (IsCol(col, Col::Kouza)) {
        item = Col::Kouza;
    } else if (IsCol(col, Col::Tani)) {
        item = Col::Tani;
    } else if (IsCol(col, Col::Pack)) {
        item = Col::Pack;
    } else if (IsCol(col, Col::Bikou)) {
        item = Col::Bikou;
    } else if (!IsCol(col, Col::Himoku)) {
        return;
    }
    cboInput.setMaxLenB(ColLimit(item));
    if (item == Col::Himoku) {
        mHimokuList.clear();
        if (!rt::Trim(text).empty()) mHimokuList = cashbook::HimokuCandidates(text);
        for (const cashbook::HimokuCand& c : mHimokuList) cboInput.addItem(rt::Trim(c.name));
    } else {
        if (item == Col::Kouza) mKouzaListKind = listKind;
        const entry::PickList& list = item == Col::Kouza
                                          ? (listKind == 1 ? mShisanList : mKouzaList)
                                      : item == Col::Tani ? mTaniList
                                      : item == Col::Pack ? mPackList
                                                          : mBikouList;
        entry::FillPickItems(cboInput, list, text, item == Col::Kouza || item == Col::Pack);
    }
    if (keepText != 1) entry::SetListText(cboInput, txtHimoku, text, mCboFillBusy, mInputText);
    refresh();
    cboInput.setVisible(true);
}

void frmSuitouK::cboInput_Change() {
    if (mCboFillBusy == -1) return;
    FillInputList(grdSuitou.col(), cboInput.text(), mKouzaListKind, 0);
    const int i = cboInput.listIndex();
    if (cboInput.listCount() == 0 || i < 0 || cboInput.itemData(i) != -1)
        mInputText = cboInput.text();
    if (IsCol(grdSuitou.col(), Col::Himoku) && cboInput.visible() && !cboInput.text().empty())
        cboInput.showDropDown(true);
}

void frmSuitouK::txtHimoku_Change() {
    if (!IsCol(grdSuitou.col(), Col::Himoku)) return;
    const std::string text = txtHimoku.text().empty() ? mInputText : txtHimoku.text();
    FillInputList(grdSuitou.col(), text, mKouzaListKind, 1);
}

void frmSuitouK::cboInput_KeyUp(int16_t&, int16_t) {
    mCboArrowKey = 0;
    mCboLeftKey = 0;
    mCboRightKey = 0;
}

void frmSuitouK::cboInput_KeyDown(int16_t& keyCode, int16_t shift) {
    if (keyCode >= 37 && keyCode <= 40) mCboArrowKey = -1;
    const int32_t col = grdSuitou.col();
    const int32_t row = grdSuitou.row();
    auto moveOn = [this, shift] {
        if (shift != 1) MoveNextCell(grdSuitou.col(), grdSuitou.row());
    };
    if (keyCode == kKeyEnter) {
        mCboArrowKey = 0;
        const std::string text = cboInput.text();
        const int clicked = mClickedIndex;
        mClickedIndex = -1;
        if (IsCol(col, Col::Himoku)) {
            if (text.empty()) {
                int16_t syori = 0, flg = 0, c0 = 0, c1 = 0, c2 = 0, pack = 0, days = 0;
                std::string name, tani;
                TekiyouNotify(syori, name, flg, c0, c1, c2, tani, pack, days);
                moveOn();
                return;
            }
            mInputText = text;
            // A click commits the entry under the mouse, also when its name is
            // listed again under another kind or level.
            const cashbook::HimokuCand* found = nullptr;
            if (clicked >= 0 && static_cast<std::size_t>(clicked) < mHimokuList.size() &&
                rt::Trim(mHimokuList[static_cast<std::size_t>(clicked)].name) == text)
                found = &mHimokuList[static_cast<std::size_t>(clicked)];
            for (std::size_t i = 0; found == nullptr && i < mHimokuList.size(); ++i)
                if (rt::Trim(mHimokuList[i].name) == text) found = &mHimokuList[i];
            if (found == nullptr) {
                if (!AskRegisterHimoku(2)) {
                    mInputText.clear();
                    if (grdSuitou.isEditing()) grdSuitou.setEditText("");
                    if (row > 0) grdSuitou.setTextMatrix(row, col, "");
                    cboInput.setText("");
                    if (cboInput.effectivelyVisible() && cboInput.effectivelyEnabled())
                        cboInput.setFocus();
                }
                return;
            }
            const cashbook::HimokuCand c = *found;
            TekiyouNotifySub(c.name, c.kind, c.code1, c.code2, c.code3, c.unit, c.pack, c.days);
            if (shift == 0) {
                mCboRightKey = -1;
                cboInput.setVisible(false);
                const int16_t side = GetLineDirection(CurrentLineIndex());
                grdSuitou.setCol(side == 0 ? ColOf(Col::Syunyu) : ColOf(Col::Sisyutu));
            } else if (shift == 2) {
                MoveNextCell(grdSuitou.col(), grdSuitou.row());
            }
            return;
        }
        if (IsCol(col, Col::Kouza) || IsCol(col, Col::Tani) || IsCol(col, Col::Pack)) {
            std::string name = text;
            int16_t code = 0, zero = 0;
            if (!text.empty()) {
                const entry::PickList& list = IsCol(col, Col::Tani)   ? mTaniList
                                              : IsCol(col, Col::Pack) ? mPackList
                                              : mKouzaListKind == 1   ? mShisanList
                                                                      : mKouzaList;
                const entry::PickItem* e = findByName(list, text);
                if (e == nullptr) {
                    // "<<追加>>" opens the master window with the typed name.
                    cboInput.setListIndex(cboInput.listCount() - 1);
                    return;
                }
                code = e->code;
            }
            if (IsCol(col, Col::Kouza)) {
                int16_t kind = text.empty() ? int16_t{0} : mKouzaListKind;
                KouzaNotify(name, code, zero, kind);
            } else if (IsCol(col, Col::Tani)) {
                entry::CommitPickedUnit(*this, name);
            } else {
                entry::CommitPickedPack(*this, name, code);
            }
            moveOn();
            return;
        }
        if (IsCol(col, Col::Bikou)) {
            if (text.empty() || findByName(mBikouList, text) != nullptr) {
                std::string remark = text;
                int16_t code = 0, five = 5;
                BikouNotify(remark, code, five);
            } else {
                CommitPickedRemark(text);
            }
            moveOn();
        }
        return;
    }
    entry::LeavePickListByArrow(
        cboInput, keyCode, {mCboLeftKey, mCboRightKey, mKeyMoveFlg}, mInputText,
        [this](int16_t enterShift) {
            int16_t enter = kKeyEnter;
            cboInput_KeyDown(enter, enterShift);
        },
        [this] { MovePrevCell(grdSuitou.col(), grdSuitou.row()); });
}

// A remark not on file: offered for the remark list, and put into the line
// whatever the answer, also when the list already had it.
void frmSuitouK::CommitPickedRemark(const std::string& text) {
    mCboClickOff = -1;
    const int16_t answer =
        shell::FncMsgBox("よく使う備考は登録しておくと便利です。登録しますか？", 4, "");
    mCboClickOff = 0;
    cboInput.setEnabled(false);
    cboInput.setText(text);
    cboInput.setEnabled(true);
    if (cboInput.effectivelyVisible() && cboInput.effectivelyEnabled()) cboInput.setFocus();
    std::string remark = text;
    if (answer == 6 && categories::FncAddBikou(cboInput.text(), ColLimit(Col::Bikou)) > 0) {
        std::int32_t n = 0;
        entry::LoadBikouList();
        entry::GetBikouList(mBikouList, n);
        // The list is filled again from the typed text, now with the remark in it.
        cboInput.setText("");
        cboInput.setText(text);
    }
    int16_t code = 0, five = 5;
    BikouNotify(remark, code, five);
}

void frmSuitouK::cboInput_Click() {
    if (mCboClickOff == -1 || mCboClickGuard == -1 || cboInput.listIndex() < 0) return;
    if (mEnterKey == -1 && cboInput.text() != kAddItem) return;
    if (!cboInput.visible()) return;
    const int index = cboInput.listIndex();
    const bool last = index == cboInput.listCount() - 1;
    if (mArrowKey == -1 && (IsCol(grdSuitou.col(), Col::Himoku) || !last)) return;
    if (cboInput.itemData(index) == -1) {
        OpenRegister(grdSuitou.col());
        return;
    }
    mInputText = cboInput.text();
    mClickedIndex = index;
    int16_t enter = kKeyEnter;
    cboInput_KeyDown(enter, 2);
    mClickedIndex = -1;
    if (cboInput.visible()) {
        mCboClickGuard = -1;
        const int again = cboInput.findItem(mInputText);
        if (again >= 0) cboInput.setListIndex(again);
        mCboClickGuard = 0;
    }
}

// "<<追加>>": the column's master window, modal; a new entry named as typed
// is then chosen and committed.
void frmSuitouK::OpenRegister(int32_t col) {
    cboInput.setListIndex(-1);
    mCboClickGuard = -1;
    shell::gSubForms->AllHide("");
    shell::SetModalFlag(1);
    const std::string kept = mInputText;
    if (IsCol(col, Col::Kouza)) {
        shell::gKouzaNotify->Add(*this);
        cashbook::suitouHooks().showRegister(
            *this,
            mKouzaListKind == 1 ? cashbook::RegisterKind::Asset : cashbook::RegisterKind::Kouza,
            kept);
    } else if (IsCol(col, Col::Bikou)) {
        cashbook::suitouHooks().showRegister(*this, cashbook::RegisterKind::Bikou, kept);
    } else if (IsCol(col, Col::Tani)) {
        shell::gTaniNotify->Add(*this);
        cashbook::suitouHooks().showRegister(*this, cashbook::RegisterKind::Tani, kept);
    } else if (IsCol(col, Col::Pack)) {
        const auto& show = categories::Links().showPackEditor;
        if (show) {
            show(*this, kept);
        }
    }
    shell::SetModalFlag(0);
    mCboClickGuard = 0;
    // The Enter or arrow that chose "<<追加>>" was let go while the master
    // window had the keys: the new entry's selection must commit it.
    mEnterKey = 0;
    mArrowKey = 0;
    cboInput.setText("");
    for (int i = 0; i + 1 < cboInput.listCount(); ++i) {
        if (cboInput.list(i) != kept) continue;
        mInputText = kept;
        cboInput.setListIndex(i);
        break;
    }
}

bool frmSuitouK::AskRegisterHimoku(int16_t mode) {
    if (cboInput.visible()) {
        cboInput.setEnabled(false);
        cboInput.setText(mInputText);
        cboInput.setEnabled(true);
    }
    const bool listed = entry::RegisterTypedCategory(cboInput, [this] {
        shell::gHimokuNotify.reset();
        shell::gHimokuNotify->Add(*this);
        const std::string kept = mInputText;
        cashbook::suitouHooks().registerHimoku(*this, kept);
        return kept;
    });
    if (!listed) return false;
    int16_t enter = kKeyEnter;
    cboInput_KeyDown(enter, mode);
    return true;
}

}  // namespace bankbook
