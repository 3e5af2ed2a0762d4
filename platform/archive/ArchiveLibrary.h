#pragma once
// libarchive, opened the first time an archive is read rather than when the
// program starts: it and the compressors it pulls in cost every start a few
// milliseconds of loading, and most runs never touch an archive. Only this
// folder sees it; its header gives the functions' types, the build links none.
#include <archive.h>
#include <archive_entry.h>

#include <string>
#include <string_view>

namespace arc {

// The functions of libarchive the readers call.
struct ArchiveLibrary {
    decltype(&::archive_read_new) readNew = nullptr;
    decltype(&::archive_read_free) readFree = nullptr;
    decltype(&::archive_read_support_format_zip) supportZip = nullptr;
    decltype(&::archive_read_support_format_lha) supportLha = nullptr;
    decltype(&::archive_read_set_options) setOptions = nullptr;
    decltype(&::archive_read_open_filename) openFilename = nullptr;
    decltype(&::archive_read_next_header) nextHeader = nullptr;
    decltype(&::archive_read_data) readData = nullptr;
    decltype(&::archive_entry_pathname) pathname = nullptr;
    decltype(&::archive_entry_pathname_utf8) pathnameUtf8 = nullptr;
    decltype(&::archive_entry_filetype) filetype = nullptr;
    decltype(&::archive_entry_size_is_set) sizeIsSet = nullptr;
    decltype(&::archive_entry_size) size = nullptr;
};

// The library, loaded on the first call; null when it cannot be loaded or
// lacks a function, with why in Japanese in error.
const ArchiveLibrary* archiveLibrary(std::string& error);

}  // namespace arc
