// Keys, typing and text changes: text boxes and the key routing of forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/platform/forms/SampleFormTest.h"

namespace forms::testing {
namespace {

using TextInput = SampleFormTest;

TEST_F(TextInput, SettingTextRaisesChangeOnlyWhenItDiffers) {
    struct Case {
        std::string start, set;
        int changes;
    } cases[] = {{"abc", "abc", 0}, {"abc", "abd", 1}, {"", "", 0}, {"初期", "", 1}};
    for (const Case& c : cases) {
        f.txtMemo.setText(c.start);
        // The size of the log is the count of changes, so what the starting text raised has to be
        // emptied out first.
        log.take();
        f.txtMemo.setText(c.set);
        EXPECT_EQ(static_cast<int>(log.take().size()), c.changes) << c.start << "->" << c.set;
    }
    // Code sets "" first to force a Change for the same text.
    f.txtMemo.setText("abc");
    log.take();
    // Each of the two calls differs from the text before it, so both raise Change although the
    // text ends as it began.
    f.txtMemo.setText("");
    f.txtMemo.setText("abc");
    EXPECT_EQ(log.take(), (Log{"txtMemo.Change", "txtMemo.Change"}));
}

TEST_F(TextInput, EachTypedCharacterPassesKeyDownKeyPressChangeKeyUp) {
    driver.type(f.txtName, "aB");
    EXPECT_EQ(f.txtName.text(), "aB初期");  // the caret was at the start
    // KeyDown and KeyUp carry the code of the key and KeyPress that of the character: "a" gives 65
    // and 97, while "B" gives 66 for both.
    EXPECT_EQ(log.take(), (Log{"txtName.KeyDown 65", "txtName.KeyPress 97", "txtName.Change",
                               "txtName.KeyUp 65", "txtName.KeyDown 66", "txtName.KeyPress 66",
                               "txtName.Change", "txtName.KeyUp 66"}));
}

// Each case types into a fresh box and compares both the text and the events. In the byte-limit
// case 家計 takes 4 of 5 bytes; 簿 needs two more, so it is refused after its KeyPress and raises no
// Change.
TEST_F(TextInput, ZeroedStagesAndLimits) {
    struct Case {
        const char* what;
        std::function<void(SampleForm&)> arrange;
        std::string typed;
        std::string text;
        Log events;
    } cases[] = {
        {"KeyAscii zeroed: no edit, no Change",
         [](SampleForm& g) { g.txtMemo.KeyPress.connect([](std::int16_t& k) { k = 0; }); },
         "1",
         "",
         {"txtMemo.KeyDown 49", "txtMemo.KeyPress 0", "txtMemo.KeyUp 49"}},
        {"KeyCode zeroed: KeyPress and the edit still run",
         [](SampleForm& g) {
             // Zeroing here changes only what later KeyDown handlers see. KeyPress and KeyUp get
             // their own values, so KeyUp still reports 49.
             g.txtMemo.KeyDown.connect([](std::int16_t& k, std::int16_t) { k = 0; });
         },
         "1",
         "1",
         {"txtMemo.KeyDown 0", "txtMemo.KeyPress 49", "txtMemo.Change", "txtMemo.KeyUp 49"}},
        {"character limit refuses after KeyPress, without Change",
         [](SampleForm& g) { g.txtMemo.setMaxLength(2); },
         "123",
         "12",
         {"txtMemo.KeyDown 49", "txtMemo.KeyPress 49", "txtMemo.Change", "txtMemo.KeyUp 49",
          "txtMemo.KeyDown 50", "txtMemo.KeyPress 50", "txtMemo.Change", "txtMemo.KeyUp 50",
          "txtMemo.KeyDown 51", "txtMemo.KeyPress 51", "txtMemo.KeyUp 51"}},
        {"byte limit counts code page 932 bytes; double-byte characters come as KeyPress",
         [](SampleForm& g) { g.txtMemo.setMaxLenB(5); },
         "家計簿",
         "家計",
         {"txtMemo.KeyPress -30266", "txtMemo.Change", "txtMemo.KeyPress -29578", "txtMemo.Change",
          "txtMemo.KeyPress -27157"}},
        {"a byte limit replaces the character limit",
         [](SampleForm& g) {
             g.txtMemo.setMaxLength(1);
             // If the limit of one character still held, the text would stop at "a"; with the byte
             // limit in its place "ab" fits and "c" is refused.
             g.txtMemo.setMaxLenB(2);
         },
         "abc",
         "ab",
         {"txtMemo.KeyDown 65", "txtMemo.KeyPress 97", "txtMemo.Change", "txtMemo.KeyUp 65",
          "txtMemo.KeyDown 66", "txtMemo.KeyPress 98", "txtMemo.Change", "txtMemo.KeyUp 66",
          "txtMemo.KeyDown 67", "txtMemo.KeyPress 99", "txtMemo.KeyUp 67"}},
        {"locked refuses every edit",
         [](SampleForm& g) { g.txtMemo.setLocked(true); },
         "a",
         "",
         {"txtMemo.KeyDown 65", "txtMemo.KeyPress 97", "txtMemo.KeyUp 65"}},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps the handlers, limits and lock of one case out of the
        // next.
        SampleForm g("frmCase");
        g.show();
        // The case's handlers are connected before the logging ones and so run first; that is why
        // a zeroed key is logged as 0.
        c.arrange(g);
        driver.focus(g.txtMemo);
        EventLog local;
        // Logged after the arrangement, so the log shows what reached the text box.
        g.txtMemo.KeyDown.connect([&](std::int16_t& k, std::int16_t) {
            local.add("txtMemo.KeyDown " + std::to_string(k));
        });
        g.txtMemo.KeyPress.connect(
            [&](std::int16_t& k) { local.add("txtMemo.KeyPress " + std::to_string(k)); });
        g.txtMemo.KeyUp.connect([&](std::int16_t& k, std::int16_t) {
            local.add("txtMemo.KeyUp " + std::to_string(k));
        });
        g.txtMemo.Change.connect([&] { local.add("txtMemo.Change"); });
        driver.type(g.txtMemo, c.typed);
        EXPECT_EQ(g.txtMemo.text(), c.text) << c.what;
        EXPECT_EQ(local.take(), c.events) << c.what;
    }
}

TEST_F(TextInput, KeyPreviewGivesTheFormEachStageFirst) {
    f.setKeyPreview(true);
    // Moves the focus before the log is emptied, so the focus events do not mix with the key
    // events checked next.
    driver.focus(f.txtMemo);
    log.take();
    driver.type(f.txtMemo, "1");
    EXPECT_EQ(log.take(), (Log{"frmSample.KeyDown 49", "txtMemo.KeyDown 49",
                               "frmSample.KeyPress 49", "txtMemo.KeyPress 49", "txtMemo.Change",
                               "frmSample.KeyUp 49", "txtMemo.KeyUp 49"}));

    // The form zeroes the key: the control's handlers of that stage do not run.
    f.KeyDown.connect([](std::int16_t& k, std::int16_t) {
        // The fixture's log was connected to the form earlier than this handler, so it still
        // records 116 before the key is zeroed. Only the KeyDown stage is cut off: the KeyUp
        // reaches both the form and the text box.
        if (k == kKeyF5) k = 0;
    });
    driver.key(f.txtMemo, kKeyF5);
    EXPECT_EQ(log.take(),
              (Log{"frmSample.KeyDown 116", "frmSample.KeyUp 116", "txtMemo.KeyUp 116"}));
}

// Positions count characters, not bytes. With a selection, Backspace removes just the selected
// part: 家計簿 with 計 chosen becomes 家簿 with the caret at 1. At either end of the text the key with
// nothing to remove leaves text and caret alone.
TEST_F(TextInput, EditingKeys) {
    struct Case {
        std::string text;
        int selStart, selLength;
        std::int16_t key;
        std::string after;
        int caret;
    } cases[] = {
        {"abc", 3, 0, kKeyBack, "ab", 2},      {"abc", 0, 0, kKeyBack, "abc", 0},
        {"abc", 1, 0, kKeyDelete, "ac", 1},    {"abc", 3, 0, kKeyDelete, "abc", 3},
        {"家計簿", 1, 1, kKeyBack, "家簿", 1}, {"abc", 0, 3, kKeyDelete, "", 0},
        {"abc", 1, 0, kKeyHome, "abc", 0},     {"abc", 1, 0, kKeyEnd, "abc", 3},
        {"abc", 1, 0, kKeyLeft, "abc", 0},     {"abc", 1, 0, kKeyRight, "abc", 2},
        {"abc", 1, 0, kKeyReturn, "abc", 1},  // single line: Enter edits nothing
    };
    for (const Case& c : cases) {
        f.txtMemo.setText(c.text);
        f.txtMemo.setSelStart(c.selStart);
        // The length has to follow the start, because setting the start drops the selection.
        f.txtMemo.setSelLength(c.selLength);
        driver.key(f.txtMemo, c.key);
        EXPECT_EQ(f.txtMemo.text(), c.after) << c.text << " key " << c.key;
        EXPECT_EQ(f.txtMemo.selStart(), c.caret) << c.text << " key " << c.key;
    }
}

TEST_F(TextInput, TypingReplacesTheSelection) {
    f.txtMemo.setText("家計簿");
    f.txtMemo.setSelStart(1);
    f.txtMemo.setSelLength(1);
    EXPECT_EQ(f.txtMemo.selText(), "計");
    driver.type(f.txtMemo, "x");
    EXPECT_EQ(f.txtMemo.text(), "家x簿");
    // The caret ends behind the typed character: start 1 plus one character.
    EXPECT_EQ(f.txtMemo.selStart(), 2);
}

TEST_F(TextInput, MultiLineTakesEnterAndTheDefaultButtonDoesNot) {
    f.txtMemo.setMultiLine(true);
    driver.type(f.txtMemo, "a");
    driver.key(f.txtMemo, kKeyReturn);
    // Enter is stored as a carriage return and a line feed.
    EXPECT_EQ(f.txtMemo.text(), "a\r\n");
    // Counts clicks only, because the typing itself also put key events into the log.
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "cmdOK.Click"), 0);
}

TEST_F(TextInput, EnterAndEscapeClickTheDefaultAndCancelButtonsWithoutKeyEvents) {
    driver.focus(f.txtMemo);
    log.take();
    driver.key(f.txtMemo, kKeyReturn);
    driver.key(f.txtMemo, kKeyEscape);
    // The focused text box is single-line, so neither key is its own: each goes straight to a
    // button, and no KeyDown, KeyPress or KeyUp is logged.
    EXPECT_EQ(log.take(), (Log{"cmdOK.Click", "cmdCancel.Click"}));
}

TEST_F(TextInput, KeysOnAFocusedButtonPressItUnlessThePreviewZeroesThem) {
    driver.focus(f.cmdCancel);
    log.take();
    driver.key(f.cmdCancel, kKeyReturn);
    // Enter clicks the button that has the focus, not the default button cmdOK. The click falls
    // between KeyDown and KeyPress.
    EXPECT_EQ(log.take(), (Log{"cmdCancel.KeyDown 13", "cmdCancel.Click", "cmdCancel.KeyPress 13",
                               "cmdCancel.KeyUp 13"}));
    // A calculator-like window takes every key in its preview.
    f.setKeyPreview(true);
    // The form sees the key first, and a zeroed KeyDown keeps the control from acting on it: Space
    // neither clicks the button nor ticks the check box.
    f.KeyDown.connect([](std::int16_t& k, std::int16_t) { k = 0; });
    driver.key(f.cmdCancel, kKeySpace);
    driver.key(f.chkFlag, kKeySpace);
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "cmdCancel.Click"), 0);
    EXPECT_EQ(f.chkFlag.value(), kUnchecked);
}

TEST_F(TextInput, TabMovesTheFocusInTabIndexOrderSkippingWhatCannotTakeIt) {
    // txtMemo has tab index 1, between txtName with 0 and cboKind with 2. Disabled, it is passed
    // over by Tab going forward and by Shift+Tab coming back.
    f.txtMemo.setEnabled(false);
    driver.focus(f.txtName);
    log.take();
    driver.key(f.txtName, kKeyTab);
    EXPECT_EQ(log.take(), (Log{"txtName.LostFocus", "cboKind.GotFocus"}));
    driver.key(f.cboKind, kKeyTab, kShiftMask);
    EXPECT_EQ(log.take(), (Log{"cboKind.LostFocus", "txtName.GotFocus"}));
}

// Where the focus arrives, typing replaces a figure or a tabbed-into text
// instead of landing before it; a click or code elsewhere keeps the caret.
TEST_F(TextInput, ArrivingFocusChoosesAFigureOrATabbedIntoText) {
    struct Case {
        const char* what;
        std::string text;
        bool multiLine;
        bool byTab;
        std::string typed;
        std::string after;
    } cases[] = {
        {"a 0 reached by code", "0", false, false, "300000", "300000"},
        {"a figure with commas", "1,500", false, false, "2000", "2000"},
        {"a 0 reached by Tab", "0", false, true, "300000", "300000"},
        {"a word reached by Tab", "山田", false, true, "鈴木", "鈴木"},
        {"a word reached by code keeps the caret at its start", "山田", false, false, "鈴木",
         "鈴木山田"},
        {"a figure in a multi-line box is text", "0", true, true, "3", "30"},
    };
    for (const Case& c : cases) {
        // Takes the focus away from txtMemo, so that each case really arrives there anew. txtName
        // is also the control just before it in tab order, so one Tab is enough.
        driver.focus(f.txtName);
        f.txtMemo.setMultiLine(c.multiLine);
        // Set while the box lacks the focus, so any choosing happens on arrival.
        f.txtMemo.setText(c.text);
        if (c.byTab)
            driver.key(f.txtName, kKeyTab);
        else
            driver.focus(f.txtMemo);
        ASSERT_TRUE(f.txtMemo.hasFocus()) << c.what;
        driver.type(f.txtMemo, c.typed);
        // When the 0 is chosen on arrival, typing 300000 replaces it; with the caret merely at the
        // start the result would be 3000000. In the multi-line box the caret does stay at the
        // start, so 3 before 0 gives 30.
        EXPECT_EQ(f.txtMemo.text(), c.after) << c.what;
    }
}

// Text the program sets in the box that has the keys: a figure (tax added,
// the calculator's result) is chosen whole, so the digits typed next replace
// it; a word keeps the caret at its start; a Change handler answering the
// user's own typing places the caret itself.
TEST_F(TextInput, AFigureSetInTheFocusedBoxIsTypedOver) {
    struct Case {
        const char* what;
        std::string set;
        bool multiLine;
        std::string typed;
        std::string after;
    } cases[] = {
        {"a figure", "1,050", false, "2000", "2000"},
        {"a word", "山田", false, "鈴木", "鈴木山田"},
        {"a figure in a multi-line box is text", "10", true, "3", "310"},
    };
    for (const Case& c : cases) {
        f.txtMemo.setMultiLine(c.multiLine);
        f.txtMemo.setText("");
        // Here the focus comes before the text, the reverse of the previous test, so what counts
        // is the setText that follows. The box is empty when the focus arrives, leaving nothing to
        // choose.
        driver.focus(f.txtMemo);
        ASSERT_TRUE(f.txtMemo.hasFocus()) << c.what;
        f.txtMemo.setText(c.set);
        driver.type(f.txtMemo, c.typed);
        EXPECT_EQ(f.txtMemo.text(), c.after) << c.what;
    }
    f.txtMemo.setMultiLine(false);
    f.txtMemo.setText("");
    // A handler that puts back the text before a refused key, then its caret.
    auto refuse = f.txtMemo.Change.connect([this] {
        // Setting the text below raises Change again from inside this handler. The text put back
        // holds no x, so that inner call returns here and the recursion stops.
        if (f.txtMemo.text().find('x') == std::string::npos) return;
        const std::string before = f.txtMemo.textBefore();
        f.txtMemo.setText(before);
        // The caret moves only if nothing is selected; a selected figure would be left as it is,
        // and the next digit would replace it. The size is in bytes, which equals the character
        // position because the text here is plain digits.
        if (f.txtMemo.selLength() == 0) f.txtMemo.setSelStart(static_cast<int>(before.size()));
    });
    // At x the text is 12x and textBefore() gives 12. The handler puts 12 back with the caret at
    // 2, so the 3 is appended and the result is 123, not 3.
    driver.type(f.txtMemo, "12x3");
    EXPECT_EQ(f.txtMemo.text(), "123") << "the figure typed so far was typed over";
    f.txtMemo.Change.disconnect(refuse);
}

// Ctrl+A chooses the whole text; A alone types, Ctrl+Alt+A does neither.
TEST_F(TextInput, CtrlAChoosesTheWholeText) {
    f.txtMemo.setText("家計簿");
    driver.focus(f.txtMemo);
    driver.key(f.txtMemo, 'A', kCtrlMask);
    EXPECT_EQ(f.txtMemo.selStart(), 0);
    EXPECT_EQ(f.txtMemo.selLength(), 3);
    // Moving the start drops the whole-text selection, so the length of 0 checked below shows that
    // Ctrl+Alt+A did not select it again.
    f.txtMemo.setSelStart(1);
    driver.key(f.txtMemo, 'A', kCtrlMask | kAltMask);
    EXPECT_EQ(f.txtMemo.selLength(), 0);
    driver.key(f.txtMemo, 'A', kCtrlMask);
    driver.type(f.txtMemo, "x");
    EXPECT_EQ(f.txtMemo.text(), "x");
    // A combo's field as well.
    f.cboEdit.setText("口座振替");
    driver.focus(f.cboEdit);
    // Starts from the middle, so the start of 0 checked below can only come from Ctrl+A.
    f.cboEdit.setSelStart(2);
    driver.key(f.cboEdit, 'A', kCtrlMask);
    EXPECT_EQ(f.cboEdit.selStart(), 0);
    EXPECT_EQ(f.cboEdit.selLength(), 4);
    driver.type(f.cboEdit, "y");
    EXPECT_EQ(f.cboEdit.text(), "y");
}

// A text box counts a malformed byte as one character, as every other walk
// over text does, so the letters after it keep their own positions.
TEST_F(TextInput, AMalformedByteIsOneCharacterOfTheTextBox) {
    // The literal is split because a hex escape takes in all hex digits that follow it: A and B
    // would otherwise become part of the escape.
    f.txtMemo.setText(
        "漢\xE6"
        "AB");
    f.txtMemo.setSelStart(99);
    // A start past the end is cut to the length, which is 4: 漢, the stray byte, A and B.
    EXPECT_EQ(f.txtMemo.selStart(), 4);
    f.txtMemo.setSelStart(1);
    f.txtMemo.setSelLength(1);
    EXPECT_EQ(f.txtMemo.selText(), "\xE6");
    f.txtMemo.setSelStart(2);
    f.txtMemo.setSelLength(99);
    // A length past the end is cut in the same way, to the two characters left after position 2.
    EXPECT_EQ(f.txtMemo.selText(), "AB");
}

TEST_F(TextInput, CharacterCodesRoundTrip) {
    for (const char* ch : {"a", "Z", "0", " ", "家", "ｱ", "～"}) {
        // The code is a signed 16-bit value, so double-byte characters come out negative and must
        // still map back to the same text.
        const std::int16_t code = input::asciiOf(ch);
        EXPECT_EQ(input::charOf(code), ch);
    }
    // 家 is 0x89C6 in code page 932, which is 35270; in a signed 16-bit integer that becomes 35270
    // - 65536 = -30266. The half-width ｱ is a single byte and stays positive.
    EXPECT_EQ(input::asciiOf("家"), -30266);
    EXPECT_EQ(input::asciiOf("ｱ"), 0xB1);
}

// Ctrl+Z takes the user's edits back, the last first, a run of typed
// characters as one; Ctrl+Y (or Ctrl+Shift+Z) does them again. Text the
// program sets starts a new history, and a locked box keeps its text.
TEST_F(TextInput, CtrlZAndCtrlYTakeEditsBackAndDoThemAgain) {
    constexpr std::int16_t kCtrl = kCtrlMask;
    // One user or program action. The text matters only for t and s; the other steps leave it at
    // its default.
    struct Step {
        char what;  // t: type, b: Backspace, z: Ctrl+Z, y: Ctrl+Y, Y: Ctrl+Shift+Z,
                    // s: set by the program, h: Home, l: lock
        const char* text = "";
    };
    // The steps run in order, then text and caret are compared. In the caret-move case ab, Home
    // and x give xab; since Home ended the run, one undo removes only the x and leaves ab with the
    // caret at 0.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string text;
        int selStart;
    } cases[] = {
        {"a typed run is one edit", {{'t', "abc"}, {'z'}}, "", 0},
        {"undo restores the text before the edit", {{'t', "ab"}, {'b'}, {'z'}}, "ab", 2},
        {"undo twice goes back two edits", {{'t', "ab"}, {'b'}, {'z'}, {'z'}}, "", 0},
        {"a caret move ends the run", {{'t', "ab"}, {'h'}, {'t', "x"}, {'z'}}, "ab", 0},
        {"redo does the edit again", {{'t', "ab"}, {'b'}, {'z'}, {'y'}}, "a", 1},
        {"Ctrl+Shift+Z redoes too", {{'t', "ab"}, {'z'}, {'Y'}}, "ab", 2},
        {"a new edit ends the redo", {{'t', "ab"}, {'z'}, {'t', "c"}, {'y'}}, "c", 1},
        {"nothing to undo leaves the text", {{'z'}, {'y'}}, "", 0},
        {"text set by the program is not undone", {{'t', "ab"}, {'s', "xyz"}, {'z'}}, "xyz", 0},
        {"edits after a set go back to it", {{'s', "xyz"}, {'t', "1"}, {'z'}}, "xyz", 0},
        {"a locked box keeps its text", {{'t', "ab"}, {'l'}, {'z'}}, "ab", 2},
    };
    for (const Case& c : cases) {
        // A new form gives every case an empty box with no edits to take back.
        SampleForm g("frmCase");
        g.show();
        driver.focus(g.txtMemo);
        for (const Step& s : c.steps) {
            switch (s.what) {
                case 't':
                    driver.type(g.txtMemo, s.text);
                    break;
                case 'b':
                    driver.key(g.txtMemo, kKeyBack);
                    break;
                case 'z':
                    driver.key(g.txtMemo, 'Z', kCtrl);
                    break;
                case 'y':
                    driver.key(g.txtMemo, 'Y', kCtrl);
                    break;
                case 'Y':
                    driver.key(g.txtMemo, 'Z', kCtrl | kShiftMask);
                    break;
                case 's':
                    // The box has the focus here, but xyz is no figure, so the caret stays at its
                    // start: typing 1 gives 1xyz, and the undo returns to xyz at 0.
                    g.txtMemo.setText(s.text);
                    break;
                case 'h':
                    driver.key(g.txtMemo, kKeyHome);
                    break;
                case 'l':
                    // From here on undo is refused like any other edit, so ab stays and the caret
                    // remains at 2.
                    g.txtMemo.setLocked(true);
                    break;
            }
        }
        EXPECT_EQ(g.txtMemo.text(), c.text) << c.what;
        // Undo and redo restore the caret as well: undoing the Backspace in ab puts it back at 2,
        // and redoing it at 1.
        EXPECT_EQ(g.txtMemo.selStart(), c.selStart) << c.what;
    }
}

}  // namespace
}  // namespace forms::testing
