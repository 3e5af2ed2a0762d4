#include "platform/qt/ControlView.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "platform/draw/Fonts.h"
#include "platform/forms/Form.h"
#include "platform/forms/Input.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/ComplexViews.h"
#include "platform/qt/ImageFiles.h"
#include "platform/qt/KeyMap.h"
#include "platform/qt/ListPainter.h"
#include "platform/qt/StandardViews.h"

namespace qtui {

namespace {

PictureResolver& resolver() {
    static PictureResolver r;
    return r;
}

// Where the picture's file may be, in the order looked at.
QStringList pictureFiles(const forms::Picture& picture) {
    if (resolver()) return {resolver()(picture.source)};
    const QString name = QString::fromStdString(picture.source);
    return {name, QString::fromStdString(forms::runtime().app().path) + QLatin1Char('/') + name};
}

// Looked at once per drawing: what finds the file also tells its version.
PictureFile pictureFile(const forms::Picture& picture) {
    return lookAtPictureFiles(pictureFiles(picture));
}

}  // namespace

QFont qtFont(const forms::Font& font) {
    QFont f(QString::fromStdString(draw::installedFace(font.name)));
    // A point is 20 twips, a pixel 15: 4/3 pixel per point on every screen.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 4.0 / 3.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

QColor qtColor(forms::Color color) {
    return toQColor(color);
}

void setPictureResolver(PictureResolver r) {
    resolver() = std::move(r);
}

namespace {

// As the view shows it: visible, and shown by each container it lies in.
bool shownInForm(const forms::Control& control) {
    for (const forms::Control* c = &control; c != nullptr; c = c->container()) {
        if (!c->visible()) return false;
        if (c->container() != nullptr && !c->container()->showsChild(*c)) return false;
    }
    return true;
}

}  // namespace

void decodePictureAhead(const forms::Picture& picture, const forms::Control& owner) {
    if (!picture.empty())
        decodeAhead(pictureFiles(picture), shownInForm(owner) ? Need::Shown : Need::Later);
}

void decodeDrawnPictures(const draw::Surface& surface) {
    // Called as each item is recorded: the last one is the new one.
    if (surface.items().empty()) return;
    if (const auto* picture = std::get_if<draw::Picture>(&surface.items().back()))
        decodeAhead(QString::fromStdString(picture->image));
}

// The file is read again once it was written again; each decoding becomes a
// pixmap once.
QPixmap loadPicture(const forms::Picture& picture) {
    static QHash<QString, std::pair<qint64, QPixmap>> pixmaps;
    if (picture.empty()) return {};
    const PictureFile file = pictureFile(picture);
    const QString& path = file.path;
    const QImage image = imageFromFile(file);
    if (image.isNull()) {
        pixmaps.remove(path);
        return {};
    }
    auto& made = pixmaps[path];
    if (made.first != image.cacheKey() || made.second.isNull())
        made = {image.cacheKey(), QPixmap::fromImage(image)};
    return made.second;
}

// ---- ControlView ---------------------------------------------------------------

ControlView::ControlView(forms::Control& control, QWidget* parent)
    : QWidget(parent), control_(control), formLife_(control.form().lifeToken()) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The style lights a control under the pointer: drawn again when the
    // pointer comes and goes, so no light stays after it has left.
    setAttribute(Qt::WA_Hover);
}

bool ControlView::alive() const {
    if (formLife_.expired()) return false;
    const auto& all = control_.form().controls();
    return std::find(all.begin(), all.end(), &control_) != all.end();
}

QRect ControlView::modelGeometry() const {
    return {toPx(control_.left()), toPx(control_.top()), toPx(control_.width()),
            toPx(control_.height())};
}

void ControlView::sync() {
    if (!alive()) return;
    setGeometry(modelGeometry());
    setToolTip(QString::fromStdString(control_.toolTipText()));
    if (control_.mousePointer() == 11)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    // A tab control shows only the current panel's controls.
    const forms::Control* container = control_.container();
    setVisible(control_.visible() && (!container || container->showsChild(control_)));
    update();
}

void ControlView::propertyChanged(std::string_view) {
    sync();
}

void ControlView::setPreedit(const QString& text) {
    preedit_ = text;
    update();
}

// A disabled form only refuses input, as while a window it opened is in use:
// its controls keep the look their own Enabled gives them.
bool ControlView::modelEnabled() const {
    for (const forms::Control* c = &control_; c != nullptr; c = c->container())
        if (!c->enabled()) return false;
    return true;
}

bool ControlView::modelFocused() const {
    return control_.hasFocus();
}

void ControlView::paintEvent(QPaintEvent*) {
    if (!alive()) return;
    QPainter p(this);
    paint(p);
}

void ControlView::mousePressEvent(QMouseEvent* e) {
    if (!alive()) return;
    const std::int16_t button = buttonOf(e->button());
    if (button == 0) return;
    if (button == forms::kLeftButton) {
        leftPressed_ = true;
        doubleClicked_ = false;
    }
    forms::input::mouseDown(control_, button, shiftOf(e->modifiers()), toTwips(e->position().x()),
                            toTwips(e->position().y()));
    inputDelivered();
}

void ControlView::mouseReleaseEvent(QMouseEvent* e) {
    if (!alive()) return;
    const std::int16_t button = buttonOf(e->button());
    if (button == 0) return;
    const std::int16_t shift = shiftOf(e->modifiers());
    const float x = toTwips(e->position().x()), y = toTwips(e->position().y());
    const bool clicked = button == forms::kLeftButton && leftPressed_ && !doubleClicked_ &&
                         rect().contains(e->position().toPoint());
    if (button == forms::kLeftButton) leftPressed_ = false;
    forms::input::mouseUp(control_, button, shift, x, y);
    if (clicked && alive() && forms::runtime().acceptsInput(control_)) {
        // A click may unload the form, and with it this view.
        const QPointer<ControlView> self(this);
        leftClick(e->position().toPoint(), shift);
        if (self.isNull()) return;
    }
    doubleClicked_ = false;
    inputDelivered();
}

void ControlView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!alive() || e->button() != Qt::LeftButton) return;
    // The second press of a double click: DblClick, then MouseUp at release.
    leftPressed_ = true;
    doubleClicked_ = true;
    if (forms::runtime().acceptsInput(control_))
        control_.userDblClick(toTwips(e->position().x()), toTwips(e->position().y()));
    inputDelivered();
}

void ControlView::mouseMoveEvent(QMouseEvent* e) {
    if (!alive()) return;
    forms::input::mouseMove(control_, buttonsOf(e->buttons()), shiftOf(e->modifiers()),
                            toTwips(e->position().x()), toTwips(e->position().y()));
    if (leftPressed_) update();
}

void ControlView::wheelEvent(QWheelEvent* e) {
    if (!alive() || !forms::runtime().acceptsInput(control_)) return;
    const int steps = -e->angleDelta().y() / 120;
    if (steps != 0) wheel(steps);
    inputDelivered();
}

void ControlView::leftClick(QPoint pos, std::int16_t) {
    control_.userClick(toTwips(pos.x()), toTwips(pos.y()));
}

ControlView* makeView(forms::Control& control, QWidget* parent) {
    ControlView* complex = nullptr;
    if (makeComplexView(control, parent, complex)) return complex;
    return makeStandardView(control, parent);
}

}  // namespace qtui
