/*
 * Checks three sets of free functions: the input method state (open requests, last reading,
 * composition capture), the fixed metrics, and a window's system menu and topmost flag. The
 * functions keep their state between calls, so the input method tests reset it around each test.
 * The window flags test registers a recording backend and reads back both the stored state and the
 * calls passed on.
 */
#include <gtest/gtest.h>

#include "platform/sys/Ime.h"
#include "platform/sys/Metrics.h"
#include "platform/sys/WindowFlags.h"

namespace imeflagstest {
namespace {

class SysIme : public ::testing::Test {
  protected:
    void SetUp() override { sys::imeReset(); }
    void TearDown() override { sys::imeReset(); }
};

// The latest request wins for a window, while the log keeps all of them: two windows but three
// entries, as window 7 asked twice.
TEST_F(SysIme, OpenRequestsAreRecordedPerWindow) {
    EXPECT_EQ(sys::imeOpenRequested(7), std::nullopt);
    sys::setImeOpen(7, true);
    sys::setImeOpen(8, false);
    sys::setImeOpen(7, false);
    EXPECT_EQ(sys::imeOpenRequested(7), false);
    EXPECT_EQ(sys::imeOpenRequested(8), false);
    EXPECT_EQ(sys::imeOpenLog().size(), 3u);
}

TEST_F(SysIme, LastCommitReadingOrEmptyWithoutInputMethod) {
    EXPECT_EQ(sys::imeLastReading(1), "");
    sys::imeCommit(1, "ｼｮｸﾋ");
    EXPECT_EQ(sys::imeLastReading(1), "ｼｮｸﾋ");
    // The last reading is shared by all windows: this result goes to window 2, yet asking for
    // window 1 returns it.
    sys::imeCompose(2, sys::CompositionKind::Result, "こうつうひ");  // a result is a commit
    EXPECT_EQ(sys::imeLastReading(1), "こうつうひ");
}

TEST_F(SysIme, CaptureReceivesTheCompositionOfItsWindowOnly) {
    std::vector<std::pair<sys::CompositionKind, std::string>> seen;
    sys::imeStartCapture(
        5, [&](sys::CompositionKind k, const std::string& r) { seen.emplace_back(k, r); });
    EXPECT_EQ(sys::imeCapturedWindow(), 5u);
    EXPECT_TRUE(sys::imeCompose(5, sys::CompositionKind::Update, "し"));
    EXPECT_TRUE(sys::imeCompose(5, sys::CompositionKind::Update, "しょ"));
    EXPECT_FALSE(sys::imeCompose(6, sys::CompositionKind::Update, "x"));
    // A cancel reaches the sink with an empty string, whatever text came with it.
    EXPECT_TRUE(sys::imeCompose(5, sys::CompositionKind::Cancel, "ignored"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].second, "しょ");
    EXPECT_EQ(seen[2], std::make_pair(sys::CompositionKind::Cancel, std::string()));

    sys::imeEndCapture(6);  // not the captured window: nothing changes
    EXPECT_TRUE(sys::imeCapturedWindow().has_value());
    sys::imeEndCapture(5);
    EXPECT_FALSE(sys::imeCompose(5, sys::CompositionKind::Update, "く"));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SysIme, ASinkMayRestartTheCaptureWhileItRuns) {
    int calls = 0;
    std::function<void(sys::CompositionKind, const std::string&)> sink;
    // The sink ends and restarts its own capture in the middle of a call, so the second
    // composition must still find it. It is declared before it is assigned because the lambda
    // passes itself on by reference.
    sink = [&](sys::CompositionKind, const std::string&) {
        ++calls;
        sys::imeEndCapture(5);
        sys::imeStartCapture(5, sink);
    };
    sys::imeStartCapture(5, sink);
    EXPECT_TRUE(sys::imeCompose(5, sys::CompositionKind::Update, "あ"));
    EXPECT_TRUE(sys::imeCompose(5, sys::CompositionKind::Update, "あい"));
    EXPECT_EQ(calls, 2);
}

TEST(SysMetrics, FixedValues) {
    EXPECT_EQ(sys::systemMetricPx(sys::kSmCyCaption), 18);
    EXPECT_EQ(sys::systemMetricPx(sys::kSmCxFrame), 4);
    EXPECT_EQ(sys::systemMetricPx(sys::kSmCyFrame), 4);
    EXPECT_EQ(sys::systemMetricPx(sys::kSmCyHScroll), 16);
    // An index without a metric gives 0.
    EXPECT_EQ(sys::systemMetricPx(99), 0);
}

// Turns each backend call into a line of text, so a test can compare both their order and their
// number.
struct FlagsRecorder : sys::IWindowFlagsBackend {
    void setCloseEnabled(sys::WindowHandle w, bool enabled) override {
        log.push_back("close " + std::to_string(w) + (enabled ? " on" : " off"));
    }
    void setTopMost(sys::WindowHandle w, bool topMost, bool activate) override {
        log.push_back("top " + std::to_string(w) + (topMost ? " on" : " off") +
                      (activate ? " activate" : ""));
    }
    std::vector<std::string> log;
};

TEST(SysWindowFlags, RemovingAndPuttingBackCloseTogglesTheCloseButton) {
    FlagsRecorder backend;
    sys::setWindowFlagsBackend(&backend);
    const sys::WindowHandle w = 41;
    EXPECT_TRUE(sys::closeEnabled(w));
    EXPECT_EQ(sys::systemMenu(w)[6].command, sys::kScClose);
    sys::removeSystemMenuItem(w, 6);
    EXPECT_FALSE(sys::closeEnabled(w));
    // Six entries are left, at positions 0 to 5, so position 6 removes nothing and the backend
    // hears no second "off".
    sys::removeSystemMenuItem(w, 6);  // nothing there any more
    EXPECT_EQ(sys::systemMenu(w).size(), 6u);
    // As the card-entry window puts it back: by position, far past the end.
    ASSERT_TRUE(
        sys::insertSystemMenuItem(w, 61536, sys::kMfByPosition, sys::kScClose, "閉じる(&C)"));
    EXPECT_TRUE(sys::closeEnabled(w));
    EXPECT_EQ(sys::systemMenu(w).back(), (sys::SystemMenuItem{sys::kScClose, "閉じる(&C)", 0}));
    // Without the by-position flag the second argument names a command: the new entry goes before
    // that one, at index 1. An unknown command, as 0x9999 below, makes the insertion fail.
    EXPECT_TRUE(sys::insertSystemMenuItem(w, sys::kScMove, 0, 0x1234, ""));  // before 移動
    EXPECT_EQ(sys::systemMenu(w)[1].command, 0x1234u);
    EXPECT_FALSE(sys::insertSystemMenuItem(w, 0x9999, 0, 0x1235, ""));
    EXPECT_EQ(backend.log, (std::vector<std::string>{"close 41 off", "close 41 on"}));

    sys::setTopMost(w, true, false);
    EXPECT_TRUE(sys::isTopMost(w));
    sys::setTopMost(w, false, true);
    EXPECT_FALSE(sys::isTopMost(w));
    EXPECT_EQ(backend.log.back(), "top 41 off activate");
    // Forgetting drops the changes to the menu: it held eight entries and is back to the initial
    // seven.
    sys::forgetWindow(w);
    EXPECT_EQ(sys::systemMenu(w).size(), 7u);
    // The backend is a local object, so it must be unregistered before it goes out of scope.
    sys::setWindowFlagsBackend(nullptr);
}

}  // namespace
}  // namespace imeflagstest
