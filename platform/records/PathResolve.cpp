#include "platform/records/PathResolve.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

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

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// The entry of dir whose name matches name; the lowest in byte order when
// several differ only in case, so the choice is stable.
bool findIgnoringCase(const std::string& dir, const std::string& name, std::string& found) {
    if (entryExists(joinPath(dir, name))) {
        found = name;
        return true;
    }
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return false;
    std::vector<std::string> matches;
    while (dirent* e = ::readdir(d)) {
        if (equalsIgnoringCase(e->d_name, name)) matches.emplace_back(e->d_name);
    }
    ::closedir(d);
    if (matches.empty()) return false;
    found = *std::min_element(matches.begin(), matches.end());
    return true;
}

std::vector<std::string> splitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

std::string startingFolder(std::string_view path) {
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return "/";
    char buf[4096];
    if (::getcwd(buf, sizeof buf) == nullptr) return "/";
    return buf;
}

}  // namespace

ResolvedPath resolvePath(std::string_view path) {
    ResolvedPath result;
    std::string current = startingFolder(path);
    const std::vector<std::string> parts = splitComponents(path);
    if (parts.empty()) return result;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string found;
        if (part == "." || part == "..") {
            found = part;
        } else if (!findIgnoringCase(current, part, found)) {
            result.path = joinPath(current, part);
            return result;
        }
        current = joinPath(current, found);
        if (!isDirectory(current)) {
            result.path = current;
            return result;
        }
    }
    result.folderExists = true;
    // One spelling per folder, whatever "." and ".." or links led there, so
    // that every open of a file shares one handle.
    if (char* real = ::realpath(current.c_str(), nullptr)) {
        current = real;
        std::free(real);
    }
    std::string found;
    if (findIgnoringCase(current, parts.back(), found)) {
        result.exists = true;
        result.path = joinPath(current, found);
    } else {
        result.path = joinPath(current, parts.back());
    }
    return result;
}

}  // namespace btr
