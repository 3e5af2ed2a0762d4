/*
 * Gives today's day serial from the local clock unless a fixed day is set; 0 means none, so day 0
 * itself cannot be fixed.
 */
#include "data/DayMath.h"

#include <chrono>
#include <ctime>

namespace data::daymath {
namespace {
int32_t gFixedToday = 0;
}

int32_t today() {
    if (gFixedToday != 0) return gFixedToday;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return serial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void setToday(int32_t fixedDay) {
    gFixedToday = fixedDay;
}

}  // namespace data::daymath
