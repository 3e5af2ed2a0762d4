#pragma once
// Kept apart from RecordManager.h, which most of the program includes.
namespace btr {

// Whether a commit waits until its files are on the disk (the default). Only
// test fixtures that do not test durability turn it off: a process that is
// killed loses nothing either way, only a power cut does.
void setSyncWrites(bool on);

}  // namespace btr
