// The sibling list: loading an entry into the edit frame or picking it, and
// the frame "表示位置の並び替え" that moves entries and stores their order.
#include "categories/CHimoku.h"
#include "categories/Himoku3.h"
#include "platform/base/Bytes.h"

namespace categories {

// With mEditMode at 1 a click loads the entry into the edit frame. Otherwise the click is the
// user's pick: it goes to the listeners and the window hides.
void Himoku3::lstEdit_Click() {
    const int at = lstEdit.listIndex();
    if (at < 0) return;
    forms::TreeNode* node = treTekiyou.node(lstEdit.itemData(at));
    if (node == nullptr) return;
    const NodeCodes c = KeyToCodes(node->key());
    ReadHimokuByCodes(mKind, c.level, c.code1, c.code2, c.code3, mRec);
    if (data::gBtrStat == btr::kOk) {
        // The selection is dropped first, so a unit that is not in the list leaves the box without
        // one. The packaging below is handled the same way, but matched by its number in the item
        // data instead of its text.
        cboTani.setListIndex(-1);
        const std::string unit = HimokuUnit(mRec);
        for (int i = 1; i < cboTani.listCount(); ++i) {
            if (rt::Trim(cboTani.list(i)) == unit) {
                cboTani.setListIndex(i);
                break;
            }
        }
        cboPack.setListIndex(-1);
        for (int i = 0; i < cboPack.listCount(); ++i) {
            if (cboPack.itemData(i) == mRec.pack) {
                cboPack.setListIndex(i);
                break;
            }
        }
    }
    std::string tani = cboTani.listIndex() >= 0 ? cboTani.list(cboTani.listIndex()) : "";
    int16_t pack =
        cboPack.listIndex() >= 0 ? static_cast<int16_t>(cboPack.itemData(cboPack.listIndex())) : 0;
    txtPullDays.setText(std::to_string(mRec.days));
    txtYomi.setText(HimokuYomi(mRec));
    if (mEditMode == 1) {
        // All three buttons are enabled first and then restricted, so nothing is left over from
        // the entry clicked before. Transfer entries allow no edit; a protected one still allows
        // an add beside it.
        for (int16_t i = 0; i < 3; ++i) cmdEdit(i).setEnabled(true);
        if (mRec.kind == kKindTransfer) {
            for (int16_t i = 0; i < 3; ++i) cmdEdit(i).setEnabled(false);
        } else if (mRec.protect == kProtectFixed) {
            cmdEdit(2).setEnabled(false);
            cmdEdit(1).setEnabled(false);
        }
        txtTekiyou.setText(rt::Trim(lstEdit.list(at)));
        if (visible() && txtTekiyou.effectivelyVisible() && txtTekiyou.effectivelyEnabled())
            txtTekiyou.setFocus();
        return;
    }
    int16_t syori = kSyoriPicked;
    std::string message = node->text();
    int16_t kind = mKind;
    int16_t code1 = c.code1, code2 = c.code2, code3 = c.code3;
    int16_t days = mRec.days;
    gHimokuNotify->Notify(mFormKey, syori, message, kind, code1, code2, code3, tani, pack, days);
    hide();
}

// Text and item data have to move together: storeOrder finds the category by the node index in the
// item data, not by the name shown.
void Himoku3::swapListEntries(int a, int b) {
    const std::string textA = lstEdit.list(a);
    const int32_t dataA = lstEdit.itemData(a);
    lstEdit.setList(a, lstEdit.list(b));
    lstEdit.setItemData(a, lstEdit.itemData(b));
    lstEdit.setList(b, textA);
    lstEdit.setItemData(b, dataA);
}

// Index 1 moves the selected entry down, 2 moves it up and 0 stores the order. The moves change
// just the list; the file stays as it is until the order is stored. The selection follows the
// entry, so repeated clicks carry it further.
void Himoku3::cmdSort_Click(int16_t index) {
    const int p = lstEdit.listIndex();
    if (p < 0) return;
    if (index == 1) {
        if (p >= lstEdit.listCount() - 1) return;
        swapListEntries(p, p + 1);
        lstEdit.setListIndex(p + 1);
    } else if (index == 2) {
        if (p < 1) return;
        swapListEntries(p, p - 1);
        lstEdit.setListIndex(p - 1);
    } else if (index == 0) {
        storeOrder();
    }
}

// Writes 1, 2, 3, … in list order into the categories shown and reloads
// that part of the tree in the new order. The order is stored whole or not
// at all: siblings half renumbered would share their places.
void Himoku3::storeOrder() {
    // Stays -1 when no entry leads to a node; then nothing is reloaded and no notice goes out.
    int16_t lastLevel = -1;
    int16_t kindOfEntries = mKind;
    const bool own = !btr::inTransaction();
    bool stored = !own || btr::beginTransaction() == btr::kOk;
    for (int i = 0; stored && i < lstEdit.listCount(); ++i) {
        if (lstEdit.itemData(i) == 0) continue;
        forms::TreeNode* node = treTekiyou.node(lstEdit.itemData(i));
        if (node == nullptr) continue;
        const NodeCodes c = KeyToCodes(node->key());
        lastLevel = c.level;
        kindOfEntries = c.kind;
        HimokuRec rec;
        ReadHimokuByCodes(c.kind, c.level, c.code1, c.code2, c.code3, rec);
        if (data::gBtrStat != btr::kOk) continue;
        // The place counts even when an entry before it was skipped: the third entry gets 3 in any
        // case.
        rec.order = static_cast<int16_t>(i + 1);
        // The access layer has told of a failed write.
        stored = !UpdateHimoku(rec).failed();
    }
    if (own) {
        if (stored) {
            stored = btr::endTransaction() == btr::kOk;
        } else if (btr::inTransaction()) {
            btr::abortTransaction();
        }
    }
    if (lastLevel == 0) {
        treTekiyou.clear();
        // Cleared together with the tree, whose nodes no longer exist. ReadList adds the root
        // again and points mParentNode to it.
        mParentNode = nullptr;
        int16_t n = 0;
        ReadList(0, "", n, 1);
        SetSiblingList(mParentNode);
    } else if (lastLevel > 0 && mParentNode != nullptr) {
        while (mParentNode->childCount() > 0) treTekiyou.remove(mParentNode->child());
        // The old children had to go first, since ReadList adds nodes under the same keys. Reading
        // from the file also brings back the stored order when the transaction was aborted.
        int16_t n = 0;
        ReadList(lastLevel, mParentNode->key(), n, 1);
        if (n > 0 && mParentNode != nullptr) SetSiblingList(mParentNode->child());
    }
    if (mParentNode != nullptr) treTekiyou.setExpanded(mParentNode, true);
    if (lastLevel != 0) return;
    // Opening the root listed its 費目; the stored order leaves the list empty.
    SetSiblingList(mParentNode);
    // The notice is about a whole kind, so it carries no name, unit, packaging or days.
    int16_t syori = kSyoriReordered;
    std::string message;
    int16_t kind = kindOfEntries;
    int16_t code1 = 999, code2 = 0, code3 = 0;
    std::string tani;
    int16_t pack = 0, days = 0;
    gHimokuNotify->Notify(mFormKey, syori, message, kind, code1, code2, code3, tani, pack, days);
}

}  // namespace categories
