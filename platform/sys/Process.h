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

// Another process that holds a lock on the file at path (a record file's
// write or commit), so that a refusal can name the program to end: its id and
// the name the system knows it by. pid 0 when no other process holds one, or
// the system does not say. Reads the system's list of locks only: opening the
// file to ask would drop this process's own locks on it when it closed.
struct LockHolder {
    pid_t pid = 0;
    std::string name;
};
LockHolder lockHolder(const std::string& path);

}  // namespace sys
