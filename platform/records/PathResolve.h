#pragma once
// File names as the data routines build them: "\\" or "/" separators, and a
// letter case that need not match the entry on disk.
#include <string>
#include <string_view>

namespace btr {

struct ResolvedPath {
    std::string path;           // absolute; the existing spelling where there is one
    bool folderExists = false;  // every folder on the way exists
    bool exists = false;        // the final entry exists (file or folder)
};

// An existing entry is found whatever the letter case of each
// component; a missing final entry keeps the caller's spelling.
ResolvedPath resolvePath(std::string_view path);

}  // namespace btr
