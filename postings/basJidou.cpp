/*
 * Turns one automatic entry into a year of ledger lines. A month cursor walks from the entry's
 * first month to the end of the range, and each month gets a posting date with its cash and
 * account flags. SubJidouKinyu hands those flags on through gJidouFlags, from where SetJidouLine
 * copies them into the line together with the shared entry record. The wanted entry must therefore
 * be in gJidou() before the writing starts.
 */
#include "postings/basJidou.h"

#include "data/RecBytes.h"
#include "data/basHoliday.h"
#include "data/basKakeiFile.h"
#include "data/basSuitouFile.h"
#include "platform/base/Date.h"
#include "shell/basFolder.h"

namespace postings {

JidouLineFlags gJidouFlags;

namespace {

constexpr int16_t kKindIncome = 0;
constexpr int16_t kShiftForward = 0;
constexpr int16_t kShiftBackward = 1;

std::string textOf(const uint8_t* bytes, int width) {
    return data::getTextRaw(bytes, 0, width);
}

struct MonthCursor {
    int year = 0;
    int month = 0;
    int day = 0;
    int32_t date = 0;
};

// Fits from the entry's own day and not from the last fitted one, so an entry on the 31st that
// February shortened is back on the 31st in March.
void fitDay(MonthCursor& c, int entryDay) {
    c.day = shell::FncDayLimit(static_cast<int16_t>(c.year), static_cast<int16_t>(c.month),
                               static_cast<int16_t>(entryDay));
    c.date = rt::DateSerial(c.year, c.month, c.day);
}

void nextMonth(MonthCursor& c, int entryDay) {
    if (++c.month > 12) {
        c.month = 1;
        ++c.year;
    }
    fitDay(c, entryDay);
}

MonthCursor firstMonth(const data::JidouRec& entry, int32_t startDate) {
    MonthCursor c;
    c.year = rt::Year(startDate);
    c.month = entry.b40;
    fitDay(c, entry.b39);
    // For a year starting 15 April, an entry for 10 April moves to 10 May, since adding a year
    // would lose the months between. An entry for 10 February moves to February of the next year.
    if (c.date < startDate) {
        if (rt::Month(startDate) == entry.b40) {
            nextMonth(c, entry.b39);
        } else {
            ++c.year;
            fitDay(c, entry.b39);
        }
    }
    return c;
}

}  // namespace

data::JidouRec& gJidou() {
    return data::gJidouBlk.Rec;
}

int32_t FncJidouRangeEnd(int32_t startDate) {
    // A start on 29 February carries into 1 March, so the range ends on 28 February.
    return rt::DateSerial(rt::Year(startDate) + 1, rt::Month(startDate), rt::Day(startDate)) - 1;
}

JidouPosting FncJidouPostDate(int16_t kind, int16_t code1, int16_t kouzaCode, int year, int month,
                              int day, int32_t startDate, int32_t rangeEnd) {
    JidouPosting p;
    const int32_t plain = rt::DateSerial(year, month, day);
    // A cash line has no bank day to wait for and keeps its plain date.
    if (kind != kJidouKindMove && kouzaCode == 0) {
        p.date = plain;
        p.cashFlg = 1;
        return p;
    }
    // Movements with code 5 or 6 touch accounts alone, so they go without the cash flag; other
    // movements carry both flags.
    const bool transferHalf = kind == kJidouKindMove && (code1 == 5 || code1 == 6);
    p.cashFlg = (kind == kJidouKindMove && !transferHalf) ? 1 : 0;
    p.kouzaFlg = 1;
    const int16_t first = kind == kKindIncome ? kShiftBackward : kShiftForward;
    const int16_t other = first == kShiftForward ? kShiftBackward : kShiftForward;
    const auto y = static_cast<int16_t>(year);
    const auto m = static_cast<int16_t>(month);
    const auto d = static_cast<int16_t>(day);
    p.date = data::FncHolidayShift(y, m, d, first);
    // An income due on the first day of the range, if that is a holiday, would shift back before
    // startDate, so it is tried forward instead.
    if (p.date < startDate || p.date > rangeEnd) {
        p.date = data::FncHolidayShift(y, m, d, other);
        // No business day on either side inside the year: keep the day itself.
        if (p.date < startDate || p.date > rangeEnd) p.date = plain;
    }
    return p;
}

std::vector<JidouPosting> JidouPostings(const data::JidouRec& entry, int32_t startDate) {
    std::vector<JidouPosting> out;
    // An unusable month or day yields an empty list, which callers see as an entry with no
    // postings.
    if (entry.b40 < 1 || entry.b40 > 12 || entry.b39 < 1) return out;
    const int32_t rangeEnd = FncJidouRangeEnd(startDate);
    // The loop tests the unshifted date; keeping the shifted one in range is left to
    // FncJidouPostDate.
    for (MonthCursor c = firstMonth(entry, startDate); c.date <= rangeEnd;
         nextMonth(c, entry.b39)) {
        out.push_back(FncJidouPostDate(entry.b0, entry.w5, entry.w7, c.year, c.month, c.day,
                                       startDate, rangeEnd));
    }
    return out;
}

int32_t FncJidouFirstPostDate(const data::JidouRec& entry, int32_t startDate) {
    int32_t first = 0;
    for (const JidouPosting& p : JidouPostings(entry, startDate))
        if (first == 0 || p.date < first) first = p.date;
    return first;
}

void SetJidouLine(data::SuitouLine& line) {
    const data::JidouRec& e = gJidou();
    line.kind = e.b0;
    line.code1 = e.w5;
    line.code2 = e.w3;
    line.code3 = e.w1;
    line.unit = textOf(e.unit.data(), data::kUnitLen);
    line.bikou = textOf(e.bikou.data(), data::kBikouLen);
    line.kouzaCode = e.w7;
    line.quantity = e.d17;
    line.amount = e.d31;
    line.sourceCode = e.code;
    line.cashFlg = gJidouFlags.cashFlg;
    line.kouzaFlg = gJidouFlags.kouzaFlg;
    line.jidouFlg = gJidouFlags.jidouFlg;
    line.kyuyoFlg = gJidouFlags.kyuyoFlg;
}

data::WriteResult SubJidouKinyu(int32_t& startDate) {
    return SubJidouKinyu(startDate, [](int32_t date) {
        // The day's highest number is looked up again for each line, after the earlier lines were
        // written.
        return static_cast<int16_t>(data::FncGetDayMaxNo(date) + 1);
    });
}

data::WriteResult SubJidouKinyu(int32_t& startDate,
                                const std::function<int16_t(int32_t)>& nextSeqNo) {
    gJidouFlags.jidouFlg = 1;
    gJidouFlags.kyuyoFlg = 0;
    data::SuitouLine line;
    data::WriteResult result;
    for (const JidouPosting& p : JidouPostings(gJidou(), startDate)) {
        // The flags must be set before SetJidouLine, which copies them into the line.
        gJidouFlags.cashFlg = p.cashFlg;
        gJidouFlags.kouzaFlg = p.kouzaFlg;
        SetJidouLine(line);
        line.date = p.date;
        line.seqNo = nextSeqNo(p.date);
        result += data::WriteSuitou(line);
        // Lines already written are not taken back here; result holds their outcome along with the
        // failed one.
        if (result.failed()) return result;
    }
    return result;
}

}  // namespace postings
