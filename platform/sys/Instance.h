#pragma once
// One running copy per program and data root, whoever runs it: a lock file
// under the data root, held with an advisory lock for as long as the process
// lives (or until released), so a crashed copy never leaves a stale lock
// behind.
#include <string>
#include <string_view>

namespace sys {

enum class InstanceState {
    Acquired,     // this process holds the lock (also when it already did)
    HeldByOther,  // another process holds it: the original's App.PrevInstance
    Failed,       // the lock file cannot be created or opened under the data root, or
                  // it or its folder is a link (never followed)
};

// The lock file of a program, under the data root.
std::string instanceLockPath(std::string_view program);

// Takes the program's lock for this process.
InstanceState acquireInstance(std::string_view program);

// True while another process holds the program's lock.
bool prevInstance(std::string_view program);

// True while this process holds the program's lock.
bool holdsInstance(std::string_view program);

// Gives the lock up (it is also given up when the process ends).
void releaseInstance(std::string_view program);

}  // namespace sys
