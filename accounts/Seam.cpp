#include "accounts/Seam.h"

#include <cstdio>
#include <map>

#include "data/basHoliday.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Date.h"

namespace accounts::seam {
namespace {

std::map<int16_t, CardCycle> gCycles;

}  // namespace

int32_t dateSerial(int year, int month, int day) {
    return rt::DateSerial(year, month, day);
}
int yearOf(int32_t serial) {
    return rt::Year(serial);
}
int monthOf(int32_t serial) {
    return rt::Month(serial);
}
int dayOf(int32_t serial) {
    return rt::Day(serial);
}

int dayLimit(int year, int month, int day) {
    const int length = rt::DateSerial(year, month + 1, 1) - rt::DateSerial(year, month, 1);
    return day < length ? day : length;
}

int32_t holidayShift(int year, int month, int day, int direction) {
    return data::FncHolidayShift(static_cast<int16_t>(year), static_cast<int16_t>(month),
                                 static_cast<int16_t>(day), static_cast<int16_t>(direction));
}

int32_t fiscalStart() {
    return data::gStartDate;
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
