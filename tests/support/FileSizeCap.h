// A disk that fills while a file is written, within one test program.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

// While it lives, no file may grow past `bytes`: the write that would is
// refused, as on a full disk, instead of ending the test program (SIGXFSZ is
// ignored meanwhile).
class FileSizeCap {
  public:
    explicit FileSizeCap(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
        rlimit capped = old_;
        capped.rlim_cur = bytes;
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        set_ = ::setrlimit(RLIMIT_FSIZE, &capped) == 0;
        if (!set_) std::signal(SIGXFSZ, oldSignal_);
    }
    ~FileSizeCap() {
        if (!set_) return;
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

    // Whether the cap holds: a test that could not set it shows nothing.
    bool set() const { return set_; }

  private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
    bool set_ = false;
};

}  // namespace testsupport
