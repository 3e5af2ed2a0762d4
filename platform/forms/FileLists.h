#pragma once
// Drive, folder and file lists. A "drive" is one of the configured roots: the data
// root, then the removable mounts. Paths resolve whatever the letter case of their
// names; listings are sorted by name and re-read whenever Path or Pattern is set.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Event.h"

namespace forms {

inline constexpr int kErrDeviceUnavailable = 68;
inline constexpr int kErrPathNotFound = 76;

// The drives offered: the data root, then the removable mounts found under
// /media/<user> and /run/media/<user>. Tests may set their own list ({} restores).
std::vector<std::string> driveRoots();
void setDriveRoots(std::vector<std::string> roots);

class DirListBox;

class DriveListBox : public Control {
  public:
    DriveListBox(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    DriveListBox(Form& form, std::string name, std::int16_t index = kNoIndex)
        : DriveListBox(form, nullptr, std::move(name), index) {}
    std::string_view typeName() const override { return "DriveListBox"; }
    bool canTakeFocus() const override { return true; }

    // The current drive's root ("/home/user/"). Setting a path picks the drive that
    // holds it; a drive that is not ready raises error 68. A change raises Change.
    const std::string& drive() const { return drive_; }
    void setDrive(std::string_view path);
    int listCount() const { return static_cast<int>(roots_.size()); }
    std::string list(int i) const;
    int listIndex() const;

    // The user picks drive i: Change follows even when the drive is not ready, as the
    // handler is the one that tries to read it.
    void userSelect(int i);

    // The folder list follows the drive picked. A drive that is not ready puts
    // this list back on the drive of the folder shown, without Change, and
    // answers false; a folder that has gone too stays shown.
    bool leadFolders(DirListBox& folders);

    Event<> Change;

  private:
    void refresh();
    // Selects the drive holding path; true when it is another drive.
    bool moveTo(std::string_view path);
    std::vector<std::string> roots_;
    std::string drive_;
};

// What the folder and file lists share: the folder they show, re-read
// whenever it is set.
class FolderListing : public Control {
  public:
    FolderListing(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    bool canTakeFocus() const override { return true; }

    // The folder shown, in its stored spelling without a trailing "/" (except "/").
    // A folder that does not exist raises error 76. The same folder is read
    // again, as its contents may have changed, but raises no Change.
    const std::string& path() const { return path_; }
    void setPath(std::string_view path);

    Event<> Change;

  protected:
    virtual void reread() = 0;
    std::string path_;
};

class DirListBox : public FolderListing {
  public:
    using FolderListing::FolderListing;
    DirListBox(Form& form, std::string name, std::int16_t index = kNoIndex)
        : FolderListing(form, nullptr, std::move(name), index) {}
    std::string_view typeName() const override { return "DirListBox"; }

    // The subfolders of Path, sorted: List(0..ListCount-1) as full paths.
    int listCount() const { return static_cast<int>(subfolders_.size()); }
    std::string list(int i) const;

    // The user opens subfolder i, or goes up one level.
    void userOpen(int i);
    void userOpenParent();

  private:
    void reread() override;
    std::vector<std::string> subfolders_;
};

class FileListBox : public FolderListing {
  public:
    using FolderListing::FolderListing;
    FileListBox(Form& form, std::string name, std::int16_t index = kNoIndex)
        : FolderListing(form, nullptr, std::move(name), index) {}
    std::string_view typeName() const override { return "FileListBox"; }

    // ";"-separated patterns, matched whatever the letter case ("*.zip;*.LZH").
    // Path or Pattern set re-reads the list; Change follows when either differs.
    const std::string& pattern() const { return pattern_; }
    void setPattern(std::string_view pattern);

    int listCount() const { return static_cast<int>(files_.size()); }
    std::string list(int i) const;
    int listIndex() const { return listIndex_; }
    void setListIndex(int i);
    // The selected file's name, or "".
    std::string fileName() const;
    void refresh() { reread(); }

  private:
    void reread() override;
    std::string pattern_ = "*.*";
    std::vector<std::string> files_;
    int listIndex_ = -1;
};

}  // namespace forms
