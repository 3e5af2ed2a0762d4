/*
 * Keeps the state that all controls share and reports its changes. A setter stores the new value
 * and calls changed(), which faults if the form was unloaded and passes the property name to the
 * backend only while the form is loaded; values set in a form's constructor therefore go
 * unreported. Where a subclass must react, a hook such as sizeChanged() or appearanceChanged()
 * runs after that report. Visibility, enabled state and focus are worked out together with the
 * containers, the form and the runtime.
 */
#include "platform/forms/Control.h"

#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"

namespace forms {

Control::Control(Form& form, Control* container, std::string name, std::int16_t index)
    : form_(form), container_(container), name_(std::move(name)), index_(index) {
    form_.registerControl(this);
}

Control::~Control() {
    // The derived part is already destroyed here, so the backend can use only what the base class
    // holds. It is told before the form forgets the control.
    if (form_.loaded()) runtime().backend().controlRemoved(*this);
    form_.unregisterControl(this);
}

void Control::changed(std::string_view property) {
    checkAlive();
    if (form_.loaded()) runtime().backend().propertyChanged(*this, property);
}

void Control::checkAlive() const {
    form_.checkAlive(name_);
}

// The setters for position and size all end here. The comparison comes before geo_ is overwritten,
// because sizeChanged() must run only for a new size and not for a plain move. Setting the same
// values reports nothing but still faults on an unloaded form.
void Control::setGeometry(const Geometry& g) {
    const bool resized = g.width != geo_.width || g.height != geo_.height;
    const bool moved = g.left != geo_.left || g.top != geo_.top;
    if (!resized && !moved) {
        checkAlive();
        return;
    }
    geo_ = g;
    changed("Geometry");
    if (resized) sizeChanged();
}

void Control::setLeft(std::int32_t v) {
    Geometry g = geo_;
    g.left = v;
    setGeometry(g);
}
void Control::setTop(std::int32_t v) {
    Geometry g = geo_;
    g.top = v;
    setGeometry(g);
}
void Control::setWidth(std::int32_t v) {
    if (v < 0) throw Error(kErrInvalidProperty, name_ + ".Width < 0");
    Geometry g = geo_;
    g.width = v;
    setGeometry(g);
}
void Control::setHeight(std::int32_t v) {
    if (v < 0) throw Error(kErrInvalidProperty, name_ + ".Height < 0");
    Geometry g = geo_;
    g.height = v;
    setGeometry(g);
}
void Control::move(std::int32_t left, std::int32_t top) {
    setGeometry({left, top, geo_.width, geo_.height});
}
void Control::move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) throw Error(kErrInvalidProperty, name_ + ": negative size");
    setGeometry({left, top, width, height});
}

void Control::setVisible(bool v) {
    if (common_.visible == v) return;
    common_.visible = v;
    changed("Visible");
}
void Control::setEnabled(bool v) {
    if (common_.enabled == v) return;
    common_.enabled = v;
    changed("Enabled");
    // Runs last, when enabled() already gives the new value: a timer reads it there to start or
    // stop.
    enabledChanged();
}
int Control::tabIndex() const {
    return form_.tabPosition(this);
}
void Control::setTabIndex(int v) {
    if (v < 0) throw Error(kErrInvalidProperty, name_ + ".TabIndex < 0");
    // Checked before the tab order is touched, since changed() would fault only after the move.
    checkAlive();
    form_.setTabPosition(this, v);
    changed("TabIndex");
}
void Control::setTabStop(bool v) {
    common_.tabStop = v;
    changed("TabStop");
}
void Control::setToolTipText(std::string v) {
    common_.toolTipText = std::move(v);
    changed("ToolTipText");
}
void Control::setForeColor(Color c) {
    common_.foreColor = c;
    changed("ForeColor");
    appearanceChanged();
}
void Control::setBackColor(Color c) {
    common_.backColor = c;
    changed("BackColor");
}
// Writes the colours without changed(), as it is called from constructors, before there is
// anything to report.
void Control::useFieldColors() {
    common_.backColor = kWindowBackground;
    common_.foreColor = kWindowText;
}
void Control::setFont(const Font& f) {
    common_.font = f;
    changed("Font");
    appearanceChanged();
}
void Control::setFontBold(bool bold) {
    common_.font.bold = bold;
    changed("Font");
    appearanceChanged();
}
void Control::setFontSize(double size) {
    common_.font.size = size;
    changed("Font");
    appearanceChanged();
}
void Control::setFontName(std::string name) {
    common_.font.name = std::move(name);
    changed("Font");
    appearanceChanged();
}
void Control::setMousePointer(int v) {
    common_.mousePointer = v;
    changed("MousePointer");
}

// Walks from the control up to the form. At each step the container is also asked whether it shows
// this child, so a text box in a frame on a tab that is not current counts as hidden although
// every visible flag is set.
bool Control::effectivelyVisible() const {
    for (const Control* c = this; c; c = c->container_) {
        if (!c->common_.visible) return false;
        if (c->container_ && !c->container_->showsChild(*c)) return false;
    }
    return form_.visible();
}

bool Control::effectivelyEnabled() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->common_.enabled) return false;
    return form_.enabled();
}

void Control::setFocus() {
    checkAlive();
    if (!form_.loaded() || !effectivelyVisible() || !effectivelyEnabled() || !canTakeFocus())
        throw Error(kErrInvalidCall, "SetFocus: " + name_ + " cannot take the focus");
    // LostFocus and GotFocus handlers may send the focus elsewhere, so the test below asks again
    // whether this control still has it before its window is activated.
    form_.moveFocus(this);
    // As on the desktop, the focus brings its window forward: a window opened
    // just before (a modeless list beside the cell) does not keep the keys.
    if (runtime().activeForm() != &form_ && form_.activeControl() == this &&
        runtime().acceptsInput(form_))
        runtime().activate(form_);
}

bool Control::hasFocus() const {
    return runtime().activeForm() == &form_ && form_.activeControl() == this;
}

void Control::zOrder(int) {
    changed("ZOrder");
}

void Control::refresh() {
    changed("Refresh");
}

std::intptr_t Control::hWnd() const {
    return form_.loaded() ? reinterpret_cast<std::intptr_t>(this) : 0;
}

void Control::userClick(float, float) {
    Click();
}

void Control::userDblClick(float, float) {
    DblClick();
}

bool Control::keyDownAction(std::int16_t, std::int16_t) {
    return false;
}

void Control::keyPressAction(std::int16_t) {}

void Control::saveDesign() {
    geoDesign_ = geo_;
    commonDesign_ = common_;
}

// Puts the values back without reporting them one by one. The overrides in Controls.cpp call this
// first, so appearanceChanged() runs before their own properties are restored.
void Control::restoreDesign() {
    geo_ = geoDesign_;
    common_ = commonDesign_;
    appearanceChanged();
}

}  // namespace forms
