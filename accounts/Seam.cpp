#include "accounts/Seam.h"

#include <cstdio>
#include <map>

namespace accounts::seam {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int y, m, d;
};

Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

constexpr int64_t kSerialEpoch = -25569;  // 1899-12-30 counted from 1970-01-01

int32_t gStart = 0;
std::map<int16_t, CardCycle> gCycles;

}  // namespace

int32_t dateSerial(int year, int month, int day) {
    const int64_t m0 = static_cast<int64_t>(month) - 1;
    const int64_t y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    const int64_t m = m0 - (y - year) * 12 + 1;
    return static_cast<int32_t>(daysFromCivil(y, m, 1) - kSerialEpoch + day - 1);
}

int yearOf(int32_t serial) {
    return civilFromDays(serial + kSerialEpoch).y;
}
int monthOf(int32_t serial) {
    return civilFromDays(serial + kSerialEpoch).m;
}
int dayOf(int32_t serial) {
    return civilFromDays(serial + kSerialEpoch).d;
}

int dayLimit(int year, int month, int day) {
    const int length = dateSerial(year, month + 1, 1) - dateSerial(year, month, 1);
    return day < length ? day : length;
}

int32_t holidayShift(int year, int month, int day, int direction) {
    int32_t d = dateSerial(year, month, day);
    const int step = direction == 0 ? 1 : -1;
    for (;;) {
        const int64_t w = ((static_cast<int64_t>(d) + 6) % 7 + 7) % 7;  // 0 = Sunday
        if (w != 0 && w != 6) return d;
        d += step;
    }
}

int32_t fiscalStart() {
    return gStart;
}
void setFiscalStart(int32_t start) {
    gStart = start;
}

bool cardCycle(int16_t card, CardCycle& cycle) {
    const auto it = gCycles.find(card);
    if (it == gCycles.end()) return false;
    cycle = it->second;
    return true;
}

void setCardCycle(int16_t card, const CardCycle& cycle) {
    gCycles[card] = cycle;
}

int16_t& btrStat() {
    static int16_t status = 0;
    return status;
}

int cardTableIndex(int16_t) {
    return -1;
}

void msgBox(const char* text, int) {
    std::fprintf(stderr, "%s\n", text);
}

std::string expenseCategoryName(int16_t, int16_t, int16_t) {
    return "******";
}

}  // namespace accounts::seam
