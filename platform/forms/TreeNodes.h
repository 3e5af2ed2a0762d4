#pragma once
// The node store of the tree view: nodes in creation order (1-based indices that
// close up on removal), keys unique, children in display order. No events here.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// Add(relative, relationship, ...).
enum TreeRelation : int {
    kTvwFirst = 0,
    kTvwLast = 1,
    kTvwNext = 2,
    kTvwPrevious = 3,
    kTvwChild = 4
};

// Errors of the node collection (the original's error numbers).
enum TreeError : int {
    kTreeOk = 0,
    kTreeKeyNotUnique = 35602,
    kTreeElementNotFound = 35601,
    kTreeInvalidKey = 35603,
};

class TreeNodes;

class TreeNode {
  public:
    const std::string& key() const { return key_; }
    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    int index() const { return index_; }
    int image() const { return image_; }
    void setImage(int image);
    int expandedImage() const { return expandedImage_; }
    void setExpandedImage(int image);
    // The image drawn: the expanded image while expanded, when it has one.
    int shownImage() const { return expanded_ && expandedImage_ > 0 ? expandedImage_ : image_; }
    bool expanded() const { return expanded_; }

    TreeNode* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    TreeNode* child() const { return children_.empty() ? nullptr : children_.front(); }
    const std::vector<TreeNode*>& children() const { return children_; }
    TreeNode* firstSibling() const;
    TreeNode* lastSibling() const;
    TreeNode* next() const;
    TreeNode* previous() const;
    int depth() const;  // 0 for a node at the top level

  private:
    friend class TreeNodes;
    std::string key_;
    std::string text_;
    int index_ = 0;
    int image_ = 0;
    int expandedImage_ = 0;
    bool expanded_ = false;
    TreeNode* parent_ = nullptr;
    std::vector<TreeNode*> children_;
    TreeNodes* owner_ = nullptr;

    const std::vector<TreeNode*>& siblings() const;
};

class TreeNodes {
  public:
    int count() const { return static_cast<int>(byIndex_.size()); }
    TreeNode* item(int index) const;  // 1-based; nullptr when out of range
    TreeNode* item(std::string_view key) const;
    const std::vector<TreeNode*>& topLevel() const { return topLevel_; }

    // nullptr with error() set when the key is taken or the relative is unknown.
    TreeNode* add(TreeNode* relative, int relationship, std::string_view key, std::string_view text,
                  int image, int expandedImage);
    // Removes the node and its descendants; the indices of later nodes close up.
    void remove(TreeNode* node);
    void clear();
    int error() const { return error_; }

    // Marks the expansion without any event; the tree view raises the events.
    static void setExpandedFlag(TreeNode* node, bool expanded) { node->expanded_ = expanded; }

    // Called after a node's text or images changed (the tree view tells its view).
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void nodeChanged() const {
        if (onChange_) onChange_();
    }

    // Nodes in display order whose ancestors are all expanded.
    std::vector<TreeNode*> visibleNodes() const;
    bool isShown(const TreeNode* node) const;
    bool contains(const TreeNode* node) const;

  private:
    std::vector<TreeNode*>& siblingListOf(TreeNode* node);
    void collect(const TreeNode* node, std::vector<const TreeNode*>& out) const;
    void renumber();

    std::vector<std::unique_ptr<TreeNode>> byIndex_;
    std::vector<TreeNode*> topLevel_;
    int error_ = kTreeOk;
    std::function<void()> onChange_;
};

}  // namespace forms
