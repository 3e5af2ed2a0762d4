#pragma once
// The register's change relay: a window that shows members adds itself and
// hears each pick (1), addition (2), replacement (3) and deletion (4).
#include <cstdint>
#include <string>

#include "shell/Relay.h"

namespace utility {

class IKojinNotify {
  public:
    virtual ~IKojinNotify() = default;
    virtual void KojinNotify(std::int16_t& Shori, std::string& Namae, std::string& No) = 0;
};

using cKojin = shell::Relay<&IKojinNotify::KojinNotify>;

cKojin& gKojinNotify();

}  // namespace utility
