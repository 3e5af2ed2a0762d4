#pragma once
// Taking over the ledgers of an older installation: its registry, its
// personal register and every ledger folder, copied byte for byte.
#include <cstdint>
#include <string>

namespace lifecycle {

// folder: the old installation folder (blanks around it are ignored);
// version: 2, 3 or 4 (any other copies nothing). Everything is copied and
// every record file opened in the work folder first; the current ledgers are
// replaced only when that succeeded and the user agreed. A protected old
// ledger is read only after its password was given. Shows its outcome itself
// and returns "" when the old data replaced the current, else why not, in
// one line for a caller without windows (the command line).
std::string SubDataVerUp(const std::string& folder, std::int16_t version);

}  // namespace lifecycle
