#pragma once
// A clock whose day the test sets, for code that asks for today's date.
#include "platform/base/Date.h"

namespace testsupport {

class FixedClock : public rt::Clock {
  public:
    rt::DaySerial day = 0;
    rt::DaySerial today() const override { return day; }
};

}  // namespace testsupport
