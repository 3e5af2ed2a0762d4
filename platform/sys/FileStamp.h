#pragma once
// What tells one state of a file from another, for those that keep what they
// learnt of a file (its pages known sound, its parsed text) until it changes.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <ctime>

namespace sys {

// The file's device, inode, size, modification time and change time. Every
// change moves the change time, which no program can set back, as one can
// the modification time; a file replaced by a rename has another inode.
using FileStamp = std::array<std::int64_t, 7>;

FileStamp stampOf(const struct ::stat& st);

// The real-time clock now; taken before the stat that stampSettled judges.
timespec clockBeforeStat();

// True when the file's last change lies a clear tick of the file system's
// clock before `before`. Only then does a stamp tell every later change: a
// file changed again within the tick of its last change would keep every
// time the stamp holds. Whole seconds are the tick where the file system
// keeps no finer times.
bool stampSettled(const struct ::stat& st, const timespec& before);

}  // namespace sys
