#pragma once
// The base of every window. A window is a class derived from Form whose
// controls are members created in its constructor (with their design-time
// properties) and whose handlers are member functions connected to the events
// there. Loading, showing and unloading raise the events in the original order
// (see Runtime.h for modality and activation). A form is also a drawing
// surface (Canvas): Line, Circle, Print, Cls, CurrentX/Y, TextWidth.
//
//   class frmHello : public forms::Form {
//   public:
//       frmHello() : Form("frmHello") {
//           setCaption("挨拶");
//           Load.connect([this] { Form_Load(); });
//           cmdOK.Click.connect([this] { cmdOK_Click(); });
//       }
//       forms::CommandButton cmdOK{*this, "cmdOK"};
//   private:
//       void Form_Load();
//       void cmdOK_Click() { unload(); }
//   };
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/Canvas.h"
#include "platform/forms/Event.h"
#include "platform/forms/Types.h"

namespace forms {

class Control;
class DesignParticipant;

class Form : public Canvas {
  public:
    explicit Form(std::string name);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    // A form destroyed while loaded leaves the runtime without raising events.
    virtual ~Form();

    const std::string& name() const { return name_; }

    // ---- Lifecycle.
    // The Load statement: loads the form (raising Load) unless it is loaded.
    void ensureLoaded();
    // Loads if needed, shows, activates. modal = kModal runs a nested loop that
    // returns once the form is hidden or unloaded. A visible form is brought to
    // the front (its owner may change) without a new Load or Activate.
    void show(int modal = kModeless, Form* owner = nullptr);
    void hide();
    // The Unload statement: QueryUnload(Cancel, mode), then Unload(Cancel),
    // then the owned forms, then the controls go back to their design. Returns
    // true when the form is no longer loaded.
    bool unload(std::int16_t mode = kFormCode);
    bool loaded() const { return loaded_; }
    // Incremented at every load: a reference taken during one load can tell
    // that the form it names has since unloaded (see FormRef).
    std::uint32_t loadGeneration() const { return generation_; }
    bool isModal() const { return modal_; }
    Form* owner() const { return owner_; }

    // ---- Properties.
    const std::string& caption() const { return props_.caption; }
    void setCaption(std::string v);
    std::int32_t left() const { return props_.left; }
    std::int32_t top() const { return props_.top; }
    std::int32_t width() const { return props_.width; }
    std::int32_t height() const { return props_.height; }
    void setLeft(std::int32_t v);
    void setTop(std::int32_t v);
    void setWidth(std::int32_t v);
    void setHeight(std::int32_t v);
    void move(std::int32_t left, std::int32_t top);
    void move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    // The client area: the outer size less the border and the caption bar.
    std::int32_t scaleWidth() const;
    std::int32_t scaleHeight() const;
    // Sets the outer size so that the client area gets the given size.
    void setClientSize(std::int32_t scaleWidth, std::int32_t scaleHeight);

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return props_.enabled; }
    void setEnabled(bool v);
    Color backColor() const { return props_.backColor; }
    void setBackColor(Color c);
    Color foreColor() const { return props_.foreColor; }
    void setForeColor(Color c);
    int borderStyle() const { return props_.borderStyle; }  // 0 none, 1 fixed, 2 sizable, 3 dialog
    void setBorderStyle(int v);
    int windowState() const { return props_.windowState; }  // 0 normal, 1 minimised, 2 maximised
    void setWindowState(int v);
    bool keyPreview() const { return props_.keyPreview; }
    void setKeyPreview(bool v);
    // The help topic F1 opens while the window is active ("" for none).
    const std::string& helpKeyword() const { return helpKeyword_; }
    void setHelpKeyword(std::string keyword) { helpKeyword_ = std::move(keyword); }
    const Font& font() const { return props_.font; }
    void setFont(const Font& f);
    bool mdiChild() const { return props_.mdiChild; }
    void setMdiChild(bool v);
    bool isMdiParent() const { return props_.mdiParent; }
    void setMdiParent(bool v);
    const Picture& picture() const { return props_.picture; }
    void setPicture(Picture p);
    bool autoRedraw() const { return props_.autoRedraw; }
    void setAutoRedraw(bool v);
    const std::string& tag() const { return props_.tag; }
    void setTag(std::string v) { props_.tag = std::move(v); }
    bool controlBox() const { return props_.controlBox; }
    void setControlBox(bool v);

    // The control that has (or last had) the focus on this form.
    Control* activeControl() const { return activeControl_; }
    // The Controls collection: every control in creation order.
    const std::vector<Control*>& controls() const { return controls_; }
    Control* findControl(std::string_view name, std::int16_t index = -1) const;
    // The first control in TabIndex order that can take the focus now.
    Control* firstTabStop() const;
    // The next (or previous) one after `from` in TabIndex order, wrapping.
    Control* nextTabStop(Control* from, bool backwards = false) const;
    // The enabled, visible button whose Default (or Cancel) is set.
    Control* defaultButton() const;
    Control* cancelButton() const;

    void setFocus();
    void zOrder(int position = 0);
    void refresh();
    std::intptr_t hWnd() const;

    // ---- Events.
    Event<> Load;
    Event<> Resize;
    Event<> Activate;
    Event<> Deactivate;
    Event<std::int16_t&, std::int16_t> QueryUnload;  // Cancel, UnloadMode
    Event<std::int16_t&> Unload;                     // Cancel
    Event<> Click;
    Event<> DblClick;
    Event<> Paint;
    Event<std::int16_t&, std::int16_t> KeyDown;  // KeyCode, Shift
    Event<std::int16_t&> KeyPress;               // KeyAscii
    Event<std::int16_t&, std::int16_t> KeyUp;
    Event<std::int16_t, std::int16_t, float, float> MouseDown;  // Button, Shift, X, Y
    Event<std::int16_t, std::int16_t, float, float> MouseMove;
    Event<std::int16_t, std::int16_t, float, float> MouseUp;
    // A message box closed. It takes the keys without a Deactivate, and the
    // pointer may have left whatever it was over meanwhile without a MouseMove
    // there. Raised on every loaded form.
    Event<> BoxClosed;

    // ---- Used by controls and the runtime.
    void registerControl(Control* c);
    void unregisterControl(Control* c);
    int tabPosition(const Control* c) const;
    void setTabPosition(Control* c, int position);
    void registerParticipant(DesignParticipant* p);
    void unregisterParticipant(DesignParticipant* p);
    // Moves the focus (LostFocus, GotFocus); nullptr clears it silently.
    void moveFocus(Control* to);
    void forgetControl(Control* c);  // a control being destroyed
    // Faults when the form was loaded once and is not loaded now.
    void checkAlive(std::string_view what) const;
    void propertyChanged(std::string_view property);
    void setModalState(bool modal) { modal_ = modal; }
    void setOwner(Form* owner);
    // Set while the runtime sends the form its first Resize.
    bool shownOnce() const { return shownOnce_; }
    // Token whose expiry tells weak references that the object is gone.
    std::weak_ptr<const int> lifeToken() const { return life_; }

  protected:
    // Hooks for subclasses: right after the form is marked loaded (before
    // Load), and before its controls go back to their design.
    virtual void formLoaded() {}
    virtual void formUnloaded() {}
    void drawingChanged() override { propertyChanged("Drawing"); }

  private:
    struct Props {
        std::string caption;
        std::int32_t left = 0, top = 0, width = 4800, height = 3600;
        bool enabled = true;
        Color backColor = kButtonFace;
        Color foreColor = kButtonText;
        int borderStyle = 2;
        int windowState = 0;
        bool keyPreview = false;
        Font font;
        bool mdiChild = false;
        bool mdiParent = false;
        Picture picture;
        bool autoRedraw = false;
        std::string tag;
        bool controlBox = true;
    };
    bool runUnloadEvents(std::int16_t mode);
    bool queryUnloadMdiChildren();
    void finishUnload();
    // Unloaded without events (the runtime it belonged to is being replaced).
    void discard();
    void setSize(std::int32_t width, std::int32_t height);
    void layoutAligned();
    std::int32_t borderTwips() const;
    std::int32_t captionTwips() const;

    std::string name_;
    Props props_, design_;
    bool designSaved_ = false;
    bool everLoaded_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    bool shownOnce_ = false;
    bool modal_ = false;
    bool unloading_ = false;
    bool focusMoving_ = false;  // between LostFocus and GotFocus of a focus change
    bool focusLeft_ = false;    // the active control's focus went with the hidden window
    std::uint32_t generation_ = 0;
    std::int64_t showSequence_ = 0;  // when the form was last shown
    Form* owner_ = nullptr;
    std::string helpKeyword_;
    Control* activeControl_ = nullptr;
    std::vector<Control*> controls_;
    std::vector<Control*> tabOrder_, tabOrderDesign_;
    std::vector<DesignParticipant*> participants_;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);

    friend class Runtime;
    friend void resetRuntime();
};

// Something besides a control that keeps design-time state, such as a control
// array whose elements loaded at run time go away at unload.
class DesignParticipant {
  public:
    virtual ~DesignParticipant() = default;
    virtual void restoreDesign() = 0;
};

// A weak reference to a form during one load: it answers nullptr once the form
// has unloaded (even if it loaded again since) or was destroyed.
class FormRef {
  public:
    FormRef() = default;
    explicit FormRef(Form& f) : form_(&f), token_(f.lifeToken()), generation_(f.loadGeneration()) {}
    // The form while it is still in the load this reference was taken in.
    Form* get() const {
        if (!form_ || token_.expired()) return nullptr;
        if (!form_->loaded() || form_->loadGeneration() != generation_) return nullptr;
        return form_;
    }
    // The form object while it exists, loaded or not.
    Form* object() const { return form_ && !token_.expired() ? form_ : nullptr; }

  private:
    Form* form_ = nullptr;
    std::weak_ptr<const int> token_;
    std::uint32_t generation_ = 0;
};

}  // namespace forms
