#pragma once
// Kept apart from Ini.h, which most of the program includes.
namespace ini {

// Whether a write waits until the file is on the disk (the default). Only test
// fixtures that do not test durability turn it off.
void setSyncWrites(bool on);

}  // namespace ini
