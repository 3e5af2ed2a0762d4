// Timers on the runtime's clock, DoEvents, message boxes and nested modal loops.
#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/Runtime.h"
#include "tests/platform/forms/EventLog.h"
#include "tests/platform/forms/SampleForm.h"
#include "tests/support/forms/TestFixture.h"

namespace forms::testing {
namespace {

class RuntimeTest : public FormsTest {
  protected:
    EventLog log;
    // Each entry is the timer's name and the clock read inside the handler, so it shows when the
    // tick ran, not when the advance ended. The handler keeps references to the fixture and to t,
    // so t must not fire once either is gone.
    void logTicks(Timer& t) {
        t.Tick.connect([this, &t] { log.add(t.name() + "@" + std::to_string(runtime().nowMs())); });
    }
};

TEST_F(RuntimeTest, TimersFireAtEachDueTimeInOrder) {
    SampleForm f;
    Timer fast(f, "tmrFast"), slow(f, "tmrSlow");
    fast.setInterval(200);
    slow.setInterval(300);
    logTicks(fast);
    logTicks(slow);
    f.show();
    // A single advance stops at every due time on the way: 200, 300, 400, then 600, where both
    // timers are due and tmrFast is logged first. The clock then runs on to 650, past the last
    // tick.
    driver.advance(650);
    EXPECT_EQ(log.take(),
              (Log{"tmrFast@200", "tmrSlow@300", "tmrFast@400", "tmrFast@600", "tmrSlow@600"}));
    EXPECT_EQ(runtime().nowMs(), 650);
}

TEST_F(RuntimeTest, TimerRules) {
    struct Case {
        const char* what;
        std::function<void(SampleForm&, TestDriver&)> arrange;
        std::int64_t advance;
        Log ticks;
    } cases[] = {
        {"disabled at design: never fires", [](SampleForm&, TestDriver&) {}, 3000, {}},
        {"Enabled=False in the handler makes a one-shot",
         [](SampleForm& f, TestDriver&) {
             f.tmrTick.setEnabled(true);
             // The handler stops its own timer during the first tick, so the 3500 ms hold one
             // entry and not those of 2000 and 3000.
             f.tmrTick.Tick.connect([&f] { f.tmrTick.setEnabled(false); });
         },
         3500,
         {"tmrTick@1000"}},
        {"setting Interval restarts the period",
         [](SampleForm& f, TestDriver& d) {
             f.tmrTick.setEnabled(true);
             d.advance(500);
             // The value is already 1000, yet setting it starts a new period at 500: the ticks
             // come at 1500 and 2500, the second exactly where the advance of 2000 ends.
             f.tmrTick.setInterval(1000);
         },
         2000,
         {"tmrTick@1500", "tmrTick@2500"}},
        {"Enabled=True restarts the period",
         [](SampleForm& f, TestDriver& d) {
             f.tmrTick.setEnabled(true);
             d.advance(700);
             f.tmrTick.setEnabled(false);
             // The period restarts at 700, so the tick comes at 1700, the last millisecond of the
             // advance; a period merely resumed would have ended at 1000.
             f.tmrTick.setEnabled(true);
         },
         1000,
         {"tmrTick@1700"}},
        {"an unloaded form's timer stops",
         [](SampleForm& f, TestDriver&) {
             f.tmrTick.setEnabled(true);
             f.unload();
         },
         3000,
         {}},
    };
    for (const Case& c : cases) {
        TestDriver fresh;  // the clock starts at 0 for each case
        // A failure the driver reports fails the test with its message. The form is declared after
        // the driver, so it is destroyed first, while its driver still exists.
        fresh.setFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        SampleForm f;
        logTicks(f.tmrTick);
        f.show();
        c.arrange(f, fresh);
        // Drops anything the arrangement logged while it moved the clock, so only ticks from the
        // measured advance are compared.
        log.take();
        fresh.advance(c.advance);
        EXPECT_EQ(log.take(), c.ticks) << c.what;
    }
}

TEST_F(RuntimeTest, DoEventsRunsScheduledActionsAndIsReentrant) {
    int depth = 0, maxDepth = 0;
    // Actions are keyed by the number of the yield. The first DoEvents has none, so maxDepth stays
    // 0; the second runs this one, whose own DoEvents counts as the third and therefore does not
    // enter this action again.
    driver.onDoEvents(2, [&] {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        DoEvents();  // the third yield, from inside the second
        --depth;
    });
    bool thirdRan = false;
    driver.onDoEvents(3, [&] { thirdRan = true; });
    DoEvents();
    EXPECT_EQ(maxDepth, 0);
    DoEvents();
    EXPECT_EQ(maxDepth, 1);
    EXPECT_TRUE(thirdRan);
    // Two yields from the test and one nested in the action.
    EXPECT_EQ(driver.doEventsCount(), 3);
}

TEST_F(RuntimeTest, MessageBoxesAnswerFromTheScriptAndRecordWhatTheyShowed) {
    // Expected boxes are used up in the order they were queued, one per MsgBox. The second
    // argument is a part of the prompt, not the whole of it.
    driver.expectBox(kYes, "保存");
    driver.expectBox(kCancel);
    EXPECT_EQ(MsgBox("保存しますか？", kYesNoCancel + kQuestion, "確認"), kYes);
    EXPECT_EQ(MsgBox("中止", kOKCancel), kCancel);
    ASSERT_EQ(driver.shownBoxes().size(), 2u);
    // The style is recorded as the plain sum of the constants passed, here kYesNoCancel +
    // kQuestion.
    EXPECT_EQ(driver.shownBoxes()[0].style, 35);
    EXPECT_EQ(driver.shownBoxes()[0].title, "確認");
    EXPECT_EQ(driver.shownBoxes()[1].title, "家計簿");  // no title: the application's
}

TEST_F(RuntimeTest, UnexpectedOrWrongMessageBoxFailsWithItsText) {
    // With an empty handler the driver's failures do not fail this test; they are read back from
    // failures() below.
    driver.setFailureHandler({});
    // No box was queued, yet the call returns instead of waiting: a Yes/No box answers kNo.
    EXPECT_EQ(MsgBox("削除しますか？", kYesNo), kNo);
    driver.expectBox(kOK, "完了");
    MsgBox("失敗しました");
    driver.expectBox(kCancel);  // a Yes/No box has no Cancel
    MsgBox("続けますか？", kYesNo);
    // One failure per call, in call order, each quoting the prompt of the box that was shown.
    ASSERT_EQ(driver.failures().size(), 3u);
    EXPECT_NE(driver.failures()[2].find("続けますか？"), std::string::npos);
    EXPECT_NE(driver.failures()[0].find("削除しますか？"), std::string::npos);
    EXPECT_NE(driver.failures()[1].find("失敗しました"), std::string::npos);
}

TEST_F(RuntimeTest, NoUserInputWhileAMessageBoxIsUp) {
    SampleForm f;
    f.show();
    bool refused = false;
    // The action runs while the box is up, and click returns false when the form may not take
    // input. The same click succeeds once MsgBox has returned.
    driver.expectBox(kOK, "", [&] { refused = !input::click(f.cmdOK); });
    MsgBox("お知らせ");
    EXPECT_TRUE(refused);
    EXPECT_TRUE(input::click(f.cmdOK));
}

// A handler opens a modal dialog; inside its loop a button shows a message
// box and unloads the dialog; the handler then continues.
TEST_F(RuntimeTest, MessageBoxInsideAModalFormInsideAHandler) {
    SampleForm main("frmMain"), dlg("frmDlg");
    dlg.cmdOK.Click.connect([&] {
        log.add("dlg.OK: box answered " + std::to_string(MsgBox("登録しますか？", kYesNo)));
        // The dialog unloads inside its own button's handler. The unload events and the main
        // form's Activate are raised before unload() returns, and the handler then goes on, since
        // unloading does not destroy the object.
        dlg.unload();
        log.add("dlg.OK: after Unload");
    });
    main.cmdOK.Click.connect([&] {
        log.add("main.OK: before Show");
        dlg.show(kModal, &main);
        log.add("main.OK: after Show");
    });
    main.show();
    // Watching starts after main is shown, so its own loading events stay out of the expected log.
    log.watch(main);
    log.watch(dlg);
    // The script is registered before the dialog is shown, because show(kModal) does not return
    // until the dialog is gone. It runs once the dialog is active.
    driver.onModal(dlg, [&](Form&) {
        log.add("modal loop");
        // Must come before the click: the click returns only when the whole handler, message box
        // included, has finished.
        driver.expectBox(kYes, "登録");
        driver.click(dlg.cmdOK);
    });
    driver.click(main.cmdOK);
    // "after Unload" stands before "after Show": the modal show returns to main's handler only
    // after the button's handler has run to its end.
    EXPECT_EQ(log.take(), (Log{"main.OK: before Show", "frmDlg.Load", "frmDlg.Resize",
                               "frmMain.Deactivate", "frmDlg.Activate", "modal loop",
                               "dlg.OK: box answered 6", "frmDlg.QueryUnload 1", "frmDlg.Unload",
                               "frmMain.Activate", "dlg.OK: after Unload", "main.OK: after Show"}));
    EXPECT_EQ(runtime().activeForm(), &main);
}

TEST_F(RuntimeTest, NestedModalFormsUnwindInnermostFirstAndTimersRunInside) {
    SampleForm main("frmMain"), outer("frmOuter"), inner("frmInner");
    Timer tmr(main, "tmrMain");
    tmr.setInterval(100);
    logTicks(tmr);
    main.show();
    driver.onModal(outer, [&](Form&) {
        driver.onModal(inner, [&](Form&) {
            EXPECT_FALSE(input::click(outer.cmdOK));  // below the inner modal form
            driver.advance(100);                      // the main window's timer still runs
            // Hiding is enough to end the inner modal loop, and it leaves the form loaded; the
            // unload comes later, with its owner.
            inner.hide();
        });
        inner.show(kModal, &outer);
        log.add("inner returned");
        // With the inner form gone, outer is on top again and accepts the click it refused before.
        EXPECT_TRUE(input::click(outer.cmdOK));
        outer.unload();
    });
    outer.show(kModal, &main);
    EXPECT_EQ(log.take(), (Log{"tmrMain@100", "inner returned"}));
    EXPECT_FALSE(outer.loaded());
    EXPECT_FALSE(inner.loaded());  // hidden by its script, then unloaded with its owner
    EXPECT_TRUE(runtime().modalStack().empty());
}

TEST_F(RuntimeTest, ModalScriptByNameServesAFormTheCodeCreates) {
    std::string seen;
    // The script is tied to the name because no form object exists yet; it receives the form when
    // one of that name is shown modally.
    driver.onModal("frmPassword", [&](Form& shown) {
        seen = shown.caption();
        shown.unload();
    });
    auto created = std::make_unique<SampleForm>("frmPassword");
    created->show(kModal);
    EXPECT_EQ(seen, "見本");
    // unload() leaves the object itself to the unique_ptr, so it can still be asked for its state.
    EXPECT_FALSE(created->loaded());
}

TEST_F(RuntimeTest, ModalFormMayOpenModelessFormsThatTakeInput) {
    SampleForm main("frmMain"), dlg("frmDlg"), tool("frmTool");
    main.show();
    driver.onModal(dlg, [&](Form&) {
        // Owned by the dialog, the tool window takes input during the dialog's loop while main
        // stays blocked.
        tool.show(kModeless, &dlg);
        EXPECT_TRUE(input::click(tool.cmdOK));
        EXPECT_FALSE(input::click(main.cmdOK));
        dlg.unload();
    });
    dlg.show(kModal, &main);
    EXPECT_FALSE(tool.loaded());  // owned by the dialog
}

TEST_F(RuntimeTest, TodayFollowsTheDriversClock) {
    driver.setToday(46000);
    EXPECT_EQ(rt::Today(), 46000);
    // A day has 86,400,000 ms. One millisecond short of it the date is still 46000, and the next
    // millisecond makes it 46001.
    driver.advance(86'400'000 - 1);
    EXPECT_EQ(rt::Today(), 46000);
    driver.advance(1);
    EXPECT_EQ(rt::Today(), 46001);
}

// Module-level windows outlive each test's driver: the next driver finds them
// unloaded, with their design back and their timers working.
TEST_F(RuntimeTest, WindowsThatOutliveADriverStartTheNextOneUnloaded) {
    // Static, so the same window passes through both rounds: the text changed to 変更 in the first
    // must read 初期 again in the second.
    static SampleForm moduleWindow("frmModule");
    for (int round = 0; round < 2; ++round) {
        TestDriver next;
        next.setFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        EXPECT_FALSE(moduleWindow.loaded());
        EXPECT_EQ(moduleWindow.txtName.text(), "初期");
        int ticks = 0;
        const int id = moduleWindow.tmrTick.Tick.connect([&] { ++ticks; });
        moduleWindow.show();
        moduleWindow.txtName.setText("変更");
        // Needed in each round, since the design has this timer disabled. Its interval of 1000
        // gives exactly one tick in the advance below.
        moduleWindow.tmrTick.setEnabled(true);
        next.advance(1000);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(Forms().size(), 1u);
        // The handler refers to this round's ticks, while the window lives on; left connected, it
        // would write to a dead variable in the next round.
        moduleWindow.tmrTick.Tick.disconnect(id);
    }
}

// A runtime error thrown by a handler reaches the code that raised the event;
// the runtime's own state is as it was.
TEST_F(RuntimeTest, AnErrorThroughAHandlerLeavesTheRuntimeConsistent) {
    SampleForm main("frmMain"), dlg("frmDlg");
    main.show();
    dlg.Unload.connect([](std::int16_t&) { throw Error(kErrInvalidCall, "in Unload"); });
    dlg.show();
    EXPECT_THROW(dlg.unload(), Error);
    // The error came out of the Unload event, before the unload was complete, so the form still
    // counts as loaded.
    EXPECT_TRUE(dlg.loaded());

    driver.expectBox(kOK, "", [] { throw Error(kErrInvalidProperty, "while the box is up"); });
    EXPECT_THROW(MsgBox("x"), Error);
    EXPECT_TRUE(input::click(main.cmdOK));  // no box counted as up any more

    driver.onModal(main, [](Form&) { throw Error(kErrInvalidCall, "in the modal loop"); });
    // main is already showing modeless, so it is hidden before it is shown again as a modal form.
    main.hide();
    EXPECT_THROW(main.show(kModal), Error);
    EXPECT_TRUE(runtime().modalStack().empty());
}

TEST_F(RuntimeTest, AppEndIsRecorded) {
    // Under the driver, ending the application is only noted: the call returns and the test goes
    // on.
    runtime().end();
    EXPECT_TRUE(driver.ended());
}

}  // namespace
}  // namespace forms::testing
