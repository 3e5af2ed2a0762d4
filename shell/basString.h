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

// Empties text when it is blank or not a 32-bit integer; leaves it as it is otherwise.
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

// ---- Keystroke filters (keyCode 0 refuses the key) ------------------------
inline constexpr std::int16_t kKeyBack = 8;
inline constexpr std::int16_t kKeyTab = 9;
inline constexpr std::int16_t kKeyDot = 46;

void KeyChkLenB(std::string_view text, std::int16_t& keyCode, std::int16_t maxBytes);
void KeyChkNum(std::int16_t& keyCode, std::int16_t allowDot);
void KeyChkDigit(std::int16_t& keyCode);
void KeyChkDecimal(std::int16_t& keyCode, std::string_view text);
void KeyChkTab(std::int16_t& keyCode);

}  // namespace shell
