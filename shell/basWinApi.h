#pragma once
// Thin helpers over the platform shared by every window: starting a program
// and waiting for it, help, short paths, the input method, existence tests.
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {
class Form;
}

namespace shell {

// Starts the command line and blocks until the program ends. A program that
// cannot start is reported with the command line and "の起動に失敗しました。".
void ShellWait(std::string_view commandLine, std::int16_t windowStyle);

// Opens help at the keyword (partial-key look-up) for the window.
void ShowHelpKey(const forms::Form& form, std::string_view keyword);

// The short form of an existing path, which here is the path itself in its
// stored spelling; "" for a missing path.
std::string FncShortPath(std::string_view path);

// Switches the input method of a window on (open = -1) or off (0).
void SetImeOpen(std::intptr_t hWnd, std::int16_t open);

// The reading of the last conversion as full-width hiragana; "" without an
// input method.
std::string GetImeYomi(std::intptr_t hWnd);

// True for an existing file; false for a folder or a missing path.
bool FncFileExist(std::string_view path);

}  // namespace shell
