#pragma once
// What the settings page hands a ledger's save: a fiscal year from 1 April
// 2002 with 15,000 in cash.
#include <cstdint>
#include <string>

#include "lifecycle/basSyoki.h"

namespace lifecycletest {

// hensyu: the ledger whose settings change, or -1 for a new ledger.
inline lifecycle::SyokiInput settingsInput(const std::string& name, std::int16_t hensyu = -1) {
    lifecycle::SyokiInput in;
    in.hensyu = hensyu;
    in.name = name;
    in.startYear = "2002";
    in.month = "4";
    in.day = "1";
    in.dataYear = "2002";
    in.cash = "15000";
    return in;
}

}  // namespace lifecycletest
