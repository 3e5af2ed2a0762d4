#pragma once
// User input on the grid, tree and tab controls by what the user aims at (a cell, a
// node's part, a tab) rather than by twips. Each goes through forms::input, so the
// focus, MouseDown, the control's own action, MouseUp and Click come in the same
// order as for a real click. False when the target is not on screen or the input
// cannot reach the control.
#include <cstdint>

#include "platform/forms/FlexGrid.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/TreeView.h"

namespace forms::input {

// A click on cell (r, c), x twips from the cell's left edge (-1: its middle).
bool gridClick(FlexGrid& grid, std::int32_t r, std::int32_t c, float x = -1,
               std::int16_t shift = 0);
bool gridDblClick(FlexGrid& grid, std::int32_t r, std::int32_t c, float x = -1);

// A click on a part of a shown node.
bool treeClick(TreeView& tree, TreeNode* node, TreeHitPart part = kHitText);
bool treeDblClick(TreeView& tree, TreeNode* node);

// A click on the caption of tab i.
bool tabClick(TabStrip& tabs, int i);

}  // namespace forms::input
