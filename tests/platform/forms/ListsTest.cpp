// Combo boxes and list boxes: selection by code and by the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/forms/EventLog.h"
#include "tests/platform/forms/SampleForm.h"
#include "tests/support/forms/TestFixture.h"

namespace forms::testing {
namespace {

// The lists are filled after show(), because loading puts the design's lists back. The log is
// connected last, so nothing from the set-up appears in it.
class Lists : public FormsTest {
  protected:
    void SetUp() override {
        f.show();
        for (const char* item : {"現金", "口座", "カード"}) {
            f.cboKind.addItem(item);
            f.cboEdit.addItem(item);
            f.lstItems.addItem(item);
        }
        log.watchAll(f);
    }
    SampleForm f;
    EventLog log;
};

TEST_F(Lists, ListIndexRaisesClickOnlyOnAChange) {
    struct Case {
        // -1 means no selection. Going from an item to -1 is a change and clicks; setting the
        // index it already has does not.
        int from, to;
        int clicks;
    } cases[] = {{-1, 1, 1}, {1, 1, 0}, {1, 2, 1}, {2, -1, 1}, {-1, -1, 0}};
    for (ListControl* list :
         {static_cast<ListControl*>(&f.cboKind), static_cast<ListControl*>(&f.cboEdit),
          static_cast<ListControl*>(&f.lstItems)}) {
        for (const Case& c : cases) {
            // Going through -1 first gives each case the same start whatever the last one left,
            // and take() then drops the clicks of getting there.
            list->setListIndex(-1);
            list->setListIndex(c.from);
            log.take();
            list->setListIndex(c.to);
            // The whole log is counted, not just Click, so an extra event of another kind would
            // fail the case too.
            EXPECT_EQ(static_cast<int>(log.take().size()), c.clicks)
                << list->name() << " " << c.from << "->" << c.to;
        }
    }
    // The selection's text follows; a combo's field raises no Change for it.
    f.cboEdit.setListIndex(2);
    EXPECT_EQ(f.cboEdit.text(), "カード");
    EXPECT_EQ(log.take(), (Log{"cboEdit.Click"}));
    // Three items have indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(f.cboKind.setListIndex(3), Error);
}

// The selection belongs to the item, not to the number. With 口座 selected at 1, an insertion at 0
// makes it 2, removing that item makes it 1 again, and removing 口座 itself leaves -1.
TEST_F(Lists, AddRemoveAndClearRaiseNothingAndKeepTheSelectionOnItsItem) {
    f.lstItems.setListIndex(1);
    log.take();
    f.lstItems.addItem("先頭", 0);
    EXPECT_EQ(f.lstItems.newIndex(), 0);
    EXPECT_EQ(f.lstItems.listIndex(), 2);
    EXPECT_EQ(f.lstItems.text(), "口座");
    f.lstItems.removeItem(0);
    EXPECT_EQ(f.lstItems.listIndex(), 1);
    f.lstItems.removeItem(1);
    EXPECT_EQ(f.lstItems.listIndex(), -1);
    f.cboKind.setListIndex(0);
    log.take();
    f.cboKind.clear();
    EXPECT_EQ(f.cboKind.listIndex(), -1);
    EXPECT_EQ(f.cboKind.text(), "");
    EXPECT_TRUE(log.take().empty());
}

TEST_F(Lists, TextOfADropDownListSelectsTheEqualItemWithoutClick) {
    f.cboKind.setText("口座");
    EXPECT_EQ(f.cboKind.listIndex(), 1);
    EXPECT_TRUE(log.take().empty());
    // Caught by hand rather than with EXPECT_THROW, so that the error's number can be checked. The
    // failed call must also leave the selection where it was.
    try {
        f.cboKind.setText("なし");
        ADD_FAILURE() << "no error for a missing item";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrInvalidProperty);
    }
    EXPECT_EQ(f.cboKind.listIndex(), 1);

    // A combo with a field takes any text and raises Change.
    f.cboEdit.setText("口座");
    // 自由 equals no item, so the index falls to -1 while the text stays as given.
    f.cboEdit.setText("自由");
    EXPECT_EQ(f.cboEdit.listIndex(), -1);
    EXPECT_EQ(log.take(), (Log{"cboEdit.Change", "cboEdit.Change"}));
}

TEST_F(Lists, ArrowsInADropDownListMoveTheSelectionWithClick) {
    // With key preview on, the form gets each key before the control does, as the order of the log
    // entries shows.
    f.setKeyPreview(true);
    f.cboKind.setListIndex(0);
    driver.focus(f.cboKind);
    log.take();
    driver.key(f.cboKind, kKeyDown);
    EXPECT_EQ(log.take(), (Log{"frmSample.KeyDown 40", "cboKind.KeyDown 40", "cboKind.Click",
                               "frmSample.KeyUp 40", "cboKind.KeyUp 40"}));
    EXPECT_EQ(f.cboKind.listIndex(), 1);

    // KeyCode zeroed by the form: no move.
    const int id = f.KeyDown.connect([](std::int16_t& k, std::int16_t) { k = 0; });
    driver.key(f.cboKind, kKeyUp);
    EXPECT_EQ(f.cboKind.listIndex(), 1);
    f.KeyDown.disconnect(id);
    log.take();

    // At the end of the list nothing moves and nothing is clicked.
    f.cboKind.setListIndex(2);
    log.take();
    driver.key(f.cboKind, kKeyDown);
    EXPECT_EQ(log.take(), (Log{"frmSample.KeyDown 40", "cboKind.KeyDown 40", "frmSample.KeyUp 40",
                               "cboKind.KeyUp 40"}));
}

// In the open list the arrow already clicks as it moves. Enter clicks once more, though the index
// no longer changes, and closes the list.
TEST_F(Lists, EnterInTheOpenListGivesClick) {
    f.cboKind.setListIndex(0);
    driver.focus(f.cboKind);
    f.cboKind.showDropDown();
    log.take();
    driver.key(f.cboKind, kKeyDown);
    driver.key(f.cboKind, kKeyReturn);
    EXPECT_EQ(log.take(),
              (Log{"cboKind.KeyDown 40", "cboKind.Click", "cboKind.KeyUp 40", "cboKind.KeyDown 13",
                   "cboKind.KeyPress 13", "cboKind.Click", "cboKind.KeyUp 13"}));
    EXPECT_FALSE(f.cboKind.dropped());
}

TEST_F(Lists, EscapeClosesTheOpenListAndOnlyAClosedListLeavesItToTheCancelButton) {
    f.cboKind.setListIndex(0);
    driver.focus(f.cboKind);
    f.cboKind.showDropDown();
    log.take();
    // The open list uses this key up: it closes, the selection stays and the cancel button hears
    // nothing.
    driver.key(f.cboKind, kKeyEscape);
    EXPECT_EQ(log.take(), (Log{"cboKind.KeyDown 27", "cboKind.KeyPress 27", "cboKind.KeyUp 27"}));
    EXPECT_FALSE(f.cboKind.dropped());
    EXPECT_EQ(f.cboKind.listIndex(), 0);
    // Now the list is closed, so the key goes to the cancel button and the combo gets no key
    // events at all.
    driver.key(f.cboKind, kKeyEscape);
    EXPECT_EQ(log.take(), (Log{"cmdCancel.Click"}));
}

// The focus moves first, away from txtName where show() had put it. A combo then raises DropDown
// before Click; a list box has nothing to open and goes straight to Click.
TEST_F(Lists, UserSelectionFocusesOpensAndClicks) {
    driver.selectItem(f.cboKind, 2);
    EXPECT_EQ(log.take(),
              (Log{"txtName.LostFocus", "cboKind.GotFocus", "cboKind.DropDown", "cboKind.Click"}));
    EXPECT_EQ(f.cboKind.text(), "カード");
    driver.selectItem(f.lstItems, 0);
    EXPECT_EQ(log.take(), (Log{"cboKind.LostFocus", "lstItems.GotFocus", "lstItems.Click"}));
}

TEST_F(Lists, TypingIntoAComboFieldRaisesChange) {
    // The limit counts bytes: "a" takes one, and the double-byte 家 would make three, so it is
    // refused and only one Change is raised.
    f.cboEdit.setMaxLenB(2);
    driver.type(f.cboEdit, "a家");
    EXPECT_EQ(f.cboEdit.text(), "a");
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "cboEdit.Change"), 1);
    driver.type(f.cboKind, "a");  // a drop-down list has no field
    EXPECT_EQ(f.cboKind.text(), "");
}

TEST_F(Lists, TheComboFieldEditsAtTheCaretAndLeavesTheList) {
    f.cboEdit.setListIndex(1);
    driver.focus(f.cboEdit);
    // The caret stands between 口 and 座, so Backspace removes 口. The edited text is no longer the
    // chosen item, and the index drops to -1.
    f.cboEdit.setSelStart(1);
    driver.key(f.cboEdit, kKeyBack);
    EXPECT_EQ(f.cboEdit.text(), "座");
    EXPECT_EQ(f.cboEdit.listIndex(), -1);
    // End and 番 give 座番; Home and Delete then take 座 away, leaving 番.
    driver.key(f.cboEdit, kKeyEnd);
    driver.type(f.cboEdit, "番");
    driver.key(f.cboEdit, kKeyHome);
    driver.key(f.cboEdit, kKeyDelete);
    EXPECT_EQ(f.cboEdit.text(), "番");
}

// Characters typed on a drop-down list or a list box choose an item as on
// the desktop: what is typed within a second spells the start of one item,
// the same character again steps on, a pause starts a new search.
TEST_F(Lists, TypedCharactersChooseTheItemTheyBegin) {
    // In the steps below, "2" then "5" after 100 ms spells 25, but after 1500 ms the "5" searches
    // alone and finds 5. A "9" soon after "4" begins no item as 49, so the selection stays on 4.
    struct Step {
        const char* typed;
        std::int64_t pauseMs;  // before the character
        const char* chosen;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"one digit", {{"3", 0, "3"}}},
        {"two digits at once", {{"2", 0, "2"}, {"5", 100, "25"}}},
        {"two digits with a pause", {{"2", 0, "2"}, {"5", 1500, "5"}}},
        {"the same digit steps on", {{"3", 0, "3"}, {"3", 100, "30"}, {"3", 100, "31"}}},
        {"wraps round", {{"3", 0, "3"}, {"3", 2000, "30"}, {"3", 2000, "31"}, {"3", 2000, "3"}}},
        {"nothing begins so", {{"4", 0, "4"}, {"9", 100, "4"}}},
    };
    for (ListControl* list :
         {static_cast<ListControl*>(&f.cboKind), static_cast<ListControl*>(&f.lstItems)}) {
        list->clear();
        // With the items 1 to 31, three begin with 3: 3, 30 and 31. Repeating that digit steps
        // through them and then wraps round to 3.
        for (int d = 1; d <= 31; ++d) list->addItem(std::to_string(d));
        for (const auto& c : cases) {
            // A pause well over a second ends the search of the previous case, so its characters
            // do not join the new ones.
            driver.advance(5000);
            list->setListIndex(0);
            for (const Step& s : c.steps) {
                driver.advance(s.pauseMs);
                driver.type(*list, s.typed);
                // Stops the test when nothing is selected, before the index is used to read an
                // item.
                ASSERT_GE(list->listIndex(), 0) << list->name() << " " << c.what;
                EXPECT_EQ(list->list(list->listIndex()), s.chosen) << list->name() << " " << c.what;
            }
        }
        // The earlier typing has already brought the focus here. With those entries dropped, the
        // log below holds one keystroke alone, with Click between KeyPress and KeyUp.
        log.take();
        driver.advance(5000);
        driver.type(*list, "7");
        const std::string n = list->name();
        EXPECT_EQ(log.take(),
                  (Log{n + ".KeyDown 55", n + ".KeyPress 55", n + ".Click", n + ".KeyUp 55"}));
    }
}

TEST_F(Lists, ItemDataAndListFollowTheirItems) {
    // The number is tied to 口座, so when an item goes in at 0, both are found at 2.
    f.lstItems.setItemData(1, 42);
    f.lstItems.addItem("前", 0);
    EXPECT_EQ(f.lstItems.itemData(2), 42);
    EXPECT_EQ(f.lstItems.list(2), "口座");
    // An index out of range reads as empty text here, while itemData throws for the same index.
    EXPECT_EQ(f.lstItems.list(99), "");
    EXPECT_THROW(f.lstItems.itemData(99), Error);
    f.cboKind.setListIndex(1);
    // Replacing the text of the selected item also changes the text the combo shows.
    f.cboKind.setList(1, "普通口座");
    EXPECT_EQ(f.cboKind.text(), "普通口座");
}

}  // namespace
}  // namespace forms::testing
