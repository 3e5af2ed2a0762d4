#include "platform/forms/Input.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Utf8.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/TextFocus.h"
#include "platform/sys/Help.h"

namespace forms::input {

namespace {

bool activateForInput(Form& f) {
    if (!runtime().acceptsInput(f)) return false;
    if (runtime().activeForm() != &f) runtime().activate(f);
    return runtime().acceptsInput(f);
}

// The user moves the focus: true when the control holds it afterwards (a
// LostFocus handler may have kept it elsewhere).
bool takeFocus(Control& c) {
    if (!c.canTakeFocus()) return true;
    c.form().moveFocus(&c);
    return c.form().activeControl() == &c;
}

// The key that types an ASCII character, or 0 when it has none of its own.
std::int16_t keyCodeOf(char ch, std::int16_t& shift) {
    shift = 0;
    if (ch >= 'a' && ch <= 'z') return static_cast<std::int16_t>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') {
        shift = kShiftMask;
        return ch;
    }
    if (ch >= '0' && ch <= '9') return ch;
    switch (ch) {
        case ' ':
            return kKeySpace;
        case '-':
            return 189;
        case '.':
            return 190;
        case ',':
            return 188;
        case '/':
            return 191;
        default:
            return 0;
    }
}

// The character a key makes, for the keys that make one without a layout.
std::int16_t asciiOfKey(std::int16_t keyCode, std::int16_t shift) {
    if (shift & (kCtrlMask | kAltMask)) return 0;
    if (keyCode == kKeyBack || keyCode == kKeyReturn || keyCode == kKeyEscape ||
        keyCode == kKeySpace)
        return keyCode;
    if (keyCode >= '0' && keyCode <= '9') return keyCode;
    if (keyCode >= 'A' && keyCode <= 'Z')
        return (shift & kShiftMask) ? keyCode : static_cast<std::int16_t>(keyCode - 'A' + 'a');
    if (keyCode >= 96 && keyCode <= 105) return static_cast<std::int16_t>(keyCode - 96 + '0');
    switch (keyCode) {
        case 189:
            return '-';
        case 190:
            return '.';
        case 188:
            return ',';
        case 191:
            return '/';
        default:
            return 0;
    }
}

// A button's caption as the user reads it: without blanks and without the
// "(&C)" of its access key.
std::string plainCaption(std::string text) {
    if (const auto open = text.find("(&"); open != std::string::npos) text.erase(open);
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return rt::Trim(text);
}

Control* buttonCaptioned(const Form& f, std::initializer_list<std::string_view> captions) {
    for (Control* c : f.controls()) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (b == nullptr || !b->effectivelyVisible() || !b->effectivelyEnabled()) continue;
        const std::string plain = plainCaption(b->caption());
        for (std::string_view caption : captions)
            if (plain == caption) return b;
    }
    return nullptr;
}

// What Escape and Return do in a window of its own when no button is marked
// for them and no handler took the key, as a desktop dialog does: Escape
// presses the button that cancels or closes (or closes a modal window as its
// close box does when it has no such button), Return presses a modal
// window's OK. True when the key was used so.
bool closeOrConfirm(Form& f, std::int16_t keyCode) {
    if (f.mdiChild() || f.isMdiParent() || !f.loaded() || !f.visible()) return false;
    if (keyCode == kKeyEscape) {
        if (Control* b = buttonCaptioned(f, {"キャンセル", "ｷｬﾝｾﾙ", "閉じる"})) {
            b->Click();
            return true;
        }
        if (f.isModal() && f.controlBox()) {
            f.unload(kFormControlMenu);
            return true;
        }
        return false;
    }
    if (keyCode == kKeyReturn && f.isModal()) {
        if (Control* b = buttonCaptioned(f, {"OK", "ＯＫ"})) {
            b->Click();
            return true;
        }
    }
    return false;
}

// KeyDown, the key's action, KeyPress and the edit, KeyUp. The form sees each
// stage first under KeyPreview; a stage zeroed stops its later handlers and
// its default action. With implied set, a Return that neither KeyDown nor
// KeyPress took, or an Escape that KeyDown did not take, may confirm or
// close the window instead of going on: a field that moves on with Return
// keeps doing so.
void keyStages(Form& f, Control* c, std::int16_t keyCode, std::int16_t shift, std::int16_t keyAscii,
               bool implied = false) {
    if (c && c->keyInput(keyCode, shift, keyAscii)) return;
    std::int16_t code = keyCode;
    bool untaken = false;
    if (keyCode != 0) {
        if (!c || f.keyPreview()) f.KeyDown(code, shift);
        if (c && code != 0) c->KeyDown(code, shift);
        bool acted = false;
        if (c && code != 0 && f.loaded()) acted = c->keyDownAction(code, shift);
        untaken = implied && code != 0 && !acted && shift == 0;
    }
    if (keyAscii != 0 && f.loaded()) {
        std::int16_t ascii = keyAscii;
        if (!c || f.keyPreview()) f.KeyPress(ascii);
        if (c && ascii != 0) c->KeyPress(ascii);
        // Escape is no character: a field's filter that refuses what is not
        // a figure (or every key, on a box that is only read) refuses it as
        // one, and the window still closes by it as from any other field.
        const bool escape = keyCode == kKeyEscape;
        if (untaken && (ascii != 0 || escape) && f.loaded() && closeOrConfirm(f, keyCode)) return;
        if (c && ascii != 0 && f.loaded()) c->keyPressAction(ascii);
    }
    if (keyCode != 0 && f.loaded()) {
        std::int16_t up = keyCode;
        if (!c || f.keyPreview()) f.KeyUp(up, shift);
        if (c && up != 0 && c->form().loaded()) c->KeyUp(up, shift);
    }
}

}  // namespace

std::int16_t asciiOf(std::string_view utf8Char) {
    if (utf8Char.empty()) return 0;
    const std::string bytes = rt::toCp932(utf8Char);
    if (bytes.size() >= 2 && rt::isLeadByte(static_cast<unsigned char>(bytes[0])))
        return static_cast<std::int16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                         static_cast<unsigned char>(bytes[1]));
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]));
}

std::string charOf(std::int16_t keyAscii) {
    const auto code = static_cast<std::uint16_t>(keyAscii);
    std::string bytes;
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    return rt::fromCp932(bytes);
}

bool focus(Control& c) {
    if (!runtime().acceptsInput(c) || !c.canTakeFocus()) return false;
    if (!activateForInput(c.form())) return false;
    return takeFocus(c);
}

bool mouseDown(Control& c, std::int16_t button, std::int16_t shift, float x, float y) {
    if (!runtime().acceptsInput(c) || !activateForInput(c.form())) return false;
    if (!takeFocus(c)) return true;
    c.MouseDown(button, shift, x, y);
    if (runtime().acceptsInput(c)) c.mouseDownAction(button, shift, x, y);
    return true;
}

bool mouseUp(Control& c, std::int16_t button, std::int16_t shift, float x, float y) {
    if (!runtime().acceptsInput(c)) return false;
    c.MouseUp(button, shift, x, y);
    return true;
}

bool mouseMove(Control& c, std::int16_t button, std::int16_t shift, float x, float y) {
    if (!runtime().acceptsInput(c)) return false;
    c.MouseMove(button, shift, x, y);
    return true;
}

bool click(Control& c, float x, float y, std::int16_t shift) {
    if (!runtime().acceptsInput(c) || !activateForInput(c.form())) return false;
    // A field that keeps the focus in its LostFocus (a refused value) takes
    // the click away from the control that was clicked.
    if (!takeFocus(c)) return true;
    c.MouseDown(kLeftButton, shift, x, y);
    if (!runtime().acceptsInput(c)) return true;
    c.mouseDownAction(kLeftButton, shift, x, y);
    if (!runtime().acceptsInput(c)) return true;
    c.MouseUp(kLeftButton, shift, x, y);
    if (!runtime().acceptsInput(c)) return true;
    c.userClick(x, y);
    return true;
}

bool dblClick(Control& c, float x, float y) {
    if (!click(c, x, y)) return false;
    if (!runtime().acceptsInput(c)) return true;
    c.userDblClick(x, y);
    if (runtime().acceptsInput(c)) c.MouseUp(kLeftButton, 0, x, y);
    return true;
}

bool clickForm(Form& f, float x, float y) {
    if (!activateForInput(f)) return false;
    f.MouseDown(kLeftButton, 0, x, y);
    f.MouseUp(kLeftButton, 0, x, y);
    f.Click();
    return true;
}

namespace {

// The keyword of the help's contents page.
constexpr const char* kHelpContents = "目次";

// A window without a help page of its own is explained on the page of the
// window it belongs to: its owner's, else the view that shows in the main
// window; with none of these, the contents.
std::string helpKeywordFor(const Form& f) {
    for (const Form* w = &f; w != nullptr; w = w->owner())
        if (!w->helpKeyword().empty()) return w->helpKeyword();
    const Form* shown = nullptr;
    for (const Form* w : runtime().forms()) {
        if (!w->loaded() || !w->visible() || !w->mdiChild() || w->helpKeyword().empty()) continue;
        if (shown != nullptr) return kHelpContents;
        shown = w;
    }
    return shown != nullptr ? shown->helpKeyword() : kHelpContents;
}

}  // namespace

bool key(Form& f, std::int16_t keyCode, std::int16_t shift) {
    if (!activateForInput(f)) return false;
    Control* c = f.activeControl();
    if (c && !runtime().acceptsInput(*c)) c = nullptr;
    if (keyCode == kKeyF1 && shift == 0) {
        if (const std::string keyword = helpKeywordFor(f); !keyword.empty()) {
            sys::showHelp(keyword);
            return true;
        }
    }
    if (keyCode == kKeyTab && c) {
        if (Control* next = f.nextTabStop(c, (shift & kShiftMask) != 0)) {
            const TabMove byKey;
            f.moveFocus(next);
        }
        return true;
    }
    if (c && c->wantsKey(keyCode)) {
        keyStages(f, c, keyCode, shift, asciiOfKey(keyCode, shift));
        return true;
    }
    if (keyCode == kKeyReturn && shift == 0 && !(c && c->typeName() == "CommandButton")) {
        if (Control* button = f.defaultButton()) {
            button->Click();
            return true;
        }
    }
    if (keyCode == kKeyEscape && shift == 0) {
        if (Control* button = f.cancelButton()) {
            button->Click();
            return true;
        }
    }
    keyStages(f, c, keyCode, shift, asciiOfKey(keyCode, shift), true);
    return true;
}

bool key(Control& c, std::int16_t keyCode, std::int16_t shift) {
    if (c.form().activeControl() != &c && !focus(c)) return false;
    if (!runtime().acceptsInput(c)) return false;
    return key(c.form(), keyCode, shift);
}

bool type(Control& c, std::string_view text) {
    if (c.form().activeControl() != &c && !focus(c)) return false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = rt::utf8At(text, i).len;
        const std::string_view ch = text.substr(i, n);
        i += n;
        if (!runtime().acceptsInput(c) || c.form().activeControl() != &c) return false;
        std::int16_t shift = 0;
        const std::int16_t keyCode = n == 1 ? keyCodeOf(ch[0], shift) : 0;
        keyStages(c.form(), &c, keyCode, shift, asciiOf(ch));
    }
    return true;
}

bool composeOver(Control& c) {
    if (!runtime().acceptsInput(c) || c.form().activeControl() != &c) return false;
    if (auto* box = dynamic_cast<TextBox*>(&c)) {
        if (box->selLength() > 0 && !box->locked()) box->setSelText("");
    } else if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
        if (combo->style() == 0 && combo->selLength() > 0 && !combo->locked())
            combo->setSelText("");
    }
    return true;
}

bool compositionLeft(Control& c) {
    if (!runtime().acceptsInput(c) || c.form().activeControl() != &c) return false;
    if (auto* combo = dynamic_cast<ComboBox*>(&c)) combo->CompositionLeft();
    return true;
}

bool selectItem(ListControl& list, int index) {
    if (!runtime().acceptsInput(list) || !activateForInput(list.form())) return false;
    if (!takeFocus(list)) return true;
    auto* combo = dynamic_cast<ComboBox*>(&list);
    if (combo) combo->showDropDown(true);
    if (combo)
        combo->pick(index);
    else if (index == list.listIndex())
        list.Click();  // choosing the current item again still reports it
    else
        list.setListIndex(index);
    if (combo && list.form().loaded()) combo->showDropDown(false);
    return true;
}

bool closeBox(Form& f) {
    if (!runtime().acceptsInput(f) || !f.controlBox()) return false;
    f.unload(kFormControlMenu);
    return true;
}

bool activate(Form& f) {
    return activateForInput(f);
}

}  // namespace forms::input
