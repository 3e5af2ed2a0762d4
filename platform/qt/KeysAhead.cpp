#include "platform/qt/KeysAhead.h"

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace qtui {
namespace {

// Marks the keys sent back to the program, so that they are told from the
// server's own when they come round again. Real key events carry 0 there.
constexpr std::uint8_t kSentBack = 0x4B;
// And so that Qt's key events tell them from the ones they copy: a button
// state no key carries while it is typed, which Qt leaves out of the keys'
// modifiers.
constexpr std::uint16_t kSentBackState = XCB_BUTTON_MASK_5;

// Qt drops keys aimed at a window a modal window blocks. A box or a modal
// form comes up while the keys typed after the key that opened it are still
// on their way to the window that had the focus; the window manager gives
// the new window the keys a moment later. Those keys are kept here instead
// and sent back to the program, addressed to the window that has the focus
// once that one is not blocked, in the order they were typed: keys go where
// the focus is when they are read. Keys that come while some are kept or on
// their way back queue behind them, or they would overtake them.
//
// Keys typed right after the key that closes a window are addressed to it
// until the window manager has given the keys to the next one: Qt drops a
// key to a window it has hidden or destroyed. Those are kept the same way.
//
// Keys the program has taken from the server but Qt has yet to hand on are
// as good as lost when a window they are aimed at becomes blocked or the
// window with the keys is hidden: the key being handled brought up the box
// or closed it. They are taken back then too, and should Qt hand one on
// after all, it is dropped there, so that none comes twice.
class KeysAhead : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit KeysAhead(xcb_connection_t* x) : QObject(qGuiApp), x_(x) {
        qGuiApp->installNativeEventFilter(this);
        qGuiApp->installEventFilter(this);
        // A loop about to wait may still have keys of Qt's to hand on, when
        // it is a loop opened while Qt was handing one on (a box's): by the
        // next time a loop waits, they have all been handed on or dropped.
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                ++waits_;
                const auto handled = [this](const Read& r) { return waits_ - r.wait >= 2; };
                std::erase_if(passed_, handled);
                std::erase_if(takenBack_, handled);
                if (closing_ && QThread::currentThread()->loopLevel() <= closedAt_) {
                    closing_ = false;
                    sendBack();
                }
            });
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_FOCUS_IN) {
            const auto* in = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            if (in->detail != XCB_NOTIFY_DETAIL_POINTER) {
                focus_ = in->event;
                keysHere_ = true;
                watchFocusWindow();
                if (!blocked(focus_)) waiting_ = false;
                sendBack();
            }
            return false;
        }
        if (kind == XCB_FOCUS_OUT) {
            const auto* out = reinterpret_cast<const xcb_focus_out_event_t*>(event);
            // A grab (an open list) leaves the keys with the program.
            if (out->event == focus_ && out->mode == XCB_NOTIFY_MODE_NORMAL &&
                out->detail != XCB_NOTIFY_DETAIL_POINTER &&
                out->detail != XCB_NOTIFY_DETAIL_INFERIOR)
                keysHere_ = false;
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if ((event->response_type & 0x80) != 0 && key->pad0 == kSentBack) {
            if (onTheirWay_ > 0) --onTheirWay_;
            // Sent back to a window that has gone meanwhile: round again.
            if (!gone(key->event)) {
                passed_.push_back({*key, waits_});
                return false;
            }
        } else if (keys_.empty() && onTheirWay_ == 0 && !closing_ &&
                   !(waiting_ && blocked(key->event)) && !gone(key->event)) {
            if (!blocked(key->event)) passed_.push_back({*key, waits_});
            return false;
        }
        keys_.push_back(*key);
        sendBack();
        return true;
    }

  protected:
    bool eventFilter(QObject* object, QEvent* e) override {
        switch (e->type()) {
            case QEvent::WindowBlocked:
                if (auto* w = qobject_cast<QWindow*>(object)) {
                    std::erase_if(blocked_, [](const QPointer<QWindow>& b) { return b.isNull(); });
                    if (!isBlocked(w)) blocked_.push_back(w);
                    waiting_ = true;
                    // What followed the last window's closing has brought up
                    // this one: the keys held meanwhile are for it.
                    closing_ = false;
                    takeBack();
                }
                break;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (object->isWindowType() && e->spontaneous())
                    return handedOn(*static_cast<QKeyEvent*>(e));
                break;
            case QEvent::Hide:
                // Qt aims the keys it has yet to hand on at the window it
                // last saw take them.
                if (object->isWindowType() && object == windowOf(focus_)) takeBack();
                break;
            case QEvent::WindowUnblocked:
                if (auto* w = qobject_cast<QWindow*>(object)) {
                    std::erase_if(blocked_, [w](const QPointer<QWindow>& b) { return b == w; });
                    sendBack();
                }
                break;
            case QEvent::MouseButtonPress:
                // The user has chosen where the keys go.
                waiting_ = false;
                keys_.clear();
                texts_.clear();
                break;
            case QEvent::InputMethod: {
                // Text the input method commits into a blocked window would
                // be typed behind the modal window.
                auto* widget = qobject_cast<QWidget*>(object);
                QWindow* w = widget != nullptr && widget->window() != nullptr
                                 ? widget->window()->windowHandle()
                                 : nullptr;
                if (w == nullptr || !isBlocked(w)) break;
                const QString commit = static_cast<QInputMethodEvent*>(e)->commitString();
                if (waiting_ && !commit.isEmpty()) {
                    texts_.push_back(commit);
                    sendBack();
                }
                return true;
            }
            default:
                break;
        }
        return false;
    }

  private:
    // The key Qt hands on for one read from the server. A key the input
    // method hands back is one it made again, without the server's time
    // (and a press without its key code): it is the first of its kind the
    // input method was passed, as it answers them in order.
    static bool same(const xcb_key_press_event_t& key, const QKeyEvent& e) {
        const bool press = (key.response_type & 0x7F) == XCB_KEY_PRESS;
        if (press != (e.type() == QEvent::KeyPress)) return false;
        if (e.timestamp() == 0) return e.nativeScanCode() == 0 || key.detail == e.nativeScanCode();
        return key.detail == e.nativeScanCode() && key.time == e.timestamp();
    }
    // Qt hands a key on to its window: those taken before it are behind it.
    // One taken back is dropped here; it comes again through the server.
    bool handedOn(const QKeyEvent& e) {
        const bool sentBack = (e.nativeModifiers() & kSentBackState) != 0;
        const auto taken = std::find_if(takenBack_.begin(), takenBack_.end(),
                                        [&e](const Read& r) { return same(r.key, e); });
        if (!sentBack && taken != takenBack_.end()) {
            takenBack_.erase(taken);
            return true;
        }
        const auto it = std::find_if(passed_.begin(), passed_.end(),
                                     [&e](const Read& r) { return same(r.key, e); });
        if (it != passed_.end()) passed_.erase(passed_.begin(), it + 1);
        return false;
    }
    // The keys Qt has yet to hand on when a window becomes blocked go back
    // to the front of those kept, in the order they came: Qt routes them to
    // the window it last saw take the keys, which may be the one blocked
    // whatever window the server named.
    void takeBack() {
        takenBack_.insert(takenBack_.end(), passed_.begin(), passed_.end());
        std::vector<xcb_key_press_event_t> back;
        for (const Read& r : passed_) back.push_back(r.key);
        keys_.insert(keys_.begin(), back.begin(), back.end());
        passed_.clear();
    }
    bool isBlocked(const QWindow* w) const {
        return std::any_of(blocked_.begin(), blocked_.end(),
                           [w](const QPointer<QWindow>& b) { return b == w; });
    }
    static QWindow* windowOf(xcb_window_t id) {
        if (id == XCB_NONE) return nullptr;
        const QWindowList all = QGuiApplication::allWindows();
        const auto it = std::find_if(all.begin(), all.end(), [id](QWindow* w) {
            return w->handle() != nullptr && w->winId() == id;
        });
        return it == all.end() ? nullptr : *it;
    }
    // A window of ours the server still addresses keys to, which Qt has
    // hidden or destroyed meanwhile.
    static bool gone(xcb_window_t id) {
        const QWindow* w = windowOf(id);
        return w == nullptr || !w->isVisible();
    }
    bool blocked(xcb_window_t id) const {
        const QWindow* w = windowOf(id);
        return w != nullptr && isBlocked(w);
    }

    // Once the window with the focus is one the keys reach, the kept keys go
    // back to it through the server, behind everything it has sent so far.
    void sendBack() {
        if (closing_ || (keys_.empty() && texts_.empty())) return;
        QWindow* w = windowOf(focus_);
        if (w == nullptr || !w->isVisible() || isBlocked(w)) return;
        waiting_ = false;
        for (xcb_key_press_event_t key : keys_) {
            key.event = focus_;
            key.child = XCB_NONE;
            key.response_type &= 0x7F;
            key.pad0 = kSentBack;
            key.state |= kSentBackState;
            // A key the server refuses (the window went away meanwhile)
            // never comes round again: counted on its way, it would hold
            // every later key back for good.
            const xcb_void_cookie_t sent = xcb_send_event_checked(
                x_, 0, focus_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
            if (xcb_generic_error_t* refused = xcb_request_check(x_, sent)) {
                std::free(refused);
                continue;
            }
            ++onTheirWay_;
        }
        keys_.clear();
        std::vector<QString> texts;
        texts.swap(texts_);
        for (const QString& text : texts) {
            QObject* target = w->focusObject() != nullptr ? w->focusObject() : w;
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(target, &commit);
        }
    }

    // The window with the keys is about to go: it hands them to its owner
    // before it is taken off the screen. Left to the window manager, the keys
    // fall back meanwhile to whatever lies under the pointer, or to no window
    // at all, and what is typed then is lost or typed into the wrong window.
    void watchFocusWindow() {
        QObject::disconnect(watched_);
        QWindow* w = windowOf(focus_);
        if (w == nullptr) return;
        watched_ = QObject::connect(w, &QWindow::visibleChanged, this, [this, w](bool visible) {
            if (visible || !keysHere_ || windowOf(focus_) != w) return;
            // Until the program waits again outside the window's own loop, the
            // code that closed it (what follows a box's answer) has yet to
            // run: keys read in the meantime would reach the next window
            // before it, and what it does to that window (a field emptied)
            // would undo them.
            closing_ = true;
            closedAt_ = QThread::currentThread()->loopLevel() - (w->isModal() ? 1 : 0);
            QWindow* owner = w->transientParent();
            while (owner != nullptr && !owner->isVisible()) owner = owner->transientParent();
            if (owner == nullptr || owner->handle() == nullptr) return;
            // Our own window takes the keys from our own window: the window
            // manager is told by the focus change itself.
            xcb_set_input_focus(x_, XCB_INPUT_FOCUS_PARENT,
                                static_cast<xcb_window_t>(owner->winId()), XCB_CURRENT_TIME);
        });
    }

    xcb_connection_t* x_;
    QMetaObject::Connection watched_;
    bool keysHere_ = false;
    bool closing_ = false;
    int closedAt_ = 0;  // the loop level the closing code runs at
    xcb_window_t focus_ = XCB_NONE;
    bool waiting_ = false;
    int onTheirWay_ = 0;
    std::vector<xcb_key_press_event_t> keys_;
    // Taken from the server and left to Qt, which has yet to hand them on.
    struct Read {
        xcb_key_press_event_t key;
        unsigned wait;  // the loops' waits before it was read
    };
    unsigned waits_ = 0;
    std::vector<Read> passed_;
    std::vector<Read> takenBack_;
    std::vector<QString> texts_;
    std::vector<QPointer<QWindow>> blocked_;
};

}  // namespace

void holdKeysTypedAheadOfModalWindows() {
    static QPointer<KeysAhead> held;
    if (held || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    held = new KeysAhead(x11->connection());
}

}  // namespace qtui
