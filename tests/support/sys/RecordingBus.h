#pragma once
// A message bus that records what was sent instead of sending it.
#include <cstdint>
#include <vector>

#include "platform/sys/Bus.h"

namespace sys {

class RecordingBus : public IBus {
  public:
    int broadcast(MessageId id, std::int32_t wParam, std::int32_t lParam) override {
        sent.push_back({id, wParam, lParam});
        return answers;
    }
    std::vector<BusMessage> sent;
    int answers = 1;  // how many other processes each broadcast reports
};

}  // namespace sys
