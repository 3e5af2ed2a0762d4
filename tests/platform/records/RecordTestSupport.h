#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/records/RecordManager.h"
#include "tests/support/TempFolder.h"

namespace btrtest {

// One key segment as the create operation takes it; pos counts from 1.
struct Seg {
    uint16_t pos;
    uint16_t len;
    bool integer = false;
};
struct Key {
    std::vector<Seg> segs;
    bool dup = true;
    bool mod = true;
};

std::string makeSpec(uint16_t recordLength, uint16_t fileFlags, const std::vector<Key>& keys);

// Little-endian helpers for building records.
std::string le(int64_t v, int bytes);
std::string cat(std::initializer_list<std::string> parts);
std::string pad(std::string s, std::size_t n, char fill = ' ');

// A fresh folder per test, removed afterwards; path() has no closing separator.
class TempDir {
  public:
    const std::string& path() const { return folder_.dir(); }
    std::string file(const std::string& name) const { return folder_ / name; }

  private:
    testsupport::TempFolder folder_{"btr"};
};

btr::KeyBuf keyOf(const std::string& bytes);

// One block on one file, with the data layer's usual buffers.
struct Block {
    btr::PosBlock pos;
    btr::KeyBuf key;
    std::string data;    // last record read (dataLen bytes)
    std::string buffer;  // the whole data buffer after the last get
    uint32_t len = 0;

    int16_t create(const std::string& path, const std::string& spec);
    int16_t open(const std::string& path, const std::string& owner = "wirk");
    int16_t close();
    int16_t insert(const std::string& record, int16_t keyNo = 0);
    int16_t update(const std::string& record, int16_t keyNo = 0);
    int16_t remove(int16_t keyNo = 0);
    // A get; value (when given) goes into the key buffer first.
    int16_t get(int16_t op, int16_t keyNo, const std::string* value = nullptr,
                uint32_t bufferLen = 512);
    int16_t get(int16_t op, int16_t keyNo, const std::string& value, uint32_t bufferLen = 512) {
        return get(op, keyNo, &value, bufferLen);
    }
    std::string keyValue(std::size_t n) const;
    // Every record in the order of keyNo, by first/next.
    std::vector<std::string> all(int16_t keyNo, bool backwards = false);
};

int16_t createFile(const std::string& path, const std::string& spec);

// A file's bytes as they are on disk, and bytes written over a file.
std::string readAll(const std::string& path);
void writeAll(const std::string& path, const std::string& bytes);

// A file's last page overwritten in place, the size kept; with keepTimes,
// its access and modification times set back as they were.
void damageLastPage(const std::string& path, bool keepTimes);

// Waits until the file's last change lies well over a clock tick of the file
// system behind: only then can a later change not leave its times as they are.
void waitUntilSettled(const std::string& path);

// Runs child in a process of its own and returns what it returned, or -1
// when that process did not exit by itself.
int exitOfChild(const std::function<int()>& child);

}  // namespace btrtest
