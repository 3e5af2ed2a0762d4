#pragma once
// Kept apart from Ini.h, which most of the program includes.
namespace ini {

// How long a write waits for another program that holds the folder's writer
// lock (another copy of a program of the suite, a backup tool) before it fails
// and leaves the file unchanged, as a record file is waited for.
inline constexpr int kDefaultLockWaitMs = 30000;
void setLockWaitMs(int ms);

}  // namespace ini
