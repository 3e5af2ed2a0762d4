// The in-cell list cboInput: filled per column and narrowed while typing,
// committing through the view's own members, "<<追加>>" and the master
// windows it opens, and the questions for an unknown category or remark.
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/SuitouLinks.h"
#include "categories/Links.h"
#include "categories/basMaster.h"
#include "data/basViewState.h"
#include "entry/PickListKeys.h"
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
        for (const entry::HimokuCand& c : mHimokuList) cboInput.addItem(rt::Trim(c.name));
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

entry::PickListParts frmSuitouK::PickParts() {
    const int32_t col = grdSuitou.col();
    entry::PickColumn column = entry::PickColumn::Other;
    entry::PickList entries;
    if (IsCol(col, Col::Himoku)) {
        column = entry::PickColumn::Category;
    } else if (IsCol(col, Col::Kouza)) {
        column = entry::PickColumn::Account;
        entries = mKouzaListKind == 1 ? mShisanList : mKouzaList;
    } else if (IsCol(col, Col::Tani)) {
        column = entry::PickColumn::Unit;
        entries = mTaniList;
    } else if (IsCol(col, Col::Pack)) {
        column = entry::PickColumn::Pack;
        entries = mPackList;
    } else if (IsCol(col, Col::Bikou)) {
        column = entry::PickColumn::Remark;
        entries = mBikouList;
    }
    return {
        .column = column,
        .categories = mHimokuList,
        .entries = std::move(entries),
        .commitAccount =
            [this](std::string& name, int16_t code) {
                int16_t zero = 0;
                int16_t kind = name.empty() ? int16_t{0} : mKouzaListKind;
                KouzaNotify(name, code, zero, kind);
            },
        .amountColumn =
            [this] {
                return GetLineDirection(CurrentLineIndex()) == 0 ? ColOf(Col::Syunyu)
                                                                 : ColOf(Col::Sisyutu);
            },
        .nextCell = [this] { MoveNextCell(grdSuitou.col(), grdSuitou.row()); },
        .previousCell = [this] { MovePrevCell(grdSuitou.col(), grdSuitou.row()); },
        .registerCategory = [this] { return AskRegisterHimoku(2); },
        .addRemark =
            [this](const std::string& text) {
                if (categories::FncAddBikou(text, ColLimit(Col::Bikou)) <= 0) return false;
                std::int32_t n = 0;
                entry::LoadBikouList();
                entry::GetBikouList(mBikouList, n);
                return true;
            },
    };
}

void frmSuitouK::cboInput_KeyDown(int16_t& keyCode, int16_t shift) {
    PickListKeyDown(grdSuitou, cboInput, PickParts(), keyCode, shift);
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
