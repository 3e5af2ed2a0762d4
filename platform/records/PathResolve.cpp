#include "platform/records/PathResolve.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/sys/Paths.h"

namespace btr {
namespace {

bool entryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Each folder's one spelling as last found, with the folder it named: every
// open in a folder asked for it again, a look at each level of the path.
struct RealFolder {
    dev_t dev = 0;
    ino_t ino = 0;
    std::string real;
};

struct RealFolders {
    std::mutex mutex;
    std::map<std::string, RealFolder> bySpelling;
};

RealFolders& realFolders() {
    static auto* kept = new RealFolders;
    return *kept;
}

bool sameFolder(const struct stat& a, const RealFolder& b) {
    return a.st_dev == b.dev && a.st_ino == b.ino;
}

// "/a/b" and "/a/b/" spell the same folder.
bool sameSpelling(std::string_view real, std::string_view folder) {
    if (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return real == folder;
}

// The spelling kept stands while the folder given is the folder it was
// found for, and the spelling still names that folder; a folder moved,
// replaced or linked elsewhere is looked up again.
std::string realFolderOf(const std::string& folder, const struct stat& dir) {
    RealFolders& kept = realFolders();
    {
        std::lock_guard lock(kept.mutex);
        const auto it = kept.bySpelling.find(folder);
        if (it != kept.bySpelling.end() && sameFolder(dir, it->second)) {
            struct stat real;
            if (sameSpelling(it->second.real, folder) ||
                (::stat(it->second.real.c_str(), &real) == 0 && sameFolder(real, it->second)))
                return it->second.real;
        }
    }
    char* real = ::realpath(folder.c_str(), nullptr);
    if (real == nullptr) return folder;
    RealFolder found{dir.st_dev, dir.st_ino, real};
    std::free(real);
    std::lock_guard lock(kept.mutex);
    return kept.bySpelling.insert_or_assign(folder, std::move(found)).first->second.real;
}

std::string startingFolder(std::string_view path) {
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return "/";
    char buf[4096];
    if (::getcwd(buf, sizeof buf) == nullptr) return "/";
    return buf;
}

// The path made absolute with "/" separators and no separator at its end.
std::string absoluteOf(std::string_view path) {
    std::string full = sys::joinPath(startingFolder(path), path);
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}

}  // namespace

ResolvedPath resolvePath(std::string_view path, Missing missing) {
    ResolvedPath result;
    if (path.find_first_not_of("/\\") == std::string_view::npos) return result;
    const std::string full = absoluteOf(path);
    std::string name = sys::fileNamePart(full);
    // A folder found as spelled needs no look for its letter case.
    std::string folder = sys::folderPart(full);
    struct stat dir;
    bool found = ::stat(folder.c_str(), &dir) == 0;
    if (!found) {
        folder = sys::resolvePath(folder);
        found = ::stat(folder.c_str(), &dir) == 0;
    }
    if (!found || !S_ISDIR(dir.st_mode)) {
        result.path = sys::joinPath(folder, name);
        return result;
    }
    result.folderExists = true;
    // The name as given is looked at once; only a name not found so is
    // looked for among the folder's names whatever its case.
    if (const auto stored = sys::storedNameIn(folder, name)) {
        // A name found in another case is looked at once more: it may have
        // gone since the folder's names were read.
        result.exists = *stored == name || entryExists(sys::joinPath(folder, *stored));
        name = *stored;
    }
    if (!result.exists && missing == Missing::StatusOnly) {
        result.path = sys::joinPath(folder, name);
        return result;
    }
    // One spelling per folder, whatever "." and ".." or links led there, so
    // that every open of a file shares one handle.
    folder = realFolderOf(folder, dir);
    result.path = sys::joinPath(folder, name);
    return result;
}

}  // namespace btr
