// The entry card's category tree: one kind at a time under the top node
// "費目", loaded a level ahead of what shows, opened and closed by clicks left
// of a node's name, and taking over another tree's open and selected nodes.
#include <vector>

#include "categories/basHimoku.h"
#include "entry/frmSuitouDialog.h"
#include "platform/forms/Runtime.h"
#include "shell/basSkinImages.h"
#include "shell/basSort.h"

namespace entry {

namespace {

constexpr int kImageClosed = 1;
constexpr int kImageOpen = 2;
constexpr int kImageLeaf = 3;

struct Entry {
    std::int16_t key = 0;  // display order, or the reading position
    std::string nodeKey;
    std::string text;
};

}  // namespace

void frmSuitouDialog::connectTreeEvents() {
    treTekiyou.MouseDown.connect(
        [this](std::int16_t, std::int16_t, float x, float y) { treTekiyou_MouseDown(x, y); });
    treTekiyou.NodeClick.connect([this](forms::TreeNode* n) { treTekiyou_NodeClick(n); });
    treTekiyou.Expand.connect([this](forms::TreeNode* n) { treTekiyou_Expand(n); });
    treTekiyou.Collapse.connect([](forms::TreeNode* n) { n->setImage(kImageClosed); });
    cmdCloseTree.Click.connect([this] { RebuildTree(); });
    ImageList1.add("closed", {shell::SkinFolder() + "treeclosed.png"});
    ImageList1.add("open", {shell::SkinFolder() + "treeopen.png"});
    ImageList1.add("leaf", {shell::SkinFolder() + "treeleaf.png"});
}

// The kind option's click with the current option: emptied, refilled, the
// top node open.
void frmSuitouDialog::RebuildTree() {
    treTekiyou.clear();
    treTekiyou.setSelectedItem(nullptr);
    mTopNode = nullptr;
    std::int16_t count = 0;
    ReadList(0, "", count, 0);
    if (mTopNode != nullptr && mTopNode->childCount() > 0) treTekiyou.setExpanded(mTopNode, true);
}

void frmSuitouDialog::ReadList(std::int16_t level, const std::string& pNodeKey,
                               std::int16_t& pCount, std::int16_t pLevel) {
    categories::HimokuRec want;
    want.kind = mOpt;
    want.level = level;
    if (level == 0) {
        mTopNode = treTekiyou.add(nullptr, forms::kTvwLast, "a", "費目", kImageClosed, kImageOpen);
        categories::SetHimokuKey(1, want);
    } else {
        const NodeKey parent = SubNodeKeyParse(pNodeKey);
        want.code1 = parent.code1;
        want.code2 = parent.code2;
        categories::SetHimokuKey(level == 1 ? 2 : 3, want);
    }
    // The level is read whole before the tree changes: adding a node reads
    // the category file again and moves its position.
    std::vector<Entry> entries;
    categories::HimokuRec rec;
    for (categories::ReadEqHimoku(rec); data::gBtrStat == 0; categories::ReadNxtHimoku(rec)) {
        if (rec.kind != mOpt || rec.level != level) break;
        if (level >= 1 && rec.code1 != want.code1) break;
        if (level == 2 && rec.code2 != want.code2) break;
        Entry e;
        e.key = rec.order != 0 ? rec.order : static_cast<std::int16_t>(entries.size() + 1);
        e.nodeKey = level == 0   ? "a" + std::to_string(mOpt) + std::to_string(rec.code1)
                    : level == 1 ? pNodeKey + "b" + std::to_string(rec.code2)
                                 : pNodeKey + "c" + std::to_string(rec.code3);
        e.text = categories::HimokuNameRaw(rec);
        entries.push_back(std::move(e));
    }
    data::gBtrStat = 0;
    if (!entries.empty())
        shell::SortIntRec(entries, 0, static_cast<std::int16_t>(entries.size() - 1));

    const std::string parentKey = level == 0 ? std::string("a") : pNodeKey;
    forms::TreeNode* last = nullptr;
    for (const Entry& e : entries) {
        last = treTekiyou.add(parentKey, forms::kTvwChild, e.nodeKey, e.text,
                              level == 2 ? kImageLeaf : kImageClosed, kImageOpen);
        if (last == nullptr) continue;
        std::int16_t n = 0;
        if (level == 0) {
            ReadList(1, e.nodeKey, n, 2);
        } else if (level == 1 && pLevel == 1) {
            ReadList(2, e.nodeKey, n, 2);
        } else {
            continue;
        }
        if (n == 0) last->setImage(kImageLeaf);
    }
    if (pLevel == 1 && level >= 1 && last != nullptr) treTekiyou.ensureVisible(last);
    pCount = static_cast<std::int16_t>(entries.size());
}

// Loads the children of a node that has none yet; picture 3 when it has none.
void frmSuitouDialog::LoadChildren(forms::TreeNode* node, std::int16_t pLevel) {
    const NodeKey k = SubNodeKeyParse(node->key());
    if (k.level < 0 || k.level >= 2) return;
    std::int16_t n = 0;
    ReadList(static_cast<std::int16_t>(k.level + 1), node->key(), n, pLevel);
    if (n == 0) node->setImage(kImageLeaf);
}

void frmSuitouDialog::treTekiyou_MouseDown(float x, float y) {
    // Whether the press was left of the name (expander or picture) is told
    // by where the node is drawn.
    if (treTekiyou.hitTest(x, y) == nullptr) return;
    mClickMode = treTekiyou.hitPart(x, y) == forms::kHitText ? 0 : 1;
}

void frmSuitouDialog::treTekiyou_NodeClick(forms::TreeNode* node) {
    if (node == nullptr) return;
    if (mClickMode == 0) {
        ChooseNode(node);
        return;
    }
    if (node == mTopNode || node->key() == "a") {
        RebuildTree();
        return;
    }
    if (node->expanded()) {
        treTekiyou.setExpanded(node, false);
        node->setImage(node->childCount() > 0 ? kImageClosed : kImageLeaf);
        return;
    }
    if (node->childCount() == 0) {
        LoadChildren(node, 1);
        return;
    }
    treTekiyou.setExpanded(node, true);
    const std::vector<forms::TreeNode*> children = node->children();
    for (forms::TreeNode* child : children)
        if (child->childCount() == 0) LoadChildren(child, 2);
}

void frmSuitouDialog::treTekiyou_Expand(forms::TreeNode* node) {
    if (node->childCount() == 0) {
        LoadChildren(node, 1);
    } else if (node->child()->childCount() == 0) {
        const std::vector<forms::TreeNode*> children = node->children();
        for (forms::TreeNode* child : children)
            if (child->childCount() == 0) LoadChildren(child, 2);
        return;
    }
    if (node->childCount() > 0) node->setImage(kImageOpen);
    treTekiyou.setSelectedItem(node);
}

void frmSuitouDialog::SubSetTreTekiyou(forms::TreeView& pTreTekiyou) {
    // Nodes are matched by key: after a change in the other window the same
    // position may hold another category, and a key the card's tree lacks
    // is passed over.
    for (int i = 1; i <= pTreTekiyou.count(); ++i) {
        const forms::TreeNode* theirs = pTreTekiyou.node(i);
        if (theirs == nullptr || !theirs->expanded()) continue;
        forms::TreeNode* ours = treTekiyou.node(theirs->key());
        if (ours != nullptr && !ours->expanded()) treTekiyou.setExpanded(ours, true);
    }
    const forms::TreeNode* selected = pTreTekiyou.selectedItem();
    forms::TreeNode* target =
        selected != nullptr ? treTekiyou.node(selected->key()) : treTekiyou.node(2);
    if (target != nullptr && target != mTopNode) treTekiyou.setSelectedItem(target);
}

}  // namespace entry
