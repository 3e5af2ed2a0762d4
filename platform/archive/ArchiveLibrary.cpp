#include "platform/archive/ArchiveLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/archive/Archive.h"

namespace arc {

namespace {

// Every libarchive 3 has this soname; a 4 would change the functions' types
// under the header the build reads.
static_assert(ARCHIVE_VERSION_NUMBER / 1000000 == 3, "the soname below is libarchive 3's");
constexpr const char* kDefaultLibrary = "libarchive.so.13";

std::mutex gMutex;
ArchiveLibrary gLibrary;
bool gLoaded = false;

// The name a test set; empty for the default. Kept in a function so that
// no start pays for building or registering it before main.
std::string& chosenName() {
    static std::string name;
    return name;
}

std::string name() {
    return chosenName().empty() ? kDefaultLibrary : chosenName();
}

template <class F>
bool bind(void* handle, F& fn, const char* symbol) {
    fn = reinterpret_cast<F>(::dlsym(handle, symbol));
    return fn != nullptr;
}

bool load(const std::string& name, ArchiveLibrary& lib) {
    // Kept open for the rest of the run: a second archive finds it loaded.
    void* h = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) return false;
    return bind(h, lib.readNew, "archive_read_new") && bind(h, lib.readFree, "archive_read_free") &&
           bind(h, lib.supportZip, "archive_read_support_format_zip") &&
           bind(h, lib.supportLha, "archive_read_support_format_lha") &&
           bind(h, lib.setOptions, "archive_read_set_options") &&
           bind(h, lib.openFilename, "archive_read_open_filename") &&
           bind(h, lib.nextHeader, "archive_read_next_header") &&
           bind(h, lib.readData, "archive_read_data") &&
           bind(h, lib.pathname, "archive_entry_pathname") &&
           bind(h, lib.pathnameUtf8, "archive_entry_pathname_utf8") &&
           bind(h, lib.filetype, "archive_entry_filetype") &&
           bind(h, lib.sizeIsSet, "archive_entry_size_is_set") &&
           bind(h, lib.size, "archive_entry_size");
}

}  // namespace

const ArchiveLibrary* archiveLibrary(std::string& error) {
    std::lock_guard lock(gMutex);
    // A failure is tried again next time: the package may be installed meanwhile.
    if (!gLoaded) {
        gLibrary = ArchiveLibrary{};
        gLoaded = load(name(), gLibrary);
    }
    if (gLoaded) return &gLibrary;
    error = "圧縮ファイルを読むためのライブラリ（" + name() +
            "）を読み込めませんでした。インストールされているか確かめてください。";
    return nullptr;
}

void setReaderLibrary(std::string_view soname) {
    std::lock_guard lock(gMutex);
    chosenName() = soname;
    gLoaded = false;
}

}  // namespace arc
