#include "data/basKouzaMonth.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "data/KouzaMonthSeam.h"
#include "data/LoadNameMemo.h"
#include "data/NendoSwitch.h"
#include "data/basFile.h"
#include "data/basHimokuFile.h"
#include "data/basHoliday.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "platform/base/Date.h"
#include "platform/sys/Paths.h"

namespace data {

std::vector<int16_t> gZandakaOver;

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kInstalmentCap = 999999999;
constexpr int16_t kCreditPayment = 7;  // code1 of クレジット支払

bool addOverflows(int32_t a, int32_t b, int32_t& sum) {
    const int64_t wide = static_cast<int64_t>(a) + b;
    if (wide > kMax32 || wide < std::numeric_limits<int32_t>::min()) return true;
    sum = static_cast<int32_t>(wide);
    return false;
}

// A read answered with something other than a record, the key's absence or
// the end of the file: what falls due cannot be known.
bool readFailed() {
    return gBtrStat != btr::kOk && gBtrStat != btr::kKeyNotFound && gBtrStat != btr::kEndOfFile;
}

// The instalments of a card stored under the nominal payment date.
int32_t instalmentSum(int32_t base, int16_t card) {
    int32_t sum = 0;
    for (const auto& inst : kouza_month::instalmentsDue(base)) {
        if (inst.card != card) continue;
        if (addOverflows(sum, inst.amount, sum)) sum = kInstalmentCap;
    }
    return sum;
}

// The card's settlement dates of the period: its debit dates and the business
// days of its revolving debits (which fall on debit dates unless the payment
// day was changed after the schedule was built).
struct SettlementDay {
    int32_t date = 0;
    bool debitDate = false;
    int32_t revo = 0;
    bool revoOverflowed = false;
};

std::vector<SettlementDay> settlementDays(int32_t first, int32_t last, const CreditEntry& card) {
    std::vector<int32_t> dates;
    int16_t n = 0;
    GetCreditPayDateList(dates, n, first, last, card);
    std::vector<SettlementDay> days;
    for (int16_t i = 0; i < n; ++i) days.push_back({dates[i], true, 0, false});
    if (card.revoFlg != 1) return days;

    std::vector<kouza_month::RevoDebit> debits;
    bool overflowed = false;
    kouza_month::revoDebitsByDay(first, last, card.code, debits, overflowed);
    for (const auto& debit : debits) {
        auto it = std::find_if(days.begin(), days.end(),
                               [&](const SettlementDay& d) { return d.date == debit.Date; });
        if (it == days.end()) {
            days.push_back({debit.Date, false, 0, false});
            it = days.end() - 1;
        }
        it->revo = debit.Kingaku;
        it->revoOverflowed = debit.Overflowed;
    }
    std::stable_sort(days.begin(), days.end(), [](const SettlementDay& a, const SettlementDay& b) {
        return a.date < b.date;
    });
    return days;
}

// What one card settles on one of its days.
struct DayDue {
    int32_t date = 0;
    int32_t bunkatu = 0;
    int32_t revo = 0;
    int32_t amount = 0;
    bool overflowed = false;
};

// What the card settles on each of its days in [first, last], read from the
// files alone: the card's entry is not touched. Returns the status of a read
// that failed, 0 when every read answered.
int16_t cardDues(int32_t first, int32_t last, const CreditEntry& card, std::vector<DayDue>& dues) {
    dues.clear();
    const std::vector<SettlementDay> days = settlementDays(first, last, card);
    if (readFailed()) return gBtrStat;
    for (const SettlementDay& day : days) {
        DayDue due;
        due.date = day.date;
        if (day.debitDate) {
            due.bunkatu = instalmentSum(GetBasePayDate(day.date, card.payDay), card.code);
            if (readFailed()) return gBtrStat;
        }
        due.revo = card.revoFlg == 1 ? day.revo : 0;
        due.overflowed = day.revoOverflowed || addOverflows(due.bunkatu, due.revo, due.amount);
        dues.push_back(due);
    }
    return btr::kOk;
}

void appendSettlementLine(std::vector<SuitouLine>& lines, int32_t& count, const CreditEntry& card,
                          int32_t date, int32_t amount) {
    lines.resize(static_cast<size_t>(count) + 2);
    ++count;
    SuitouLine& line = lines[count];
    line = SuitouLine{};
    ClearSuitouLine(line);
    line.date = date;
    line.kind = 2;
    line.code1 = kCreditPayment;
    line.code2 = card.payHimokuCode;
    line.code3 = 0;
    line.creditCode = card.code;
    line.kouzaCode = card.kouzaCode;
    line.amount = amount;
}

void settleCard(int32_t first, int32_t last, std::vector<SuitouLine>& lines, int32_t& count,
                int16_t& added, CreditEntry& card) {
    std::vector<DayDue> dues;
    // A read that failed has gone through the fatal path, which told the user.
    cardDues(first, last, card, dues);
    for (const DayDue& due : dues) {
        // The bank book's statement and balances read the last day's sums.
        card.bunkatuDue = due.bunkatu;
        card.revoDue = due.revo;
        const int32_t amount = due.amount;
        const bool overflowed = due.overflowed;
        bool stored = false;
        if (card.useFlg != 0) {
            for (int32_t i = 1; i <= count; ++i) {
                SuitouLine& line = lines[i];
                if (line.date == due.date && line.creditCode == card.code) {
                    stored = true;
                    // The bill on file is brought to what falls due, and the
                    // month then has something to store.
                    if (!overflowed && line.amount != amount) {
                        line.amount = amount;
                        added = 1;
                    }
                    // Nothing falls due any more (the purchases lost their card
                    // or were deleted): the bill goes, rather than stay as an
                    // empty line.
                    if (!overflowed && amount == 0 && line.code1 == kCreditPayment) {
                        line.rowState = kRowDeleted;
                        added = 1;
                    }
                    break;
                }
            }
        }
        // A bill stored for another day of the month does not stand for this
        // one: every settlement day that has something due gets its line.
        if (!stored && (due.bunkatu != 0 || due.revo != 0)) {
            appendSettlementLine(lines, count, card, due.date, overflowed ? 0 : amount);
            added = 1;
        }
    }
}

// Adds amount to money in or out of an account by the line's kind and code1;
// returns the total that took it, or nullptr when the line moves nothing.
int32_t* totalOf(const SuitouLine& line, KouzaTotal& total) {
    // A row without a category is no entry yet (the save drops it), and its
    // kind is still the default: it moves no balance.
    if (line.code1 == 0) return nullptr;
    if (line.kind == 0) return &total.in;
    if (line.kind == 1) return &total.out;
    switch (line.code1) {
        case 1:
        case 3:
        case 6:
        case 9:
            return &total.in;
        case 2:
        case 4:
        case 5:
        case 7:
        case 8:
        case 10:
            return &total.out;
        default:
            return nullptr;
    }
}

int accountIndex(int16_t code) {
    for (size_t a = 0; a < gKouzaTbl.size(); ++a) {
        if (gKouzaTbl[a].code == code) return static_cast<int>(a);
    }
    return -1;
}

}  // namespace

void ReadKouzaMonthLines(int16_t k, std::vector<SuitouLine>& lines, int32_t& count,
                         std::vector<KouzaTotal>& /*totals*/, std::vector<int32_t>& /*opening*/,
                         int16_t& added, SpareLines* spare) {
    count = 0;
    if (spare != nullptr)
        spare->keep(lines);
    else
        lines.assign(1, SuitouLine{});
    if (k < 1 || k > 12) return;
    const KikanRec& period = gKikanTbl[static_cast<size_t>(k - 1)];
    const int32_t first = period.first;
    const int32_t last = period.last;
    SetFrDay(static_cast<int16_t>(rt::Day(first)));
    SetToYear(static_cast<int16_t>(rt::Year(last)));
    SetToMonth(static_cast<int16_t>(rt::Month(last)));
    SetToDay(static_cast<int16_t>(rt::Day(last)));

    // Each line is made where it stays: a line made aside and copied in
    // allocated and copied its texts once more.
    kouza_month::forEachAccountRecord(first, last, [&](const uint8_t* rec) {
        SuitouLine& line = spare != nullptr ? spare->add(lines) : lines.emplace_back();
        ClearSuitouLine(line);
        SuitouRecToLine(rec, line);
        ++count;
    });
    for (int32_t i = 1; i <= count; ++i) {
        if (lines[i].creditCode == 0) continue;
        for (auto& card : gCreditTbl) {
            if (card.code == lines[i].creditCode) {
                card.useFlg = 1;
                break;
            }
        }
    }
    SetHikiotosiLine(first, last, lines, count, added);
    // Kept from one month to the next while the name files stand unchanged.
    static LoadNameMemo names;
    names.himoku.keepWhileUnchanged(gHimokuBlk.PosBlk);
    names.kouza.keepWhileUnchanged(gKouzaBlk.PosBlk);
    for (int32_t i = 1; i <= count; ++i) {
        SuitouLine& line = lines[i];
        line.lineState = kLineLoaded;
        names.himoku.fill({line.kind, line.code1, line.code2, line.code3}, line.himokuName,
                          [&](std::string& name) {
                              name = kouza_month::himokuName(line.kind, line.code1, line.code2,
                                                             line.code3);
                          });
        if (line.kouzaCode != 0)
            names.kouza.fill(line.kouzaCode, line.kouzaName, [&](std::string& name) {
                name = kouza_month::kouzaName(line.kouzaCode);
            });
    }
}

void SetHikiotosiLine(int32_t first, int32_t last, std::vector<SuitouLine>& lines, int32_t& count,
                      int16_t& added) {
    if (lines.size() < static_cast<size_t>(count) + 1) lines.resize(static_cast<size_t>(count) + 1);
    for (auto& card : gCreditTbl) settleCard(first, last, lines, count, added, card);
}

namespace {

WriteResult refreshOpenYearsBills();

// The first day of year `nendo` as its start record has it; 0 when none.
// status: a read that failed, else 0.
int32_t yearStart(int16_t nendo, int16_t& status) {
    OpenStart();
    SetCodeKey(gStartBlk, 0, nendo);
    ReadEqStart();
    status = readFailed() ? gBtrStat : btr::kOk;
    const bool found = gBtrStat == btr::kOk;
    const StartRec r = found ? UnpackStart(gStartBlk.Rec) : StartRec{};
    CloseStart();
    return found ? rt::DateSerial(r.year, r.month, r.day) : 0;
}

// The year end copied into the next year the open year's instalments that
// fall due there. A purchase of the open year changed since (its amount,
// its plan, the purchase gone) changes those copies: the next year's carried
// instalments are made again from what the open year holds now.
WriteResult carryInstalments(int16_t next, int32_t start) {
    if (!sys::fileExists(sys::resolvePath(gKakeiboPath + NendoDatName("bunkat", next))))
        return WriteResult::Nothing();
    std::vector<BunkatBuf> carried;
    OpenBunkatu();
    gBunkatBlk.KeyNo = 7;
    gBunkatBlk.KeyBuf.clear();
    putI32(gBunkatBlk.KeyBuf.data(), 0, start - 31);
    for (ReadGeBunkatu(); gBtrStat == btr::kOk; ReadNxtBunkatu()) {
        const int32_t due = getI32(gBunkatBlk.Rec.data(), bunkat_rec::kDueDate);
        // Paid on the business day: one due on the last days of the year may
        // be paid in the next, as the year end counts it.
        if (FncHolidayShift(static_cast<int16_t>(rt::Year(due)),
                            static_cast<int16_t>(rt::Month(due)),
                            static_cast<int16_t>(rt::Day(due)), 0) >= start)
            carried.push_back(gBunkatBlk.Rec);
    }
    if (readFailed()) return WriteResult::Failed(gBtrStat);

    NendoSwitch nextYear(next);
    OpenBunkatu();
    WriteResult result = WriteResult::Nothing();
    gBunkatBlk.KeyNo = 7;
    gBunkatBlk.KeyBuf.clear();
    for (ReadGeBunkatu(); gBtrStat == btr::kOk; ReadNxtBunkatu()) {
        // The next year's own purchases are dated in it; the others came
        // from the year before.
        if (getI32(gBunkatBlk.Rec.data(), bunkat_rec::kUseDate) >= start) continue;
        result += DeleteBunkatu();
        if (result.failed()) return result;
    }
    if (readFailed()) return WriteResult::Failed(gBtrStat);
    for (const BunkatBuf& rec : carried) {
        gBunkatBlk.Rec = rec;
        gBunkatBlk.KeyNo = 0;
        result += WriteBunkatu();
        if (result.failed()) return result;
    }
    return result;
}

// What the year end carried into the next year (instalments, revolving
// payments and balances) follows a save of the open year that changed them,
// and the next year's stored bills follow in turn, all inside the caller's
// transaction.
WriteResult carryIntoNextYear() {
    const auto next = static_cast<int16_t>(gNendo + 1);
    if (!sys::fileExists(sys::resolvePath(gKakeiboPath + NendoDatName("start", next))))
        return WriteResult::Nothing();
    int32_t start = 0;
    int16_t status = btr::kOk;
    {
        NendoSwitch nextYear(next);
        start = yearStart(next, status);
    }
    if (status != btr::kOk) return WriteResult::Failed(status);
    if (start == 0) return WriteResult::Nothing();
    WriteResult result = carryInstalments(next, start);
    if (!result.failed()) result += kouza_month::carryRevolving(next, start);
    if (result.failed()) return result;
    NendoSwitch nextYear(next);
    result += refreshOpenYearsBills();
    return result;
}

}  // namespace

WriteResult CarryIntoNextYear() {
    return carryIntoNextYear();
}

WriteResult RefreshStoredCardBills() {
    WriteResult result = refreshOpenYearsBills();
    if (!result.failed()) result += carryIntoNextYear();
    return result;
}

namespace {

WriteResult refreshOpenYearsBills() {
    OpenSuitou();
    OpenBunkatu();
    std::vector<SuitouLine> bills;
    kouza_month::forEachAccountRecord(
        std::numeric_limits<int32_t>::min(), kMax32, [&](const uint8_t* rec) {
            SuitouLine line;
            ClearSuitouLine(line);
            SuitouRecToLine(rec, line);
            if (line.kind == 2 && line.code1 == kCreditPayment && line.creditCode != 0)
                bills.push_back(std::move(line));
        });
    if (readFailed()) return WriteResult::Failed(gBtrStat);
    WriteResult result = WriteResult::Nothing();
    for (const SuitouLine& bill : bills) {
        const auto card =
            std::find_if(gCreditTbl.begin(), gCreditTbl.end(),
                         [&](const CreditEntry& c) { return c.code == bill.creditCode; });
        if (card == gCreditTbl.end()) continue;
        std::vector<DayDue> dues;
        if (const int16_t status = cardDues(bill.date, bill.date, *card, dues); status != btr::kOk)
            return WriteResult::Failed(status);
        const auto due = std::find_if(dues.begin(), dues.end(),
                                      [&](const DayDue& d) { return d.date == bill.date; });
        // No debit of the card that day, or a sum past the range: the bill is
        // left as it is.
        if (due == dues.end() || due->overflowed) continue;
        if (due->amount == bill.amount && due->amount != 0) continue;
        gSuitouBlk.KeyNo = 8;
        gSuitouBlk.KeyBuf.clear();
        gSuitouBlk.KeyBuf[0] = 1;
        putI32(gSuitouBlk.KeyBuf.data(), 1, bill.date);
        ReadGeSuitou();
        while (gBtrStat == 0 && getI32(gSuitouBlk.Rec.data(), suitou_rec::kDate) == bill.date &&
               getI16(gSuitouBlk.Rec.data(), suitou_rec::kSeqNo) != bill.seqNo)
            ReadNxtSuitou();
        if (readFailed()) return WriteResult::Failed(gBtrStat);
        if (gBtrStat != 0 || getI32(gSuitouBlk.Rec.data(), suitou_rec::kDate) != bill.date)
            continue;
        result += DeleteSuitou();
        if (result.failed()) break;
        if (due->amount == 0) continue;
        SuitouLine rewritten = bill;
        rewritten.amount = due->amount;
        gSuitouBlk.KeyNo = 5;
        result += WriteSuitou(rewritten);
        if (result.failed()) break;
    }
    return result;
}

}  // namespace

void CalcKouzaZandaka(std::vector<SuitouLine>& lines, int32_t count,
                      std::vector<KouzaTotal>& totals, const std::vector<int32_t>& opening) {
    std::vector<int32_t> order;
    for (int32_t i = 1; i <= count; ++i) order.push_back(i);
    CalcKouzaZandaka(lines, count, order, totals, opening);
}

void CalcKouzaZandaka(std::vector<SuitouLine>& lines, int32_t count,
                      const std::vector<int32_t>& order, std::vector<KouzaTotal>& totals,
                      const std::vector<int32_t>& opening) {
    const size_t accounts = gKouzaTbl.size();
    gZandakaOver.assign(accounts, 0);
    totals.assign(accounts, KouzaTotal{});
    for (const int32_t i : order) {
        if (i < 1 || i > count || i >= static_cast<int>(lines.size())) continue;
        SuitouLine& line = lines[static_cast<size_t>(i)];
        if (line.rowState == kRowDeleted) continue;
        const int a = accountIndex(line.kouzaCode);
        if (a < 0) continue;
        KouzaTotal& total = totals[static_cast<size_t>(a)];
        int32_t* moved = totalOf(line, total);
        if (moved != nullptr && addOverflows(*moved, line.amount, *moved)) {
            gZandakaOver[static_cast<size_t>(a)] = 1;
            line.zandaka = kMax32;
            *moved = kMax32;
            continue;
        }
        if (gZandakaOver[static_cast<size_t>(a)] != 0) continue;
        const int64_t start =
            static_cast<size_t>(a) < opening.size() ? opening[static_cast<size_t>(a)] : 0;
        const int64_t balance = start - total.out + total.in;
        if (balance > kMax32 || balance < std::numeric_limits<int32_t>::min()) {
            gZandakaOver[static_cast<size_t>(a)] = 1;
            line.zandaka = kMax32;
        } else {
            line.zandaka = static_cast<int32_t>(balance);
        }
    }
}

void GetCreditPayDateList(std::vector<int32_t>& dates, int16_t& n, int32_t from, int32_t to,
                          const CreditEntry& card) {
    n = 0;
    dates.clear();
    const int year = rt::Year(from);
    const int month = rt::Month(from);
    for (int i = 0; i <= 12; ++i) {
        // DateSerial's carrying gives the same months as the year/month split.
        const int32_t monthStart = rt::DateSerial(year, month + i - 1, 1);
        const int y = rt::Year(monthStart);
        const int m = rt::Month(monthStart);
        const int day = DayWithinMonth(y, m, card.payDay);
        const int32_t debit = FncHolidayShift(static_cast<int16_t>(y), static_cast<int16_t>(m),
                                              static_cast<int16_t>(day), 0);
        if (debit >= from && debit <= to) {
            dates.push_back(debit);
            ++n;
        }
    }
}

int32_t GetBasePayDate(int32_t date, int16_t payDay) {
    const int y = rt::Year(date);
    const int m = rt::Month(date);
    const int d = rt::Day(date);
    if (payDay < d) return rt::DateSerial(y, m, payDay);
    if (payDay == d) return date;
    if (payDay - d < 4) return rt::DateSerial(y, m, DayWithinMonth(y, m, payDay));
    const int32_t previous = rt::DateSerial(y, m - 1, 1);
    const int py = rt::Year(previous);
    const int pm = rt::Month(previous);
    return rt::DateSerial(py, pm, DayWithinMonth(py, pm, payDay));
}

}  // namespace data
