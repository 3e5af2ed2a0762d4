/*
 * Works out a card's revolving payments month by month and stores them as payment lines and
 * matching fee lines. gatherInput collects terms, purchases and stored lines, BuildRevoLines runs
 * the month loop on them, and runBuild puts the outcome into the module's tables.
 * WriteRevoSchedule or AddRevoSchedule then writes those tables to the file, so a build must have
 * succeeded first. Dates are day numbers, which lets them be subtracted and compared directly.
 */
#include "accounts/basRevo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "accounts/Seam.h"
#include "accounts/basRevoDate.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoKikan.h"
#include "accounts/basRevoWork.h"
#include "data/basBtrv.h"

namespace accounts {

RevoTerms CurRevoTerms;
// Both tables count from 1: element 0 is a header, and the counts below leave it out.
std::vector<RevoLine> RevoPayTbl;
std::vector<RevoLine> RevoFeeTbl;
int16_t RevoPayCnt = 0;
int16_t RevoFeeCnt = 0;

namespace {

constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

// A double turned into whole yen the way the ledger always has: halves go to
// the even yen (the default rounding mode).
int64_t roundYen(double value) {
    return static_cast<int64_t>(std::nearbyint(value));
}

}  // namespace

// The highest tier with a limit other than 0 is the top one, and a balance at or above it pays
// that tier's amount. Below it the first limit not under the balance decides, so limits must
// ascend. With limits 100000 and 200000 and payments 5000 and 10000, a balance of 100000 pays
// 5000, while 100001 and 300000 both pay 10000. Without tiers the payment is 0.
int32_t RevoTierPayOf(const RevoTerms& terms, int32_t balance) {
    int n = 0;
    for (int i = 5; i >= 1; --i) {
        if (terms.Upto[i] != 0) {
            n = i;
            break;
        }
    }
    if (n == 0) return 0;
    if (balance >= terms.Upto[n]) return terms.Pay[n];
    for (int i = 1; i <= n; ++i) {
        if (balance <= terms.Upto[i]) return terms.Pay[i];
    }
    return 0;
}

// Payment 0 selects the tiers; otherwise the payment is a share of the balance, with Teiritu in
// hundredths of a percent. Teiritu 500 on 200000 gives 10000. In this mode Upto[1] is the minimum
// payment, not a tier limit.
int32_t RevoPaymentOf(const RevoTerms& terms, int32_t balance) {
    if (terms.Payment == 0) return RevoTierPayOf(terms, balance);
    const int64_t share = roundYen(terms.Teiritu * 0.01 * 0.01 * balance);
    const int64_t minimum = terms.Upto[1];
    return static_cast<int32_t>(share < minimum ? minimum : share);
}

namespace {

// Simple interest by days over a fixed 365-day year, with Rate in hundredths of a percent: 1500 on
// 100000 for 30 days gives about 1232.88. The fee is left unrounded because two fees may be added
// before the line is rounded. The rate is narrowed to float on purpose of the calculation's form;
// changing a type here can shift a result by a yen.
float feeOn(const RevoTerms& terms, double amount, int32_t d1, int32_t d2) {
    const float rate = static_cast<float>(terms.Rate * 0.01 * 0.01);
    const int32_t days = d2 - d1;
    return static_cast<float>(static_cast<double>(rate) * amount * (days / 365.0));
}

}  // namespace

float RevoFeeOf(const RevoTerms& terms, int32_t amount, int32_t d1, int32_t d2) {
    return feeOn(terms, amount, d1, d2);
}

int32_t FncRevoTierPay(int32_t balance) {
    return RevoTierPayOf(CurRevoTerms, balance);
}

float FncRevoFee(int32_t amount, int32_t d1, int32_t d2) {
    return RevoFeeOf(CurRevoTerms, amount, d1, d2);
}

// A position of 0 means that the closing date has no entry, which a returned total of 0 alone
// could not tell.
int32_t FncRevoMonthUse(int32_t simeDate, const std::vector<RevoMonthUse>& list, int16_t count,
                        int16_t& position) {
    position = 0;
    for (int16_t i = 1; i <= count && i < static_cast<int>(list.size()); ++i) {
        if (list[i].SimeDate == simeDate) {
            position = i;
            return list[i].Kingaku;
        }
    }
    return 0;
}

// Finds how many stored lines stay and what balance they hand on; lines must ascend by date. With
// dates 100, 130 and 160, a previous date of 130 keeps 2 lines and carries the second one's
// balance. 140 also keeps 2, 170 keeps 3 and 90 keeps none, each with nothing carried, since only
// an exact match hands on a balance.
void FindRevoKeepPoint(int32_t prevPayDate, const std::vector<RevoLine>& lines, int16_t count,
                       int16_t& keep, int32_t& carried) {
    keep = 0;
    carried = 0;
    if (count <= 0) return;
    for (int16_t i = 1; i <= count; ++i) {
        if (lines[i].PayDate == prevPayDate) {
            keep = i;
            carried = lines[i].Zandaka;
            return;
        }
    }
    if (prevPayDate < lines[1].PayDate) return;
    if (prevPayDate > lines[count].PayDate) {
        keep = count;
        return;
    }
    for (int16_t i = 1; i <= count; ++i) {
        if (lines[i].PayDate < prevPayDate) keep = i;
    }
}

namespace {

// One run of the month loop; members mirror the quantities of the build.
class RevoBuilder {
  public:
    RevoBuilder(const RevoBuildInput& in, RevoBuildOutput& out) : in_(in), out_(out) {}

    bool run();

  private:
    int32_t simeOf(int32_t payDate) const {
        return FncCreditSimeDate(payDate, in_.cycle.PayMonth, in_.cycle.SimeDay);
    }
    float fee(int64_t amount, int32_t d1, int32_t d2) const {
        return feeOn(in_.terms, static_cast<double>(amount), d1, d2);
    }
    int64_t useOf(int32_t simeDate, bool& found) const {
        int16_t position = 0;
        const int32_t total = FncRevoMonthUse(simeDate, in_.uses,
                                              static_cast<int16_t>(in_.uses.size() - 1), position);
        found = position != 0;
        return total;
    }
    bool fail(const char* message) {
        out_.message = message;
        return false;
    }
    // The month's payment, less the fees when they are taken out of it.
    bool paymentFor(int64_t& payment) const;
    bool appendMonth();
    int16_t keepStoredLines(int32_t& carried);

    const RevoBuildInput& in_;
    RevoBuildOutput& out_;
    // Held in 64 bits so that a sum past the 32-bit range can be noticed and refused before it is
    // narrowed.
    int64_t balance_ = 0;
    float fee1_ = 0;
    float fee2_ = 0;
};

// Relies on run having checked that balance_ fits 32 bits. With ChargInc 1 a payment of 10000 and
// fees of 1232.88 leave 8767 for the balance. False means that the fees exceed the payment, and
// the build is given up.
bool RevoBuilder::paymentFor(int64_t& payment) const {
    payment = RevoPaymentOf(in_.terms, static_cast<int32_t>(balance_));
    if (in_.terms.ChargInc == 1) {
        const float fees = fee1_ + fee2_;
        payment = roundYen(static_cast<double>(payment) - fees);
    }
    return payment >= 0;
}

// Copies the stored lines up to the payment date one month before the first one to be rebuilt. The
// output must already hold its header element, because run reads out_.pay[keep] as the last line
// kept.
int16_t RevoBuilder::keepStoredLines(int32_t& carried) {
    carried = 0;
    const int16_t stored = static_cast<int16_t>(in_.storedPay.size() - 1);
    if (in_.carryOver || stored <= 0) return 0;
    const int32_t first =
        FncCreditPayDate(in_.purchaseDate, in_.cycle.PayMonth, in_.cycle.PayDay, in_.cycle.SimeDay);
    int16_t keep = 0;
    FindRevoKeepPoint(FncPrevMonthDate(first, in_.cycle.PayDay), in_.storedPay, stored, keep,
                      carried);
    for (int16_t i = 1; i <= keep; ++i) {
        out_.pay.push_back(in_.storedPay[i]);
        // Fee lines are kept position by position; a file with fewer fee lines
        // than payment lines gets empty fee lines so both tables stay paired.
        RevoLine feeLine{in_.storedPay[i].Code, in_.storedPay[i].PayDate, 0, 0, 0, 0};
        if (i < static_cast<int>(in_.storedFee.size())) feeLine = in_.storedFee[i];
        out_.fee.push_back(feeLine);
    }
    return keep;
}

bool RevoBuilder::run() {
    const RevoTerms& t = in_.terms;
    if (in_.usesOverflowed) return fail(kRevoBuildFailed);
    int32_t carried = 0;
    const int16_t keep = keepStoredLines(carried);

    int32_t pay =
        FncCreditPayDate(in_.purchaseDate, in_.cycle.PayMonth, in_.cycle.PayDay, in_.cycle.SimeDay);
    int32_t sime = simeOf(pay);
    const int32_t nextSime = FncNextSimeDate(sime, in_.cycle.SimeDay);
    bool found = false;
    balance_ = carried + useOf(sime, found);
    if (balance_ > kMax32) return fail(kRevoBuildFailed);

    // With ChargLater 0 the first month bears the fee on its own balance from closing to payment
    // day. Otherwise the fees come from the last line kept, whose payment plus remainder is the
    // balance before that payment; with no line kept the first month has no fee.
    if (t.ChargLater == 0) {
        fee1_ = fee(balance_, sime, pay);
    } else if (keep > 0) {
        fee1_ = fee(static_cast<int64_t>(out_.pay[keep].Kingaku) + carried, sime, pay);
        fee2_ = fee(carried, pay, nextSime);
    }
    int64_t payment = 0;
    if (!paymentFor(payment)) return fail(kRevoBuildFailed);

    int months = 0;
    // In a rebuild a month that has a purchase entry keeps the loop going even at balance 0; the
    // first month with neither ends it. A payment of 10000 on 25000 yields payments of 10000,
    // 10000 and 5000.
    while (balance_ > 0 || (found && !in_.carryOver)) {
        // A payment of 0 is accepted by paymentFor and would never reduce the balance, so the
        // number of months is bounded.
        if (++months > kRevoMaxMonths) return fail(kRevoBuildFailed);
        const float fees = fee1_ + fee2_;
        if (fees > 0 || balance_ > 0) {
            if (balance_ > t.Limit) return fail(kRevoOverLimit);
            const int64_t paid = payment < balance_ ? payment : balance_;
            out_.pay.push_back({t.Code, pay, 0, 0, static_cast<int32_t>(paid),
                                static_cast<int32_t>(balance_ - paid)});
            out_.fee.push_back({t.Code, pay, 0, 0, static_cast<int32_t>(roundYen(fees)), 0});
        }
        // Must come before the dates move on: this fee covers the month just handled and is
        // charged with the next line.
        if (t.ChargLater == 1) fee1_ = fee(balance_, sime, pay);
        const int32_t previousPay = pay;
        pay = FncNextMonthDate(pay, in_.cycle.PayDay);
        sime = simeOf(pay);
        // The last line's remainder is what is still owed; with only the header present nothing
        // is.
        const int64_t left = out_.pay.size() > 1 ? out_.pay.back().Zandaka : 0;
        // The remainder bears a fee from the old payment day to the new closing day, whichever way
        // ChargLater is set.
        fee2_ = fee(left, previousPay, sime);
        balance_ = left + useOf(sime, found);
        if (balance_ > kMax32) return fail(kRevoBuildFailed);
        if (t.ChargLater == 0) fee1_ = fee(balance_, sime, pay);
        if (!paymentFor(payment)) return fail(kRevoBuildFailed);
    }
    // Fees still due once the balance is paid off get a last month of their own, with a payment
    // line of 0 so that both tables stay equally long.
    const float fees = fee1_ + fee2_;
    if (fees > 0) {
        out_.fee.push_back({t.Code, pay, 0, 0, static_cast<int32_t>(roundYen(fees)), 0});
        out_.pay.push_back({t.Code, pay, 0, 0, 0, 0});
    }
    return true;
}

}  // namespace

RevoBuildOutput BuildRevoLines(const RevoBuildInput& in) {
    RevoBuildOutput out;
    RevoBuilder builder(in, out);
    // The line counts are 16-bit, so a longer schedule is refused too. On failure the lines built
    // so far are dropped and only blank headers remain.
    if (!builder.run() ||
        out.pay.size() - 1 > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        if (out.message.empty()) out.message = kRevoBuildFailed;
        out.pay.assign(1, RevoLine{});
        out.fee.assign(1, RevoLine{});
        out.result = 1;
        return out;
    }
    const int32_t from =
        FncCreditPayDate(in.rewriteFrom, in.cycle.PayMonth, in.cycle.PayDay, in.cycle.SimeDay);
    // The header carries the date from which WriteRevoSchedule removes the card's stored lines.
    out.pay[0] = RevoLine{in.terms.Code, from, 0, 0, 0, 0};
    out.result = 0;
    return out;
}

}  // namespace accounts

namespace accounts {
namespace {

// Gathers the inputs of a build from the module state and the files.
RevoBuildInput gatherInput(bool carryOver) {
    RevoBuildInput in;
    in.terms = CurRevoTerms;
    in.carryOver = carryOver;
    seam::CardCycle cycle;
    seam::cardCycle(CurRevoTerms.Code, cycle);
    in.cycle = {cycle.simeDay, cycle.payMonth, cycle.payDay};
    in.purchaseDate = RevoCurLine.date;
    int16_t count = 0;
    BuildRevoMonthUse(in.uses, count, in.usesOverflowed);
    if (!carryOver) {
        int16_t payCount = 0;
        int16_t feeCount = 0;
        ReadRevoLinesFrom(seam::fiscalStart(), CurRevoTerms.Code, in.storedPay, payCount,
                          in.storedFee, feeCount);
    }
    // A start date set for the card reaches back past the current line: the
    // schedule is rebuilt, and the stored one replaced, from the earlier of
    // the two; kept are only the payments before it.
    if (const int32_t start = RevoStartDateOf(CurRevoTerms.Code); start != 0) {
        in.purchaseDate = std::min(in.purchaseDate, start);
        in.rewriteFrom = in.purchaseDate;
    }
    return in;
}

void runBuild(bool carryOver, int16_t& result, bool tell = true) {
    // Emptied before the build, so after a failure the counts are 0 and no earlier schedule is
    // left to be written.
    RevoPayTbl.assign(1, RevoLine{});
    RevoFeeTbl.assign(1, RevoLine{});
    RevoPayCnt = 0;
    RevoFeeCnt = 0;
    RevoBuildOutput out = BuildRevoLines(gatherInput(carryOver));
    result = out.result;
    if (out.result != 0) {
        if (tell) seam::msgBox(out.message.c_str(), 0);
        return;
    }
    RevoPayTbl = std::move(out.pay);
    RevoFeeTbl = std::move(out.fee);
    RevoPayCnt = static_cast<int16_t>(RevoPayTbl.size() - 1);
    RevoFeeCnt = static_cast<int16_t>(RevoFeeTbl.size() - 1);
}

// Inserts a line or updates the stored line of the same card, date and kind.
data::WriteResult putLine(RevoLine& line, int16_t kind) {
    line.Kind = kind;
    // The lookup replaces RevoKey and moves the file position, so this cannot be called within a
    // walk over the stored lines.
    RevoKey.clear();
    PutKeyI16(RevoKey, 0, line.Code);
    PutKeyI32(RevoKey, 2, line.PayDate);
    PutKeyI16(RevoKey, 6, line.Kind);
    RevoKey.setStoredKeyNumber(3);
    RevoLine stored;
    ReadEqRevo(stored);
    return data::gBtrStat == 0 ? UpdateRevo(line) : WriteRevo(line);
}

}  // namespace

// Rebuilds with the stored lines before the purchase kept, whereas MakeRevoSchedule ignores the
// stored lines and stops once the balance is paid off.
void BuildRevoSchedule(int16_t& result, bool tell) {
    runBuild(false, result, tell);
}

void MakeRevoSchedule(int16_t& result, bool tell) {
    runBuild(true, result, tell);
}

// On failure only the counts are cleared and the caller's tables stay as they were. On success
// element 0 is blank, without the header's date.
bool GetRevoSchedule(std::vector<RevoLine>& payLines, std::vector<RevoLine>& feeLines,
                     int16_t& payCount, int16_t& feeCount) {
    int16_t result = 1;
    BuildRevoSchedule(result);
    if (result != 0) {
        payCount = 0;
        feeCount = 0;
        return false;
    }
    payLines.assign(1, RevoLine{});
    feeLines.assign(1, RevoLine{});
    payLines.insert(payLines.end(), RevoPayTbl.begin() + 1, RevoPayTbl.end());
    feeLines.insert(feeLines.end(), RevoFeeTbl.begin() + 1, RevoFeeTbl.end());
    payCount = RevoPayCnt;
    feeCount = RevoFeeCnt;
    return true;
}

// Removes the card's lines of either kind from the header's date on, then writes the new tables;
// kept lines with earlier dates are updated in place. It stops at the first failure and begins no
// transaction itself, so a caller that needs all or nothing must hold one.
data::WriteResult WriteRevoSchedule() {
    data::WriteResult result;
    if (RevoPayTbl.empty()) return result;
    const RevoLine header = RevoPayTbl[0];
    if (header.PayDate != 0) {
        RevoLine line;
        RevoKey.clear();
        PutKeyI16(RevoKey, 0, header.Code);
        RevoKey.setStoredKeyNumber(1);
        ReadEqRevo(line);
        while (data::gBtrStat == 0 && line.Code == header.Code) {
            if (line.PayDate >= header.PayDate) {
                result += DeleteRevo();
                if (result.failed()) return result;
            }
            ReadNxtRevo(line);
        }
    }
    for (int16_t i = 1; i <= RevoPayCnt && !result.failed(); ++i)
        result += putLine(RevoPayTbl[i], 0);
    for (int16_t i = 1; i <= RevoFeeCnt && !result.failed(); ++i)
        result += putLine(RevoFeeTbl[i], 1);
    return result;
}

// Deletes nothing, and payment lines keep the Kind they carry instead of being set to 0.
data::WriteResult AddRevoSchedule() {
    data::WriteResult result;
    for (int16_t i = 1; i <= RevoPayCnt && !result.failed(); ++i)
        result += putLine(RevoPayTbl[i], RevoPayTbl[i].Kind);
    for (int16_t i = 1; i <= RevoFeeCnt && !result.failed(); ++i)
        result += putLine(RevoFeeTbl[i], 1);
    return result;
}

}  // namespace accounts
