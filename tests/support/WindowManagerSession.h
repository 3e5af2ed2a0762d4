// A private X server with a window manager for tests that need what only a
// desktop shows: stacking, transient owners, focus, real pointer input. Xvfb
// on a display of its own and openbox on it start before the first test and
// end, by their process ids, after the last; the test program then talks to
// them through Qt's xcb platform.
//
// Add it once per test program (each one added starts a server of its own),
// from a header its test files share:
//   inline const auto* const kDesktop =
//       ::testing::AddGlobalTestEnvironment(new testsupport::WindowManagerSession);
// and reach it in the tests through testsupport::WindowManagerSession::current().
//
// With the input method asked for (the constructor's inputMethod, or
// LEDGRIX_TEST_INPUT_METHOD=1 in the environment), a session bus and fcitx5
// with anthy (ibus with anthy for LEDGRIX_TEST_INPUT_METHOD=ibus) start on
// the server too, and the program's Qt takes its keys
// through them: see InputMethodSession.h for what the keys do then, and
// switchInputMethod(), typeRomaji(), convert() and commitComposition() below.
//
// Input sent through the server (xdotool) returns once the server, the
// window manager and the program have handled it and what it set off, and so
// does qtui::testing::settle() after Qt's own input: a test checks what its
// input did without waiting a fixed time. Only what the program does later
// by its own timers needs a wait on its outcome.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPoint>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/qt/SessionBus.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/InputMethodSession.h"

namespace testsupport {

class WindowManagerSession : public ::testing::Environment, private QAbstractNativeEventFilter {
  public:
    // The screen as Xvfb takes it: width x height x depth.
    explicit WindowManagerSession(std::string screen = "1280x1024x24", bool inputMethod = false)
        : screen_(std::move(screen)),
          inputMethodAsked_(inputMethod || InputMethodSession::askedFor()) {}

    static WindowManagerSession* current() { return current_; }

    void SetUp() override {
        current_ = this;
        const char* tmp = std::getenv("LEDGRIX_TEST_TMP");
        std::filesystem::create_directories(tmp != nullptr ? tmp : "/tmp");
        log_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/window-manager-" +
               std::to_string(::getpid()) + ".log";
        ASSERT_TRUE(start()) << "no X server with openbox could be started; see " << log_;
        if (inputMethodAsked_) {
            ASSERT_TRUE(startInputMethod()) << "no input method could be started ("
                                            << InputMethodSession::packages() << "); see " << log_;
        }
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        // As the programs do: a window shown never waits on a bus being started.
        qtui::KeepOffAnAbsentSessionBus();
        qtui::testing::waitForDesktop() = [this] { quiet(); };
        if (!listening_) {
            listening_ = true;
            ::testing::UnitTest::GetInstance()->listeners().Append(new EachTest);
        }
    }

    void TearDown() override {
        qtui::testing::waitForDesktop() = nullptr;
        if (marker_ != 0) QCoreApplication::instance()->removeNativeEventFilter(this);
        stop(inputMethod_);
        stop(bus_);
        if (inputMethodAsked_ && InputMethodSession::accountLearning() != accountLearning_)
            ADD_FAILURE() << "the input method changed the account's own learning: it was "
                          << accountLearning_ << ", it is "
                          << InputMethodSession::accountLearning();
        if (!inputMethodDir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(inputMethodDir_, ignored);
        }
        stop(wm_);
        stop(server_);
        current_ = nullptr;
        // The servers' output is kept only for a run that failed.
        if (!::testing::UnitTest::GetInstance()->Failed()) std::filesystem::remove(log_);
    }

    const std::string& display() const { return display_; }

    // What an X client program prints on this display (xprop, xdotool, ...),
    // or "" when it cannot run.
    std::string run(const std::string& command) const {
        const std::string line = "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
        std::string out;
        if (FILE* p = ::popen(line.c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
            ::pclose(p);
        }
        return out;
    }

    // One property of a window as xprop prints it.
    std::string property(unsigned long window, const std::string& name) const {
        return run("xprop -id " + std::to_string(window) + " " + name);
    }

    // The managed windows from bottom to top, as the window manager stacks them.
    std::vector<unsigned long> stacking() const {
        const std::string text = run("xprop -root _NET_CLIENT_LIST_STACKING");
        std::vector<unsigned long> ids;
        const auto hash = text.find('#');
        if (hash == std::string::npos) return ids;
        std::istringstream in(text.substr(hash + 1));
        std::string item;
        while (std::getline(in, item, ','))
            if (const auto x = item.find("0x"); x != std::string::npos)
                ids.push_back(std::stoul(item.substr(x), nullptr, 16));
        return ids;
    }

    // Returns once the X server and the window manager have handled every
    // request made so far, xdotool's input included (xdotool waits for the
    // server before it quits), and the program has handled the events they
    // sent back; whether they answered in time. A window of the session's
    // own is moved to a place that counts the round trips: the window
    // manager is asked for the move and handles its requests in order, so it
    // has done what it does about a click (focus, raise, the click passed on)
    // before, and the server hands out the program's events in order too.
    // A round trip may start inside another one's wait (a test's input in a
    // window the program opened meanwhile); the answers come in order, so an
    // answer to a later trip answers the earlier ones too. The bound is only
    // reached when something is wrong; a loaded two-core machine has taken
    // more than ten seconds to answer. A trip that goes unanswered for a
    // while is followed by another: under load, one made while the window
    // manager was still starting was once never answered, and the answer to
    // the next one answers for it too.
    bool roundTrip(int timeoutMs = kAnswerMs) {
        if (marker_ == 0) openMarker();
        if (marker_ == 0) return false;
        const std::uint64_t first = trips_ + 1;
        QElapsedTimer waited;
        waited.start();
        do {
            const std::uint64_t sent = ++trips_;
            const auto at = static_cast<std::uint32_t>(sent % kPlaces);
            const std::uint32_t place[] = {at % 1000, at / 1000};
            xcb_configure_window(x_, marker_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
            xcb_flush(x_);
            const auto left = static_cast<int>(std::max<qint64>(0, timeoutMs - waited.elapsed()));
            if (qtui::testing::pumpUntil([&] { return answered_ >= first; },
                                         std::min(kResendMs, left)))
                return true;
        } while (waited.elapsed() < timeoutMs);
        return false;
    }

    // The longest the X server or the window manager may take to answer.
    static constexpr int kAnswerMs = 60000;

    // Whether the window manager gives the window the keys. It does so in its
    // own time, and a loaded machine, or a window manager still starting, has
    // taken longer than five seconds; as for a round trip, the bound is only
    // reached when something is wrong.
    static bool activates(const QWidget* window) {
        return qtui::testing::pumpUntil([window] { return window->isActiveWindow(); }, kAnswerMs);
    }

    // Round trips until one brings back nothing but its own answer: what the
    // program did about the last answers (a window shown, the focus taken)
    // has then had its answers too. A program that keeps drawing ends it
    // after a few rounds.
    void quiet() {
        for (int round = 0; round < 20; ++round) {
            const std::uint64_t before = heard_;
            if (!roundTrip()) {
                ADD_FAILURE() << "the X server or the window manager did not answer (round trips "
                              << answered_ << " of " << trips_ << " answered, window manager "
                              << (exited(wm_) ? "ended" : "running") << ")";
                return;
            }
            qtui::testing::handlePending(0);
            // The keys the program passed the input method come back from
            // it, answered or as its text, once it has answered them; what
            // the program did about them (a window shown, keys sent on) has
            // its answers by one more trip.
            if (inputMethod_ > 0) {
                if (!InputMethodSession::answered()) {
                    ADD_FAILURE() << "the input method did not answer";
                    return;
                }
                qtui::testing::handlePending(0);
                if (!roundTrip()) {
                    ADD_FAILURE() << "the X server or the window manager did not answer";
                    return;
                }
                qtui::testing::handlePending(0);
            }
            if (heard_ == before + (inputMethod_ > 0 ? 2 : 1)) return;
        }
    }

    // xdotool with these arguments, as a user's hand; returns once the
    // server, the window manager and the program have handled what it sent.
    void input(const std::string& xdotool) {
        run("xdotool " + xdotool);
        qtui::testing::settle(0);
    }
    // A real pointer click through the X server, so that the window manager
    // sees it (it raises and focuses on its own). A second click at the same
    // spot comes after the double-click time, as a hand's would, so that the
    // program takes it for a click of its own. (xdotool's --delay is a pause
    // after the click, of 100 ms unless told.)
    void clickAt(int x, int y) {
        const QStyleHints& hints = *qGuiApp->styleHints();
        const int distance = hints.mouseDoubleClickDistance();
        if (sinceClick_.isValid() && std::abs(x - lastClick_.x()) <= distance &&
            std::abs(y - lastClick_.y()) <= distance)
            qtui::testing::pumpUntil(
                [&] { return sinceClick_.elapsed() > hints.mouseDoubleClickInterval(); });
        input("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --delay 0 1");
        lastClick_ = QPoint(x, y);
        sinceClick_.start();
    }
    // A real double click at one spot, the pointer going there in one move.
    // xdotool sends its two clicks 40 ms apart, but a loaded machine can hold
    // it between them past the double-click time, and the server stamps each
    // click as it takes it: the program then got two clicks, not the user's
    // double click, and the hand does it again. Two presses within the time
    // that the program did not take for a double click are its own fault,
    // and are left for the test to see.
    void doubleClickAt(int x, int y) {
        const int interval = qGuiApp->styleHints()->mouseDoubleClickInterval();
        for (int attempt = 0; attempt < 5; ++attempt) {
            PressTimes presses;
            qGuiApp->installEventFilter(&presses);
            input("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                  " click --repeat 2 --delay 40 1");
            qGuiApp->removeEventFilter(&presses);
            lastClick_ = QPoint(x, y);
            sinceClick_.start();
            if (!presses.apartMoreThan(interval)) return;
            qtui::testing::pumpUntil([&] { return sinceClick_.elapsed() > interval; });
        }
        ADD_FAILURE() << "the X server never took two clicks within the double-click time";
    }
    // Real key strokes to the window that has the X input focus
    // (xdotool key names: "F1", "Return", "ctrl+a").
    void keys(const std::string& names) { input("key " + names); }
    void type(const std::string& text) { input("type -- '" + text + "'"); }

    // Whether the program's keys go through the input method.
    bool inputMethod() const { return inputMethod_ > 0; }

    // Switches the input method on or off with its key (Control+space), as a
    // user does, and returns once it is so. A field that takes no input
    // method never passes the key on: call it where a text box has the keys.
    // The switch holds for every window of the program.
    void switchInputMethod(bool on) {
        if (!inputMethod()) {
            ADD_FAILURE() << "the test program runs without an input method";
            return;
        }
        quiet();
        if (InputMethodSession::on() == on) return;
        awaitInputContext();
        if (!InputMethodSession::focusTakesInputMethod()) {
            ADD_FAILURE() << "the field with the keys takes no input method: the input method "
                             "cannot be switched there";
            return;
        }
        // The key returns once the input method has answered it. A window's
        // input context is made a while after the window first gives the
        // input method a field, and a key typed before then goes past it,
        // to the program: the user presses it again.
        // Under ibus the user picks the engine from the panel first: its
        // key switches only the engine that has the keys.
        if (InputMethodSession::ibus()) InputMethodSession::pickEngine(on);
        for (int press = 0; press < 3 && InputMethodSession::on() != on; ++press) {
            keys("ctrl+space");
            if (InputMethodSession::on() != on) qtui::testing::pump(100 << press);
        }
        if (!qtui::testing::pumpUntil([&] { return InputMethodSession::on() == on; }, kAnswerMs))
            ADD_FAILURE() << "the input method did not come " << (on ? "on" : "off")
                          << " (keys with "
                          << (qGuiApp->focusObject() != nullptr
                                  ? qGuiApp->focusObject()->objectName().toStdString() + " " +
                                        qGuiApp->focusObject()->metaObject()->className()
                                  : std::string("nothing"))
                          << ")";
    }

    // Letters typed as they are, as a user types a name in Latin letters: a
    // field that asks for Japanese switches the input method on as it gets
    // the keys, and the user switches it off there first. A number field
    // takes no input method, and without one the letters go as they are.
    void typeLetters(const std::string& text) {
        lettersNext();
        type(text);
    }
    void lettersNext() {
        if (!inputMethod()) return;
        quiet();
        if (InputMethodSession::on() && InputMethodSession::focusTakesInputMethod())
            switchInputMethod(false);
    }

    // Switches the input method off whatever has the keys (a test that ends
    // with it on leaves it on for every window).
    void resetInputMethod() {
        if (!inputMethod() || QCoreApplication::instance() == nullptr || !InputMethodSession::on())
            return;
        InputMethodSession::deactivate();
        if (!qtui::testing::pumpUntil([] { return !InputMethodSession::on(); }, kAnswerMs))
            ADD_FAILURE() << "the input method did not go off";
    }

    // How long a modal window may stay up in one test before the test is
    // failed and the window closed: a box no test expected would otherwise
    // wait for an answer until the test program is killed.
    static constexpr int kBoxLimitMs = 180000;

    // What the input method has handed the program since the last
    // typeRomaji() (or forgetComposition()): the preedit it shows now and the
    // text it committed.
    QString preedit() { return composition().preedit; }
    QString committed() { return composition().committed; }
    void forgetComposition() { composition().forget(); }

    // Romaji typed with the input method on, each a real key; returns once
    // the preedit reads preeditShown (「かいもの」 for "kaimono"), and fails the
    // test if it never does. What was committed before is forgotten.
    void typeRomaji(const std::string& romaji, const QString& preeditShown) {
        composition().forget();
        awaitInputContext();
        type(romaji);
        if (!qtui::testing::pumpUntil([&] { return composition().preedit == preeditShown; },
                                      kAnswerMs))
            ADD_FAILURE() << "typed " << romaji << ", the preedit reads "
                          << composition().preedit.toStdString() << ", not "
                          << preeditShown.toStdString() << "; the input contexts: "
                          << InputMethodSession::contexts().toStdString() << "; seen:\n  "
                          << composition().seen.join(QStringLiteral("\n  ")).toStdString();
    }
    // Space: the preedit converted; returns what it shows then.
    QString convert() {
        const int before = composition().events;
        keys("space");
        qtui::testing::pumpUntil([&] { return composition().events > before; }, kAnswerMs);
        return composition().preedit;
    }
    // Return: the preedit committed; returns the text committed by it.
    QString commitComposition() {
        const QString before = composition().committed;
        keys("Return");
        if (!qtui::testing::pumpUntil([&] { return composition().committed != before; }, kAnswerMs))
            ADD_FAILURE() << "Return committed nothing";
        return composition().committed.mid(before.size());
    }

  private:
    // The input method makes a window's input context a while after the
    // window first gives it a field, by a timer of its own: keys typed
    // before then go past it.
    void awaitInputContext() {
        if (!qtui::testing::pumpUntil([] { return InputMethodSession::fieldHeld(); }, kAnswerMs))
            ADD_FAILURE() << "the input method never took the field with the keys: "
                          << InputMethodSession::contexts().toStdString();
        // fcitx5 lists a context as soon as it has made it; the plugin takes
        // it up only as it reads fcitx5's answer, and passes the keys read
        // before then on as they are. The answer comes in ahead of fcitx5's
        // answer to the next call on the plugin's connection.
        quiet();
    }

    // Around every test: a modal window still up past the limit fails the
    // test and is closed; the input method is off again when it ends.
    class EachTest : public ::testing::EmptyTestEventListener {
      public:
        void OnTestStart(const ::testing::TestInfo&) override {
            up_.clear();
            watch();
        }
        void OnTestEnd(const ::testing::TestInfo&) override {
            if (WindowManagerSession* session = current()) session->resetInputMethod();
        }

      private:
        // The watch is a timer of the program's QApplication, which a test
        // program makes inside its first test: there it starts once the
        // application is made, so that the first test is watched too.
        void watch() {
            if (watch_ != nullptr) return;
            if (QCoreApplication::instance() == nullptr) {
                static EachTest* waiting = nullptr;
                if (waiting == nullptr)
                    qAddPreRoutine([] {
                        QMetaObject::invokeMethod(
                            QCoreApplication::instance(), [] { waiting->watch(); },
                            Qt::QueuedConnection);
                    });
                waiting = this;
                return;
            }
            InputMethodSession::countWindowsThatGetTheKeys();
            watch_ = new QTimer(QCoreApplication::instance());
            QObject::connect(watch_, &QTimer::timeout, [this] { look(); });
            watch_->start(1000);
        }
        // Each window is timed from the first look that finds it up: a long
        // test answers many windows in turn, and one it is answering now
        // has not waited because the test has run long. A window that is
        // gone at a look, or another one on top, starts the count again.
        void look() {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr || box != up_ || !box->isVisible()) {
                up_ = box != nullptr && box->isVisible() ? box : nullptr;
                since_.start();
                return;
            }
            if (since_.elapsed() < kBoxLimitMs) return;
            QString text;
            if (auto* message = qobject_cast<QMessageBox*>(box)) text = message->text();
            ADD_FAILURE() << "a modal window was still up after " << kBoxLimitMs / 1000
                          << " s: " << box->windowTitle().toStdString() << " "
                          << box->objectName().toStdString() << " 「" << text.toStdString() << "」";
            up_.clear();
            if (auto* dialog = qobject_cast<QDialog*>(box)) {
                dialog->done(QDialog::Rejected);
            } else if (!box->close()) {
                box->hide();
            }
        }
        QPointer<QWidget> up_;
        QElapsedTimer since_;
        QPointer<QTimer> watch_;
    };

    InputMethodSession& composition() {
        inputMethodWatch_.watch();
        return inputMethodWatch_;
    }

    // A session bus of its own and the input method on it, with the
    // settings of InputMethodSession; the program's Qt is told to use it.
    bool startInputMethod() {
        inputMethodDir_ = std::filesystem::path(log_).parent_path() /
                          ("input-method-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::remove_all(inputMethodDir_, ignored);
        accountLearning_ = InputMethodSession::accountLearning();
        InputMethodSession::writeSettings(inputMethodDir_);
        const std::string address = InputMethodSession::busAddress(inputMethodDir_);
        bus_ = spawn(
            {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address}, "");
        if (bus_ <= 0 || !waitFor(
                             [&] {
                                 return exited(bus_)                                       ? -1
                                        : std::filesystem::exists(inputMethodDir_ / "bus") ? 1
                                                                                           : 0;
                             },
                             10))
            return false;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        inputMethod_ = spawn(InputMethodSession::command(inputMethodDir_), display_,
                             InputMethodSession::environment(inputMethodDir_));
        if (inputMethod_ <= 0) return false;
        if (!waitFor(
                [&] {
                    return exited(inputMethod_)                           ? -1
                           : InputMethodSession::answers(inputMethodDir_) ? 1
                                                                          : 0;
                },
                20))
            return false;
        ::setenv("QT_IM_MODULE", InputMethodSession::qtModule(), 1);
        if (InputMethodSession::ibus()) {
            // The plugin reads the daemon's address where the daemon wrote it,
            // never below the account's home, and talks to it directly.
            ::setenv("IBUS_ADDRESS_FILE", InputMethodSession::addressFile(inputMethodDir_).c_str(),
                     1);
            ::unsetenv("IBUS_USE_PORTAL");
            qAddPreRoutine([] { InputMethodSession::IBusPanel::get(); });
        }
        return true;
    }

    // The program's own connection to the server, and an unmapped window on
    // it whose moves the window manager passes on.
    void openMarker() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr) return;
        x_ = x11->connection();
        marker_ = xcb_generate_id(x_);
        const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, marker_,
                          xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        ++heard_;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return false;
        const auto* moved = static_cast<const xcb_configure_notify_event_t*>(message);
        if (moved->window != marker_) return false;
        // The first trip still unanswered that went to this place.
        const auto at = static_cast<std::uint64_t>(moved->x + 1000 * moved->y);
        for (std::uint64_t trip = answered_ + 1; trip <= trips_; ++trip)
            if (trip % kPlaces == at) {
                answered_ = trip;
                break;
            }
        return false;
    }

    // Displays 11 to 18 are taken by hand; parallel runs pick apart by pid.
    static constexpr int kFirstDisplay = 100;
    static constexpr int kDisplays = 800;

    bool start() {
        const int first = kFirstDisplay + static_cast<int>(::getpid() % kDisplays);
        for (int i = 0; i < 40; ++i) {
            const int n = kFirstDisplay + (first - kFirstDisplay + i * 7) % kDisplays;
            // A server of another run may hold the number by its lock file or
            // by its abstract socket alone.
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                listening(n, true) || listening(n, false))
                continue;
            display_ = ":" + std::to_string(n);
            // A key is a tap: on a loaded machine xdotool's release can come
            // later than the server's autorepeat delay, and a 1 typed once
            // would arrive as 1111. The delay is made longer than any wait.
            server_ = spawn({"Xvfb", display_, "-screen", "0", screen_, "-nolisten", "tcp",
                             "-ardelay", "60000"},
                            "");
            if (server_ <= 0) return false;
            // A run that took the same number at the same moment makes one of
            // the two give up; the next number is tried then.
            // Another run that started a server on the same number a moment
            // earlier also answers on its socket, and its server ends with
            // that run: only the server whose pid the lock file holds is ours.
            if (waitFor(
                    [&] {
                        return exited(server_)                                   ? -1
                               : listening(n, false) && lockHolder(n) == server_ ? 1
                                                                                 : 0;
                    },
                    10) &&
                startWindowManager())
                return true;
            stop(wm_);
            stop(server_);
        }
        return false;
    }

    bool startWindowManager() {
        wm_ = spawn({"openbox", "--sm-disable"}, display_);
        if (wm_ <= 0) return false;
        return waitFor(
                   [&] {
                       if (exited(wm_)) return -1;
                       return run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
                                      std::string::npos
                                  ? 1
                                  : 0;
                   },
                   20) &&
               windowManagerHandlesRequests();
    }

    // The window manager names its check window early in its start, before
    // it handles what clients ask: a window mapped meanwhile is taken in by
    // its start-up pass, which hands out no keys. A move of a window of our
    // own, which it must pass on, comes back only once it handles requests.
    // Asked again now and then: one asked while it was starting has gone
    // unanswered.
    bool windowManagerHandlesRequests() const {
        xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
        if (c == nullptr || xcb_connection_has_error(c) != 0) {
            if (c != nullptr) xcb_disconnect(c);
            return false;
        }
        const xcb_window_t probe = xcb_generate_id(c);
        const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe,
                          xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        bool answered = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
        for (std::uint32_t ask = 1; !answered && std::chrono::steady_clock::now() < end; ++ask) {
            const std::uint32_t place[] = {ask % 1000, 0};
            xcb_configure_window(c, probe, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
            xcb_flush(c);
            const auto again =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(kResendMs);
            while (!answered && std::chrono::steady_clock::now() < std::min(again, end) &&
                   xcb_connection_has_error(c) == 0) {
                xcb_generic_event_t* event = xcb_poll_for_event(c);
                if (event == nullptr) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    continue;
                }
                if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY)
                    answered =
                        reinterpret_cast<xcb_configure_notify_event_t*>(event)->window == probe;
                std::free(event);
            }
        }
        xcb_destroy_window(c, probe);
        xcb_flush(c);
        xcb_disconnect(c);
        return answered;
    }

    // Polls every pollMs until check() says 1 (ready) or -1 (failed), for at
    // most 15 s.
    template <class Check>
    static bool waitFor(Check check, int pollMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end) {
            const int state = check();
            if (state != 0) return state > 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
        }
        return false;
    }

    // The pid the X server wrote into the display's lock file, or 0.
    static pid_t lockHolder(int n) {
        std::FILE* lock = std::fopen(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), "r");
        if (lock == nullptr) return 0;
        long pid = 0;
        if (std::fscanf(lock, "%ld", &pid) != 1) pid = 0;
        std::fclose(lock);
        return static_cast<pid_t>(pid);
    }

    static bool listening(int n, bool abstract) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path + (abstract ? 1 : 0), path.c_str(), sizeof addr.sun_path - 2);
        const auto size = static_cast<socklen_t>(
            abstract ? offsetof(sockaddr_un, sun_path) + 1 + path.size() : sizeof addr);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), size) == 0;
        ::close(fd);
        return ok;
    }

    bool exited(pid_t& pid) const {
        if (pid <= 0) return true;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) return false;
        pid = 0;
        return true;
    }

    // Starts a program with its output in the log; it is killed should this
    // process die before TearDown (a crashed test leaves no server behind).
    pid_t spawn(const std::vector<std::string>& args, const std::string& display,
                std::vector<std::string> environment = {}) const {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string displayVar = "DISPLAY=" + display;
        const pid_t parent = ::getpid();
        const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            if (out >= 0) {
                ::dup2(out, STDOUT_FILENO);
                ::dup2(out, STDERR_FILENO);
            }
            if (!display.empty()) ::putenv(const_cast<char*>(displayVar.c_str()));
            for (std::string& setting : environment) ::putenv(setting.data());
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        if (out >= 0) ::close(out);
        return pid;
    }

    void stop(pid_t& pid) const {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        const bool gone = waitFor([&] { return exited(pid) ? 1 : 0; }, 5);
        if (!gone && pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = 0;
    }

    static inline WindowManagerSession* current_ = nullptr;
    std::string display_;
    std::string screen_;
    std::string log_;
    pid_t server_ = 0;
    pid_t wm_ = 0;
    bool inputMethodAsked_ = false;
    bool listening_ = false;
    pid_t bus_ = 0;
    pid_t inputMethod_ = 0;
    std::filesystem::path inputMethodDir_;
    // The account's own learning when the input method started.
    std::string accountLearning_;
    InputMethodSession inputMethodWatch_;
    xcb_connection_t* x_ = nullptr;
    xcb_window_t marker_ = 0;
    // The marker's places on the screen, one per round trip in turn.
    static constexpr std::uint64_t kPlaces = 1'000'000;
    static constexpr int kResendMs = 5000;
    std::uint64_t trips_ = 0;
    std::uint64_t answered_ = 0;
    std::uint64_t heard_ = 0;
    // The server's times of the mouse presses the program is given (each
    // press reaches the window and then the widget: one time each).
    class PressTimes : public QObject {
      public:
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) {
                const auto t = static_cast<QMouseEvent*>(e)->timestamp();
                if (times_.empty() || times_.back() != t) times_.push_back(t);
            }
            return false;
        }
        bool apartMoreThan(int ms) const {
            return times_.size() >= 2 && times_[1] - times_[0] > static_cast<std::uint64_t>(ms);
        }

      private:
        std::vector<std::uint64_t> times_;
    };

    QPoint lastClick_;
    QElapsedTimer sinceClick_;
};

}  // namespace testsupport
