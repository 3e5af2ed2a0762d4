#pragma once
// The copies a job that changes files of a folder in place keeps behind a
// sys::FileSwitch, so that a kill, a failure or the fatal path leaves the
// folder as it was: the save of the settings and the wizard's cancel both
// change the registry this way.
#include <functional>
#include <string>

#include "platform/sys/FileSwitch.h"

namespace lifecycle {

// Keeps a copy of the files of folder that written names, for the switch to
// put back. Each record file among them is taken from another program first,
// so that no copy is made in the middle of its write, and let go once copied,
// for the job's own writes: "" when kept, else what to tell. The files that
// spared names are kept the same way, unless another program keeps one: then
// none of them is, and what to tell of it goes to spared, for the job to
// leave them alone.
std::string KeepWrittenFiles(sys::FileSwitch& sw, const std::string& folder,
                             const std::function<bool(const std::string&)>& written,
                             const std::function<bool(const std::string&)>& spare = {},
                             std::string* spared = nullptr);

// The same for the registry of ledgers (its folder kept for its one file): a
// job that adds, changes or removes a ledger's entry keeps it before it
// opens the registry.
std::string KeepRegistry(sys::FileSwitch& sw);

}  // namespace lifecycle
