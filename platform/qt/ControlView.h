#pragma once
// The widget of one control. It mirrors the control's properties and paints
// the control itself (through the widget style, so buttons and fields look
// like the desktop's own); it never keeps state of its own. Mouse input goes
// to forms::input, which raises the events; the view then repaints from the
// model. Views take no Qt focus: the form's window receives the keys and the
// runtime decides which control has the focus.
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/draw/Surface.h"
#include "platform/forms/Control.h"
#include "platform/forms/Types.h"

class QKeyEvent;

namespace forms {
class Form;
}

namespace qtui {

inline constexpr int kTwipsPerPixel = forms::kTwipsPerPixel;

inline int toPx(std::int32_t twips) {
    return static_cast<int>(twips / kTwipsPerPixel);
}
inline float toTwips(double px) {
    return static_cast<float>(px * kTwipsPerPixel);
}

// The face of a runtime font: the installed IPA face, sized in pixels so that
// a point is always 20 twips (4/3 pixel) whatever the screen's resolution.
QFont qtFont(const forms::Font& font);
QColor qtColor(forms::Color color);

// Pictures are named by a resource name or a path; the resolver turns the
// name into a file to load (the default tries the name as a path, then below
// App.Path). A file is decoded once per version of it.
using PictureResolver = std::function<QString(const std::string& source)>;
void setPictureResolver(PictureResolver resolver);
QPixmap loadPicture(const forms::Picture& picture);
// A view whose control was given a picture has it decoded while the program
// goes on, ready for the view's first paint: first if the control shows in
// its window, after the shown ones if not.
void decodePictureAhead(const forms::Picture& picture, const forms::Control& owner);
// The picture just drawn on a surface (its last item), if it is one, decoded
// ahead as a shown one: a window draws copies of hidden pictures on its
// background. Called as each item is drawn.
void decodeDrawnPictures(const draw::Surface& surface);

class ControlView : public QWidget {
  public:
    ControlView(forms::Control& control, QWidget* parent);

    forms::Control& control() const { return control_; }
    // False once the control is gone (an element unloaded at run time): the
    // view must then not touch it and is about to be removed.
    bool alive() const;
    // Reads the model again: geometry, visibility, tooltip, pointer; repaints.
    virtual void sync();
    // Called for every property change; the default re-syncs.
    virtual void propertyChanged(std::string_view property);
    // The widget other controls placed in this one are children of.
    virtual QWidget* childHost() { return this; }
    // Lightweight kinds (labels, images, shapes, lines) stay under the others.
    virtual bool lightweight() const { return false; }
    // The caret rectangle for the input method, in this widget.
    virtual QRect caretRect() const { return {}; }
    // Composition text shown at the caret while the input method converts.
    void setPreedit(const QString& text);
    // The text as the view draws it, one entry per line: what a user reads,
    // for the checks of wrapping, figures and placement.
    virtual QStringList shownLines() const { return {}; }
    // Where that text is drawn in this widget: a box per run of characters
    // between blanks, so that another control may lie over a caption's gap
    // but never on its words.
    virtual QList<QRect> inkBoxes() const { return {}; }

  protected:
    void paintEvent(QPaintEvent*) override;
    virtual void paint(QPainter& p) = 0;
    virtual QRect modelGeometry() const;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    // The left button released over the control after a press on it: the
    // click's own action (Click, a toggle, a list choice).
    virtual void leftClick(QPoint pos, std::int16_t shift);
    virtual void wheel(int steps) { (void)steps; }

    bool modelEnabled() const;
    bool modelFocused() const;
    QFont modelFont() const { return qtFont(control_.font()); }
    QString preedit_;

    bool leftPressed_ = false;

  private:
    forms::Control& control_;
    std::weak_ptr<const int> formLife_;
    bool doubleClicked_ = false;
};

// The view for a control kind (by its type name), owned by parent; kinds
// without a dedicated view get a plain panel. nullptr for controls that are
// never seen (timers).
ControlView* makeView(forms::Control& control, QWidget* parent);

// Told after each user input was delivered to the runtime: the
// backend repaints what the input may have changed (focus, other controls).
void inputDelivered();
// A key pressed while the form's window (or a list it opened) has the
// keyboard: printable text is typed into the focused control, other keys go
// to the form as key codes.
void deliverKey(forms::Form& form, QKeyEvent* event);

}  // namespace qtui
