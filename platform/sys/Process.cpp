/*
 * Runs other programs without a shell, and finds which process locks a file. A command line is
 * split into arguments, the first is resolved as a path if it has a separator, and the rest pass
 * unchanged. The id startProcess returns goes to waitProcess, which collects the child's exit
 * status; the lock lookup is separate and keeps no state.
 */
#include "platform/sys/Process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/sys/Paths.h"

extern char** environ;

namespace sys {

// Quotes toggle grouping and are dropped, even in mid-word: a "b c"d "" gives a, b cd and an empty
// part. An unclosed quote runs to the end.
std::vector<std::string> splitCommandLine(std::string_view commandLine) {
    std::vector<std::string> parts;
    std::string current;
    bool inQuotes = false, inPart = false;
    for (char c : commandLine) {
        if (c == '"') {
            inQuotes = !inQuotes;
            inPart = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (inPart) parts.push_back(current);
            current.clear();
            inPart = false;
        } else {
            current.push_back(c);
            inPart = true;
        }
    }
    if (inPart) parts.push_back(current);
    return parts;
}

pid_t startProcess(std::string_view commandLine, int /*windowStyle*/) {
    std::vector<std::string> args = splitCommandLine(commandLine);
    if (args.empty()) return -1;
    const std::string& program = args.front();
    if (program.find_first_of("/\\") != std::string::npos) args.front() = resolvePath(program);
    // These pointers refer into the strings of args, so args must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp reports a program that cannot be executed as an error.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int waitProcess(pid_t pid) {
    if (pid <= 0) return -1;
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, 0) == pid) break;
        // A signal can interrupt the wait, which is then resumed.
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by a signal has no exit code and also gives -1.
    return -1;
}

LockHolder lockHolder(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    std::ifstream locks("/proc/locks");
    std::string line;
    // Each line: "n: KIND MODE TYPE PID MAJOR:MINOR:INODE START END"; a
    // waiter's lines have "->" after the number and hold nothing.
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string number, kind, mode, type, where;
        long pid = 0;
        if (!(in >> number >> kind) || kind == "->") continue;
        if (!(in >> mode >> type >> pid >> where) || pid <= 0 || pid == ::getpid()) continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // Device numbers are in hexadecimal, the inode in decimal.
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
        if (inode != st.st_ino || major != ::major(st.st_dev) || minor != ::minor(st.st_dev))
            continue;
        LockHolder holder{static_cast<pid_t>(pid), {}};
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        // If the process has ended meanwhile, the name stays empty but the pid is still returned.
        std::getline(comm, holder.name);
        return holder;
    }
    return {};
}

}  // namespace sys
