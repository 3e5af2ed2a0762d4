#pragma once
// Starting another program and waiting for it.
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// Splits a command line at blanks; "..." groups a part that holds blanks.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// Starts the program of the command line (looked up on PATH when it names no
// folder; "\" accepted in a path). windowStyle is the original's show code and
// has no meaning here. Returns the process id, or -1 when it cannot start.
pid_t startProcess(std::string_view commandLine, int windowStyle = 1);

// Blocks until the process ends; its exit code, or -1 when it is not our
// child (already waited for, or never started).
int waitProcess(pid_t pid);

}  // namespace sys
