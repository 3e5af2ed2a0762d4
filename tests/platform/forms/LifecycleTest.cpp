// Load, show, activation, modality and unload of forms.
#include <gtest/gtest.h>

#include "platform/forms/Runtime.h"
#include "tests/platform/forms/EventLog.h"
#include "tests/platform/forms/SampleForm.h"
#include "tests/support/forms/TestFixture.h"

namespace forms::testing {
namespace {

// The log belongs to the fixture and so outlives the forms, which the tests make as locals: a form
// going out of scope still finds it.
class Lifecycle : public FormsTest {
  protected:
    EventLog log;
};

TEST_F(Lifecycle, ShowLoadsThenResizesActivatesAndFocusesTheFirstTabStop) {
    SampleForm f;
    log.watchAll(f);
    f.show();
    EXPECT_EQ(log.take(), (Log{"frmSample.Load", "frmSample.Resize", "frmSample.Activate",
                               "txtName.GotFocus"}));
    // Showing the form also entered it in the collection of loaded forms.
    EXPECT_EQ(Forms().size(), 1u);
    EXPECT_EQ(runtime().activeForm(), &f);

    // Showing a visible form again raises nothing.
    f.show();
    EXPECT_TRUE(log.take().empty());
}

TEST_F(Lifecycle, EnsureLoadedLoadsWithoutShowing) {
    SampleForm f;
    log.watch(f);
    f.ensureLoaded();
    // The second call finds the form loaded and must not raise Load again, hence the single entry
    // below.
    f.ensureLoaded();
    EXPECT_EQ(log.take(), (Log{"frmSample.Load"}));
    EXPECT_FALSE(f.visible());
}

TEST_F(Lifecycle, ActivationMovesBetweenFormsAndRecursOnReturn) {
    SampleForm a("frmA"), b("frmB");
    log.watch(a);
    log.watch(b);
    a.show();
    b.show(kModeless, &a);
    log.take();
    driver.click(a.txtName);  // a click on the other window activates it
    EXPECT_EQ(log.take(), (Log{"frmB.Deactivate", "frmA.Activate"}));
    // The click made frmA active, so unloading frmB moves no activation and logs only its own two
    // events.
    b.unload();
    EXPECT_EQ(log.take(), (Log{"frmB.QueryUnload 1", "frmB.Unload"}));
    // frmB was unloaded, so this call loads and sizes it afresh before activation passes over from
    // frmA.
    b.show();
    a.hide();
    // Hiding a window that is not active changes no activation.
    EXPECT_EQ(log.take(), (Log{"frmB.Load", "frmB.Resize", "frmA.Deactivate", "frmB.Activate"}));
}

// A refusal in QueryUnload ends the unload before Unload is raised; a refusal in Unload comes
// after both events. Either way unload() returns false and the form stays loaded.
TEST_F(Lifecycle, CancelInQueryUnloadOrUnloadKeepsTheForm) {
    struct Case {
        bool cancelQuery;
        bool cancelUnload;
        bool unloaded;
        Log events;
    } cases[] = {
        {true, false, false, {"frmSample.QueryUnload 1"}},
        {false, true, false, {"frmSample.QueryUnload 1", "frmSample.Unload"}},
        {false, false, true, {"frmSample.QueryUnload 1", "frmSample.Unload"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh form, so the refusing handlers of one case cannot act in the
        // next.
        SampleForm f;
        f.show();
        // Watching starts after show(), which keeps Load, Resize and Activate out of the compared
        // events.
        log.watch(f);
        f.QueryUnload.connect([&](std::int16_t& cancel, std::int16_t) { cancel = c.cancelQuery; });
        f.Unload.connect([&](std::int16_t& cancel) { cancel = c.cancelUnload; });
        EXPECT_EQ(f.unload(), c.unloaded);
        EXPECT_EQ(f.loaded(), !c.unloaded);
        EXPECT_EQ(log.take(), c.events);
    }
}

TEST_F(Lifecycle, UnloadRestoresTheDesignAndFieldsSurvive) {
    SampleForm f;
    f.show();
    // Text, list, option and caption all leave their design values here. The second show() loads
    // the form anew, so each has to read as designed again, while the form object itself stays the
    // same.
    f.txtName.setText("変更");
    f.cboKind.addItem("一");
    f.optKind(99).setValue(true);
    f.setCaption("別");
    f.unload();
    f.show();
    EXPECT_EQ(f.txtName.text(), "初期");
    EXPECT_EQ(f.cboKind.listCount(), 0);
    EXPECT_TRUE(f.optKind(0).value());
    EXPECT_EQ(f.caption(), "見本");
}

TEST_F(Lifecycle, ControlTouchedAfterUnloadIsAFault) {
    SampleForm f;
    // The fault is expected: the handler is replaced by an empty one and the test reads the
    // failure from failures() afterwards.
    driver.setFailureHandler({});
    f.show();
    f.unload();
    f.txtName.setText("x");
    ASSERT_EQ(driver.failures().size(), 1u);
    EXPECT_NE(driver.failures()[0].find("txtName"), std::string::npos);
}

// The number after QueryUnload is the reason for unloading: 1 for the owner's unload() call, 5 for
// a form that goes because its owner went. The owner finishes its own Unload before the owned form
// is asked.
TEST_F(Lifecycle, OwnedFormsUnloadWithTheirOwnerInModeFive) {
    SampleForm owner("frmOwner"), owned("frmOwned");
    log.watch(owner);
    log.watch(owned);
    owner.show();
    owned.show(kModeless, &owner);
    log.take();
    owner.unload();
    EXPECT_EQ(log.take(), (Log{"frmOwner.QueryUnload 1", "frmOwner.Unload",
                               "frmOwned.QueryUnload 5", "frmOwned.Unload"}));
    EXPECT_FALSE(owned.loaded());
}

TEST_F(Lifecycle, MdiParentAsksEveryChildBeforeAnyUnloads) {
    SampleForm parent("frmMain"), c1("frmC1"), c2("frmC2");
    parent.setMdiParent(true);
    c1.setMdiChild(true);
    c2.setMdiChild(true);
    for (Form* f : {static_cast<Form*>(&parent), static_cast<Form*>(&c1), static_cast<Form*>(&c2)})
        log.watch(*f);
    parent.show();
    c1.show();
    c2.show();
    log.take();
    // The reason given here reaches only the parent, logged as 0; its children are asked with 4.
    // All three questions come first, then the children unload in the order shown and the parent
    // last.
    parent.unload(kFormControlMenu);
    EXPECT_EQ(log.take(),
              (Log{"frmMain.QueryUnload 0", "frmC1.QueryUnload 4", "frmC2.QueryUnload 4",
                   "frmC1.Unload", "frmC2.Unload", "frmMain.Unload"}));

    // A child that refuses keeps everything loaded.
    parent.show();
    c1.show();
    // Refuses only reason 4, the one a child gets when its parent unloads.
    c1.QueryUnload.connect([](std::int16_t& cancel, std::int16_t mode) { cancel = mode == 4; });
    EXPECT_FALSE(parent.unload());
    EXPECT_TRUE(parent.loaded());
    EXPECT_TRUE(c1.loaded());
}

TEST_F(Lifecycle, ModalShowReturnsAfterHideOrUnloadAndBlocksOtherForms) {
    SampleForm main("frmMain"), dlg("frmDlg");
    main.show();
    bool inputToMainRefused = false;
    // The script has to be set before show(), since a modal show() returns only after the form is
    // hidden or unloaded. It runs while that call is still waiting.
    driver.onModal(dlg, [&](Form&) {
        // input::click reports by its result whether the input was taken, so a refused click on
        // the blocked window can be checked here.
        inputToMainRefused = !input::click(main.cmdOK);
        driver.click(dlg.cmdOK);
        // Hiding ends the modal wait but leaves the form loaded, which is checked after show()
        // returns.
        dlg.hide();
    });
    log.watch(main);
    log.watch(dlg);
    dlg.show(kModal, &main);
    // This marker shows that show() returned only after activation had gone back to frmMain.
    log.add("after Show");
    EXPECT_TRUE(inputToMainRefused);
    EXPECT_TRUE(dlg.loaded());
    EXPECT_EQ(log.take(),
              (Log{"frmDlg.Load", "frmDlg.Resize", "frmMain.Deactivate", "frmDlg.Activate",
                   "frmDlg.Deactivate", "frmMain.Activate", "after Show"}));

    // The dialog is still loaded from the first round. This time the script closes it by its close
    // box, so show() returns with the form unloaded.
    driver.onModal(dlg, [&](Form&) { driver.closeBox(dlg); });
    dlg.show(kModal, &main);
    EXPECT_FALSE(dlg.loaded());
}

// With no script nothing would ever end the modal wait, so show() has to record a failure and
// return by itself, leaving the form hidden. The message is searched for the caption, not for the
// name frmDlg.
TEST_F(Lifecycle, UnscriptedModalFormFailsTheTestWithItsCaption) {
    SampleForm dlg("frmDlg");
    driver.setFailureHandler({});
    dlg.show(kModal);
    ASSERT_EQ(driver.failures().size(), 1u);
    EXPECT_NE(driver.failures()[0].find("見本"), std::string::npos);
    EXPECT_FALSE(dlg.visible());
}

// A window tells its holder that it has gone with a custom event, raised as
// the last step of its unload.
class HeldWindow : public Form {
  public:
    HeldWindow() : Form("frmHeld") {
        Unload.connect([this](std::int16_t&) { ULoadForm(); });
    }
    Event<> ULoadForm;
};

TEST_F(Lifecycle, CustomEventReachesTheHolder) {
    HeldWindow held;
    HeldWindow* reference = &held;
    // Only the holder's pointer is cleared; the window is a local of the test and lives on to its
    // end.
    held.ULoadForm.connect([&] { reference = nullptr; });
    held.show();
    driver.closeBox(held);
    EXPECT_EQ(reference, nullptr);
}

TEST_F(Lifecycle, FormsCollectionListsLoadedFormsInLoadOrder) {
    SampleForm a("frmA"), b("frmB"), c("frmC");
    // Load order is b, a, c, whether by ensureLoaded() or show(). With b unloaded, a and c move up
    // to places 0 and 1.
    b.ensureLoaded();
    a.show();
    c.ensureLoaded();
    b.unload();
    ASSERT_EQ(Forms().size(), 2u);
    EXPECT_EQ(Forms()[0], &a);
    EXPECT_EQ(Forms()[1], &c);
    EXPECT_EQ(runtime().findForm("frmB"), nullptr);
}

TEST_F(Lifecycle, GlobalsHaveTheirFixedValues) {
    EXPECT_EQ(Screen().width, 15360);
    EXPECT_EQ(Screen().height, 11520);
    EXPECT_EQ(Screen().twipsPerPixelX, 15);
    EXPECT_EQ(App().title, "家計簿");
    SampleForm f;
    // Without a border the inner width is the full 6000. Style 2 takes 120 off the width, and 120
    // plus 270 off the height, leaving 4500 - 390 = 4110.
    f.setBorderStyle(0);
    EXPECT_EQ(f.scaleWidth(), 6000);
    f.setBorderStyle(2);
    EXPECT_EQ(f.scaleWidth(), 6000 - 120);
    EXPECT_EQ(f.scaleHeight(), 4500 - 120 - 270);
    // A single-byte character is 90 wide and a double-byte one 180, so two kanji give 360. Two
    // lines of 180 give the height of 360.
    EXPECT_EQ(f.textWidth("B"), 90);
    EXPECT_EQ(f.textWidth("家計"), 360);
    EXPECT_EQ(f.textHeight("a\r\nb"), 360);
}

}  // namespace
}  // namespace forms::testing
