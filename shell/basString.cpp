/*
 * Measures, cuts and converts texts through the rt routines, and adds the clean-up, number reading
 * and key filtering that entry fields need. ReadTypedWhole decides whether a text can be stored,
 * TypedWholeRefusal turns its answer into a message, and RefuseUnreadWhole applies both to a box
 * and restores its former text. The key filters change the key code in place; those that restrict
 * characters or length ask passesFilter as well, so that editing and Escape keep working in a full
 * field.
 */
#include "shell/basString.h"

#include <algorithm>

#include "platform/base/Conv.h"
#include "platform/base/Utf8.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Utf8.h"
#include "shell/basModalShow.h"

namespace shell {
namespace {

// Clamps instead of wrapping: a length of 40000 comes back as 32767, not as a negative number.
std::int16_t narrow16(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

bool isDigitKey(std::int16_t keyCode) {
    return keyCode >= '0' && keyCode <= '9';
}

// Keys a filter lets through whatever the field holds: Backspace edits, and
// Escape is no character at all but the window's own (its cancel or close).
bool passesFilter(std::int16_t keyCode) {
    return keyCode == kKeyBack || keyCode == forms::kKeyEscape;
}

}  // namespace

std::int16_t AnsiLenB(std::string_view text) {
    return narrow16(rt::AnsiLenB(text));
}

std::string AnsiLeftB(std::string_view text, std::int16_t n) {
    return rt::AnsiLeftB(text, n);
}

std::string AnsiRightB(std::string_view text, std::int16_t n) {
    return rt::AnsiRightB(text, n);
}

std::string AnsiMidB(std::string_view text, std::int16_t start, std::int16_t length) {
    return rt::AnsiMidB(text, start, length);
}

std::int16_t AnsiInStrB(std::string_view text, std::string_view find) {
    return narrow16(rt::AnsiInStrB(text, find));
}

void AnsiCutB(std::string_view text, std::int16_t maxBytes, std::string& result) {
    result = rt::AnsiCutB(text, maxBytes);
}

void StrToBytes(std::string_view text, rt::Field field, std::int16_t length) {
    rt::StrToBytes(text, field, length);
}

// The returned 0 is constant and does not tell whether the text was cut.
std::int16_t FncStrToBytes(rt::Field field, std::string_view text, std::int16_t length) {
    rt::StrToBytes(text, field, length);
    return 0;
}

std::int16_t FncStrToBytes2(std::string_view text, rt::Field field, std::int16_t length) {
    return FncStrToBytes(field, text, length);
}

std::string BytesToStr(rt::ConstField field) {
    return rt::BytesToStr(field);
}

std::int16_t BytesToInt(rt::ConstField field) {
    return rt::getInt16LE(field);
}

std::int16_t IntToBytes(rt::Field field, std::int16_t value) {
    rt::putInt16LE(field, value);
    return 0;
}

std::int32_t BytesToLong(rt::ConstField field) {
    return rt::getInt32LE(field);
}

void LongToBytes(rt::Field field, std::int32_t value) {
    rt::putInt32LE(field, value);
}

float BytesToSingle(rt::ConstField field) {
    return rt::getFloatLE(field);
}

void SingleToBytes(rt::Field field, float value) {
    rt::putFloatLE(field, value);
}

void SetOwnerNameBuf(rt::Field owner, std::string_view text) {
    // A buffer too short for the whole record is left untouched, since the writes below reach byte
    // 5.
    if (owner.size() < kOwnerRecordBytes) return;
    const int chars = static_cast<int>(rt::utf8Length(text));
    int length = std::min(chars, static_cast<int>(kOwnerNameBytes));
    FncStrToBytes(owner.first(kOwnerNameBytes), text, narrow16(length));
    IntToBytes(owner.subspan(kOwnerNameBytes, 2), 0);
}

std::string FncCutNull(std::string_view text) {
    return rt::FncCutNull(text);
}

void SubDelStr(std::string& text, std::string_view find) {
    // An empty find would match at position 0 for ever without erasing anything.
    if (find.empty()) return;
    // The search starts again from the beginning after each removal, so a match formed by the
    // joined ends goes too: "aabb" without "ab" becomes "ab" and then "".
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find)) {
        text.erase(at, find.size());
    }
}

// Changes the caller's text as well as returning it.
std::string FncDelStr(std::string& text, std::string_view find) {
    SubDelStr(text, find);
    return text;
}

// Gives at least one item: an empty text yields one empty part and lastIndex 0, and an empty
// separator yields the whole text. A trailing separator adds an empty part, so "a,b," split at ","
// gives "a", "b", "" and lastIndex 2.
void SplitStr(std::vector<std::string>& items, std::string_view text, std::int16_t& lastIndex,
              std::string_view separator) {
    std::int16_t i = 0;
    for (;; ++i) {
        // Resizing on each pass also drops items left over from an earlier, longer split.
        items.resize(static_cast<size_t>(i) + 1);
        size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
        if (at == std::string_view::npos) {
            items[static_cast<size_t>(i)] = std::string(text);
            break;
        }
        items[static_cast<size_t>(i)] = std::string(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    lastIndex = i;
}

void SubNumTextChk(std::string& text) {
    if (rt::Trim(text).empty() || !rt::CLng(std::string_view(text))) text.clear();
}

// Writes value only when the result is Read; a refused text leaves it as it was. Commas may not
// lead, trail or follow each other, but the size of the groups is not checked: "1,2,3" reads as
// 123.
TypedWhole ReadTypedWhole(std::string_view text, std::int32_t& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // A lone minus is what an emptied signed cell shows: nothing typed.
    if (text.empty() || text == "-") {
        value = 0;
        return TypedWhole::Read;
    }
    const bool minus = text.front() == '-';
    if (minus) text.remove_prefix(1);
    if (text.empty() || text.front() == ',' || text.back() == ',') return TypedWhole::NotANumber;
    long long magnitude = 0;
    bool tooLarge = false;
    char before = 0;
    for (const char c : text) {
        if (c == ',') {
            if (before == ',') return TypedWhole::NotANumber;
        } else if (c >= '0' && c <= '9') {
            // Stops accumulating once the limit is passed, so that no number of digits can
            // overflow magnitude. The loop still runs on, because a later wrong character makes
            // the text NotANumber rather than OutOfRange.
            if (magnitude <= 2147483648LL) magnitude = magnitude * 10 + (c - '0');
            if (magnitude > 2147483648LL) tooLarge = true;
        } else {
            return TypedWhole::NotANumber;
        }
        before = c;
    }
    const long long signedValue = minus ? -magnitude : magnitude;
    // The loop lets 2147483648 through because it is valid behind a minus; without one it is
    // refused here.
    if (tooLarge || signedValue > 2147483647LL) return TypedWhole::OutOfRange;
    value = static_cast<std::int32_t>(signedValue);
    return TypedWhole::Read;
}

const char* TypedWholeRefusal(TypedWhole reading) {
    switch (reading) {
        case TypedWhole::Read:
            return nullptr;
        case TypedWhole::NotANumber:
            return kNotANumber;
        case TypedWhole::OutOfRange:
            return kNumberOutOfRange;
    }
    return kNotANumber;
}

bool RefuseUnreadWhole(forms::TextBox& box) {
    std::int32_t value = 0;
    const char* refusal = TypedWholeRefusal(ReadTypedWhole(box.text(), value));
    if (refusal == nullptr) return false;
    std::string before = box.textBefore();
    // If the former text cannot be read either, the box is emptied, which reads as 0.
    if (ReadTypedWhole(before, value) != TypedWhole::Read) before.clear();
    box.setText(before);
    // A text that was read holds only ASCII characters, so its byte count is also the caret
    // position behind the last one.
    box.setSelStart(static_cast<int>(before.size()));
    FncMsgBox(refusal, 0, "");
    // Tested after the message, when the box may no longer be able to take the focus.
    if (box.form().loaded() && box.effectivelyVisible() && box.effectivelyEnabled()) box.setFocus();
    return true;
}

void KeyChkLenB(std::string_view text, std::int16_t& keyCode, std::int16_t maxBytes) {
    // The text is measured without the new key, so a field already holding maxBytes refuses it.
    if (!passesFilter(keyCode) && rt::AnsiLenB(text) >= maxBytes) keyCode = 0;
}

void KeyChkNum(std::int16_t& keyCode, std::int16_t allowDot) {
    // Only the value 1 allows the point, not any non-zero value. Earlier points are not looked
    // for; KeyChkDecimal does that.
    bool dotAllowed = keyCode == kKeyDot && allowDot == 1;
    if (!passesFilter(keyCode) && !isDigitKey(keyCode) && !dotAllowed) keyCode = 0;
}

void KeyChkDigit(std::int16_t& keyCode) {
    if (!passesFilter(keyCode) && !isDigitKey(keyCode)) keyCode = 0;
}

void KeyChkDecimal(std::int16_t& keyCode, std::string_view text) {
    bool firstDot = keyCode == kKeyDot && text.find('.') == std::string_view::npos;
    if (!passesFilter(keyCode) && !isDigitKey(keyCode) && !firstDot) keyCode = 0;
}

void KeyChkDecimal(std::int16_t& keyCode, const forms::TextBox& box) {
    const std::string& text = box.text();
    // The selection is turned into byte offsets, because substr cuts the UTF-8 text by bytes.
    const std::size_t from = forms::utf8::offset(text, box.selStart());
    const std::size_t to = forms::utf8::offset(text, box.selStart() + box.selLength());
    KeyChkDecimal(keyCode, text.substr(0, from) + text.substr(to));
}

void KeyChkTab(std::int16_t& keyCode) {
    if (keyCode == kKeyTab) keyCode = 0;
}

}  // namespace shell
