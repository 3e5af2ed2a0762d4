#pragma once
// Another process that rewrites one record of a record file when told to, as
// the other program sharing the data root does. It is forked at construction,
// before the caller holds a read lock: a process forked while its parent
// holds one would believe it holds it too.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/records/RecordManager.h"

namespace testsupport {

class ForeignWriter {
  public:
    // The record whose key 0 is record's first keyBytes bytes becomes record;
    // the write waits up to busyMs for locks held elsewhere.
    ForeignWriter(const std::string& path, const std::string& record, int busyMs,
                  std::size_t keyBytes = 2) {
        if (::pipe(go_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) {
            ::close(go_[0]);
            return;
        }
        ::close(go_[1]);
        char byte = 0;
        if (::read(go_[0], &byte, 1) != 1) ::_exit(101);
        btr::setBusyTimeoutMs(busyMs);
        btr::PosBlock pos;
        btr::KeyBuf key;
        std::memset(key.data(), ' ', btr::KeyBuf::kKeyBytes);
        std::memcpy(key.data(), path.data(), path.size());
        char owner[1] = {0};
        uint32_t len = 1;
        if (btr::BTRV(btr::kOpOpen, pos, owner, len, key, 0, 0) != btr::kOk) ::_exit(102);
        std::string data = record;
        key.clear();
        key.set(record.data(), keyBytes);
        len = static_cast<uint32_t>(data.size());
        if (int16_t st = btr::BTRV(btr::kOpGetEqual, pos, data.data(), len, key, 0, 0); st != 0)
            ::_exit(st);
        data = record;
        len = static_cast<uint32_t>(data.size());
        ::_exit(btr::BTRV(btr::kOpUpdate, pos, data.data(), len, key, 0, 0));
    }
    ~ForeignWriter() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (go_[1] >= 0) ::close(go_[1]);
    }
    ForeignWriter(const ForeignWriter&) = delete;
    ForeignWriter& operator=(const ForeignWriter&) = delete;

    void go() {
        const char byte = 1;
        if (::write(go_[1], &byte, 1) != 1) status_ = 103;
    }
    // The writer's exit status (0: written, else the status that stopped it),
    // or -1 while it still runs.
    int poll() { return reap(WNOHANG); }
    int finish() { return reap(0); }

  private:
    int reap(int options) {
        if (status_ >= 0 || pid_ <= 0) return pid_ <= 0 ? 104 : status_;
        int raw = 0;
        if (::waitpid(pid_, &raw, options) != pid_) return -1;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 105;
        return status_;
    }

    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace testsupport
