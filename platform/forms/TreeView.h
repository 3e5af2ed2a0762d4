#pragma once
// The tree view and its image list.
//
// Expanding or collapsing a node (by code, by its expander, a double click or the
// +/- keys) raises Expand or Collapse when the state changes, also for a node that
// has no children yet, so that the handler can load them. A mouse click on a node
// raises MouseDown, NodeClick (the node is selected), MouseUp; a keyboard move
// raises NodeClick alone. Selecting by code raises nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Event.h"
#include "platform/forms/TreeNodes.h"

namespace forms {

class ImageList : public Control {
  public:
    struct ListImage {
        std::string key;
        Picture picture;
    };

    ImageList(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    ImageList(Form& form, std::string name, std::int16_t index = kNoIndex)
        : ImageList(form, nullptr, std::move(name), index) {}
    std::string_view typeName() const override { return "ImageList"; }

    // ListImages(1..n).
    int count() const { return static_cast<int>(images_.size()); }
    const ListImage* listImage(int index) const;
    const ListImage* listImage(std::string_view key) const;
    void add(std::string key, Picture picture);
    void clear() { images_.clear(); }
    // Size of every image, in pixels.
    int imageWidth() const { return imageWidth_; }
    void setImageWidth(int px) { imageWidth_ = px; }
    int imageHeight() const { return imageHeight_; }
    void setImageHeight(int px) { imageHeight_ = px; }

  private:
    std::vector<ListImage> images_;
    int imageWidth_ = 16;
    int imageHeight_ = 16;
};

// Where a point falls within a node's row.
enum TreeHitPart : int {
    kHitNothing = 0,
    kHitIndent = 1,
    kHitExpander = 2,
    kHitImage = 3,
    kHitText = 4
};

class TreeView : public Control {
  public:
    static constexpr int kRowTwips = 255;

    TreeView(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    TreeView(Form& form, std::string name, std::int16_t index = kNoIndex)
        : TreeView(form, nullptr, std::move(name), index) {}

    std::string_view typeName() const override { return "TreeView"; }
    bool canTakeFocus() const override { return true; }

    // ---- Nodes. relativeKey "" (or a null relative) adds at the top level. A taken key
    // raises error 35602, an unknown relative 35601.
    TreeNode* add(std::string_view relativeKey, int relationship, std::string_view key,
                  std::string_view text, int image = 0, int expandedImage = 0);
    TreeNode* add(TreeNode* relative, int relationship, std::string_view key, std::string_view text,
                  int image = 0, int expandedImage = 0);
    void remove(TreeNode* node);
    void remove(std::string_view key);
    void clear();
    int count() const { return nodes_.count(); }
    // Nodes(i) and Nodes(key); nullptr when there is none.
    TreeNode* node(int index) const { return nodes_.item(index); }
    TreeNode* node(std::string_view key) const { return nodes_.item(key); }
    const TreeNodes& nodes() const { return nodes_; }

    // ---- Node members that involve the tree.
    void setExpanded(TreeNode* node, bool expanded);
    std::string fullPath(const TreeNode* node) const;
    bool isSelected(const TreeNode* node) const { return node && node == selected_; }
    void setSelected(TreeNode* node, bool selected);
    // Expands every ancestor (raising Expand for each, outermost first) and scrolls to the node.
    void ensureVisible(TreeNode* node);

    // ---- Tree members.
    ImageList* imageList() const { return imageList_; }
    void setImageList(ImageList* list);
    const std::string& pathSeparator() const { return pathSeparator_; }
    void setPathSeparator(std::string_view sep) { pathSeparator_ = std::string(sep); }
    std::int32_t indentation() const { return indentation_; }
    void setIndentation(std::int32_t twips);
    TreeNode* selectedItem() const { return selected_; }
    void setSelectedItem(TreeNode* node);
    // The first node shown at the top (an index into the shown nodes).
    int topIndex() const { return topIndex_; }
    // The user scrolled by the scroll bar or the wheel: top is kept within
    // the shown nodes so that the last page stays full.
    void userScroll(int top);
    int rowsPerPage() const;

    // ---- Layout, in twips from the tree's top-left corner.
    TreeNode* hitTest(float x, float y) const;
    TreeHitPart hitPart(float x, float y) const;
    std::int32_t imageWidthTwips() const;
    // The x where the node's image starts (its text follows the image).
    std::int32_t imageLeft(const TreeNode* node) const;

    // ---- Events.
    Event<TreeNode*> Expand;
    Event<TreeNode*> Collapse;
    Event<TreeNode*> NodeClick;

    // ---- User input.
    void mouseDownAction(std::int16_t button, std::int16_t shift, float x, float y) override;
    void userDblClick(float x, float y) override;
    bool keyDownAction(std::int16_t keyCode, std::int16_t shift) override;

    void saveDesign() override;
    void restoreDesign() override;

  private:
    void userSelect(TreeNode* node);
    void scrollTo(TreeNode* node);
    bool inSubtree(const TreeNode* node, const TreeNode* root) const;

    TreeNodes nodes_;
    ImageList* imageList_ = nullptr;
    std::string pathSeparator_ = "\\";
    std::int32_t indentation_ = 285;
    TreeNode* selected_ = nullptr;
    int topIndex_ = 0;
    std::string designSeparator_ = "\\";
    std::int32_t designIndentation_ = 285;
};

}  // namespace forms
