#pragma once
// Archives of a fiscal year's files: our own LHA writer and the readers of
// LHA and ZIP archives. Entries are flat: an archive holds file names, never
// folders. No outside program is started.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arc {

// One file to pack: the name it takes in the archive (UTF-8, stored as code
// page 932 exactly as given) and the file it is read from.
struct Entry {
    std::string name;
    std::string sourcePath;
};

struct Result {
    bool ok = false;
    // The files written, in the spelling they have on disk (extraction only).
    std::vector<std::string> names;
    // Why it failed, in Japanese, for the message the caller shows.
    std::string error;
    // Entries passed over because their names are not valid code page 932
    // (or UTF-8 where flagged so), bytes that cannot be shown as "?".
    std::vector<std::string> unreadable;
};

// Writes an LHA archive (-lh5-, header level 2) of the entries. The archive
// is written beside its final name and renamed into place only when complete,
// so a failure leaves an existing archive of that name as it was.
Result createLzh(std::string_view archivePath, const std::vector<Entry>& entries);

// Extracts every file of an LHA (levels 0 to 2) or ZIP archive into folder.
// A name that would leave the folder ("..", an absolute path) or that holds a
// NUL refuses the whole archive; folder parts of a name are dropped; an
// entry whose name cannot be read is passed over and listed. Past the size
// limits (setExtractLimits) the archive is refused. An
// existing file is replaced under its own spelling. Everything is unpacked
// aside first: on any failure folder is left exactly as it was.
Result extractLzh(std::string_view archivePath, std::string_view folder);
Result extractZip(std::string_view archivePath, std::string_view folder);

// The most one entry and a whole archive may unpack to; 0 restores the
// default (512 MiB an entry, 1 GiB in all).
void setExtractLimits(std::uint64_t entryBytes, std::uint64_t totalBytes);

// The shared library the readers load on first use; "" restores the
// default, libarchive's runtime soname.
void setReaderLibrary(std::string_view soname);

// CRC-16 (polynomial 0xA001, reflected, start 0), as LHA archives use it.
unsigned short crc16(const unsigned char* data, std::size_t size, unsigned short crc = 0);

}  // namespace arc
