#include "platform/qt/FormWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/forms/Canvas.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Input.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/InputMethodSwitch.h"
#include "platform/qt/KeyMap.h"
#include "platform/qt/KeysAhead.h"
#include "platform/qt/ListPainter.h"
#include "platform/qt/ViewSupport.h"
#include "platform/sys/Ime.h"
#include "platform/sys/WindowFlags.h"

namespace qtui {

// The rendering of an AutoRedraw form, kept until its list changes.
class SurfaceCache {
  public:
    QPixmap pixmap;
};

namespace {

// What a grid's cells, rows, columns and cursor change: with its drawing off
// its view shows none of them, and filling a month writes tens of thousands
// of cells, each of which would otherwise sync the whole view.
bool gridContent(std::string_view property) {
    static constexpr std::string_view kContent[] = {
        "BackColorFixed", "Cell",           "ColAlignment", "ColHidden",
        "ColWidth",       "Cols",           "EditText",     "Editing",
        "ExtendLastCol",  "FixedAlignment", "FixedCols",    "FixedRows",
        "FormatString",   "GridLines",      "HighLight",    "Row",
        "RowHeight",      "Rows",           "ScrollBars",   "Text",
        "TextMatrix",     "TopRow",
    };
    return std::find(std::begin(kContent), std::end(kContent), property) != std::end(kContent);
}

// Whether c is the control outer or lies inside it, at any depth.
bool liesIn(const forms::Control& c, const forms::Control& outer) {
    for (const forms::Control* at = &c; at != nullptr; at = at->container())
        if (at == &outer) return true;
    return false;
}

// Activation the program itself asked for: the window system's echo of it
// must not be taken for a user's click on another window.
qint64& lastProgrammaticActivation() {
    static qint64 at = 0;
    return at;
}

bool programmaticActivationPending() {
    return QDateTime::currentMSecsSinceEpoch() - lastProgrammaticActivation() < 500;
}

// A press of the pointer anywhere in the program ends the composition in
// the field with the keys first, as a desktop text box does: its text stays
// in that field, before the press moves the focus or closes the window.
class PressEndsComposition : public QObject {
  public:
    // Owned by the application, as the filter lives as long as it.
    PressEndsComposition() : QObject(qGuiApp) { qGuiApp->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* to, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && to->isWindowType())
            if (auto* w = dynamic_cast<FormWindow*>(QGuiApplication::focusObject()))
                w->commitComposition();
        return false;
    }
};

// Headless platforms (tests, screenshots) have no stacking to change and no
// window manager placing windows.
bool windowSystemStacks() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

sys::WindowHandle handleOf(const forms::Form& form) {
    return static_cast<sys::WindowHandle>(form.hWnd());
}

bool isKana(const QString& text) {
    if (text.isEmpty()) return false;
    return std::all_of(text.begin(), text.end(), [](QChar ch) {
        const ushort u = ch.unicode();
        return (u >= 0x3041 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F);
    });
}

// Controls the input method writes into.
bool takesText(const forms::Control* c) {
    if (const auto* box = dynamic_cast<const forms::TextBox*>(c))
        return !box->locked() && box->imeMode() != 3;
    if (const auto* combo = dynamic_cast<const forms::ComboBox*>(c))
        return combo->style() == 0 && !combo->locked();
    // The grid's cell editor.
    return dynamic_cast<const forms::FlexGrid*>(c) != nullptr;
}

sys::WindowHandle handleOf(const forms::Control& c) {
    return static_cast<sys::WindowHandle>(c.hWnd());
}

// A field the program switched the input method off for: a number field.
// Qt then passes it the keys as they are typed, past the input method.
bool imeSwitchedOff(const forms::Control* c) {
    return c != nullptr && sys::imeOpenRequested(handleOf(*c)) == false;
}

// What an input method commits into a field it was switched off for (one
// that ignores the switch, a conversion finished there): full-width figures
// and signs are the keys they were typed with, and the field's key checks
// take them so rather than drop them.
QString asTyped(QString text) {
    for (QChar& ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            ch = QChar(static_cast<char16_t>(u - 0xFEE0));
        else if (u == 0x3000)
            ch = QChar(u' ');
        else if (u == 0x30FC || u == 0x2212 || u == 0x2015)
            ch = QChar(u'-');
        else if (u == 0x3002)
            ch = QChar(u'.');
        else if (u == 0x3001)
            ch = QChar(u',');
    }
    return text;
}

bool printableText(const QString& text) {
    if (text.isEmpty()) return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar ch) { return ch.unicode() >= 0x20 && ch.unicode() != 0x7F; });
}

// Ctrl+C, Ctrl+X and Ctrl+V in a text box, after the key's own events: the
// clipboard as the desktop's edit fields offer it. A paste is typed, so the
// field's key filters and length limits see every character.
void clipboardAction(forms::Control* focused, int qtKey, Qt::KeyboardModifiers mods) {
    auto* box = dynamic_cast<forms::TextBox*>(focused);
    if (!box || (mods & (Qt::AltModifier | Qt::ShiftModifier)) || !(mods & Qt::ControlModifier))
        return;
    if (!forms::runtime().acceptsInput(*box) || !box->hasFocus()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool secret = !box->passwordChar().empty();
    if ((qtKey == Qt::Key_C || qtKey == Qt::Key_X) && box->selLength() > 0 && !secret)
        clipboard->setText(QString::fromStdString(box->selText()));
    if (qtKey == Qt::Key_X && box->selLength() > 0 && !box->locked() && !secret)
        box->setSelText("");
    if (qtKey == Qt::Key_V && !box->locked()) {
        QString text = clipboard->text();
        if (!box->multiLine())
            text = text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
        if (!text.isEmpty()) forms::input::type(*box, text.toStdString());
    }
}

}  // namespace

void deliverKey(forms::Form& form, QKeyEvent* e) {
    if (!form.loaded()) return;
    const Qt::KeyboardModifiers mods = e->modifiers();
    forms::Control* focused = form.activeControl();
    const bool typed = printableText(e->text()) && focused &&
                       !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier));
    if (typed) {
        forms::input::type(*focused, e->text().toStdString());
    } else if (const std::int16_t code = keyCodeOf(e->key(), mods)) {
        forms::input::key(form, code, shiftOf(mods));
        if (form.loaded()) clipboardAction(form.activeControl(), e->key(), mods);
    }
    inputDelivered();
}

FormWindow::FormWindow(forms::Form& form) : form_(form), formLife_(form.lifeToken()) {
    // The program switches the input method per field, often in the field's
    // own GotFocus, after the focus has moved: the field with the keys takes
    // the switch at once.
    static const bool watching = [] {
        new PressEndsComposition;
        sys::setImeOpenWatcher([](sys::WindowHandle window) {
            auto* shown = dynamic_cast<FormWindow*>(QGuiApplication::focusObject());
            if (shown == nullptr || !shown->alive()) return;
            const forms::Control* c = shown->form().activeControl();
            if (c != nullptr && handleOf(*c) == window) shown->tellInputMethod();
        });
        return true;
    }();
    (void)watching;
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setObjectName(QString::fromStdString(form.name()));
    if (form.isMdiParent()) {
        mdiArea_ = new QMdiArea(this);
        mdiArea_->setBackground(qtColor(draw::systemColor(draw::kApplicationWorkspace)));
        mdiArea_->setFocusPolicy(Qt::NoFocus);
        QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
            auto* child = sub ? dynamic_cast<FormWindow*>(sub->widget()) : nullptr;
            if (!child || !child->alive() || programmaticActivationPending()) return;
            if (forms::runtime().activeForm() != &child->form()) {
                forms::input::activate(child->form());
                inputDelivered();
            }
        });
    }
    surface_ = std::make_unique<SurfaceCache>();
    createViews();
}

FormWindow::~FormWindow() = default;

QWidget* FormWindow::frameWidget() {
    if (sub_) return sub_.data();
    return this;
}

// ---- Views ---------------------------------------------------------------------

QWidget* FormWindow::hostFor(forms::Control& control) {
    if (forms::Control* container = control.container())
        if (ControlView* host = viewOf(*container)) return host->childHost();
    return this;
}

ControlView* FormWindow::viewOf(forms::Control& control) {
    if (auto it = views_.find(&control); it != views_.end()) return it->data();
    ControlView* view = makeView(control, hostFor(control));
    views_.insert(&control, view);
    if (!view) return nullptr;
    view->sync();
    if (view->lightweight()) view->lower();
    return view;
}

void FormWindow::createViews() {
    std::vector<ControlView*> light;
    for (forms::Control* c : form_.controls()) {
        if (views_.contains(c)) continue;
        ControlView* view = makeView(*c, hostFor(*c));
        views_.insert(c, view);
        if (!view) continue;
        view->sync();
        if (view->lightweight()) light.push_back(view);
    }
    // Labels, images, shapes and lines lie under the other controls, in the
    // order they were created.
    for (auto it = light.rbegin(); it != light.rend(); ++it) (*it)->lower();
    if (mdiArea_) mdiArea_->lower();
    layoutMdiArea();
}

void FormWindow::reconcile() {
    if (formLife_.expired()) return;
    const auto& controls = form_.controls();
    for (auto it = views_.begin(); it != views_.end();) {
        if (std::find(controls.begin(), controls.end(), it.key()) == controls.end()) {
            if (ControlView* view = it.value().data()) {
                view->hide();
                view->deleteLater();
            }
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
    if (!form_.loaded()) return;
    for (forms::Control* c : controls)
        if (!views_.contains(c)) viewOf(*c);
}

void FormWindow::removeView(forms::Control* control) {
    auto it = views_.find(control);
    if (it == views_.end()) return;
    // The view may be the one whose input is being handled now.
    if (ControlView* view = it->data()) {
        view->hide();
        view->deleteLater();
    }
    views_.erase(it);
    if (shownFocus_ == control) shownFocus_ = nullptr;
}

void FormWindow::syncControl(forms::Control& control, std::string_view property) {
    if (const auto* grid = dynamic_cast<const forms::FlexGrid*>(&control);
        grid != nullptr && !grid->redraw() && gridContent(property)) {
        // Turning the drawing back on syncs the view once for all of them.
        if (&control == form_.activeControl()) refreshFocus();
        return;
    }
    ControlView* view = viewOf(control);
    if (view) {
        view->propertyChanged(property);
        if (property == "ZOrder") view->raise();
    }
    // A container's Enabled changes the look of what it holds, and a tab
    // control's current tab which of its controls show. Only what lies in
    // the control is drawn again: a grid disabled while a month fills it
    // had every control of its form drawn anew at each switch.
    if (property == "Enabled")
        for (auto it = views_.begin(); it != views_.end(); ++it)
            if (it.value() && liesIn(*it.key(), control)) it.value()->update();
    if (property == "Tab")
        for (auto it = views_.begin(); it != views_.end(); ++it)
            if (it.value() && it.key()->container() == &control) it.value()->sync();
    if (dynamic_cast<forms::PictureBox*>(&control) && property != "Refresh") layoutMdiArea();
    if (&control == form_.activeControl()) refreshFocus();
}

void FormWindow::syncForm(std::string_view property) {
    if (!alive()) return;
    if (property == "Caption") {
        frameWidget()->setWindowTitle(QString::fromStdString(form_.caption()));
        if (titleShown() && !following_ && width() < titleBarWidth(qs(form_.caption())))
            applyGeometry();
    } else if (property == "Geometry") {
        if (!following_) applyGeometry();
    } else if (property == "Visible") {
        applyVisible();
    } else if (property == "BorderStyle" || property == "ControlBox") {
        applyFlags();
        applyGeometry();
    } else if (property == "WindowState") {
        applyVisible();
    } else if (property == "Enabled") {
        for (auto& v : views_)
            if (v) v->update();
    } else if (property == "Drawing") {
        surface_->pixmap = QPixmap();  // an AutoRedraw rendering is out of date
        decodeDrawnPictures(form_.surface());
    } else if (property == "Refresh") {
        // Each change of a control asks for its own painting: a refresh
        // draws the form's ground again, not the controls over it, which a
        // grid's cursor move at each month switch had all drawn anew.
        QRegion ground(rect());
        for (const auto& v : views_)
            if (v && v->isVisible() && v->parentWidget() == this) ground -= v->geometry();
        update(ground);
        return;
    }
    update();
}

ControlView* FormWindow::focusedView() const {
    forms::Control* c = form_.activeControl();
    if (!c) return nullptr;
    auto it = views_.find(c);
    return it == views_.end() ? nullptr : it->data();
}

void FormWindow::refreshFocus() {
    if (!alive()) return;
    forms::Control* now = forms::runtime().activeForm() == &form_ ? form_.activeControl() : nullptr;
    if (now == shownFocus_) return;
    if (auto it = views_.find(shownFocus_); it != views_.end() && it->data()) {
        it->data()->setPreedit({});
        it->data()->update();
    }
    const bool composing = !lastKana_.isEmpty();
    shownFocus_ = now;
    lastKana_.clear();
    if (ControlView* v = focusedView()) v->update();
    if (QGuiApplication::focusObject() == this) {
        // A conversion in progress when the program moves the focus itself
        // is dropped: its text would land in the wrong field.
        if (composing || !preedit_.isEmpty()) {
            preedit_.clear();
            dropCommits_ = true;
            QGuiApplication::inputMethod()->reset();
            dropCommits_ = false;
        }
        tellInputMethod();
    }
}

void FormWindow::commitComposition() {
    if (!alive() || preedit_.isEmpty()) return;
    const QString text = preedit_;
    // The input method forgets the composition; what it hands back of it
    // on the way is the same text, typed here once. Qt's own commit() is
    // no way to end it: fcitx5's plugin hands nothing of anthy's
    // composition over there, and the text was lost.
    dropCommits_ = true;
    QGuiApplication::inputMethod()->reset();
    dropCommits_ = false;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    inputMethodEvent(&commit);
    // The user leaves the field with it: a field whose text the program
    // takes only when told (a grid cell's list) takes it now.
    if (alive())
        if (forms::Control* focused = form_.activeControl())
            forms::input::compositionLeft(*focused);
}

void FormWindow::tellInputMethod() {
    // Qt hands the input method a window's focus object only when that
    // changes, and the program's controls are all this one widget: a move
    // to a field that takes text, or to one that takes none, is told as a
    // change of focus object, so that the input method gets the field (its
    // input context on this window made then) or lets it go.
    if (QWindow* w = window()->windowHandle()) emit w->focusObjectChanged(this);
    QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints | Qt::ImCursorRectangle);
    // A field the program asks Japanese of gets the input method on each
    // time it gets the keys, as the switch of the Windows input method
    // does.
    const forms::Control* c = form_.activeControl();
    if (c != nullptr && takesText(c) && sys::imeOpenRequested(handleOf(*c)) == true)
        switchInputMethodOn();
    keysGoToAnotherKindOfField();
}

// ---- Window --------------------------------------------------------------------

void FormWindow::applyGeometry() {
    applying_ = true;
    const QSize client(toPx(form_.scaleWidth()), toPx(form_.scaleHeight()));
    const QPoint at(toPx(form_.left()), toPx(form_.top()));
    if (sub_) {
        // A view fills the client area whatever size it asks for; the form
        // learns the size it really has.
        if (sub_->isMaximized()) {
            syncFormToSubWindowLater();
        } else {
            sub_->move(at);
            sub_->resize(toPx(form_.width()), toPx(form_.height()));
        }
    } else {
        const bool fixed = form_.borderStyle() != 2;
        QRect placed(at, client);
        // A narrow window (a side window, a calendar) is widened to show its
        // whole title: the window manager cuts what does not fit.
        if (titleShown())
            placed.setWidth(std::max(placed.width(), titleBarWidth(qs(form_.caption()))));
        // A maximised window keeps the size the window manager gave it; the
        // form's size comes back when it is restored.
        if (!isMaximized() && !isMinimized()) placed = fitToWorkArea(placed);
        if (fixed)
            setFixedSize(placed.size());
        else {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (!isMaximized()) resize(placed.size());
        }
        if (!isMaximized()) moveFrame(placed.topLeft());
        if (!isMaximized() && !isMinimized()) normal_ = placed;
        if (placed != QRect(at, client)) tellForm(placed);
    }
    layoutMdiArea();
    applying_ = false;
}

// Whether the window manager draws the form's caption in a title bar.
bool FormWindow::titleShown() const {
    return !sub_ && windowSystemStacks() && form_.borderStyle() != 0 && !form_.caption().empty();
}

// The space the window manager adds around the client area: measured once
// the window has a frame, before that the form's own border and caption.
QSize FormWindow::frameExtra() const {
    const QSize measured = frameGeometry().size() - size();
    if (isVisible() && (measured.width() > 0 || measured.height() > 0)) return measured;
    return {toPx(form_.width() - form_.scaleWidth()), toPx(form_.height() - form_.scaleHeight())};
}

// A window on the desktop lies within the work area (the screen less the
// panels) of the screen it is placed on, or of the first screen when it was
// placed on none, as after a second monitor it was left on is gone: one
// larger than the work area is made as large as it, and one that runs past
// an edge is moved back in. A window partly off the screen may have its title
// bar, and the buttons that close it, out of the user's reach.
QRect FormWindow::fitToWorkArea(QRect placed) const {
    if (!windowSystemStacks()) return placed;
    const QSize extra = frameExtra();
    const QRect outer(placed.topLeft(), placed.size() + extra);
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return placed;
    const QRect inside = keptInside(outer, screen->availableGeometry());
    return {inside.topLeft(), inside.size() - extra};
}

// Until the window manager has told Qt the frame it puts round the window, Qt
// places the client area, not the frame, at the point asked for: a window
// placed at the top of the screen then keeps its title bar above it. The
// frame is put where it was meant to go, inside the work area, when the
// window first shows with its frame (placeFramed).
void FormWindow::moveFrame(QPoint at) {
    move(at);
    const QWindow* handle = windowHandle();
    unframedAt_ = {};
    if (windowSystemStacks() && (handle == nullptr || handle->frameMargins().isNull()))
        unframedAt_ = at;
}

void FormWindow::placeFramed() {
    if (!unframedAt_ || !isVisible() || isMaximized() || isMinimized()) return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) return;
    const QPoint at = *unframedAt_;
    unframedAt_ = {};
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The form learns the place when the window manager has moved the window.
    putFrame(*windowHandle(), QRect(at, size() + extra));
}

bool FormWindow::fillsWorkArea() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return false;
    const QSize area = screen->availableGeometry().size();
    const QSize outer = frameGeometry().size();
    return outer.width() >= area.width() && outer.height() >= area.height();
}

// The form learns where its window really is (frame position, client size)
// without that being applied back to the window.
void FormWindow::tellForm(QRect placed) {
    const bool was = following_;
    following_ = true;
    form_.move(placed.x() * kTwipsPerPixel, placed.y() * kTwipsPerPixel);
    form_.setClientSize(placed.width() * kTwipsPerPixel, placed.height() * kTwipsPerPixel);
    following_ = was;
}

void FormWindow::applyFlags() {
    QWidget* w = frameWidget();
    Qt::WindowFlags flags = sub_ ? Qt::SubWindow : owner_ ? Qt::Dialog : Qt::Window;
    const int border = form_.borderStyle();
    if (border == 0 || sub_) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (border == 2) flags |= Qt::WindowMinMaxButtonsHint;
        if (border == 1) flags |= Qt::WindowMinimizeButtonHint;
        if (form_.controlBox() && sys::closeEnabled(handleOf(form_)))
            flags |= Qt::WindowCloseButtonHint;
    }
    if (!sub_ && sys::isTopMost(handleOf(form_))) flags |= Qt::WindowStaysOnTopHint;
    if (w->windowFlags() == flags) return;
    const bool shown = w->isVisible();
    applying_ = true;
    w->setWindowFlags(flags);
    if (shown) {
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
    }
    applying_ = false;
}

// The window this one stays above: its owner's (the main window for a view
// inside it); for a modal window, or one a topmost window opens, the window it
// was opened from. The window manager keeps only a dialog above its transient
// parent, so the window type follows (applyFlags).
void FormWindow::keepAboveOwner() {
    forms::Form* owner = form_.owner();
    forms::Form* opener = forms::runtime().activeForm();
    if (owner == nullptr && opener != nullptr && opener != &form_) {
        FormWindow* from = windowOfForm(*opener);
        // While the program keeps a window disabled behind the one it opened,
        // a window shown without an owner would go under that window at the
        // user's first click on it, out of reach.
        const auto& loaded = forms::runtime().forms();
        const bool behindDisabled = std::any_of(loaded.begin(), loaded.end(), [](forms::Form* f) {
            return f->visible() && !f->enabled() && !f->mdiChild();
        });
        if (form_.isModal() || behindDisabled ||
            (from && from->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)))
            owner = opener;
    }
    FormWindow* ownerWindow = owner && owner != &form_ ? windowOfForm(*owner) : nullptr;
    QWidget* top = ownerWindow ? ownerWindow->window() : nullptr;
    if (top == this) top = nullptr;
    // An owner that is itself kept above this window would make a loop.
    if (top && top->windowHandle())
        for (QWindow* up = top->windowHandle(); up; up = up->transientParent())
            if (up == windowHandle()) top = nullptr;
    owner_ = top;
    applyFlags();
    winId();
    windowHandle()->installEventFilter(this);
    if (top) top->winId();
    windowHandle()->setTransientParent(top ? top->windowHandle() : nullptr);
}

// The window manager activated this window (a click on it, or the window
// above it went away) while the program keeps it disabled behind a window it
// opened: the keys go to that window, which comes to the front, instead of
// to a window that ignores them. The window handed to is the active form,
// which never hands on itself, so the keys cannot bounce back; and it is
// asked once, only while this window still has the keys: asked again when
// it has them already, the window manager would pass them round once more.
bool FormWindow::handOnActivation() {
    if (!windowSystemStacks()) return false;
    forms::Form* active = forms::runtime().activeForm();
    const bool blocked =
        !form_.enabled() || (active != nullptr && active != &form_ && active->isModal());
    if (!blocked || active == nullptr || active == &form_ || !active->visible()) return false;
    FormWindow* to = windowOfForm(*active);
    if (to == nullptr || to->window() == window()) return false;
    if (handingOn_) return true;
    handingOn_ = true;
    QPointer<FormWindow> from(this);
    QPointer<FormWindow> target(to);
    QTimer::singleShot(0, this, [from, target] {
        from->handingOn_ = false;
        if (!from->isActiveWindow()) return;
        if (target && target->alive() && target->form().visible() && !target->isActiveWindow())
            target->bringToFront();
    });
    return true;
}

// A window its program never placed (still at the corner of the screen) opens
// centred on the window it stays above, or on the window it was opened from,
// instead of over the main window's tool bar.
void FormWindow::placeUnplaced() {
    if (!windowSystemStacks() || mdiArea_ != nullptr || form_.left() != 0 || form_.top() != 0)
        return;
    QWidget* over = owner_.data();
    if (over == nullptr)
        if (forms::Form* opener = forms::runtime().activeForm(); opener && opener != &form_)
            if (FormWindow* from = windowOfForm(*opener)) over = from->window();
    if (over == this || (over != nullptr && !over->isVisible())) over = nullptr;
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect around = over ? over->frameGeometry() : screen->availableGeometry();
    const QSize client(toPx(form_.scaleWidth()), toPx(form_.scaleHeight()));
    const QSize outer = client + frameExtra();
    const QPoint at = around.center() - QPoint(outer.width() / 2, outer.height() / 2);
    const QRect placed = fitToWorkArea(QRect(at, client));
    tellForm(placed);
    moveFrame(placed.topLeft());
}

FormWindow* FormWindow::windowOfForm(const forms::Form& form) {
    const auto& all = forms::runtime().forms();
    if (std::find(all.begin(), all.end(), &form) == all.end()) return nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* fw = dynamic_cast<FormWindow*>(w); fw && &fw->form() == &form && fw->alive())
            return fw;
    return nullptr;
}

void FormWindow::closePopups() {
    for (QWidget* child : findChildren<QWidget*>())
        if (child->isWindow() && child->isVisible()) child->hide();
}

void FormWindow::applyVisible() {
    QWidget* w = frameWidget();
    if (!form_.visible()) {
        closePopups();
        w->hide();
        return;
    }
    applying_ = true;
    w->setWindowTitle(QString::fromStdString(form_.caption()));
    if (!sub_) {
        keepAboveOwner();
        if (!shownBefore_) placeUnplaced();
        shownBefore_ = true;
        // Known before the window is mapped: made modal afterwards, it would
        // have to be unmapped and mapped again.
        if (form_.isModal()) w->setWindowModality(Qt::ApplicationModal);
    }
    if (sub_) {
        sub_->showMaximized();
        applying_ = false;
        syncFormToSubWindowLater();
        return;
    }
    // The window system gives the focus to the window the program activates
    // (QtBackend::formActivated), never on its own to one merely shown.
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    switch (form_.windowState()) {
        case 1:
            w->showMinimized();
            break;
        case 2:
            w->showMaximized();
            break;
        default:
            if (w->isMaximized() || w->isMinimized()) {
                // The form describes the normal window as soon as it is
                // restored (a placement stored right after keeps that size),
                // not once the window manager has answered.
                const QRect normal = normal_;
                w->showNormal();
                if (normal.isValid()) {
                    tellForm(normal);
                    moveFrame(normal.topLeft());
                    resize(normal.size());
                }
            } else {
                w->show();
            }
    }
    applying_ = false;
}

void FormWindow::bringToFront() {
    lastProgrammaticActivation() = QDateTime::currentMSecsSinceEpoch();
    if (!windowSystemStacks()) {
        if (sub_)
            if (QMdiArea* area = sub_->mdiArea()) area->setActiveSubWindow(sub_);
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (sub_) {
        if (QMdiArea* area = sub_->mdiArea()) area->setActiveSubWindow(sub_);
        sub_->raise();
        if (QWidget* top = sub_->window()) top->activateWindow();
    } else {
        raise();
        activateWindow();
    }
    setFocus(Qt::OtherFocusReason);
    awaitKeys();
}

void FormWindow::awaitKeys() {
    if (!windowSystemStacks()) return;
    if (QWidget* top = window()) keysGoTo(top->windowHandle());
}

// The sub-window's size is known only once the MDI area has laid it out, and
// telling the form while it is applying its own geometry would recurse.
void FormWindow::syncFormToSubWindowLater() {
    QTimer::singleShot(0, this, [this] {
        if (!sub_ || !alive() || !form_.visible()) return;
        const QRect g = sub_->geometry();
        const auto twips = [](int px) { return px * kTwipsPerPixel; };
        if (form_.left() == twips(g.x()) && form_.top() == twips(g.y()) &&
            form_.width() == twips(g.width()) && form_.height() == twips(g.height()))
            return;
        form_.move(twips(g.x()), twips(g.y()), twips(g.width()), twips(g.height()));
    });
}

void FormWindow::layoutMdiArea() {
    if (!alive()) return;
    // Aligned picture boxes take the full width at the top or bottom, then the
    // remaining height at the left or right; an MDI main window's client area
    // fills what is left.
    int top = 0, bottom = height(), left = 0, right = width();
    auto aligned = [this](forms::Control* c, bool vertical) -> forms::PictureBox* {
        auto* box = dynamic_cast<forms::PictureBox*>(c);
        if (!box || box->container() || !box->visible()) return nullptr;
        const bool edge = vertical ? (box->align() == 1 || box->align() == 2)
                                   : (box->align() == 3 || box->align() == 4);
        return edge ? box : nullptr;
    };
    for (forms::Control* c : form_.controls()) {
        forms::PictureBox* box = aligned(c, true);
        ControlView* v = box ? viewOf(*box) : nullptr;
        if (!v) continue;
        const int h = toPx(box->height());
        if (box->align() == 1) {
            v->setGeometry(0, top, width(), h);
            top += h;
        } else {
            bottom -= h;
            v->setGeometry(0, bottom, width(), h);
        }
    }
    for (forms::Control* c : form_.controls()) {
        forms::PictureBox* box = aligned(c, false);
        ControlView* v = box ? viewOf(*box) : nullptr;
        if (!v) continue;
        const int w = toPx(box->width());
        const int h = std::max(0, bottom - top);
        if (box->align() == 3) {
            v->setGeometry(left, top, w, h);
            left += w;
        } else {
            right -= w;
            v->setGeometry(right, top, w, h);
        }
    }
    if (!mdiArea_) return;
    mdiArea_->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
    // The area does not always follow its own new size with a maximised view.
    const QRect client = mdiArea_->viewport()->rect();
    for (QMdiSubWindow* view : mdiArea_->subWindowList())
        if (view->isMaximized() && view->geometry() != client) view->setGeometry(client);
}

void FormWindow::closeRequested() {
    if (!alive() || !sys::closeEnabled(handleOf(form_))) return;
    forms::input::closeBox(form_);
    inputDelivered();
}

// ---- Painting ------------------------------------------------------------------

void FormWindow::paintEvent(QPaintEvent*) {
    if (formLife_.expired()) return;
    QPainter p(this);
    p.fillRect(rect(), qtColor(form_.backColor()));
    const QPixmap picture = loadPicture(form_.picture());
    if (!picture.isNull()) p.drawPixmap(0, 0, picture);
    const auto* surface = dynamic_cast<const forms::Canvas*>(&form_);
    if (!surface) return;
    if (!form_.autoRedraw()) {
        paintList(p, surface->drawing(), screenScale());
        return;
    }
    if (surface_->pixmap.isNull() || surface_->pixmap.size() != size()) {
        surface_->pixmap = QPixmap(size());
        surface_->pixmap.fill(Qt::transparent);
        QPainter cp(&surface_->pixmap);
        paintList(cp, surface->drawing(), screenScale());
    }
    p.drawPixmap(0, 0, surface_->pixmap);
}

// ---- Input ---------------------------------------------------------------------

bool FormWindow::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Every key belongs to the runtime.
            e->accept();
            return true;
        case QEvent::KeyPress:
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        case QEvent::KeyRelease:
            return true;
        default:
            return QWidget::event(e);
    }
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
    if (!alive()) return;
    deliverKey(form_, e);
}

void FormWindow::inputMethodEvent(QInputMethodEvent* e) {
    if (!alive()) return;
    forms::Control* focused = form_.activeControl();
    ControlView* view = focusedView();
    sys::WindowHandle handle = focused ? static_cast<sys::WindowHandle>(focused->hWnd()) : 0;
    if (dropCommits_) {
        // A composition ended by the program: nothing of it reaches a field.
        if (view) view->setPreedit({});
        e->accept();
        return;
    }
    const QString commit = e->commitString();
    const QString preedit = e->preeditString();
    const bool begins = preedit_.isEmpty() && !preedit.isEmpty() && commit.isEmpty();
    preedit_ = preedit;
    // A composition begun over selected text takes its place at once: the
    // field, and what the program keeps of it, read without it from then
    // on, also when the composition is then thrown away.
    if (begins && focused) {
        forms::input::composeOver(*focused);
        if (!alive()) return;
        focused = form_.activeControl();
        view = focusedView();
        handle = focused ? static_cast<sys::WindowHandle>(focused->hWnd()) : 0;
    }
    if (!commit.isEmpty()) {
        // The reading is the kana the user typed before converting.
        const QString reading = !lastKana_.isEmpty() ? lastKana_ : (isKana(commit) ? commit : "");
        if (handle) sys::imeCompose(handle, sys::CompositionKind::Result, reading.toStdString());
        lastKana_.clear();
        if (view) view->setPreedit({});
        if (focused)
            forms::input::type(*focused,
                               (imeSwitchedOff(focused) ? asTyped(commit) : commit).toStdString());
    } else if (!preedit.isEmpty()) {
        if (isKana(preedit)) lastKana_ = preedit;
        if (handle) sys::imeCompose(handle, sys::CompositionKind::Update, lastKana_.toStdString());
    } else if (!lastKana_.isEmpty()) {
        if (handle) sys::imeCompose(handle, sys::CompositionKind::Cancel, "");
        lastKana_.clear();
    }
    if (commit.isEmpty() && view) view->setPreedit(preedit);
    e->accept();
    inputDelivered();
}

QVariant FormWindow::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (formLife_.expired() || !form_.loaded()) return QWidget::inputMethodQuery(query);
    switch (query) {
        case Qt::ImEnabled:
            return takesText(form_.activeControl()) && !imeSwitchedOff(form_.activeControl());
        case Qt::ImCursorRectangle:
            if (ControlView* v = focusedView())
                return QRect(v->mapTo(const_cast<FormWindow*>(this), v->caretRect().topLeft()),
                             v->caretRect().size());
            return QRect();
        case Qt::ImFont:
            if (forms::Control* c = form_.activeControl()) return qtFont(c->font());
            return qtFont(form_.font());
        default:
            return QWidget::inputMethodQuery(query);
    }
}

void FormWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (!alive() || e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    forms::input::clickForm(form_, toTwips(e->position().x()), toTwips(e->position().y()));
    inputDelivered();
}

void FormWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!alive() || !forms::runtime().acceptsInput(form_)) return;
    form_.MouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), toTwips(e->position().x()),
                    toTwips(e->position().y()));
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The runtime decides: QueryUnload and Unload may keep the window. It
    // decides on what the user typed, a composition still open included.
    e->ignore();
    commitComposition();
    closeRequested();
}

void FormWindow::resizeEvent(QResizeEvent*) {
    layoutMdiArea();
    followWindow();
}

void FormWindow::moveEvent(QMoveEvent*) {
    followWindow();
}

// The window manager moved or sized the window (the user, a maximise or a
// restore): the form takes its place and size together. Applied back one at
// a time, a move would put the size the form had before onto the window.
void FormWindow::followWindow() {
    if (applying_ || sub_ || !alive() || !form_.visible()) return;
    const QRect now(pos(), size());
    // The normal place and size, for a restore by the program: the window
    // manager may size the window to the work area before it says the window
    // is maximised.
    if (!isMaximized() && !isMinimized() && !fillsWorkArea()) normal_ = now;
    tellForm(now);
    // The form's Resize may have set a size of its own (a smallest size).
    if (alive() && !isMaximized() && !isMinimized() &&
        QSize(toPx(form_.scaleWidth()), toPx(form_.scaleHeight())) != now.size())
        applyGeometry();
}

void FormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (!alive()) return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && handOnActivation()) return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !sub_ && !mdiArea_ &&
        !programmaticActivationPending() && forms::runtime().activeForm() != &form_) {
        forms::input::activate(form_);
        inputDelivered();
    }
    if (e->type() == QEvent::WindowStateChange && !applying_) {
        QWidget* w = frameWidget();
        const int state = w->isMinimized() ? 1 : w->isMaximized() ? 2 : 0;
        if (state != form_.windowState()) form_.setWindowState(state);
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* e) {
    // The type first: while the sub-window is being torn down it still sends
    // events, and reading sub_ then casts an object that is no longer a
    // QMdiSubWindow.
    const QEvent::Type type = e->type();
    if (type == QEvent::Expose && watched == windowHandle()) placeFramed();
    if (type != QEvent::Close && type != QEvent::Resize && type != QEvent::Move)
        return QWidget::eventFilter(watched, e);
    if (watched != sub_ || !alive()) return QWidget::eventFilter(watched, e);
    switch (type) {
        case QEvent::Close:
            e->ignore();
            closeRequested();
            return true;
        case QEvent::Resize:
        case QEvent::Move:
            if (!applying_ && form_.visible()) {
                const QRect g = sub_->geometry();
                form_.move(g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel,
                           g.width() * kTwipsPerPixel, g.height() * kTwipsPerPixel);
            }
            return false;
        default:
            return false;
    }
}

}  // namespace qtui
