// The file system our connections open their files through: SQLite's own,
// but for the full name of a file it opens.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/records/StoreShared.h"

namespace btr::detail {
namespace {

sqlite3_vfs gDirect{};
sqlite3_vfs* gSystemVfs = nullptr;

// SQLite follows links in every folder of the path, a look at each level for
// every file opened, so that a file's journal lies beside the file a link
// names. Only a link in the last place moves it; a linked folder leads the
// journal into the folder the file is in all the same.
int fullPathname(sqlite3_vfs*, const char* name, int room, char* out) {
    const std::size_t n = std::strlen(name);
    struct stat st;
    const bool plain = name[0] == '/' && n < static_cast<std::size_t>(room) &&
                       (::lstat(name, &st) == 0 ? !S_ISLNK(st.st_mode) : errno == ENOENT);
    if (!plain) return gSystemVfs->xFullPathname(gSystemVfs, name, room, out);
    std::memcpy(out, name, n + 1);
    return SQLITE_OK;
}

}  // namespace

void registerDirectVfs() {
    gSystemVfs = sqlite3_vfs_find(nullptr);
    if (gSystemVfs == nullptr) return;
    gDirect = *gSystemVfs;
    gDirect.zName = kDirectVfs;
    gDirect.pNext = nullptr;
    gDirect.xFullPathname = fullPathname;
    if (sqlite3_vfs_register(&gDirect, 0) != SQLITE_OK) gSystemVfs = nullptr;
}

// Another file system made the default since (a test's faults) is used as
// it is.
const char* ourVfs() {
    return gSystemVfs != nullptr && sqlite3_vfs_find(nullptr) == gSystemVfs ? kDirectVfs : nullptr;
}

}  // namespace btr::detail
