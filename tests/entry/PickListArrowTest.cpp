// An arrow key at the edge of the in-cell list's text leaves the list as
// Enter would, the one handling both books run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/basCellEntry.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "tests/support/forms/TestFixture.h"

namespace {

class PickForm : public forms::Form {
  public:
    PickForm() : Form("frmPick") {}
    forms::ComboBox list{*this, "cboInput"};
};

class PickListArrow : public forms::FormsTest {};

TEST_F(PickListArrow, AnArrowAtTheEdgeOfTheTextLeavesTheList) {
    struct Case {
        const char* what;
        std::int16_t key;
        int selStart, selLength;
        std::string typed;  // what the book holds as typed once Enter ran
                            // (the caret counts the two characters of 食費)
        bool listed;        // a listed entry is chosen
        std::vector<int> enters;
        bool previous;
        std::int16_t left, right;
    };
    const Case cases[] = {
        {"right at the end goes on", 39, 2, 0, "食費", false, {2}, false, 0, -1},
        {"right inside the text stays", 39, 1, 0, "食費", false, {}, false, 0, -1},
        {"right over a selection stays", 39, 0, 2, "食費", false, {}, false, 0, -1},
        {"left at the start, nothing typed, goes back", 37, 0, 0, "", false, {1}, true, -1, 0},
        {"left at the start, an entry chosen, goes back", 37, 0, 0, "食費", true, {1}, true, -1, 0},
        {"left at the start, unlisted text, stays", 37, 0, 0, "食費", false, {1}, false, -1, 0},
        {"left inside the text stays", 37, 1, 0, "", false, {}, false, -1, 0},
        {"up is the list's own", 38, 0, 0, "", false, {}, false, 5, 5},
    };
    for (const Case& c : cases) {
        PickForm form;
        form.show();
        form.list.setStyle(0);
        form.list.addItem("食費");
        // A listed name selects its entry; 外食 is typed, not listed.
        form.list.setText(c.listed ? "食費" : "外食");
        ASSERT_EQ(form.list.listIndex() >= 0, c.listed) << c.what;
        form.list.setSelStart(c.selStart);
        form.list.setSelLength(c.selLength);
        ASSERT_EQ(form.list.selStart(), c.selStart) << c.what;
        std::int16_t left = 5, right = 5, keyMove = 0;
        std::string typed;
        std::vector<int> enters;
        std::vector<std::int16_t> keyMoveDuringEnter;
        bool previous = false;
        entry::LeavePickListByArrow(
            form.list, c.key, {left, right, keyMove}, typed,
            [&](std::int16_t shift) {
                enters.push_back(shift);
                keyMoveDuringEnter.push_back(keyMove);
                typed = c.typed;
            },
            [&] { previous = true; });
        EXPECT_EQ(enters, c.enters) << c.what;
        for (std::int16_t during : keyMoveDuringEnter) EXPECT_EQ(during, -1) << c.what;
        EXPECT_EQ(keyMove, 0) << c.what;
        EXPECT_EQ(previous, c.previous) << c.what;
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(right, c.right) << c.what;
        form.unload();
    }
}

}  // namespace
