#pragma once
// Thin helpers over the platform shared by every window: starting a program
// and waiting for it, help, short paths, the input method, existence tests.
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {
class Control;
class Form;
}  // namespace forms

namespace shell {

// Starts the command line and blocks until the program ends. A program that
// cannot start is reported with the command line and "の起動に失敗しました。".
void ShellWait(std::string_view commandLine, std::int16_t windowStyle);

// Puts an item into the window's system menu at position (flags 0x0400: by
// position; otherwise before the item with that command), captioned after its
// command; an unknown command gets an empty caption.
void SysMenuInsert(const forms::Form& form, std::int32_t position, std::int32_t flags,
                   std::int32_t command);

// Removes the item at a position of the window's system menu (6: Close).
void SysMenuRemove(const forms::Form& form, std::int16_t position);

// The caption of a system-menu command ("閉じる(&C)" for 0xF060), or "".
std::string SysMenuCaption(std::int32_t command);

// Limits a text box or combo box to a number of code page 932 bytes; other
// controls are left alone.
void SetMaxLenB(forms::Control& control, std::int32_t bytes);

// Window parts in twips, for sizing a window from its client area.
std::int32_t GetTwipsHScroll();
std::int32_t GetTwipsCaption();
std::int32_t GetTwipsFrameX();  // both sides
std::int32_t GetTwipsFrameY();  // top and bottom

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
