#pragma once
// Kept apart from RecordManager.h, which most of the program includes.
#include <functional>
#include <string>
#include <vector>

namespace btr {

// Whether a commit waits until its files are on the disk (the default). Only
// test fixtures that do not test durability turn it off: a process that is
// killed loses nothing either way, only a power cut does.
void setSyncWrites(bool on);

// For a job that keeps a copy of every file it changes until it is done (a
// sys::FileSwitch), so that a crash at any moment puts those copies back and
// removes the files it made: from deferSyncs on, its commits and new files do
// not wait for the disk, one at a time, and the files it makes keep their
// rollback journals in memory; syncDeferred brings every file written since,
// and their folders, to the disk at once, puts those journals back on the
// disk and makes commits wait again. False when a file could not be synced or
// its journal put back: the job must then not count as done. A folder of
// callerSyncs is left to the caller, which syncs it before anything counts
// on it (a switch syncs its kept folders before its record goes): synced here
// too, it would go to the disk twice for the same names.
void deferSyncs();
bool syncDeferred(const std::vector<std::string>& callerSyncs = {});

// A test seam: hook hears each file and folder syncDeferred has synced, so a
// test can tell what would outlast a power cut once the job is done. Empty
// removes it.
void setDeferredSyncHook(std::function<void(const std::string&)> hook);

}  // namespace btr
