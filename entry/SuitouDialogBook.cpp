/*
 * Keeps the rules behind the entry card: it edits one ledger line and its companion in memory and
 * answers what the screen asks about them. The free functions need no card state, while the class
 * methods work on mLine and mSub. mPullMark links several of them: TakeCalendarDate sets it,
 * ClearPullDate and ClearDialogLine reset it, and MoveDate reads it to decide whether the use-by
 * date follows the line.
 */
#include "entry/SuitouDialogBook.h"

#include <cmath>
#include <limits>

#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/basFolder.h"

namespace entry {

namespace {

constexpr int kFirstYear = 1990;

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// Stops at the first character that is no digit, so an empty range gives 0. The cap is tested
// after each digit, which keeps value far from 32-bit overflow: "40000" returns 32767 at its fifth
// digit.
std::int16_t digits(std::string_view key, std::size_t from, std::size_t to) {
    std::int32_t value = 0;
    for (std::size_t i = from; i < to && i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') break;
        value = value * 10 + (key[i] - '0');
        if (value > 32767) return 32767;
    }
    return static_cast<std::int16_t>(value);
}

std::string twoWide(int n) {
    return n < 10 ? " " + std::to_string(n) : std::to_string(n);
}

}  // namespace

std::int16_t FncLayoutNo(std::int16_t suitouType, std::int16_t kind, std::int16_t code1) {
    if (suitouType == 0) {
        // This test has to come before the switch: a line with no category yet gets layout 2,
        // where kind 0 would otherwise give 3.
        if (code1 == 0) return 2;
        switch (kind) {
            case 2:
                if (code1 == 1 || code1 == 2) return 0;
                if (code1 == 3 || code1 == 4) return 1;
                if (code1 == 10) return 2;
                return 0;
            case 1:
                return 2;
            case 0:
                return 3;
            default:
                return kLayoutNone;
        }
    }
    if (suitouType == 1) {
        if (kind != 2) return 0;
        if (code1 == 5 || code1 == 6) return 4;
        if (code1 == 1 || code1 == 2 || code1 == 7) return 0;
        if (code1 == 3 || code1 == 4) return 1;
        if (code1 >= 8 && code1 <= 10) return 0;
        return kLayoutNone;
    }
    return kLayoutNone;
}

bool StepPullDate(std::int32_t from, std::int16_t index, bool back, std::int32_t& to) {
    int y = rt::Year(from);
    int m = rt::Month(from);
    int d = rt::Day(from);
    const int step = back ? -1 : 1;
    if (index == 0) {
        m += step;
        // The day is limited against the new month before the date is built, since a day such as
        // 31 may not exist there.
        d = shell::FncDayLimit(static_cast<std::int16_t>(y), static_cast<std::int16_t>(m),
                               static_cast<std::int16_t>(d));
    } else {
        d += step;
    }
    const std::int32_t next = rt::DateSerial(y, m, d);
    // Just the backward step is held at the first year; a refused step leaves to as it was.
    if (back && rt::Year(next) < kFirstYear) return false;
    to = next;
    return true;
}

bool PullDateTexts(std::int32_t v, std::string& yearMonth, std::string& day) {
    if (v == 0) return false;
    if (v == -1) {
        yearMonth = "    年  月";
        day = "  日";
        return true;
    }
    yearMonth = std::to_string(rt::Year(v)) + "年" + twoWide(rt::Month(v)) + "月";
    day = twoWide(rt::Day(v)) + "日";
    return true;
}

// In "a12b3c4" the kind is the single character 1, code1 is 2, code2 is 3 and code3 is 4, giving
// level 2. A "c" counts only together with a "b", and a key shorter than two characters keeps the
// defaults.
NodeKey SubNodeKeyParse(std::string_view key) {
    NodeKey k;
    if (key.size() < 2) return k;
    k.kind = static_cast<std::int16_t>(key[1] - '0');
    const std::size_t b = key.find('b');
    const std::size_t c = key.find('c');
    k.code1 = digits(key, 2, b == std::string_view::npos ? key.size() : b);
    k.level = 0;
    if (b != std::string_view::npos) {
        k.code2 = digits(key, b + 1, c == std::string_view::npos ? key.size() : c);
        k.level = 1;
    }
    if (b != std::string_view::npos && c != std::string_view::npos) {
        k.code3 = digits(key, c + 1, key.size());
        k.level = 2;
    }
    return k;
}

std::string FixedText(std::string_view text, int width) {
    std::string cut = rt::AnsiCutB(text, width);
    const int bytes = rt::lenB(cut);
    // A two-byte character that straddles the limit is dropped whole: two of them cut to width 3
    // leave 2 bytes, and one blank fills the field.
    if (bytes < width) cut += blanks(static_cast<std::size_t>(width - bytes));
    return cut;
}

std::int16_t SuitouDialogBook::FncLayoutNo() const {
    return entry::FncLayoutNo(mSuitouType, mLine.kind, mLine.code1);
}

std::string SuitouDialogBook::InputRefusal() const {
    if (mLine.code1 == 0) return "費目を入力してください。";
    if (mLine.creditCode != 0 && mLine.amount < 0)
        return "クレジット利用にはマイナスは入力できません。";
    return "";
}

// mLine.date is left alone, as are mEditFlg and the transfer pair, which has its own ClearFurikae.
// The texts become blanks of their field widths rather than empty strings, and resetting mPullMark
// lets the next use-by date follow the line again.
void SuitouDialogBook::ClearDialogLine() {
    data::SuitouLine& l = mLine;
    l.lineState = static_cast<std::int16_t>(mSuitouType + 1);
    l.seqNo = 0;
    l.kind = 0;
    l.code1 = l.code2 = l.code3 = 0;
    l.kouzaCode = 0;
    l.creditCode = 0;
    l.quantity = 0;
    l.amount = 0;
    l.bunkatuNo = 0;
    l.sourceCode = 0;
    l.zandaka = 0;
    l.jidouFlg = l.kyuyoFlg = 0;
    l.rowState = 0;
    l.revoFlg = 0;
    l.revoEntry = 0;
    l.cashFlg = 1;
    l.kouzaFlg = 1;
    l.himokuName = blanks(20);
    l.kouzaName = blanks(20);
    l.unit = blanks(10);
    l.bikou = blanks(30);
    mSub = data::SuitouSubLine{};
    mPullMark = 0;
}

void SuitouDialogBook::ClearFurikae() {
    mFurikaeCode1 = mFurikaeCode2 = 0;
    mFurikaeName1.clear();
    mFurikaeName2.clear();
}

// Both dates shift by the same number of days: with the line at 45000 and use-by at 45010, a move
// to 45003 gives 45013. The old date is needed for this, so it is overwritten last.
void SuitouDialogBook::MoveDate(std::int32_t newDate) {
    // A line that had no date yet gives no distance to carry the use-by
    // date by; it stays where the category put it.
    if (mPullMark == 0 && mSub.useByDate > 0 && mLine.date > 0)
        mSub.useByDate += newDate - mLine.date;
    mLine.date = newDate;
}

TypedWhole SuitouDialogBook::SetAmountFromText(std::string_view text) {
    std::int32_t amount = 0;
    const TypedWhole reading = ReadTypedWhole(text, amount);
    if (reading == TypedWhole::Read) mLine.amount = amount;
    return reading;
}

std::string SuitouDialogBook::AmountText() const {
    return mLine.amount == 0 ? "" : rt::Format(mLine.amount, "###,###,##0");
}

std::string SuitouDialogBook::OutsideTax(std::string_view text) {
    std::int32_t amount = 0;
    if (ReadTypedWhole(text, amount) != TypedWhole::Read || amount == 0) return "";
    double value = amount;
    return data::FncZeikomi(value);
}

// A date picked here sets the mark that stops MoveDate from shifting it. Clearing leaves the mark
// as it was, which does no harm to MoveDate, since it passes over use-by values that are not
// positive.
void SuitouDialogBook::TakeCalendarDate(std::int32_t v) {
    if (v > 0) {
        mSub.useByDate = v;
        mPullMark = -1;
    } else if (v == -1) {
        mSub.useByDate = -1;
    }
}

void SuitouDialogBook::ClearPullDate() {
    mSub.useByDate = -1;
    mSub.doneFlg = 0;
    mPullMark = 0;
}

}  // namespace entry
