#pragma once
// A message bus that records what was sent instead of sending it.
#include <cstdint>
#include <vector>

#include "platform/sys/Bus.h"

namespace sys {

class RecordingBus : public IBus {
  public:
    void broadcast(MessageId id, std::int32_t wParam, std::int32_t lParam) override {
        sent.push_back({id, wParam, lParam});
    }
    std::vector<BusMessage> sent;
};

}  // namespace sys
