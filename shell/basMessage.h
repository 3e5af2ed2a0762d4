#pragma once
// How the folder, INI and window helpers show their messages: through the
// common message box (system-modal, the application title, the modal flag).
#include <cstdint>
#include <string>

namespace shell {

// An OK box with the application title; returns the button code.
std::int16_t ShowFolderMessage(const std::string& prompt);

// The platform's plain OK box with the application title, bypassing the
// common message box (its modal flag stays as it is).
std::int16_t ShowPlainMessage(const std::string& prompt);

}  // namespace shell
