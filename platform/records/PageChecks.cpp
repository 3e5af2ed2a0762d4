#include "platform/records/PageChecks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "platform/records/StoreShared.h"
#include "platform/sys/FileStamp.h"

namespace btr::detail {

std::map<std::string, FileIdentity>& checkedFiles() {
    static auto* checked = new std::map<std::string, FileIdentity>;
    return *checked;
}

namespace {

uint64_t gFullPageChecks = 0;

// ---- What earlier runs knew of their files -------------------------------
// A run that closes a file it knows sound notes how the file stood then: its
// identity and SQLite's change counter. The next run that finds the file
// standing so skips the page check; any difference, a file the note does
// not name, or a note that cannot be read means the check. The note is a
// record of its own, never the record files: writing it cannot harm them,
// and a note lost or cut short costs one check.
//
// Each line: the eight numbers, the path's length, ':' and the path; the
// last line "end" and a checksum of everything before it, so that a note cut
// short or mixed from two writers reads as none.

struct CheckNote {
    FileIdentity identity{};
    uint32_t counter = 0;
    bool operator==(const CheckNote&) const = default;
};

struct CheckNotes {
    std::string folder;  // "" keeps none
    bool loaded = false;
    std::map<std::string, CheckNote> byPath;
};
CheckNotes& checkNotes() {
    static auto* n = new CheckNotes;
    return *n;
}

constexpr const char* kCheckNoteName = "checked-files";
constexpr const char* kCheckNoteHeader = "ledgrix checked files 1\n";

uint64_t fnv1a(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// The folder of the note, opened without following a link: a folder planted
// as a link would have the note read and written wherever it points.
int openNoteFolder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::map<std::string, CheckNote> parseNotes(const std::string& text) {
    std::map<std::string, CheckNote> notes;
    const std::size_t header = std::strlen(kCheckNoteHeader);
    const std::size_t end = text.rfind("end ");
    if (text.compare(0, header, kCheckNoteHeader) != 0 || end == std::string::npos ||
        text.back() != '\n')
        return notes;
    char* stop = nullptr;
    const uint64_t sum = std::strtoull(text.c_str() + end + 4, &stop, 16);
    if (*stop != '\n' || sum != fnv1a(std::string_view(text).substr(0, end))) return notes;
    std::map<std::string, CheckNote> read;
    for (std::size_t at = header; at < end;) {
        CheckNote n;
        const char* p = text.c_str() + at;
        char* q = nullptr;
        for (int64_t& v : n.identity) {
            v = std::strtoll(p, &q, 10);
            if (q == p || *q != ' ') return notes;
            p = q + 1;
        }
        n.counter = static_cast<uint32_t>(std::strtoul(p, &q, 10));
        if (q == p || *q != ' ') return notes;
        p = q + 1;
        const std::size_t length = std::strtoul(p, &q, 10);
        if (q == p || *q != ':') return notes;
        const std::size_t from = static_cast<std::size_t>(q + 1 - text.c_str());
        if (from + length >= end || text[from + length] != '\n') return notes;
        read[text.substr(from, length)] = n;
        at = from + length + 1;
    }
    return read;
}

std::map<std::string, CheckNote> readNotes(const std::string& folder) {
    const int dir = openNoteFolder(folder);
    if (dir < 0) return {};
    const int fd = ::openat(dir, kCheckNoteName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    ::close(dir);
    if (fd < 0) return {};
    std::string text;
    char buf[8192];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return parseNotes(text);
}

CheckNotes& loadedNotes() {
    CheckNotes& n = checkNotes();
    if (!n.loaded && !n.folder.empty()) n.byPath = readNotes(n.folder);
    n.loaded = true;
    return n;
}

// Written beside and renamed over the note; not synced, as a note lost in a
// power cut costs only checks. A note whose file changed or went since is
// left out, so that the note never outgrows the files in use.
void writeNotes(CheckNotes& n) {
    std::map<std::string, CheckNote> all = readNotes(n.folder);
    for (const auto& [path, note] : n.byPath) all[path] = note;
    std::string text = kCheckNoteHeader;
    for (const auto& [path, note] : all) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || sys::stampOf(st) != note.identity) continue;
        for (const int64_t v : note.identity) text += std::to_string(v) + ' ';
        text +=
            std::to_string(note.counter) + ' ' + std::to_string(path.size()) + ':' + path + '\n';
    }
    char sum[32];
    std::snprintf(sum, sizeof sum, "end %016llx\n", static_cast<unsigned long long>(fnv1a(text)));
    text += sum;
    const int dir = openNoteFolder(n.folder);
    if (dir < 0) return;
    const std::string temp = std::string(kCheckNoteName) + ".new-" + std::to_string(::getpid());
    ::unlinkat(dir, temp.c_str(), 0);
    const int fd =
        ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    for (std::size_t at = 0; ok && at < text.size();) {
        const ssize_t w = ::write(fd, text.data() + at, text.size() - at);
        ok = w > 0;
        if (ok) at += static_cast<std::size_t>(w);
    }
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok) ok = ::renameat(dir, temp.c_str(), dir, kCheckNoteName) == 0;
    if (!ok && fd >= 0) ::unlinkat(dir, temp.c_str(), 0);
    ::close(dir);
}

}  // namespace

// A damaged page must be found when the file opens, not by a save halfway
// through. quick_check reads every page once (about 10 ms a megabyte); a file
// this process has checked, or made, and that has not changed since but by
// this process's own commits is not read again, nor one that stands as a
// run that closed it cleanly noted it (see CheckNote).
int16_t FileHandle::checkPages(const struct ::stat& st) {
    auto* checked = &checkedFiles();
    const FileIdentity identity = sys::stampOf(st);
    if (auto it = checked->find(path_); it != checked->end() && it->second == identity) return kOk;
    CheckNotes& notes = loadedNotes();
    if (auto it = notes.byPath.find(path_); it != notes.byPath.end()) {
        CheckNote now{identity, 0};
        if (counterOnDisk(now.counter) && it->second == now) {
            (*checked)[path_] = identity;
            return kOk;
        }
        notes.byPath.erase(it);
    }
    ++gFullPageChecks;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &s, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return kBusy;
    // A check the system could not read through says nothing of the pages.
    if (rc != SQLITE_ROW && statusOf(rc, db_) != kOk) return statusOf(rc, db_);
    if (rc != SQLITE_ROW || verdict != "ok") return kDamaged;
    (*checked)[path_] = identity;
    return kOk;
}

// A file closed as this process knows it sound is noted so for the next run.
void FileHandle::noteCleanClose() {
    CheckNotes& notes = checkNotes();
    if (notes.folder.empty()) return;
    const auto it = checkedFiles().find(path_);
    struct stat st;
    CheckNote note;
    // Only a note of a settled file tells every later change (see stampSettled).
    const timespec before = sys::clockBeforeStat();
    if (it == checkedFiles().end() || ::stat(path_.c_str(), &st) != 0 ||
        !sys::stampSettled(st, before) || (note.identity = sys::stampOf(st)) != it->second ||
        !counterOnDisk(note.counter))
        return;
    // A file read and left as it was noted needs no new note.
    CheckNote& noted = loadedNotes().byPath[path_];
    if (noted == note) return;
    noted = note;
    writeNotes(notes);
}

// A file whose pages were sound before this process's own write stays known
// sound after it: only that write changed it. It is so when the file stood
// as checked once the write lock was held (no other process can commit
// then), and the commit moved the change counter by exactly one, read after
// the file's new state: any other commit, before or after that look, shows.
void FileHandle::noteStateBeforeWrite() {
    struct stat st;
    const auto& checked = checkedFiles();
    const auto it = checked.find(path_);
    soundBeforeWrite_ = it != checked.end() && ::stat(path_.c_str(), &st) == 0 &&
                        it->second == sys::stampOf(st) && counterOnDisk(counterBeforeWrite_);
}

void FileHandle::noteOwnCommit() {
    if (!soundBeforeWrite_) return;
    soundBeforeWrite_ = false;
    struct stat st;
    uint32_t counter = 0;
    if (::stat(path_.c_str(), &st) == 0 && counterOnDisk(counter) &&
        counter == counterBeforeWrite_ + 1)
        checkedFiles()[path_] = sys::stampOf(st);
}

void keepCheckNotesIn(const std::string& folder) {
    CheckNotes& n = checkNotes();
    if (n.folder == folder) return;
    n.folder = folder;
    n.loaded = false;
    n.byPath.clear();
}

uint64_t fullPageChecks() {
    return gFullPageChecks;
}

}  // namespace btr::detail

namespace btr {

void keepCheckNotesIn(const std::string& folder) {
    detail::keepCheckNotesIn(folder);
}
uint64_t fullPageChecks() {
    return detail::fullPageChecks();
}

}  // namespace btr
