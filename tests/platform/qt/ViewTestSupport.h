#pragma once
// What the Qt tests share: the one QApplication of the test program, Qt input
// sent straight to widgets, and a form shown on a backend of its own.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/KeysAhead.h"
#include "platform/qt/QtBackend.h"

namespace qtui::testing {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "test_qt_views";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing widgets down in the exit handlers, after Qt's
    // thread data is gone, crashes.
    // The programs' own event loop, so that events run here as there.
    static auto* instance =
        (UseQtEventLoop(), askInputMethodsInOrder(), new QApplication(argc, argv));
    return *instance;
}

// The open list of a drop-down field, or nullptr. It is a window of its own
// that never takes the keys, so it is not Qt's active pop-up.
inline QWidget* openList() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("dropDownList")) return w;
    return nullptr;
}

// What a command-line tool prints, for a look into a printed PDF.
inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each round waits for the next event instead of spinning: a test program
// that spun through its waits kept a core busy for every millisecond of them,
// and eight of them side by side slowed one another down. The timer wakes
// the wait for conditions that change without an event of this process.
template <class Done>
bool waitEvents(Done done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.start(5);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (!done()) {
        if (t.elapsed() >= timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Whether a file whose path holds part is mapped into this process: a
// library or plugin loaded.
inline bool mapped(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Handles events for ms milliseconds (at least one round).
inline void pump(int ms = 0) {
    QElapsedTimer t;
    t.start();
    waitEvents([&] { return t.elapsed() >= ms; }, ms + 1000);
}

// Counts the events the application hands out, to tell when an input has
// had all its effects; the events of one object of the count's own (its
// wake-up timer) are left out.
class EventCount : public QObject {
  public:
    std::uint64_t handed = 0;
    const QObject* own = nullptr;
    bool eventFilter(QObject* to, QEvent*) override {
        if (to != own) ++handed;
        return false;
    }
};

// Handles what the last input set off, events and short timers, until no
// event has come for a few milliseconds. A test that needs a program's own
// timer to run out waits for it with pump or pumpUntil.
inline void handlePending(int ms) {
    app();
    static EventCount* const count = [] {
        auto* c = new EventCount;
        app().installEventFilter(c);
        return c;
    }();
    constexpr int kQuietMs = 3;
    QTimer wake;
    count->own = &wake;
    wake.start(1);
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (quiet.elapsed() < kQuietMs && total.elapsed() < ms + 1000) {
        const std::uint64_t before = count->handed;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (count->handed != before) quiet.restart();
    }
    count->own = nullptr;
}

// What a desktop test program sets to wait until its window server and
// window manager have handled every request made so far and the program what
// they sent back. Unset, a desktop's settle() waits the fixed ms.
inline std::function<void()>& waitForDesktop() {
    static std::function<void()> wait;
    return wait;
}

// Handles what the last input set off. The offscreen screen delivers
// everything inside this process, so that is all there is to wait for; a
// desktop's server and window manager answer in their own time, so there the
// wait for them follows.
inline void settle(int ms) {
    app();
    static const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (!offscreen && !waitForDesktop()) {
        pump(ms);
        return;
    }
    handlePending(ms);
    if (!offscreen) waitForDesktop()();
}

// Handles events until done() holds or timeoutMs pass; whether it held.
// Waits on what an input is to change rather than for a fixed time.
template <class Done>
bool pumpUntil(Done done, int timeoutMs = 5000) {
    return done() || waitEvents(done, timeoutMs);
}

inline void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
    QApplication::sendEvent(w, &e);
}

// The pixels of a row cut in half at the foot of a grid as its view shows
// it: 0 when the rows from its top row end on the edge of the client area
// or the last row is fully inside.
inline int cutRowPixels(const QWidget* view, const forms::FlexGrid& grid) {
    constexpr int kTwipsPerPixel = 15;
    int columns = 0;
    for (std::int32_t c = 0; c < grid.cols(); ++c) columns += grid.model().colWidth(c);
    const bool bar = (grid.scrollBars() & forms::kScrollHorizontal) &&
                     columns > grid.width() - 2 * forms::FlexGrid::kBorderTwips;
    const int client = view->height() - 2 * forms::FlexGrid::kBorderTwips / kTwipsPerPixel -
                       (bar ? forms::FlexGrid::kScrollBarTwips / kTwipsPerPixel : 0);
    int used = 0;
    const auto shown = [&](std::int32_t r) {
        used += grid.rowHeight(r) / kTwipsPerPixel;
        return used <= client;
    };
    for (std::int32_t r = 0; r < grid.fixedRows(); ++r)
        if (!shown(r)) return client - (used - grid.rowHeight(r) / kTwipsPerPixel);
    for (std::int32_t r = std::max(grid.topRow(), grid.fixedRows()); r < grid.rows(); ++r)
        if (!shown(r)) return client - (used - grid.rowHeight(r) / kTwipsPerPixel);
    return 0;
}

inline void click(QWidget* w, QPoint at = {5, 5}) {
    mouse(w, QEvent::MouseButtonPress, at);
    mouse(w, QEvent::MouseButtonRelease, at);
}

inline void press(QWidget* w, int key, const QString& text = {},
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

// Runs action on the modal window of type T as soon as it is up (its nested
// loop polls the timer), once.
template <class T>
void whenModal(std::function<void(T*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(window);
    });
    timer->start();
}

// Runs action once ready() holds, from the event loop (a window's own modal
// loop included), once.
inline void whenReady(std::function<bool()> ready, std::function<void()> action) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, ready, action] {
        if (!ready()) return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

// Runs action on the program's window of that name as soon as it is shown
// (inside its modal loop, if it has one), once.
inline void whenShown(const std::string& name, std::function<void(forms::Form&)> action) {
    whenReady(
        [name] {
            forms::Form* f = forms::runtime().findForm(name);
            return f != nullptr && f->visible();
        },
        [name, action] { action(*forms::runtime().findForm(name)); });
}

// Answers the program's message boxes as they come up: the next box with the
// button whose text begins with the queued answer (its escape button when
// none is queued), and keeps what each box said and its title.
class Boxes {
  public:
    Boxes() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    void expect(const QString& button) { answers_.push_back(button); }
    const QStringList& seen() const { return seen_; }
    // The title of the last box that said text, or a null string.
    QString titleOf(const QString& text) const {
        const qsizetype i = seen_.lastIndexOf(text);
        return i < 0 ? QString() : titles_.at(i);
    }
    bool pending() const { return !answers_.empty(); }
    // A box saying text is left up for the test to answer itself.
    void leaveUp(const QString& text) { leftUp_ = text; }

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        if (!leftUp_.isNull() && box->text() == leftUp_) return;
        seen_ << box->text();
        titles_ << box->windowTitle();
        QAbstractButton* chosen = box->escapeButton();
        if (!answers_.empty()) {
            for (QAbstractButton* b : box->buttons())
                if (b->text().startsWith(answers_.front())) chosen = b;
            answers_.pop_front();
        }
        if (chosen == nullptr) chosen = box->buttons().value(0);
        if (chosen != nullptr) chosen->click();
    }
    QTimer timer_;
    std::deque<QString> answers_;
    QStringList seen_;
    QStringList titles_;
    QString leftUp_;
};

// A form of type F shown on a Qt backend of its own, with its window. At the
// end the form is unloaded and the backend must have met no fault.
template <class F>
class ShownFormTest : public ::testing::Test {
  protected:
    // Starts the backend, then shows the form make() returns.
    template <class Make>
    void showForm(Make make) {
        app();
        backend = std::make_unique<QtBackend>();
        form = make();
        form->show();
        pump();
        window = backend->windowOf(*form);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (form) form->unload();
        pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(backend->faults(), 0);
        form.reset();
        backend.reset();
    }

    std::unique_ptr<QtBackend> backend;
    std::unique_ptr<F> form;
    FormWindow* window = nullptr;
};

}  // namespace qtui::testing
