/*
 * Runs a pop-up calculator whose display text is the working entry: digit keys edit the string,
 * while operator, percent and tax keys parse it and write a result back. The buttons, the window's
 * own keyboard events and keys passed on by an opener share the same handlers. mInputKind,
 * mOperandCount, mLeftHeld and mPendingOp together decide whether the next key extends the entry,
 * starts a new one or closes an operation. The finished amount leaves through gBaseNotify and has
 * to be sent before the state is reset, because the reset clears the display.
 */
#include "shell/frmNumpad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basModalShow.h"
#include "shell/frmMain.h"

namespace shell {

namespace {

constexpr const char* kSection = "電卓";
constexpr const char* kSource = "Numpad_frm";
constexpr int kDisplayMax = 10;  // characters of a whole-number entry, point included
// Nine digits and the closing point make ten characters, the same limit as kDisplayMax.
constexpr double kTaxCap = 999999999;

enum TaxKey { kZeikomi = 1, kZeibetu = 2, kZei = 3 };

// The display shows ten characters at most, so a result keeps ten
// significant digits; more would only show the binary noise of the division.
double toShownDigits(double value) {
    if (value == 0 || !std::isfinite(value)) return value;
    char text[32];
    // One digit before the point and nine after it make ten: 1234.567890123 comes back as
    // 1234.56789.
    std::snprintf(text, sizeof text, "%.9e", value);
    return std::strtod(text, nullptr);
}

// 10 ÷ 3 is first cut to 3.333333333 and then, with eight decimals at most, to 3.33333333, which
// fills the ten characters.
std::string resultText(double value) {
    return rt::Format(toShownDigits(value), "0.########");
}

// A whole number rounded half up on the fraction (cut toward zero), capped
// above: the rule of the two tax keys that compute their own amount.
double wholeTaxAmount(double x) {
    // 981.82 is cut to 981 with 0.82 left over and becomes 982. A negative x leaves a fraction of
    // 0 or less, so -981.82 becomes -981.
    const double whole = rt::Fix(x);
    double result = (x - whole >= 0.5) ? whole + 1 : whole;
    if (result >= kTaxCap) result = kTaxCap;
    return result;
}

}  // namespace

frmNumpad::frmNumpad() : Form("frmNumpad") {
    setCaption("電卓");
    setBorderStyle(3);
    setClientSize(2295, 2925);
    setBackColor(0x0080FFFF);  // RGB(255, 255, 128)
    // The window sees a key before the focused button does, so typing works wherever the focus is.
    setKeyPreview(true);
    layout();
    connectEvents();
}

void frmNumpad::layout() {
    const forms::Font bold{"ＭＳ ゴシック", 9.75, true};
    const forms::Font normal{"ＭＳ ゴシック", 9.75, false};
    auto place = [](forms::CommandButton& b, const char* caption, const forms::Font& font, int left,
                    int top, int width, int height) {
        b.setCaption(caption);
        b.setFont(font);
        b.move(left, top, width, height);
    };
    place(Command1, "税込", bold, 135, 45, 615, 255);
    place(Command2, "税別", bold, 855, 45, 615, 255);
    place(Command3, "税", bold, 1575, 45, 615, 255);
    Readout.setCaption("0.");
    Readout.setFont(bold);
    Readout.setBackColor(0x00FFFFFF);
    Readout.setBorderStyle(1);
    Readout.setAlignment(forms::kAlignRight);
    Readout.move(360, 360, 1575, 330);

    constexpr int kCols[] = {135, 540, 960, 1380, 1800};
    constexpr int kRows[] = {780, 1200, 1620, 2070, 2475};
    // Digits 1-9 sit in three rows, 7 8 9 on top.
    for (int i = 1; i <= 9; ++i) {
        // Integer division counts the rows from the bottom up: 7 gives 2 - 6 / 3 = 0, the top row,
        // and 1 gives row 2.
        const int row = 2 - (i - 1) / 3;
        place(number.add(static_cast<std::int16_t>(i)), std::to_string(i).c_str(), bold,
              kCols[(i - 1) % 3], kRows[row], 375, 360);
    }
    place(number.add(0), "0", bold, kCols[0], kRows[3], 375, 360);
    // Indexes 0 to 9 equal their digit, which Form_KeyPress uses to find the key; 20 and 21 lie
    // above 9 so that appendDigits can tell the multi-zero keys apart.
    place(number.add(20), "00", bold, kCols[1], kRows[3], 555, 360);
    place(number.add(21), "000", bold, 1140, kRows[3], 600, 360);

    // These captions double as operator codes: Operator_Click stores them in mPendingOp,
    // runPendingOperation compares them with literals and Form_KeyPress searches for them. A
    // changed caption must change in those places too.
    place(Operator.add(0), "÷", normal, kCols[4], kRows[2], 375, 360);
    place(Operator.add(1), "+", normal, kCols[3], kRows[1], 375, 360);
    place(Operator.add(2), "X", normal, kCols[3], kRows[2], 375, 360);
    place(Operator.add(3), "-", normal, kCols[4], kRows[1], 375, 360);
    place(Operator.add(4), "=", normal, kCols[4], kRows[3], 375, 360);
    place(Cancel, "C", normal, kCols[3], kRows[0], 375, 360);
    place(CancelEntry, "CE", normal, kCols[4], kRows[0], 375, 360);
    place(button, "記入", bold, kCols[0], kRows[4], 1215, 375);
    place(Decimal, ".", normal, kCols[3], kRows[4], 375, 360);
    place(Percent, "％", normal, kCols[4], kRows[4], 375, 360);
}

void frmNumpad::connectEvents() {
    Load.connect([this] { Form_Load(); });
    QueryUnload.connect(
        [this](std::int16_t& cancel, std::int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](std::int16_t& cancel) { Form_Unload(cancel); });
    KeyDown.connect([this](std::int16_t& code, std::int16_t shift) { Form_KeyDown(code, shift); });
    KeyPress.connect([this](std::int16_t& ascii) { Form_KeyPress(ascii); });
    number.connect(&forms::Control::Click, [this](std::int16_t i) { number_Click(i); });
    Operator.connect(&forms::Control::Click, [this](std::int16_t i) { Operator_Click(i); });
    Decimal.Click.connect([this] { Decimal_Click(); });
    Percent.Click.connect([this] { Percent_Click(); });
    Cancel.Click.connect([this] { Cancel_Click(); });
    CancelEntry.Click.connect([this] { CancelEntry_Click(); });
    button.Click.connect([this] { button_Click(); });
    Command1.Click.connect([this] { taxKey_Click(kZeikomi); });
    Command2.Click.connect([this] { taxKey_Click(kZeibetu); });
    Command3.Click.connect([this] { taxKey_Click(kZei); });
}

// One object serves every caller until the program ends. Unloading closes the window but keeps the
// fields, so Form_Load has to reset them.
frmNumpad& theNumpad() {
    static frmNumpad pad;
    return pad;
}

// An MDI child passes ownership to the main window when there is one; otherwise the opener itself
// is the owner.
forms::Form* NumpadOwner(forms::Form& opener) {
    return opener.mdiChild() && gFrmMain != nullptr ? gFrmMain : &opener;
}

// The calculator goes to the right of the cell, or to its left when it would pass the screen edge.
// With a screen 19200 wide, a cell at 17000 of width 1500 and a calculator 2400 wide, 18500 + 2400
// is too far, so it moves to 17000 - 2400 = 14600.
void PlaceNumpadBeside(const forms::Control& control, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t /*height*/) {
    std::int32_t x = left, y = top;
    if (!forms::runtime().backend().toScreen(control, x, y)) {
        // No screen: the form's own coordinates stand in for it.
        x += control.form().left() + control.left();
        y += control.form().top() + control.top();
    }
    frmNumpad& pad = theNumpad();
    const forms::ScreenInfo& screen = forms::Screen();
    std::int32_t padLeft = x + width;
    if (padLeft + pad.width() > screen.width) padLeft = std::max(0, x - pad.width());
    // The limit of 0 is applied last, so a calculator taller than the screen still starts at the
    // top edge.
    const std::int32_t padTop = std::max(0, std::min(y, screen.height - pad.height()));
    pad.move(padLeft, padTop);
}

// ---- Lifecycle -------------------------------------------------------------

void frmNumpad::Form_Load() {
    SubCalcReset();
    ReadFormPos(*this, kSection, 1500, 1200, height(), width(), gSuitouIni);
    // The rate is copied once per load; a later change of data::gTaxRate reaches the tax keys at
    // the next load.
    mTaxRate = data::gTaxRate;
    gSubForms->Add(*this);
}

void frmNumpad::Form_QueryUnload(std::int16_t&, std::int16_t) {
    // A position that cannot be stored only costs the placement of the next
    // opening (the old one stays in the file); the window closes all the same.
    [[maybe_unused]] const bool stored = WriteFormPos(*this, kSection, gSuitouIni);
    // Pairs with the Add in Form_Load, but identifies the form by its name.
    gSubForms->Remove(name());
}

void frmNumpad::Form_Unload(std::int16_t&) {
    // Back to 0, so that after the next opening button_Click hides the window again unless the
    // flag is set anew.
    proDispFlag_ = 0;
}

void frmNumpad::setAtai(const std::string& text) {
    // Loading comes first because Form_Load resets the display and would wipe a start value set
    // before it.
    ensureLoaded();
    setDisplay(text);
    if (rt::Val(text) != 0) {
        mLeftValue = rt::Val(text);
        if (auto v = rt::CDbl(text)) mRightValue = *v;
        mOperandCount = 1;
    } else {
        SubCalcReset();
    }
    // A blank matches no operator, so a number typed over the start value simply replaces it in
    // runPendingOperation.
    mPendingOp = " ";
}

// mInputKind tells what the last key did: "NUMS" an entry in progress, "OPS" an operator, "NEG" a
// minus, "CE" a cleared entry, "NONE" nothing yet. mLeftHeld is 1 once mLeftValue was taken from
// the display.
void frmNumpad::SubCalcReset() {
    setDisplay("0.");
    mLeftValue = 0;
    mRightValue = 0;
    mPointFlag = 0;
    mOperandCount = 0;
    mInputKind = "NONE";
    mWorkedOut = false;
    mPendingOp = " ";
    mLeftHeld = 0;
}

// "1200." becomes "1200" and "0." becomes "0"; a bare point becomes an empty string, which callers
// must expect.
std::string frmNumpad::HandOverValue(const std::string& display) {
    std::string value = rt::Trim(display);
    if (!value.empty() && value.back() == '.') value.pop_back();
    return value;
}

void frmNumpad::focusHandOver() {
    // The focus cannot move while the window is hidden; the key still counts.
    if (button.effectivelyVisible() && button.effectivelyEnabled()) button.setFocus();
}

// ---- Digits and the point --------------------------------------------------

void frmNumpad::number_Click(std::int16_t index) {
    const std::string caption = number(index).caption();
    const bool workedOut = std::exchange(mWorkedOut, false);
    if (mInputKind != "NUMS" || workedOut) {
        // The bare point stands for an empty entry: insertWholeDigits puts the first digit before
        // it, so 5 gives "5.".
        setDisplay(".");
        mPointFlag = 0;
    } else if (static_cast<int>(display().size()) > textLen_) {
        return;
    }
    if (mPointFlag != 0)
        appendDigits(index, caption);
    else
        insertWholeDigits(index, caption);
    // The multi-zero keys can overshoot the limit. With textLen_ at 5, "1234." and "000" give
    // "1234000.", which is cut to "12340.".
    if (static_cast<int>(display().size()) > textLen_ + 1)
        setDisplay(display().substr(0, static_cast<std::size_t>(std::max<int>(textLen_, 0))) + ".");
    // With no left operand held, the minus was a sign and goes back in front of the new digits.
    // With one held it was a subtraction, and the entry stays positive.
    if (mInputKind == "NEG" && mLeftHeld != 1) setDisplay("-" + display());
    mInputKind = "NUMS";
    focusHandOver();
}

// Decimals after a typed point.
void frmNumpad::appendDigits(std::int16_t index, const std::string& caption) {
    const int length = static_cast<int>(display().size());
    const int room = textLen_ - length;
    if (index <= 9) {
        if (length < kDisplayMax) setDisplay(display() + caption);
    } else if (room >= 1) {
        const int zeros = std::min<int>(room, static_cast<int>(caption.size()));
        setDisplay(display() + std::string(static_cast<std::size_t>(zeros), '0'));
    }
}

// Digits of a whole number go in before the point; zeros never lead, and
// "00" and "000" shrink to the zeros that still fit in ten characters.
void frmNumpad::insertWholeDigits(std::int16_t index, const std::string& caption) {
    const std::string& shown = display();
    const int length = static_cast<int>(shown.size());
    if (index >= 1 && index <= 9) {
        if (length == 2 && shown[0] == '0')
            setDisplay(caption + ".");
        else if (length < kDisplayMax)
            insertBeforePoint(caption);
        return;
    }
    if (shown == "0." || shown == "." || shown.empty()) {
        setDisplay("0.");
    } else if (caption == "000" && length == 8) {
        // Seven digits and the point leave room for two zeros: "1234567." becomes "123456700.".
        insertBeforePoint("00");
    } else if (caption != "0" && length == 9) {
        insertBeforePoint("0");
    } else if (length < kDisplayMax) {
        insertBeforePoint(caption);
    }
}

// A display without a point (a start value such as '1000') has no place to
// insert into and stays as it is.
void frmNumpad::insertBeforePoint(const std::string& digits) {
    const auto point = display().find('.');
    if (point == std::string::npos) return;
    setDisplay(display().substr(0, point) + digits + ".");
}

void frmNumpad::Decimal_Click() {
    if (mInputKind == "NEG")
        setDisplay("-0.");
    else if (mInputKind != "NUMS" || mWorkedOut)
        setDisplay("0.");
    mWorkedOut = false;
    // From here on digits are appended after the point, so "12." and 5 give "12.5" instead of
    // "125.".
    mPointFlag = -1;
    mInputKind = "NUMS";
}

// ---- Operators -------------------------------------------------------------

void frmNumpad::Operator_Click(std::int16_t index) {
    const std::string caption = Operator(index).caption();
    mWorkedOut = false;
    // Kept for runPendingOperation as the right operand.
    mShownAtOp = display();
    // An operator pressed straight after another adds no operand, so it replaces the pending one
    // instead of calculating.
    if (mInputKind == "NUMS") ++mOperandCount;
    switch (mOperandCount) {
        case 0:
            if (mInputKind == "OPS") return;
            if (caption == "-" && mInputKind != "NEG") {
                setDisplay("-" + display());
                mInputKind = "NEG";
            }
            break;
        case 1:
            if (mLeftHeld == 1) {
                mPendingOp = caption;
                mInputKind = caption == "-" ? "NEG" : "OPS";
            } else {
                mLeftHeld = 1;
                mLeftValue = rt::Val(display());
            }
            break;
        default:
            runPendingOperation();
            break;
    }
    // After a minus that set "NEG", mPendingOp must stay: it was either set just above, or the
    // minus is a sign and no operation is pending.
    if (mInputKind != "NEG") {
        mInputKind = "OPS";
        mPendingOp = caption;
    }
    if (mPendingOp == "=") focusHandOver();
}

// Closes the pending operation with the entry shown when the operator key was
// pressed; operations run left to right, without precedence.
void frmNumpad::runPendingOperation() {
    // 2 + 3 X 4 = runs as 2 + 3 = 5 at the X key and 5 X 4 = 20 at the = key.
    if (auto entry = rt::CDbl(mShownAtOp)) mRightValue = *entry;
    const double left = mLeftValue;
    const double right = mRightValue;
    double result = left;
    if (mPendingOp == "+") {
        result = left + right;
    } else if (mPendingOp == "-") {
        result = left - right;
    } else if (mPendingOp == "X") {
        result = left * right;
    } else if (mPendingOp == "÷") {
        if (right == 0)
            FncMsgBox("ゼロで割れません。", forms::kExclamation, "電卓");
        else
            result = left / right;
    } else if (mPendingOp == "=") {
        // A number typed after = starts a new calculation, so it replaces the old result, and the
        // left operand counts as not yet taken.
        result = right;
        mRightValue = 0;
        mLeftHeld = 0;
    } else {
        result = right;
        mRightValue = 0;
    }
    // An overflowing result is dropped and the left operand is shown again, as it is after a
    // division by zero.
    if (std::isfinite(result)) mLeftValue = result;
    setDisplay(resultText(mLeftValue));
    mOperandCount = 1;
}

void frmNumpad::Percent_Click() {
    if (auto shown = rt::CDbl(display())) setDisplay(rt::CStr(*shown / 100.0));
    mInputKind = "NUMS";
    mWorkedOut = true;
    // The next operator raises the count to 2 and closes the pending operation: 200 X 5 % = shows
    // 0.05 and then 10.
    mOperandCount = 1;
    mPointFlag = -1;
}

void frmNumpad::CancelEntry_Click() {
    setDisplay("0.");
    mPointFlag = 0;
    // Operand count and pending operator survive, so 5 + 3 CE 4 = gives 9.
    mInputKind = "CE";
    mWorkedOut = false;
}

// ---- Tax keys --------------------------------------------------------------

void frmNumpad::taxKey_Click(int key) {
    const std::string shown = HandOverValue(display());
    // A lone "-" left by Backspace is no amount: it counts as 0.
    const double value = shown.empty() ? 0 : rt::CDbl(shown).value_or(0);
    if (value == 0) {
        setDisplay("0.");
    } else if (key == kZeikomi) {
        double amount = value;
        data::FncZeikomi(amount);
        setDisplay(rt::Format(amount, "########0."));
    } else {
        // At a rate of 10, 1100 gives 1000 without tax and 110 as the tax on the shown amount.
        const double x = key == kZeibetu ? value / (100 + mTaxRate) * 100 : value * mTaxRate / 100;
        setDisplay(rt::Format(wholeTaxAmount(x), "########0."));
    }
    // The next digit starts a new entry, while mInputKind stays, so a typed amount still counts as
    // an operand at the next operator.
    mWorkedOut = true;
    focusHandOver();
}

// ---- Hand-over and keyboard ------------------------------------------------

void frmNumpad::handOver() {
    std::string value = HandOverValue(display());
    gBaseNotify->Notify(kSource, value);
}

// Returns true when an amount was delivered; a hidden window, an empty display or zero delivers
// nothing and changes nothing.
bool frmNumpad::HandOverShown() {
    if (!loaded() || !visible()) return false;
    const std::string shown = HandOverValue(display());
    if (shown.empty() || rt::CDbl(shown).value_or(0) == 0) return false;
    handOver();
    SubCalcReset();
    // Asked again because the notification runs other code that may have unloaded the window.
    if (loaded()) hide();
    return true;
}

void frmNumpad::button_Click() {
    handOver();
    SubCalcReset();
    if (proDispFlag_ == 0) hide();
}

void frmNumpad::backspace() {
    mWorkedOut = false;
    std::string t = rt::Trim(display());
    // A closing point goes together with the digit before it: "12." becomes "1" and gets its point
    // back below, while "1.5" loses just the 5.
    const std::size_t cut = !t.empty() && t.back() == '.' ? 2 : 1;
    t.erase(t.size() - std::min(cut, t.size()));
    if (t.empty()) {
        mInputKind = "NONE";
        mPointFlag = 0;
    } else {
        mInputKind = "NUMS";
    }
    if (t.find('.') == std::string::npos) t += ".";
    if (t.size() == 1) t = "0.";
    setDisplay(t);
}

bool frmNumpad::worksFor(const forms::Form& opener) const {
    return loaded() && visible() && opener_.get() == &opener;
}

void frmNumpad::takeKeys() {
    // Checked after the key has acted, since Esc in Form_KeyPress may have unloaded the window.
    if (loaded() && visible() && enabled()) setFocus();
}

bool frmNumpad::TakeKeyDown(const forms::Form& opener, std::int16_t& keyCode, std::int16_t shift) {
    // Keys count only for the opener the calculator currently serves; Ctrl and Alt combinations
    // stay with that opener.
    if (!worksFor(opener) || (shift & (forms::kCtrlMask | forms::kAltMask)) != 0) return false;
    // Return hands the amount over, Backspace takes a figure back; the other
    // keys act when they make their character.
    if (keyCode != forms::kKeyReturn && keyCode != forms::kKeyBack && keyCode != forms::kKeyEscape)
        return false;
    // For Escape this merely zeroes keyCode; its effect comes with the character in Form_KeyPress.
    Form_KeyDown(keyCode, shift);
    takeKeys();
    return true;
}

bool frmNumpad::TakeKeyPress(const forms::Form& opener, std::int16_t& keyAscii) {
    if (!worksFor(opener) || keyAscii == 0) return false;
    Form_KeyPress(keyAscii);
    takeKeys();
    return true;
}

void frmNumpad::Form_KeyDown(std::int16_t& keyCode, std::int16_t) {
    if (keyCode == forms::kKeyReturn) {
        // Unlike button_Click, Return leaves the window open and clears just the entry, as CE
        // does.
        handOver();
        setDisplay("0.");
        mPointFlag = 0;
        mInputKind = "CE";
    } else if (keyCode == forms::kKeyBack) {
        backspace();
    }
    keyCode = 0;
}

void frmNumpad::Form_KeyPress(std::int16_t& keyAscii) {
    const int ch = keyAscii;
    // Zeroed before the key is looked up, so characters without a key here are used up as well.
    keyAscii = 0;
    std::string op;
    switch (ch) {
        case '+':
        case '-':
        case 'X':
        case '=':
            op = std::string(1, static_cast<char>(ch));
            break;
        case '*':
        case 'x':
            op = "X";
            break;
        case '/':
            op = "÷";
            break;
        case forms::kKeyReturn:
            op = "=";
            break;
        case forms::kKeyEscape:
            // Esc clears the entry; with nothing left to clear it closes
            // the calculator, as Esc closes a pop-up window.
            if (display() == "0.") {
                unload();
            } else {
                CancelEntry.press();
            }
            return;
        case 'C':
            Cancel.press();
            return;
        case '.':
            Decimal.press();
            return;
        case '%':
            Percent.press();
            return;
        default:
            if (ch >= '0' && ch <= '9') number(static_cast<std::int16_t>(ch - '0')).press();
            return;
    }
    // Pressing the button with the matching caption sends typed operators through Operator_Click
    // like mouse clicks.
    for (std::int16_t k = 0; k <= 4; ++k) {
        if (Operator(k).caption() == op) {
            Operator(k).press();
            return;
        }
    }
}

}  // namespace shell
