#pragma once
// Texts measured and cut in code page 932 bytes, fixed byte fields of records,
// the record manager's file-name and owner-name buffers, text clean-up and the
// keystroke filters of entry fields. None of these routines keeps state.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/basBtrv.h"
#include "platform/base/Bytes.h"

namespace forms {
class TextBox;
}

namespace shell {

// ---- Byte lengths (positions are 1-based; cuts keep whole characters) ----
std::int16_t AnsiLenB(std::string_view text);
std::string AnsiLeftB(std::string_view text, std::int16_t n);
std::string AnsiRightB(std::string_view text, std::int16_t n);
std::string AnsiMidB(std::string_view text, std::int16_t start, std::int16_t length);
std::int16_t AnsiInStrB(std::string_view text, std::string_view find);
void AnsiCutB(std::string_view text, std::int16_t maxBytes, std::string& result);

// ---- Byte fields ----------------------------------------------------------
// A text longer than length bytes is cut at a character boundary and padded
// with a blank; bytes past length are zeroed.
void StrToBytes(std::string_view text, rt::Field field, std::int16_t length);
std::int16_t FncStrToBytes(rt::Field field, std::string_view text, std::int16_t length);
std::int16_t FncStrToBytes2(std::string_view text, rt::Field field, std::int16_t length);
std::string BytesToStr(rt::ConstField field);

std::int16_t BytesToInt(rt::ConstField field);
std::int16_t IntToBytes(rt::Field field, std::int16_t value);
std::int32_t BytesToLong(rt::ConstField field);
void LongToBytes(rt::Field field, std::int32_t value);
float BytesToSingle(rt::ConstField field);
void SingleToBytes(rt::Field field, float value);

// The data layer builds the paths of its files; the shell shares the rule.
using data::SetBtrFileName;

// The owner-name record: a 4-byte name followed by a 16-bit zero.
inline constexpr std::size_t kOwnerNameBytes = 4;
inline constexpr std::size_t kOwnerRecordBytes = kOwnerNameBytes + 2;
// Fills the owner record (at least kOwnerRecordBytes bytes).
void SetOwnerNameBuf(rt::Field owner, std::string_view text);

// ---- Text clean-up --------------------------------------------------------
std::string FncCutNull(std::string_view text);
void SubDelStr(std::string& text, std::string_view find);
std::string FncDelStr(std::string& text, std::string_view find);
// items(0 … lastIndex) = the parts of text between separators.
void SplitStr(std::vector<std::string>& items, std::string_view text, std::int16_t& lastIndex,
              std::string_view separator);

// Empties text when it is blank or not a 32-bit integer; leaves it as it is
// otherwise (a decimal such as 12.5 stays). For boxes of decimals: a box of
// whole numbers refuses instead (RefuseUnreadWhole below).
void SubNumTextChk(std::string& text);
// The same on an entry field (anything with text() and setText()).
template <class Control>
requires requires(Control& c) {
    { c.text() } -> std::convertible_to<std::string>;
    c.setText(std::string());
}
void SubNumTextChk(Control& control) {
    std::string text = control.text();
    std::string checked = text;
    SubNumTextChk(checked);
    if (checked != text) control.setText(checked);
}

// A typed whole number as the program stores it: blanks round it, a leading
// minus, digits with thousands separators between them ("1,050"); an empty
// text, or a lone minus, is 0. Anything else is not read at all, so that no
// figure is stored for text the user meant as something else.
enum class TypedWhole : std::uint8_t { Read, NotANumber, OutOfRange };
TypedWhole ReadTypedWhole(std::string_view text, std::int32_t& value);
inline constexpr const char* kNotANumber = "正しい数字を入力してください。";
inline constexpr const char* kNumberOutOfRange = "入力できる数値の範囲を超えています。";
// The message that refuses a reading, nullptr for one that was read.
const char* TypedWholeRefusal(TypedWhole reading);

// For the Change of a box of whole numbers: a change that leaves text the
// box cannot store (a minus after the digits, more digits than 32 bits hold)
// is refused with the message, the text before it comes back and the keys
// stay in the box. Emptying it instead would store 0 without a word. True
// when the change was refused.
bool RefuseUnreadWhole(forms::TextBox& box);

// ---- Keystroke filters (keyCode 0 refuses the key) ------------------------
inline constexpr std::int16_t kKeyBack = 8;
inline constexpr std::int16_t kKeyTab = 9;
inline constexpr std::int16_t kKeyDot = 46;

void KeyChkLenB(std::string_view text, std::int16_t& keyCode, std::int16_t maxBytes);
void KeyChkNum(std::int16_t& keyCode, std::int16_t allowDot);
void KeyChkDigit(std::int16_t& keyCode);
void KeyChkDecimal(std::int16_t& keyCode, std::string_view text);
// The same in a box, against the text the key leaves beside the selection it
// replaces (a point typed over a selected "0.00" is the number's only one).
void KeyChkDecimal(std::int16_t& keyCode, const forms::TextBox& box);
void KeyChkTab(std::int16_t& keyCode);

}  // namespace shell
