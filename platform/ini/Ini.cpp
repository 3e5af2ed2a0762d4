#include "platform/ini/Ini.h"
#include "platform/ini/FilesRead.h"
#include "platform/ini/LockWait.h"
#include "platform/ini/SyncWrites.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/sys/FileStamp.h"
#include "platform/sys/FolderNames.h"
#include "platform/sys/Paths.h"

namespace ini {
namespace {

namespace fs = std::filesystem;

// ---- Paths ----------------------------------------------------------------
// The suite names its files with "\" and without regard to letter case; an
// existing file is found whatever the case of its name.

fs::path resolvePath(std::string_view file) {
    return fs::path(sys::resolvePath(file));
}

// ---- Lines ----------------------------------------------------------------

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The file's bytes, and its stamp as it stood before they were read; nullopt
// when it cannot be opened or read.
struct FileBytes {
    std::string bytes;
    struct ::stat st {};
};

std::optional<FileBytes> readFileBytes(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    FileBytes file;
    bool ok = ::fstat(fd, &file.st) == 0;
    char buf[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        file.bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return file;
}

std::vector<std::string> splitLines(const std::string& content) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < content.size()) {
        size_t end = content.find('\n', from);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Names compare byte for byte, except that single-byte ASCII letters ignore
// case. Double-byte characters are compared whole, so a trail byte that happens
// to be a letter code (ア is 0x83 0x41) is never case-folded.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (rt::isLeadByte(static_cast<unsigned char>(a[k])) && k + 1 < a.size()) {
            if (a[k] != b[k] || a[k + 1] != b[k + 1]) return false;
            ++k;
        } else if (asciiLower(a[k]) != asciiLower(b[k])) {
            return false;
        }
    }
    return true;
}

// Position of the first byte c that starts a character, or npos.
size_t findChar(std::string_view s, char c) {
    for (size_t k = 0; k < s.size(); ++k) {
        if (s[k] == c) return k;
        if (rt::isLeadByte(static_cast<unsigned char>(s[k]))) ++k;
    }
    return std::string_view::npos;
}

std::optional<std::string_view> sectionNameOf(std::string_view line) {
    std::string_view t = trimBlanks(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    size_t close = findChar(t.substr(1), ']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimBlanks(t.substr(1, close));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLineOf(std::string_view line) {
    size_t eq = line.find('=');  // "=" is never the trail byte of a character
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{trimBlanks(line.substr(0, eq)), line.substr(eq + 1)};
}

// Where a section and one of its keys lie among the lines.
struct Location {
    std::optional<size_t> section;  // the section's header line
    size_t sectionEnd = 0;          // the line after the section's last line
    std::optional<size_t> key;      // the key's line
};

Location locate(const std::vector<std::string>& lines, std::string_view section,
                std::string_view key) {
    Location loc;
    for (size_t k = 0; k < lines.size(); ++k) {
        auto name = sectionNameOf(lines[k]);
        if (loc.section) {
            if (name) break;
            loc.sectionEnd = k + 1;
            auto kv = keyLineOf(lines[k]);
            if (!loc.key && kv && sameName(kv->key, key)) loc.key = k;
        } else if (name && sameName(*name, section)) {
            loc.section = k;
            loc.sectionEnd = k + 1;
        }
    }
    return loc;
}

std::string unquoted(std::string_view value) {
    std::string_view v = trimBlanks(value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

// ---- Parsed files ---------------------------------------------------------
// A window reads its options one key at a time, and a start reads the same
// files a hundred times: each file is parsed once and kept while its stamp
// stays the same. The stamp is looked at on every read, so a change by another
// program or an editor is read anew; a file changed within the last tick of
// the file system's clock is not kept, as its stamp would not tell the next
// change (see sys::stampSettled). This program's own writes forget the file.

using Lines = std::vector<std::string>;

struct ParsedFile {
    sys::FileStamp stamp{};
    std::shared_ptr<const Lines> lines;
    bool asWritten = false;  // the bytes are the lines, each ended by CR LF
};

struct ParsedFiles {
    std::mutex mutex;
    std::map<std::string, ParsedFile> byPath;
};

ParsedFiles& parsedFiles() {
    static auto* files = new ParsedFiles;  // outlives every static that reads a file
    return *files;
}

// A handful of files are in use at a time; a program that reads many keeps
// none of them for long.
constexpr size_t kParsedFilesKept = 32;

std::atomic<std::uint64_t> gFilesRead{0};

void forgetParsed(const fs::path& path) {
    ParsedFiles& files = parsedFiles();
    std::lock_guard lock(files.mutex);
    files.byPath.erase(path.string());
}

// The file's path and its stamp now. A file found as spelled needs no
// resolving, and the stamp its read is judged by is that one look: a start
// reads its files a few hundred times, and a look at a path walks every folder
// on the way. Only a name not found as spelled is looked for whatever its case.
struct Found {
    fs::path path;
    struct ::stat st {};
    bool exists = false;
};

Found find(std::string_view file) {
    Found found;
    found.path = sys::toSlashes(file);
    found.exists = !found.path.empty() && ::stat(found.path.c_str(), &found.st) == 0;
    if (found.exists) return found;
    found.path = resolvePath(file);
    found.exists = ::stat(found.path.c_str(), &found.st) == 0;
    return found;
}

std::string joinedAsWritten(const Lines& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

// The file's lines, or nullptr when it cannot be read; asWritten tells
// whether the file's bytes are those a write of these lines makes.
std::shared_ptr<const Lines> linesOf(std::string_view name, bool* asWritten = nullptr) {
    ParsedFiles& files = parsedFiles();
    const Found found = find(name);
    const fs::path& path = found.path;
    const std::string key = path.string();
    const struct ::stat& now = found.st;
    if (!found.exists) {
        forgetParsed(path);
        return nullptr;
    }
    {
        std::lock_guard lock(files.mutex);
        auto it = files.byPath.find(key);
        if (it != files.byPath.end() && it->second.stamp == sys::stampOf(now)) {
            if (asWritten != nullptr) *asWritten = it->second.asWritten;
            return it->second.lines;
        }
    }
    const timespec before = sys::clockBeforeStat();
    auto file = readFileBytes(path);
    if (!file) {
        forgetParsed(path);
        return nullptr;
    }
    ++gFilesRead;
    auto lines = std::make_shared<const Lines>(splitLines(file->bytes));
    const bool written = joinedAsWritten(*lines) == file->bytes;
    if (asWritten != nullptr) *asWritten = written;
    std::lock_guard lock(files.mutex);
    if (S_ISREG(file->st.st_mode) && sys::stampSettled(file->st, before)) {
        if (files.byPath.size() >= kParsedFilesKept && !files.byPath.contains(key))
            files.byPath.clear();
        files.byPath[key] = ParsedFile{sys::stampOf(file->st), lines, written};
    } else {
        files.byPath.erase(key);
    }
    return lines;
}

// The file of each OneLook on this thread, innermost first, and the lines
// its first read found (nullptr before that read, and again after a write).
struct Look {
    std::string file;
    std::shared_ptr<const Lines> lines;
    Look* outer = nullptr;
};
thread_local Look* tLook = nullptr;

std::shared_ptr<const Lines> lookedLinesOf(std::string_view file) {
    Look* look = tLook;
    while (look != nullptr && look->file != file) look = look->outer;
    if (look == nullptr) return linesOf(file);
    if (!look->lines) look->lines = linesOf(file);
    return look->lines;
}

// The stored value in code page 932, or nullopt when the file, section or key is missing.
std::optional<std::string> lookUp(std::string_view section, std::string_view key,
                                  std::string_view file) {
    const std::shared_ptr<const Lines> lines = lookedLinesOf(file);
    if (!lines) return std::nullopt;
    Location loc = locate(*lines, rt::toCp932(section), rt::toCp932(key));
    if (!loc.key) return std::nullopt;
    return unquoted(keyLineOf((*lines)[*loc.key])->value);
}

std::string readStr(std::string_view section, std::string_view key, std::string_view def,
                    std::int32_t size, std::string_view file) {
    if (size <= 1) return {};
    std::string bytes;
    if (auto value = lookUp(section, key, file)) {
        bytes = *value;
    } else {
        bytes = rt::toCp932(def);
        while (!bytes.empty() && isBlank(bytes.back())) bytes.pop_back();
    }
    return rt::fromCp932Lenient(rt::cutCp932(bytes, static_cast<size_t>(size) - 1));
}

// ---- Writing --------------------------------------------------------------

// A line break inside a name or value would forge lines of its own.
std::string singleLine(std::string_view utf8) {
    std::string bytes = rt::toCp932(utf8);
    std::replace(bytes.begin(), bytes.end(), '\r', ' ');
    std::replace(bytes.begin(), bytes.end(), '\n', ' ');
    return bytes;
}

void setValue(std::vector<std::string>& lines, const std::string& section, const std::string& key,
              const std::string& value) {
    Location loc = locate(lines, section, key);
    if (loc.key) {
        std::string_view stored = keyLineOf(lines[*loc.key])->key;
        lines[*loc.key] = std::string(stored) + "=" + value;
        return;
    }
    std::string line = key + "=" + value;
    if (!loc.section) {
        lines.push_back("[" + section + "]");
        lines.push_back(line);
        return;
    }
    // After the section's last non-blank line, before the blank lines that
    // separate it from the next section.
    size_t at = loc.sectionEnd;
    while (at > *loc.section + 1 && trimBlanks(lines[at - 1]).empty()) --at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Closes a descriptor on every path out.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

constexpr std::string_view kTempMark = ".tmp";
bool gSyncWrites = true;

// A temporary file of ours for the INI file named name: name, ".tmp", the
// writer's process id, "_" and a counter.
bool isTempOf(const std::string& entry, const std::string& name) {
    if (!entry.starts_with(name + std::string(kTempMark))) return false;
    const std::string_view rest = std::string_view(entry).substr(name.size() + kTempMark.size());
    const std::size_t sep = rest.find('_');
    if (sep == 0 || sep == std::string_view::npos || sep + 1 == rest.size()) return false;
    return rest.find_first_not_of("0123456789_") == std::string_view::npos &&
           rest.find('_', sep + 1) == std::string_view::npos;
}

// Runs only while this process holds the folder's lock, so no other writer is
// between its open and its rename: every temporary file of this INI file is
// what a killed writer left behind.
void removeLeftTemps(const fs::path& path) {
    const std::string name = path.filename().string();
    std::vector<std::string> entries;
    if (!sys::folderNames(path.parent_path().string(), entries)) return;
    for (const std::string& entry : entries) {
        if (!isTempOf(entry, name)) continue;
        std::error_code ec;
        fs::remove(path.parent_path() / entry, ec);
    }
}

// Replaces path by content through a temporary file in the same folder, so a
// reader sees either the old file or the new one. The new file reaches the
// disk before the rename and the folder after it, so that a power cut leaves
// one of the two files whole, never an empty or partial one.
bool replaceFile(const fs::path& path, const std::string& content, int folderFd) {
    static std::atomic<unsigned> counter{0};
    fs::path temp = path;
    temp += std::string(kTempMark) + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);  // keep its mode
    bool ok = writeAll(fd, content);
    ok = ok && (!gSyncWrites || ::fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return !gSyncWrites || ::fsync(folderFd) == 0;
}

std::atomic<int> gLockWaitMs{kDefaultLockWaitMs};

// Folders (device, inode) whose writer lock another program kept past a whole
// wait: a write of the program's many (a window's places on every close) waits
// for it once, not each in turn, until the lock is seen free again.
struct HeldFolders {
    std::mutex mutex;
    std::set<std::pair<dev_t, ino_t>> ids;
};
HeldFolders& heldFolders() {
    static auto* held = new HeldFolders;  // outlives every static that writes a file
    return *held;
}

// Takes the folder's writer lock. Another writer is waited for as long as it
// writes (each of its writes replaces a file of the folder, which changes the
// folder's stamp), with short naps so that a lock held for a moment is taken
// soon after it goes. One that holds the lock and writes nothing for the wait
// (a backup tool, a copy of a program that hangs) would freeze this one for
// good: false then.
bool lockFolder(int folderFd) {
    using Clock = std::chrono::steady_clock;
    struct ::stat st {};
    if (::fstat(folderFd, &st) != 0) return false;
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    HeldFolders& held = heldFolders();
    const auto setHeld = [&](bool on) {
        std::lock_guard lock(held.mutex);
        if (on) {
            held.ids.insert(id);
        } else {
            held.ids.erase(id);
        }
    };
    bool waitedOutBefore = false;
    {
        std::lock_guard lock(held.mutex);
        waitedOutBefore = held.ids.contains(id);
    }
    const auto wait = std::chrono::milliseconds(waitedOutBefore ? 0 : gLockWaitMs.load());
    const auto folderStamp = [folderFd] {
        struct ::stat now {};
        return ::fstat(folderFd, &now) == 0 ? sys::stampOf(now) : sys::FileStamp{};
    };
    sys::FileStamp seen = sys::stampOf(st);
    Clock::time_point until = Clock::now() + wait;
    for (int naps = 0;; ++naps) {
        if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0) {
            if (waitedOutBefore) setHeld(false);
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        const Clock::time_point now = Clock::now();
        if (const sys::FileStamp stamp = folderStamp(); stamp != seen) {
            seen = stamp;
            until = now + std::chrono::milliseconds(gLockWaitMs.load());
        }
        if (now >= until) {
            setHeld(true);
            return false;
        }
        const auto nap = std::min<Clock::duration>(
            {std::chrono::milliseconds(std::min(naps + 1, 10)), until - now});
        std::this_thread::sleep_for(nap);
    }
}

// The ledger program and the utility program write the same files: the read,
// the change and the rename happen under an exclusive lock, so that neither
// loses the other's keys. The lock is on the folder, which stays the same
// object while the file itself is replaced by every write (and may not exist
// yet); readers need none, as they see the old file or the new one.
bool writeKeys(std::string_view section, std::span<const KeyValue> keys, std::string_view file) {
    if (keys.empty()) return true;
    const auto setAll = [&](std::vector<std::string>& lines) {
        for (const KeyValue& kv : keys)
            setValue(lines, singleLine(section), singleLine(kv.key), singleLine(kv.value));
    };
    // Windows write back on every load and close the options they have just
    // read: a file that one look shows already holding these bytes is left
    // alone, without waiting for the folder's writers.
    bool asWritten = false;
    if (const auto lines = linesOf(file, &asWritten); lines && asWritten) {
        Lines after = *lines;
        setAll(after);
        if (after == *lines) return true;
    }
    fs::path path = resolvePath(file);
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    Fd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.fd < 0) return false;
    if (!lockFolder(folderFd.fd)) return false;
    removeLeftTemps(path);
    std::error_code ec;
    std::vector<std::string> lines;
    std::optional<std::string> content;
    if (fs::exists(path, ec)) {
        auto file = readFileBytes(path);
        if (!file) return false;  // never replace a file that could not be read
        content = std::move(file->bytes);
        lines = splitLines(*content);
    } else if (ec) {
        return false;
    }
    setAll(lines);
    const std::string out = joinedAsWritten(lines);
    // Windows save their places and options on every close, mostly unchanged:
    // a file that already holds these bytes is not rewritten, which would wait
    // for the disk twice.
    if (content == out) return true;
    const bool written = replaceFile(path, out, folderFd.fd);  // the lock goes with the descriptor
    // Whatever the outcome, the file may have changed: its next read reads it.
    forgetParsed(path);
    // A write through any spelling of any file: the looks read anew.
    for (Look* look = tLook; look != nullptr; look = look->outer) look->lines.reset();
    return written;
}

bool writeStr(std::string_view section, std::string_view key, std::string_view value,
              std::string_view file) {
    const KeyValue one{key, value};
    return writeKeys(section, {&one, 1}, file);
}

std::string gWinIniPath;
std::string gLastRefused;

bool noteRefusal(bool written, std::string_view file) {
    gLastRefused = written ? std::string() : std::string(file);
    return written;
}

}  // namespace

std::string ReadIniStr(std::string_view section, std::string_view key, std::string_view def,
                       std::int32_t size, std::string_view file) {
    return readStr(section, key, def, size, file);
}

std::int16_t ReadIniInt(std::string_view section, std::string_view key, std::int32_t def,
                        std::string_view file) {
    constexpr std::int64_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int16_t>::max();
    auto value = lookUp(section, key, file);
    if (!value) return static_cast<std::int16_t>(std::clamp<std::int64_t>(def, lo, hi));
    std::string_view v = trimBlanks(*value);
    bool negative = !v.empty() && v.front() == '-';
    if (negative) v.remove_prefix(1);
    std::int64_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') break;
        n = std::min<std::int64_t>(n * 10 + (c - '0'), hi + 1);
    }
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(negative ? -n : n, lo, hi));
}

bool WriteIniStr(std::string_view section, std::string_view key, std::string_view value,
                 std::string_view file) {
    return noteRefusal(writeStr(section, key, value, file), file);
}

bool WriteIniKeys(std::string_view section, std::span<const KeyValue> keys, std::string_view file) {
    return noteRefusal(writeKeys(section, keys, file), file);
}

bool WriteIniKeys(std::string_view section,
                  const std::vector<std::pair<std::string, std::string>>& keys,
                  std::string_view file) {
    std::vector<KeyValue> views;
    views.reserve(keys.size());
    for (const auto& [key, value] : keys) views.push_back({key, value});
    return WriteIniKeys(section, views, file);
}

std::string LastRefusedWrite() {
    return gLastRefused;
}

std::string ReadWinIniStr(std::string_view section, std::string_view key, std::string_view def,
                          std::int32_t size) {
    return readStr(section, key, def, size, winIniPath());
}

bool WriteWinIniStr(std::string_view section, std::string_view key, std::string_view value) {
    const std::string file = winIniPath();
    return noteRefusal(writeStr(section, key, value, file), file);
}

void setWinIniPath(std::string path) {
    gWinIniPath = std::move(path);
}

std::string winIniPath() {
    if (!gWinIniPath.empty()) return gWinIniPath;
    const char* root = std::getenv("LEDGRIX_ROOT");
    if (!root || !*root) root = std::getenv("HOME");
    std::string folder = root && *root ? root : ".";
    if (folder.back() != '/') folder += '/';
    return folder + "WIN.INI";
}

void setLockWaitMs(int ms) {
    gLockWaitMs = ms;
}

void setSyncWrites(bool on) {
    gSyncWrites = on;
}

std::uint64_t filesRead() {
    return gFilesRead;
}

OneLook::OneLook(std::string_view file) {
    tLook = new Look{std::string(file), nullptr, tLook};
}

OneLook::~OneLook() {
    Look* look = tLook;
    tLook = look->outer;
    delete look;
}

}  // namespace ini
