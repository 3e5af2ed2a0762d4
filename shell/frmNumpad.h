#pragma once
// The pop-up calculator "電卓": the four operations, per cent and the three
// consumption-tax keys. It never writes into the window that opened it: the
// shown value goes to the calculator relay gBaseNotify, which calls the
// opener's CalcNotify. One window for the whole run, hidden (not unloaded)
// after use, so its state survives between uses.
//
// Opening it from an amount field:
//
//   shell::ShowNumpad(*this, grid.text(), 9);   // the opener implements
//                                               // IKeyget and ICalcNotify
//
// Arithmetic is done in double precision on the display text, so amounts of
// the full nine digits the display holds come back exact.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/Notify.h"

namespace shell {

class frmNumpad : public forms::Form {
  public:
    frmNumpad();

    // The start value, shown as given; a value whose leading number is not 0
    // becomes the first operand, anything else clears the calculator.
    void setAtai(const std::string& text);
    // Most characters before the point, minus sign included (the field's limit).
    void setTextLen(std::int16_t value) { textLen_ = value; }
    std::int16_t TextLen() const { return textLen_; }
    // 0: the window hides itself after 記入; otherwise it stays up.
    void setProDispFlag(std::int16_t value) { proDispFlag_ = value; }
    std::int16_t ProDispFlag() const { return proDispFlag_; }

    // Hands an amount still shown to the window it was opened for, as 記入
    // does, and closes: the window is about to go away with its lines, and
    // the amount would otherwise be lost. Whether there was one.
    bool HandOverShown();

    // Keys typed into the window the calculator works for while it is up,
    // there left in the grid whose amount it fills (that window brought to
    // the front by a click on its title, say): they belong to the amount
    // being worked out. The calculator takes the key as if typed into it,
    // and the keys from then on. Whether it took it; keys with Ctrl or Alt
    // stay the window's.
    bool TakeKeyDown(const forms::Form& opener, std::int16_t& keyCode, std::int16_t shift);
    bool TakeKeyPress(const forms::Form& opener, std::int16_t& keyAscii);
    // Whether the calculator is up, working for opener.
    bool worksFor(const forms::Form& opener) const;
    // The window the calculator was opened for last.
    void setOpener(forms::Form& opener) { opener_ = forms::FormRef(opener); }

    // The text handed over for a display: blanks trimmed, a final "." removed.
    static std::string HandOverValue(const std::string& display);

    forms::CommandButton Command1{*this, "Command1"};  // 税込
    forms::CommandButton Command2{*this, "Command2"};  // 税別
    forms::CommandButton Command3{*this, "Command3"};  // 税
    forms::Label Readout{*this, "Readout"};
    forms::ControlArray<forms::CommandButton> number{*this, "number"};
    forms::ControlArray<forms::CommandButton> Operator{*this, "Operator"};
    forms::CommandButton Cancel{*this, "Cancel"};
    forms::CommandButton CancelEntry{*this, "CancelEntry"};
    forms::CommandButton Decimal{*this, "Decimal"};
    forms::CommandButton Percent{*this, "Percent"};
    forms::CommandButton button{*this, "button"};  // 記入

  private:
    void layout();
    void connectEvents();
    void Form_Load();
    void Form_QueryUnload(std::int16_t& cancel, std::int16_t mode);
    void Form_Unload(std::int16_t& cancel);
    void Form_KeyDown(std::int16_t& keyCode, std::int16_t shift);
    void Form_KeyPress(std::int16_t& keyAscii);

    void number_Click(std::int16_t index);
    void Operator_Click(std::int16_t index);
    void Decimal_Click();
    void Percent_Click();
    void CancelEntry_Click();
    void Cancel_Click() { SubCalcReset(); }
    void button_Click();
    void taxKey_Click(int key);

    void SubCalcReset();
    void appendDigits(std::int16_t index, const std::string& caption);
    void insertWholeDigits(std::int16_t index, const std::string& caption);
    void insertBeforePoint(const std::string& digits);
    void runPendingOperation();
    void handOver();
    void backspace();
    void focusHandOver();
    void takeKeys();
    const std::string& display() const { return Readout.caption(); }
    void setDisplay(std::string text) { Readout.setCaption(std::move(text)); }

    double mLeftValue = 0;
    double mRightValue = 0;
    std::int16_t mPointFlag = 0;
    std::int16_t mOperandCount = 0;
    std::string mInputKind = "NONE";
    // The readout holds a figure the tax keys or % worked out: an operand
    // for the next operator, but the next digit or point starts a new one.
    bool mWorkedOut = false;
    std::string mPendingOp = " ";
    std::string mShownAtOp;
    std::int16_t mLeftHeld = 0;
    double mTaxRate = 0;
    std::int16_t textLen_ = 0;
    std::int16_t proDispFlag_ = 0;
    forms::FormRef opener_;
};

// The one calculator window.
frmNumpad& theNumpad();

// The window the calculator stays above for an opener: the main window for a
// view inside it, else the opener itself.
forms::Form* NumpadOwner(forms::Form& opener);

// Moves the calculator beside a box of a control (in the control's twips, a
// grid's cell), so that it covers neither the box nor what lies above it:
// right of the box, or left of it where the screen ends first, its top at the
// box's top as far as the screen allows.
void PlaceNumpadBeside(const forms::Control& control, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height);

// The opening sequence of every opener: a fresh relay that holds only the
// opener, the field's current value and character limit (and, for the entry
// card, ProDispFlag), then the calculator shown modeless.
template <class Window>
void ShowNumpad(Window& opener, const std::string& value, std::int16_t textLen,
                std::optional<std::int16_t> proDispFlag = std::nullopt) {
    gBaseNotify.reset();
    gBaseNotify->Add(opener);
    frmNumpad& pad = theNumpad();
    pad.ensureLoaded();
    pad.setOpener(opener);
    pad.setAtai(value);
    pad.setTextLen(textLen);
    if (proDispFlag) pad.setProDispFlag(*proDispFlag);
    pad.show(forms::kModeless, NumpadOwner(opener));
}

}  // namespace shell
