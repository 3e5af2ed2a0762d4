#include "platform/qt/QtBackend.h"

#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QSessionManager>
#include <QShortcutEvent>
#include <QSocketNotifier>
#include <QSpacerItem>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/ScopeExit.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterSetup.h"
#include "platform/qt/ApplicationStyle.h"
#include "platform/qt/KeysAhead.h"
#include "platform/qt/ListPainter.h"
#include "platform/qt/MessageText.h"
#include "platform/qt/ViewSupport.h"
#include "platform/records/ReadRuns.h"
#include "platform/sys/EndSignals.h"

namespace qtui {

namespace {

QtBackend*& installed() {
    static QtBackend* backend = nullptr;
    return backend;
}

constexpr int kPollMs = 100;

void giveApplicationItsLook() {
    QApplication::setStyle(makeApplicationStyle());
    // Qt's own widgets (a view's sub-window, the boxes, the menus) take the
    // controls' own font: one font engine serves both, and a character the
    // face lacks comes from the same stand-in face as in the controls.
    QApplication::setFont(qtFont(forms::Font{}));
    QPalette palette = QApplication::palette();
    const QColor face = toQColor(draw::systemColor(draw::kButtonFace));
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Base, toQColor(draw::systemColor(draw::kWindowBackground)));
    palette.setColor(QPalette::Highlight, toQColor(draw::systemColor(draw::kHighlight)));
    palette.setColor(QPalette::HighlightedText, toQColor(draw::systemColor(draw::kHighlightText)));
    QApplication::setPalette(palette);
}

// As many of the pool's threads as one fill is split among (a span buffer
// holds 255 spans, a piece is 64): each waits until all have begun, so that
// none is taken again for the next. The pool keeps to them: it began another
// thread whenever a fill came while one of them was still on its way back
// from the last, up to one per processor over the first paint, for pieces
// that the four take up as soon.
void startPoolThreads() {
    constexpr int kPieces = 4;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = std::min(kPieces, pool->maxThreadCount());
    pool->setMaxThreadCount(count);
    struct Gate {
        QSemaphore begun, go;
    };
    const auto gate = std::make_shared<Gate>();
    for (int i = 0; i < count; ++i)
        pool->start([gate] {
            gate->begun.release();
            gate->go.acquire();
        });
    gate->begun.acquire(count);
    gate->go.release(count);
}

// Qt's own dialogs and menus (file dialog, a text box's context menu) speak
// the program's language; once per application.
void speakJapanese() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    auto* qtbase = new QTranslator(qApp);
    if (qtbase->load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtbase);
    else
        delete qtbase;
}

}  // namespace

void inputDelivered() {
    if (QtBackend* backend = installed()) backend->refresh();
}

// ---- Clock ---------------------------------------------------------------------

QtClock::QtClock() : start_(QDateTime::currentMSecsSinceEpoch()) {
    elapsed_.start();
}

std::int64_t QtClock::nowMs() const {
    return start_ + elapsed_.elapsed();
}

// ---- Backend -------------------------------------------------------------------

QtBackend::QtBackend() {
    installed() = this;
    prepareFirstPaint();
    giveApplicationItsLook();
    speakJapanese();
    forms::runtime().setClock(&clock_);
    forms::runtime().setBackend(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Windows centre themselves on Screen.Width and Height.
        forms::runtime().screen().width = screen->geometry().width() * forms::kTwipsPerPixel;
        forms::runtime().screen().height = screen->geometry().height() * forms::kTwipsPerPixel;
    }
    sys::setWindowFlagsBackend(this);
    holdKeysTypedAheadOfModalWindows();
    forms::setDialogBackend(&dialogs_);
    installPrinterSetupDialog(printerSetup_);
    installPrintBackend(print_);
    sys::setHelpViewer(&help_);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fireTimers(); });
    // The reads of one input share their read transactions; the other program
    // may write the same files, so they end whenever the loop waits, modal
    // loops included.
    btr::setReadRuns(true);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &poll_,
                         [] { btr::endReadRun(); });
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, [this] { refresh(); });
    poll_.start();
    front_.setSingleShot(true);
    QObject::connect(&front_, &QTimer::timeout, [this] {
        if (forms::Form* active = forms::runtime().activeForm())
            if (FormWindow* w = windowOf(*active)) w->bringToFront();
    });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        app->setQuitOnLastWindowClosed(false);
        QObject::connect(app, &QGuiApplication::commitDataRequest,
                         [this](QSessionManager& manager) {
                             if (!sessionEnding()) manager.cancel();
                         });
    }
    sessionTimer_.setSingleShot(true);
    QObject::connect(&sessionTimer_, &QTimer::timeout, [this] { sessionStep(); });
}

QtBackend::~QtBackend() {
    busNotifier_.reset();
    signalNotifier_.reset();
    sessionTimer_.stop();
    btr::setReadRuns(false);
    poll_.stop();
    timer_.stop();
    front_.stop();
    if (waitCursor_) QApplication::restoreOverrideCursor();
    sys::setWindowFlagsBackend(nullptr);
    if (forms::dialogBackend() == &dialogs_) forms::setDialogBackend(nullptr);
    prn::setPrinterSetupDialog(nullptr);
    if (&sys::helpViewer() == &help_) sys::setHelpViewer(nullptr);
    prn::printer().setDevices(nullptr);
    prn::printer().setOutput(nullptr);
    if (&forms::runtime().backend() == this) forms::runtime().setBackend(nullptr);
    if (&forms::runtime().clock() == &clock_) forms::runtime().setClock(nullptr);
    for (auto& w : windows_) delete w.data();
    installed() = nullptr;
    if (firstPaint_.joinable()) firstPaint_.join();
}

// The first paint waits for two set-ups that need no Qt object of this
// thread, so both are begun on a thread of their own when the backend is made
// and are done while the program opens its files: Qt's font database (the
// font configuration read, the installed fonts listed; the database is the
// process's, guarded by its own lock, so a window that measures text before
// it is ready waits for it instead of building it a second time), and the
// threads of Qt's pool, among which the raster engine splits a long
// translucent line (a horizontal scroll bar's edges) and then waits for them.
// Not begun before the application object: while the program has a second
// thread, each mapping the application object changes (its plugins loaded)
// costs a flush of the other processors' address caches, 2 ms of the start.
// Once per process.
void QtBackend::prepareFirstPaint() {
    static std::atomic<bool> begun{false};
    if (begun.exchange(true)) return;
    firstPaint_ = std::thread([] {
        (void)QFontDatabase::families();
        startPoolThreads();
    });
}

int QtBackend::exec() {
    if (forms::runtime().ended()) return 0;
    if (forms::runtime().forms().empty()) return 0;
    inExec_ = true;
    const int code = QApplication::exec();
    inExec_ = false;
    return code;
}

FormWindow* QtBackend::windowOf(const forms::Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->data();
}

FormWindow* QtBackend::windowOfHandle(sys::WindowHandle handle) const {
    for (auto it = windows_.begin(); it != windows_.end(); ++it)
        if (it.value() && it.value()->alive() &&
            static_cast<sys::WindowHandle>(it.key()->hWnd()) == handle)
            return it.value();
    return nullptr;
}

void QtBackend::refresh() {
    for (auto& w : windows_) {
        if (!w || !w->alive()) continue;
        w->reconcile();
        w->refreshFocus();
    }
    applyPointer();
}

void QtBackend::applyPointer() {
    const bool wait = forms::runtime().screen().mousePointer == 11;
    if (wait == waitCursor_) return;
    waitCursor_ = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// ---- Forms ---------------------------------------------------------------------

void QtBackend::formLoaded(forms::Form& form) {
    if (FormWindow* old = windowOf(form)) old->deleteLater();
    auto* window = new FormWindow(form);
    windows_.insert(&form, window);
    if (form.mdiChild()) attachMdiChild(*window);
    window->applyFlags();
    window->syncForm("Caption");
    window->syncForm("Geometry");
}

void QtBackend::attachMdiChild(FormWindow& window) {
    for (auto& w : windows_) {
        if (!w || !w->alive() || !w->mdiArea()) continue;
        QMdiSubWindow* sub = w->mdiArea()->addSubWindow(&window);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        window.setSubWindow(sub);
        sub->installEventFilter(&window);
        sub->hide();
        return;
    }
}

void QtBackend::formUnloaded(forms::Form& form) {
    auto it = windows_.find(&form);
    if (it != windows_.end()) {
        if (FormWindow* w = it->data()) {
            // The window may be the one whose input is being handled now.
            w->closePopups();
            w->frameWidget()->hide();
            if (QMdiSubWindow* sub = w->subWindow())
                sub->deleteLater();
            else
                w->deleteLater();
        }
        windows_.erase(it);
    }
    // Checked once the current input is handled: a window that unloads
    // itself and then shows the next one (the ledger choice opening the main
    // window) leaves no window loaded only for a moment.
    if (inExec_ && forms::runtime().forms().empty()) {
        QTimer::singleShot(0, qApp, [this] {
            if (inExec_ && forms::runtime().forms().empty()) QApplication::quit();
        });
    }
}

void QtBackend::controlAdded(forms::Control& control) {
    if (FormWindow* w = windowOf(control.form())) w->viewOf(control);
}

void QtBackend::controlRemoved(forms::Control& control) {
    if (FormWindow* w = windowOf(control.form())) w->removeView(&control);
}

void QtBackend::propertyChanged(forms::Form& form, std::string_view property) {
    if (FormWindow* w = windowOf(form)) w->syncForm(property);
}

void QtBackend::propertyChanged(forms::Control& control, std::string_view property) {
    if (FormWindow* w = windowOf(control.form())) w->syncControl(control, property);
}

// One handler may activate several windows in turn (it opens a list beside
// the cell, then gives the cell its focus back). Only the window still active
// once the handler is done is brought forward: asked for each, the window
// system would activate the last one to appear, not the last one asked for.
void QtBackend::formActivated(forms::Form& form) {
    if (FormWindow* w = windowOf(form)) w->awaitKeys();
    front_.start(0);
    refresh();
}

bool QtBackend::toScreen(const forms::Control& control, std::int32_t& x, std::int32_t& y) const {
    FormWindow* w = windowOf(control.form());
    QWidget* view = w != nullptr ? w->viewOf(const_cast<forms::Control&>(control)) : nullptr;
    if (view == nullptr || !view->isVisible()) return false;
    const QPoint at = view->mapToGlobal(QPoint(x / kTwipsPerPixel, y / kTwipsPerPixel));
    x = at.x() * kTwipsPerPixel;
    y = at.y() * kTwipsPerPixel;
    return true;
}

bool QtBackend::pointerOver(const forms::Control& control) const {
    FormWindow* w = windowOf(control.form());
    QWidget* view = w != nullptr ? w->viewOf(const_cast<forms::Control&>(control)) : nullptr;
    if (view == nullptr || !view->isVisible()) return false;
    return view->rect().contains(view->mapFromGlobal(QCursor::pos()));
}

// ---- Modal loops, yields, timers -----------------------------------------------

void QtBackend::runModalLoop(forms::Form& form) {
    QEventLoop loop;
    modalLoops_.insert(&form, &loop);
    FormWindow* w = windowOf(form);
    QWidget* frame = w ? w->frameWidget() : nullptr;
    if (frame && !w->subWindow()) {
        // Other windows get no input while the loop runs. A window shown as
        // modal is so already; one made modal later is shown again for the
        // window system to take it.
        if (frame->windowModality() != Qt::ApplicationModal) {
            frame->hide();
            frame->setWindowModality(Qt::ApplicationModal);
        }
        if (!frame->isVisible()) frame->show();
        w->bringToFront();
    }
    if (form.loaded() && form.visible()) loop.exec();
    modalLoops_.remove(&form);
    if (frame && windowOf(form) == w) frame->setWindowModality(Qt::NonModal);
}

void QtBackend::endModalLoop(forms::Form& form) {
    if (QEventLoop* loop = modalLoops_.value(&form)) loop->quit();
}

void QtBackend::watchBus(sys::SocketBus& bus) {
    bus_ = &bus;
    busNotifier_.reset();
    if (bus.fd() < 0) return;
    busNotifier_ = std::make_unique<QSocketNotifier>(bus.fd(), QSocketNotifier::Read);
    QObject::connect(busNotifier_.get(), &QSocketNotifier::activated, [this] {
        bus_->dispatchPending(0);
        refresh();
    });
}

void QtBackend::doEvents() {
    ++doEventsDepth_;
    forms::ScopeExit done([this] { --doEventsDepth_; });
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (bus_) bus_->dispatchPending(0);
    forms::runtime().fireDueTimers();
    refresh();
}

void QtBackend::timersChanged() {
    armTimer();
}

void QtBackend::armTimer() {
    const std::int64_t due = forms::runtime().nextTimerDue();
    if (due < 0) {
        timer_.stop();
        return;
    }
    const std::int64_t wait = std::max<std::int64_t>(0, due - clock_.nowMs());
    timer_.start(static_cast<int>(std::min<std::int64_t>(wait, 1 << 30)));
}

void QtBackend::fireTimers() {
    forms::runtime().fireDueTimers();
    refresh();
    armTimer();
}

void QtBackend::endApplication() {
    for (auto& w : windows_)
        if (w) w->frameWidget()->hide();
    for (QEventLoop* loop : modalLoops_) loop->quit();
    QApplication::exit(0);
}

bool QtBackend::sessionEnding() {
    // The session is ending: every form is asked to unload (mode 2); the
    // latest first, so owned and child windows go before their owners.
    const std::vector<forms::Form*> loaded = forms::runtime().forms();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        const auto& now = forms::runtime().forms();
        if (std::find(now.begin(), now.end(), *it) == now.end()) continue;
        if (!(*it)->unload(forms::kAppWindows)) return false;
    }
    return true;
}

void QtBackend::endSessionOnSignals() {
    const int fd = sys::watchEndSignals();
    if (fd < 0 || signalNotifier_) return;
    signalNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(signalNotifier_.get(), &QSocketNotifier::activated, [this] {
        if (sys::takeEndSignal() != 0) endSessionUnattended();
    });
    // A timer fires only from a running loop (also a box's, during the start).
    QTimer::singleShot(0, signalNotifier_.get(), [] { sys::endSignalsReachTheLoop(); });
}

void QtBackend::comeToFront() {
    QWidget* top = QApplication::activeModalWidget();
    FormWindow* form = nullptr;
    if (top == nullptr) {
        if (forms::Form* active = forms::runtime().activeForm()) form = windowOf(*active);
        if (form != nullptr) top = form->window();
    }
    if (top == nullptr) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow()) top = w;
    }
    if (top == nullptr) return;
    if (top->isMinimized()) top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    if (form != nullptr) {
        form->bringToFront();
    } else {
        top->raise();
        top->activateWindow();
    }
}

void QtBackend::endSessionUnattended() {
    if (unattended_) return;
    unattended_ = true;
    sessionTimer_.start(0);
}

// One step at a time, each from the event loop, so that whatever waited on a
// box or a modal window goes on before the next window is closed.
void QtBackend::sessionStep() {
    constexpr int kAgainMs = 10;
    // A box that was up when the signal came gets the answer a new one would.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr || !box->isVisible()) continue;
        const std::int16_t answer = unattendedAnswer(box->property("lgxStyle").toInt());
        for (QAbstractButton* b : box->buttons())
            if (b->property("lgxAnswer").toInt() == answer) {
                std::fprintf(stderr, "%s\n", box->text().toUtf8().constData());
                b->click();
                break;
            }
    }
    forms::Runtime& rt = forms::runtime();
    // Code that waits for a box's answer, or that lets events run in the
    // middle of its work (a print loop), finishes first.
    if (rt.boxesUp() > 0 || doEventsDepth_ > 0) {
        sessionTimer_.start(kAgainMs);
        return;
    }
    if (!modalLoops_.isEmpty()) {
        forms::Form* top = rt.modalStack().empty() ? nullptr : rt.modalStack().back();
        // The loop of a window already closed is still returning.
        if (top != nullptr && modalLoops_.contains(top) && top->loaded()) {
            // A window that keeps itself open still lets the session go on.
            if (!top->unload(forms::kAppWindows) && top->loaded()) top->hide();
        }
        sessionTimer_.start(kAgainMs);
        return;
    }
    if (sessionEnding() || rt.ended()) return;  // the program's own end leaves the loop
    std::fprintf(stderr, "forms: a window could not be closed at the end of the session\n");
    endApplication();
    QApplication::exit(1);
}

void QtBackend::fault(const std::string& message) {
    ++faults_;
    std::fprintf(stderr, "forms: %s\n", message.c_str());
}

// ---- Window flags --------------------------------------------------------------

void QtBackend::setCloseEnabled(sys::WindowHandle window, bool) {
    if (FormWindow* w = windowOfHandle(window)) w->applyFlags();
}

void QtBackend::setTopMost(sys::WindowHandle window, bool, bool activate) {
    FormWindow* w = windowOfHandle(window);
    if (!w) return;
    w->applyFlags();
    if (activate) w->bringToFront();
}

// ---- Message boxes -------------------------------------------------------------

std::int16_t QtBackend::messageBox(const std::string& prompt, std::int32_t style,
                                   const std::string& title) {
    if (unattended_) {
        // Nobody is there to read it: the text goes where a session's log
        // keeps it, and the box answers itself.
        std::fprintf(stderr, "%s\n", prompt.c_str());
        return unattendedAnswer(style);
    }
    // The box opens centred on the window it belongs to: the active form's,
    // or, while that one is hidden, the window the user is working in.
    QWidget* parent = nullptr;
    if (forms::Form* active = forms::runtime().activeForm())
        if (FormWindow* w = windowOf(*active); w != nullptr && w->window()->isVisible())
            parent = w->window();
    if (parent == nullptr) parent = QApplication::activeWindow();
    if (parent == nullptr)
        for (auto& w : windows_)
            if (w && w->alive() && w->window()->isVisible()) parent = w->window();
    const std::int16_t answer = showMessageBox(parent, QString::fromStdString(prompt), style,
                                               QString::fromStdString(title));
    refresh();
    return answer;
}

namespace {

// A box answered by a button's letter (n for いいえ(N)), with or without Alt,
// is answered the moment the letter comes. Qt's box shows the button
// pressed and answers a tenth of a second later: a Return typed meanwhile
// pressed the default button instead, and the keys typed after the letter
// went to the box still up, which dropped them.
class AnswerByLetter : public QObject {
  public:
    AnswerByLetter(QMessageBox& box, const std::vector<QPushButton*>& buttons)
        : box_(box), buttons_(buttons) {
        box.installEventFilter(this);
        for (QPushButton* b : buttons) b->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* object, QEvent* e) override {
        if (e->type() == QEvent::Shortcut) {
            auto* button = qobject_cast<QPushButton*>(object);
            if (button == nullptr || static_cast<QShortcutEvent*>(e)->isAmbiguous()) return false;
            answer(button);
            return true;
        }
        if (e->type() != QEvent::KeyPress || object != &box_) return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        if ((key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0)
            return false;
        for (QPushButton* b : buttons_) {
            const QKeySequence letter = b->shortcut();
            if (!letter.isEmpty() && key->key() == letter[0].key()) {
                answer(b);
                return true;
            }
        }
        return false;
    }

  private:
    void answer(QPushButton* button) {
        if (answered_) return;
        answered_ = true;
        button->click();
    }
    QMessageBox& box_;
    std::vector<QPushButton*> buttons_;
    bool answered_ = false;
};

// A box that must be read before it is answered (kKeysOnceShown) drops the
// keys typed before it was on the screen: typed while the program was busy,
// they reach it only once it is up, or are held for it as keys typed ahead
// of a modal window are. The X server's clock tells them apart: a key
// carries the server's time of its typing, and a change of a property of the
// box's window, made once the window is exposed, takes the time it was
// shown. Until that time has come back, every key was typed before it.
class KeysOnceShown : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit KeysOnceShown(QMessageBox& box) : box_(box) {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr) return;
        x_ = x11->connection();
        static constexpr char kName[] = "_LEDGRIX_BOX_SHOWN";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, sizeof kName - 1, kName), nullptr);
        if (reply == nullptr) {
            x_ = nullptr;
            return;
        }
        atom_ = reply->atom;
        std::free(reply);
        qGuiApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~KeysOnceShown() override {
        if (x_ != nullptr) qGuiApp->removeNativeEventFilter(this);
    }
    KeysOnceShown(const KeysOnceShown&) = delete;
    KeysOnceShown& operator=(const KeysOnceShown&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || window_ == 0) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window != window_ || change->atom != atom_) return false;
        shownAt_ = change->time;
        timed_ = true;
        return true;
    }

  protected:
    bool eventFilter(QObject* object, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Expose:
                if (window_ == 0 && object == box_.windowHandle() &&
                    box_.windowHandle()->isExposed()) {
                    window_ = static_cast<xcb_window_t>(box_.windowHandle()->winId());
                    xcb_change_property(x_, XCB_PROP_MODE_APPEND, window_, atom_, XCB_ATOM_STRING,
                                        8, 0, nullptr);
                    xcb_flush(x_);
                }
                return false;
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                // The widgets only: the window that hands a key on to them
                // has its own watchers of the keys.
                auto* widget = qobject_cast<QWidget*>(object);
                if (widget == nullptr || widget->window() != &box_) return false;
                const auto* key = static_cast<QKeyEvent*>(e);
                // The server's clock runs round every 49 days.
                const bool early =
                    !timed_ || static_cast<std::int32_t>(
                                   static_cast<std::uint32_t>(key->timestamp()) - shownAt_) < 0;
                if (!early) return false;
                // Taken, so that no button's letter answers it either.
                e->accept();
                return true;
            }
            default:
                return false;
        }
    }

  private:
    QMessageBox& box_;
    xcb_connection_t* x_ = nullptr;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
    xcb_window_t window_ = 0;
    std::uint32_t shownAt_ = 0;
    bool timed_ = false;
};

}  // namespace

std::int16_t showMessageBox(QWidget* parent, const QString& prompt, std::int32_t style,
                            const QString& title) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    const QString text = QString(prompt).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setText(text);
    switch (style & 0x70) {
        case forms::kCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case forms::kQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case forms::kExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case forms::kInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    struct Choice {
        const char* text;
        std::int16_t answer;
    };
    std::vector<Choice> choices;
    switch (style & 7) {
        case forms::kOKCancel:
            choices = {{"OK", forms::kOK}, {"キャンセル", forms::kCancel}};
            break;
        case forms::kYesNoCancel:
            choices = {{"はい(&Y)", forms::kYes},
                       {"いいえ(&N)", forms::kNo},
                       {"キャンセル", forms::kCancel}};
            break;
        case forms::kYesNo:
            choices = {{"はい(&Y)", forms::kYes}, {"いいえ(&N)", forms::kNo}};
            break;
        default:
            choices = {{"OK", forms::kOK}};
    }
    std::vector<QPushButton*> buttons;
    box.setProperty("lgxStyle", static_cast<int>(style));
    for (const Choice& c : choices) {
        // ActionRole keeps the buttons in the order given.
        buttons.push_back(box.addButton(QString::fromUtf8(c.text), QMessageBox::ActionRole));
        buttons.back()->setProperty("lgxAnswer", static_cast<int>(c.answer));
    }
    const std::size_t defaultIndex =
        std::min<std::size_t>(static_cast<std::size_t>((style >> 8) & 3), buttons.size() - 1);
    box.setDefaultButton(buttons[defaultIndex]);
    // Escape cancels, closes a box of one answer, and declines a question
    // of はい and いいえ alone, as Qt's own boxes take it there (their one
    // button of the No role): a question left with Escape changes nothing,
    // and no Return typed on after it answers はい.
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].answer == forms::kCancel ||
            (choices.size() == 1 && choices[i].answer == forms::kOK) ||
            ((style & 7) == forms::kYesNo && choices[i].answer == forms::kNo))
            box.setEscapeButton(buttons[i]);
    // The window manager cuts a title wider than the box to "ユー...ティ";
    // the box is made wide enough for its title beside the frame's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(
            new QSpacerItem(titleBarWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    setMessageText(&box, text);
    centreWhenFramed(box);
    const AnswerByLetter byLetter(box, buttons);
    std::unique_ptr<KeysOnceShown> onceShown;
    if ((style & forms::kKeysOnceShown) != 0) onceShown = std::make_unique<KeysOnceShown>(box);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return choices[i].answer;
    // Closed without a button: the box's Cancel, or its only answer.
    for (const Choice& c : choices)
        if (c.answer == forms::kCancel) return forms::kCancel;
    return choices.front().answer;
}

std::int16_t unattendedAnswer(std::int32_t style) {
    return forms::SessionEndAnswer(style);
}

}  // namespace qtui
