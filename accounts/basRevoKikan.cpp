/*
 * Answers what a card's stored schedule charges in a period and lists its lines, and also gathers
 * the card's ledger lines not yet saved. The schedule readers set RevoKey, position with one keyed
 * read and step on while the shared status is 0, so no other read of that file may come between.
 * Some go by the business day of the debit, others by the nominal date. Totals are built in 64
 * bits and narrowed at the end.
 */
#include "accounts/basRevoKikan.h"

#include <limits>

#include "accounts/Seam.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoRead.h"
#include "data/basBtrv.h"

namespace accounts {
namespace {

constexpr int64_t kSumMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kSumMin = std::numeric_limits<int32_t>::min();

// Key 2 runs by card and then by date, so a greater-or-equal read lands on the card's first line
// on or after the date. The key number is set last because clear would wipe it.
void setRevoKey(int16_t card, int32_t date, int16_t keyNo) {
    RevoKey.clear();
    PutKeyI16(RevoKey, 0, card);
    PutKeyI32(RevoKey, 2, date);
    RevoKey.setStoredKeyNumber(keyNo);
}

int32_t businessDayOf(int32_t payDate) {
    return seam::holidayShift(seam::yearOf(payDate), seam::monthOf(payDate), seam::dayOf(payDate),
                              0);
}

// A total of 2,147,483,648 comes back as 2,147,483,647 with overflowed set. The flag is
// overwritten, not added to, so a caller with several sums has to combine the flags itself.
int32_t clampSum(int64_t sum, bool& overflowed) {
    overflowed = sum > kSumMax || sum < kSumMin;
    return overflowed ? static_cast<int32_t>(kSumMax) : static_cast<int32_t>(sum);
}

// Hands each schedule line of the card debited from start to end to take,
// with its business day, in the order of the nominal dates.
template <class Take>
void forEachDebit(int32_t start, int32_t end, int16_t card, Take take) {
    RevoLine line;
    // Reading starts a month early: a date on a weekend or holiday just before
    // the period may be debited inside it.
    setRevoKey(card, start - 31, 2);
    // For a period from 1 March, a nominal Saturday 28 February moved to Monday 2 March is
    // counted. Lines debited before start are passed over; the first one after end stops the walk,
    // which is right only while the shift keeps the dates in order. take must not read the
    // schedule file, as that would move the position.
    ReadGeRevo(line);
    while (data::gBtrStat == 0 && line.Code == card) {
        const int32_t debit = businessDayOf(line.PayDate);
        if (debit > end) break;
        if (debit >= start) take(debit, line);
        ReadNxtRevo(line);
    }
}

}  // namespace

// Payments and fees are added alike, since the kind is not tested. The schedule file must already
// be open.
int32_t FncRevoPayKikan(int32_t start, int32_t end, int16_t card, bool& overflowed) {
    int64_t sum = 0;
    forEachDebit(start, end, card, [&](int32_t, const RevoLine& line) { sum += line.Kingaku; });
    return clampSum(sum, overflowed);
}

int32_t FncRevoPayKikan(int32_t start, int32_t end, int16_t card) {
    bool overflowed = false;
    return FncRevoPayKikan(start, end, card, overflowed);
}

void RevoDebitsByDay(int32_t start, int32_t end, int16_t card, std::vector<RevoDebit>& debits,
                     bool& overflowed) {
    debits.clear();
    overflowed = false;
    // The bills of the next year are refreshed from a save of the year
    // before, with none of the revolving files of that year open yet.
    OpenRevo();
    // Runs parallel to debits and holds each day's total in 64 bits, so that an overflow is found
    // per day after all lines are in.
    std::vector<int64_t> sums;
    forEachDebit(start, end, card, [&](int32_t debit, const RevoLine& line) {
        // Lines come by nominal date, and the shift keeps that order.
        if (debits.empty() || debits.back().Date != debit) {
            debits.push_back({debit, 0});
            sums.push_back(0);
        }
        sums.back() += line.Kingaku;
    });
    for (size_t i = 0; i < debits.size(); ++i) {
        debits[i].Kingaku = clampSum(sums[i], debits[i].Overflowed);
        overflowed = overflowed || debits[i].Overflowed;
    }
}

// Goes by the nominal date: a payment dated the 31st counts in that month even when it is debited
// in the next. Within the card the dates ascend, so the first one past end can stop the loop.
int32_t FncRevoPayKikan2(int32_t start, int32_t end, int16_t card, bool& overflowed) {
    int64_t sum = 0;
    RevoLine line;
    setRevoKey(card, start, 2);
    ReadGeRevo(line);
    while (data::gBtrStat == 0 && line.Code == card && line.PayDate <= end) {
        if (line.PayDate >= start) sum += line.Kingaku;
        ReadNxtRevo(line);
    }
    return clampSum(sum, overflowed);
}

int32_t FncRevoPayKikan2(int32_t start, int32_t end, int16_t card) {
    bool overflowed = false;
    return FncRevoPayKikan2(start, end, card, overflowed);
}

// Key 0 starts with the date, so lines of different cards come mixed and the card is tested on
// each. payLine and feeLine receive the last match of their kind and stay untouched without one,
// so the caller must preset them.
int32_t ReadRevoPayLines(int16_t card, int32_t from, int32_t to, RevoLine& payLine,
                         RevoLine& feeLine) {
    int64_t sum = 0;
    RevoLine line;
    RevoKey.clear();
    PutKeyI32(RevoKey, 0, from);
    RevoKey.setStoredKeyNumber(0);
    ReadGeRevo(line);
    while (data::gBtrStat == 0) {
        if (line.PayDate <= to && line.Code == card) {
            (line.Kind == 0 ? payLine : feeLine) = line;
            sum += line.Kingaku;
        }
        ReadNxtRevo(line);
    }
    bool overflowed = false;
    return clampSum(sum, overflowed);
}

void ReadRevoLinesFrom(int32_t from, int16_t card, std::vector<RevoLine>& payLines,
                       int16_t& payCount, std::vector<RevoLine>& feeLines, int16_t& feeCount) {
    // Entry 0 is a blank placeholder, so the lines stand at 1..count and the count is the size
    // less one.
    payLines.assign(1, RevoLine{});
    feeLines.assign(1, RevoLine{});
    RevoLine line;
    setRevoKey(card, from, 2);
    ReadGeRevo(line);
    while (data::gBtrStat == 0 && line.Code == card) {
        (line.Kind == 1 ? feeLines : payLines).push_back(line);
        ReadNxtRevo(line);
    }
    payCount = static_cast<int16_t>(payLines.size() - 1);
    feeCount = static_cast<int16_t>(feeLines.size() - 1);
}

void ReadRevoLinesOfCard(int16_t card, std::vector<RevoLine>& payLines,
                         std::vector<RevoLine>& feeLines, int16_t& payCount, int16_t& feeCount) {
    payLines.assign(1, RevoLine{});
    feeLines.assign(1, RevoLine{});
    RevoKey.clear();
    PutKeyI16(RevoKey, 0, card);
    RevoKey.setStoredKeyNumber(1);
    RevoLine line;
    // A card with no lines fails this read, which leaves both lists with the blank entry and both
    // counts 0.
    ReadEqRevo(line);
    while (data::gBtrStat == 0) {
        if (line.Code == card) (line.Kind == 0 ? payLines : feeLines).push_back(line);
        ReadNxtRevo(line);
    }
    payCount = static_cast<int16_t>(payLines.size() - 1);
    feeCount = static_cast<int16_t>(feeLines.size() - 1);
}

void GetRevoUseList(int16_t card, std::vector<RevoUse>& list, int16_t& count) {
    int32_t read = 0;
    ReadRevoUses(card, list, read);
    count = static_cast<int16_t>(read);
}

void GetRevoNewLines(std::vector<SuitouLine>& lines, int32_t& count) {
    lines.assign(1, SuitouLine{});
    count = 0;
    bool planListed = false;
    // Also notes whether a listed line shares the current line's bunkatuNo, which decides the last
    // step below.
    auto append = [&](const SuitouLine& line) {
        lines.push_back(line);
        ++count;
        if (line.bunkatuNo == RevoCurLine.bunkatuNo) planListed = true;
    };
    for (int32_t i = 1; i <= RevoLineMax; ++i) {
        const SuitouLine& line = RevoLineList[i];
        // A sequence number of 0 marks a line not yet saved; stored lines are left out here.
        if (line.rowState != data::kRowDeleted && line.seqNo == 0 &&
            line.creditCode == RevoCurLine.creditCode) {
            append(line);
        }
    }
    if (RevoCurLine.seqNo == 0) append(RevoCurLine);
    // Adds a current line that is already saved, if its revoFlg is 0 and no listed line has its
    // bunkatuNo. An unsaved current line was appended just above and set planListed, so it is not
    // added twice by these two steps.
    if (RevoCurLine.revoFlg == 0 && !planListed) append(RevoCurLine);
}

}  // namespace accounts
