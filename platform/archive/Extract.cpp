// Reading LHA and ZIP archives through libarchive, loaded on first use. Every file is unpacked into
// a hidden folder beside its destination and moved into place only when the
// whole archive has been read, so a damaged or hostile archive changes nothing.
#include <fcntl.h>
#include <unistd.h>
#include <clocale>

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveLibrary.h"
#include "platform/base/Cp932.h"
#include "platform/base/Utf8.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"

namespace arc {

namespace {

namespace fs = std::filesystem;

// Far above any ledger: a year's files take a few megabytes.
constexpr std::uint64_t kDefaultEntryLimit = 512ull << 20;
constexpr std::uint64_t kDefaultTotalLimit = 1ull << 30;
std::uint64_t gEntryLimit = kDefaultEntryLimit;
std::uint64_t gTotalLimit = kDefaultTotalLimit;

// A name whose bytes are not valid UTF-8 after conversion, shown with the
// bytes that could not be read as "?" so that a message can name it.
std::string shownName(const char* raw) {
    std::string out;
    for (const char* p = raw; p != nullptr && *p != '\0'; ++p)
        out.push_back(static_cast<unsigned char>(*p) < 0x80 ? *p : '?');
    return out.empty() ? "?" : out;
}

// The bytes of a name read as Latin-1 (each character one byte), or none
// when a character lies above U+00FF.
std::optional<std::string> latin1Bytes(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const rt::Utf8Char c = rt::utf8At(utf8, i);
        if (!c.valid || c.cp > 0xFF) return std::nullopt;
        out.push_back(static_cast<char>(c.cp));
        i += c.len;
    }
    return out;
}

// A code page 932 name in UTF-8; false when its bytes are not code page 932.
bool cp932Name(const std::string& bytes, std::string& utf8) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x80 || c == 0xA0 || c >= 0xFD) return false;
        if (!rt::isLeadByte(c)) continue;
        const auto t = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) : 0;
        if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
    }
    utf8 = rt::fromCp932(bytes);
    // A pair the table does not hold comes out as U+FFFD.
    return utf8.find("\xEF\xBF\xBD") == std::string::npos;
}

// libarchive converts names to the charset of the program's locale, which
// it reads from the global setting; a UTF-8 setting for the duration of a
// read gives names as the program keeps them. The program has one UI thread.
class Utf8Locale {
  public:
    Utf8Locale() {
        if (const char* old = std::setlocale(LC_CTYPE, nullptr)) old_ = old;
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, old_.c_str()); }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

  private:
    std::string old_ = "C";
};

struct ReadHandle {
    explicit ReadHandle(const ArchiveLibrary& l) : lib(l), a(l.readNew()) {}
    ~ReadHandle() { lib.readFree(a); }
    ReadHandle(const ReadHandle&) = delete;
    ReadHandle& operator=(const ReadHandle&) = delete;
    const ArchiveLibrary& lib;
    struct archive* a;
};

// The file name an entry is unpacked as, or "" when the entry must refuse the
// archive. Folder parts are dropped; "..", an absolute path or a drive
// letter anywhere means the archive was not made by a backup.
bool flatName(const std::string& raw, std::string& name) {
    if (raw.empty()) return false;
    if (raw.front() == '/' || raw.front() == '\\') return false;
    if (raw.size() >= 2 && raw[1] == ':') return false;
    std::string part;
    std::string last;
    for (std::size_t i = 0; i <= raw.size(); ++i) {
        if (i == raw.size() || raw[i] == '/' || raw[i] == '\\') {
            if (part == "..") return false;
            if (!part.empty() && part != ".") last = part;
            part.clear();
        } else {
            part.push_back(raw[i]);
        }
    }
    if (last.empty()) return false;
    name = last;
    return true;
}

// Removes the staging folder and what it holds; errors do not matter here.
void removeStaging(const fs::path& staging) {
    std::error_code ec;
    fs::remove_all(staging, ec);
}

Result extract(std::string_view archivePath, std::string_view folder, bool zip) {
    Result r;
    const std::string source = sys::resolvePath(archivePath);
    const std::string dest = sys::resolvePath(folder);
    if (!sys::fileExists(source)) {
        r.error = "圧縮ファイルが見つかりません。";
        return r;
    }
    if (!sys::dirExists(dest)) {
        r.error = "展開先のフォルダがありません。";
        return r;
    }
    const ArchiveLibrary* lib = archiveLibrary(r.error);
    if (lib == nullptr) return r;
    Utf8Locale utf8;
    ReadHandle h(*lib);
    if (zip)
        lib->supportZip(h.a);
    else
        lib->supportLha(h.a);
    // Names are code page 932 unless a ZIP entry says UTF-8. An LHA name
    // libarchive cannot convert ends the whole read, so LHA names come
    // through byte for byte (each byte one Latin-1 character) and are
    // converted here, where one that is not code page 932 costs only its entry.
    lib->setOptions(h.a, zip ? "hdrcharset=CP932" : "hdrcharset=ISO-8859-1");
    if (lib->openFilename(h.a, source.c_str(), 64 * 1024) != ARCHIVE_OK) {
        r.error = "圧縮ファイルを読めませんでした。";
        return r;
    }
    std::error_code ec;
    fs::path staging;
    for (int n = 0; n < 1000; ++n) {
        staging = fs::path(dest) / (".unpack" + std::to_string(n));
        if (fs::create_directory(staging, ec)) break;
        staging.clear();
    }
    if (staging.empty()) {
        r.error = "展開先のフォルダに書き込めませんでした。";
        return r;
    }
    // Staged file by final name; a later entry of the same name wins.
    std::map<std::string, fs::path> staged;
    const std::string damaged = "圧縮ファイルが壊れているか、読めない形式です。";
    int serial = 0;
    std::uint64_t unpacked = 0;
    for (;;) {
        struct archive_entry* entry = nullptr;
        const int st = lib->nextHeader(h.a, &entry);
        if (st == ARCHIVE_EOF) break;
        std::string converted;
        const char* rawName = lib->pathname(entry);
        if (!zip && rawName != nullptr && (st == ARCHIVE_OK || st == ARCHIVE_WARN)) {
            const std::optional<std::string> bytes = latin1Bytes(rawName);
            if (!bytes || !cp932Name(*bytes, converted)) {
                r.unreadable.push_back(shownName(bytes ? bytes->c_str() : rawName));
                continue;
            }
            rawName = converted.c_str();
        }
        if (st == ARCHIVE_WARN && (rawName == nullptr || !rt::utf8Valid(rawName))) {
            // One unreadable name costs that entry, not the archive.
            r.unreadable.push_back(shownName(rawName ? rawName : lib->pathnameUtf8(entry)));
            continue;
        }
        if (st != ARCHIVE_OK && st != ARCHIVE_WARN) {
            r.error = damaged;
            removeStaging(staging);
            return r;
        }
        if (lib->filetype(entry) == AE_IFDIR) continue;
        std::string name;
        if (rawName == nullptr || !flatName(rawName, name)) {
            r.error = "圧縮ファイルに安全でない名前のファイルが含まれています。";
            removeStaging(staging);
            return r;
        }
        if (lib->filetype(entry) != AE_IFREG) {
            r.error = damaged;
            removeStaging(staging);
            return r;
        }
        const std::string tooLarge =
            "圧縮ファイルの中身が大きすぎます。家計簿のバックアップではありません。";
        if (lib->sizeIsSet(entry) != 0 &&
            (static_cast<std::uint64_t>(lib->size(entry)) > gEntryLimit ||
             unpacked + static_cast<std::uint64_t>(lib->size(entry)) > gTotalLimit)) {
            r.error = tooLarge;
            removeStaging(staging);
            return r;
        }
        const fs::path tmp = staging / std::to_string(serial++);
        sys::beforeChange();
        // A new file of our own: never one that appeared in the staging
        // folder meanwhile, nor what a link there points to.
        const int out =
            ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0) {
            r.error = "展開先のフォルダに書き込めませんでした。";
            removeStaging(staging);
            return r;
        }
        char buf[64 * 1024];
        la_ssize_t got = 0;
        la_int64_t total = 0;
        bool written = true;
        // The sizes a header states are not trusted: the count stops the
        // write of an entry that says little and unpacks to much more.
        while (written && (got = lib->readData(h.a, buf, sizeof buf)) > 0) {
            total += got;
            unpacked += static_cast<std::uint64_t>(got);
            if (static_cast<std::uint64_t>(total) > gEntryLimit || unpacked > gTotalLimit) {
                ::close(out);
                r.error = tooLarge;
                removeStaging(staging);
                return r;
            }
            written = sys::writeAll(out, std::string_view(buf, static_cast<std::size_t>(got)));
        }
        if (::close(out) != 0) written = false;
        const bool sizeKnown = lib->sizeIsSet(entry) != 0;
        if (!written) {
            r.error = "展開先のフォルダに書き込めませんでした。";
            removeStaging(staging);
            return r;
        }
        if (got < 0 || (sizeKnown && total != lib->size(entry))) {
            r.error = damaged;
            removeStaging(staging);
            return r;
        }
        // Two names that differ only in letter case are one file where the
        // backup was made: which of them is the ledger's cannot be told.
        for (const auto& [other, _] : staged)
            if (other != name && sys::sameNameIgnoringCase(other, name)) {
                r.error = "圧縮ファイルに、大文字と小文字だけが違う名前のファイルがあります。\n（" +
                          other + "、" + name + "）";
                removeStaging(staging);
                return r;
            }
        staged[name] = tmp;
    }
    // Every file is whole: move them into place, each under the spelling an
    // existing file already has.
    std::vector<std::pair<std::string, std::string>> moves;
    for (const auto& [name, tmp] : staged)
        moves.emplace_back(tmp.string(), sys::resolvePath(sys::joinPath(dest, name)));
    for (const auto& [from, to] : moves) {
        sys::beforeChange();
        fs::rename(from, to, ec);
        if (ec) {
            // Only a folder of that name or a vanished destination gets here;
            // say so rather than report a partial restore as done.
            r.error = "ファイル「" + sys::fileNamePart(to) + "」を書き込めませんでした。";
            removeStaging(staging);
            r.names.clear();
            return r;
        }
        r.names.push_back(sys::fileNamePart(to));
    }
    removeStaging(staging);
    r.ok = true;
    return r;
}

}  // namespace

void setExtractLimits(std::uint64_t entryBytes, std::uint64_t totalBytes) {
    gEntryLimit = entryBytes == 0 ? kDefaultEntryLimit : entryBytes;
    gTotalLimit = totalBytes == 0 ? kDefaultTotalLimit : totalBytes;
}

Result extractLzh(std::string_view archivePath, std::string_view folder) {
    return extract(archivePath, folder, false);
}

Result extractZip(std::string_view archivePath, std::string_view folder) {
    return extract(archivePath, folder, true);
}

}  // namespace arc
