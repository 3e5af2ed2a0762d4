#pragma once
// Clicks on the nodes of a tree view through the headless test driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/TreeView.h"
#include "tests/support/forms/TestDriver.h"

namespace testsupport {

// A click on the shown node of that key: on its name, or left of it on its
// picture.
inline void ClickTreeNode(forms::TestDriver& driver, forms::TreeView& tree, const std::string& key,
                          bool onName) {
    const std::vector<forms::TreeNode*> shown = tree.nodes().visibleNodes();
    const auto at = std::find_if(shown.begin(), shown.end(),
                                 [&](forms::TreeNode* n) { return n->key() == key; });
    ASSERT_NE(at, shown.end()) << key;
    const auto row = static_cast<float>(at - shown.begin() - tree.topIndex());
    const float left = static_cast<float>(tree.imageLeft(*at));
    const float x = onName ? left + tree.imageWidthTwips() + 60 : left + 10;
    driver.click(tree, x, row * forms::TreeView::kRowTwips + 100);
}

}  // namespace testsupport
