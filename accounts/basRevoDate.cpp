#include "accounts/basRevoDate.h"

#include "accounts/Seam.h"

namespace accounts {
namespace {

int32_t clampedDate(int year, int month, int day) {
    return seam::dateSerial(year, month, seam::dayLimit(year, month, day));
}

int32_t monthStep(int32_t d, int16_t day, int delta) {
    return clampedDate(seam::yearOf(d), seam::monthOf(d) + delta, day);
}

}  // namespace

int32_t FncCreditSimeFrom(int32_t d, int16_t simeDay) {
    const int32_t start = seam::fiscalStart();
    const int y = seam::yearOf(start);
    const int m = seam::monthOf(start);
    // Jump close to d's month instead of walking from the fiscal year's start;
    // the closing date of a month never lies in another month, so one month
    // before d's month is a safe place to resume the walk.
    int offset = 0;
    if (d > start) {
        offset = (seam::yearOf(d) - y) * 12 + (seam::monthOf(d) - m) - 1;
        if (offset < 0) offset = 0;
    }
    for (;; ++offset) {
        const int32_t s = clampedDate(y, m + offset, simeDay);
        if (s >= d) return s;
    }
}

int32_t FncCreditSimeOn(int32_t d, int16_t simeDay) {
    const int32_t s = clampedDate(seam::yearOf(d), seam::monthOf(d), simeDay);
    return s >= d ? s : monthStep(d, simeDay, 1);
}

int32_t FncCreditPayDate(int32_t d, int16_t payMonth, int16_t payDay, int16_t simeDay) {
    const int32_t s = FncCreditSimeFrom(d, simeDay);
    return clampedDate(seam::yearOf(s), seam::monthOf(s) + payMonth - 1, payDay);
}

int32_t FncCreditSimeDate(int32_t payDate, int16_t payMonth, int16_t simeDay) {
    return clampedDate(seam::yearOf(payDate), seam::monthOf(payDate) - (payMonth - 1), simeDay);
}

int32_t FncPrevMonthDate(int32_t d, int16_t day) {
    return monthStep(d, day, -1);
}
int32_t FncNextMonthDate(int32_t d, int16_t day) {
    return monthStep(d, day, 1);
}
int32_t FncNextSimeDate(int32_t d, int16_t simeDay) {
    return monthStep(d, simeDay, 1);
}

}  // namespace accounts
