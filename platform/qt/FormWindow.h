#pragma once
// The window of one loaded form: a top-level widget (or the content of a
// child view inside the MDI main window's client area) holding one view per
// control, placed from twips. It mirrors the form and feeds what the user
// does to forms::input; the keyboard and the input method come here, and the
// runtime decides which control they reach.
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/forms/Form.h"
#include "platform/qt/ControlView.h"

class QMdiArea;

namespace qtui {

class FormWindow : public QWidget {
  public:
    explicit FormWindow(forms::Form& form);
    ~FormWindow() override;

    forms::Form& form() const { return form_; }
    bool alive() const { return !formLife_.expired() && form_.loaded(); }

    // The view of a control, created when it first shows up (an element
    // loaded at run time); nullptr for controls without a view.
    ControlView* viewOf(forms::Control& control);
    // Drops views of controls that are gone, adds those that came.
    void reconcile();
    // The control is being destroyed: its view goes (without reading it).
    void removeView(forms::Control* control);
    void syncForm(std::string_view property);
    void syncControl(forms::Control& control, std::string_view property);
    // Repaints focus marks when the focused control changed since last time.
    void refreshFocus();
    // Tells Qt's input method whether the field with the keys takes it.
    void tellInputMethod();
    // Types the input method's open composition into the field with the
    // keys as it shows, and ends it there.
    void commitComposition();

    // The MDI main window's client area (nullptr for other forms); an MDI
    // child's window is placed in a sub-window of it.
    QMdiArea* mdiArea() const { return mdiArea_; }
    void setSubWindow(QMdiSubWindow* sub) { sub_ = sub; }
    QMdiSubWindow* subWindow() const { return sub_.data(); }
    // The widget that is the window on the desktop (the sub-window for MDI
    // children).
    QWidget* frameWidget();
    void closeRequested();
    // Closes lists dropped from the window's controls (the window is going).
    void closePopups();
    // The runtime made the form active: bring it to the front with the keys.
    void bringToFront();
    // The runtime made the form active: keys typed before the window system
    // gives its window the keys wait for it (see KeysAhead.h).
    void awaitKeys();
    // Applies the window flags (frame, close button, topmost).
    void applyFlags();

  protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void createViews();
    void applyGeometry();
    QSize frameExtra() const;
    bool titleShown() const;
    QRect fitToWorkArea(QRect placed) const;
    void moveFrame(QPoint at);
    void placeFramed();
    void tellForm(QRect placed);
    void followWindow();
    bool fillsWorkArea() const;
    void placeUnplaced();
    bool handOnActivation();
    void applyVisible();
    void keepAboveOwner();
    static FormWindow* windowOfForm(const forms::Form& form);
    void layoutMdiArea();
    void syncFormToSubWindowLater();
    ControlView* focusedView() const;
    QWidget* hostFor(forms::Control& control);

    forms::Form& form_;
    std::weak_ptr<const int> formLife_;
    QHash<forms::Control*, QPointer<ControlView>> views_;
    QMdiArea* mdiArea_ = nullptr;
    QPointer<QMdiSubWindow> sub_;
    QPointer<QWidget> owner_;
    forms::Control* shownFocus_ = nullptr;
    bool applying_ = false;
    // The form is being told the window's own geometry.
    bool following_ = false;
    bool shownBefore_ = false;
    // The keys this window was given are on their way to the window it waits for.
    bool handingOn_ = false;
    // Where the window is and how large when it is neither maximised nor
    // minimised (frame position, client size).
    QRect normal_;
    // The frame's place the program asked for before the window had a frame.
    std::optional<QPoint> unframedAt_;
    QString lastKana_;
    // The input method's composition as it shows in the field with the keys.
    QString preedit_;
    // Commits the input method hands back of a composition ended here.
    bool dropCommits_ = false;
    std::unique_ptr<class SurfaceCache> surface_;
};

}  // namespace qtui
