#pragma once
// The standard controls. Each keeps its properties in a struct that the form
// saves at its first load and restores when it unloads (see Control.h).
// Sets made by code raise their events even on hidden or disabled controls;
// Enabled only blocks user input.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/TextEdit.h"

namespace forms {

// Alignment of a label's or a text box's text.
enum Alignment : int { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

class Label : public Control {
  public:
    using Control::Control;
    std::string_view typeName() const override { return "Label"; }

    const std::string& caption() const { return p_.caption; }
    // Raises Change when the caption differs; with AutoSize the width follows.
    void setCaption(std::string v);
    int alignment() const { return p_.alignment; }
    void setAlignment(int v);
    bool autoSize() const { return p_.autoSize; }
    void setAutoSize(bool v);
    int backStyle() const { return p_.backStyle; }  // 0 transparent, 1 opaque
    void setBackStyle(int v);
    int borderStyle() const { return p_.borderStyle; }
    void setBorderStyle(int v);
    bool wordWrap() const { return p_.wordWrap; }
    void setWordWrap(bool v);

    Event<> Change;

    void saveDesign() override;
    void restoreDesign() override;

  private:
    void fitWidth();
    struct Props {
        std::string caption;
        int alignment = kAlignLeft;
        bool autoSize = false;
        int backStyle = 1;
        int borderStyle = 0;
        bool wordWrap = false;
    } p_, design_;
};

// Text input. Positions and lengths count characters. MaxLength limits the
// characters; setMaxLenB limits the code page 932 bytes instead. Both refuse a
// typed character that would pass the limit (after KeyPress, without Change);
// text set by code is never cut.
class TextBox : public Control {
  public:
    TextBox(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    TextBox(Form& form, std::string name, std::int16_t index = kNoIndex)
        : TextBox(form, nullptr, std::move(name), index) {}
    std::string_view typeName() const override { return "TextBox"; }

    const std::string& text() const { return p_.text; }
    // The text before the latest change, so that a Change handler can refuse
    // what the change brought.
    const std::string& textBefore() const { return before_; }
    // Raises Change only when the text differs; the caret goes to the start.
    void setText(std::string v);
    int maxLength() const { return p_.maxLength; }
    void setMaxLength(int chars);
    int maxLenB() const { return p_.maxLenB; }
    // A byte limit replaces the character limit (MaxLength becomes 0); 0 removes it.
    void setMaxLenB(int bytes);
    const std::string& passwordChar() const { return p_.passwordChar; }
    void setPasswordChar(std::string v);
    int alignment() const { return p_.alignment; }
    void setAlignment(int v);
    bool multiLine() const { return p_.multiLine; }
    void setMultiLine(bool v);
    bool locked() const { return p_.locked; }
    void setLocked(bool v);
    int selStart() const { return p_.selStart; }
    void setSelStart(int v);
    int selLength() const { return p_.selLength; }
    void setSelLength(int v);
    std::string selText() const;
    // Replaces the selection as typing would, ignoring the limits; raises Change.
    void setSelText(const std::string& v);
    int imeMode() const { return p_.imeMode; }
    void setImeMode(int v);
    // A box of amounts: a whole number is shown with thousands separators
    // while the focus is elsewhere and as the plain digits while it is typed
    // into; the text itself always holds the plain digits.
    bool grouped() const { return p_.grouped; }
    void setGrouped(bool v);
    // The user's edits, taken back and done again (Ctrl+Z, Ctrl+Y and the
    // field's menu). Text set by the program starts a new history.
    bool canUndo() const { return !p_.locked && history_.canUndo(); }
    bool canRedo() const { return !p_.locked && history_.canRedo(); }
    bool undo();
    bool redo();

    Event<> Change;

    bool canTakeFocus() const override { return true; }
    bool keyDownAction(std::int16_t keyCode, std::int16_t shift) override;
    void keyPressAction(std::int16_t keyAscii) override;
    bool wantsKey(std::int16_t keyCode) const override {
        return keyCode == kKeyReturn && p_.multiLine;
    }
    void saveDesign() override;
    void restoreDesign() override;

  private:
    std::string before_;
    bool fitsLimits(const std::string& candidate) const;
    edit::State editState() const { return {p_.text, p_.selStart, p_.selLength}; }
    void applyEdit(const edit::State& next, bool checkLimits, bool typing = false);
    void replaceSelection(const std::string& insert, bool checkLimits, bool typing = false);
    void setTextKeepCaret(std::string v, int caret, bool byProgram = false);
    void restoreEdit(const edit::State& s);
    edit::History history_;
    // Change handlers running for the user's own edits.
    int userEdits_ = 0;
    struct Props {
        std::string text;
        int maxLength = 0;
        int maxLenB = 0;
        std::string passwordChar;
        int alignment = kAlignLeft;
        bool multiLine = false;
        bool locked = false;
        int selStart = 0;
        int selLength = 0;
        int imeMode = 0;
        bool grouped = false;
    } p_, design_;
};

// The list of a combo box or list box. AddItem, RemoveItem and Clear raise
// nothing; setting ListIndex raises Click only on a change (-1 clears).
class ListControl : public Control {
  public:
    ListControl(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    ListControl(Form& form, std::string name, std::int16_t index = kNoIndex)
        : ListControl(form, nullptr, std::move(name), index) {}

    void addItem(const std::string& item, int index = -1);
    void removeItem(int index);
    void clear();
    int listCount() const { return static_cast<int>(p_.items.size()); }
    const std::string& list(int index) const;
    void setList(int index, const std::string& v);
    std::int32_t itemData(int index) const;
    void setItemData(int index, std::int32_t v);
    int newIndex() const { return p_.newIndex; }
    int listIndex() const { return p_.listIndex; }
    void setListIndex(int v);
    int topIndex() const { return p_.topIndex; }
    void setTopIndex(int v);
    // The item equal to text, or -1.
    int findItem(const std::string& text) const;
    // Characters typed on the list are looked for in the items' ItemData
    // written in figures instead of in their text: a list of dates, whose
    // items all begin with the year, finds a typed day by the day number
    // each item keeps there.
    void setTypedFindsItemData(bool v) { typedFindsData_ = v; }

    bool canTakeFocus() const override { return true; }
    bool keyDownAction(std::int16_t keyCode, std::int16_t shift) override;
    void saveDesign() override;
    void restoreDesign() override;

  protected:
    // The text shown for the selection changed (a combo box mirrors it).
    virtual void selectionTextChanged() {}
    // Moves the selection without Click and without touching the text.
    void selectSilently(int index);
    void checkIndex(int index, bool allowEnd = false) const;
    // A character typed on the list selects the next item that begins with
    // it; characters typed in quick succession spell the start of one item.
    void selectTyped(std::int16_t keyAscii);
    // The item a moving key (arrows, Home, End) leads to, or -2 for any
    // other key.
    int indexAfterKey(std::int16_t keyCode) const;

  private:
    struct Props {
        std::vector<std::string> items;
        std::vector<std::int32_t> itemData;
        int listIndex = -1;
        int newIndex = -1;
        int topIndex = 0;
    } p_, design_;
    std::string typed_;
    std::int64_t typedAt_ = 0;
    bool typedFindsData_ = false;
};

// Style 0: a text field with a list; style 2: a drop-down list.
class ComboBox : public ListControl {
  public:
    ComboBox(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    ComboBox(Form& form, std::string name, std::int16_t index = kNoIndex)
        : ComboBox(form, nullptr, std::move(name), index) {}
    std::string_view typeName() const override { return "ComboBox"; }

    int style() const { return c_.style; }
    void setStyle(int v);
    const std::string& text() const { return c_.text; }
    // Style 2: selects the equal item without Click; an error when none is.
    // Style 0: sets the text (Change when it differs) and selects the equal
    // item, or none, without Click.
    void setText(std::string v);
    int selStart() const { return c_.selStart; }
    void setSelStart(int v);
    int selLength() const { return c_.selLength; }
    void setSelLength(int v);
    // The selected text replaced in the field, as the user's edit (Change).
    void setSelText(const std::string& v);
    int maxLenB() const { return c_.maxLenB; }
    void setMaxLenB(int bytes);
    bool dropped() const { return c_.dropped; }
    // Opens (raising DropDown) or closes the list.
    void showDropDown(bool open = true);
    bool locked() const { return c_.locked; }
    void setLocked(bool v);
    // For a list whose choice sets off something heavy (another ledger
    // opened): the arrow keys on the closed box open its list instead of
    // choosing, in the open list they move its cursor only, and Return or a
    // click on an item chooses; Escape, or leaving the box, keeps the item
    // chosen before. Style 2 only.
    bool pickOnly() const { return c_.pickOnly; }
    void setPickOnly(bool v) { c_.pickOnly = v; }
    // The user picks an item: it becomes the choice, with Click also when it
    // was chosen already.
    void pick(int index);

    Event<> Change;
    Event<> DropDown;
    // The user left the field while the input method was composing in it (a
    // press elsewhere, the window closed): what the composition showed has
    // been typed into the field, and the field is left as the user leaves
    // a text box, with the text it shows.
    Event<> CompositionLeft;

    void userClick(float x, float y) override;
    bool keyDownAction(std::int16_t keyCode, std::int16_t shift) override;
    void keyPressAction(std::int16_t keyAscii) override;
    bool wantsKey(std::int16_t keyCode) const override {
        return c_.dropped && (keyCode == kKeyReturn || keyCode == kKeyEscape);
    }
    void saveDesign() override;
    void restoreDesign() override;

  protected:
    void selectionTextChanged() override;

  private:
    edit::State editState() const { return {c_.text, c_.selStart, c_.selLength}; }
    void applyEdit(const edit::State& next, bool typing = false);
    // Ctrl+Z and Ctrl+Y in the field, as in a text box.
    bool takeBackOrRedo(edit::HistoryKey key);
    void moveCursor(int index);
    void putBackChoice();
    struct Props {
        int style = 0;
        std::string text;
        int selStart = 0;
        int selLength = 0;
        int maxLenB = 0;
        bool dropped = false;
        bool locked = false;
        bool pickOnly = false;
    } c_, cDesign_;
    // The item chosen before the cursor of a pick-only list moved; -2 while
    // the cursor stands on the chosen item.
    int chosenBefore_ = -2;
    edit::History history_;
};

class ListBox : public ListControl {
  public:
    using ListControl::ListControl;
    std::string_view typeName() const override { return "ListBox"; }
    // The selected item's text, "" with none.
    std::string text() const;
    void userClick(float, float) override {}
    void keyPressAction(std::int16_t keyAscii) override { selectTyped(keyAscii); }
};

// What command and option buttons share: a caption, and with the graphical
// style a picture on the button face.
class ButtonControl : public Control {
  public:
    using Control::Control;

    const std::string& caption() const { return b_.caption; }
    void setCaption(std::string v);
    int style() const { return b_.style; }  // 0 standard, 1 graphical
    void setStyle(int v);
    const Picture& picture() const { return b_.picture; }
    void setPicture(Picture v);

    bool canTakeFocus() const override { return true; }
    void saveDesign() override;
    void restoreDesign() override;

  private:
    struct Props {
        std::string caption;
        int style = 0;
        Picture picture;
    } b_, bDesign_;
};

class CommandButton : public ButtonControl {
  public:
    using ButtonControl::ButtonControl;
    std::string_view typeName() const override { return "CommandButton"; }

    bool isDefault() const { return p_.isDefault; }
    void setDefault(bool v);
    bool isCancel() const { return p_.isCancel; }
    void setCancel(bool v);
    // Value = True from code presses the button: raises Click.
    void press();

    // Enter or Space on the focused button presses it in the key-down stage,
    // so a form that zeroes KeyCode under KeyPreview keeps the button unpressed.
    bool keyDownAction(std::int16_t keyCode, std::int16_t shift) override;
    void saveDesign() override;
    void restoreDesign() override;

  private:
    struct Props {
        bool isDefault = false;
        bool isCancel = false;
    } p_, design_;
};

class OptionButton : public ButtonControl {
  public:
    using ButtonControl::ButtonControl;
    std::string_view typeName() const override { return "OptionButton"; }

    bool value() const { return p_.value; }
    // True raises Click only when it was false, and clears the other option
    // buttons of the same container without events.
    void setValue(bool v);

    void userClick(float x, float y) override;
    void saveDesign() override;
    void restoreDesign() override;

  private:
    struct Props {
        bool value = false;
    } p_, design_;
};

enum CheckValue : int { kUnchecked = 0, kChecked = 1, kGrayed = 2 };

class CheckBox : public Control {
  public:
    using Control::Control;
    std::string_view typeName() const override { return "CheckBox"; }

    int value() const { return p_.value; }
    // Raises Click when the value changes.
    void setValue(int v);
    const std::string& caption() const { return p_.caption; }
    void setCaption(std::string v);

    bool canTakeFocus() const override { return true; }
    void userClick(float x, float y) override;
    // Space toggles, in the key-down stage.
    bool keyDownAction(std::int16_t keyCode, std::int16_t shift) override;
    void saveDesign() override;
    void restoreDesign() override;

  private:
    struct Props {
        int value = kUnchecked;
        std::string caption;
    } p_, design_;
};

// A container: when disabled its controls take no input, though their own
// Enabled stays as it was.
class Frame : public Control {
  public:
    using Control::Control;
    std::string_view typeName() const override { return "Frame"; }
    const std::string& caption() const { return p_.caption; }
    void setCaption(std::string v);
    int borderStyle() const { return p_.borderStyle; }
    void setBorderStyle(int v);
    bool isContainer() const override { return true; }
    void saveDesign() override;
    void restoreDesign() override;

  private:
    struct Props {
        std::string caption;
        int borderStyle = 1;
    } p_, design_;
};

class Image : public Control {
  public:
    using Control::Control;
    std::string_view typeName() const override { return "Image"; }
    const Picture& picture() const { return p_.picture; }
    void setPicture(Picture v);
    bool stretch() const { return p_.stretch; }
    void setStretch(bool v);
    void saveDesign() override;
    void restoreDesign() override;

  private:
    struct Props {
        Picture picture;
        bool stretch = false;
    } p_, design_;
};

// What shapes and lines share: the pen they are drawn with.
class PenControl : public Control {
  public:
    using Control::Control;

    Color borderColor() const { return pen_.borderColor; }
    void setBorderColor(Color v);
    int borderWidth() const { return pen_.borderWidth; }
    void setBorderWidth(int v);
    int borderStyle() const { return pen_.borderStyle; }
    void setBorderStyle(int v);

    void saveDesign() override;
    void restoreDesign() override;

  private:
    struct Props {
        Color borderColor = kWindowText;
        int borderWidth = 1;
        int borderStyle = 1;
    } pen_, penDesign_;
};

class Shape : public PenControl {
  public:
    using PenControl::PenControl;
    std::string_view typeName() const override { return "Shape"; }
    int shape() const { return p_.shape; }  // 0 rectangle, 1 square, 2 oval, 3 circle, 4-5 rounded
    void setShape(int v);
    Color fillColor() const { return p_.fillColor; }
    void setFillColor(Color v);
    int fillStyle() const { return p_.fillStyle; }
    void setFillStyle(int v);
    void saveDesign() override;
    void restoreDesign() override;

  private:
    struct Props {
        int shape = 0;
        Color fillColor = 0;
        int fillStyle = 1;
    } p_, design_;
};

// A line from (X1, Y1) to (X2, Y2) in the container's twips.
class Line : public PenControl {
  public:
    using PenControl::PenControl;
    std::string_view typeName() const override { return "Line"; }
    std::int32_t x1() const { return p_.x1; }
    std::int32_t y1() const { return p_.y1; }
    std::int32_t x2() const { return p_.x2; }
    std::int32_t y2() const { return p_.y2; }
    void setX1(std::int32_t v);
    void setY1(std::int32_t v);
    void setX2(std::int32_t v);
    void setY2(std::int32_t v);
    void setPoints(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void saveDesign() override;
    void restoreDesign() override;

  private:
    struct Props {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    } p_, design_;
};

// Fires Timer every Interval ms of the runtime's clock while it is enabled,
// its Interval is above 0 and its form is loaded. Only the message loop fires
// it (idle time, DoEvents, a modal loop). Setting Interval, or Enabled to true,
// starts a new period.
class Timer : public Control {
  public:
    Timer(Form& form, std::string name, std::int16_t index = kNoIndex);
    ~Timer() override;
    std::string_view typeName() const override { return "Timer"; }

    int interval() const { return p_.interval; }
    void setInterval(int ms);
    // Enabled of a timer starts and stops it (the base class's Enabled).
    bool running() const;
    std::int64_t dueAt() const { return dueAt_; }

    Event<> Tick;  // the Timer event

    void formLoaded() override;
    void formUnloading() override;
    void saveDesign() override;
    void restoreDesign() override;
    // Called by the runtime when the timer is due.
    void fire();

  protected:
    void enabledChanged() override;

  private:
    void restart();
    struct Props {
        int interval = 0;
    } p_, design_;
    std::int64_t dueAt_ = -1;
};

// Vertical scroll bar. Min may be greater than Max (the value then grows
// upwards); Value is kept between them.
class VScrollBar : public Control {
  public:
    using Control::Control;
    std::string_view typeName() const override { return "VScrollBar"; }
    int min() const { return p_.min; }
    void setMin(int v);
    int max() const { return p_.max; }
    void setMax(int v);
    int value() const { return p_.value; }
    // Raises Change when the value changes; outside Min..Max is an error.
    void setValue(int v);
    int smallChange() const { return p_.smallChange; }
    void setSmallChange(int v);
    int largeChange() const { return p_.largeChange; }
    void setLargeChange(int v);

    Event<> Change;
    Event<> Scroll;

    bool canTakeFocus() const override { return true; }
    bool keyDownAction(std::int16_t keyCode, std::int16_t shift) override;
    // Steps as the arrow buttons do: +1 towards Max, -1 towards Min.
    void step(int direction, bool large = false);
    void saveDesign() override;
    void restoreDesign() override;

  private:
    int clamp(int v) const;
    struct Props {
        int min = 0;
        int max = 32767;
        int value = 0;
        int smallChange = 1;
        int largeChange = 1;
    } p_, design_;
};

}  // namespace forms
