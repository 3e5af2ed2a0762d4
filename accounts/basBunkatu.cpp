/*
 * Splits a card purchase into instalments and works out their due dates, then carries an existing
 * plan over when the purchase changes. PlanDates and FollowPlan get the first payment date from
 * the card's cycle and hand it to InstalmentDates. A date of 0 marks an instalment without a due
 * date. The functions share no state; FollowPlan changes its two vectors in place.
 */
#include "accounts/basBunkatu.h"

#include <algorithm>

#include "accounts/Seam.h"
#include "accounts/basRevoDate.h"

namespace accounts {

namespace {

// Counts months across years, so December 2023 (24287) and January 2024 (24288) differ by 1.
int monthIndex(int32_t date) {
    return seam::yearOf(date) * 12 + seam::monthOf(date) - 1;
}

}  // namespace

std::vector<int32_t> SplitInstalments(int32_t total, int16_t n) {
    if (n < 1) return {};
    const int32_t share = total / n;
    std::vector<int32_t> out(static_cast<size_t>(n), share);
    // For 1000 in 3 parts the share is 333 and the first is 1000 - 666 = 334.
    out[0] = total - share * (n - 1);
    return out;
}

std::vector<int32_t> InstalmentDates(int32_t firstDue, int16_t startMonth, int16_t n,
                                     int16_t payDay) {
    int year = seam::yearOf(firstDue);
    if (startMonth < seam::monthOf(firstDue)) ++year;
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) {
        const int month = startMonth + i;
        out.push_back(seam::dateSerial(year, month, seam::dayLimit(year, month, payDay)));
    }
    return out;
}

std::vector<int32_t> PlanDates(const PlanBasis& basis, int16_t n) {
    if (basis.payMonth == 0)
        return std::vector<int32_t>(static_cast<size_t>(std::max<int16_t>(n, 0)), 0);
    const int32_t firstDue =
        FncCreditPayDate(basis.date, basis.payMonth, basis.payDay, basis.simeDay);
    return InstalmentDates(firstDue, static_cast<int16_t>(seam::monthOf(firstDue)), n,
                           basis.payDay);
}

void FollowPlan(const PlanBasis& from, const PlanBasis& to, std::vector<int32_t>& amounts,
                std::vector<int32_t>& dates) {
    const auto n = static_cast<int16_t>(std::max<size_t>(amounts.size(), 1));
    amounts.resize(static_cast<size_t>(n), 0);
    dates.resize(static_cast<size_t>(n), 0);
    if (to.amount != from.amount) amounts = SplitInstalments(to.amount, n);
    if (to.date == from.date && to.card == from.card) return;
    if (to.payMonth == 0) {
        dates.assign(static_cast<size_t>(n), 0);
        return;
    }
    const int32_t firstDue = FncCreditPayDate(to.date, to.payMonth, to.payDay, to.simeDay);
    // A plan started later than the purchase's first payment date (a start
    // month typed in the plan window) keeps that distance, read from its
    // first instalment still dated (a statement may have taken earlier ones).
    int later = 0;
    const auto dated =
        std::find_if(dates.begin(), dates.end(), [](int32_t due) { return due != 0; });
    // Subtracting the position finds the plan's start: a third instalment due in June means April,
    // 1 month after a first payment in March.
    if (from.payMonth != 0 && dated != dates.end())
        later = monthIndex(*dated) - static_cast<int>(dated - dates.begin()) -
                monthIndex(FncCreditPayDate(from.date, from.payMonth, from.payDay, from.simeDay));
    // Kept under 12 because startMonth holds no year; November plus 3 gives (10 + 3) % 12 + 1 = 2,
    // which InstalmentDates puts in the next year.
    later = std::clamp(later, 0, 11);
    const auto startMonth = static_cast<int16_t>((seam::monthOf(firstDue) - 1 + later) % 12 + 1);
    dates = InstalmentDates(firstDue, startMonth, n, to.payDay);
}

}  // namespace accounts
