#pragma once
// Record files a job is about to replace or remove as whole files, held
// against every other program until the job's files are switched.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace btr {

// Each file's lock is taken as a write takes it: a program that goes on
// writing it is waited for as long as it writes, one that holds it past the
// busy timeout without a sign of writing is not. While the hold stands no
// other program reads or writes the files, so none is replaced under a
// writer, and what the job reads of them stays as read.
class FileHold {
  public:
    FileHold();
    ~FileHold();  // releases
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Holds every record file of ours among paths (a missing path, or a file
    // that no program can use as one, damaged or unreadable, holds nothing).
    // kOk when all are held; kBusy when another program kept one past the
    // wait: then nothing is held and failedPath() names that file. The caller must hold no
    // transaction of its own, and nothing of this process may open and close a held file until the
    // hold ends but through it (copyStaged, sameBytes).
    int16_t take(const std::vector<std::string>& paths);
    const std::string& failedPath() const { return failedPath_; }
    // Copies the file at path as sys::copyStagedFile does. A held file is
    // read through the hold's own descriptor: opening and closing it anew
    // would drop this process's lock on it (the locks belong to the process,
    // and any close of the file lets them go).
    bool copyStaged(const std::string& path, const std::string& to) const;
    // Whether the file at path holds the very bytes of the file at copy: a
    // copy made before the hold is still the file's. Read as copyStaged reads.
    bool sameBytes(const std::string& path, const std::string& copy) const;
    // The hold's own descriptor of the file at path (-1 when it is not held),
    // for a copy that must not open the file anew; the hold keeps it.
    int descriptorOf(const std::string& path) const;
    void release();

  private:
    struct Held;
    std::vector<std::unique_ptr<Held>> held_;
    std::string failedPath_;
};

}  // namespace btr
