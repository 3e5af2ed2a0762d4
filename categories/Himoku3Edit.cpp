// Adding, replacing and deleting categories in the edit frame, the in-use
// check against the open fiscal year's cash ledger, the unit and packaging
// pickers and the input boxes.
#include <algorithm>

#include "categories/CHimoku.h"
#include "categories/Himoku3.h"
#include "categories/cTani.h"
#include "categories/tani_frm.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "shell/ShellHooks.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace categories {

namespace {

constexpr const char* kMsgTransferFixed = "口座入出の項目は追加、削除できません";
constexpr const char* kMsgCardItem = "クレジット支払は削除､変更できません";
constexpr const char* kMsgSameName = "すでに同じ名前の費目が登録されています";
constexpr const char* kMsgNoReplace = "この費目は変更できません";
constexpr const char* kMsgNoDelete = "この費目は削除できません";
constexpr const char* kMsgNotAdded = "費目を登録できませんでした";
constexpr const char* kMsgNotDeleted = "費目を削除できませんでした";
constexpr const char* kMsgCodesFull = "これ以上費目を登録できません";

const char* const kInUseQuestions[3] = {
    "この費目またはこの費目に含まれる内訳はすでに出納帳で使われています。削除してよろしいですか？",
    "この内訳またはこの内訳に含まれる内訳２はすでに出納帳で使われています。削除してよろしいですか"
    "？",
    "この内訳２はすでに出納帳で使われています。削除してよろしいですか？",
};

int16_t box(const std::string& prompt, int32_t style) {
    return shell::FncMsgBox(prompt, style, "");
}

// A whole number of days from the box: leading digits, at most 999.
int16_t daysOf(const std::string& text) {
    // "12a3" gives 12 and a blank box 0. "1000" is cut to 999, and the cut after each digit keeps
    // a long row of digits from overflowing v.
    int32_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') break;
        v = std::min(v * 10 + (ch - '0'), 999);
    }
    return static_cast<int16_t>(v);
}

}  // namespace

// ---- The buttons -----------------------------------------------------------------

void Himoku3::cmdEdit_Click(int16_t index) {
    if (rt::Trim(txtTekiyou.text()).empty() || mParentNode == nullptr) return;
    EditTarget target;
    if (!selectTarget(index, target)) return;
    mLevel = target.level;
    // Copied before the edit, since a delete can move mParentNode.
    const std::string parentText = mParentNode->text();
    if (mKind == kKindTransfer) {
        // Replace and delete protect the card's own item, so its name is the
        // one to look up; an add has only its parent's.
        const std::string cardSource = index == 0 ? parentText : lstEdit.list(target.listIndex);
        if (!passesTransferRules(target, cardSource)) return;
    }
    switch (index) {
        case 0:
            if (!addCategory(target, parentText)) return;
            break;
        case 1:
            if (!replaceCategory(target, parentText)) return;
            break;
        case 2:
            if (!deleteCategory(target, parentText)) return;
            break;
        default:
            return;
    }
    closingSteps();
}

// Fills in the level and codes to work on. An add with nothing selected goes one level below
// mParentNode: under the key "a112b3" that is level 2 with code1 12 and code2 3. Otherwise the
// selected entry decides, through the node index in its item data.
bool Himoku3::selectTarget(int16_t index, EditTarget& target) {
    const int selected = lstEdit.listIndex();
    if (index == 0 && selected < 0) {
        const NodeCodes parent = KeyToCodes(mParentNode->key());
        if (parent.level == 2) return false;
        target.level = static_cast<int16_t>(parent.level + 1);
        target.code1 = parent.code1;
        target.code2 = parent.code2;
        return true;
    }
    if (selected < 0) return false;
    forms::TreeNode* node = treTekiyou.node(lstEdit.itemData(selected));
    if (node == nullptr) return false;
    const NodeCodes entry = KeyToCodes(node->key());
    target.level = entry.level;
    target.code1 = entry.code1;
    target.code2 = entry.code2;
    target.code3 = entry.code3;
    target.listIndex = selected;
    if (index == 0) {
        // A sibling of the entry: its own code is found anew.
        if (target.level == 0) target.code1 = 0;
        if (target.level == 1) target.code2 = 0;
        if (target.level == 2) target.code3 = 0;
    }
    return true;
}

// Called for kKindTransfer, whose entries are fixed except those at kLevelUchiwake under
// kCreditPaymentCode. There the text before 支払 is looked up as a card name, "ABC" for "ABC支払", and
// a hit refuses the edit too.
bool Himoku3::passesTransferRules(const EditTarget& target, const std::string& cardSource) {
    if (!(target.code1 == kCreditPaymentCode && target.level == kLevelUchiwake)) {
        box(kMsgTransferFixed, 0);
        return false;
    }
    const std::size_t cut = cardSource.find("支払");
    if (cut == std::string::npos) return true;  // no card name in it
    shell::StrToBytes(cardSource.substr(0, cut),
                      rt::Field(data::gCreditBlk.KeyBuf.data(), btr::KeyBuf::kKeyBytes), 20);
    data::gCreditBlk.KeyNo = 1;
    data::ReadEqCredit();
    if (data::gBtrStat == btr::kOk) {
        box(kMsgCardItem, 0);
        return false;
    }
    return true;
}

// ---- Add -------------------------------------------------------------------------------

// The highest code among the target's siblings plus 1 (1 when it has none).
// Reading the last record at or below the parent would give the code of the
// sibling inserted last, which need not be the highest.
bool Himoku3::findNewCode(EditTarget& target) {
    // The index follows the level, so siblings come one after the other and the first record
    // outside the group ends the scan. Siblings 1, 5 and 3 give 6; the gaps at 2 and 4 are not
    // filled.
    const HimokuRec want = HimokuKeyRec(mKind, target.level, target.code1, target.code2, 0);
    SetHimokuKey(target.level == 0 ? 1 : target.level == 1 ? 2 : 3, want);
    int32_t highest = 0;
    HimokuRec rec;
    for (ReadEqHimoku(rec); data::gBtrStat == btr::kOk; ReadNxtHimoku(rec)) {
        if (rec.kind != mKind || rec.level != target.level) break;
        if (target.level >= 1 && rec.code1 != target.code1) break;
        if (target.level == 2 && rec.code2 != target.code2) break;
        const int16_t code = target.level == 0   ? rec.code1
                             : target.level == 1 ? rec.code2
                                                 : rec.code3;
        highest = std::max<int32_t>(highest, code);
    }
    // Codes are int16_t, so one more than 32767 would not fit.
    if (highest >= 32767) {
        box(kMsgCodesFull, 0);
        return false;
    }
    const auto next = static_cast<int16_t>(highest + 1);
    if (target.level == 0) target.code1 = next;
    if (target.level == 1) target.code2 = next;
    if (target.level == 2) target.code3 = next;
    return true;
}

// Fills in what the user can type or choose and leaves codes, order and protect alone. An add has
// to set those itself, while a replace keeps the codes and protect it has read.
void Himoku3::fillRecFromInputs() {
    shell::StrToBytes(rt::Trim(txtTekiyou.text()), rt::Field(mRec.name), kHimokuNameLen);
    shell::StrToBytes(rt::Trim(txtYomi.text()), rt::Field(mRec.yomi), kHimokuYomiLen);
    shell::StrToBytes(rt::Trim(cboTani.text()), rt::Field(mRec.unit), kHimokuUnitLen);
    mRec.pack = cboPack.listIndex() >= 0
                    ? static_cast<int16_t>(cboPack.itemData(cboPack.listIndex()))
                    : int16_t{0};
    mRec.days = pullDaysValue();
}

int16_t Himoku3::pullDaysValue() const {
    return daysOf(txtPullDays.text());
}

// False when the add stopped before anything changed.
bool Himoku3::addCategory(const EditTarget& found, const std::string& parentText) {
    // A copy, because findNewCode writes the new code into it; the tree key and the notice need
    // that code.
    EditTarget target = found;
    if (!findNewCode(target)) return false;
    // The duplicate check goes by kind, level and name, with the codes left at 0. The name is
    // trimmed and limited as in fillRecFromInputs, so it is compared in the form it would be
    // stored in.
    HimokuRec byName = HimokuKeyRec(mKind, target.level, 0, 0, 0);
    shell::StrToBytes(rt::Trim(txtTekiyou.text()), rt::Field(byName.name), kHimokuNameLen);
    SetHimokuKey(5, byName);
    HimokuRec other;
    ReadEqHimoku(other);
    if (data::gBtrStat != btr::kKeyNotFound && data::gBtrStat != btr::kEndOfFile) {
        box(kMsgSameName, 0);
        return false;
    }
    mRec = HimokuKeyRec(mKind, target.level, target.code1, target.code2, target.code3);
    fillRecFromInputs();
    // The new entry goes behind the last one listed, whose order SetSiblingList left in
    // mLastOrder: 7 becomes 8. A failed write takes the step back.
    mLastOrder = static_cast<int16_t>(mLastOrder + 1);
    mRec.order = mLastOrder;
    mRec.protect = kProtectNone;
    SetHimokuKey(2, mRec);
    const data::ErrorBoxWatch boxes;
    if (WriteHimoku(mRec).failed()) {
        // Nothing was written; the user hears of it once instead of silence,
        // and the typed name stays for another try.
        if (!boxes.told()) box(kMsgNotAdded, 0);
        mLastOrder = static_cast<int16_t>(mLastOrder - 1);
        return false;
    }
    const std::string key =
        CodesToKey(mKind, target.level, target.code1, target.code2, target.code3);
    const std::string name = rt::Trim(txtTekiyou.text());
    forms::TreeNode* parent = target.level == 0 ? treTekiyou.node("a") : mParentNode;
    forms::TreeNode* added =
        treTekiyou.add(parent, forms::kTvwChild, key, name, kImageLeaf, kImageOpen);
    if (added != nullptr) {
        // A parent that is not open may still show the leaf image; now that it has a child it gets
        // the closed one. An open parent's list is extended, with the new node's index as item
        // data, by which lstEdit_Click finds the node.
        if (!parent->expanded()) {
            mParentNode->setImage(kImageClosed);
        } else {
            lstEdit.addItem(name);
            lstEdit.setItemData(lstEdit.newIndex(), added->index());
        }
    }
    notifyEdit(kSyoriAdded, parentText, target);
    return true;
}

// ---- Replace ----------------------------------------------------------------------------

// False when the replace was refused: the user's inputs stay for another try.
bool Himoku3::replaceCategory(const EditTarget& target, const std::string& parentText) {
    // Read anew, because mRec may hold another entry: SetSiblingList, for one, reads the last
    // sibling into it.
    ReadHimokuByCodes(mKind, target.level, target.code1, target.code2, target.code3, mRec);
    if (data::gBtrStat != btr::kOk) return true;
    if (mRec.protect == kProtectFixed) {
        box(kMsgNoReplace, 0);
        return false;
    }
    fillRecFromInputs();
    // The order is taken from the place in the list: the third entry has index 2 and gets 3.
    mRec.order = static_cast<int16_t>(target.listIndex + 1);
    if (UpdateHimoku(mRec).failed()) return false;
    const std::string name = rt::Trim(txtTekiyou.text());
    if (forms::TreeNode* node = treTekiyou.node(lstEdit.itemData(target.listIndex)))
        node->setText(name);
    lstEdit.setList(target.listIndex, name);
    notifyEdit(kSyoriChanged, parentText, target);
    return true;
}

// ---- Delete ------------------------------------------------------------------------------

// False when the delete stopped (refused, not confirmed or failed).
bool Himoku3::deleteCategory(const EditTarget& target, const std::string& parentText) {
    // With mHensyu at 2 the ledger is not checked. Otherwise the question comes before the
    // transaction starts, so none of this method's own stays open while the user decides.
    if (mHensyu != 2 &&
        !ChkSuitouUse(mKind, target.level, target.code1, target.code2, target.code3))
        return false;
    ReadHimokuByCodes(mKind, target.level, target.code1, target.code2, target.code3, mRec);
    if (data::gBtrStat == btr::kOk) {
        if (mRec.protect == kProtectFixed) {
            box(kMsgNoDelete, 0);
            return false;
        }
        // The category goes with everything below it or not at all: a 内訳
        // left without its 費目 could never be shown or deleted again.
        const data::ErrorBoxWatch boxes;
        // A transaction is started only when none is running. One that the caller began is neither
        // ended nor aborted here.
        const bool own = !btr::inTransaction();
        bool ok = !own || btr::beginTransaction() == btr::kOk;
        // The order counts. DeleteHimoku takes no argument and works on the record read last, so
        // the category itself goes first; deleteLowerLevels reads other records and moves that
        // position.
        ok = ok && !DeleteHimoku().failed() && deleteLowerLevels(target);
        if (own) {
            if (ok) {
                ok = btr::endTransaction() == btr::kOk;
            } else if (btr::inTransaction()) {
                btr::abortTransaction();
            }
        }
        if (!ok) {
            if (!boxes.told()) box(kMsgNotDeleted, 0);
            return false;
        }
        // The screen changes after the file work has succeeded, so an aborted delete leaves tree
        // and list as they were.
        removeDeletedFromTreeAndList(target);
    }
    notifyEdit(kSyoriDeleted, parentText, target);
    return true;
}

// Takes the entry out of the list and its node (with its branch) out of the
// tree. Node indexes close up on removal, so each remaining entry gets the
// index of its own node again.
void Himoku3::removeDeletedFromTreeAndList(const EditTarget& target) {
    forms::TreeNode* node = treTekiyou.node(lstEdit.itemData(target.listIndex));
    lstEdit.removeItem(target.listIndex);
    // Keys survive the removal, indexes do not: with nodes 5, 6 and 7 listed and 6 removed, the
    // old 7 becomes 6. So the keys are noted first and turned back into indexes afterwards.
    std::vector<std::string> keys;
    for (int i = 0; i < lstEdit.listCount(); ++i) {
        forms::TreeNode* n = treTekiyou.node(lstEdit.itemData(i));
        keys.push_back(n ? n->key() : std::string());
    }
    if (node != nullptr) {
        // With its last entry gone the parent becomes a leaf; the root keeps its image.
        if (target.level != 0 && lstEdit.listCount() == 0 && node->parent() != nullptr)
            node->parent()->setImage(kImageLeaf);
        // Has to come before the removal, or mParentNode would point to a node that no longer
        // exists.
        if (mParentNode == node) mParentNode = node->parent();
        treTekiyou.remove(node);
    }
    for (int i = 0; i < lstEdit.listCount(); ++i) {
        if (forms::TreeNode* n = treTekiyou.node(keys[static_cast<std::size_t>(i)]))
            lstEdit.setItemData(i, n->index());
    }
    cmdEdit(2).setEnabled(false);
}

// Below a 費目 each 内訳 is deleted and then the 内訳２ under it; below a 内訳 just its 内訳２. A 内訳２ has
// nothing below it, so the answer is true at once. False means a delete failed.
bool Himoku3::deleteLowerLevels(const EditTarget& target) {
    auto deleteUchiwake2Of = [this](int16_t code1, int16_t code2) {
        for (;;) {
            // The key is set afresh in each round, because the record that held the position has
            // just been deleted.
            SetHimokuKey(3, HimokuKeyRec(mKind, kLevelUchiwake2, code1, code2, 0));
            ReadEqHimoku(mRec);
            if (data::gBtrStat != btr::kOk) return true;
            if (DeleteHimoku().failed()) return false;
        }
    };
    if (target.level == kLevelUchiwake) return deleteUchiwake2Of(target.code1, target.code2);
    if (target.level != kLevelHimoku) return true;
    for (;;) {
        SetHimokuKey(2, HimokuKeyRec(mKind, kLevelUchiwake, target.code1, 0, 0));
        ReadEqHimoku(mRec);
        if (data::gBtrStat != btr::kOk) return true;
        // Kept aside because mRec is the shared read buffer, which deleteUchiwake2Of overwrites.
        const int16_t code2 = mRec.code2;
        if (DeleteHimoku().failed()) return false;
        if (!deleteUchiwake2Of(target.code1, code2)) return false;
    }
}

// ---- After an edit ---------------------------------------------------------------------

void Himoku3::notifyEdit(int16_t syori, const std::string& parentText, const EditTarget& target) {
    int16_t code = syori;
    std::string message = parentText;
    int16_t kind = mKind;
    int16_t code1 = target.code1, code2 = target.code2, code3 = target.code3;
    std::string tani = rt::Trim(cboTani.text());
    int16_t pack = mRec.pack;
    int16_t days = mRec.days;
    gHimokuNotify->Notify(mFormKey, code, message, kind, code1, code2, code3, tani, pack, days);
}

void Himoku3::closingSteps() {
    if (mParentNode != nullptr && lstEdit.listCount() == 0 && mParentNode->expanded()) {
        // Held in a local, because treTekiyou_Collapse moves mParentNode up to the parent. The
        // sibling list below goes by wherever mParentNode stands by then.
        forms::TreeNode* node = mParentNode;
        if (node->text() != "費目") treTekiyou.setExpanded(node, false);
        treTekiyou.setSelectedItem(node);
    }
    SetSiblingList(mParentNode != nullptr ? mParentNode->child() : nullptr);
    if (cboTani.listCount() > 0) cboTani.setListIndex(0);
    if (cboPack.listCount() > 0) cboPack.setListIndex(0);
    txtTekiyou.setText("");
    txtYomi.setText("");
    // The scroll bar counts down from 999, so this position means 0 days.
    scrPullDays.setValue(999);
    txtPullDays.setText("");
    if (visible() && txtTekiyou.effectivelyVisible() && txtTekiyou.effectivelyEnabled())
        txtTekiyou.setFocus();
}

// ---- In-use check ------------------------------------------------------------------------

// True when the delete may go on. A category counts as used when a line of
// the open fiscal year's cash ledger carries its kind and codes.
bool Himoku3::ChkSuitouUse(int16_t kind, int16_t level, int16_t code1, int16_t code2,
                           int16_t code3) {
    auto& blk = data::gSuitouBlk;
    blk.KeyBuf.clear();
    uint8_t* k = blk.KeyBuf.data();
    k[0] = static_cast<uint8_t>(kind);
    auto put = [](uint8_t* at, int16_t v) { rt::putInt16LE(rt::Field(at, 2), v); };
    if (level == 0) {
        blk.KeyNo = 1;
        put(k + 1, code1);
    } else if (level == 1) {
        blk.KeyNo = 2;
        put(k + 1, code2);
        put(k + 3, code1);
    } else {
        blk.KeyNo = 3;
        put(k + 1, code3);
        put(k + 3, code2);
        put(k + 5, code1);
    }
    data::ReadGeSuitou();
    if (data::gBtrStat != btr::kOk) return true;
    const auto& line = blk.Rec;
    auto get = [&line](std::size_t at) { return rt::getInt16LE(rt::ConstField(&line[at], 2)); };
    // The read returns the first line at or above the key, which may belong to another category,
    // so kind and codes are compared again. In the line they stand as code3, code2, code1 from
    // byte 1.
    bool used = line[0] == kind && get(5) == code1;
    if (level >= 1) used = used && get(3) == code2;
    if (level >= 2) used = used && get(1) == code3;
    if (!used) return true;
    const int at = std::clamp<int>(level, 0, 2);
    return box(kInUseQuestions[at], 4) == 6;
}

// ---- Unit and packaging pickers ---------------------------------------------------------

void Himoku3::cboTani_Click() {
    const int last = cboTani.listCount() - 1;
    const int chosen = cboTani.listIndex();
    if (chosen < 0) return;
    if (chosen != last) {
        mTaniLastIndex = static_cast<int16_t>(chosen);
        return;
    }
    gTaniNotify->Add(*this);
    tani_frm& units = theTaniFrm();
    units.setHensyu(1);
    units.show(forms::kModal);
    // Counted again, since the list may have changed meanwhile. If the box still stands on the
    // last entry, the earlier choice comes back, or none if its index no longer lies before that
    // entry. Neither value is the last entry, so the window does not open again.
    const int lastNow = cboTani.listCount() - 1;
    if (cboTani.listIndex() == lastNow)
        cboTani.setListIndex(mTaniLastIndex < lastNow ? mTaniLastIndex : -1);
    gTaniNotify->Remove(mFormKey);
}

// Works like cboTani_Click for the packaging list. Without a showPackEditor link no window opens,
// but the earlier choice still comes back.
void Himoku3::cboPack_Click() {
    const int last = cboPack.listCount() - 1;
    const int chosen = cboPack.listIndex();
    if (chosen < 0) return;
    if (chosen != last) {
        mPackLastIndex = static_cast<int16_t>(chosen);
        return;
    }
    if (Links().showPackEditor) Links().showPackEditor(*this, "");
    const int lastNow = cboPack.listCount() - 1;
    if (cboPack.listIndex() == lastNow)
        cboPack.setListIndex(mPackLastIndex < lastNow ? mPackLastIndex : -1);
}

// ---- Input boxes --------------------------------------------------------------------------

void Himoku3::txtTekiyou_Change() {
    if (txtTekiyou.text().empty()) {
        txtYomi.setText("");
        return;
    }
    if (mKeyDown == 0) {
        std::string reading;
        shell::AnsiCutB(rt::Trim(txtYomi.text()) + shell::GetImeYomi(txtTekiyou.hWnd()),
                        kHimokuYomiLen, reading);
        txtYomi.setText(reading);
    }
    // One committed word adds its reading once, until the next key comes up.
    mKeyDown = 1;
}

void Himoku3::txtPullDays_KeyPress(int16_t& keyAscii) {
    if (keyAscii == 13) {
        keyAscii = 0;
        return;
    }
    shell::KeyChkDigit(keyAscii);
}

// Keeps the scroll bar in step with the box: 5 days put it at 994, an empty box at 999.
void Himoku3::txtPullDays_Change() {
    if (shell::RefuseUnreadWhole(txtPullDays)) return;
    scrPullDays.setValue(999 - pullDaysValue());
}

// ---- Wizard buttons ------------------------------------------------------------------------

void Himoku3::BtnNavi_Click(int16_t index) {
    const int16_t step = mUMode;
    mUMode = 0;
    unload();
    const int16_t next = index == 0   ? static_cast<int16_t>(step - 1)
                         : index == 1 ? static_cast<int16_t>(step + 1)
                                      : int16_t{99};
    shell::SetNaviMode(next);
}

}  // namespace categories
