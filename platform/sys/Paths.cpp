/*
 * Maps paths written with backslashes or in another letter case to the entries stored on disk, and
 * builds queries, listings and file changes on top of that. Most calls first go through
 * resolvePath, which normalises the separators and looks up the stored spelling; the internal
 * helpers that take a resolved path expect its result and do no lookup themselves. Operations that
 * replace or copy a file write a new one in the same folder, sync it and rename it into place, so
 * that the target name changes in one step.
 */
#include "platform/sys/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/Utf8.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/FolderNames.h"

namespace sys {

namespace {

std::string& programFolderOverride() {
    static std::string folder;
    return folder;
}

std::string homeDirectory() {
    // An empty HOME counts as unset. The password entry comes next and "/" last, so the result is
    // never empty for want of a variable.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/";
}

std::string executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc link the current folder stands in for the program's.
    if (ec) return withTrailingSlash(std::filesystem::current_path(ec).string());
    return folderPart(exe.string());
}

// Decodes UTF-8 into code points. A byte that does not start a valid sequence
// becomes a private code point of its own, so that different invalid names
// never compare equal.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const rt::Utf8Char c = rt::utf8At(text, i);
        out.push_back(c.valid ? c.cp : 0xF0000 + c.cp);
        // The step is the length the decoder reports, so the loop relies on it being at least 1
        // for invalid bytes too.
        i += c.len;
    }
    return out;
}

// Folds to upper case by the fixed distance of 0x20: U+0061 becomes U+0041 and U+FF41 becomes
// U+FF21. Other letters, accented ones for example, stay distinct by case.
char32_t foldLetter(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= U'\uFF41' && c <= U'\uFF5A') return c - 0x20;  // full-width ａ..ｚ
    return c;
}

std::u32string foldedName(std::string_view name) {
    std::u32string out = decodeUtf8(name);
    std::transform(out.begin(), out.end(), out.begin(), foldLetter);
    return out;
}

// Matches without recursion by remembering the last star and how much of the name it has taken.
// For "*ab" against "aab" the star first takes nothing, "a" matches, "b" fails on the second "a";
// the star then takes one character and "ab" matches the rest. Both arguments must already be
// folded.
bool globMatch(const std::u32string& pat, const std::u32string& name) {
    size_t p = 0, n = 0, starP = std::u32string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == U'?' || pat[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pat.size() && pat[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u32string::npos) {
            // Go back to just after the last star and let it take one more character. Earlier
            // stars need no retry, since the last one can absorb any difference.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == U'*') ++p;
    // Stars left at the end match nothing, so "ab*" accepts "ab"; any other leftover means the
    // name was too short.
    return p == pat.size();
}

// Looks at the entry itself, so a link counts as present even when its target is gone. An empty
// path is simply not found.
bool lstatOk(const std::string& path, struct stat& st) {
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

// Follows links, so a link whose target is gone counts as missing here, unlike in lstatOk.
bool statOk(const std::string& path, struct stat& st) {
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// A name starting with a dot, as the system's own listings hide it.
bool isHiddenName(const std::string& name) {
    return name.size() > 1 && name.front() == '.' && name != "..";
}

// The stored name in folder that equals name ignoring case; the first in byte
// order when several do (possible on Linux), for a stable answer.
std::optional<std::string> findIgnoringCase(const std::string& folder, const std::string& name) {
    std::vector<std::string> names;
    // An unreadable folder gives the same answer as one without the name.
    if (!folderNames(folder, names)) return std::nullopt;
    const std::u32string wanted = foldedName(name);
    for (const std::string& candidate : names) {
        // Folding keeps each letter's length in bytes.
        if (candidate.size() == name.size() && foldedName(candidate) == wanted) return candidate;
    }
    return std::nullopt;
}

// Empty parts vanish: "/a//b/" gives "a" and "b". The caller has to remember the leading and
// trailing slash itself.
std::vector<std::string> splitComponents(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool isRegularFile(const std::string& resolved) {
    struct stat st {};
    return statOk(resolved, st) && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& resolved) {
    struct stat st {};
    return statOk(resolved, st) && S_ISDIR(st.st_mode);
}

// Judges by the owner's write bit alone, not by whether this process could write. A missing entry
// is not read-only.
bool isReadOnly(const std::string& resolved) {
    struct stat st {};
    return statOk(resolved, st) && (st.st_mode & S_IWUSR) == 0;
}

bool deleteOneFile(const std::string& resolved) {
    // unlink needs write permission on the folder, not on the file, so the read-only mark has to
    // be checked here to have any effect. For a link both tests look at the target, while unlink
    // removes the link.
    if (!isRegularFile(resolved) || isReadOnly(resolved)) return false;
    beforeChange();
    return ::unlink(resolved.c_str()) == 0;
}

}  // namespace

// ---- Roots ---------------------------------------------------------------

std::string dataRoot() {
    const char* root = std::getenv("LEDGRIX_ROOT");
    // An empty variable counts as unset; otherwise withTrailingSlash would make the root "/".
    if (root != nullptr && *root != '\0') return withTrailingSlash(root);
    return withTrailingSlash(homeDirectory());
}

std::string programFolderOf(std::string_view executableFolder) {
    const std::string folder = withTrailingSlash(executableFolder);
    // Installed, the program lies in <prefix>/bin and its read-only files in
    // <prefix>/share/ledgrix, wherever the prefix was put or moved to.
    const auto shared =
        (std::filesystem::path(folder) / "../share/ledgrix").lexically_normal().string();
    // For "/opt/x/bin/" the candidate is "/opt/x/share/ledgrix". When that is no folder, as in a
    // build tree, the executable's own folder serves.
    return isDirectory(shared) ? withTrailingSlash(shared) : folder;
}

std::string programFolder() {
    const std::string& folder = programFolderOverride();
    // An empty override means none is set, so setProgramFolder("") brings back the folder derived
    // from the executable.
    return folder.empty() ? programFolderOf(executableFolder()) : withTrailingSlash(folder);
}

void setProgramFolder(std::string folder) {
    programFolderOverride() = std::move(folder);
}

// ---- Path text -----------------------------------------------------------

std::string toSlashes(std::string_view path) {
    // Runs of separators shrink to one, at the start too: "a\\\\b" becomes "a/b". Working byte by
    // byte cannot split a letter, because in UTF-8 neither separator occurs inside a longer
    // sequence.
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

bool endsWithSeparator(std::string_view path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// An empty path becomes "/", the root, so callers for whom empty means "none" or "here" must test
// for that first.
std::string withTrailingSlash(std::string_view path) {
    std::string out = toSlashes(path);
    if (out.empty() || out.back() != '/') out.push_back('/');
    return out;
}

std::string fileNamePart(std::string_view path) {
    const std::string p = toSlashes(path);
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Keeps the slash, so folderPart plus fileNamePart gives back the normalised path: "a/b" splits
// into "a/" and "b", and a bare "b" has the folder "".
std::string folderPart(std::string_view path) {
    const std::string p = toSlashes(path);
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

std::string joinPath(std::string_view folder, std::string_view name) {
    // An empty folder adds no slash, which keeps a relative name relative.
    if (folder.empty()) return toSlashes(name);
    std::string tail = toSlashes(name);
    // One erase is enough, since toSlashes has already shrunk any run of leading slashes. "a" and
    // "/b" give "a/b".
    if (!tail.empty() && tail.front() == '/') tail.erase(0, 1);
    return withTrailingSlash(folder) + tail;
}

// ---- Names ---------------------------------------------------------------

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return foldedName(a) == foldedName(b);
}

bool hasWildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool matchesGlob(std::string_view pattern, std::string_view name) {
    const std::u32string pat = foldedName(pattern);
    const std::u32string folded = foldedName(name);
    if (globMatch(pat, folded)) return true;
    // "name.*" also finds "name": the original matched an empty extension.
    const bool endsInDotStar = pat.size() >= 2 && pat.substr(pat.size() - 2) == U".*";
    // "report.*" is tried again as "report", but only on names without a dot; "*.*" thereby finds
    // such names too.
    return endsInDotStar && folded.find(U'.') == std::u32string::npos &&
           globMatch(pat.substr(0, pat.size() - 2), folded);
}

// Returns a usable path whether or not the entry exists: levels that are found take their stored
// spelling and the rest stays as given, so the result can also name something about to be created.
// A trailing slash is kept.
std::string resolvePath(std::string_view path) {
    const std::string p = toSlashes(path);
    if (p.empty()) return p;
    // An entry found as spelled is stored so, and so is every folder on its
    // way: one look instead of one per level, for the same answer.
    if (struct stat st{}; lstatOk(p, st)) return p;
    const bool absolute = p.front() == '/';
    const bool trailing = p.size() > 1 && p.back() == '/';
    // A folder found as spelled leaves only the last name to look for.
    if (const std::size_t slash = p.rfind('/'); !trailing && slash != std::string::npos) {
        // With "/data/books/" present and holding "cash.dat", "/data/books/CASH.DAT" becomes
        // "/data/books/cash.dat". If no name fits, the given one is kept. A path with a trailing
        // slash goes to the loop below, as its last name would be empty here.
        const std::string folder = p.substr(0, slash + 1);
        const std::string name = p.substr(slash + 1);
        struct stat st {};
        if (name != "." && name != ".." && statOk(folder, st) && S_ISDIR(st.st_mode))
            return folder + findIgnoringCase(folder, name).value_or(name);
    }
    // Splitting drops the leading slash, so the root is put back here; without it an absolute path
    // would turn relative.
    std::string out = absolute ? "/" : "";
    bool resolving = true;
    const auto parts = splitComponents(p);
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string part = parts[i];
        struct stat st {};
        // "." and ".." are steps rather than stored names and pass unchanged. An exact spelling
        // wins over one that differs in case.
        if (resolving && part != "." && part != ".." && !lstatOk(out + part, st)) {
            if (auto stored = findIgnoringCase(out, part)) {
                part = *stored;
            } else {
                resolving = false;  // nothing below a missing level can exist
            }
        }
        out += part;
        // Slashes go between levels, and after the last one only when the input had one.
        if (i + 1 < parts.size() || trailing) out.push_back('/');
    }
    return out;
}

// Looks up the last name only; the folder is taken as spelled, so its letter case must already be
// right. An exact match wins, and nullopt means that no spelling of the name was found.
std::optional<std::string> storedNameIn(std::string_view folder, std::string_view name) {
    const std::string part = toSlashes(name);
    struct stat st {};
    if (lstatOk(joinPath(toSlashes(folder), part), st)) return part;
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    return findIgnoringCase(withTrailingSlash(toSlashes(folder)), part);
}

std::string resolveInFolder(std::string_view folder, std::string_view name) {
    // A name that is not stored is joined as given, so the result can serve as the place for a new
    // file.
    return joinPath(toSlashes(folder), storedNameIn(folder, name).value_or(toSlashes(name)));
}

// ---- Attributes ----------------------------------------------------------

std::optional<unsigned> attributes(std::string_view path) {
    const std::string resolved = resolvePath(path);
    struct stat st {};
    // Follows links, so a link with a missing target has no attributes at all. listNames relies on
    // this to skip such links.
    if (!statOk(resolved, st)) return std::nullopt;
    unsigned attr = kAttrNormal;
    if ((st.st_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
    if (S_ISDIR(st.st_mode)) attr |= kAttrDirectory;
    // Trailing slashes must go first: the file name part of "/a/.b/" would be empty and the folder
    // would not count as hidden.
    std::string name = resolved;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    if (isHiddenName(fileNamePart(name))) attr |= kAttrHidden;
    return attr;
}

bool setReadOnly(std::string_view path, bool readOnly) {
    const std::string resolved = resolvePath(path);
    struct stat st {};
    if (!statOk(resolved, st)) return false;
    mode_t mode = st.st_mode & 07777;
    // Setting clears the write bit for everyone, clearing gives it back to the owner alone: 0666
    // becomes 0444 and then 0644. The mask above drops the file type bits, leaving permissions
    // only.
    mode = readOnly ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(resolved.c_str(), mode) == 0;
}

// ---- Listings ------------------------------------------------------------

std::vector<std::string> listNames(std::string_view pattern, unsigned include) {
    const std::string p = toSlashes(pattern);
    // Wildcards work in the last part only; a pattern ending in a slash has no name part and lists
    // nothing.
    const std::string namePattern = fileNamePart(p);
    if (namePattern.empty()) return {};
    const std::string folder = resolvePath(folderPart(p));
    std::vector<std::string> names;
    // A pattern without a folder lists the current one, yet folder stays empty so that the names
    // looked up below remain relative.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !matchesGlob(namePattern, name)) continue;
        // The listing tells a plain file or a folder as such; a link, or an
        // entry of a file system that does not say, is looked at.
        bool folderEntry = entry->d_type == DT_DIR;
        if (entry->d_type != DT_DIR && entry->d_type != DT_REG) {
            const auto attr = attributes(folder + name);
            if (!attr) continue;
            folderEntry = (*attr & kAttrDirectory) != 0;
        }
        if (folderEntry && !(include & kAttrDirectory)) continue;
        if (isHiddenName(name) && !(include & kAttrHidden)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // The system returns entries in no fixed order. Sorting by folded name and then by bytes puts
    // "A.txt" right before "a.txt" and gives the same order at each call.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const auto fa = foldedName(a), fb = foldedName(b);
        return fa != fb ? fa < fb : a < b;
    });
    return names;
}

// ---- Existence -----------------------------------------------------------

bool exists(std::string_view path) {
    struct stat st {};
    return statOk(resolvePath(path), st);
}

bool fileExists(std::string_view path) {
    return isRegularFile(resolvePath(path));
}

bool dirExists(std::string_view path) {
    return isDirectory(resolvePath(path));
}

// Gives the full resolved path without shortening it, or "" when nothing is there.
std::string shortPath(std::string_view path) {
    std::string resolved = resolvePath(path);
    return exists(resolved) ? resolved : std::string();
}

// ---- Changes -------------------------------------------------------------

int createFileBeside(const std::string& target, std::string_view tag, std::string& temp) {
    static unsigned serial = 0;
    int out = -1;
    for (int attempt = 0; out < 0 && attempt < 100; ++attempt) {
        // The process id keeps programs apart and the counter keeps calls apart: "a.dat" with tag
        // ".lgx-new" in process 123 gives "a.dat.lgx-new-123-1". Being in the target's folder, the
        // file can later be renamed over it within one file system.
        temp = target + std::string(tag) + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(++serial);
        out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a taken name is worth another try; a missing folder or a lack of permission would
        // fail each time. On success the caller owns the descriptor and the file.
        if (out < 0 && errno != EEXIST) break;
    }
    if (out < 0) temp.clear();
    return out;
}

bool writeAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        // write may take only part of the bytes or be interrupted by a signal, so the loop goes on
        // from done. A result of 0 counts as failure, since repeating it might never end.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += static_cast<std::size_t>(w);
    }
    return true;
}

bool syncTogether(const std::vector<std::string>& files, const std::set<std::string>& folders,
                  const std::function<bool(const std::string&)>& synced) {
    bool ok = true;
    std::vector<int> fds;
    for (const std::string& f : files) {
        const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
        // A file that has vanished has nothing left to sync and is no failure. Its -1 is still
        // stored, because fds and files are read by the same index.
        if (fd < 0 && errno != ENOENT) ok = false;
        // Starts the writing of all files before the first wait, so that the fsync calls below
        // overlap. The result is ignored because fsync decides.
        if (fd >= 0) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        fds.push_back(fd);
    }
    const auto sync = [&](int fd, const std::string& path) {
        const bool done = ::fsync(fd) == 0;
        ::close(fd);
        // The callback runs only after a successful fsync, and its false makes the whole result
        // false.
        return done && (!synced || synced(path));
    };
    // The &= does not short-circuit, so after a failure the remaining files are still synced and
    // their descriptors closed.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (fds[i] >= 0) ok &= sync(fds[i], files[i]);
    // Folders come after the files, so a name is made durable only once its contents have been
    // synced.
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT) ok = false;
        if (fd >= 0) ok &= sync(fd, folder);
    }
    return ok;
}

OwnFileWrite writeOwnFile(const std::string& path, std::string_view bytes) {
    beforeChange();
    struct stat st {};
    if (lstatOk(path, st)) {
        if (S_ISLNK(st.st_mode)) return OwnFileWrite::Link;
        // Only an ordinary file is cleared away. Anything else at the name, such as a folder,
        // stays and makes the exclusive open below fail.
        if (S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno == ELOOP ? OwnFileWrite::Link : OwnFileWrite::Failed;
    // Its callers rename it over the user's file: unsynced, a power cut soon
    // after could leave that name holding an empty file where some file
    // systems had not yet written the bytes.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    // After a failure a partly written file may remain at path; replaceWithOwnFile removes it.
    return ok ? OwnFileWrite::Written : OwnFileWrite::Failed;
}

OwnFileWrite replaceWithOwnFile(const std::string& target, const std::string& temp,
                                std::string_view bytes) {
    const OwnFileWrite made = writeOwnFile(temp, bytes);
    // Returns before the clean-up below, which would otherwise remove the link standing at temp.
    if (made == OwnFileWrite::Link) return made;
    if (made == OwnFileWrite::Written) {
        beforeChange();
        if (::rename(temp.c_str(), target.c_str()) == 0) return made;
    }
    ::remove(temp.c_str());
    return OwnFileWrite::Failed;
}

bool writeNewFile(std::string_view path, std::string_view bytes) {
    const std::string target = resolvePath(path);
    beforeChange();
    // Written beside and renamed over whatever stands at the name (a link is
    // replaced, not followed): a kill leaves the old file or the whole new
    // one, and the start removes a copy it cut short (removeLeftovers).
    std::string temp;
    const int out = createFileBeside(target, ".lgx-new", temp);
    if (out < 0) return false;
    bool ok = writeAll(out, bytes) && ::fsync(out) == 0;
    if (::close(out) != 0) ok = false;
    // The rename waits until writing, syncing and closing have all succeeded, so a full disk
    // leaves the old file in place. The new file has mode 0600, not the mode of the one it
    // replaces.
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool copyFile(std::string_view from, std::string_view to) {
    const std::string source = resolvePath(from);
    const std::string target = resolvePath(to);
    // Only a regular file is copied, and the target must name a file: a folder is refused rather
    // than copied into.
    if (!isRegularFile(source) || isDirectory(target) || endsWithSeparator(target)) return false;
    beforeChange();
    // Copy beside the target first, so a failed copy never leaves a half file
    // in place of the old one. The copy is a new file of this process's own
    // (the folder may be shared).
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string temp;
    const int out = createFileBeside(target, ".lgx-copy", temp);
    bool ok = out >= 0;
    char buf[65536];
    for (ssize_t n = 0; ok && (n = ::read(in, buf, sizeof buf)) != 0;) {
        // A read error gives -1, which ends the loop with ok false; 0 is the normal end of the
        // file.
        ok = n > 0 && writeAll(out, std::string_view(buf, static_cast<std::size_t>(n)));
    }
    // The copy keeps the mode it was made with, the user's alone, whatever
    // the source's (a template installed readable by all).
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    if (out >= 0 && ::close(out) != 0) ok = false;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok && out >= 0) ::unlink(temp.c_str());
    return ok;
}

bool renamePath(std::string_view from, std::string_view to) {
    std::string source = resolvePath(from);
    while (source.size() > 1 && source.back() == '/') source.pop_back();
    if (!exists(source)) return false;
    std::string target = resolvePath(to);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    if (exists(target)) {
        // rename would silently replace an existing file, so a target that is another entry is
        // refused here.
        if (target != source) return false;
        // Same entry: only the letter case changes, to the spelling given.
        target = folderPart(target) + fileNamePart(toSlashes(to));
        if (target == source) return true;
    }
    beforeChange();
    return ::rename(source.c_str(), target.c_str()) == 0;
}

bool deleteFiles(std::string_view pattern) {
    const std::string p = toSlashes(pattern);
    if (!hasWildcards(fileNamePart(p))) return deleteOneFile(resolvePath(p));
    const auto names = listNames(p);
    // No match counts as failure, just as a missing single file does.
    if (names.empty()) return false;
    const std::string folder = resolvePath(folderPart(p));
    for (const auto& name : names) {
        // Stops at the first file that cannot be deleted; those before it in listNames order are
        // already gone.
        if (!deleteOneFile(folder + name)) return false;
    }
    return true;
}

bool makeDir(std::string_view path) {
    const std::string resolved = resolvePath(path);
    // An existing entry is a failure here, while makeDirs accepts an existing folder. Only the
    // last level is created.
    if (resolved.empty() || exists(resolved)) return false;
    beforeChange();
    return ::mkdir(resolved.c_str(), 0777) == 0;
}

bool makeDirs(std::string_view path) {
    const std::string resolved = resolvePath(path);
    if (resolved.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(resolved, ec);
    // The outcome is judged by whether the folder is there now, so one that already existed counts
    // as success and ec need not be read.
    return isDirectory(resolved);
}

bool removeDir(std::string_view path) {
    const std::string resolved = resolvePath(path);
    if (!isDirectory(resolved)) return false;
    beforeChange();
    // rmdir takes only an empty folder, so contents are never deleted along with it.
    return ::rmdir(resolved.c_str()) == 0;
}

// Holds for the whole process from this call on: a file asked for with 0666 is made 0600, a folder
// with 0777 is made 0700.
void keepNewFilesPrivate() {
    ::umask(077);
}

bool isWritableFile(std::string_view path) {
    const std::string file(path);
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash + 1);
    // The folder must be writable too, because replacing a file by rename changes entries in the
    // folder. The path is used as spelled, without a lookup.
    return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool isWritableFolder(std::string_view path) {
    const std::string folder = resolvePath(path);
    if (!isDirectory(folder)) return false;
    // A file without a name where the file system allows one: a kill leaves
    // nothing; a named probe it cuts short is removed at the next start.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // Writing a byte also shows a full disk, which creating the file alone might not.
        const bool written = ::write(fd, "x", 1) == 1;
        return ::close(fd) == 0 && written;
    }
    std::string probe = withTrailingSlash(folder) + ".lgx-probe-XXXXXX";
    fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    // Each step runs before the results are combined, so the probe is closed and removed even when
    // the write failed.
    const bool written = ::write(fd, "x", 1) == 1;
    const bool closed = ::close(fd) == 0;
    const bool removed = ::unlink(probe.c_str()) == 0;
    return written && closed && removed;
}

}  // namespace sys
