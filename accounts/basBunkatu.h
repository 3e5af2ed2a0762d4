// The instalments of a card purchase as the payment-plan window computes
// them, and the same plan carried over when the purchase's date, amount or
// card changes after the plan was chosen.
#pragma once

#include <cstdint>
#include <vector>

namespace accounts {

// The instalments of a total in n parts: each the total divided by n cut to
// the yen, the first also taking the remainder, so that they add up to the
// total and share its sign.
std::vector<int32_t> SplitInstalments(int32_t total, int16_t n);

// The due dates of n instalments on the card's payment day: the first in the
// first month `startMonth` that is not before the month of firstDue (the
// purchase's own first payment date), the others month by month.
std::vector<int32_t> InstalmentDates(int32_t firstDue, int16_t startMonth, int16_t n,
                                     int16_t payDay);

// What a plan is computed from: the purchase's date and amount, its card
// and the card's cycle (payMonth 0 when the card is not on file).
struct PlanBasis {
    int32_t date = 0;
    int32_t amount = 0;
    int16_t card = 0;
    int16_t payMonth = 0;
    int16_t payDay = 0;
    int16_t simeDay = 0;
};

// The due dates of n instalments of a purchase under its card's cycle, from
// its first payment date on; all 0 when the card is not on file.
std::vector<int32_t> PlanDates(const PlanBasis& basis, int16_t n);

// A plan chosen under `from`, carried over to `to`: the same number of
// instalments; shares of the new amount when the amount changed; due dates
// on the new cycle when the date or the card changed, starting as many
// months after the purchase's first payment date as they did. What did not
// change stays as the user left it.
void FollowPlan(const PlanBasis& from, const PlanBasis& to, std::vector<int32_t>& amounts,
                std::vector<int32_t>& dates);

}  // namespace accounts
