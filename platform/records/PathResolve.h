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

// What a caller needs of a missing final entry: the path to make it under,
// or only that it is missing (an open), which spares finding the folder's
// one spelling.
enum class Missing { Path, StatusOnly };

// An existing entry is found whatever the letter case of each
// component; a missing final entry keeps the caller's spelling.
ResolvedPath resolvePath(std::string_view path, Missing missing = Missing::Path);

}  // namespace btr
