#pragma once
// ZIP archives as another archiver makes them, for the tests of what the
// program reads.
#include <archive.h>
#include <archive_entry.h>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A ZIP made with libarchive of (name, bytes) entries: names as given, UTF-8
// flagged or not.
inline void WriteZip(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& files, bool utf8) {
    // The writer takes names in the locale's charset, and flags them UTF-8
    // only under a UTF-8 locale; under "C" the bytes are stored as given.
    const std::string old = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, utf8 ? "C.UTF-8" : "C");
    struct archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_options(a, utf8 ? "hdrcharset=UTF-8" : "compression=deflate");
    archive_write_open_filename(a, path.c_str());
    for (const auto& [name, bytes] : files) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_copy_pathname(e, name.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(a, e);
        archive_write_data(a, bytes.data(), bytes.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    std::setlocale(LC_CTYPE, old.c_str());
}

}  // namespace testsupport
