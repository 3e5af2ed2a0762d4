// The tree view: node collection, expansion events, hit testing and the click order.
#include <gtest/gtest.h>

#include "platform/forms/ComplexInput.h"
#include "platform/forms/TreeView.h"
#include "tests/platform/forms/EventLog.h"
#include "tests/support/forms/TestFixture.h"

namespace forms::testing {
namespace {

// The members are constructed before the constructor body runs, so the body can already place and
// configure them although they are declared below it. The indent of 300 and the separator "-" are
// what the hit test and full path tests count on.
class TreeForm : public Form {
  public:
    TreeForm() : Form("frmTree") {
        move(0, 0, 6000, 6000);
        tre.move(0, 0, 4000, 3000);
        tre.setImageList(&img);
        tre.setIndentation(300);
        tre.setPathSeparator("-");
        img.setImageWidth(16);
    }
    ImageList img{*this, nullptr, "img"};
    TreeView tre{*this, nullptr, "tre"};
};

// Nodes are created in the order a, a11, a11b1, a12, so they get indices 1 to 4. The tree is a
// with children a11 and a12, and a11b1 under a11. Nothing is expanded at the start, so a test
// opens the rows it needs.
class TreeViewTest : public FormsTest {
  protected:
    TreeViewTest() {
        root = f.tre.add("", kTvwLast, "a", "費目", 1, 2);
        food = f.tre.add(root, kTvwChild, "a11", "食費", 1, 2);
        f.tre.add(food, kTvwChild, "a11b1", "主食 ", 3, 2);
        f.tre.add(root, kTvwChild, "a12", "住居費", 1, 2);
        f.tre.Expand.connect([this](TreeNode* n) { log.add("tre.Expand " + n->key()); });
        f.tre.Collapse.connect([this](TreeNode* n) { log.add("tre.Collapse " + n->key()); });
        f.tre.NodeClick.connect([this](TreeNode* n) { log.add("tre.NodeClick " + n->key()); });
        // Only three events are connected by hand above; the mouse, click and key entries in the
        // expected logs come from this call.
        log.watch(f.tre);
    }
    std::vector<std::string> keys(const std::vector<TreeNode*>& nodes) {
        std::vector<std::string> out;
        for (TreeNode* n : nodes) out.push_back(n->key());
        return out;
    }
    TreeForm f;
    EventLog log;
    TreeNode* root = nullptr;
    TreeNode* food = nullptr;
};

TEST_F(TreeViewTest, AddPlacesByRelationshipAndIndicesCloseUpOnRemove) {
    // Placed before its relative a12, so the children read a11, a10, a12. The next two calls put
    // a115 right after a11 and a19 behind the last sibling, not directly behind a12.
    TreeNode* first = f.tre.add("a12", kTvwPrevious, "a10", "先頭");
    f.tre.add("a11", kTvwNext, "a115", "中");
    f.tre.add("a12", kTvwLast, "a19", "最後");
    EXPECT_EQ(keys(root->children()),
              (std::vector<std::string>{"a11", "a115", "a10", "a12", "a19"}));
    EXPECT_EQ(first->firstSibling()->key(), "a11");
    EXPECT_EQ(first->lastSibling()->key(), "a19");
    EXPECT_EQ(first->next()->key(), "a12");
    EXPECT_EQ(first->previous()->key(), "a115");
    EXPECT_EQ(f.tre.node(5), first);  // indices follow creation order

    try {
        f.tre.add("a", kTvwChild, "a11", "重複");
        ADD_FAILURE() << "a duplicate key was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kTreeKeyNotUnique);
    }
    // Four nodes from the fixture and three added here; the refused duplicate left nothing behind.
    EXPECT_EQ(f.tre.count(), 7);

    // Takes out indices 2 and 3, a11 and a11b1. That leaves 7 - 2 = 5 nodes, and a12 moves from
    // index 4 to 2.
    f.tre.remove(food);  // with its child
    EXPECT_EQ(f.tre.count(), 5);
    EXPECT_EQ(f.tre.node(2)->key(), "a12");
    EXPECT_EQ(f.tre.node(2)->index(), 2);
    EXPECT_EQ(f.tre.node("a11b1"), nullptr);
}

TEST_F(TreeViewTest, FullPathJoinsTextsAndKeepsTrailingBlanks) {
    EXPECT_EQ(f.tre.fullPath(f.tre.node("a11b1")), "費目-食費-主食 ");
    EXPECT_EQ(f.tre.fullPath(root), "費目");
}

TEST_F(TreeViewTest, ExpandedRaisesOnChangeOnlyEvenWithoutChildren) {
    f.tre.setExpanded(root, true);
    f.tre.setExpanded(root, true);
    TreeNode* housing = f.tre.node("a12");
    f.tre.setExpanded(housing, true);  // no children yet: the handler may load them
    f.tre.setExpanded(root, false);
    // Four calls give three entries, because the second expansion of root changed nothing.
    EXPECT_EQ(log.take(), (Log{"tre.Expand a", "tre.Expand a12", "tre.Collapse a"}));
    EXPECT_EQ(root->shownImage(), 1);

    // EnsureVisible opens every ancestor, outermost first.
    f.tre.ensureVisible(f.tre.node("a11b1"));
    // Root was collapsed above and a11 was never opened, so both ancestors raise Expand. The
    // target node itself is not expanded.
    EXPECT_EQ(log.take(), (Log{"tre.Expand a", "tre.Expand a11"}));
    EXPECT_EQ(food->shownImage(), 2);
    // a12 is still expanded from above but has no children, so it adds no row.
    EXPECT_EQ(keys(f.tre.nodes().visibleNodes()),
              (std::vector<std::string>{"a", "a11", "a11b1", "a12"}));
}

TEST_F(TreeViewTest, HitPartSplitsTheRow) {
    f.tre.setExpanded(root, true);
    f.tre.setExpanded(food, true);
    // Rows are 255 twips: 費目 (depth 0), 食費 (depth 1), 主食 (depth 2), 住居費. A node
    // at depth d has its image at d x 300, the expander in the indent column before it.
    struct Case {
        float x, y;
        const char* key;
        TreeHitPart part;
    };
    // The row is y / 255 rounded down: 300 falls in row 1 (a11), 600 in row 2 (a11b1), and 2000
    // would be row 7, below the four rows. At depth 2 the image starts at 600, so x = 450 lies in
    // the expander's column, yet it counts as indent because a11b1 has no children.
    const Case cases[] = {
        {100, 10, "a", kHitImage},       {100, 300, "a11", kHitExpander},
        {450, 300, "a11", kHitImage},    {700, 300, "a11", kHitText},
        {100, 600, "a11b1", kHitIndent}, {450, 600, "a11b1", kHitIndent},
        {700, 600, "a11b1", kHitImage},  {2000, 600, "a11b1", kHitText},
        {100, 2000, "-", kHitNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        TreeNode* hit = f.tre.hitTest(c.x, c.y);
        // A miss gives a null node, written as "-" to match the last case.
        EXPECT_EQ(hit ? hit->key() : "-", c.key);
        EXPECT_EQ(f.tre.hitPart(c.x, c.y), c.part);
    }
}

TEST_F(TreeViewTest, ClicksSelectBetweenMouseDownAndMouseUpAndExpandersOnlyToggle) {
    f.show();
    f.tre.setExpanded(root, true);
    // Drops the Expand entry of the set-up, since take() also empties the log.
    log.take();

    ASSERT_TRUE(input::treeClick(f.tre, food, kHitText));
    EXPECT_EQ(log.take(), (Log{"tre.MouseDown", "tre.NodeClick a11", "tre.MouseUp", "tre.Click"}));
    EXPECT_EQ(f.tre.selectedItem(), food);

    ASSERT_TRUE(input::treeClick(f.tre, food, kHitExpander));
    // No NodeClick here: a press on the expander toggles the node without selecting it, though
    // Click still follows.
    EXPECT_EQ(log.take(), (Log{"tre.MouseDown", "tre.Expand a11", "tre.MouseUp", "tre.Click"}));

    ASSERT_TRUE(input::treeDblClick(f.tre, food));
    // The first click runs in full. The second press adds neither MouseDown nor Click but toggles
    // the node before DblClick; it collapses because the expander click above had opened it.
    EXPECT_EQ(log.take(), (Log{"tre.MouseDown", "tre.NodeClick a11", "tre.MouseUp", "tre.Click",
                               "tre.Collapse a11", "tre.DblClick", "tre.MouseUp"}));

    // The keyboard selects without MouseDown; code selects silently.
    driver.key(f.tre, kKeyDown);
    // a11 is collapsed again, so the next visible row below it is a12 and not a11b1.
    EXPECT_EQ(log.take(), (Log{"tre.KeyDown 40", "tre.NodeClick a12", "tre.KeyUp 40"}));
    f.tre.setSelectedItem(root);
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(f.tre.isSelected(root));

    // Collapsing with a selected descendant moves the selection to the collapsed node.
    f.tre.setExpanded(food, true);
    f.tre.setSelectedItem(f.tre.node("a11b1"));
    // The selected a11b1 is two levels below root, so the selection has to climb past a11, which
    // stays out of sight too.
    f.tre.setExpanded(root, false);
    EXPECT_EQ(f.tre.selectedItem(), root);
}

}  // namespace
}  // namespace forms::testing
