#include "platform/qt/KeysAhead.h"

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace qtui {
namespace {

// The client modes of the two input methods' Qt plugins in which a key is
// answered before Qt reads the next, asked before the plugin is made, and
// the account's values, put back once the plugin has read them so that the
// programs started from here get the account's.
constexpr std::array<const char*, 2> kInOrderModes = {"IBUS_ENABLE_SYNC_MODE", "FCITX_QT_USE_SYNC"};
struct InOrder {
    bool asked = false;
    bool putBack = false;
    std::array<std::optional<QByteArray>, kInOrderModes.size()> accounts;
};
InOrder& inOrder() {
    static InOrder asked;
    return asked;
}
bool answersInOrder() {
    const QByteArray module = qgetenv("QT_IM_MODULE");
    return inOrder().asked && (module == "ibus" || module == "fcitx" || module == "fcitx5");
}

// Marks the keys sent back to the program, so that they are told from the
// server's own when they come round again. Real key events carry 0 there.
constexpr std::uint8_t kSentBack = 0x4B;
// And so that Qt's key events tell them from the ones they copy: a button
// state no key carries while it is typed, which Qt leaves out of the keys'
// modifiers.
constexpr std::uint16_t kSentBackState = XCB_BUTTON_MASK_5;

// Qt drops keys aimed at a window a modal window blocks, and hands a key to
// its own focus window, which follows the window manager: a box or a window
// the program opens or activates takes the keys a moment after it is shown,
// and the keys typed meanwhile still reach the window that had them. Those
// keys are kept here instead and sent back to the program through the X
// server once the window they belong to has the keys, in the order they were
// typed. Keys that come while some are kept or on their way back queue behind
// them, or they would overtake them.
//
// "Has the keys" means the X server's focus and Qt's focus window alike:
// Qt takes a new focus window only when it comes to handle the focus event,
// and an input method (fcitx, ibus) is handed each key with the focus window
// Qt has then, and answers over D-Bus later. A key it answers after Qt's
// focus window has changed is lost: so no key goes to Qt while the two
// differ.
//
// Keys typed right after the key that closes a window are addressed to it
// until the window manager has given the keys to the next one: Qt drops a
// key to a window it has hidden or destroyed. Those are kept the same way,
// and the closing window hands the X focus to its owner itself before it
// leaves the screen.
//
// Keys the program has taken from the server but Qt (or its input method) has
// yet to hand on are as good as lost when a window they are aimed at becomes
// blocked, the window with the keys is hidden, or the program activates
// another window: the key being handled brought that about. They are taken
// back then too, and should Qt hand one on after all, it is dropped there,
// so that none comes twice. Until the input method has answered for those,
// and while it has yet to answer keys a later key would overtake (one that
// reaches a field taking no input method's text), the keys read wait too.
class KeysAhead : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit KeysAhead(xcb_connection_t* x) : QObject(qGuiApp), x_(x) {
        qGuiApp->installNativeEventFilter(this);
        qGuiApp->installEventFilter(this);
        // Keys Qt hands to no input method are handed on before the loop
        // that read them waits twice: a loop about to wait may still have
        // some, when it is a loop opened while Qt was handing one on (a
        // box's). So are keys given to an input method that answers each
        // before Qt reads the next; what it sends with its answer is handed
        // on by then too.
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                ++waits_;
                const auto handled = [this](const Read& r) {
                    return (!r.inputMethod || r.answered) && waits_ - r.wait >= 2;
                };
                std::erase_if(passed_, handled);
                std::erase_if(takenBack_, handled);
                // What held the keys may have come to an end meanwhile.
                sendBack();
                if (closing_ && QThread::currentThread()->loopLevel() <= closedAt_) {
                    closing_ = false;
                    sendBack();
                }
            });
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            // The window manager has answered, with the window the program
            // made active or with the user's choice.
            if (w != nullptr && !popup(w)) awaited_.clear();
            sendBack();
        });
    }

    ~KeysAhead() override { xcb_disconnect(clock_); }

    void goTo(QWindow* window) {
        if (window == nullptr) return;
        if (window == qGuiApp->focusWindow()) {
            if (!awaited_) return;
            awaited_.clear();
            sendBack();
            return;
        }
        awaited_ = window;
        takeBack();
    }

    // Qt hands a key to the input method, or past it, as it reads it from
    // the server, not as it hands it on: keys read behind the key that moved
    // the keys into a field taking the input method's text went past it, and
    // a switch of the input method typed among them would be typed into the
    // field instead. They go round through the server once more.
    void fieldChanged() {
        // What the input method was given it answers wherever the keys are.
        if (!focusTakesInputMethod()) return;
        if (std::all_of(passed_.begin(), passed_.end(),
                        [](const Read& r) { return r.inputMethod; }))
            return;
        takeBack();
        sendBack();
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
        const bool sentBack = (event->response_type & 0x80) != 0 && key->pad0 == kSentBack;
        if (sentBack && onTheirWay_ > 0) --onTheirWay_;
        if (keys_.empty() && (sentBack || onTheirWay_ == 0) && !keysWait() && !gone(key->event)) {
            const bool inputMethod = focusTakesInputMethod();
            // An input method Qt waits for answers a key as Qt hands it on,
            // and what it sends with its answer is on its way by then.
            passed_.push_back({*key, waits_, inputMethod, inputMethod && answersAsHandedOn_});
            return false;
        }
        // Keys sent back come round behind the keys the server had already
        // taken from the keyboard: those wait behind them in turn.
        if (sentBack) {
            keys_.insert(keys_.end() - static_cast<std::ptrdiff_t>(typedMeanwhile_), *key);
        } else {
            keys_.push_back(*key);
            if (onTheirWay_ > 0) ++typedMeanwhile_;
        }
        if (onTheirWay_ == 0) typedMeanwhile_ = 0;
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
                if (object->isWindowType() && e->spontaneous()) {
                    auto* k = static_cast<QKeyEvent*>(e);
                    // The press Qt offered as a shortcut first is that one.
                    const bool offered = overridden_ && overridden_->is(*k);
                    const bool dropped = offered ? overridden_->dropped : handedOn(*k);
                    overridden_.reset();
                    return dropped;
                }
                break;
            case QEvent::ShortcutOverride:
                // Qt is handing a press on, to the window and then to its
                // widget, and, unless it is a shortcut, as the key itself
                // next: that is one key handed on, not three.
                if (object->isWindowType() && e->spontaneous()) {
                    auto* k = static_cast<QKeyEvent*>(e);
                    overridden_ = Offered{Offered::of(*k), handedOn(*k)};
                }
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
                awaited_.clear();
                keys_.clear();
                typedMeanwhile_ = 0;
                texts_.clear();
                break;
            case QEvent::InputMethod: {
                // The input method has answered the oldest key it was given;
                // a text this layer sends on itself answers none.
                if (!replaying_) answered();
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
    // Taken from the server and left to Qt, which has yet to hand them on.
    struct Read {
        xcb_key_press_event_t key;
        unsigned wait;     // the loops' waits before it was read
        bool inputMethod;  // given to an input method first
        bool answered;     // what came of it is on its way
    };

    // Keys given to the input method that it has yet to answer: a key Qt
    // would hand on past it waits behind them.
    bool inputMethodBusy() const {
        if (!answersAsHandedOn_) return false;
        return std::any_of(passed_.begin(), passed_.end(),
                           [](const Read& r) { return r.inputMethod; });
    }
    // Keys taken back from the input method that may still come from it:
    // keys given to it meanwhile would be answered behind them, and one of
    // them taken for one of these would be dropped.
    bool inputMethodHolds() const {
        if (!answersAsHandedOn_) return false;
        return std::any_of(takenBack_.begin(), takenBack_.end(),
                           [](const Read& r) { return r.inputMethod; });
    }

    // An input method hands a key on as a key of its own making, with the
    // key's code, state and text but no time, or (fcitx, for a key it sends
    // on itself) with neither code nor time: the first key still waiting
    // that fits is the one, as keys are handed on in the order they came. A
    // key sent back is told from the key it copies by its state.
    static bool same(const Read& r, const QKeyEvent& e) {
        const xcb_key_press_event_t& key = r.key;
        const bool press = (key.response_type & 0x7F) == XCB_KEY_PRESS;
        if (press != (e.type() != QEvent::KeyRelease)) return false;
        if (((key.state & kSentBackState) != 0) != ((e.nativeModifiers() & kSentBackState) != 0))
            return false;
        if (e.nativeScanCode() == 0) return r.inputMethod;
        return key.detail == e.nativeScanCode() &&
               (e.timestamp() == 0 || key.time == e.timestamp());
    }
    // A press as Qt hands it on.
    struct Offered {
        struct Key {
            quint32 code, sym, state;
            quint64 time;
            QString text;
            bool operator==(const Key&) const = default;
        };
        static Key of(const QKeyEvent& e) {
            return {e.nativeScanCode(), e.nativeVirtualKey(), e.nativeModifiers(), e.timestamp(),
                    e.text()};
        }
        bool is(const QKeyEvent& e) const { return e.type() == QEvent::KeyPress && key == of(e); }
        Key key;
        bool dropped;
    };
    static bool popup(const QWindow* w) {
        return w->type() == Qt::Popup || w->type() == Qt::ToolTip;
    }
    // Whether Qt passes a key read now to an input method first: it does
    // for the object with the keys when that takes the input method's text.
    static bool focusTakesInputMethod() {
        QObject* focus = qGuiApp->focusObject();
        if (focus == nullptr) return false;
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(focus, &query);
        return query.value(Qt::ImEnabled).toBool();
    }
    // Qt hands a key on (or takes it as a shortcut): those read before it
    // are behind it.
    void reached(const QKeyEvent& e) {
        const auto it = std::find_if(passed_.begin(), passed_.end(),
                                     [&e](const Read& r) { return same(r, e); });
        if (it != passed_.end()) passed_.erase(passed_.begin(), it + 1);
    }
    // One taken back is dropped here; it comes again through the server.
    bool handedOn(const QKeyEvent& e) {
        const auto taken = std::find_if(takenBack_.begin(), takenBack_.end(),
                                        [&e](const Read& r) { return same(r, e); });
        if (taken != takenBack_.end()) {
            takenBack_.erase(taken);
            return true;
        }
        reached(e);
        return false;
    }
    // What an input method hands the program (a composition, a text) comes of
    // the oldest key press it has yet to answer, and of none after it; the
    // releases of keys it composes with it keeps to itself.
    void answered() {
        const auto it = std::find_if(passed_.begin(), passed_.end(), [](const Read& r) {
            return r.inputMethod && (r.key.response_type & 0x7F) == XCB_KEY_PRESS;
        });
        if (it != passed_.end()) passed_.erase(passed_.begin(), it + 1);
    }
    // The keys Qt has yet to hand on go back to the front of those kept, in
    // the order they came: Qt routes them to the window it last saw take the
    // keys, which is no longer where they belong.
    void takeBack() {
        takenBack_.insert(takenBack_.end(), passed_.begin(), passed_.end());
        // A key an input method kept to itself is never handed on: the oldest
        // such are let go.
        constexpr std::size_t kMostTaken = 64;
        if (takenBack_.size() > kMostTaken)
            takenBack_.erase(takenBack_.begin(), takenBack_.end() - kMostTaken);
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
    // Whether keys read now would go elsewhere than where they belong.
    bool keysWait() const {
        if (closing_ || inputMethodHolds()) return true;
        // A key Qt would hand on at once must not overtake those the input
        // method has yet to answer; nor may one it would give the input
        // method: Qt hands on what comes of a key the input method leaves
        // alone (a Return that moves to the next field) behind what the
        // input method makes of the keys after it, which would compose in
        // the field the Return leaves.
        if (inputMethodBusy()) return true;
        QWindow* w = windowOf(focus_);
        if (w == nullptr || !w->isVisible()) return true;
        const QWindow* qtFocus = qGuiApp->focusWindow();
        if (qtFocus != w && (qtFocus == nullptr || !popup(qtFocus))) return true;
        if (awaited_ && awaited_->isVisible() && awaited_ != w) return true;
        // Keys the user types into a window a box blocks, once the box has
        // been shown the keys or the user has clicked, go nowhere, as on any
        // desktop.
        return waiting_ && isBlocked(w);
    }

    // Once the window with the focus is one the keys reach, the kept keys go
    // back to it through the server, behind everything it has sent so far.
    void sendBack() {
        if (keys_.empty() && texts_.empty()) return;
        // Keys still on their way would come round ahead of any sent now,
        // though typed after some of them: they are kept too as they come,
        // and all go round again in the order they were typed.
        if (onTheirWay_ > 0) return;
        if (keysWait()) return;
        QWindow* w = windowOf(focus_);
        if (isBlocked(w)) return;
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
        typedMeanwhile_ = 0;
        std::vector<QString> texts;
        texts.swap(texts_);
        for (const QString& text : texts) {
            QObject* target = w->focusObject() != nullptr ? w->focusObject() : w;
            QInputMethodEvent commit;
            commit.setCommitString(text);
            replaying_ = true;
            QCoreApplication::sendEvent(target, &commit);
            replaying_ = false;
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
            handKeysTo(static_cast<xcb_window_t>(owner->winId()));
        });
    }

    // Our own window takes the keys from our own window: the window manager
    // is told by the focus change itself. The change carries a time of the
    // server's, never CurrentTime, so that the server orders it among the
    // others: the time it is as the program hands the keys on, since the
    // keys read while the program was busy carry times from before the box
    // got them, as of which the change would be ignored. A window of another
    // program the user has given the keys meanwhile keeps them: the focus the
    // server reports then tells.
    void handKeysTo(xcb_window_t owner) {
        xcb_get_input_focus_reply_t* at =
            xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr);
        if (at == nullptr) return;
        const xcb_window_t keys = at->focus;
        std::free(at);
        if (elsewhere(keys)) return;
        // Asked last and sent at once: a focus change the window manager
        // makes meanwhile (to the window it falls back to) would be later,
        // and this one ignored.
        const xcb_timestamp_t now = serverTime();
        if (now == XCB_CURRENT_TIME) return;
        xcb_set_input_focus(x_, XCB_INPUT_FOCUS_PARENT, owner, now);
        xcb_flush(x_);
    }

    // Whether the keys are with a window of another program, where the user
    // put them: not with no window or the screen, where they fall as a
    // window leaves, nor with one of ours, nor with the window manager's,
    // which holds them while it looks for the next window to give them to.
    // The server makes the windows of each of its clients from a range of
    // names of the client's own.
    bool elsewhere(xcb_window_t keys) {
        const xcb_setup_t* setup = xcb_get_setup(x_);
        if (keys == XCB_NONE || keys == XCB_INPUT_FOCUS_POINTER_ROOT ||
            keys == xcb_setup_roots_iterator(setup).data->root)
            return false;
        const auto client = [setup](xcb_window_t w) { return w & ~setup->resource_id_mask; };
        if (client(keys) == client(setup->resource_id_base)) return false;
        const xcb_window_t manager = windowManager();
        return manager == XCB_NONE || client(keys) != client(manager);
    }

    // The window the window manager names itself by on the screen
    // (_NET_SUPPORTING_WM_CHECK), or none.
    xcb_window_t windowManager() {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            x_, xcb_intern_atom(x_, 1, 24, "_NET_SUPPORTING_WM_CHECK"), nullptr);
        if (atom == nullptr) return XCB_NONE;
        const xcb_atom_t name = atom->atom;
        std::free(atom);
        if (name == XCB_ATOM_NONE) return XCB_NONE;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        xcb_get_property_reply_t* held = xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, root, name, XCB_ATOM_WINDOW, 0, 1), nullptr);
        if (held == nullptr) return XCB_NONE;
        xcb_window_t manager = XCB_NONE;
        if (held->format == 32 && xcb_get_property_value_length(held) >= 4)
            manager = *static_cast<const xcb_window_t*>(xcb_get_property_value(held));
        std::free(held);
        return manager;
    }

    // The server's time now, learnt as a client learns it: from the event of
    // an empty change to a property of a window of its own, on a connection
    // of the key layer's, whose events no one else reads. XCB_CURRENT_TIME
    // when the server cannot be asked.
    xcb_timestamp_t serverTime() {
        if (clock_ == nullptr) {
            const QByteArray display = qgetenv("DISPLAY");
            clock_ = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
            if (xcb_connection_has_error(clock_) != 0) return XCB_CURRENT_TIME;
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(clock_)).data;
            clockWindow_ = xcb_generate_id(clock_);
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(clock_, XCB_COPY_FROM_PARENT, clockWindow_, screen->root, 0, 0, 1, 1,
                              0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                              XCB_CW_EVENT_MASK, &events);
        }
        if (xcb_connection_has_error(clock_) != 0) return XCB_CURRENT_TIME;
        xcb_change_property(clock_, XCB_PROP_MODE_APPEND, clockWindow_, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(clock_);
        while (xcb_generic_event_t* e = xcb_wait_for_event(clock_)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> held(e, &std::free);
            if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
                return reinterpret_cast<const xcb_property_notify_event_t*>(e)->time;
        }
        return XCB_CURRENT_TIME;
    }

    xcb_connection_t* x_;
    // The connection the server's time is asked on, and its window.
    xcb_connection_t* clock_ = nullptr;
    xcb_window_t clockWindow_ = XCB_NONE;
    QMetaObject::Connection watched_;
    // The input method answers each key before Qt reads the next.
    const bool answersAsHandedOn_ = answersInOrder();
    bool replaying_ = false;  // a text of this layer's own on its way
    bool keysHere_ = false;
    bool closing_ = false;
    int closedAt_ = 0;  // the loop level the closing code runs at
    xcb_window_t focus_ = XCB_NONE;
    // A box has come up and has yet to get the keys.
    bool waiting_ = false;
    // The window the program made active, until Qt has it as its focus window.
    QPointer<QWindow> awaited_;
    int onTheirWay_ = 0;
    std::vector<xcb_key_press_event_t> keys_;
    // How many of the last kept keys came from the keyboard while keys sent
    // back were still on their way.
    std::size_t typedMeanwhile_ = 0;
    unsigned waits_ = 0;
    std::vector<Read> passed_;
    std::vector<Read> takenBack_;
    std::vector<QString> texts_;
    std::vector<QPointer<QWindow>> blocked_;
    // The press Qt has offered as a shortcut and has yet to hand on.
    std::optional<Offered> overridden_;
};

QPointer<KeysAhead>& theKeysAhead() {
    static QPointer<KeysAhead> held;
    return held;
}

}  // namespace

void askInputMethodsInOrder() {
    InOrder& asked = inOrder();
    if (asked.asked) return;
    asked.asked = true;
    for (std::size_t i = 0; i < kInOrderModes.size(); ++i) {
        if (qEnvironmentVariableIsSet(kInOrderModes[i]))
            asked.accounts[i] = qgetenv(kInOrderModes[i]);
        qputenv(kInOrderModes[i], "1");
    }
}

void holdKeysTypedAheadOfModalWindows() {
    if (InOrder& asked = inOrder(); asked.asked && !asked.putBack) {
        asked.putBack = true;
        for (std::size_t i = 0; i < kInOrderModes.size(); ++i) {
            if (asked.accounts[i]) {
                qputenv(kInOrderModes[i], *asked.accounts[i]);
            } else {
                qunsetenv(kInOrderModes[i]);
            }
        }
    }
    QPointer<KeysAhead>& held = theKeysAhead();
    if (held || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    held = new KeysAhead(x11->connection());
}

void keysGoTo(QWindow* window) {
    if (KeysAhead* held = theKeysAhead()) held->goTo(window);
}

void keysGoToAnotherKindOfField() {
    if (KeysAhead* held = theKeysAhead()) held->fieldChanged();
}

}  // namespace qtui
