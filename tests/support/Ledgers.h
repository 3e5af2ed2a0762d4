#pragma once
// The program's list of ledgers, as the start-up and the tests of its windows
// seed it.
#include <cstdint>
#include <string>

#include "data/basFile.h"
#include "data/basKakeiInfo.h"

namespace testsupport {

// Ledger n in the list, current or not, with its password (none when empty).
inline void RegisterLedger(int n, const std::string& name, bool current,
                           const std::string& pass = "") {
    data::KankyouRec rec;
    rec.current = current ? 1 : 0;
    rec.kakeiNo = static_cast<uint8_t>(n);
    rec.passFlg = pass.empty() ? 0 : 1;
    rec.pass = pass;
    rec.name = name;
    data::OpenKankyou();
    data::PackKankyou(rec, data::gKankyouBlk.Rec);
    data::WriteKankyou();
    data::CloseKankyou();
}

}  // namespace testsupport
