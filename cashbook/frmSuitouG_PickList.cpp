// The in-cell pick list cboInput: filled per column, narrowed while typing,
// committing the chosen value to the line, and the register windows it opens.
#include "cashbook/frmSuitouG.h"
#include "entry/PickListKeys.h"
#include "entry/basCellEntry.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basIme.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmMain.h"

namespace cashbook {

namespace {

using entry::kAddItem;
using entry::kKeyEnter;

std::vector<PickEntry> accountsOf(const std::vector<data::KouzaEntry>& list) {
    std::vector<PickEntry> out;
    for (const data::KouzaEntry& k : list)
        if (k.closeFlg == 0) out.push_back({k.code, rt::Trim(k.name)});
    return out;
}

std::vector<PickEntry> cardsOf(const std::vector<data::CreditEntry>& list) {
    std::vector<PickEntry> out;
    for (const data::CreditEntry& c : list)
        if (c.cancelFlg == 0) out.push_back({c.code, rt::Trim(c.name)});
    return out;
}

// The accounts (0), asset accounts (1) or cards (2) the account cell offers.
std::vector<PickEntry> accountsOfKind(int16_t kind, const std::vector<data::KouzaEntry>& accounts,
                                      const std::vector<data::KouzaEntry>& assets,
                                      const std::vector<data::CreditEntry>& cards) {
    return kind == 0 ? accountsOf(accounts) : kind == 1 ? accountsOf(assets) : cardsOf(cards);
}

}  // namespace

void frmSuitouG::FillInputList(int32_t col, const std::string& text, int16_t listKind,
                               int16_t keepText) {
    if (mFillBusy == -1 || !cboInput.enabled()) return;
    cboInput.clear();
    Item item{};
    if (!ItemAt(static_cast<int16_t>(col), item)) return;
    const int maxLen = item == Item::Bikou ? 30 : item == Item::Tani ? 10 : 20;
    cboInput.setMaxLenB(maxLen);
    if (item == Item::Himoku) {
        mHimokuCand.clear();
        if (!rt::Trim(text).empty()) mHimokuCand = suitouHooks().himokuCandidates(text);
        for (const HimokuCand& c : mHimokuCand) cboInput.addItem(rt::Trim(c.name));
    } else {
        std::vector<PickEntry> cache;
        switch (item) {
            case Item::Kouza:
                mListKind = listKind;
                cache = accountsOfKind(listKind, mKouzaList, mAssetList, mCreditList);
                break;
            case Item::Tani:
                cache = mTaniList;
                break;
            case Item::Pack:
                cache = mPackList;
                break;
            default:
                cache = mBikouList;
                break;
        }
        entry::FillPickItems(cboInput, cache, text, item == Item::Kouza || item == Item::Pack);
    }
    if (keepText != 1) entry::SetListText(cboInput, txtHimoku, text, mFillBusy, mInputText);
    refresh();
    cboInput.setVisible(true);
}

void frmSuitouG::cboInput_Change() {
    if (mFillBusy == -1) return;
    FillInputList(grdSuitou.col(), cboInput.text(), mListKind, 0);
    const int i = cboInput.listIndex();
    if (cboInput.listCount() == 0 || i < 0 || cboInput.itemData(i) != -1)
        mInputText = cboInput.text();
    if (IsCol(grdSuitou.col(), Item::Himoku) && cboInput.visible() && !cboInput.text().empty())
        cboInput.showDropDown(true);
}

void frmSuitouG::txtHimoku_Change() {
    if (!IsCol(grdSuitou.col(), Item::Himoku)) return;
    const std::string text = txtHimoku.text().empty() ? mInputText : txtHimoku.text();
    FillInputList(grdSuitou.col(), text, mListKind, 1);
}

void frmSuitouG::cboInput_KeyUp(int16_t&, int16_t) {
    mCboArrowKey = 0;
    mCboLeftKey = 0;
    mCboRightKey = 0;
}

entry::PickListParts frmSuitouG::PickParts() {
    Item item{};
    const bool known = ItemAt(static_cast<int16_t>(grdSuitou.col()), item);
    entry::PickColumn column = entry::PickColumn::Other;
    std::vector<PickEntry> entries;
    if (known) switch (item) {
            case Item::Himoku:
                column = entry::PickColumn::Category;
                break;
            case Item::Kouza:
                column = entry::PickColumn::Account;
                entries = accountsOfKind(mListKind, mKouzaList, mAssetList, mCreditList);
                break;
            case Item::Tani:
                column = entry::PickColumn::Unit;
                entries = mTaniList;
                break;
            case Item::Pack:
                column = entry::PickColumn::Pack;
                entries = mPackList;
                break;
            case Item::Bikou:
                column = entry::PickColumn::Remark;
                entries = mBikouList;
                break;
            default:
                break;
        }
    return {
        .column = column,
        .categories = mHimokuCand,
        .entries = std::move(entries),
        // The list of cards commits a card.
        .commitAccount =
            [this](std::string& name, int16_t code) {
                int16_t zero = 0;
                int16_t kind = name.empty() ? int16_t{0} : mListKind;
                if (mListKind == 2)
                    CreditNotify(name, code, zero);
                else
                    KouzaNotify(name, code, zero, kind);
            },
        .amountColumn =
            [this] {
                return GetLineInOut(CurrentRowLine()) == 0 ? ColOf(Item::Syunyu)
                                                           : ColOf(Item::Sisyutu);
            },
        .nextCell = [this] { NextEditCell(grdSuitou.col(), grdSuitou.row()); },
        .previousCell = [this] { PrevEditCell(grdSuitou.col(), grdSuitou.row()); },
        .registerCategory = [this] { return AskHimokuToroku(2); },
        .addRemark =
            [this](const std::string& text) {
                if (suitouHooks().addBikou(text) <= 0) return false;
                mBikouList = suitouHooks().bikouList();
                return true;
            },
    };
}

void frmSuitouG::cboInput_KeyDown(int16_t& keyCode, int16_t shift) {
    PickListKeyDown(grdSuitou, cboInput, PickParts(), keyCode, shift);
}

void frmSuitouG::cboInput_Click() {
    if (mCboClickOff == -1 || mCboClickGuard == -1 || cboInput.listIndex() < 0) return;
    if (mEnterKey == -1 && cboInput.text() != kAddItem) return;
    if (!cboInput.visible()) return;
    const int index = cboInput.listIndex();
    const bool last = index == cboInput.listCount() - 1;
    if (mArrowKey == -1 && (IsCol(grdSuitou.col(), Item::Himoku) || !last)) return;
    mCboClickBusy = -1;
    if (cboInput.itemData(index) == -1) {
        Item item{};
        ItemAt(static_cast<int16_t>(grdSuitou.col()), item);
        const RegisterKind kind = item == Item::Bikou  ? RegisterKind::Bikou
                                  : item == Item::Tani ? RegisterKind::Tani
                                  : item == Item::Pack ? RegisterKind::Pack
                                  : mListKind == 0     ? RegisterKind::Kouza
                                  : mListKind == 1     ? RegisterKind::Asset
                                                       : RegisterKind::Credit;
        CommitRegister(kind);
    } else {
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
    mCboClickBusy = 0;
}

void frmSuitouG::CommitRegister(RegisterKind kind) {
    cboInput.setListIndex(-1);
    mCboClickGuard = -1;
    shell::gSubForms->AllHide("");
    shell::SetModalFlag(1);
    if (kind == RegisterKind::Kouza || kind == RegisterKind::Asset || kind == RegisterKind::Credit)
        shell::gKouzaNotify->Add(*this);
    if (kind == RegisterKind::Credit) {
        shell::gCreditNotify.reset();
        shell::gCreditNotify->Add(*this);
    }
    if (kind == RegisterKind::Tani) shell::gTaniNotify->Add(*this);
    const std::string kept = mInputText;
    suitouHooks().showRegister(*this, kind, kept);
    shell::SetModalFlag(0);
    mCboClickGuard = 0;
    cboInput.setText("");
    for (int i = 0; i + 1 < cboInput.listCount(); ++i) {
        if (cboInput.list(i) != kept) continue;
        mInputText = kept;
        cboInput.setListIndex(i);
        break;
    }
}

bool frmSuitouG::AskHimokuToroku(int16_t mode) {
    if (cboInput.visible()) {
        cboInput.setEnabled(false);
        cboInput.setText(mInputText);
        cboInput.setEnabled(true);
    }
    const bool listed = entry::RegisterTypedCategory(cboInput, [this] {
        shell::gHimokuNotify.reset();
        shell::gHimokuNotify->Add(*this);
        const std::string kept = mInputText;
        suitouHooks().registerHimoku(*this, kept);
        return kept;
    });
    if (!listed) return false;
    int16_t enter = kKeyEnter;
    cboInput_KeyDown(enter, mode == 1 ? 1 : 2);
    return true;
}

void frmSuitouG::HideInputBox() {
    entry::EndGridEdit(grdSuitou, shaWaku, cboInput);
}

}  // namespace cashbook
