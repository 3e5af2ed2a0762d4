/*
 * Keeps the drive, folder and file list controls in step with the file system. A drive is a root
 * folder, and setting one from a path picks the longest root that holds that path. The folder and
 * file lists share one setPath, which resolves the path, stores it, fills the list through the
 * virtual reread and raises Change only when the path differs. Nothing watches the disk, so a
 * listing is as old as its last reread. The list set by setDriveRoots is shared by all drive
 * controls, while each control works on the copy taken at its last refresh.
 */
#include "platform/forms/FileLists.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sys/Paths.h"

namespace forms {

namespace {

// Empty means that no list was set, and driveRoots() then looks for the mounts again on every
// call.
std::vector<std::string> gDriveRoots;

// Falls back to the password database entry of the real user id when USER is unset or empty. An
// empty result makes removableMounts() offer nothing.
std::string userName() {
    if (const char* user = std::getenv("USER"); user && *user) return user;
    if (const passwd* entry = ::getpwuid(::getuid())) return entry->pw_name;
    return {};
}

std::vector<std::string> removableMounts() {
    std::vector<std::string> mounts;
    std::string user = userName();
    if (user.empty()) return mounts;
    for (const std::string& base : {"/media/" + user + "/", "/run/media/" + user + "/"}) {
        for (const std::string& name : sys::listNames(base + "*", sys::kAttrDirectory)) {
            std::string folder = base + name;
            if (sys::dirExists(folder)) mounts.push_back(sys::withTrailingSlash(folder));
        }
    }
    return mounts;
}

// "/a/b/" -> "/a/b"; "/" stays.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// True when path lies in (or is) the folder root; names compare whatever their case.
bool isUnder(const std::string& path, const std::string& root) {
    // The slash added here lets "/media/ann/USB" match the root "/media/ann/USB/", while
    // "/media/ann/USB2" does not match it. This relies on root ending in "/".
    std::string folder = sys::withTrailingSlash(path);
    if (folder.size() < root.size()) return false;
    return sys::sameNameIgnoringCase(folder.substr(0, root.size()), root);
}

std::vector<std::string> splitPatterns(std::string_view pattern) {
    std::vector<std::string> parts;
    size_t start = 0;
    // "*.zip; *.LZH;" gives "*.zip" and "*.LZH": blanks around a part are trimmed and empty parts
    // are dropped. An empty pattern gives no parts at all, so the file list then stays empty.
    while (start <= pattern.size()) {
        size_t semicolon = pattern.find(';', start);
        std::string_view part =
            pattern.substr(start, semicolon == std::string_view::npos ? std::string_view::npos
                                                                      : semicolon - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (!part.empty()) parts.emplace_back(part);
        if (semicolon == std::string_view::npos) break;
        start = semicolon + 1;
    }
    return parts;
}

std::string resolvedFolder(std::string_view path) {
    std::string resolved = sys::resolvePath(path);
    if (resolved.empty() || !sys::dirExists(resolved))
        throw Error(kErrPathNotFound, "Path not found: " + std::string(path));
    return withoutTrailingSlash(resolved);
}

}  // namespace

std::vector<std::string> driveRoots() {
    if (!gDriveRoots.empty()) return gDriveRoots;
    std::vector<std::string> roots{sys::dataRoot()};
    for (std::string& mount : removableMounts()) roots.push_back(std::move(mount));
    return roots;
}

void setDriveRoots(std::vector<std::string> roots) {
    for (std::string& root : roots) root = sys::withTrailingSlash(root);
    gDriveRoots = std::move(roots);
}

// ---- DriveListBox --------------------------------------------------------------

DriveListBox::DriveListBox(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index) {
    useFieldColors();
    refresh();
    // Set directly, so the first drive is chosen without raising Change.
    if (!roots_.empty()) drive_ = roots_.front();
}

void DriveListBox::refresh() {
    roots_ = driveRoots();
}

std::string DriveListBox::list(int i) const {
    return i >= 0 && i < listCount() ? roots_[i] : std::string();
}

int DriveListBox::listIndex() const {
    auto it = std::find(roots_.begin(), roots_.end(), drive_);
    // -1 when the current drive has dropped out of the list, for instance after its medium was
    // unmounted and the roots were read again.
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

void DriveListBox::setDrive(std::string_view path) {
    if (!moveTo(path)) return;
    changed("Drive");
    Change();
}

bool DriveListBox::moveTo(std::string_view path) {
    refresh();
    std::string wanted = sys::toSlashes(path);
    const std::string* found = nullptr;
    // Roots can lie inside one another, so the longest match wins: with "/" and "/media/ann/USB/",
    // the path "/media/ann/USB/docs" picks the second. When nothing fits or the root is gone, the
    // throw below leaves drive_ as it was.
    for (const std::string& root : roots_)
        if (isUnder(wanted, root) && (!found || root.size() > found->size())) found = &root;
    if (!found || !sys::dirExists(*found))
        throw Error(kErrDeviceUnavailable, "Device unavailable: " + wanted);
    if (*found == drive_) return false;
    drive_ = *found;
    return true;
}

bool DriveListBox::leadFolders(DirListBox& folders) {
    try {
        // setPath raises the folder list's Change inside this try, so an Error thrown by one of
        // its handlers also counts as a drive that is not ready.
        folders.setPath(drive_);
        return true;
    } catch (const Error&) {
    }
    try {
        if (moveTo(folders.path())) changed("Drive");
    } catch (const Error&) {
    }
    return false;
}

void DriveListBox::userSelect(int i) {
    refresh();
    if (i < 0 || i >= listCount() || roots_[i] == drive_) return;
    drive_ = roots_[i];
    changed("Drive");
    Change();
}

// ---- FolderListing ----------------------------------------------------------------

FolderListing::FolderListing(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index) {
    useFieldColors();
}

void FolderListing::setPath(std::string_view path) {
    // Everything that needs path is done here, before reread(): userOpen passes a view of an
    // element of subfolders_, which reread() clears. A folder that cannot be resolved throws at
    // this point, with the old path and listing still in place.
    std::string resolved = resolvedFolder(path);
    bool differs = resolved != path_;
    path_ = resolved;
    reread();
    if (!differs) return;
    changed("Path");
    Change();
}

// ---- DirListBox ----------------------------------------------------------------

void DirListBox::reread() {
    subfolders_.clear();
    for (const std::string& name : sys::listNames(sys::joinPath(path_, "*"), sys::kAttrDirectory)) {
        std::string full = sys::joinPath(path_, name);
        if (sys::dirExists(full)) subfolders_.push_back(full);
    }
}

std::string DirListBox::list(int i) const {
    return i >= 0 && i < listCount() ? subfolders_[i] : std::string();
}

void DirListBox::userOpen(int i) {
    if (i >= 0 && i < listCount()) setPath(subfolders_[i]);
}

void DirListBox::userOpenParent() {
    if (path_.empty() || path_ == "/") return;
    std::string parent = sys::folderPart(path_);
    // An empty parent stands for the top of the file system, as for a folder directly below "/".
    setPath(parent.empty() ? "/" : parent);
}

// ---- FileListBox ---------------------------------------------------------------

void FileListBox::setPattern(std::string_view pattern) {
    bool differs = pattern != pattern_;
    pattern_ = std::string(pattern);
    reread();
    if (!differs) return;
    changed("Pattern");
    Change();
}

void FileListBox::reread() {
    files_.clear();
    // The old index would point at some other file in the new list, so each reread drops the
    // selection, even when the folder and the pattern are the same.
    listIndex_ = -1;
    if (path_.empty()) return;
    std::vector<std::string> patterns = splitPatterns(pattern_);
    for (const std::string& name : sys::listNames(sys::joinPath(path_, "*"))) {
        bool wanted = std::any_of(patterns.begin(), patterns.end(), [&name](const std::string& p) {
            return sys::matchesGlob(p, name);
        });
        if (wanted) files_.push_back(name);
    }
    changed("List");
}

std::string FileListBox::list(int i) const {
    return i >= 0 && i < listCount() ? files_[i] : std::string();
}

void FileListBox::setListIndex(int i) {
    // -1 is accepted and means that no file is selected; fileName() then returns "" because list()
    // answers an index out of range with an empty string.
    if (i < -1 || i >= listCount()) throw Error(kErrInvalidProperty, "ListIndex out of range");
    listIndex_ = i;
    changed("ListIndex");
}

std::string FileListBox::fileName() const {
    return list(listIndex_);
}

}  // namespace forms
