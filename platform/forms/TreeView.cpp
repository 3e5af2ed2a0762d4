/*
 * Implements a hidden list of pictures and the tree control that can draw from it. The tree leaves
 * structure to its TreeNodes and adds selection, scrolling and events. Rows are positions in
 * visibleNodes(), so topIndex_, hit testing and the arrow keys all count shown nodes, not node
 * indices. Mouse and keyboard input end in userSelect, which raises NodeClick, or setExpanded,
 * which raises Expand or Collapse. selected_ is a plain pointer into the nodes, so whatever
 * destroys nodes must reset it.
 */
#include "platform/forms/TreeView.h"

#include <algorithm>

namespace forms {

namespace {

constexpr std::int16_t kKeyAdd = 107;
constexpr std::int16_t kKeySubtract = 109;

}  // namespace

// ---- ImageList ----------------------------------------------------------------

ImageList::ImageList(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index) {
    // The control starts invisible and outside the tab order.
    setVisible(false);
    setTabStop(false);
}

// The pointer leads into images_, so it holds good just until the list is next changed.
const ImageList::ListImage* ImageList::listImage(int index) const {
    return index >= 1 && index <= count() ? &images_[index - 1] : nullptr;
}

const ImageList::ListImage* ImageList::listImage(std::string_view key) const {
    // An empty key finds nothing, and of several images with the same key the first is returned.
    for (const ListImage& image : images_)
        if (!key.empty() && image.key == key) return &image;
    return nullptr;
}

void ImageList::add(std::string key, Picture picture) {
    images_.push_back({std::move(key), std::move(picture)});
}

// ---- TreeView -----------------------------------------------------------------

TreeView::TreeView(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index) {
    // Passes on text and image changes made directly on a node, which do not go through the tree.
    nodes_.setOnChange([this] { changed("Nodes"); });
    setBackColor(kWindowBackground);
    setForeColor(kWindowText);
}

TreeNode* TreeView::add(std::string_view relativeKey, int relationship, std::string_view key,
                        std::string_view text, int image, int expandedImage) {
    TreeNode* relative = nullptr;
    if (!relativeKey.empty()) {
        relative = nodes_.item(relativeKey);
        // A key that finds nothing is an error; passing the null on would add the node at the top
        // level instead.
        if (!relative) throw Error(kTreeElementNotFound, "Nodes.Add: no node with that key");
    }
    return add(relative, relationship, key, text, image, expandedImage);
}

TreeNode* TreeView::add(TreeNode* relative, int relationship, std::string_view key,
                        std::string_view text, int image, int expandedImage) {
    TreeNode* added = nodes_.add(relative, relationship, key, text, image, expandedImage);
    if (!added) {
        // The store reports failure by number; here it becomes an exception carrying the same
        // number.
        throw Error(nodes_.error(), nodes_.error() == kTreeKeyNotUnique
                                        ? "Nodes.Add: key is not unique"
                                        : "Nodes.Add: no such relative");
    }
    changed("Nodes");
    return added;
}

bool TreeView::inSubtree(const TreeNode* node, const TreeNode* root) const {
    // The walk starts at node itself, so a node counts as part of its own subtree.
    for (const TreeNode* p = node; p; p = p->parent())
        if (p == root) return true;
    return false;
}

void TreeView::remove(TreeNode* node) {
    if (!nodes_.contains(node)) throw Error(kTreeElementNotFound, "Nodes.Remove: no such node");
    // Has to precede the removal, since inSubtree follows parent pointers that must still be
    // alive.
    if (selected_ && inSubtree(selected_, node)) selected_ = nullptr;
    nodes_.remove(node);
    // Keeps the top row within what is left: with topIndex_ 9 and 6 nodes still shown it becomes
    // 5, and with none it becomes 0.
    topIndex_ =
        std::min(topIndex_, std::max(0, static_cast<int>(nodes_.visibleNodes().size()) - 1));
    changed("Nodes");
}

void TreeView::remove(std::string_view key) {
    TreeNode* found = nodes_.item(key);
    if (!found) throw Error(kTreeElementNotFound, "Nodes.Remove: no node with that key");
    remove(found);
}

void TreeView::clear() {
    selected_ = nullptr;
    topIndex_ = 0;
    nodes_.clear();
    changed("Nodes");
}

void TreeView::setExpanded(TreeNode* node, bool expanded) {
    // Setting the state a node already has raises no event.
    if (!node || node->expanded() == expanded) return;
    TreeNodes::setExpandedFlag(node, expanded);
    // A selection about to be hidden moves up to the collapsing node, without NodeClick. This
    // happens before Collapse, so its handler sees the new selection.
    if (!expanded && selected_ && selected_ != node && inSubtree(selected_, node)) selected_ = node;
    changed("Expanded");
    if (expanded) {
        Expand(node);
    } else {
        Collapse(node);
    }
}

std::string TreeView::fullPath(const TreeNode* node) const {
    if (!node) return {};
    std::string path = node->text();
    // Builds the path from the node upwards, putting each ancestor in front: C under B under A
    // gives A, B, C joined by the separator.
    for (const TreeNode* p = node->parent(); p; p = p->parent())
        path = p->text() + pathSeparator_ + path;
    return path;
}

void TreeView::setSelected(TreeNode* node, bool selected) {
    if (!node) return;
    if (selected) {
        selected_ = node;
    } else if (selected_ == node) {
        selected_ = nullptr;
    }
    changed("SelectedItem");
}

void TreeView::setSelectedItem(TreeNode* node) {
    setSelected(node, true);
}

void TreeView::ensureVisible(TreeNode* node) {
    if (!node) return;
    std::vector<TreeNode*> ancestors;
    for (TreeNode* p = node->parent(); p; p = p->parent()) ancestors.push_back(p);
    // The ancestors were gathered from the inside out, so the reverse walk opens the outermost
    // first. scrollTo comes after, as it ignores a node that is not shown.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) setExpanded(*it, true);
    scrollTo(node);
}

int TreeView::rowsPerPage() const {
    // Counts whole rows: a height of 2000 twips gives 7. At least 1, so that the page arithmetic
    // works in a very low control.
    return std::max(1, static_cast<int>(height() / kRowTwips));
}

void TreeView::userScroll(int top) {
    const int shown = static_cast<int>(nodes_.visibleNodes().size());
    // With 20 shown nodes and 7 rows the top can be 13 at most. When all nodes fit, the upper
    // bound is 0.
    top = std::clamp(top, 0, std::max(0, shown - rowsPerPage()));
    if (top == topIndex_) return;
    topIndex_ = top;
    changed("TopIndex");
}

void TreeView::scrollTo(TreeNode* node) {
    std::vector<TreeNode*> shown = nodes_.visibleNodes();
    auto it = std::find(shown.begin(), shown.end(), node);
    if (it == shown.end()) return;
    int at = static_cast<int>(it - shown.begin());
    // Moves no further than needed: a node above the page becomes its first row, one below it the
    // last. With top 0, 7 rows and the node at 9, the top becomes 3 and rows 3 to 9 show.
    if (at < topIndex_) {
        topIndex_ = at;
    } else if (height() > 0 && at >= topIndex_ + rowsPerPage()) {
        topIndex_ = at - rowsPerPage() + 1;
    }
    changed("TopIndex");
}

void TreeView::setImageList(ImageList* list) {
    imageList_ = list;
    changed("ImageList");
}

void TreeView::setIndentation(std::int32_t twips) {
    indentation_ = std::max(twips, 0);
    changed("Indentation");
}

std::int32_t TreeView::imageWidthTwips() const {
    // Without an image list the width is 0, so the text starts where the image would.
    return imageList_ ? imageList_->imageWidth() * kTwipsPerPixel : 0;
}

std::int32_t TreeView::imageLeft(const TreeNode* node) const {
    return node ? node->depth() * indentation_ : 0;
}

TreeNode* TreeView::hitTest(float x, float y) const {
    // Negative values must be turned away here, as the row is computed unsigned below.
    if (x < 0 || y < 0) return nullptr;
    std::vector<TreeNode*> shown = nodes_.visibleNodes();
    // A y of 600 is the third row on the page, offset 2; with topIndex_ 3 that is shown node 5.
    std::size_t at = static_cast<std::size_t>(topIndex_) + static_cast<std::size_t>(y / kRowTwips);
    return at < shown.size() ? shown[at] : nullptr;
}

// The row of a node at depth d: its parent's indent columns, the expander in the last
// of them, the image, then the text.
TreeHitPart TreeView::hitPart(float x, float y) const {
    const TreeNode* node = hitTest(x, y);
    if (!node) return kHitNothing;
    std::int32_t imageStart = imageLeft(node);
    // At depth 2 with an indentation of 285 the image starts at 570, so x 0 to 284 is indent and
    // 285 to 569 the expander. At depth 0 the image starts at 0, so such a row has no expander
    // part.
    if (x < imageStart - indentation_) return kHitIndent;
    if (x < imageStart) return node->childCount() > 0 ? kHitExpander : kHitIndent;
    if (x < imageStart + imageWidthTwips()) return kHitImage;
    return kHitText;
}

void TreeView::userSelect(TreeNode* node) {
    if (!node) return;
    selected_ = node;
    // Selection and scrolling are finished before NodeClick, so the handler sees the final state,
    // and node is not used here once the handler has run.
    scrollTo(node);
    changed("SelectedItem");
    NodeClick(node);
}

void TreeView::mouseDownAction(std::int16_t button, std::int16_t /*shift*/, float x, float y) {
    TreeNode* node = hitTest(x, y);
    // button is tested as a bit mask, so the left button counts even when others are set with it.
    if (!(button & kLeftButton) || !node) return;
    TreeHitPart part = hitPart(x, y);
    if (part == kHitExpander) {
        // The expander toggles the node without selecting it.
        setExpanded(node, !node->expanded());
    } else if (part == kHitImage || part == kHitText) {
        userSelect(node);
    }
}

void TreeView::userDblClick(float x, float y) {
    TreeNode* node = hitTest(x, y);
    TreeHitPart part = hitPart(x, y);
    // Toggles on the image or text; the expander is handled in mouseDownAction. DblClick follows
    // in either case, also when the point is on no node.
    if (node && node->childCount() > 0 && (part == kHitImage || part == kHitText))
        setExpanded(node, !node->expanded());
    DblClick();
}

bool TreeView::keyDownAction(std::int16_t keyCode, std::int16_t /*shift*/) {
    std::vector<TreeNode*> shown = nodes_.visibleNodes();
    if (shown.empty()) return false;
    auto it = std::find(shown.begin(), shown.end(), selected_);
    // -1 means nothing is selected or the selected node is not among those shown.
    int at = it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
    TreeNode* current = at >= 0 ? shown[at] : nullptr;
    switch (keyCode) {
        case kKeyUp:
            // Up on the first row does nothing but still consumes the key; with no current row it
            // picks the first.
            if (at > 0) userSelect(shown[at - 1]);
            if (at < 0) userSelect(shown.front());
            return true;
        case kKeyDown:
            // With at -1 this takes row 0, so Down also starts at the first node.
            if (at + 1 < static_cast<int>(shown.size())) userSelect(shown[at + 1]);
            return true;
        case kKeyHome:
            userSelect(shown.front());
            return true;
        case kKeyEnd:
            userSelect(shown.back());
            return true;
        case kKeyLeft:
            // The first Left closes an open node; the next one goes to its parent.
            if (current && current->expanded()) {
                setExpanded(current, false);
            } else if (current && current->parent()) {
                userSelect(current->parent());
            }
            return true;
        case kKeyRight:
            if (current && current->childCount() > 0) {
                // The first Right opens the node, the next one enters its first child. A node
                // without children is left as it is.
                if (!current->expanded()) {
                    setExpanded(current, true);
                } else {
                    userSelect(current->child());
                }
            }
            return true;
        case kKeyAdd:
            if (current && current->childCount() > 0) setExpanded(current, true);
            return true;
        case kKeySubtract:
            // No test for children is needed, since setExpanded ignores a node that is already
            // collapsed.
            if (current) setExpanded(current, false);
            return true;
        default:
            return false;
    }
}

void TreeView::saveDesign() {
    Control::saveDesign();
    // Separator and indentation are the tree's own design values; nodes, selection and scroll
    // position are not saved.
    designSeparator_ = pathSeparator_;
    designIndentation_ = indentation_;
}

void TreeView::restoreDesign() {
    Control::restoreDesign();
    pathSeparator_ = designSeparator_;
    indentation_ = designIndentation_;
    // The nodes are emptied, not restored, so the selection and the top row, which refer to them,
    // are reset as well.
    selected_ = nullptr;
    topIndex_ = 0;
    nodes_.clear();
}

}  // namespace forms
