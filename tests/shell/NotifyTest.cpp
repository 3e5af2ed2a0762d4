// Window registries, relays and the window protocol.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/forms/Controls.h"
#include "shell/Notify.h"
#include "shell/WindowProtocol.h"
#include "tests/support/forms/TestFixture.h"

namespace shell {
namespace {

using Log = std::vector<std::string>;

// A registering window as the system writes them: it stores its key and joins
// its registry and relays when it loads, and leaves them when it unloads.
class Window : public forms::Form, public IKeyget, public IKakeiboMeiNotify, public ICalcNotify {
  public:
    // Handlers are connected here and run later, at load and unload. The registry is taken as the
    // LazyGlobal itself and dereferenced again in each handler, so a window works with whatever
    // registry exists at that moment.
    Window(std::string name, Log& log, LazyGlobal<CtrForms>& registry = gSubForms)
        : Form(std::move(name)), log_(log), registry_(registry) {
        Load.connect([this] {
            // Keyget returns this copy, which is empty until the window loads. It is set before
            // the two Add calls so that the key is ready by the time the window joins.
            mKey = this->name();
            registry_->Add(*this);
            gKakeiboMeiNotify->Add(*this);
        });
        QueryUnload.connect([this](int16_t& cancel, int16_t) {
            // A refusal needs both steps: cancel keeps this window loaded, and the -1 in the
            // registry tells a running AllClose to stop rather than go on to older windows.
            if (refuse) {
                cancel = 1;
                registry_->cancelflag(-1);
            }
        });
        Unload.connect([this](int16_t&) {
            // Logged before anything else, so a window that closes others appears ahead of them in
            // the log.
            log_.push_back(this->name() + ".Unload");
            // This must run while the window is still registered, because its own name is the mark
            // where AllClose stops. A name that is not registered stops nothing, as the X case
            // below shows.
            if (closesLaterWindows) gSubForms->AllClose(this->name());
            if (onUnload) onUnload();
            registry_->Remove(this->name());
            // Turning leavesRelays off leaves a stale entry in the relay, which some tests need.
            if (leavesRelays) gKakeiboMeiNotify->Remove(this->name());
        });
    }
    std::string Keyget() const override { return mKey; }
    // The line is logged before onNotify runs, so the log holds what this listener received and
    // not what it then changed.
    void KakeiboMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syori) override {
        log_.push_back(name() + " " + sMessage + " " + std::to_string(Code) + " " +
                       std::to_string(syori));
        if (onNotify) onNotify(sMessage, Code);
    }
    void CalcNotify(std::string& sMessage) override { log_.push_back(name() + " " + sMessage); }

    bool refuse = false;
    bool closesLaterWindows = false;
    bool leavesRelays = true;
    std::function<void()> onUnload;
    std::function<void(std::string&, int16_t&)> onNotify;
    std::string mKey;

  private:
    Log& log_;
    LazyGlobal<CtrForms>& registry_;
};

// Each test starts and ends with fresh registries and relays. The fixture owns the windows, and
// they all write to one shared log in the order things happen.
class NotifyTest : public forms::FormsTest {
  public:
    void SetUp() override { ResetNotify(); }
    // The windows go first, while the registries they may still be entered in exist, and the forms
    // fixture is torn down last.
    void TearDown() override {
        windows.clear();
        ResetNotify();
        FormsTest::TearDown();
    }
    // Showing the window loads it, which is what makes it register. The returned reference
    // survives later calls because the vector holds pointers, not the windows themselves.
    Window& open(const std::string& name) {
        windows.push_back(std::make_unique<Window>(name, log));
        windows.back()->show();
        return *windows.back();
    }
    // The log is cleared at the end so that a test compares only what its own actions cause.
    void openAll(std::initializer_list<const char*> names) {
        for (const char* n : names) open(n);
        log.clear();
    }
    // Counts from 0 in opening order, while registry positions count from 1: w(0) is Item(1).
    Window& w(std::size_t i) { return *windows[i]; }
    // Declared before windows and so destroyed after them, since each window keeps a reference to
    // it.
    Log log;
    std::vector<std::unique_ptr<Window>> windows;
};

// The source window itself stays open: with source C only D closes and three are left. A source
// that is not registered closes all four.
TEST_F(NotifyTest, AllCloseClosesNewestFirstAndStopsAtTheSourceOrARefusal) {
    struct Case {
        const char* source;
        int refusing;  // index of the window that refuses, or -1
        Log unloaded;
        int16_t left;
        int16_t cancelflag;
    } cases[] = {
        {"", -1, {"D.Unload", "C.Unload", "B.Unload", "A.Unload"}, 0, 0},
        {"A", -1, {"D.Unload", "C.Unload", "B.Unload"}, 1, 0},
        {"C", -1, {"D.Unload"}, 3, 0},
        {"X", -1, {"D.Unload", "C.Unload", "B.Unload", "A.Unload"}, 0, 0},
        {"", 2, {"D.Unload"}, 3, -1},
    };
    // Each case needs four newly opened windows, because the case before has closed some of them.
    for (const Case& c : cases) {
        windows.clear();
        ResetNotify();
        openAll({"A", "B", "C", "D"});
        // Index 2 is C: D unloads, C refuses, and A, B and C remain with the flag at -1.
        if (c.refusing >= 0) w(static_cast<std::size_t>(c.refusing)).refuse = true;
        gSubForms->AllClose(c.source);
        EXPECT_EQ(log, c.unloaded) << "source " << c.source;
        EXPECT_EQ(gSubForms->COUNT(), c.left) << "source " << c.source;
        EXPECT_EQ(gSubForms->cancelflag(), c.cancelflag) << "source " << c.source;
    }
    windows.clear();
    ResetNotify();
    // Setting the flag beforehand proves that AllClose clears an old refusal even when there is
    // nothing to close.
    gSubForms->cancelflag(-1);
    gSubForms->AllClose("");  // empty registry
    EXPECT_EQ(gSubForms->cancelflag(), 0);
}

// B logs its own unload and then closes D and C, newest first. It is still registered at that
// point, so the loop stops at B and never reaches A.
TEST_F(NotifyTest, ClosingSubWindowClosesTheWindowsOpenedAfterIt) {
    openAll({"A", "B", "C", "D"});
    w(1).closesLaterWindows = true;
    w(1).unload();
    EXPECT_EQ(log, (Log{"B.Unload", "D.Unload", "C.Unload"}));
    EXPECT_EQ(gSubForms->COUNT(), 1);
    EXPECT_EQ(gSubForms->Item(1), &w(0));
}

// D goes first. C's unload then drops the count from 3 to 0 in one step, so a position remembered
// from before it would point at nothing.
TEST_F(NotifyTest, AllCloseReadsPositionsAfreshWhenAnUnloadClosesOthers) {
    openAll({"A", "B", "C", "D"});
    // C takes A and B with it: the loop finds nothing left below and ends.
    w(2).onUnload = [&] {
        w(0).unload();
        w(1).unload();
    };
    gSubForms->AllClose("");
    EXPECT_EQ(log, (Log{"D.Unload", "C.Unload", "A.Unload", "B.Unload"}));
    EXPECT_EQ(gSubForms->COUNT(), 0);
}

TEST_F(NotifyTest, RegistryLookUpsNeverFail) {
    openAll({"A", "B"});
    // Hiding does not unregister: B keeps position 2 and only Visible changes.
    w(1).hide();
    EXPECT_EQ(gSubForms->Index("B"), 2);
    // Positions start at 1, which leaves 0 free to mean not found. Item(0) therefore gives null,
    // just like a position past the end.
    EXPECT_EQ(gSubForms->Index("Z"), 0);
    EXPECT_EQ(gSubForms->Item("Z"), nullptr);
    EXPECT_EQ(gSubForms->Item(3), nullptr);
    EXPECT_EQ(gSubForms->Item(0), nullptr);
    EXPECT_TRUE(gSubForms->Visible("A"));
    EXPECT_FALSE(gSubForms->Visible("B"));
    EXPECT_FALSE(gSubForms->Visible("Z"));
    gSubForms->Disable("A");
    EXPECT_FALSE(w(0).enabled());
    gSubForms->Enable("A");
    EXPECT_TRUE(w(0).enabled());
    gSubForms->Disable("Z");
    gSubForms->ActForm("B");
    EXPECT_EQ(gSubForms->ActForm(), &w(1));
    // Position 7 is beyond the two windows, so B stays the active one.
    gSubForms->ActForm(int16_t{7});
    EXPECT_EQ(gSubForms->ActForm(), &w(1));
    gSubForms->ActForm(int16_t{1});
    EXPECT_EQ(gSubForms->ActForm(), &w(0));
}

// The second form carries the same name as the open window. The first holder of a name keeps it,
// so Item still gives w(0).
TEST_F(NotifyTest, DuplicateAddAndUnknownRemoveAreSilent) {
    openAll({"A"});
    forms::Form other("A");
    gSubForms->Add(other);
    EXPECT_EQ(gSubForms->COUNT(), 1);
    EXPECT_EQ(gSubForms->Item("A"), &w(0));
    gSubForms->Remove("nothing");
    EXPECT_EQ(gSubForms->COUNT(), 1);
}

TEST_F(NotifyTest, AllHideHidesEveryOtherWindowAndKeepsThemRegistered) {
    openAll({"A", "B", "C"});
    gSubForms->AllHide("B");
    EXPECT_FALSE(w(0).visible());
    EXPECT_TRUE(w(1).visible());
    EXPECT_FALSE(w(2).visible());
    EXPECT_EQ(gSubForms->COUNT(), 3);
    EXPECT_TRUE(w(2).loaded());
}

// All three are hidden first. B is the one named in AllSHOW and so stays hidden while A and C
// return.
TEST_F(NotifyTest, AllShowBringsBackEveryOtherHiddenWindow) {
    openAll({"A", "B", "C"});
    gSubForms->AllHide("");
    gSubForms->AllSHOW("B");
    EXPECT_TRUE(w(0).visible());
    EXPECT_FALSE(w(1).visible());
    EXPECT_TRUE(w(2).visible());
    EXPECT_FALSE(w(2).isModal()) << "shown without waiting";
}

TEST_F(NotifyTest, NotifySkipsTheSenderAndSharesTheArguments) {
    openAll({"frmSelec", "frmSuitouG", "frmSuitouK"});
    // The arguments are passed by reference from listener to listener, so this change reaches both
    // the later listener and the caller's own variables.
    w(0).onNotify = [](std::string& message, int16_t& code) {
        message += "!";
        code = 9;
    };
    std::string name = "我が家";
    int16_t code = 1, syori = 3;
    gKakeiboMeiNotify->Notify("frmSuitouG", name, code, syori);
    EXPECT_EQ(log, (Log{"frmSelec 我が家 1 3", "frmSuitouK 我が家! 9 3"}));
    EXPECT_EQ(name, "我が家!");
    EXPECT_EQ(code, 9);
    log.clear();
    gKakeiboMeiNotify->Notify("", "", 0, 4);  // literals: every listener, one shared copy
    // The first listener's callback is still in place, so the two after it hear the added mark and
    // the code 9.
    EXPECT_EQ(log, (Log{"frmSelec  0 4", "frmSuitouG ! 9 4", "frmSuitouK ! 9 4"}));
}

TEST_F(NotifyTest, RelayAddIsIgnoredForAKeyAlreadyListening) {
    openAll({"frmSelec"});
    // The window already joined when it loaded. A second entry would make it log twice.
    gKakeiboMeiNotify->Add(w(0));
    gKakeiboMeiNotify->Notify("", "x", 0, 2);
    EXPECT_EQ(log.size(), 1u);
}

// The listener list is changed while Notify is going through it. Every change is made by A, the
// first to be called, so B and C are still to come.
TEST_F(NotifyTest, ListenersChangingDuringNotify) {
    struct Case {
        const char* what;
        std::function<void(NotifyTest&)> during;  // run by the first listener
        Log heard;
        std::vector<std::string> keysAfter;
    } cases[] = {
        {"the first removes itself: the rest still hear",
         [](NotifyTest&) { gKakeiboMeiNotify->Remove("A"); },
         {"A m 0 2", "B m 0 2", "C m 0 2"},
         {"B", "C"}},
        {"a later one removed but loaded is still called",
         [](NotifyTest&) { gKakeiboMeiNotify->Remove("C"); },
         {"A m 0 2", "B m 0 2", "C m 0 2"},
         {"A", "B"}},
        {"a later one unloaded is skipped and not loaded again",
         [](NotifyTest& t) {
             // B unloads but stays in the relay, so its key remains in keysAfter although it hears
             // nothing.
             t.w(1).leavesRelays = false;
             t.w(1).unload();
         },
         {"A m 0 2", "B.Unload", "C m 0 2"},
         {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        windows.clear();
        ResetNotify();
        openAll({"A", "B", "C"});
        // The callback refers to the loop's current case, so it is only valid for the Notify in
        // the same pass.
        w(0).onNotify = [&](std::string&, int16_t&) { c.during(*this); };
        gKakeiboMeiNotify->Notify("", "m", 0, 2);
        EXPECT_EQ(log, c.heard) << c.what;
        EXPECT_EQ(gKakeiboMeiNotify->keys(), c.keysAfter) << c.what;
        // Only the third case has B.Unload in second place. There B must still be unloaded
        // afterwards, which shows that Notify did not load it.
        EXPECT_EQ(w(1).loaded(), c.heard[1] != "B.Unload") << c.what;
    }
}

// B's old entry must not block its key. After the reload B is heard once, and behind C instead of
// in its former place.
TEST_F(NotifyTest, AStaleListenerNeverHearsAgainAndGivesWayWhenItReloads) {
    openAll({"A", "B", "C"});
    w(1).leavesRelays = false;  // B unloads without leaving the relay
    w(1).unload();
    log.clear();
    gKakeiboMeiNotify->Notify("", "m", 0, 2);
    EXPECT_EQ(log, (Log{"A m 0 2", "C m 0 2"}));
    EXPECT_FALSE(w(1).loaded());
    // Loaded again, it joins afresh under its key, after the others.
    w(1).show();
    log.clear();
    gKakeiboMeiNotify->Notify("", "m", 0, 2);
    EXPECT_EQ(log, (Log{"A m 0 2", "C m 0 2", "B m 0 2"}));
}

TEST_F(NotifyTest, ADestroyedListenerIsSkipped) {
    openAll({"A", "B"});
    // Window joins gBaseNotify neither at load nor at unload, so the test adds both by hand and
    // A's entry is not withdrawn by its unload handler.
    gBaseNotify->Add(w(0));
    gBaseNotify->Add(w(1));
    windows.erase(windows.begin());  // A's object goes away while it listens
    std::string value = "1,500";
    gBaseNotify->Notify("Numpad_frm", value);
    EXPECT_EQ(log, (Log{"B 1,500"}));
}

TEST_F(NotifyTest, OnlyTheLastWindowToOpenTheCalculatorHearsIt) {
    openAll({"frmSuitouG", "frmSuitouK"});
    for (Window* opener : {&w(0), &w(1)}) {
        // The reset before each Add drops the previous opener, which leaves the latest one as the
        // sole listener.
        gBaseNotify.reset();
        gBaseNotify->Add(*opener);
    }
    gBaseNotify->Notify("Numpad_frm", "300");
    EXPECT_EQ(log, (Log{"frmSuitouK 300"}));
}

TEST_F(NotifyTest, CallIfDoesNothingForAWindowWithoutTheMember) {
    openAll({"A"});
    forms::Form plain("frmPlain");
    int16_t cancel = 0;
    // The casts leave callIf with a plain form pointer, so whether the window has the interface
    // must be found from the object at run time. The result tells whether the call was made.
    EXPECT_FALSE(callIf<IFrmUnLoad>(static_cast<forms::Form*>(&plain),
                                    [&](IFrmUnLoad& target) { target.FrmUnLoad(cancel); }));
    EXPECT_TRUE(callIf<ICalcNotify>(static_cast<forms::Form*>(&w(0)), [](ICalcNotify& target) {
        std::string v = "5";
        target.CalcNotify(v);
    }));
    EXPECT_EQ(log, (Log{"A 5"}));
}

}  // namespace
}  // namespace shell
