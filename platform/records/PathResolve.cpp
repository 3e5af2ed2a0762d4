#include "platform/records/PathResolve.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/sys/Paths.h"

namespace btr {
namespace {

bool entryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
    std::string folder = sys::resolvePath(sys::folderPart(full));
    if (!isDirectory(folder)) {
        result.path = sys::joinPath(folder, name);
        return result;
    }
    result.folderExists = true;
    // The name as given is looked at once; only a name not found so is
    // looked for among the folder's names whatever its case.
    result.exists = entryExists(sys::joinPath(folder, name));
    if (!result.exists) {
        const std::string stored = sys::fileNamePart(sys::resolveInFolder(folder, name));
        if (stored != name) {
            name = stored;
            result.exists = entryExists(sys::joinPath(folder, name));
        }
    }
    if (!result.exists && missing == Missing::StatusOnly) {
        result.path = sys::joinPath(folder, name);
        return result;
    }
    // One spelling per folder, whatever "." and ".." or links led there, so
    // that every open of a file shares one handle.
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        folder = real;
        std::free(real);
    }
    result.path = sys::joinPath(folder, name);
    return result;
}

}  // namespace btr
