#pragma once
// The base of every control. A control is a member of its form, created in the
// form's constructor with its design-time properties; the runtime remembers
// those at the form's first load and puts them back when the form unloads, so
// a form that loads again starts from its design as a new window would.
//
// Subclasses (the standard controls here, the grid, tree, tab and chart
// controls elsewhere) add properties and events and override the hooks in the
// "Input" and "Lifecycle" sections; they report property changes with
// changed("PropName") so that the backend can mirror them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forms/Event.h"
#include "platform/forms/Types.h"

namespace forms {

class Form;

inline constexpr std::int16_t kNoIndex = -1;

class Control {
  public:
    // container: the frame or picture box that holds the control, or nullptr
    // for the form itself. index: the element's Index in a control array, or
    // kNoIndex for a control that is not in an array.
    Control(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    // A control placed on the form itself.
    Control(Form& form, std::string name, std::int16_t index = kNoIndex)
        : Control(form, nullptr, std::move(name), index) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // "TextBox", "Label", …: the type name the Controls collection reports.
    virtual std::string_view typeName() const = 0;

    const std::string& name() const { return name_; }
    std::int16_t index() const { return index_; }
    bool inArray() const { return index_ != kNoIndex; }
    Form& form() const { return form_; }
    Control* container() const { return container_; }

    // Geometry in twips, relative to the container.
    std::int32_t left() const { return geo_.left; }
    std::int32_t top() const { return geo_.top; }
    std::int32_t width() const { return geo_.width; }
    std::int32_t height() const { return geo_.height; }
    void setLeft(std::int32_t v);
    void setTop(std::int32_t v);
    void setWidth(std::int32_t v);
    void setHeight(std::int32_t v);
    void move(std::int32_t left, std::int32_t top);
    void move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    bool visible() const { return common_.visible; }
    void setVisible(bool v);
    bool enabled() const { return common_.enabled; }
    void setEnabled(bool v);
    // The position in the form's tab order. Setting it moves the control there
    // and renumbers the others, so that every control keeps a distinct index.
    int tabIndex() const;
    void setTabIndex(int v);
    bool tabStop() const { return common_.tabStop; }
    void setTabStop(bool v);
    const std::string& tag() const { return common_.tag; }
    void setTag(std::string v) { common_.tag = std::move(v); }
    const std::string& toolTipText() const { return common_.toolTipText; }
    void setToolTipText(std::string v);
    Color foreColor() const { return common_.foreColor; }
    void setForeColor(Color c);
    Color backColor() const { return common_.backColor; }
    void setBackColor(Color c);
    const Font& font() const { return common_.font; }
    void setFont(const Font& f);
    void setFontBold(bool bold);
    void setFontSize(double size);
    void setFontName(std::string name);
    int mousePointer() const { return common_.mousePointer; }
    void setMousePointer(int v);

    // Shown and enabled with every container and the form: what user input needs.
    bool effectivelyVisible() const;
    bool effectivelyEnabled() const;

    // Moves the focus here (LostFocus of the old control, then GotFocus).
    // An error on a hidden or disabled control, or one of a hidden form.
    void setFocus();
    bool hasFocus() const;
    void zOrder(int position = 0);
    void refresh();
    // Stand-in for the window handle: stable for the control's life, 0 while
    // its form is not loaded.
    std::intptr_t hWnd() const;

    // Events every control kind may raise; a kind raises those it has.
    Event<> Click;
    Event<> DblClick;
    Event<> GotFocus;
    Event<> LostFocus;
    Event<std::int16_t&, std::int16_t> KeyDown;                 // KeyCode, Shift
    Event<std::int16_t&> KeyPress;                              // KeyAscii
    Event<std::int16_t&, std::int16_t> KeyUp;                   // KeyCode, Shift
    Event<std::int16_t, std::int16_t, float, float> MouseDown;  // Button, Shift, X, Y
    Event<std::int16_t, std::int16_t, float, float> MouseMove;
    Event<std::int16_t, std::int16_t, float, float> MouseUp;

    // ---- Input: the default actions that user input performs (forms::input).
    // A control of a kind that can hold the focus (a label cannot).
    virtual bool canTakeFocus() const { return false; }
    // Frames and picture boxes hold other controls.
    virtual bool isContainer() const { return false; }
    // A container that shows only some of its controls at a time (a tab
    // control shows the current tab's) answers false for the others.
    virtual bool showsChild(const Control& /*child*/) const { return true; }
    // The action of a mouse click after MouseUp; raises Click by default.
    virtual void userClick(float x, float y);
    // The second click of a double click, after its Click; raises DblClick.
    virtual void userDblClick(float x, float y);
    // The key's own action after KeyDown when nobody zeroed KeyCode (arrows
    // move, Delete deletes). Returns true when the key was used.
    virtual bool keyDownAction(std::int16_t keyCode, std::int16_t shift);
    // The character's action after KeyPress when nobody zeroed KeyAscii.
    virtual void keyPressAction(std::int16_t keyAscii);
    // The press's own action after MouseDown and before MouseUp (a grid moves
    // its cursor, a tree view selects the node).
    virtual void mouseDownAction(std::int16_t /*button*/, std::int16_t /*shift*/, float /*x*/,
                                 float /*y*/) {}
    // A control with its own key routing (a grid with an open editor) handles
    // the whole key here and returns true; the standard stages then do not run.
    // keyAscii is 0 for a key that makes no character, keyCode 0 for a
    // character that comes without a key.
    virtual bool keyInput(std::int16_t /*keyCode*/, std::int16_t /*shift*/,
                          std::int16_t /*keyAscii*/) {
        return false;
    }
    // True when the control uses Enter or Escape itself (a multi-line text
    // box, an open drop-down list), so that the form's default or cancel
    // button does not take it.
    virtual bool wantsKey(std::int16_t /*keyCode*/) const { return false; }

    // ---- Lifecycle, called by the form.
    virtual void saveDesign();
    virtual void restoreDesign();
    virtual void formLoaded() {}
    virtual void formUnloading() {}

  protected:
    // Tells the backend that a property changed; faults when the form was
    // unloaded (no control may be touched after its form unloads).
    void changed(std::string_view property);
    // Faults when the form was unloaded; for setters that do not call changed().
    void checkAlive() const;
    // Hook for subclasses whose own layout depends on the size (a picture box
    // raises Resize, a grid recomputes its visible rows).
    virtual void sizeChanged() {}
    // Hook for kinds that draw with their Font and ForeColor (a picture box).
    virtual void appearanceChanged() {}
    // Hook for kinds whose Enabled means more than input (a timer runs).
    virtual void enabledChanged() {}
    // Text and list boxes start on the window colours instead of the button face.
    void useFieldColors();

  private:
    struct Geometry {
        std::int32_t left = 0, top = 0, width = 0, height = 0;
    };
    struct Common {
        bool visible = true;
        bool enabled = true;
        bool tabStop = true;
        std::string tag;
        std::string toolTipText;
        Color foreColor = kButtonText;
        Color backColor = kButtonFace;
        Font font;
        int mousePointer = 0;
    };
    void setGeometry(const Geometry& g);

    Form& form_;
    Control* container_;
    std::string name_;
    std::int16_t index_;
    Geometry geo_, geoDesign_;
    Common common_, commonDesign_;
};

}  // namespace forms
