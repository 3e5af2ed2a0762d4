#pragma once
// Where a tree's node lies on its Qt view, so a test clicks it as a user
// would: on its picture or on its name.
#include <QPoint>

#include <algorithm>

#include "platform/forms/TreeView.h"

namespace qtui::testing {

// The point of the node's picture (onName false) or of its name, in the
// tree view's pixels; the node must be shown (its branch open, scrolled in).
inline QPoint treeNodePoint(const forms::TreeView& tree, const forms::TreeNode* node,
                            bool onName = true) {
    const auto shown = tree.nodes().visibleNodes();
    const auto row = std::find(shown.begin(), shown.end(), node) - shown.begin();
    const int y = static_cast<int>(row - tree.topIndex()) * forms::TreeView::kRowTwips / 15 +
                  forms::TreeView::kRowTwips / 30;
    const int x = tree.imageLeft(node) / 15 + (onName ? 16 + 10 : 6);
    return {x, y};
}

}  // namespace qtui::testing
