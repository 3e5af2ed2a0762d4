#include "platform/forms/Form.h"

#include <algorithm>

#include "platform/forms/Control.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "platform/forms/TextFocus.h"

namespace forms {

namespace {

constexpr std::int32_t kCaptionPx = 18;
constexpr std::int32_t kSizableFramePx = 4;
constexpr std::int32_t kFixedFramePx = 3;

bool takesTabFocus(const Control& c) {
    return c.canTakeFocus() && c.tabStop() && c.effectivelyVisible() && c.effectivelyEnabled();
}

}  // namespace

Form::Form(std::string name) : name_(std::move(name)) {
    // The runtime must outlive every form, including forms that live until
    // the program exits.
    (void)runtime();
    syncStyle(props_.font, props_.foreColor);
}

Form::~Form() {
    if (loaded_) {
        loaded_ = false;
        visible_ = false;
    }
    runtime().formDestroyed(*this);
}

// ---- Lifecycle -------------------------------------------------------------

void Form::ensureLoaded() {
    if (loaded_) return;
    if (!designSaved_) {
        design_ = props_;
        for (Control* c : controls_) c->saveDesign();
        tabOrderDesign_ = tabOrder_;
        designSaved_ = true;
    }
    loaded_ = true;
    everLoaded_ = true;
    ++generation_;
    runtime().formLoaded(*this);
    for (Control* c : std::vector<Control*>(controls_)) c->formLoaded();
    formLoaded();
    Load();
}

void Form::show(int modal, Form* owner) {
    ensureLoaded();
    if (!loaded_) return;  // the Load handler unloaded the form
    if (owner && owner != this) setOwner(owner);
    if (visible_) {
        if (modal == kModal) throw Error(400, name_ + ": already shown; cannot show it modally");
        runtime().formShown(*this);
        // Shown again, it comes to the front with the keys: the user may have
        // clicked another window since, and what is typed next is meant for it.
        runtime().bringForward(*this);
        return;
    }
    visible_ = true;
    // The window system learns the modality before the window is mapped.
    modal_ = modal == kModal;
    propertyChanged("Visible");
    runtime().formShown(*this);
    if (!shownOnce_) {
        shownOnce_ = true;
        Resize();
    }
    if (loaded_ && visible_) runtime().activate(*this);
    if (modal == kModal && loaded_ && visible_)
        runtime().runModal(*this);
    else
        modal_ = false;
}

void Form::hide() {
    setVisible(false);
}

void Form::setVisible(bool v) {
    if (v) {
        show();
        return;
    }
    if (!loaded_ || !visible_) return;
    visible_ = false;
    // The field with the focus lets go of it with its window.
    focusLeft_ = activeControl_ != nullptr;
    propertyChanged("Visible");
    runtime().formHidden(*this);
}

bool Form::unload(std::int16_t mode) {
    if (!loaded_) return true;
    if (unloading_) return false;  // Unload from inside its own QueryUnload/Unload
    bool goAhead = false;
    {
        unloading_ = true;
        ScopeExit done([this] { unloading_ = false; });
        goAhead = runUnloadEvents(mode);
    }
    if (!goAhead) return false;
    if (loaded_) finishUnload();
    return true;
}

bool Form::runUnloadEvents(std::int16_t mode) {
    std::int16_t cancel = 0;
    QueryUnload(cancel, mode);
    if (cancel) return false;
    if (props_.mdiParent && !queryUnloadMdiChildren()) return false;
    cancel = 0;
    Unload(cancel);
    if (cancel) return false;
    for (Form* f : std::vector<Form*>(runtime().forms()))
        if (f->owner_ == this && f->loaded_) f->unload(kFormOwner);
    return true;
}

// The children first answer QueryUnload (mode 4); only when none cancels do
// they unload, before the parent's own Unload.
bool Form::queryUnloadMdiChildren() {
    std::vector<Form*> children;
    for (Form* f : runtime().forms())
        if (f != this && f->props_.mdiChild) children.push_back(f);
    for (Form* child : children) {
        std::int16_t cancel = 0;
        if (child->loaded_) child->QueryUnload(cancel, kFormMDIForm);
        if (cancel) return false;
    }
    // No sibling is activated while the children close one by one.
    ++runtime().activationSuspended_;
    ScopeExit resume([] { --runtime().activationSuspended_; });
    for (Form* child : children) {
        if (!child->loaded_) continue;
        std::int16_t cancel = 0;
        {
            child->unloading_ = true;
            ScopeExit done([child] { child->unloading_ = false; });
            child->Unload(cancel);
        }
        if (cancel) return false;
        if (child->loaded_) child->finishUnload();
    }
    return true;
}

void Form::finishUnload() {
    for (Control* c : std::vector<Control*>(controls_)) c->formUnloading();
    formUnloaded();
    loaded_ = false;
    visible_ = false;
    shownOnce_ = false;
    activeControl_ = nullptr;
    focusLeft_ = false;
    owner_ = nullptr;
    // Back to the design, as a window created anew would be.
    props_ = design_;
    resetCanvas(props_.font, props_.foreColor);
    for (Control* c : std::vector<Control*>(controls_)) c->restoreDesign();
    tabOrder_ = tabOrderDesign_;
    for (DesignParticipant* p : std::vector<DesignParticipant*>(participants_)) p->restoreDesign();
    runtime().formUnloaded(*this);
}

void Form::discard() {
    for (Control* c : std::vector<Control*>(controls_)) c->formUnloading();
    loaded_ = false;
    visible_ = false;
    shownOnce_ = false;
    modal_ = false;
    unloading_ = false;
    activeControl_ = nullptr;
    focusLeft_ = false;
    owner_ = nullptr;
    if (designSaved_) {
        props_ = design_;
        resetCanvas(props_.font, props_.foreColor);
        for (Control* c : std::vector<Control*>(controls_)) c->restoreDesign();
        tabOrder_ = tabOrderDesign_;
        for (DesignParticipant* p : std::vector<DesignParticipant*>(participants_))
            p->restoreDesign();
    }
    // A window kept from an earlier run counts as new: touching its controls
    // before it loads again is allowed, as at design time.
    everLoaded_ = false;
}

void Form::setOwner(Form* owner) {
    owner_ = owner;
}

// ---- Properties -------------------------------------------------------------

void Form::propertyChanged(std::string_view property) {
    if (loaded_) runtime().backend().propertyChanged(*this, property);
}

void Form::checkAlive(std::string_view what) const {
    if (everLoaded_ && !loaded_)
        runtime().fault(name_ + "." + std::string(what) + " touched while " + name_ +
                        " is not loaded");
}

void Form::setCaption(std::string v) {
    props_.caption = std::move(v);
    propertyChanged("Caption");
}

void Form::setSize(std::int32_t width, std::int32_t height) {
    if (width == props_.width && height == props_.height) return;
    props_.width = width;
    props_.height = height;
    propertyChanged("Geometry");
    layoutAligned();
    if (loaded_ && shownOnce_) Resize();
}

// Aligned picture boxes follow the client area before the form hears of its
// new size.
void Form::layoutAligned() {
    for (Control* c : std::vector<Control*>(controls_)) {
        auto* box = dynamic_cast<PictureBox*>(c);
        if (box && !box->container() && box->align() != 0)
            box->alignTo(scaleWidth(), scaleHeight());
    }
}

void Form::setLeft(std::int32_t v) {
    props_.left = v;
    propertyChanged("Geometry");
}
void Form::setTop(std::int32_t v) {
    props_.top = v;
    propertyChanged("Geometry");
}
void Form::setWidth(std::int32_t v) {
    setSize(v, props_.height);
}
void Form::setHeight(std::int32_t v) {
    setSize(props_.width, v);
}
void Form::move(std::int32_t left, std::int32_t top) {
    props_.left = left;
    props_.top = top;
    propertyChanged("Geometry");
}
void Form::move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    move(left, top);
    setSize(width, height);
}

std::int32_t Form::borderTwips() const {
    switch (props_.borderStyle) {
        case 0:
            return 0;
        case 2:
            return kSizableFramePx * kTwipsPerPixel;
        default:
            return kFixedFramePx * kTwipsPerPixel;
    }
}

std::int32_t Form::captionTwips() const {
    return props_.borderStyle == 0 ? 0 : kCaptionPx * kTwipsPerPixel;
}

std::int32_t Form::scaleWidth() const {
    return std::max(0, props_.width - 2 * borderTwips());
}
std::int32_t Form::scaleHeight() const {
    return std::max(0, props_.height - 2 * borderTwips() - captionTwips());
}
void Form::setClientSize(std::int32_t w, std::int32_t h) {
    setSize(w + 2 * borderTwips(), h + 2 * borderTwips() + captionTwips());
}

void Form::setEnabled(bool v) {
    props_.enabled = v;
    propertyChanged("Enabled");
}
void Form::setBackColor(Color c) {
    props_.backColor = c;
    propertyChanged("BackColor");
}
void Form::setForeColor(Color c) {
    props_.foreColor = c;
    syncStyle(props_.font, props_.foreColor);
    propertyChanged("ForeColor");
}
void Form::setBorderStyle(int v) {
    props_.borderStyle = v;
    propertyChanged("BorderStyle");
    layoutAligned();
}
void Form::setWindowState(int v) {
    if (props_.windowState == v) return;
    props_.windowState = v;
    propertyChanged("WindowState");
    if (loaded_ && shownOnce_) Resize();
}
void Form::setKeyPreview(bool v) {
    props_.keyPreview = v;
}
void Form::setFont(const Font& f) {
    props_.font = f;
    syncStyle(props_.font, props_.foreColor);
    propertyChanged("Font");
}
void Form::setMdiChild(bool v) {
    props_.mdiChild = v;
}
void Form::setMdiParent(bool v) {
    props_.mdiParent = v;
}
void Form::setPicture(Picture p) {
    props_.picture = std::move(p);
    propertyChanged("Picture");
}
void Form::setAutoRedraw(bool v) {
    props_.autoRedraw = v;
}
void Form::setControlBox(bool v) {
    props_.controlBox = v;
    propertyChanged("ControlBox");
}

// ---- Controls and focus -----------------------------------------------------

void Form::registerControl(Control* c) {
    controls_.push_back(c);
    tabOrder_.push_back(c);
}

void Form::unregisterControl(Control* c) {
    std::erase(controls_, c);
    std::erase(tabOrder_, c);
    std::erase(tabOrderDesign_, c);
    if (activeControl_ == c) activeControl_ = nullptr;
}

int Form::tabPosition(const Control* c) const {
    const auto it = std::find(tabOrder_.begin(), tabOrder_.end(), c);
    return static_cast<int>(it - tabOrder_.begin());
}

void Form::setTabPosition(Control* c, int position) {
    std::erase(tabOrder_, c);
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(position), tabOrder_.size());
    tabOrder_.insert(tabOrder_.begin() + static_cast<std::ptrdiff_t>(at), c);
}

void Form::registerParticipant(DesignParticipant* p) {
    participants_.push_back(p);
}

void Form::unregisterParticipant(DesignParticipant* p) {
    std::erase(participants_, p);
}

Control* Form::findControl(std::string_view name, std::int16_t index) const {
    for (Control* c : controls_)
        if (c->name() == name && (index < 0 || c->index() == index)) return c;
    return nullptr;
}

namespace {

// Tab stops skip the unchosen option buttons of a group that has a chosen one.
bool skippedInGroup(const Control& c, const std::vector<Control*>& all) {
    const auto* option = dynamic_cast<const OptionButton*>(&c);
    if (!option || option->value()) return false;
    for (const Control* other : all) {
        const auto* o = dynamic_cast<const OptionButton*>(other);
        if (o && o != option && o->container() == option->container() && o->value()) return true;
    }
    return false;
}

}  // namespace

Control* Form::firstTabStop() const {
    for (Control* c : tabOrder_)
        if (takesTabFocus(*c) && !skippedInGroup(*c, controls_)) return c;
    return nullptr;
}

Control* Form::nextTabStop(Control* from, bool backwards) const {
    std::vector<Control*> order = tabOrder_;
    if (order.empty()) return nullptr;
    if (backwards) std::reverse(order.begin(), order.end());
    auto it = std::find(order.begin(), order.end(), from);
    const std::size_t n = order.size();
    const std::size_t start =
        it == order.end() ? n - 1 : static_cast<std::size_t>(it - order.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        Control* c = order[(start + step) % n];
        if (takesTabFocus(*c) && !skippedInGroup(*c, controls_)) return c;
    }
    return nullptr;
}

Control* Form::defaultButton() const {
    for (Control* c : controls_) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (b && b->isDefault() && b->effectivelyVisible() && b->effectivelyEnabled()) return b;
    }
    return nullptr;
}

Control* Form::cancelButton() const {
    for (Control* c : controls_) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (b && b->isCancel() && b->effectivelyVisible() && b->effectivelyEnabled()) return b;
    }
    return nullptr;
}

void Form::moveFocus(Control* to) {
    if (focusMoving_) {
        // A LostFocus handler sends the focus elsewhere (usually back to
        // itself): the control we were heading for never gets it.
        activeControl_ = to;
        return;
    }
    if (to == activeControl_) {
        // The field the window had when it was hidden gets the focus anew as
        // the window comes back: what a field does on entry (choose its
        // text, show it for typing over) is done however the window returns.
        if (to == nullptr || !focusLeft_ || !loaded_) return;
        focusLeft_ = false;
        focusArriving(*to);
        if (activeControl_ == to && loaded_) to->GotFocus();
        return;
    }
    focusLeft_ = false;
    Control* old = activeControl_;
    activeControl_ = to;
    if (old) {
        focusMoving_ = true;
        ScopeExit done([this] { focusMoving_ = false; });
        const std::uint64_t boxes = runtime().boxesShown();
        old->LostFocus();
        // A box raised as a field lets go of the keys refuses what it holds:
        // the keys go back to the field to correct it, unless its handler
        // has sent them somewhere itself.
        // The window too: the desktop may have given the keys to another
        // when the box went away.
        if (runtime().boxesShown() != boxes && activeControl_ == to && loaded_ &&
            std::find(controls_.begin(), controls_.end(), old) != controls_.end() &&
            old->canTakeFocus() && old->effectivelyVisible() && old->effectivelyEnabled()) {
            activeControl_ = old;
            if (visible_ && props_.enabled) runtime().bringForward(*this);
        }
    }
    if (activeControl_ && loaded_) {
        focusArriving(*activeControl_);
        // The old control's LostFocus may have unloaded the form or sent the
        // focus on.
        if (activeControl_ && loaded_) activeControl_->GotFocus();
    }
}

void Form::forgetControl(Control* c) {
    if (activeControl_ == c) activeControl_ = nullptr;
}

void Form::setFocus() {
    if (!loaded_ || !visible_ || !props_.enabled)
        throw Error(kErrInvalidCall, "SetFocus: " + name_ + " is not shown");
    runtime().activate(*this);
}

void Form::zOrder(int) {
    if (loaded_ && visible_) runtime().formShown(*this);
}

void Form::refresh() {
    propertyChanged("Refresh");
}

std::intptr_t Form::hWnd() const {
    return loaded_ ? reinterpret_cast<std::intptr_t>(this) : 0;
}

}  // namespace forms
