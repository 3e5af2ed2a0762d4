// The in-cell pick list cboInput: filled per column, narrowed while typing,
// committing the chosen value to the line, and the register windows it opens.
#include "cashbook/frmSuitouG.h"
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
using entry::kKeyLeft;
using entry::kKeyRight;

const PickEntry* findByName(const std::vector<PickEntry>& list, const std::string& name) {
    for (const PickEntry& e : list)
        if (e.name == name) return &e;
    return nullptr;
}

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
                cache = listKind == 0   ? accountsOf(mKouzaList)
                        : listKind == 1 ? accountsOf(mAssetList)
                                        : cardsOf(mCreditList);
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

void frmSuitouG::cboInput_KeyDown(int16_t& keyCode, int16_t shift) {
    if (keyCode >= 37 && keyCode <= 40) mCboArrowKey = -1;
    const int32_t col = grdSuitou.col();
    const int32_t row = grdSuitou.row();
    if (keyCode == kKeyEnter) {
        mCboArrowKey = 0;
        const std::string text = cboInput.text();
        if (IsCol(col, Item::Himoku)) {
            if (!text.empty()) {
                mInputText = text;
                const HimokuCand* found = nullptr;
                for (const HimokuCand& c : mHimokuCand)
                    if (rt::Trim(c.name) == text) {
                        found = &c;
                        break;
                    }
                if (found != nullptr) {
                    const HimokuCand c = *found;
                    TekiyouNotifySub(c.name, c.kind, c.code1, c.code2, c.code3, c.unit, c.pack,
                                     c.days);
                    if (shift == 0) {
                        mCboRightKey = -1;
                        cboInput.setVisible(false);
                        const int16_t side = GetLineInOut(CurrentRowLine());
                        grdSuitou.setCol(side == 0 ? ColOf(Item::Syunyu) : ColOf(Item::Sisyutu));
                    } else if (shift == 2) {
                        NextEditCell(grdSuitou.col(), grdSuitou.row());
                    }
                } else if (!AskHimokuToroku(2)) {
                    mInputText.clear();
                    grdSuitou.setTextMatrix(row, col, "");
                    cboInput.setText("");
                    if (cboInput.effectivelyVisible() && cboInput.effectivelyEnabled())
                        cboInput.setFocus();
                }
            } else {
                int16_t syori = 0, flg = 0, c0 = 0, c1 = 0, c2 = 0, pack = 0, days = 0;
                std::string name, tani;
                TekiyouNotify(syori, name, flg, c0, c1, c2, tani, pack, days);
                if (shift != 1) NextEditCell(grdSuitou.col(), grdSuitou.row());
            }
            return;
        }
        if (IsCol(col, Item::Kouza) || IsCol(col, Item::Tani) || IsCol(col, Item::Pack)) {
            std::string name = text;
            int16_t code = 0, zero = 0, opt = 0;
            if (!text.empty()) {
                const std::vector<PickEntry> cache = IsCol(col, Item::Tani)   ? mTaniList
                                                     : IsCol(col, Item::Pack) ? mPackList
                                                     : mListKind == 0 ? accountsOf(mKouzaList)
                                                     : mListKind == 1 ? accountsOf(mAssetList)
                                                                      : cardsOf(mCreditList);
                const PickEntry* e = findByName(cache, text);
                if (e == nullptr) {
                    cboInput.setListIndex(cboInput.listCount() - 1);
                    return;
                }
                code = e->code;
            }
            if (IsCol(col, Item::Kouza)) {
                if (mListKind == 2) {
                    CreditNotify(name, code, zero);
                } else {
                    opt = mListKind;
                    KouzaNotify(name, code, zero, opt);
                }
            } else if (IsCol(col, Item::Tani)) {
                entry::CommitPickedUnit(*this, name);
            } else {
                entry::CommitPickedPack(*this, name, code);
            }
            if (shift != 1) NextEditCell(grdSuitou.col(), grdSuitou.row());
            return;
        }
        if (IsCol(col, Item::Bikou)) {
            std::string remark = text;
            int16_t code = 0, five = 5;
            if (text.empty() || findByName(mBikouList, text) != nullptr) {
                BikouNotify(remark, code, five);
            } else {
                AskBikouToroku(text);
            }
            if (shift != 1) NextEditCell(grdSuitou.col(), grdSuitou.row());
        }
        return;
    }
    entry::LeavePickListByArrow(
        cboInput, keyCode, {mCboLeftKey, mCboRightKey, mKeyMoveFlg}, mInputText,
        [this](int16_t enterShift) {
            int16_t enter = kKeyEnter;
            cboInput_KeyDown(enter, enterShift);
        },
        [this] { PrevEditCell(grdSuitou.col(), grdSuitou.row()); });
}

void frmSuitouG::AskBikouToroku(const std::string& text) {
    mCboClickOff = -1;
    const int16_t answer =
        shell::FncMsgBox("よく使う備考は登録しておくと便利です。登録しますか？", 4, "");
    mCboClickOff = 0;
    cboInput.setEnabled(false);
    cboInput.setText(text);
    cboInput.setEnabled(true);
    std::string remark = text;
    int16_t code = 0, five = 5;
    if (answer == 6 && suitouHooks().addBikou(mInputText) > 0) {
        mBikouList = suitouHooks().bikouList();
        remark = cboInput.text();
    }
    BikouNotify(remark, code, five);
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
        int16_t enter = kKeyEnter;
        cboInput_KeyDown(enter, 2);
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
