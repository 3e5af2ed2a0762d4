#pragma once
// Paths, folders and files. The system was written for a file system that
// ignores letter case and separates with "\"; here both separators are
// accepted, an existing entry is found whatever the case of its name, and a
// new entry takes the spelling its creator gives.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// ---- Roots ---------------------------------------------------------------

// The data root that replaces the drive root: $LEDGRIX_ROOT when set, else the
// user's home directory. Always ends in "/". Read anew at each call.
std::string dataRoot();

// The program folder (DirName.ini, templates, skin, help): that of the
// executable (programFolderOf), or the folder given to setProgramFolder.
// Always ends in "/".
std::string programFolder();

// The program folder of an executable in executableFolder: ../share/ledgrix
// from there when that folder exists (an installed program), else the
// executable's folder itself (the build tree). Always ends in "/".
std::string programFolderOf(std::string_view executableFolder);

// Overrides the program folder (tests); "" restores the executable's.
void setProgramFolder(std::string folder);

// ---- Path text -----------------------------------------------------------

// "\" becomes "/" and repeated separators collapse to one.
std::string toSlashes(std::string_view path);

bool endsWithSeparator(std::string_view path);

// The path with one trailing "/" (separators normalised).
std::string withTrailingSlash(std::string_view path);

// The last component ("a/b/c.txt" -> "c.txt"; "a/b/" -> "").
std::string fileNamePart(std::string_view path);

// Everything up to and including the last separator ("a/b/c.txt" -> "a/b/").
std::string folderPart(std::string_view path);

// folder + name with exactly one separator between them.
std::string joinPath(std::string_view folder, std::string_view name);

// ---- Names ---------------------------------------------------------------

// Equality of names as the original file system saw it: Latin letters
// (ASCII and full-width) ignore case; everything else is compared exactly.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

bool hasWildcards(std::string_view name);

// "*" matches any run, "?" one character; letter case is ignored. A pattern
// ending in ".*" also matches names without an extension ("*.*" is "all").
bool matchesGlob(std::string_view pattern, std::string_view name);

// The path with separators normalised and every existing component in the
// spelling stored on disk. Components that do not exist keep the given
// spelling, so the result also names a new entry to create.
std::string resolvePath(std::string_view path);
// The same for one name in a folder whose spelling is already the stored
// one (a resolved folder): folder joined with name as stored, or as given.
std::string resolveInFolder(std::string_view folder, std::string_view name);
// The name as stored in such a folder, whatever its case; none when the
// folder holds no such name.
std::optional<std::string> storedNameIn(std::string_view folder, std::string_view name);

// ---- Attributes ----------------------------------------------------------

enum Attr : unsigned {
    kAttrNormal = 0,
    kAttrReadOnly = 1,
    kAttrHidden = 2,
    kAttrSystem = 4,
    kAttrDirectory = 16,
    kAttrArchive = 32,
};

// The entry's attributes: read-only (no owner write permission), hidden (a
// name starting with "."), directory. Linux keeps no archive bit, so a plain
// file reports kAttrNormal. nullopt when the entry does not exist.
std::optional<unsigned> attributes(std::string_view path);

// Sets or clears the read-only attribute; false when the entry is missing or
// the permission cannot be changed.
bool setReadOnly(std::string_view path, bool readOnly);

// ---- Listings ------------------------------------------------------------

// Names of the entries matching pattern ("folder/Start??.dat", "dir\*.*"),
// sorted by name. Plain and read-only files are always listed; folders only
// with kAttrDirectory in include, hidden entries only with kAttrHidden.
// "." and ".." are never listed. A missing folder gives an empty list.
std::vector<std::string> listNames(std::string_view pattern, unsigned include = kAttrNormal);

// ---- Existence -----------------------------------------------------------

bool exists(std::string_view path);      // a file or a folder
bool fileExists(std::string_view path);  // a file, not a folder
bool dirExists(std::string_view path);

// The short form of an existing path: the path itself in its stored spelling.
// A missing path gives "".
std::string shortPath(std::string_view path);

// ---- Changes (each false on failure; no exception escapes) ---------------

// Copies a file, replacing an existing destination (FileCopy).
bool copyFile(std::string_view from, std::string_view to);
// Creates a file of this process's own beside target, named target & tag &
// a tail no file there has, readable by the user alone: never one found
// there, nor what a link planted under such a name points to. Returns its
// descriptor open for writing (-1 on failure) and its name in temp.
int createFileBeside(const std::string& target, std::string_view tag, std::string& temp);
// Writes all of bytes to fd (false on a failed write).
bool writeAll(int fd, std::string_view bytes);
// Brings the files, then the folders, to the disk. Every file's writing
// starts before the first wait, so that the disk takes them in one go rather
// than one journal commit each; a path removed meanwhile has nothing to keep.
// synced, when given, hears each path once it is synced and fails that sync
// with false (a test seam). False when a sync failed.
bool syncTogether(const std::vector<std::string>& files, const std::set<std::string>& folders,
                  const std::function<bool(const std::string&)>& synced = {});
// Writes bytes into a file made at path for this write alone and brings them
// to the disk: a regular file a killed writer left there is replaced, but a
// link is never written through (Link) and nothing else standing there is
// touched (Failed).
enum class OwnFileWrite { Written, Link, Failed };
OwnFileWrite writeOwnFile(const std::string& path, std::string_view bytes);
// Replaces the file at target by bytes written to temp (writeOwnFile) and
// renamed over it: a kill or a failure leaves the old file whole, and what a
// failed write left at temp is removed, but a link planted there is left to
// point where it does (Link).
OwnFileWrite replaceWithOwnFile(const std::string& target, const std::string& temp,
                                std::string_view bytes);
// Writes bytes into a file made anew at path, readable by the user alone and
// synced: whatever stood there (a planted link included) is replaced, never
// written through. False, with what stood at path left as it was, on failure.
bool writeNewFile(std::string_view path, std::string_view bytes);

// Renames a file or folder; fails when the destination exists, except for a
// change of letter case of the same entry (Name ... As).
bool renamePath(std::string_view from, std::string_view to);

// Deletes the files matching a name or pattern (Kill). Read-only files are
// refused, as on the original system. False when nothing matched or any
// deletion failed; the files deleted before a failure stay deleted.
bool deleteFiles(std::string_view pattern);

// Creates one folder whose parent exists (MkDir); fails when it exists.
bool makeDir(std::string_view path);

// Creates every missing level of a folder path; true when it exists afterwards.
bool makeDirs(std::string_view path);

// Removes an empty folder (RmDir).
bool removeDir(std::string_view path);

// True when a file can be created in the folder and written (probed with a
// temporary file that is removed again).
bool isWritableFolder(std::string_view path);
// Files and folders this process makes from now on are readable by its user
// alone (0600 and 0700): a household's accounts are private.
void keepNewFilesPrivate();

// True when this process may change the existing file at path: write it, and
// make and remove files beside it (a record file's journal).
bool isWritableFile(std::string_view path);

}  // namespace sys
