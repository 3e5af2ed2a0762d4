/*
 * Stores the tree twice over: byIndex_ owns the nodes in creation order, while topLevel_ and each
 * node's children_ hold plain pointers in display order. add and remove must keep both in step,
 * and index_ must equal the position in byIndex_ plus one. Removing a node destroys its whole
 * subtree, so pointers to those nodes held elsewhere become invalid. The text and image setters
 * report through the owner's callback, but add, remove and clear do not.
 */
#include "platform/forms/TreeNodes.h"

#include <algorithm>

namespace forms {

const std::vector<TreeNode*>& TreeNode::siblings() const {
    // A node without a parent has its siblings in the owner's top level list, so owner_ must be
    // set before this is used.
    return parent_ ? parent_->children_ : owner_->topLevel();
}

void TreeNode::setText(std::string_view text) {
    text_ = std::string(text);
    owner_->nodeChanged();
}

void TreeNode::setImage(int image) {
    image_ = image;
    owner_->nodeChanged();
}

void TreeNode::setExpandedImage(int image) {
    expandedImage_ = image;
    owner_->nodeChanged();
}

TreeNode* TreeNode::firstSibling() const {
    return siblings().front();
}

TreeNode* TreeNode::lastSibling() const {
    return siblings().back();
}

TreeNode* TreeNode::next() const {
    const auto& list = siblings();
    auto it = std::find(list.begin(), list.end(), this);
    return it + 1 < list.end() ? *(it + 1) : nullptr;
}

TreeNode* TreeNode::previous() const {
    const auto& list = siblings();
    auto it = std::find(list.begin(), list.end(), this);
    return it != list.begin() ? *(it - 1) : nullptr;
}

int TreeNode::depth() const {
    int d = 0;
    for (const TreeNode* p = parent_; p; p = p->parent_) ++d;
    return d;
}

TreeNode* TreeNodes::item(int index) const {
    return index >= 1 && index <= count() ? byIndex_[index - 1].get() : nullptr;
}

TreeNode* TreeNodes::item(std::string_view key) const {
    // An empty key means the node has none, and several nodes may be like that, so it matches
    // nothing.
    if (key.empty()) return nullptr;
    for (const auto& node : byIndex_)
        if (node->key_ == key) return node.get();
    return nullptr;
}

// Compares addresses without reading through node; null gives false.
bool TreeNodes::contains(const TreeNode* node) const {
    return node && std::any_of(byIndex_.begin(), byIndex_.end(),
                               [node](const auto& owned) { return owned.get() == node; });
}

std::vector<TreeNode*>& TreeNodes::siblingListOf(TreeNode* node) {
    return node->parent_ ? node->parent_->children_ : topLevel_;
}

TreeNode* TreeNodes::add(TreeNode* relative, int relationship, std::string_view key,
                         std::string_view text, int image, int expandedImage) {
    // Both checks come before anything is built, so a refused add leaves the nodes as they were
    // and only sets error_.
    error_ = kTreeOk;
    if (!key.empty() && item(key)) {
        error_ = kTreeKeyNotUnique;
        return nullptr;
    }
    if (relative && !contains(relative)) {
        error_ = kTreeElementNotFound;
        return nullptr;
    }
    auto owned = std::make_unique<TreeNode>();
    TreeNode* node = owned.get();
    node->key_ = std::string(key);
    node->text_ = std::string(text);
    node->image_ = image;
    node->expandedImage_ = expandedImage;
    node->owner_ = this;

    // Without a relative the node goes to the end of the top level, unless kTvwFirst puts it at
    // the front.
    std::vector<TreeNode*>* list = &topLevel_;
    size_t at = topLevel_.size();
    if (relative) {
        if (relationship == kTvwChild) {
            node->parent_ = relative;
            list = &relative->children_;
            at = list->size();
        } else {
            node->parent_ = relative->parent_;
            list = &siblingListOf(relative);
            // Among siblings A, B, C with B as the relative, pos is 1: First inserts at 0,
            // Previous at 1, Next at 2 and Last at 3.
            size_t pos = std::find(list->begin(), list->end(), relative) - list->begin();
            switch (relationship) {
                case kTvwFirst:
                    at = 0;
                    break;
                case kTvwNext:
                    at = pos + 1;
                    break;
                case kTvwPrevious:
                    at = pos;
                    break;
                // kTvwLast, and any value not listed, appends.
                default:
                    at = list->size();
                    break;
            }
        }
    } else if (relationship == kTvwFirst) {
        at = 0;
    }
    list->insert(list->begin() + static_cast<long>(at), node);
    byIndex_.push_back(std::move(owned));
    // count() already includes the new node here, so this is its 1-based position.
    node->index_ = count();
    return node;
}

void TreeNodes::collect(const TreeNode* node, std::vector<const TreeNode*>& out) const {
    out.push_back(node);
    for (const TreeNode* child : node->children_) collect(child, out);
}

void TreeNodes::remove(TreeNode* node) {
    if (!contains(node)) return;
    auto& list = siblingListOf(node);
    // Must come before the erase below, which destroys node; finding its list reads node->parent_.
    // The descendants need no such step, as the lists that hold them go with their parents.
    list.erase(std::find(list.begin(), list.end(), node));
    std::vector<const TreeNode*> doomed;
    // Gathered while the nodes still exist; afterwards the addresses are just compared.
    collect(node, doomed);
    std::erase_if(byIndex_, [&doomed](const auto& owned) {
        return std::find(doomed.begin(), doomed.end(), owned.get()) != doomed.end();
    });
    renumber();
}

void TreeNodes::clear() {
    topLevel_.clear();
    byIndex_.clear();
}

// If node 2 of 5 goes together with its child 3, the former 4 and 5 become 2 and 3.
void TreeNodes::renumber() {
    for (size_t i = 0; i < byIndex_.size(); ++i) byIndex_[i]->index_ = static_cast<int>(i) + 1;
}

bool TreeNodes::isShown(const TreeNode* node) const {
    // Starts at the parent, so the node's own expansion does not matter and a top level node
    // counts as shown.
    for (const TreeNode* p = node->parent_; p; p = p->parent_)
        if (!p->expanded_) return false;
    return true;
}

std::vector<TreeNode*> TreeNodes::visibleNodes() const {
    std::vector<TreeNode*> out;
    // Pushed in reverse so that the first node is popped first. With A expanded over A1 and A2,
    // followed by B, the stack is B, A, then B, A2, A1, and the result is A, A1, A2, B.
    std::vector<TreeNode*> stack(topLevel_.rbegin(), topLevel_.rend());
    while (!stack.empty()) {
        TreeNode* node = stack.back();
        stack.pop_back();
        out.push_back(node);
        if (node->expanded_)
            for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it)
                stack.push_back(*it);
    }
    return out;
}

}  // namespace forms
