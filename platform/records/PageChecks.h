#pragma once
// Kept apart from RecordManager.h, which most of the program includes.
#include <cstdint>
#include <string>

namespace btr {

// A record file's pages are checked in full when it first opens in a run,
// unless it stands exactly as a run that closed it cleanly left it. Such
// runs note how their files stood in folder (its file "checked-files"),
// which must exist; "" (the default) keeps no note, and every first opening
// checks. A note that cannot be written costs the next run its checks,
// nothing more.
void keepCheckNotesIn(const std::string& folder);

// How many files this process has checked page by page (tests).
uint64_t fullPageChecks();

}  // namespace btr
