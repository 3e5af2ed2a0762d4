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

// Tells the user that a setting they chose was not kept in its file (the
// choice still holds for this run): "<what>の設定を保存できませんでした。".
void ShowSettingNotSaved(const std::string& what);

// The same for a window's place and size, kept when the window closes.
void ShowPlaceNotSaved();

// While one lives, the two above show one box at most: the program's end
// unloads every window, and each would otherwise add its own box.
class OneSettingNotice {
  public:
    OneSettingNotice();
    ~OneSettingNotice();
    OneSettingNotice(const OneSettingNotice&) = delete;
    OneSettingNotice& operator=(const OneSettingNotice&) = delete;

  private:
    bool mOuter;
};

}  // namespace shell
