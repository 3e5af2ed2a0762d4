// Nominal dates of a card's billing cycle: closing dates, payment dates and
// month steps. None of them moves a date to a business day; readers that need
// the real debit day shift the stored date themselves.
#pragma once

#include <cstdint>

namespace accounts {

// The first closing date on or after d, counted from the fiscal year's first month.
int32_t FncCreditSimeFrom(int32_t d, int16_t simeDay);

// The first closing date on or after d, counted from d's own month: a use
// dated before the fiscal year (a balance carried into it) keeps the closing
// it belongs to instead of taking the year's first.
int32_t FncCreditSimeOn(int32_t d, int16_t simeDay);

// The payment date of a purchase made on d.
int32_t FncCreditPayDate(int32_t d, int16_t payMonth, int16_t payDay, int16_t simeDay);

// The closing date whose purchases are paid on payDate.
int32_t FncCreditSimeDate(int32_t payDate, int16_t payMonth, int16_t simeDay);

// Day `day` (clamped to the month's end) of the month before / after d's month.
int32_t FncPrevMonthDate(int32_t d, int16_t day);
int32_t FncNextMonthDate(int32_t d, int16_t day);
int32_t FncNextSimeDate(int32_t d, int16_t simeDay);

}  // namespace accounts
