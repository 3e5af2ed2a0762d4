// Event order of the flex grid: cursor moves by code, clicks, keys, the cell editor,
// check boxes, scrolling, user resizing and the list-box selection.
#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/ComplexInput.h"
#include "tests/platform/forms/GridForm.h"
#include "tests/support/forms/TestFixture.h"

namespace forms::testing {
namespace {

// The five entries of a completed move, with cells written as "row,col": moveSeq("1,1", "3,1")
// starts with "grd.BeforeRowColChange 1,1>3,1". Only the first entry names the cells.
Log moveSeq(const std::string& from, const std::string& to) {
    return {"grd.BeforeRowColChange " + from + ">" + to, "grd.LeaveCell", "grd.EnterCell",
            "grd.RowColChange", "grd.SelChange"};
}

// Flattens the parts in the order given, so an expected log can put a whole move between single
// events.
Log join(std::initializer_list<Log> parts) {
    Log out;
    for (const Log& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Tests call open() before they compare logs, and add their own handlers mostly after it. Those
// handlers then run after the log's, so an entry shows the key or argument as it arrived, before a
// test handler changes it.
class FlexGridEvents : public FormsTest {
  protected:
    // The log is attached after show(), so the events of loading and showing are not part of any
    // expected sequence.
    void open() {
        f.show();
        watchGrid(log, f, f.grd);
    }
    // Gives the grid the focus and forgets what that raised.
    void focusGrid() {
        driver.focus(f.grd);
        log.take();
    }
    GridForm f;
    EventLog log;
};

// One action on a grid whose current cell is 1,1, with the complete log it must give and the cell
// that must be current afterwards. An empty log means that nothing at all may be raised.
struct MoveCase {
    const char* what;
    std::function<void(FlexGrid&)> act;
    Log expected;
    std::int32_t row, col;
};

TEST_F(FlexGridEvents, MovesByCodeRaiseTheCellSequenceOnlyOnARealChange) {
    const MoveCase cases[] = {
        {"Row", [](FlexGrid& g) { g.setRow(3); }, moveSeq("1,1", "3,1"), 3, 1},
        {"the same Row", [](FlexGrid& g) { g.setRow(1); }, {}, 1, 1},
        {"Row then Col are two moves",
         [](FlexGrid& g) {
             // Each setter is a complete move of its own, so the log passes through the cell in
             // between: 1,1 to 2,1, then 2,1 to 2,3.
             g.setRow(2);
             g.setCol(3);
         },
         join({moveSeq("1,1", "2,1"), moveSeq("2,1", "2,3")}), 2, 3},
        {"Select is one move", [](FlexGrid& g) { g.select(4, 2, 6, 3); }, moveSeq("1,1", "4,2"), 4,
         2},
        {"RowSel alone changes the selection only",
         [](FlexGrid& g) { g.setRowSel(5); },
         {"grd.SelChange"},
         1,
         1},
        {"a disabled grid still raises",
         [](FlexGrid& g) {
             g.setEnabled(false);
             g.setRow(2);
         },
         moveSeq("1,1", "2,1"), 2, 1},
        {"row 0 may be made current", [](FlexGrid& g) { g.setRow(0); }, moveSeq("1,1", "0,1"), 0,
         1},
        {"a column of width 0 stays reachable",
         [](FlexGrid& g) {
             g.setColWidth(2, 0);
             g.setCol(2);
         },
         moveSeq("1,1", "1,2"), 1, 2},
        {"cancelled in BeforeRowColChange",
         [](FlexGrid& g) {
             // A nonzero cancel stops the move before LeaveCell, so the first entry is the only
             // one and the current cell stays 1,1.
             g.BeforeRowColChange.connect([](std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                             std::int16_t& cancel) { cancel = -1; });
             g.setRow(2);
         },
         {"grd.BeforeRowColChange 1,1>2,1"},
         1,
         1},
        {"Rows, AddItem, RemoveItem and Clear clamp silently",
         [](FlexGrid& g) {
             // The row count goes 20, 12, 13 and back to 12, and setRows(1) then leaves row 0
             // alone. The current row has to drop from 1 to 0, and it does so without any event.
             g.setRows(12);
             g.addItem("a\tb", 1);
             g.removeItem(3);
             g.clear();
             g.setRows(1);
         },
         {},
         0,
         1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own form, because some of them disable the grid, hide a column or
        // connect a cancelling handler that would affect the next case.
        GridForm form;
        form.show();
        EventLog caseLog;
        watchGrid(caseLog, form, form.grd);
        c.act(form.grd);
        EXPECT_EQ(caseLog.take(), c.expected);
        EXPECT_EQ(form.grd.row(), c.row);
        EXPECT_EQ(form.grd.col(), c.col);
    }
}

TEST_F(FlexGridEvents, ClickMovesBetweenMouseDownAndMouseUp) {
    open();
    // The focus is put elsewhere first, so that the click has a GotFocus to raise, and it comes
    // ahead of MouseDown.
    driver.focus(f.txtOther);
    log.take();
    std::string seenInMouseDown;
    // Records both positions while MouseDown runs: the mouse cell is already the clicked 3,2, but
    // the current cell is still 1,1, because the move follows the handler.
    f.grd.MouseDown.connect([&](std::int16_t, std::int16_t, float, float) {
        seenInMouseDown =
            rc(f.grd.mouseRow(), f.grd.mouseCol()) + " at " + rc(f.grd.row(), f.grd.col());
    });
    ASSERT_TRUE(input::gridClick(f.grd, 3, 2));
    EXPECT_EQ(log.take(), join({{"grd.GotFocus", "grd.MouseDown"},
                                moveSeq("1,1", "3,2"),
                                {"grd.MouseUp", "grd.Click"}}));
    EXPECT_EQ(seenInMouseDown, "3,2 at 1,1");

    // A click on the current cell opens the editor when the mouse may edit,
    // on the text selected.
    ASSERT_TRUE(input::gridClick(f.grd, 3, 2));
    EXPECT_EQ(log.take(), (Log{"grd.MouseDown", "grd.BeforeEdit 3,2", "grd.MouseUp", "grd.Click"}));
    EXPECT_TRUE(f.grd.isEditing());
    EXPECT_TRUE(f.grd.editTextSelected());

    // A double click elsewhere: the editor closes first, then the move.
    ASSERT_TRUE(input::gridDblClick(f.grd, 4, 2));
    EXPECT_EQ(log.take(), join({{"grd.MouseDown", "grd.ValidateEdit 3,2", "grd.AfterEdit 3,2"},
                                moveSeq("3,2", "4,2"),
                                {"grd.MouseUp", "grd.Click", "grd.DblClick", "grd.MouseUp"}}));

    // Fixed cells and the space beyond the last row move nothing.
    ASSERT_TRUE(input::click(f.grd, 500, 100));
    ASSERT_TRUE(input::click(f.grd, 500, 2950));
    EXPECT_EQ(log.take(), (Log{"grd.MouseDown", "grd.MouseUp", "grd.Click", "grd.MouseDown",
                               "grd.MouseUp", "grd.Click"}));
    EXPECT_EQ(f.grd.mouseRow(), -1);
}

TEST_F(FlexGridEvents, KeysPassTheFormFirstAndKeyCodeZeroStopsTheMove) {
    // With key preview on, the form's KeyDown and KeyUp come before the grid's, which the frmGrid
    // entries below depend on.
    f.setKeyPreview(true);
    open();
    focusGrid();
    // The flag is set in KeyDown and read in RowColChange, which shows that the grid's handler has
    // finished before the key moves the cell.
    bool flag = false;
    bool flagInRowColChange = false;
    // The connection number is kept so that this handler can be removed before the next one takes
    // its place.
    int keyDownConnection =
        f.grd.KeyDown.connect([&](std::int16_t&, std::int16_t) { flag = true; });
    f.grd.RowColChange.connect([&] { flagInRowColChange = flag; });

    driver.key(f.grd, kKeyDown);
    EXPECT_EQ(log.take(), join({{"frmGrid.KeyDown 40", "grd.KeyDown 40"},
                                moveSeq("1,1", "2,1"),
                                {"frmGrid.KeyUp 40", "grd.KeyUp 40"}}));
    EXPECT_TRUE(flagInRowColChange);

    // The grid's KeyDown swallows the key: no move, KeyUp still comes.
    f.grd.KeyDown.disconnect(keyDownConnection);
    // The key code is passed by reference, and setting it to 0 cancels the move. The log still
    // shows 39, because its listener was connected earlier and ran first.
    f.grd.KeyDown.connect([](std::int16_t& k, std::int16_t) { k = 0; });
    driver.key(f.grd, kKeyRight);
    EXPECT_EQ(log.take(),
              (Log{"frmGrid.KeyDown 39", "grd.KeyDown 39", "frmGrid.KeyUp 39", "grd.KeyUp 39"}));
    EXPECT_EQ(f.grd.col(), 1);

    // The form swallows it: the grid never sees the key down.
    f.KeyDown.connect([](std::int16_t& k, std::int16_t) { k = 0; });
    driver.key(f.grd, kKeyDown);
    EXPECT_EQ(log.take(), (Log{"frmGrid.KeyDown 40", "frmGrid.KeyUp 40", "grd.KeyUp 40"}));
    EXPECT_EQ(f.grd.row(), 2);
}

TEST_F(FlexGridEvents, TypingOpensTheEditorAndEnterClosesIt) {
    open();
    focusGrid();
    std::string textInKeyPressEdit;
    // Reads the editor's text from inside the event, to show that KeyPressEdit comes before the
    // character is inserted.
    f.grd.KeyPressEdit.connect(
        [&](std::int32_t, std::int32_t, std::int16_t&) { textInKeyPressEdit = f.grd.editText(); });

    // The first key starts as a key of the grid. It opens the editor after KeyPress and is then
    // passed on to it, which gives KeyPressEdit and ChangeEdit, while its KeyUp still belongs to
    // the grid.
    driver.type(f.grd, "5");
    EXPECT_EQ(log.take(), (Log{"grd.KeyDown 53", "grd.KeyPress 53", "grd.BeforeEdit 1,1",
                               "grd.KeyPressEdit 53", "grd.ChangeEdit", "grd.KeyUp 53"}));
    // With the editor open, the whole key goes through the Edit events and the grid's own KeyDown,
    // KeyPress and KeyUp stay silent.
    driver.type(f.grd, "7");
    EXPECT_EQ(textInKeyPressEdit, "5");  // the text before the key
    EXPECT_EQ(log.take(), (Log{"grd.KeyDownEdit 55", "grd.KeyPressEdit 55", "grd.ChangeEdit",
                               "grd.KeyUpEdit 55"}));
    EXPECT_EQ(f.grd.textMatrix(1, 1), "");  // not yet written

    // The text is written to the cell between KeyDownEdit and KeyPressEdit, so the last two events
    // of the key arrive when the editor has already closed.
    driver.key(f.grd, kKeyReturn);
    EXPECT_EQ(log.take(), (Log{"grd.KeyDownEdit 13", "grd.ValidateEdit 1,1", "grd.AfterEdit 1,1",
                               "grd.KeyPressEdit 13", "grd.KeyUpEdit 13"}));
    EXPECT_FALSE(f.grd.isEditing());
    EXPECT_EQ(f.grd.textMatrix(1, 1), "57");

    // Enter with no editor opens one on the text as it stands, selected; F2 too.
    driver.key(f.grd, kKeyReturn);
    EXPECT_TRUE(f.grd.isEditing());
    EXPECT_EQ(f.grd.editText(), "57");
    EXPECT_TRUE(f.grd.editTextSelected());
}

TEST_F(FlexGridEvents, EnterZeroedInKeyDownEditStillReachesKeyPressEditAfterTheMove) {
    open();
    focusGrid();
    driver.type(f.grd, "9");
    // Zeroing the key stops the grid's own handling of Enter, but setRow closes the editor itself:
    // 1,1 is validated and written first, and then the move to 2,1 follows.
    f.grd.KeyDownEdit.connect([&](std::int32_t r, std::int32_t, std::int16_t& k, std::int16_t) {
        if (k != kKeyReturn) return;
        k = 0;
        f.grd.setRow(r + 1);
    });
    // Drops the events of typing "9", so the comparison starts with Enter.
    log.take();
    driver.key(f.grd, kKeyReturn);
    EXPECT_EQ(log.take(), join({{"grd.KeyDownEdit 13", "grd.ValidateEdit 1,1", "grd.AfterEdit 1,1"},
                                moveSeq("1,1", "2,1"),
                                {"grd.KeyPressEdit 13", "grd.KeyUpEdit 13"}}));
    EXPECT_EQ(f.grd.textMatrix(1, 1), "9");
}

// One way of ending an edit of cell 1,1. The action receives the driver as well as the form,
// because keys are sent through the driver while clicks and moves by code need only the grid.
struct CloseCase {
    const char* what;
    std::function<void(GridForm&, TestDriver&)> act;
    Log expected;
    bool stillEditing;
};

// A move first validates and closes the edit in the old cell and only then asks
// BeforeRowColChange. Escape closes without ValidateEdit or AfterEdit, since nothing is to be
// written.
TEST_F(FlexGridEvents, ClosingTheEditorComesBeforeTheMovesBeforeRowColChange) {
    const CloseCase cases[] = {
        {"an arrow", [](GridForm& g, TestDriver& d) { d.key(g.grd, kKeyDown); },
         join({{"grd.KeyDownEdit 40", "grd.ValidateEdit 1,1", "grd.AfterEdit 1,1"},
               moveSeq("1,1", "2,1"),
               {"grd.KeyUpEdit 40"}}),
         false},
        {"a click elsewhere", [](GridForm& g, TestDriver&) { input::gridClick(g.grd, 5, 2); },
         join({{"grd.MouseDown", "grd.ValidateEdit 1,1", "grd.AfterEdit 1,1"},
               moveSeq("1,1", "5,2"),
               {"grd.MouseUp", "grd.Click"}}),
         false},
        {"a move by code", [](GridForm& g, TestDriver&) { g.grd.setCol(4); },
         join({{"grd.ValidateEdit 1,1", "grd.AfterEdit 1,1"}, moveSeq("1,1", "1,4")}), false},
        {"ValidateEdit cancelling keeps the editor and the cell",
         [](GridForm& g, TestDriver& d) {
             // Refusing the edit holds back everything that depends on it: no AfterEdit, no move,
             // and the editor stays open, so the key's release is still a KeyUpEdit.
             g.grd.ValidateEdit.connect(
                 [](std::int32_t, std::int32_t, std::int16_t& cancel) { cancel = -1; });
             d.key(g.grd, kKeyDown);
         },
         {"grd.KeyDownEdit 40", "grd.ValidateEdit 1,1", "grd.KeyUpEdit 40"},
         true},
        {"Escape drops the edit",
         [](GridForm& g, TestDriver& d) { d.key(g.grd, kKeyEscape); },
         {"grd.KeyDownEdit 27", "grd.KeyPressEdit 27", "grd.KeyUpEdit 27"},
         false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        GridForm form;
        form.show();
        driver.focus(form.grd);
        // The editor is opened before the log is attached, so the expected sequences hold only
        // what closing it raises.
        form.grd.editCell();
        EventLog caseLog;
        watchGrid(caseLog, form, form.grd);
        c.act(form, driver);
        EXPECT_EQ(caseLog.take(), c.expected);
        EXPECT_EQ(form.grd.isEditing(), c.stillEditing);
    }
}

TEST_F(FlexGridEvents, EditorLimitsAndOpenings) {
    open();
    focusGrid();
    f.grd.setTextMatrix(1, 1, "old");

    // BeforeEdit may refuse: the key does nothing more.
    int refuse = f.grd.BeforeEdit.connect(
        [](std::int32_t, std::int32_t, std::int16_t& cancel) { cancel = -1; });
    // KeyDown carries the code of the key, 88 for X, while KeyPress carries the character, 120 for
    // the small x. After the refusal neither KeyPressEdit nor ChangeEdit follows.
    driver.type(f.grd, "x");
    EXPECT_FALSE(f.grd.isEditing());
    EXPECT_EQ(log.take(),
              (Log{"grd.KeyDown 88", "grd.KeyPress 120", "grd.BeforeEdit 1,1", "grd.KeyUp 88"}));
    f.grd.BeforeEdit.disconnect(refuse);

    // EditCell selects the whole text, so the first key replaces it; the length limit
    // refuses a character after KeyPressEdit, without ChangeEdit.
    f.grd.setEditMaxLength(2);
    f.grd.editCell();
    EXPECT_EQ(f.grd.editText(), "old");
    driver.type(f.grd, "あいう");
    EXPECT_EQ(f.grd.editText(), "あい");
    Log typed = log.take();
    // Only あ and い change the text. The third character raises KeyPressEdit and is then refused.
    EXPECT_EQ(std::count(typed.begin(), typed.end(), "grd.ChangeEdit"), 2);
    // The event carries the Shift_JIS code in a signed 16 bit number: う is 0x82A4 = 33444, and
    // 33444 - 65536 = -32092.
    EXPECT_EQ(std::count(typed.begin(), typed.end(), "grd.KeyPressEdit -32092"), 1);  // う

    // Backspace removes a whole character.
    driver.key(f.grd, kKeyBack);
    EXPECT_EQ(f.grd.editText(), "あ");

    // F2 opens on the text, selected: the key typed replaces it.
    driver.key(f.grd, kKeyReturn);
    // Enter has written the shortened text to the cell, so F2 starts from the stored value and not
    // from what was left in the earlier editor.
    EXPECT_EQ(f.grd.textMatrix(1, 1), "あ");
    driver.key(f.grd, kKeyF2);
    EXPECT_EQ(f.grd.editText(), "あ");
    EXPECT_TRUE(f.grd.editTextSelected());
    driver.type(f.grd, "z");
    EXPECT_EQ(f.grd.editText(), "z");

    // A figure the program puts into the open editor is selected too: the
    // digits typed next replace it, and Backspace empties it.
    f.grd.setEditMaxLength(0);
    f.grd.setEditText("1,050");
    EXPECT_TRUE(f.grd.editTextSelected());
    driver.type(f.grd, "20");
    EXPECT_EQ(f.grd.editText(), "20");
    f.grd.setEditText("1,050");
    driver.key(f.grd, kKeyBack);
    EXPECT_EQ(f.grd.editText(), "");
}

TEST_F(FlexGridEvents, CheckBoxesToggleWithoutAnEditor) {
    open();
    // The keyboard setting is enough for the check boxes: both the space bar and a click on the
    // box toggle them below.
    f.grd.setEditable(kEditKeyboard);
    // Gives column 2 a box in rows 2 to 4, one row for each of the cells that the steps below act
    // on.
    f.grd.setCell(CellProp::Checked, 2, 2, 4, 2, kCellUnchecked);
    f.grd.select(2, 2);
    focusGrid();
    log.take();

    // A toggle is bracketed by BeforeEdit and AfterEdit like an edit, but without ValidateEdit or
    // the Edit key events, because no editor opens.
    driver.key(f.grd, kKeySpace);
    EXPECT_EQ(log.take(), (Log{"grd.KeyDown 32", "grd.KeyPress 32", "grd.BeforeEdit 2,2",
                               "grd.AfterEdit 2,2", "grd.KeyUp 32"}));
    EXPECT_EQ(f.grd.cell(CellProp::Checked, 2, 2), kCellChecked);
    EXPECT_FALSE(f.grd.isEditing());

    // A click on the box of another cell: the move first, then the toggle.
    ASSERT_TRUE(input::gridClick(f.grd, 3, 2, 100));
    EXPECT_EQ(log.take(),
              join({{"grd.MouseDown"},
                    moveSeq("2,2", "3,2"),
                    {"grd.BeforeEdit 3,2", "grd.AfterEdit 3,2", "grd.MouseUp", "grd.Click"}}));
    EXPECT_EQ(f.grd.cell(CellProp::Checked, 3, 2), kCellChecked);

    // Right of the box nothing toggles.
    ASSERT_TRUE(input::gridClick(f.grd, 3, 2, 600));
    EXPECT_EQ(f.grd.cell(CellProp::Checked, 3, 2), kCellChecked);

    // Editable switched off by the move's handler: the box stays as it is.
    f.grd.RowColChange.connect([&] { f.grd.setEditable(kEditNone); });
    ASSERT_TRUE(input::gridClick(f.grd, 4, 2, 100));
    EXPECT_EQ(f.grd.cell(CellProp::Checked, 4, 2), kCellUnchecked);

    // BeforeEdit refusing keeps the state and raises no AfterEdit.
    f.grd.setEditable(kEditKeyboard);
    f.grd.BeforeEdit.connect([](std::int32_t, std::int32_t, std::int16_t& c) { c = -1; });
    log.take();
    driver.key(f.grd, kKeySpace);
    EXPECT_EQ(log.take(),
              (Log{"grd.KeyDown 32", "grd.KeyPress 32", "grd.BeforeEdit 4,2", "grd.KeyUp 32"}));
    EXPECT_EQ(f.grd.cell(CellProp::Checked, 4, 2), kCellUnchecked);
}

TEST_F(FlexGridEvents, AfterScrollOncePerChangeAndNeverForTheSameValue) {
    open();
    // 3000 twips less the border and the horizontal bar leave 8 rows under the header.
    EXPECT_EQ(f.grd.bottomRow(), 8);
    f.grd.setTopRow(5);
    f.grd.setTopRow(5);
    // The grid has rows 0 to 19 and shows 8 at a time, so the highest top row is 20 - 8 = 12,
    // which shows rows 12 to 19. The request for 50 is cut to that.
    f.grd.setTopRow(50);  // the last page stays full
    EXPECT_EQ(log.take(), (Log{"grd.AfterScroll 1,1>5,1", "grd.AfterScroll 5,1>12,1"}));
    EXPECT_EQ(f.grd.topRow(), 12);

    // A move by code does not scroll; the keyboard scrolls before EnterCell.
    f.grd.setTopRow(1);
    // Row 8 is the last one visible with row 1 on top, so the next Down key has to scroll: row 9
    // needs rows 2 to 9 in view, and the top row goes from 1 to 2.
    f.grd.setRow(8);
    focusGrid();
    log.take();
    driver.key(f.grd, kKeyDown);
    EXPECT_EQ(log.take(), (Log{"grd.KeyDown 40", "grd.BeforeRowColChange 8,1>9,1", "grd.LeaveCell",
                               "grd.AfterScroll 1,1>2,1", "grd.EnterCell", "grd.RowColChange",
                               "grd.SelChange", "grd.KeyUp 40"}));
}

TEST_F(FlexGridEvents, CoupledGridsFollowEachOtherWithoutLooping) {
    f.show();
    FlexGrid& lead = f.grd;
    GridForm other;
    other.show();
    FlexGrid& follower = other.grd;
    int leadScrolls = 0;
    int followerScrolls = 0;
    // Each grid passes its new top row to the other. The chain ends because setting the value a
    // grid already has raises no AfterScroll: lead goes to 6, the follower goes to 6, and setting
    // lead to 6 again does nothing.
    lead.AfterScroll.connect([&](std::int32_t, std::int32_t, std::int32_t top, std::int32_t) {
        ++leadScrolls;
        follower.setTopRow(top);
    });
    follower.AfterScroll.connect([&](std::int32_t, std::int32_t, std::int32_t top, std::int32_t) {
        ++followerScrolls;
        lead.setTopRow(top);
    });
    // Scrolls as the user would, which raises AfterScroll on the lead and starts the chain.
    lead.userScroll(6, 1);
    EXPECT_EQ(leadScrolls, 1);
    EXPECT_EQ(followerScrolls, 1);
    EXPECT_EQ(follower.topRow(), 6);
}

TEST_F(FlexGridEvents, CellRectFollowsScrollingAndHiddenColumns) {
    open();
    // Column 2 is hidden and then made the leftmost one, so it takes up no room and column 3
    // begins right after the fixed column.
    f.grd.setColWidth(2, 0);
    f.grd.setTopRow(5);
    f.grd.setLeftCol(2);
    CellBox box = f.grd.cellRect(6, 3);
    // border 30, fixed column 1000, column 2 hidden; header 300, row 5 above row 6
    EXPECT_EQ(box.left, 30 + 1000);
    EXPECT_EQ(box.top, 30 + 300 + 300);
    EXPECT_EQ(box.width, 1000);
    EXPECT_EQ(box.height, 300);
    EXPECT_EQ(f.grd.cellRect(0, 0).left, 30);
    // rowAt and colAt are the inverse of cellRect. Adding 10 twips makes the point fall inside the
    // cell and not on its border.
    EXPECT_EQ(f.grd.rowAt(box.top + 10), 6);
    EXPECT_EQ(f.grd.colAt(box.left + 10), 3);
    // A hidden column still has a rectangle, with width 0.
    EXPECT_EQ(f.grd.cellRect(6, 2).width, 0);
    EXPECT_LT(f.grd.cellRect(3, 3).top, 30 + 300);  // scrolled out above
}

TEST_F(FlexGridEvents, UserResizeCarriesTheOldWidthAndMayBeCancelled) {
    open();
    f.grd.setAllowUserResizing(kResizeColumns);
    std::int32_t widthSeen = 0;
    // Reads the width inside the event, where the old 1000 is still in force; the new 1500 is
    // applied only once every handler has let it pass.
    f.grd.BeforeUserResize.connect(
        [&](std::int32_t, std::int32_t c, std::int16_t&) { widthSeen = f.grd.colWidth(c); });
    f.grd.userResizeColumn(2, 1500);
    // The row is given as -1 when a column is being resized.
    EXPECT_EQ(log.take(), (Log{"grd.BeforeUserResize -1,2", "grd.AfterUserResize -1,2"}));
    EXPECT_EQ(widthSeen, 1000);
    EXPECT_EQ(f.grd.colWidth(2), 1500);

    // Cancelling keeps the width at 1500 and leaves out AfterUserResize, so a handler of that
    // event can rely on the resize having taken place.
    f.grd.BeforeUserResize.connect([](std::int32_t, std::int32_t, std::int16_t& c) { c = -1; });
    f.grd.userResizeColumn(2, 2000);
    EXPECT_EQ(log.take(), (Log{"grd.BeforeUserResize -1,2"}));
    EXPECT_EQ(f.grd.colWidth(2), 1500);

    // Rows are not resizable with this setting.
    f.grd.userResizeRow(2, 600);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(FlexGridEvents, ListBoxSelectionByClicks) {
    open();
    f.grd.setSelectionMode(kSelListBox);
    std::vector<std::int32_t> selectedInSelChange;
    // Stores how many rows are selected at each SelChange, which shows that the selection is
    // already updated when the event comes.
    f.grd.SelChange.connect([&] { selectedInSelChange.push_back(f.grd.selectedRows()); });
    // Collects the selected rows by asking for each one, since the selected rows need not be
    // adjacent in this mode.
    auto selected = [&] {
        std::vector<std::int32_t> rows;
        for (std::int32_t r = 0; r < f.grd.rows(); ++r)
            if (f.grd.isSelected(r)) rows.push_back(r);
        return rows;
    };
    ASSERT_TRUE(input::gridClick(f.grd, 2, 1));
    EXPECT_EQ(selected(), (std::vector<std::int32_t>{2}));
    // Ctrl adds the clicked row and keeps the others. The -1 leaves the position inside the cell
    // unspecified, so that the modifier keys can be passed after it.
    ASSERT_TRUE(input::gridClick(f.grd, 4, 1, -1, kCtrlMask));
    EXPECT_EQ(selected(), (std::vector<std::int32_t>{2, 4}));
    ASSERT_TRUE(input::gridClick(f.grd, 4, 1, -1, kCtrlMask));  // toggles off, no move
    EXPECT_EQ(selected(), (std::vector<std::int32_t>{2}));
    // The range starts at the row of the last Ctrl click, although that click deselected it, and
    // it replaces the earlier selection: row 2 is dropped, and rows 4 and 5 are selected.
    ASSERT_TRUE(input::gridClick(f.grd, 5, 1, -1, kShiftMask));  // from the anchor, row 4
    EXPECT_EQ(selected(), (std::vector<std::int32_t>{4, 5}));
    // One SelChange for each click, the toggle without a move included.
    EXPECT_EQ(selectedInSelChange, (std::vector<std::int32_t>{1, 2, 1, 2}));

    // IsSelected by code raises nothing.
    log.take();
    f.grd.setIsSelected(9, true);
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(f.grd.isSelected(9));
}

TEST_F(FlexGridEvents, LeavingTheGridCommitsTheEditorBeforeLostFocus) {
    open();
    focusGrid();
    driver.type(f.grd, "8");
    log.take();
    // The edit is finished before LostFocus is raised, so a LostFocus handler already finds the
    // new text in the cell.
    driver.focus(f.txtOther);
    EXPECT_EQ(log.take(), (Log{"grd.ValidateEdit 1,1", "grd.AfterEdit 1,1", "grd.LostFocus"}));
    EXPECT_EQ(f.grd.textMatrix(1, 1), "8");
}

TEST_F(FlexGridEvents, CellColoursTextAndSortTakeTheSelection) {
    open();
    // Selects rows 2 and 3 in columns 1 and 2, with 2,1 as the current cell.
    f.grd.select(2, 1, 3, 2);
    f.grd.setCellBackColor(0xFF);  // FillStyle 0: the current cell only
    EXPECT_EQ(f.grd.cell(CellProp::BackColor, 2, 1), 0xFF);
    EXPECT_EQ(f.grd.cell(CellProp::BackColor, 3, 2), 0);
    // With fill style 1, cell settings and setText reach the entire selection. The loop checks all
    // four cells, and 4,1 just below them must stay untouched.
    f.grd.setFillStyle(1);
    f.grd.setCellForeColor(0xFF00);
    f.grd.setText("z");
    for (std::int32_t r : {2, 3})
        for (std::int32_t c : {1, 2}) {
            EXPECT_EQ(f.grd.cell(CellProp::ForeColor, r, c), 0xFF00);
            EXPECT_EQ(f.grd.textMatrix(r, c), "z");
        }
    EXPECT_EQ(f.grd.cell(CellProp::ForeColor, 4, 1), 0);

    // Sort orders the rows Row..RowSel by the text of Col.
    const char* names[] = {"c", "a", "b"};
    for (std::int32_t r = 1; r <= 3; ++r) {
        f.grd.setTextMatrix(r, 3, names[r - 1]);
        // Each row is tagged with its original number, so the sort can be seen to move whole rows
        // and not just the text of column 3.
        f.grd.setRowData(r, r);
    }
    f.grd.select(1, 3, 3, 3);
    log.take();
    // Sorting happens as the property is set and raises no event, although the rows change places
    // under the current cell.
    f.grd.setSort(kSortStringAscending);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(f.grd.textMatrix(1, 3), "a");
    // "a" stood in row 2 before the sort, so the tag that came with it to row 1 is 2.
    EXPECT_EQ(f.grd.rowData(1), 2);
    EXPECT_EQ(f.grd.textMatrix(3, 3), "c");
}

TEST_F(FlexGridEvents, UnloadPutsTheDesignBack) {
    f.show();
    f.grd.setTextMatrix(3, 3, "x");
    f.grd.setRow(5);
    // Unloading alone restores the design: the text, the current cell and the 20 rows are read
    // back without showing the form again.
    f.unload();
    EXPECT_EQ(f.grd.textMatrix(3, 3), "");
    EXPECT_EQ(f.grd.row(), 1);
    EXPECT_EQ(f.grd.rows(), 20);
}

}  // namespace
}  // namespace forms::testing
