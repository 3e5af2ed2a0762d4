/*
 * Turns a target the user could point at (a grid cell, part of a tree node, a tab) into a point
 * inside the control and sends the click or double click there. For the grid and the tree, a
 * helper computes the point and asks the control's own hit test whether it finds the same target;
 * a mismatch gives no point, and the call returns false. The tab point comes from the control's
 * width alone.
 */
#include "platform/forms/ComplexInput.h"

#include <algorithm>
#include <optional>

#include "platform/forms/Input.h"

namespace forms::input {

namespace {

struct Spot {
    float x, y;
};

// A negative x takes the middle: a cell at left 600 and 1000 wide gives 1100. The way back through
// rowAt() and colAt() refuses an x that lands in another cell.
std::optional<Spot> cellSpot(const FlexGrid& grid, std::int32_t r, std::int32_t c, float x) {
    CellBox box = grid.cellRect(r, c);
    if (box.width <= 0 || box.height <= 0) return std::nullopt;
    Spot spot{box.left + (x < 0 ? box.width / 2.0f : x), box.top + box.height / 2.0f};
    if (grid.rowAt(spot.y) != r || grid.colAt(spot.x) != c) return std::nullopt;
    return spot;
}

std::optional<Spot> nodeSpot(const TreeView& tree, const TreeNode* node, TreeHitPart part) {
    std::vector<TreeNode*> shown = tree.nodes().visibleNodes();
    auto it = std::find(shown.begin(), shown.end(), node);
    if (it == shown.end()) return std::nullopt;
    // Rows count from the first one on screen: the fifth shown node with topIndex 3 is in row 1,
    // so y is one and a half rows down.
    int row = static_cast<int>(it - shown.begin()) - tree.topIndex();
    if (row < 0) return std::nullopt;
    float y = row * TreeView::kRowTwips + TreeView::kRowTwips / 2.0f;
    float imageLeft = static_cast<float>(tree.imageLeft(node));
    float x = 0;
    switch (part) {
        case kHitIndent:
            // With the image at 600 and an indentation of 300, the indent is hit at 299 and the
            // expander at 450.
            x = imageLeft - tree.indentation() - 1;
            break;
        case kHitExpander:
            x = imageLeft - tree.indentation() / 2.0f;
            break;
        case kHitImage:
            x = imageLeft + tree.imageWidthTwips() / 2.0f;
            break;
        default:
            x = imageLeft + tree.imageWidthTwips() + 60;
            break;
    }
    if (x < 0 || tree.hitTest(x, y) != node || tree.hitPart(x, y) != part) return std::nullopt;
    return Spot{x, y};
}

}  // namespace

bool gridClick(FlexGrid& grid, std::int32_t r, std::int32_t c, float x, std::int16_t shift) {
    std::optional<Spot> spot = cellSpot(grid, r, c, x);
    return spot && click(grid, spot->x, spot->y, shift);
}

bool gridDblClick(FlexGrid& grid, std::int32_t r, std::int32_t c, float x) {
    std::optional<Spot> spot = cellSpot(grid, r, c, x);
    return spot && dblClick(grid, spot->x, spot->y);
}

bool treeClick(TreeView& tree, TreeNode* node, TreeHitPart part) {
    std::optional<Spot> spot = nodeSpot(tree, node, part);
    return spot && click(tree, spot->x, spot->y);
}

bool treeDblClick(TreeView& tree, TreeNode* node) {
    std::optional<Spot> spot = nodeSpot(tree, node, kHitText);
    return spot && dblClick(tree, spot->x, spot->y);
}

bool tabClick(TabStrip& tabs, int i) {
    if (i < 0 || i >= tabs.tabs() || tabs.width() <= 0) return false;
    // The tabs share the width equally: tab 1 of 3 on a control 3000 wide is clicked at 1500.
    float x = tabs.width() * (i + 0.5f) / tabs.tabs();
    return click(tabs, x, TabStrip::kTabHeightTwips / 2.0f);
}

}  // namespace forms::input
