#pragma once
// Another program in the middle of its own write to one record file, for as
// long as the test says, and what every record file of a folder holds.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/records/RecordManager.h"

namespace testsupport {

// Holds the write lock of the file at path until release() or the end of its
// life; meanwhile the record layer waits only briefly for it. committing: the
// other program is at its commit, when even a read of the file waits.
class HeldFile {
  public:
    explicit HeldFile(const std::string& path, bool committing = false) {
        btr::setBusyTimeoutMs(30);
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            held_ = sqlite3_exec(db_, committing ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr,
                                 nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldFile() {
        release();
        btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool held() const { return held_; }
    // The other program has finished: it wrote nothing.
    void release() {
        if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        held_ = false;
        if (db_ != nullptr) sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// The same hold taken by another process, a child of the test's, as another
// program takes it: the system can say which process holds the file, and a
// box that names the holder names this one (its id, and the test program's
// name, which the child keeps).
class HeldByAnotherProcess {
  public:
    explicit HeldByAnotherProcess(const std::string& path) {
        btr::setBusyTimeoutMs(30);
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            HeldFile hold(path, true);
            char c = hold.held() ? 1 : 0;
            (void)!::write(ready_[1], &c, 1);
            (void)!::read(release_[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        held_ = child_ > 0 && ::read(ready_[0], &c, 1) == 1 && c == 1;
    }
    ~HeldByAnotherProcess() {
        release();
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]})
            if (fd >= 0) ::close(fd);
        btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    }
    HeldByAnotherProcess(const HeldByAnotherProcess&) = delete;
    HeldByAnotherProcess& operator=(const HeldByAnotherProcess&) = delete;

    bool held() const { return held_; }
    pid_t pid() const { return child_; }
    // The other program has finished, writing nothing; it is gone on return.
    void release() {
        if (child_ <= 0) return;
        char c = 0;
        (void)!::write(release_[1], &c, 1);
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = -1;
        held_ = false;
    }

  private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

// How many of files another program finds free for its write: asked from
// a child process, as a lock belongs to the process that took it (and goes
// with any close of the file there).
inline int FreeForAnotherProgram(const std::vector<std::string>& files) {
    const pid_t child = ::fork();
    if (child == 0) {
        int free = 0;
        for (const std::string& f : files) {
            const int fd = ::open(f.c_str(), O_RDWR);
            // The range SQLite's write and exclusive locks take.
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 0x40000000;
            lock.l_len = 512;
            free += fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
        }
        ::_exit(free);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every record of every record file in folder, by file name.
inline std::map<std::string, std::vector<std::string>> RecordsIn(const std::string& folder) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".dat")) continue;
        std::vector<std::string>& records = out[name];
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT data FROM btr_rec ORDER BY id", -1, &s, nullptr) ==
                SQLITE_OK) {
                while (sqlite3_step(s) == SQLITE_ROW)
                    records.emplace_back(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
    }
    return out;
}

// The file of folder whose name is name, whatever the case of its letters.
inline std::string FileNamedIn(const std::string& folder, const std::string& name) {
    const auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return t;
    };
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (lower(entry.path().filename().string()) == lower(name)) return entry.path().string();
    return folder + name;
}

}  // namespace testsupport
