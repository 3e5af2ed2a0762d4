/*
 * Implements the standard controls, from labels and text boxes to timers and scroll bars. A kind's
 * own properties sit in one struct, which saveDesign() copies and restoreDesign() puts back, after
 * the base class has done the same. Setters store the value and report it before they raise an
 * event, so a handler reads the new state. Typed keys in text fields build a new edit state from
 * the current one; applyEdit() then checks the limits, records the old state for undo and stores
 * the new one. Lists share their selection and type-ahead search through ListControl, and
 * focusArriving() selects a text box's content.
 */
#include "platform/forms/Controls.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/base/Cp932.h"
#include "platform/forms/Form.h"
#include "platform/forms/Input.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/ScopeExit.h"
#include "platform/forms/TextEdit.h"
#include "platform/forms/TextFocus.h"
#include "platform/forms/Utf8.h"

namespace forms {

// ---- Label ----------------------------------------------------------------------

void Label::setCaption(std::string v) {
    // The same caption again raises no Change, yet still faults on an unloaded form. Other setters
    // with an early return do the same.
    if (v == p_.caption) {
        checkAlive();
        return;
    }
    p_.caption = std::move(v);
    changed("Caption");
    // The width is fitted before Change, so a handler that lays out by it reads the new one.
    if (p_.autoSize) fitWidth();
    Change();
}

// Half the font size in points, at 20 twips a point, is size × 10 twips per byte: a longest line
// of 12 bytes at size 9 makes the label 1080 wide.
void Label::fitWidth() {
    // The widest line at the deterministic metric: bytes × size/2 points.
    int widest = 0;
    std::string_view text = p_.caption;
    std::size_t start = 0;
    // The end position itself is allowed, so an empty caption makes one pass and gives width 0.
    // After the last line start is size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // With a CR LF line end the CR is still on the line and must not count as a character's
        // width.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        widest = std::max(widest, rt::lenB(line));
        start = end + 1;
    }
    setWidth(static_cast<std::int32_t>(widest * font().size * 10));
}

void Label::setAlignment(int v) {
    p_.alignment = v;
    changed("Alignment");
}
void Label::setAutoSize(bool v) {
    p_.autoSize = v;
    changed("AutoSize");
    if (v) fitWidth();
}
void Label::setBackStyle(int v) {
    p_.backStyle = v;
    changed("BackStyle");
}
void Label::setBorderStyle(int v) {
    p_.borderStyle = v;
    changed("BorderStyle");
}
void Label::setWordWrap(bool v) {
    p_.wordWrap = v;
    changed("WordWrap");
}
void Label::saveDesign() {
    Control::saveDesign();
    design_ = p_;
}
void Label::restoreDesign() {
    Control::restoreDesign();
    p_ = design_;
}

// ---- TextBox ----------------------------------------------------------------------

TextBox::TextBox(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index) {
    useFieldColors();
}

void TextBox::setText(std::string v) {
    if (v == p_.text) {
        checkAlive();
        return;
    }
    // The remembered states belong to the text being replaced; an undo after this would bring back
    // a text the program has overwritten.
    history_.clear();
    setTextKeepCaret(std::move(v), 0, true);
}

// A figure the program puts into the box the keys are in (tax added to the
// amount, the calculator's result) is selected whole, as the focus arriving
// selects one: the digits typed next replace it instead of landing before
// it. Text a Change handler sets in answer to the user's own edit is left
// to that handler to place the caret in.
void TextBox::setTextKeepCaret(std::string v, int caret, bool byProgram) {
    before_ = std::exchange(p_.text, std::move(v));
    p_.selStart = std::clamp(caret, 0, utf8::length(p_.text));
    p_.selLength = 0;
    if (byProgram && userEdits_ == 0 && hasFocus() && holdsNumber(*this)) {
        p_.selStart = 0;
        p_.selLength = utf8::length(p_.text);
    }
    changed("Text");
    if (byProgram) {
        Change();
        return;
    }
    // A count rather than a flag, because a Change handler can edit the box again and nest these
    // calls. ScopeExit lowers it even when a handler throws; otherwise later program texts would
    // no longer be selected.
    ++userEdits_;
    const ScopeExit done([this] { --userEdits_; });
    Change();
}

void TextBox::setMaxLength(int chars) {
    if (chars < 0) throw Error(kErrInvalidProperty, name() + ".MaxLength < 0");
    p_.maxLength = chars;
    changed("MaxLength");
}

// The byte limit takes the place of the character limit, which is set to 0, meaning none. A
// negative number also means no limit.
void TextBox::setMaxLenB(int bytes) {
    p_.maxLenB = std::max(0, bytes);
    p_.maxLength = 0;
    changed("MaxLength");
}

void TextBox::setPasswordChar(std::string v) {
    p_.passwordChar = std::move(v);
    changed("PasswordChar");
}
void TextBox::setAlignment(int v) {
    p_.alignment = v;
    changed("Alignment");
}
void TextBox::setMultiLine(bool v) {
    p_.multiLine = v;
    changed("MultiLine");
}
void TextBox::setLocked(bool v) {
    p_.locked = v;
    changed("Locked");
}
void TextBox::setImeMode(int v) {
    p_.imeMode = v;
    changed("IMEMode");
}
void TextBox::setGrouped(bool v) {
    p_.grouped = v;
    changed("Grouped");
}

// Clears the selection, so SelStart must be set before SelLength. A start past the end goes to the
// end. It also ends the typing run in the undo history, so that text typed at the new place is not
// joined to the old run.
void TextBox::setSelStart(int v) {
    if (v < 0) throw Error(kErrInvalidProperty, name() + ".SelStart < 0");
    history_.endRun();
    p_.selStart = std::min(v, utf8::length(p_.text));
    p_.selLength = 0;
    changed("Selection");
}

void TextBox::setSelLength(int v) {
    if (v < 0) throw Error(kErrInvalidProperty, name() + ".SelLength < 0");
    // Cut to what follows the start: in a text of 5 characters with SelStart 3, a length of 10
    // becomes 2.
    p_.selLength = std::min(v, utf8::length(p_.text) - p_.selStart);
    changed("Selection");
}

std::string TextBox::selText() const {
    return utf8::mid(p_.text, p_.selStart, p_.selLength);
}

// Text the program inserts is not held to the length limits, but it enters the undo history as a
// typed edit does.
void TextBox::setSelText(const std::string& v) {
    replaceSelection(v, false);
}

// Tests the whole text an edit would give, not just the added part. Five double-byte characters
// count 5 against maxLength but 10 against maxLenB, so they fit a limit of 5 characters and not
// one of 8 bytes. A limit of 0 is skipped.
bool TextBox::fitsLimits(const std::string& candidate) const {
    if (p_.maxLength > 0 && utf8::length(candidate) > p_.maxLength) return false;
    if (p_.maxLenB > 0 && rt::lenB(candidate) > p_.maxLenB) return false;
    return true;
}

// The one way in for edits by key and through SelText. An edit that leaves the text as it was,
// such as a caret move or Delete at the end, only updates the selection and raises no Change.
// Edits that remove text pass checkLimits as false, so a text the program made too long can still
// be shortened.
void TextBox::applyEdit(const edit::State& next, bool checkLimits, bool typing) {
    if (next.text == p_.text) {
        p_.selStart = next.selStart;
        p_.selLength = next.selLength;
        history_.endRun();
        changed("Selection");
        return;
    }
    if (checkLimits && !fitsLimits(next.text)) return;  // refused without Change
    // Must come before the text is stored, because editState() reads the current one.
    history_.remember(editState(), typing);
    setTextKeepCaret(next.text, next.selStart);
}

void TextBox::replaceSelection(const std::string& insert, bool checkLimits, bool typing) {
    applyEdit(edit::replaced(editState(), insert), checkLimits, typing);
}

// Stores the state directly instead of through applyEdit(), which would record the undo itself as
// a new edit. The start is clamped first because the bound for the length depends on it.
void TextBox::restoreEdit(const edit::State& s) {
    before_ = std::exchange(p_.text, s.text);
    const int length = utf8::length(p_.text);
    p_.selStart = std::clamp(s.selStart, 0, length);
    p_.selLength = std::clamp(s.selLength, 0, length - p_.selStart);
    changed("Text");
    ++userEdits_;
    const ScopeExit done([this] { --userEdits_; });
    Change();
}

// The history takes the current state in s and leaves the earlier one there. Locked is tested
// first, so a refused undo does not move the history.
bool TextBox::undo() {
    edit::State s = editState();
    if (p_.locked || !history_.undo(s)) return false;
    restoreEdit(s);
    return true;
}

bool TextBox::redo() {
    edit::State s = editState();
    if (p_.locked || !history_.redo(s)) return false;
    restoreEdit(s);
    return true;
}

// Delete and the undo keys count as used even when the box is locked or nothing is left to undo,
// so they go no further. A caret move changes only the selection in s, and applyEdit() then takes
// its branch for unchanged text; this is why it works in a locked box too.
bool TextBox::keyDownAction(std::int16_t keyCode, std::int16_t shift) {
    if (keyCode == kKeyDelete) {
        if (!p_.locked) applyEdit(edit::deleted(editState()), false);
        return true;
    }
    switch (edit::historyKey(keyCode, shift)) {
        case edit::HistoryKey::Undo:
            undo();
            return true;
        case edit::HistoryKey::Redo:
            redo();
            return true;
        case edit::HistoryKey::None:
            break;
    }
    edit::State s = editState();
    if (!edit::movedCaret(s, keyCode, shift)) return false;
    applyEdit(s, false);
    return true;
}

void TextBox::keyPressAction(std::int16_t keyAscii) {
    // A locked box ignores every character, Backspace and Enter included.
    if (p_.locked) return;
    if (keyAscii == kKeyBack) {
        applyEdit(edit::backspaced(editState()), false);
        return;
    }
    if (keyAscii == kKeyReturn) {
        if (p_.multiLine) replaceSelection("\r\n", true);
        return;
    }
    // The code is a signed 16-bit number, so a double-byte one such as 0x82A0 arrives as -32096.
    // Testing only for less than 32 would drop those characters.
    if (keyAscii > 0 && keyAscii < 32) return;  // other control characters edit nothing
    replaceSelection(input::charOf(keyAscii), true, true);
}

void TextBox::saveDesign() {
    Control::saveDesign();
    design_ = p_;
}
void TextBox::restoreDesign() {
    Control::restoreDesign();
    p_ = design_;
    // Undo must not lead back to text typed before the form was unloaded.
    history_.clear();
}

// ---- ListControl ----------------------------------------------------------------------

void ListControl::checkIndex(int index, bool allowEnd) const {
    // With 3 items the valid indexes are 0 to 2; allowEnd also admits 3, the place where a new
    // item is appended.
    const int limit = listCount() + (allowEnd ? 1 : 0);
    if (index < 0 || index >= limit)
        throw Error(kErrInvalidIndex, name() + ": list index " + std::to_string(index));
}

ListControl::ListControl(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index) {
    useFieldColors();
}

// A negative index appends. items and itemData run in parallel and must grow and shrink at the
// same place, or the numbers would belong to the wrong items. The new item's number starts at 0.
void ListControl::addItem(const std::string& item, int index) {
    if (index < 0) index = listCount();
    checkIndex(index, true);
    p_.items.insert(p_.items.begin() + index, item);
    p_.itemData.insert(p_.itemData.begin() + index, 0);
    p_.newIndex = index;
    if (p_.listIndex >= index) ++p_.listIndex;  // the selection stays on its item
    changed("List");
}

// Removing the selected item leaves nothing selected and raises no Click. Removing one above it
// lowers the index: with item 4 selected, taking out item 1 makes it 3, still the same item.
void ListControl::removeItem(int index) {
    checkIndex(index);
    p_.items.erase(p_.items.begin() + index);
    p_.itemData.erase(p_.itemData.begin() + index);
    p_.newIndex = -1;
    if (p_.listIndex == index) {
        p_.listIndex = -1;
        selectionTextChanged();
    } else if (p_.listIndex > index) {
        --p_.listIndex;
    }
    changed("List");
}

void ListControl::clear() {
    p_.items.clear();
    p_.itemData.clear();
    p_.newIndex = -1;
    p_.topIndex = 0;
    // Noted before the index is reset, since selectionTextChanged() has to run after the reset to
    // see -1. Without a selection it is not called, and a text typed into a combo box stays.
    const bool hadSelection = p_.listIndex != -1;
    p_.listIndex = -1;
    if (hadSelection) selectionTextChanged();
    changed("List");
}

const std::string& ListControl::list(int index) const {
    // Returned by reference, so it has to outlive the call.
    static const std::string kEmpty;
    // Reading past the end gives "" as the original does.
    if (index < 0 || index >= listCount()) return kEmpty;
    return p_.items[static_cast<std::size_t>(index)];
}

void ListControl::setList(int index, const std::string& v) {
    checkIndex(index);
    p_.items[static_cast<std::size_t>(index)] = v;
    // A combo box shows the selected item's text and must take over the new wording.
    if (index == p_.listIndex) selectionTextChanged();
    changed("List");
}

std::int32_t ListControl::itemData(int index) const {
    // Unlike list(), a number read past the end is an error and not an empty value.
    checkIndex(index);
    return p_.itemData[static_cast<std::size_t>(index)];
}

void ListControl::setItemData(int index, std::int32_t v) {
    checkIndex(index);
    p_.itemData[static_cast<std::size_t>(index)] = v;
}

// Choosing from the program raises Click as the user's choice does, also for -1, which clears the
// selection. The shown text is updated before Click, so a handler reads the new item. Setting the
// current index again raises nothing.
void ListControl::setListIndex(int v) {
    if (v < -1 || v >= listCount())
        throw Error(kErrInvalidProperty, name() + ".ListIndex = " + std::to_string(v));
    if (v == p_.listIndex) {
        checkAlive();
        return;
    }
    p_.listIndex = v;
    selectionTextChanged();
    changed("ListIndex");
    Click();
}

// Changes the index only: no range check, no Click and no new text. The caller passes a valid
// index or -1 and sees to the text itself.
void ListControl::selectSilently(int index) {
    if (index == p_.listIndex) return;
    p_.listIndex = index;
    changed("ListIndex");
}

void ListControl::setTopIndex(int v) {
    // In an empty list the upper bound is held at 0, so the result is 0 and never -1.
    p_.topIndex = std::clamp(v, 0, std::max(0, listCount() - 1));
    changed("TopIndex");
}

int ListControl::findItem(const std::string& text) const {
    for (int i = 0; i < listCount(); ++i)
        if (p_.items[static_cast<std::size_t>(i)] == text) return i;
    return -1;
}

// Gives -2 for a key that does not move in a list, because -1 is a possible result: End in an
// empty list gives it. Up with nothing selected gives max(0, -2), the first item.
int ListControl::indexAfterKey(std::int16_t keyCode) const {
    switch (keyCode) {
        case kKeyUp:
            return std::max(0, p_.listIndex - 1);
        case kKeyDown:
            return std::min(listCount() - 1, p_.listIndex + 1);
        case kKeyHome:
            return 0;
        case kKeyEnd:
            return listCount() - 1;
        default:
            return -2;
    }
}

bool ListControl::keyDownAction(std::int16_t keyCode, std::int16_t) {
    const int target = indexAfterKey(keyCode);
    if (target == -2) return false;
    // Home gives 0 in an empty list, which setListIndex() would refuse with an error. The key
    // counts as used all the same.
    if (listCount() > 0 && target != p_.listIndex) setListIndex(target);
    return true;
}

namespace {

// How long after a typed character the next one still adds to the same
// search, as the desktop's lists keep it.
constexpr std::int64_t kTypeAheadMs = 1000;

// Whether the item, past its leading blanks, begins with the prefix (ASCII
// letters in either case).
bool beginsWith(const std::string& item, const std::string& prefix) {
    // An item that is empty or all blanks has no start and matches nothing. The length test keeps
    // the loop below inside the item.
    const std::size_t start = item.find_first_not_of(' ');
    if (start == std::string::npos || item.size() - start < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(item[start + i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        // Case is ignored only when both bytes are ASCII. Bytes of a multi-byte character must be
        // equal, as folding one of them could match a different character.
        if (a != b && !(a < 0x80 && b < 0x80 && std::tolower(a) == std::tolower(b))) return false;
    }
    return true;
}

}  // namespace

// Finds an item by its first characters. With Apple, Banana and Blue and nothing selected, "b"
// selects Banana, and "l" within a second makes "bl" and selects Blue. Typing "b" twice finds no
// "bb" and steps from Banana to Blue instead.
void ListControl::selectTyped(std::int16_t keyAscii) {
    if (keyAscii >= 0 && keyAscii < 32) return;
    const int n = listCount();
    if (n == 0) return;
    const std::string ch = input::charOf(keyAscii);
    const std::int64_t now = runtime().nowMs();
    const bool goesOn = !typed_.empty() && now - typedAt_ < kTypeAheadMs;
    typedAt_ = now;
    typed_ = goesOn ? typed_ + ch : ch;
    const auto find = [&](const std::string& prefix, int from) {
        for (int k = 0; k < n; ++k) {
            // Starts at the given item and wraps round once; -1, for no selection, starts at the
            // top.
            const int i = (std::max(from, 0) + k) % n;
            // Such a list is searched by the item's number written in decimal, not by its text.
            const std::string& text = typedFindsData_
                                          ? std::to_string(p_.itemData[static_cast<std::size_t>(i)])
                                          : p_.items[static_cast<std::size_t>(i)];
            if (beginsWith(text, prefix)) return i;
        }
        return -1;
    };
    // The longer start, from the item already chosen on; else the same
    // character again steps to the next item that begins with it.
    int found = goesOn ? find(typed_, p_.listIndex) : -1;
    if (found < 0) {
        const bool repeated = typed_.find_first_not_of(ch) == std::string::npos;
        // A longer start that nothing matches leaves the selection alone. typed_ keeps it, so
        // further characters go on missing until a second passes without typing.
        if (goesOn && !repeated) return;
        found = find(ch, p_.listIndex + 1);
        // Back to one character, so that a third "b" is again a repeat and steps on.
        if (goesOn) typed_ = ch;
    }
    if (found >= 0 && found != p_.listIndex) setListIndex(found);
}

void ListControl::saveDesign() {
    Control::saveDesign();
    design_ = p_;
}
void ListControl::restoreDesign() {
    Control::restoreDesign();
    p_ = design_;
    // A window loaded anew starts a fresh search: the first character typed
    // does not add to one typed before it was closed.
    typed_.clear();
    typedAt_ = 0;
}

// ---- ComboBox ----------------------------------------------------------------------

void ComboBox::setStyle(int v) {
    c_.style = v;
    changed("Style");
}

// Brings the field in line with the selected item, or empties it when there is none. The index
// must already be updated when this is called.
void ComboBox::selectionTextChanged() {
    // A choice made: the item chosen before is no longer to be put back.
    chosenBefore_ = -2;
    const std::string next = listIndex() >= 0 ? list(listIndex()) : std::string();
    if (next == c_.text) return;
    history_.clear();
    c_.text = next;
    c_.selStart = 0;
    c_.selLength = 0;
    changed("Text");
    // Only the edit field of style 0 reports its changes; a selection made in
    // the list raises Click alone.
}

void ComboBox::setText(std::string v) {
    const int match = findItem(v);
    // A box of style 2 can show only its items, so a text that is none of them is an error. The
    // other styles take any text.
    if (c_.style == 2) {
        if (match < 0) throw Error(kErrInvalidProperty, name() + ".Text: no item \"" + v + "\"");
        if (match == listIndex()) {
            checkAlive();
            return;
        }
        // Selecting by text raises no Click.
        selectSilently(match);
        c_.text = list(match);
        changed("Text");
        return;
    }
    if (v == c_.text) {
        checkAlive();
        return;
    }
    history_.clear();
    c_.text = std::move(v);
    c_.selStart = 0;
    c_.selLength = 0;
    // The list follows the field: an item with exactly this text becomes the selected one,
    // otherwise nothing is selected.
    selectSilently(match);
    changed("Text");
    Change();
}

void ComboBox::setSelStart(int v) {
    history_.endRun();
    c_.selStart = std::clamp(v, 0, utf8::length(c_.text));
    c_.selLength = 0;
    changed("Selection");
}
void ComboBox::setSelLength(int v) {
    c_.selLength = std::clamp(v, 0, utf8::length(c_.text) - c_.selStart);
    changed("Selection");
}
// Applies to later edits; a text already longer is not cut.
void ComboBox::setMaxLenB(int bytes) {
    c_.maxLenB = std::max(0, bytes);
}
void ComboBox::setLocked(bool v) {
    c_.locked = v;
    changed("Locked");
}

ComboBox::ComboBox(Form& form, Control* container, std::string name, std::int16_t index)
    : ListControl(form, container, std::move(name), index) {
    // The open list closes when the focus leaves the box (Tab typed on it,
    // a click elsewhere), before the box's own LostFocus handlers run:
    // left open, it would stay on the screen over the next field and take
    // the keys meant for that field.
    LostFocus.connect([this] { showDropDown(false); });
}

void ComboBox::showDropDown(bool open) {
    if (open == c_.dropped) return;
    c_.dropped = open;
    // Closing counts as giving up the cursor's item. Code that confirms one has to set
    // chosenBefore_ to -2 first, or the earlier choice returns here.
    if (!open) putBackChoice();
    changed("Dropped");
    if (open) DropDown();
}

// The cursor of a pick-only list shows its item in the field, as a choice
// would, but raises no Click.
void ComboBox::moveCursor(int index) {
    if (index < 0 || index == listIndex()) return;
    // Only the first move notes the choice. With item 3 chosen, two Downs show item 5 while
    // chosenBefore_ stays 3, and Escape goes back to 3. The mark for no pending move is -2,
    // because -1 stands for a choice of no item.
    if (chosenBefore_ == -2) chosenBefore_ = listIndex();
    const int before = chosenBefore_;
    selectSilently(index);
    selectionTextChanged();
    // selectionTextChanged() has just reset the mark, which would make the next close keep the
    // cursor's item.
    chosenBefore_ = before;
}

// Clicking the item the cursor already stands on is still a choice. setListIndex() would return
// without a Click there, so it is raised directly.
void ComboBox::pick(int index) {
    chosenBefore_ = -2;
    if (index == listIndex())
        Click();
    else
        setListIndex(index);
}

void ComboBox::putBackChoice() {
    // Nothing to put back unless the cursor moved without a confirmation. Restoring the item
    // raises no Click and, through selectionTextChanged(), clears the mark.
    if (chosenBefore_ == -2) return;
    const int before = chosenBefore_;
    selectSilently(before);
    selectionTextChanged();
}

void ComboBox::userClick(float, float) {
    // A click on the field opens the list; choosing an item is selectItem.
    if (c_.style == 2) showDropDown(!c_.dropped);
}

// The order of the tests decides who gets a key. In the edit field of style 0 the undo, delete and
// caret keys come first, so the list sees only what those leave over. Opening and closing come
// next, and list movement is last.
bool ComboBox::keyDownAction(std::int16_t keyCode, std::int16_t shift) {
    if (c_.locked) return false;
    if (c_.style == 0) {
        if (const auto key = edit::historyKey(keyCode, shift); key != edit::HistoryKey::None)
            return takeBackOrRedo(key);
        if (keyCode == kKeyDelete) {
            applyEdit(edit::deleted(editState()));
            return true;
        }
        edit::State s = editState();
        if (edit::movedCaret(s, keyCode, shift)) {
            applyEdit(s);
            return true;
        }
    }
    if (keyCode == kKeyF4 || (keyCode == kKeyDown && (shift & kAltMask))) {
        showDropDown(!c_.dropped);
        return true;
    }
    // On a closed box Escape is not used here and the method ends with false.
    if (keyCode == kKeyEscape && c_.dropped) {
        showDropDown(false);
        return true;
    }
    // In a pick-only box the first list key just opens the list; the cursor moves from the second
    // on. The choice, and its Click, wait for Enter or pick().
    if (c_.pickOnly && c_.style == 2) {
        const int target = indexAfterKey(keyCode);
        if (target == -2) return false;
        if (!c_.dropped)
            showDropDown(true);
        else if (listCount() > 0)
            moveCursor(target);
        return true;
    }
    return ListControl::keyDownAction(keyCode, shift);
}

void ComboBox::keyPressAction(std::int16_t keyAscii) {
    // Enter on a closed list does nothing here. On an open one Click comes after the list has
    // closed, and also when the cursor never moved.
    if (keyAscii == kKeyReturn) {
        // Enter in the open list confirms the item under the cursor.
        if (c_.dropped) {
            chosenBefore_ = -2;  // the item under the cursor is the choice
            showDropDown(false);
            Click();
        }
        return;
    }
    if (c_.locked) return;
    if (c_.style == 2) {
        // The search selects through setListIndex(), so a hit raises Click at once and is kept
        // when an open list closes.
        selectTyped(keyAscii);
        return;
    }
    if (keyAscii == kKeyBack)
        applyEdit(edit::backspaced(editState()));
    else if (keyAscii < 0 || keyAscii >= 32)
        applyEdit(edit::replaced(editState(), input::charOf(keyAscii)), true);
}

void ComboBox::setSelText(const std::string& v) {
    applyEdit(edit::replaced(editState(), v));
}

void ComboBox::applyEdit(const edit::State& next, bool typing) {
    if (next.text == c_.text) {
        c_.selStart = next.selStart;
        c_.selLength = next.selLength;
        history_.endRun();
        changed("Selection");
        return;
    }
    // An edit that would pass the byte limit is dropped whole, with no entry in the history and no
    // Change.
    if (c_.maxLenB > 0 && rt::lenB(next.text) > c_.maxLenB) return;
    history_.remember(editState(), typing);
    c_.text = next.text;
    c_.selStart = next.selStart;
    c_.selLength = next.selLength;
    // The typed text is the field's own: no list item is selected any more.
    selectSilently(-1);
    changed("Text");
    Change();
}

// Answers true even when there is nothing to take back, so the key does not go on to the list
// keys. The text is stored directly, since applyEdit() would record it as a new edit.
bool ComboBox::takeBackOrRedo(edit::HistoryKey key) {
    edit::State s = editState();
    if (!(key == edit::HistoryKey::Undo ? history_.undo(s) : history_.redo(s))) return true;
    c_.text = std::move(s.text);
    const int length = utf8::length(c_.text);
    c_.selStart = std::clamp(s.selStart, 0, length);
    c_.selLength = std::clamp(s.selLength, 0, length - c_.selStart);
    // As typing does: the text taken back is the field's own.
    selectSilently(-1);
    changed("Text");
    Change();
    return true;
}

void ComboBox::saveDesign() {
    ListControl::saveDesign();
    cDesign_ = c_;
}
void ComboBox::restoreDesign() {
    ListControl::restoreDesign();
    c_ = cDesign_;
    history_.clear();
}

std::string ListBox::text() const {
    return listIndex() >= 0 ? list(listIndex()) : std::string();
}

// ---- ButtonControl, CommandButton ---------------------------------------------------------

void ButtonControl::setCaption(std::string v) {
    b_.caption = std::move(v);
    changed("Caption");
}
void ButtonControl::setStyle(int v) {
    b_.style = v;
    changed("Style");
}
void ButtonControl::setPicture(Picture v) {
    b_.picture = std::move(v);
    changed("Picture");
}
void ButtonControl::saveDesign() {
    Control::saveDesign();
    bDesign_ = b_;
}
void ButtonControl::restoreDesign() {
    Control::restoreDesign();
    b_ = bDesign_;
}

void CommandButton::setDefault(bool v) {
    p_.isDefault = v;
    changed("Default");
}
void CommandButton::setCancel(bool v) {
    p_.isCancel = v;
    changed("Cancel");
}
// Raising Click does not itself check the form, so a press from the program does so first.
void CommandButton::press() {
    checkAlive();
    Click();
}
bool CommandButton::keyDownAction(std::int16_t keyCode, std::int16_t shift) {
    // Space and Enter press the button only without Shift, Ctrl or Alt; with one of them the key
    // is left unused.
    if ((keyCode != kKeySpace && keyCode != kKeyReturn) || shift != 0) return false;
    Click();
    return true;
}
void CommandButton::saveDesign() {
    ButtonControl::saveDesign();
    design_ = p_;
}
void CommandButton::restoreDesign() {
    ButtonControl::restoreDesign();
    p_ = design_;
}

// ---- OptionButton, CheckBox ----------------------------------------------------------------

void OptionButton::setValue(bool v) {
    if (v == p_.value) {
        checkAlive();
        return;
    }
    p_.value = v;
    changed("Value");
    // Switching a button off raises no Click and may leave its group with none set.
    if (!v) return;
    // The group is the option buttons of the same form with the same container, so two frames hold
    // two independent groups. The others are cleared directly and not through setValue(), and
    // before Click, so a handler finds only this one set in its group.
    for (Control* c : form().controls()) {
        auto* other = dynamic_cast<OptionButton*>(c);
        if (other && other != this && other->container() == container() && other->p_.value) {
            other->p_.value = false;
            other->changed("Value");
        }
    }
    Click();
}
// A click on the button already set changes nothing and raises no Click.
void OptionButton::userClick(float, float) {
    setValue(true);
}
void OptionButton::saveDesign() {
    ButtonControl::saveDesign();
    design_ = p_;
}
void OptionButton::restoreDesign() {
    ButtonControl::restoreDesign();
    p_ = design_;
}

// A change made by the program raises Click too, so a handler that sets the box again is called
// again, until the value stays the same.
void CheckBox::setValue(int v) {
    if (v < kUnchecked || v > kGrayed)
        throw Error(kErrInvalidProperty, name() + ".Value = " + std::to_string(v));
    if (v == p_.value) {
        checkAlive();
        return;
    }
    p_.value = v;
    changed("Value");
    Click();
}
void CheckBox::setCaption(std::string v) {
    p_.caption = std::move(v);
    changed("Caption");
}
void CheckBox::userClick(float, float) {
    // A grayed box becomes checked: only the checked state goes to unchecked.
    setValue(p_.value == kChecked ? kUnchecked : kChecked);
}
bool CheckBox::keyDownAction(std::int16_t keyCode, std::int16_t shift) {
    if (keyCode != kKeySpace || shift != 0) return false;
    // Space takes the same path as the mouse. The position is not used, so 0, 0 will do.
    userClick(0, 0);
    return true;
}
void CheckBox::saveDesign() {
    Control::saveDesign();
    design_ = p_;
}
void CheckBox::restoreDesign() {
    Control::restoreDesign();
    p_ = design_;
}

// ---- Frame, Image, PenControl, Shape, Line -----------------------------------------------------
// -------------------------------------------------------------

void Frame::setCaption(std::string v) {
    p_.caption = std::move(v);
    changed("Caption");
}
void Frame::setBorderStyle(int v) {
    p_.borderStyle = v;
    changed("BorderStyle");
}
void Frame::saveDesign() {
    Control::saveDesign();
    design_ = p_;
}
void Frame::restoreDesign() {
    Control::restoreDesign();
    p_ = design_;
}

void Image::setPicture(Picture v) {
    p_.picture = std::move(v);
    changed("Picture");
}
void Image::setStretch(bool v) {
    p_.stretch = v;
    changed("Stretch");
}
void Image::saveDesign() {
    Control::saveDesign();
    design_ = p_;
}
void Image::restoreDesign() {
    Control::restoreDesign();
    p_ = design_;
}

void PenControl::setBorderColor(Color v) {
    pen_.borderColor = v;
    changed("BorderColor");
}
void PenControl::setBorderWidth(int v) {
    pen_.borderWidth = v;
    changed("BorderWidth");
}
void PenControl::setBorderStyle(int v) {
    pen_.borderStyle = v;
    changed("BorderStyle");
}
// Saves the pen that Shape and Line have in common; their overrides call this first and then save
// their own struct.
void PenControl::saveDesign() {
    Control::saveDesign();
    penDesign_ = pen_;
}
void PenControl::restoreDesign() {
    Control::restoreDesign();
    pen_ = penDesign_;
}

void Shape::setShape(int v) {
    p_.shape = v;
    changed("Shape");
}
void Shape::setFillColor(Color v) {
    p_.fillColor = v;
    changed("FillColor");
}
void Shape::setFillStyle(int v) {
    p_.fillStyle = v;
    changed("FillStyle");
}
void Shape::saveDesign() {
    PenControl::saveDesign();
    design_ = p_;
}
void Shape::restoreDesign() {
    PenControl::restoreDesign();
    p_ = design_;
}

void Line::setX1(std::int32_t v) {
    setPoints(v, p_.y1, p_.x2, p_.y2);
}
void Line::setY1(std::int32_t v) {
    setPoints(p_.x1, v, p_.x2, p_.y2);
}
void Line::setX2(std::int32_t v) {
    setPoints(p_.x1, p_.y1, v, p_.y2);
}
void Line::setY2(std::int32_t v) {
    setPoints(p_.x1, p_.y1, p_.x2, v);
}
// The four setters above end here too. Moving both ends in one call sends one report, so the
// backend is not told of a line that has moved only halfway.
void Line::setPoints(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    p_.x1 = x1;
    p_.y1 = y1;
    p_.x2 = x2;
    p_.y2 = y2;
    changed("Points");
}
void Line::saveDesign() {
    PenControl::saveDesign();
    design_ = p_;
}
void Line::restoreDesign() {
    PenControl::restoreDesign();
    p_ = design_;
}

// ---- Timer ----------------------------------------------------------------------

Timer::Timer(Form& form, std::string name, std::int16_t index)
    : Control(form, nullptr, std::move(name), index) {
    // A timer takes no keys, so Tab must pass it by.
    setTabStop(false);
    runtime().registerTimer(*this);
}

Timer::~Timer() {
    // The runtime keeps a reference to the timer and must drop it before the object is gone.
    runtime().unregisterTimer(*this);
}

bool Timer::running() const {
    // dueAt_ holds the time of the next tick, and -1 means stopped.
    return dueAt_ >= 0 && enabled() && p_.interval > 0 && form().loaded();
}

// Begins a whole new wait: at 5000 ms with an interval of 200 the tick is due at 5200. It ends
// with dueAt_ at -1 when the timer is disabled, has interval 0 or sits on a form not yet loaded;
// formLoaded() calls it again to start those set up in the constructor.
void Timer::restart() {
    dueAt_ =
        (enabled() && p_.interval > 0 && form().loaded()) ? runtime().nowMs() + p_.interval : -1;
    runtime().timersChanged();
}

void Timer::setInterval(int ms) {
    if (ms < 0) throw Error(kErrInvalidProperty, name() + ".Interval < 0");
    p_.interval = ms;
    checkAlive();
    restart();
}

void Timer::enabledChanged() {
    restart();
}

void Timer::formLoaded() {
    restart();
}

void Timer::formUnloading() {
    dueAt_ = -1;
    runtime().timersChanged();
}

void Timer::fire() {
    // Set before Tick, so that a handler which disables the timer or changes the interval has the
    // last word. The wait counts from now and not from the time it was due, so ticks missed while
    // the program was busy are not made up.
    dueAt_ = runtime().nowMs() + p_.interval;
    Tick();
}

void Timer::saveDesign() {
    Control::saveDesign();
    design_ = p_;
}
void Timer::restoreDesign() {
    Control::restoreDesign();
    p_ = design_;
    // Control::restoreDesign() puts Enabled back without calling enabledChanged(), so the timer is
    // stopped here and waits for the next load.
    dueAt_ = -1;
}

// ---- VScrollBar ----------------------------------------------------------------------

int VScrollBar::clamp(int v) const {
    // Min may be larger than Max, as in a bar from 100 down to 0, while std::clamp needs its
    // bounds in order.
    return std::clamp(v, std::min(p_.min, p_.max), std::max(p_.min, p_.max));
}

void VScrollBar::setMin(int v) {
    p_.min = v;
    // A value outside the new range is moved to its nearest end without a Change event.
    p_.value = clamp(p_.value);
    changed("Range");
}
void VScrollBar::setMax(int v) {
    p_.max = v;
    p_.value = clamp(p_.value);
    changed("Range");
}
void VScrollBar::setValue(int v) {
    // The program may not set a value out of range; step() clamps first and so never gets this
    // error.
    if (v != clamp(v)) throw Error(kErrInvalidProperty, name() + ".Value = " + std::to_string(v));
    if (v == p_.value) {
        checkAlive();
        return;
    }
    p_.value = v;
    changed("Value");
    Change();
}
void VScrollBar::setSmallChange(int v) {
    p_.smallChange = v;
}
void VScrollBar::setLargeChange(int v) {
    p_.largeChange = v;
}

// Direction +1 goes towards Max whichever way the range runs: from 10 to 0 at value 5 with a small
// change of 1, it gives 4. At the end of the range the clamped value is the old one and no Change
// is raised.
void VScrollBar::step(int direction, bool large) {
    const int sign = p_.max >= p_.min ? 1 : -1;
    const int amount = large ? p_.largeChange : p_.smallChange;
    setValue(clamp(p_.value + direction * sign * amount));
}

bool VScrollBar::keyDownAction(std::int16_t keyCode, std::int16_t) {
    switch (keyCode) {
        case kKeyUp:
            step(-1);
            return true;
        case kKeyDown:
            step(+1);
            return true;
        case kKeyPageUp:
            step(-1, true);
            return true;
        case kKeyPageDown:
            step(+1, true);
            return true;
        default:
            return false;
    }
}

void VScrollBar::saveDesign() {
    Control::saveDesign();
    design_ = p_;
}
void VScrollBar::restoreDesign() {
    Control::restoreDesign();
    p_ = design_;
}

namespace {
// The number of TabMove objects alive, which focusArriving() reads to tell a Tab from other ways
// in. As a count it also holds when one move starts inside another.
int tabMoves = 0;
}  // namespace

TabMove::TabMove() {
    ++tabMoves;
}
TabMove::~TabMove() {
    --tabMoves;
}

// Accepts digits with commas, points, minus signs and blanks, and asks for at least one digit:
// "1,200" and "-3.5" hold a number, while "", "-" and "12a" do not. The order of the characters is
// not checked.
bool holdsNumber(const TextBox& box) {
    if (box.multiLine()) return false;
    bool digit = false;
    for (const char ch : box.text()) {
        if (ch >= '0' && ch <= '9')
            digit = true;
        else if (ch != ',' && ch != '.' && ch != '-' && ch != ' ')
            return false;
    }
    return digit;
}

// A box entered with Tab, or one holding a figure, has its text chosen as the
// desktop's edit fields do on a tab-in: typing then replaces it instead of
// landing before a "0". A GotFocus handler that places the caret still can.
void focusArriving(Control& c) {
    auto* box = dynamic_cast<TextBox*>(&c);
    if (box == nullptr || box->multiLine() || !(tabMoves > 0 || holdsNumber(*box))) return;
    // The start goes first, because setting it clears the selection.
    box->setSelStart(0);
    box->setSelLength(utf8::length(box->text()));
}

}  // namespace forms
