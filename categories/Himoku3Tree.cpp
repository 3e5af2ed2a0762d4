// The category tree: loading one level at a time (always one level ahead of
// what shows, so branch signs and images are right), navigation, the sibling
// list and picking.
#include <algorithm>

#include "categories/CHimoku.h"
#include "categories/Himoku3.h"
#include "platform/base/Bytes.h"
#include "shell/basSort.h"

namespace categories {

namespace {

// Reads the digits in [from, to) and stops at the first other character; an empty range gives 0.
// The limit is tested after each digit, so value cannot overflow however long the key is.
int16_t digitsOf(const std::string& key, std::size_t from, std::size_t to) {
    int32_t value = 0;
    for (std::size_t i = from; i < to && i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') break;
        value = value * 10 + (key[i] - '0');
        if (value > 32767) return 32767;
    }
    return static_cast<int16_t>(value);
}

// One record of the level being loaded, held until the scan is over and the level can be sorted.
struct Collected {
    int16_t key = 0;  // the sort key: the display order, or the scan position
    std::string nodeKey;
    std::string text;
};

// Takes out blanks inside the text as well as at its ends; full-width blanks stay.
std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

// The reverse of CodesToKey. "a112b3c4" gives kind 1, code1 12, code2 3, code3 4 and level 2;
// without the c part the level is 1, without b and c it is 0. The root keeps the default codes,
// and callers recognise it by a level below 0.
NodeCodes KeyToCodes(const std::string& key) {
    NodeCodes c;
    if (key.size() < 2) return c;  // the root "a"
    // The kind is a single digit and code1 follows without a separator. A kind of two digits would
    // have its second digit read as part of code1.
    c.kind = static_cast<int16_t>(key[1] - '0');
    const std::size_t b = key.find('b');
    const std::size_t cc = key.find('c');
    c.code1 = digitsOf(key, 2, b == std::string::npos ? key.size() : b);
    c.level = 0;
    if (b != std::string::npos) {
        c.code2 = digitsOf(key, b + 1, cc == std::string::npos ? key.size() : cc);
        c.level = 1;
    }
    if (cc != std::string::npos) {
        c.code3 = digitsOf(key, cc + 1, key.size());
        c.level = 2;
    }
    return c;
}

// Codes below the given level are left out, so the letters in a key tell its level. These keys are
// how nodes are found again after their indexes have changed.
std::string CodesToKey(int16_t kind, int16_t level, int16_t code1, int16_t code2, int16_t code3) {
    std::string key = "a" + std::to_string(kind) + std::to_string(code1);
    if (level >= 1) key += "b" + std::to_string(code2);
    if (level >= 2) key += "c" + std::to_string(code3);
    return key;
}

// ---- Loading ---------------------------------------------------------------------

void Himoku3::ReadList(int16_t pOpt, const std::string& pNodeKey, int16_t& pCount, int16_t pLevel) {
    gHimokuKey.clear();
    HimokuRec want;
    want.kind = mKind;
    want.level = pOpt;
    // The top level brings its own root node, so the tree has to be empty before this call.
    if (pOpt == 0) {
        treTekiyou.add(nullptr, forms::kTvwLast, "a", "費目", kImageClosed, kImageOpen);
        mParentNode = treTekiyou.node("a");
        SetHimokuKey(1, want);
    } else {
        const NodeCodes parent = KeyToCodes(pNodeKey);
        want.code1 = parent.code1;
        want.code2 = parent.code2;
        SetHimokuKey(pOpt == 1 ? 2 : 3, want);
    }
    // The whole level is read before the tree changes: adding a node reads
    // the file again and moves its position.
    std::vector<Collected> level;
    HimokuRec rec;
    for (ReadEqHimoku(rec); data::gBtrStat == btr::kOk; ReadNxtHimoku(rec)) {
        if (rec.kind != mKind || rec.level != pOpt) break;
        if (pOpt >= 1 && rec.code1 != want.code1) break;
        if (pOpt == 2 && rec.code2 != want.code2) break;
        Collected c;
        // A record without a stored order is sorted by its place in the scan: the third one read
        // gets 3.
        c.key = rec.order != 0 ? rec.order : static_cast<int16_t>(level.size() + 1);
        c.nodeKey = pOpt == 0   ? CodesToKey(mKind, 0, rec.code1, 0, 0)
                    : pOpt == 1 ? pNodeKey + "b" + std::to_string(rec.code2)
                                : pNodeKey + "c" + std::to_string(rec.code3);
        c.text = HimokuNameRaw(rec);
        level.push_back(std::move(c));
    }
    // The sort takes the first and last position, so an empty level is left out; its last position
    // would be -1.
    if (!level.empty()) shell::SortIntRec(level, 0, static_cast<int16_t>(level.size() - 1));

    const std::string parentKey = pOpt == 0 ? std::string("a") : pNodeKey;
    forms::TreeNode* last = nullptr;
    for (const Collected& c : level) {
        // The lowest level has nothing below it and starts as a leaf. The others start as closed,
        // and become leaves when the look ahead finds no children.
        last = treTekiyou.add(parentKey, forms::kTvwChild, c.nodeKey, c.text,
                              pOpt == 2 ? kImageLeaf : kImageClosed, kImageOpen);
        int16_t n = 0;
        if (pOpt == 0) {
            ReadList(1, c.nodeKey, n, 2);
        } else if (pOpt == 1 && pLevel == 1) {
            ReadList(2, c.nodeKey, n, 2);
        } else {
            // Not looked at any deeper, so the closed image stands until loadGrandchildren checks
            // this node.
            continue;
        }
        if (n == 0) last->setImage(kImageLeaf);
    }
    if (pLevel == 1 && pOpt >= 1 && last != nullptr) treTekiyou.ensureVisible(last);
    pCount = static_cast<int16_t>(level.size());
}

// Loads the children of a node that has none yet; image 3 when there are none.
void Himoku3::loadChildren(forms::TreeNode* node, int16_t pLevel) {
    const NodeCodes c = KeyToCodes(node->key());
    if (c.level < 0 || c.level >= 2) return;  // the kind switch loads the root's
    int16_t n = 0;
    ReadList(static_cast<int16_t>(c.level + 1), node->key(), n, pLevel);
    if (n == 0) node->setImage(kImageLeaf);
}

// Looks one level further ahead under every child. Children whose own
// children are loaded already are left alone: loading them again would add
// keys the tree holds.
void Himoku3::loadGrandchildren(forms::TreeNode* node) {
    const std::vector<forms::TreeNode*> children = node->children();
    for (forms::TreeNode* child : children) {
        if (child->childCount() == 0) loadChildren(child, 2);
    }
}

bool Himoku3::isUchiwake2(const forms::TreeNode* node) const {
    return node != nullptr && KeyToCodes(node->key()).level == 2;
}

// Compares the parents by their text, so two branches of the same name count as one. If one of the
// parents is missing the answer is true, if both are missing it is false.
bool Himoku3::parentTextDiffers(const forms::TreeNode* node) const {
    const forms::TreeNode* parent = node->parent();
    const forms::TreeNode* currentParent = mParentNode ? mParentNode->parent() : nullptr;
    if (parent == nullptr || currentParent == nullptr) return parent != currentParent;
    return parent->text() != currentParent->text();
}

// ---- Tree events -------------------------------------------------------------------

void Himoku3::treTekiyou_Expand(forms::TreeNode* node) {
    lblTekiyou.setCaption("");
    if (node->childCount() == 0) {
        // The first child serves as the sign whether the look ahead was made. loadGrandchildren
        // passes over children that are loaded already.
        loadChildren(node, 1);
    } else if (node->child()->childCount() == 0) {
        loadGrandchildren(node);
    }
    if (node->childCount() > 0) {
        node->setImage(kImageOpen);
        SetSiblingList(node->child());
    } else if (isUchiwake2(node) && parentTextDiffers(node)) {
        SetSiblingList(node);
    } else if (mEditMode == 1) {
        SetSiblingList(nullptr);
    } else {
        SetSiblingList(node);
    }
    treTekiyou.setSelectedItem(node);
    // Set after the list is chosen, because parentTextDiffers compares with the node that was
    // current before.
    mParentNode = node;
    setEditLocation(node);
}

// Closing the root leaves mParentNode null, which the edit buttons and closingSteps test for.
void Himoku3::treTekiyou_Collapse(forms::TreeNode* node) {
    node->setImage(kImageClosed);
    mParentNode = node->parent();
}

// The node click brings no coordinates, so the position is kept here for ChkIconHit. The flag
// tells treTekiyou_NodeClick that the mouse was pressed.
void Himoku3::treTekiyou_MouseDown(int16_t /*button*/, int16_t /*shift*/, float x, float y) {
    mMouseDown = 1;
    mMouseX = x;
    mMouseY = y;
}

// Whether the last mouse click landed on a node's indent, expander or image
// (1) or on its text (0); off any node the previous answer stands.
void Himoku3::ChkIconHit() {
    if (treTekiyou.hitTest(mMouseX, mMouseY) == nullptr) return;
    mIconHit = treTekiyou.hitPart(mMouseX, mMouseY) == forms::kHitText ? 0 : 1;
}

// In pick mode a click on the text picks the node, while a click on its icon area opens or closes
// it. In edit mode both serve to choose where to edit. A node click without a mouse press before
// it is ignored.
void Himoku3::treTekiyou_NodeClick(forms::TreeNode* node) {
    forms::Screen().mousePointer = 0;
    if (mMouseDown == 0) return;
    ChkIconHit();
    if (mIconHit == 1 || mEditMode == 1) {
        if (mKind == kKindTransfer) {
            for (int16_t i = 0; i < 3; ++i) cmdEdit(i).setEnabled(false);
        }
        if (mIconHit == 1) {
            if (node->key() == "a") {
                // Reloads the kind; the clicked node is gone afterwards.
                cmdCloseTree_Click();
                lblTekiyou.setCaption("(費目)");
                return;
            }
            clickIconArea(node);
        } else if (isUchiwake2(node)) {
            SetSiblingList(node);
            mParentNode = node->parent();
        } else {
            SetSiblingList(node->child());
            mParentNode = node;
        }
        setEditLocation(node);
    }
    if (mEditMode == 0 && mIconHit == 0 && mHensyu != 2) pickNode(node);
}

void Himoku3::clickIconArea(forms::TreeNode* node) {
    if (node->expanded()) {
        treTekiyou.setExpanded(node, false);
        node->setImage(node->childCount() > 0 ? kImageClosed : kImageLeaf);
        SetSiblingList(node->child());
        // Set after the closing, because treTekiyou_Collapse puts the node's parent here.
        mParentNode = node;
        return;
    }
    clickClosedNode(node);
}

// Opens the node as far as needed and lists its children. If it turns out to have none, the edit
// fields are emptied and the list shows its siblings.
void Himoku3::clickClosedNode(forms::TreeNode* node) {
    if (node->childCount() == 0) {
        loadChildren(node, 1);
    } else {
        treTekiyou.setExpanded(node, true);
        // Called even after the node was opened: treTekiyou_Expand looks at the first child alone,
        // while here the other children are checked as well.
        loadGrandchildren(node);
    }
    if (node->childCount() > 0) {
        SetSiblingList(node->child());
        mParentNode = node;
    } else if (isUchiwake2(node) && parentTextDiffers(node)) {
        clearEditFields();
        SetSiblingList(node);
        mParentNode = node->parent();
    } else {
        clearEditFields();
        if (mEditMode == 1) {
            // The list stays empty and the node becomes the parent, so an add creates its first
            // child.
            mParentNode = node;
        } else {
            SetSiblingList(node);
            mParentNode = node->parent();
        }
    }
}

void Himoku3::clearEditFields() {
    lstEdit.clear();
    txtTekiyou.setText("");
    txtYomi.setText("");
    cboTani.setListIndex(-1);
    cboPack.setListIndex(-1);
}

// The caption shows where a new entry would go, without the root's name. For the path "費目-食費" it
// is "食費-(内訳)". For "費目-食費-外食-昼" the 内訳２ itself is taken off, which gives "食費-外食-(内訳2)".
void Himoku3::setEditLocation(forms::TreeNode* node) {
    if (node->key() == "a") {
        lblTekiyou.setCaption("(費目)");
        return;
    }
    std::string path = withoutBlanks(treTekiyou.fullPath(node));
    const std::string rootPrefix = "費目-";
    if (path.rfind(rootPrefix, 0) == 0) path.erase(0, rootPrefix.size());
    if (isUchiwake2(node)) {
        // The path lost its blanks, so the name is matched without them too.
        const std::string own = "-" + withoutBlanks(rt::Trim(node->text()));
        // Searched from the end, so that a parent of the same name earlier in the path is kept.
        const std::size_t at = path.rfind(own);
        if (at != std::string::npos) path.erase(at, own.size());
    }
    const bool hasB = node->key().find('b') != std::string::npos;
    lblTekiyou.setCaption(path + (hasB ? "-(内訳2)" : "-(内訳)"));
}

// ---- The sibling list ---------------------------------------------------------------

void Himoku3::SetSiblingList(forms::TreeNode* node) {
    cmdEdit(1).setEnabled(false);
    cmdEdit(2).setEnabled(false);
    lstEdit.clear();
    if (node != nullptr) {
        forms::TreeNode* first = node->firstSibling();
        if (first != nullptr && first->index() != 1) {
            for (forms::TreeNode* n = first; n != nullptr; n = n->next()) {
                lstEdit.addItem(n->text());
                lstEdit.setItemData(lstEdit.newIndex(), n->index());
            }
        }
    }
    if (lstEdit.listCount() == 0) {
        // The first entry added to an empty list then gets order 1.
        mLastOrder = 0;
        return;
    }
    const int lastAt = lstEdit.listCount() - 1;
    forms::TreeNode* lastNode = treTekiyou.node(lstEdit.itemData(lastAt));
    const NodeCodes c = KeyToCodes(lastNode ? lastNode->key() : std::string());
    // Overwrites mRec with the last entry, so callers that need another record there have to read
    // it again. Its order is the base for the next add; if it cannot be read, the number of
    // entries takes its place.
    ReadHimokuByCodes(mKind, c.level, c.code1, c.code2, c.code3, mRec);
    mLastOrder =
        data::gBtrStat == btr::kOk ? mRec.order : static_cast<int16_t>(lstEdit.listCount());
}

// ---- Picking --------------------------------------------------------------------------

void Himoku3::pickNode(forms::TreeNode* node) {
    const NodeCodes c = KeyToCodes(node->key());
    if (c.level < 0) return;
    ReadHimokuByCodes(mKind, c.level, c.code1, c.code2, c.code3, mRec);
    int16_t syori = kSyoriPicked;
    std::string message = node->text();
    int16_t kind = mKind;
    int16_t code1 = c.code1, code2 = c.code2, code3 = c.code3;
    std::string tani = HimokuUnitRaw(mRec);
    int16_t pack = mRec.pack;
    int16_t days = mRec.days;
    mParentNode = c.level == 2 ? node->parent() : node;
    gHimokuNotify->Notify(mFormKey, syori, message, kind, code1, code2, code3, tani, pack, days);
    // The button comes up on a hidden window, which never hears it.
    mMouseDown = 0;
    hide();
}

// ---- Copying another tree -----------------------------------------------------------

void Himoku3::SubSetTreTekiyou(forms::TreeView& pTreTekiyou, int16_t pOptIdx) {
    if (pOptIdx < 0 || pOptIdx > 2) return;
    opt(pOptIdx).setValue(true);
    for (int i = 1; i <= pTreTekiyou.count(); ++i) {
        forms::TreeNode* theirs = pTreTekiyou.node(i);
        forms::TreeNode* ours = treTekiyou.node(i);
        if (theirs != nullptr && ours != nullptr && theirs->expanded())
            treTekiyou.setExpanded(ours, true);
    }
    const forms::TreeNode* selected = pTreTekiyou.selectedItem();
    if (selected == nullptr) return;
    // Starts at 2 because node 1 is the root; a selected root is not carried over.
    for (int i = 2; i <= pTreTekiyou.count(); ++i) {
        forms::TreeNode* theirs = pTreTekiyou.node(i);
        if (theirs == nullptr || theirs->key() != selected->key()) continue;
        if (forms::TreeNode* ours = treTekiyou.node(i)) treTekiyou.setSelectedItem(ours);
        return;
    }
}

}  // namespace categories
