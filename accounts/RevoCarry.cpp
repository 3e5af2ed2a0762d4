/*
 * Works out which schedule lines and card balances pass from one fiscal year to the next, and
 * rewrites the next year's files when they differ. CarryRevoIntoNextYear first collects lines and
 * balances from the open year, then switches years and compares them with what is held there. On a
 * difference it replaces the lines and the carried balances, and finally has AddYearRevoSchedules
 * build again for cards with uses of their own. The file scans share global keys, current records
 * and gBtrStat, so each scan has to finish before the next access. Carried balances are told from
 * real uses by kSeqCarried alone.
 */
#include "accounts/RevoCarry.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "accounts/basRevoDate.h"
#include "accounts/basRevoWork.h"
#include "data/NendoSwitch.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/sys/Paths.h"

namespace accounts {

namespace {

constexpr int16_t kSeqCarried = -1;  // a carried balance, not a ledger line's use

// Not-found and end-of-file statuses are how a scan normally ends, so they do not count as
// failures.
bool readFailed() {
    return data::gBtrStat != btr::kOk && data::gBtrStat != btr::kKeyNotFound &&
           data::gBtrStat != btr::kEndOfFile && data::gBtrStat != 9;
}

int32_t businessDay(int32_t date) {
    return seam::holidayShift(seam::yearOf(date), seam::monthOf(date), seam::dayOf(date), 0);
}

// Every line of the open year's schedule file, in its date order.
std::vector<RevoLine> allLines(int16_t& status) {
    std::vector<RevoLine> lines;
    // With the key cleared, the greater-or-equal read starts the scan at the front of key 0.
    RevoKey.clear();
    RevoKey.setStoredKeyNumber(0);
    RevoLine line;
    for (ReadGeRevo(line); data::gBtrStat == btr::kOk; ReadNxtRevo(line)) lines.push_back(line);
    // The loop stops on any status but OK. Passing a real failure on keeps callers from taking a
    // cut-off list for the whole file.
    status = readFailed() ? data::gBtrStat : btr::kOk;
    return lines;
}

// Every record of the open year's revolving-use file.
std::vector<SuiRevData> allUses(int16_t& status) {
    std::vector<SuiRevData> uses;
    SuiRevKey.clear();
    SuiRevKey.setStoredKeyNumber(0);
    for (ReadGeSuiRev(); data::gBtrStat == btr::kOk; ReadNxtSuiRev()) uses.push_back(SuiRevCur);
    status = readFailed() ? data::gBtrStat : btr::kOk;
    return uses;
}

// The fiscal year that starts on `start`, for the scope of a build.
class YearSpan {
  public:
    // The end is the day before the same date a year later: a start of 2024/4/1 gives 2025/3/31.
    // The destructor puts the old dates back on every way out of the scope.
    explicit YearSpan(int32_t start) : startDate_(data::gStartDate), endDate_(data::gEndDate) {
        data::gStartDate = start;
        data::gEndDate = rt::DateSerial(rt::Year(start) + 1, rt::Month(start), rt::Day(start)) - 1;
    }
    ~YearSpan() {
        data::gStartDate = startDate_;
        data::gEndDate = endDate_;
    }
    YearSpan(const YearSpan&) = delete;
    YearSpan& operator=(const YearSpan&) = delete;

  private:
    int32_t startDate_, endDate_;
};

using LineKey = std::tuple<int16_t, int32_t, int16_t, int32_t, int32_t, int32_t>;
// Makes two lists comparable whatever their order. A multiset also counts repeats, so two equal
// lines do not match a single one; fields outside the key play no part.
std::multiset<LineKey> keysOf(const std::vector<RevoLine>& lines) {
    std::multiset<LineKey> keys;
    for (const RevoLine& l : lines)
        keys.insert({l.Code, l.PayDate, l.Kind, l.Reserve, l.Kingaku, l.Zandaka});
    return keys;
}

}  // namespace

std::vector<RevoLine> CarriedRevoLines(int32_t start, int16_t& status) {
    std::vector<RevoLine> lines = allLines(status);
    // The business day decides, not PayDate: a payment dated March 31 whose business day is April
    // 1 is carried into a year starting April 1.
    std::erase_if(lines, [&](const RevoLine& l) { return businessDay(l.PayDate) < start; });
    return lines;
}

std::vector<SuiRevData> CarriedRevoBalances(const std::vector<RevoLine>& carried, int32_t start) {
    std::vector<SuiRevData> balances;
    for (const data::CreditEntry& card : data::gCreditTbl) {
        if (card.revoFlg != 1) continue;
        const RevoLine* first = nullptr;
        int32_t balance = 0;
        for (const RevoLine& l : carried) {
            if (l.Code != card.code || l.Kind != 0) continue;
            // The carried lines are in date order, so the first match is the card's earliest
            // payment; the closing date below is worked out from it.
            if (first == nullptr) first = &l;
            // The sum stops at the 32-bit limit instead of wrapping round.
            balance = rt::satAdd32(balance, l.Kingaku);
        }
        if (first == nullptr) continue;
        data::CreditRec rec;
        data::FncGetCredit(rec, card.code);
        int32_t date = FncCreditSimeDate(first->PayDate, rec.payMonth, rec.simeDay);
        // Keeps the balance out of the new year: with a start of April 1, a closing on April 10
        // becomes March 31.
        if (date > start - 1) date = start - 1;
        SuiRevData b;
        b.Kind = 0;
        b.Code1 = -1;
        b.Date = date;
        b.Card = card.code;
        // The mark by which later runs find this record again and keep it apart from the year's
        // own uses.
        b.Seq = kSeqCarried;
        b.Kingaku = balance;
        balances.push_back(b);
    }
    return balances;
}

data::WriteResult AddYearRevoSchedules(int32_t start, bool tell) {
    int16_t status = btr::kOk;
    const std::vector<SuiRevData> uses = allUses(status);
    if (status != btr::kOk) return data::WriteResult::Failed(status);
    // The build works through globals such as RevoMonthTbl and RevoCurLine, which an open book may
    // be using; this holds their state for the length of the function.
    const KeptWorkState kept;
    // The build reads the closing months from the fiscal year's start: this
    // year's, while the caller may still name the year before.
    const YearSpan year(start);
    data::WriteResult result;
    for (const data::CreditEntry& card : data::gCreditTbl) {
        if (card.revoFlg != 1) continue;
        int32_t first = 0;
        // Finds the card's earliest own use, with 0 standing for none so far. Carried balances are
        // passed over, or a card without own uses would be built too.
        for (const SuiRevData& u : uses)
            if (u.Card == card.code && u.Seq != kSeqCarried && (first == 0 || u.Date < first))
                first = u.Date;
        if (first == 0) continue;  // the carried lines are its whole schedule
        // As the cash book's save of the earliest use builds it: the carried
        // lines paid before that use's first payment stand, and from there
        // the schedule runs on over their balance and every use on file.
        ClearRevoLineList();
        RevoMonthTbl.assign(1, RevoMonthSlot{});
        int16_t found = 0;
        SyukeiRevoKurikosi(start, 1, card.code, found);
        // Takes the place of the line being saved, with only the date and card filled in; the rest
        // is blank so that nothing from the previous card remains.
        RevoCurLine = SuitouLine{};
        RevoCurLine.date = first;
        RevoCurLine.creditCode = card.code;
        Credit2Key.clear();
        PutKeyI16(Credit2Key, 0, card.code);
        Credit2Key.setStoredKeyNumber(0);
        ReadEqCredit2();
        // Without its Credit2 record the card is passed over and its stored lines stay.
        if (data::gBtrStat != btr::kOk) continue;
        SetRevoStartDate(card.code, first);
        // 0 is the sign of a finished build, so starting from 1 makes a build that sets nothing
        // count as not done.
        int16_t built = 1;
        BuildRevoSchedule(built, tell);
        if (built != 0) continue;
        result += WriteRevoSchedule();
        if (result.failed()) return result;
    }
    return result;
}

data::WriteResult CarryRevoIntoNextYear(int16_t next, int32_t start) {
    const auto exists = [&](const char* base) {
        return sys::fileExists(
            sys::resolvePath(data::gKakeiboPath + data::NendoDatName(base, next)));
    };
    // Without a schedule file for the next year there is nothing to bring up to date.
    if (!exists("revo")) return data::WriteResult::Nothing();
    int16_t status = btr::kOk;
    OpenRevo();
    // Has to be read before the switch below, since the scan goes over whichever year is open.
    const std::vector<RevoLine> carried = CarriedRevoLines(start, status);
    if (status != btr::kOk) return data::WriteResult::Failed(status);
    std::vector<SuiRevData> balances = CarriedRevoBalances(carried, start);

    data::NendoSwitch nextYear(next);
    // The files are opened again because the switch has changed the year; the scans that follow
    // must read the next year's.
    OpenRevo();
    OpenCredit2();
    OpenSuiRev();
    const std::vector<SuiRevData> uses = allUses(status);
    if (status != btr::kOk) return data::WriteResult::Failed(status);
    const std::vector<RevoLine> held = allLines(status);
    if (status != btr::kOk) return data::WriteResult::Failed(status);
    std::vector<SuiRevData> heldBalances;
    bool ownUses = false;
    for (const SuiRevData& u : uses) {
        if (u.Seq == kSeqCarried) heldBalances.push_back(u);
        ownUses = ownUses || u.Seq != kSeqCarried;
    }
    // Vectors compare place by place, so both lists are put in card order first; otherwise the
    // same balances in another order would look like a change.
    const auto byCard = [](const SuiRevData& a, const SuiRevData& b) { return a.Card < b.Card; };
    std::stable_sort(heldBalances.begin(), heldBalances.end(), byCard);
    std::stable_sort(balances.begin(), balances.end(), byCard);
    // Most saves change nothing the next year holds: it is left untouched.
    if (!ownUses && keysOf(held) == keysOf(carried) && heldBalances == balances)
        return data::WriteResult::Nothing();

    data::WriteResult result;
    RevoKey.clear();
    RevoKey.setStoredKeyNumber(0);
    RevoLine line;
    // Removes every line, those built over the next year's own uses included; the build at the end
    // makes these again.
    for (ReadGeRevo(line); data::gBtrStat == btr::kOk; ReadNxtRevo(line)) {
        result += DeleteRevo();
        if (result.failed()) return result;
    }
    // A scan cut short by an error would leave old lines among the new ones, so nothing is written
    // after it.
    if (readFailed()) return data::WriteResult::Failed(data::gBtrStat);
    for (RevoLine l : carried) {
        result += WriteRevo(l);
        if (result.failed()) return result;
    }
    if (heldBalances != balances) {
        SuiRevKey.clear();
        SuiRevKey.setStoredKeyNumber(0);
        for (ReadGeSuiRev(); data::gBtrStat == btr::kOk; ReadNxtSuiRev()) {
            // Only carried balances are replaced; the year's own uses stay on file.
            if (SuiRevCur.Seq != kSeqCarried) continue;
            result += DeleteSuiRev();
            if (result.failed()) return result;
        }
        if (readFailed()) return data::WriteResult::Failed(data::gBtrStat);
        for (const SuiRevData& b : balances) {
            SuiRevCur = b;
            result += WriteSuiRev();
            if (result.failed()) return result;
        }
    }
    // Comes last because the build runs on from the carried lines and balances just written.
    if (ownUses) result += AddYearRevoSchedules(start, false);
    return result;
}

}  // namespace accounts
