#pragma once
// A folder that takes no new file while it lives: the immutable mark stops
// even the superuser, for whom a folder's mode bits stop nothing.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

class SealedFolder {
  public:
    explicit SealedFolder(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) != 0) return;
        int sealed = flags_ | FS_IMMUTABLE_FL;
        sealed_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &sealed) == 0;
        if (!sealed_ && ::geteuid() != 0) {
            mode_ = std::filesystem::status(path).permissions();
            std::filesystem::permissions(
                path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            path_ = path;
            sealed_ = true;
        }
    }
    ~SealedFolder() { open(); }
    SealedFolder(const SealedFolder&) = delete;
    SealedFolder& operator=(const SealedFolder&) = delete;
    // False where nothing here can keep a folder from taking files.
    bool sealed() const { return sealed_; }
    void open() {
        if (!path_.empty())
            std::filesystem::permissions(path_, mode_);
        else if (sealed_)
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
        path_.clear();
        sealed_ = false;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    int flags_ = 0;
    bool sealed_ = false;
    std::string path_;
    std::filesystem::perms mode_{};
};

}  // namespace testsupport
