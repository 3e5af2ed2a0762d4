// The payment plan of a card line that follows the line when its date,
// amount or card changes: the plan is the user's choice, so it is carried
// over as the plan window would compute it, never cut to one payment.
#include <algorithm>

#include "accounts/basRevoWork.h"
#include "cashbook/SuitouBook.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"

namespace cashbook {

namespace {

constexpr const char* kNoRevoOnCard =
    "変更後のクレジットカードはリボ払いを利用しないため、支払方法を一括払いに変更しました。";

void markRevoChanged(int16_t card) {
    for (data::CreditEntry& c : data::gCreditTbl)
        if (c.code == card) {
            c.revoChanged = 1;
            break;
        }
}

}  // namespace

accounts::PlanBasis SuitouBook::PlanBasisOf(const SuitouLine& line) const {
    accounts::PlanBasis basis;
    basis.date = mViewMode == 0 ? line.date : ShownDay();
    basis.amount = line.amount;
    basis.card = line.creditCode;
    data::CreditRec card;
    if (line.creditCode != 0 && data::FncGetCredit(card, line.creditCode)) {
        basis.payMonth = card.payMonth;
        basis.payDay = card.payDay;
        basis.simeDay = card.simeDay;
    }
    return basis;
}

void SuitouBook::AddCardPayment(SuitouLine& line) {
    if (line.bunkatuNo <= 0 || line.bunkatuNo >= static_cast<int32_t>(mBunkatuTbl.size())) {
        AddBunkatuSchedule(line);
        line.bunkatuNo = mBunkatuCnt;
    }
    mBunkatuNo = line.bunkatuNo;
    BunkatuSchedule& s = mBunkatuTbl[static_cast<std::size_t>(line.bunkatuNo)];
    s.count = 1;
    s.amounts.assign(1, line.amount);
    s.dates = accounts::PlanDates(PlanBasisOf(line), 1);
}

SuitouBook::LinePlan SuitouBook::PlanOfLine(int32_t idx) {
    LinePlan plan;
    if (idx <= 0 || idx > mLineCnt) return plan;
    const auto i = static_cast<std::size_t>(idx);
    SuitouLine& line = mLines[i];
    plan.kind = data::PayKindOf(line);
    plan.basis = PlanBasisOf(line);
    if (plan.kind != data::PayKind::Card) return plan;
    if (line.bunkatuNo <= 0 || line.bunkatuNo >= static_cast<int32_t>(mBunkatuTbl.size())) {
        // A stored purchase's plan is on file under the day its number was
        // issued on, which a moved line has left.
        if (line.seqNo > 0 && mSeqDates[i] != 0)
            Bunkatu_Read(mSeqDates[i], static_cast<int16_t>(idx));
        else
            AddOnePayment(line);
    }
    const BunkatuSchedule& s = mBunkatuTbl[static_cast<std::size_t>(line.bunkatuNo)];
    const auto n = static_cast<std::size_t>(std::max<int16_t>(s.count, 1));
    plan.amounts.assign(n, 0);
    plan.dates.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        if (k < s.amounts.size()) plan.amounts[k] = s.amounts[k];
        if (k < s.dates.size()) plan.dates[k] = s.dates[k];
    }
    return plan;
}

const char* SuitouBook::FollowLinePlan(int32_t idx, const LinePlan& before) {
    if (idx <= 0 || idx > mLineCnt) return nullptr;
    SuitouLine& line = mLines[static_cast<std::size_t>(idx)];
    if (line.creditCode == 0 || before.kind == data::PayKind::Cash) return nullptr;
    const accounts::PlanBasis now = PlanBasisOf(line);
    if (now.card != before.basis.card) {
        markRevoChanged(before.basis.card);
        if (line.revoEntry > 0) accounts::DelRevoLineList(line.revoEntry);
        line.revoEntry = 0;
    }
    if (before.kind == data::PayKind::Revolving) {
        data::CreditRec card;
        const bool revolving = now.card == before.basis.card ||
                               (data::FncGetCredit(card, line.creditCode) && card.revoFlg == 1);
        if (revolving) {
            line.revoFlg = 1;
            line.bunkatuNo = 0;
            markRevoChanged(line.creditCode);
            return nullptr;
        }
        line.revoFlg = 0;
        line.bunkatuNo = 0;
        line.rowState = 1;
        AddCardPayment(line);
        return kNoRevoOnCard;
    }
    line.revoFlg = 0;
    std::vector<int32_t> amounts = before.amounts;
    std::vector<int32_t> dates = before.dates;
    // An instalment a statement took away (no due date in a plan that has
    // others) stays away wherever the plan goes.
    const bool dated =
        std::any_of(before.dates.begin(), before.dates.end(), [](int32_t due) { return due != 0; });
    std::vector<bool> gone(before.dates.size(), false);
    if (dated)
        for (std::size_t k = 0; k < before.dates.size(); ++k) gone[k] = before.dates[k] == 0;
    accounts::FollowPlan(before.basis, now, amounts, dates);
    // A plan never given its due dates (a new line's) is due when the card says.
    if (!dated) dates = accounts::PlanDates(now, static_cast<int16_t>(amounts.size()));
    for (std::size_t k = 0; k < gone.size() && k < dates.size(); ++k)
        if (gone[k]) {
            dates[k] = 0;
            amounts[k] = 0;
        }
    if (line.bunkatuNo <= 0 || line.bunkatuNo >= static_cast<int32_t>(mBunkatuTbl.size())) {
        AddBunkatuSchedule(line);
        line.bunkatuNo = mBunkatuCnt;
    }
    mBunkatuNo = line.bunkatuNo;
    BunkatuSchedule& s = mBunkatuTbl[static_cast<std::size_t>(line.bunkatuNo)];
    s.count = static_cast<int16_t>(amounts.size());
    s.amounts = amounts;
    s.dates = dates;
    return nullptr;
}

}  // namespace cashbook
