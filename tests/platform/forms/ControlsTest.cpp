// Buttons, option and check boxes, containers, labels, pictures, scroll bars
// and control arrays: what code and clicks raise.
#include <gtest/gtest.h>

#include "tests/platform/forms/SampleFormTest.h"

namespace forms::testing {
namespace {

using Controls = SampleFormTest;

// Works the sample form's controls in two ways, through driver as a user would and through setters
// as code would, and compares the events that reach log. log.take returns what was recorded and
// empties it, so tests also call it to drop events from their setup. Input is refused by disabled
// or hidden controls and containers, while setters still raise events there. Pages and ArrayForm
// add a container that chooses which children show and controls addressed by index.
TEST_F(Controls, ClickSequencePerControlKind) {
    struct Case {
        const char* what;
        Control& target;
        Log events;
    } cases[] = {
        {"a button takes the focus first, so the field commits",
         f.cmdOK,
         {"txtName.LostFocus", "cmdOK.GotFocus", "cmdOK.MouseDown", "cmdOK.MouseUp",
          "cmdOK.Click"}},
        {"a label takes no focus",
         f.lblTitle,
         {"lblTitle.MouseDown", "lblTitle.MouseUp", "lblTitle.Click"}},
        {"an image takes no focus",
         f.imgIcon,
         {"imgIcon.MouseDown", "imgIcon.MouseUp", "imgIcon.Click"}},
        {"a picture box without TabStop takes no focus",
         f.picDraw,
         {"picDraw.MouseDown", "picDraw.MouseUp", "picDraw.Click"}},
        {"a check box toggles",
         f.chkFlag,
         {"txtName.LostFocus", "chkFlag.GotFocus", "chkFlag.MouseDown", "chkFlag.MouseUp",
          "chkFlag.Click"}},
        {"an option button is chosen",
         f.optKind(1),
         {"txtName.LostFocus", "optKind(1).GotFocus", "optKind(1).MouseDown", "optKind(1).MouseUp",
          "optKind(1).Click"}},
        {"choosing the chosen option raises no Click",
         f.optKind(1),
         {"txtName.LostFocus", "optKind(1).GotFocus", "optKind(1).MouseDown",
          "optKind(1).MouseUp"}},
    };
    // With the focus back on txtName, a target that takes it logs txtName.LostFocus first. The
    // order of the table matters: the sixth case chooses optKind(1), and the seventh needs it
    // chosen already.
    for (const Case& c : cases) {
        f.txtName.setFocus();
        log.take();
        driver.click(c.target);
        EXPECT_EQ(log.take(), c.events) << c.what;
    }
    EXPECT_EQ(f.chkFlag.value(), kChecked);
}

// Setting the text raises txtMemo.Change, whose handler sets the list index, which raises
// cboKind.Click, whose handler checks chkFlag. "txtMemo.Change ends" comes after both inner
// Clicks, so code that follows a set can count on its handlers having run.
TEST_F(Controls, EventsRaisedBySetsFinishBeforeTheSetReturnsNestedToAnyDepth) {
    f.cboKind.addItem("一");
    f.txtMemo.Change.connect([&] {
        log.add("txtMemo.Change begins");
        f.cboKind.setListIndex(0);
        log.add("txtMemo.Change ends");
    });
    f.cboKind.Click.connect([&] { f.chkFlag.setValue(kChecked); });
    log.take();
    f.txtMemo.setText("x");
    log.add("after the set");
    EXPECT_EQ(log.take(), (Log{"txtMemo.Change", "txtMemo.Change begins", "cboKind.Click",
                               "chkFlag.Click", "txtMemo.Change ends", "after the set"}));
}

// The second press raises DblClick in place of a MouseDown, and its release gives a MouseUp
// without another Click.
TEST_F(Controls, DoubleClick) {
    driver.dblClick(f.lblTitle);
    EXPECT_EQ(log.take(), (Log{"lblTitle.MouseDown", "lblTitle.MouseUp", "lblTitle.Click",
                               "lblTitle.DblClick", "lblTitle.MouseUp"}));
}

TEST_F(Controls, ValueSetsRaiseClickOnlyOnAChange) {
    f.optKind(1).setValue(true);
    EXPECT_EQ(log.take(), (Log{"optKind(1).Click"}));  // the cleared sibling raises nothing
    EXPECT_FALSE(f.optKind(0).value());
    f.optKind(1).setValue(true);
    f.chkFlag.setValue(kUnchecked);
    EXPECT_TRUE(log.take().empty());
    f.chkFlag.setValue(kGrayed);
    f.chkFlag.setValue(kChecked);
    EXPECT_EQ(log.take(), (Log{"chkFlag.Click", "chkFlag.Click"}));
    EXPECT_THROW(f.chkFlag.setValue(3), Error);
    // press raises Click alone, without the focus and mouse events of a driver click.
    f.cmdOK.press();
    EXPECT_EQ(log.take(), (Log{"cmdOK.Click"}));
}

TEST_F(Controls, OptionGroupsAreSeparatedByContainers) {
    // Option buttons exclude one another within their container. This one's parent is fraBox, so
    // choosing it leaves optKind(0), outside the frame, chosen as well.
    OptionButton inFrame(f, &f.fraBox, "optInFrame");
    f.optKind(0).setValue(true);
    inFrame.setValue(true);
    EXPECT_TRUE(f.optKind(0).value());
    EXPECT_TRUE(inFrame.value());
}

TEST_F(Controls, DisabledOrHiddenBlocksInputButNotCode) {
    // target need not be what block changes: the frame and form cases block a container and click
    // a control inside it.
    struct Case {
        const char* what;
        std::function<void()> block, unblock;
        Control& target;
    } cases[] = {
        {"disabled control", [&] { f.cmdOK.setEnabled(false); }, [&] { f.cmdOK.setEnabled(true); },
         f.cmdOK},
        {"hidden control", [&] { f.cmdOK.setVisible(false); }, [&] { f.cmdOK.setVisible(true); },
         f.cmdOK},
        {"disabled frame", [&] { f.fraBox.setEnabled(false); }, [&] { f.fraBox.setEnabled(true); },
         f.txtInFrame},
        {"disabled form", [&] { f.setEnabled(false); }, [&] { f.setEnabled(true); }, f.cmdOK},
    };
    for (const Case& c : cases) {
        // Clicking again after unblock shows that the block was what refused the click, and leaves
        // the form usable for the next case.
        c.block();
        log.take();
        EXPECT_FALSE(driver.clickMaybe(c.target)) << c.what;
        EXPECT_TRUE(log.take().empty()) << c.what;
        c.unblock();
        EXPECT_TRUE(driver.clickMaybe(c.target)) << c.what;
    }
    // The frame leaves its children's own Enabled alone; code still raises events.
    f.fraBox.setEnabled(false);
    // enabled is the control's own flag, while effectivelyEnabled takes its containers into
    // account.
    EXPECT_TRUE(f.txtInFrame.enabled());
    EXPECT_FALSE(f.txtInFrame.effectivelyEnabled());
    log.take();
    f.txtInFrame.setText("code");
    EXPECT_EQ(log.take(), (Log{"txtInFrame.Change"}));
}

TEST_F(Controls, SetFocusOnWhatCannotTakeItIsAnError) {
    f.cmdOK.setEnabled(false);
    f.txtMemo.setVisible(false);
    // Three reasons to refuse the focus: disabled, hidden, and a kind that takes none. The casts
    // give the braced list the single element type it needs.
    for (Control* c : {static_cast<Control*>(&f.cmdOK), static_cast<Control*>(&f.txtMemo),
                       static_cast<Control*>(&f.lblTitle)}) {
        try {
            c->setFocus();
            ADD_FAILURE() << c->name();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), kErrInvalidCall);
        }
    }
    f.fraBox.setEnabled(false);
    EXPECT_THROW(f.txtInFrame.setFocus(), Error);
}

TEST_F(Controls, LostFocusThatKeepsTheFocusCancelsTheClick) {
    // The handler takes the focus back while it is on its way to cmdOK. The click is given up
    // there, so cmdOK gets neither GotFocus nor mouse events.
    f.txtName.LostFocus.connect([&] { f.txtName.setFocus(); });
    f.txtName.setFocus();
    log.take();
    driver.click(f.cmdOK);
    EXPECT_EQ(log.take(), (Log{"txtName.LostFocus", "txtName.GotFocus"}));
    EXPECT_EQ(f.activeControl(), &f.txtName);
}

TEST_F(Controls, LabelCaptionChangeAndAutoSize) {
    f.lblTitle.setCaption("表題");
    EXPECT_TRUE(log.take().empty());
    f.lblTitle.setAutoSize(true);
    f.lblTitle.setCaption("家計簿B");
    EXPECT_EQ(log.take(), (Log{"lblTitle.Change"}));
    EXPECT_EQ(f.lblTitle.width(), 7 * 90);  // 7 bytes at 9 pt
    f.lblTitle.setCaption("ab\r\n家計簿");
    // The widest line sets the width: "ab" is 2 bytes, the three kanji are 6, and the line break
    // adds nothing.
    EXPECT_EQ(f.lblTitle.width(), 6 * 90);
}

TEST_F(Controls, ScrollBarValueArrowsAndReversedRange) {
    f.vsbScroll.setValue(3);
    f.vsbScroll.setValue(3);
    EXPECT_EQ(log.take(), (Log{"vsbScroll.Change"}));
    EXPECT_THROW(f.vsbScroll.setValue(11), Error);

    // The key first brings the focus here. The step from 3 to 4 comes between KeyDown and KeyUp,
    // which is why a KeyDown handler can still stop it below.
    driver.key(f.vsbScroll, kKeyDown);
    EXPECT_EQ(f.vsbScroll.value(), 4);
    EXPECT_EQ(log.take(), (Log{"txtName.LostFocus", "vsbScroll.GotFocus", "vsbScroll.KeyDown 40",
                               "vsbScroll.Change", "vsbScroll.KeyUp 40"}));

    // KeyCode 0 stops the step.
    const int id = f.vsbScroll.KeyDown.connect([](std::int16_t& k, std::int16_t) { k = 0; });
    driver.key(f.vsbScroll, kKeyDown);
    EXPECT_EQ(f.vsbScroll.value(), 4);
    // Left connected, the handler would stop the steps tested below as well.
    f.vsbScroll.KeyDown.disconnect(id);

    // Min above Max: Down moves towards Max, which is the smaller number.
    f.vsbScroll.setMin(10);
    f.vsbScroll.setMax(0);
    f.vsbScroll.setValue(5);
    driver.key(f.vsbScroll, kKeyDown);
    EXPECT_EQ(f.vsbScroll.value(), 4);
    // At Max there is nothing left in Down's direction, so the value stays at 0.
    f.vsbScroll.setValue(0);
    driver.key(f.vsbScroll, kKeyDown);
    EXPECT_EQ(f.vsbScroll.value(), 0);
}

TEST_F(Controls, AlignedPictureBoxFollowsTheClientAreaBeforeTheFormResizes) {
    // Without a border the client area is as high as the form, so the aligned box must come out at
    // exactly the 6000 set below.
    f.setBorderStyle(0);
    f.picDraw.setWidth(1440);
    f.picDraw.setAlign(3);
    EXPECT_EQ(f.picDraw.height(), 4500);
    log.take();
    f.setHeight(6000);
    // The picture box is resized first, so a Resize handler of the form already finds it at its
    // new size.
    EXPECT_EQ(log.take(), (Log{"picDraw.Resize", "frmSample.Resize"}));
    EXPECT_EQ(f.picDraw.height(), 6000);
    EXPECT_EQ(f.picDraw.width(), 1440);
}

TEST_F(Controls, PictureBoxRaisesResizeOnItsSize) {
    f.picDraw.move(0, 0, 1500, 900);
    // A move that gives only a position raises no Resize, so the two moves log one event.
    f.picDraw.move(15, 15);
    EXPECT_EQ(log.take(), (Log{"picDraw.Resize"}));
    EXPECT_EQ(f.picDraw.scaleWidth(), 1470);
}

// A container that shows one page of its controls at a time, as tab controls do.
class Pages : public Control {
  public:
    using Control::Control;
    std::string_view typeName() const override { return "Pages"; }
    bool isContainer() const override { return true; }
    // Worked out from current when asked, so assigning current switches the page without notifying
    // anyone.
    bool showsChild(const Control& child) const override { return child.tag() == current; }
    std::string current = "0";
};

TEST_F(Controls, ContainerThatShowsSomeChildrenHidesTheOthersFromInput) {
    Pages pages(f, "tabPages");
    TextBox onFirst(f, &pages, "txtFirst"), onSecond(f, &pages, "txtSecond");
    onFirst.setTag("0");
    onSecond.setTag("1");
    EXPECT_TRUE(onFirst.effectivelyVisible());
    EXPECT_FALSE(onSecond.effectivelyVisible());
    EXPECT_FALSE(driver.clickMaybe(onSecond));
    EXPECT_THROW(onSecond.setFocus(), Error);
    pages.current = "1";
    EXPECT_TRUE(driver.clickMaybe(onSecond));
}

// Two control arrays whose handlers record the index they were raised for. The member initialisers
// build the arrays before the constructor body runs, so add and connect can use them there. The
// indexes 0, 1 and 99 leave a gap, which the lookup of a missing element relies on.
class ArrayForm : public Form {
  public:
    ArrayForm() : Form("frmArray") {
        cmdMenu.add(0).setCaption("入力");
        cmdMenu.add(1).setCaption("一覧");
        cmdMenu.add(99).setCaption("終了");
        cmdMenu.connect(&Control::Click, [this](std::int16_t index) { clicked.push_back(index); });
        txtAmount.add(0);
        // One connect covers the whole array, later elements included: this handler also runs for
        // element 5, which is added after the form is shown.
        txtAmount.connect(&TextBox::Change,
                          [this](std::int16_t index) { changed.push_back(index); });
    }
    ControlArray<CommandButton> cmdMenu{*this, "cmdMenu"};
    ControlArray<TextBox> txtAmount{*this, "txtAmount"};
    std::vector<std::int16_t> clicked, changed;
};

TEST_F(Controls, ControlArraysPassTheIndexFirstAndLoadElementsUntilUnload) {
    ArrayForm a;
    a.show();
    driver.click(a.cmdMenu(99));
    a.cmdMenu(1).press();
    EXPECT_EQ(a.clicked, (std::vector<std::int16_t>{99, 1}));
    EXPECT_EQ(a.cmdMenu.lbound(), 0);
    EXPECT_EQ(a.cmdMenu.ubound(), 99);
    try {
        // 2 lies between lbound and ubound but names no element, so the bounds alone do not make
        // an index valid.
        a.cmdMenu(2);
        ADD_FAILURE() << "no error for a missing element";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrNoArrayElement);
    }

    // An element loaded at run time starts hidden, gets the handlers, and
    // goes away when the form unloads.
    TextBox& loadedAtRunTime = a.txtAmount.add(5);
    EXPECT_FALSE(loadedAtRunTime.visible());
    loadedAtRunTime.setText("100");
    EXPECT_EQ(a.changed, (std::vector<std::int16_t>{5}));
    EXPECT_EQ(a.findControl("txtAmount", 5), &loadedAtRunTime);
    a.unload();
    // Element 0, added in the constructor, stays, while 5 is gone from the array and from the
    // form's lookup. loadedAtRunTime is therefore not used past the unload.
    EXPECT_FALSE(a.txtAmount.exists(5));
    EXPECT_TRUE(a.txtAmount.exists(0));
    EXPECT_EQ(a.findControl("txtAmount", 5), nullptr);
}

TEST_F(Controls, ControlsCollectionReportsTypeNameAndIndex) {
    ArrayForm a;
    std::vector<std::string> seen;
    // The elements are listed singly, in the order they were added; an array has no entry of its
    // own.
    for (Control* c : a.controls())
        seen.push_back(std::string(c->typeName()) + " " + c->name() + " " +
                       std::to_string(c->index()));
    EXPECT_EQ(seen, (std::vector<std::string>{"CommandButton cmdMenu 0", "CommandButton cmdMenu 1",
                                              "CommandButton cmdMenu 99", "TextBox txtAmount 0"}));
}

// The colours are read before the test sets any. At the end a set colour replaces the default,
// even one that belongs to the other group.
TEST_F(Controls, EntryFieldsStartOnTheWindowColoursAndTheRestOnTheButtonFace) {
    struct Case {
        Control& control;
        Color back, fore;
    } cases[] = {
        {f.txtName, kWindowBackground, kWindowText},  {f.cboKind, kWindowBackground, kWindowText},
        {f.lstItems, kWindowBackground, kWindowText}, {f.cmdOK, kButtonFace, kButtonText},
        {f.fraBox, kButtonFace, kButtonText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control.name());
        EXPECT_EQ(c.control.backColor(), c.back);
        EXPECT_EQ(c.control.foreColor(), c.fore);
    }
    // A field set to the button face (a read-only look) keeps it.
    f.txtName.setBackColor(kButtonFace);
    EXPECT_EQ(f.txtName.backColor(), kButtonFace);
}

}  // namespace
}  // namespace forms::testing
