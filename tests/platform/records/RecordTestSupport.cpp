/*
 * Builds the raw byte buffers the record calls take, drives those calls through a block, and
 * damages, times or isolates files for tests. A block carries its position, key buffer and last
 * read data from one call to the next, so a file must be opened before it is read or written.
 * Statuses come back to the caller unjudged, while the page damage and the wait report trouble as
 * test failures.
 */
#include "RecordTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace btrtest {

// The result is 16 bytes of header and 16 for each segment, numbers low byte first. Three keys,
// one of them with two segments, give 16 + 4 * 16 = 80 bytes, though the header counts 3.
std::string makeSpec(uint16_t recordLength, uint16_t fileFlags, const std::vector<Key>& keys) {
    std::string s(16, '\0');
    s[0] = static_cast<char>(recordLength & 0xFF);
    s[1] = static_cast<char>(recordLength >> 8);
    s[2] = 0;
    s[3] = 4;  // page size 1024
    s[4] = static_cast<char>(keys.size());
    s[10] = static_cast<char>(fileFlags);
    for (const Key& k : keys) {
        for (std::size_t i = 0; i < k.segs.size(); ++i) {
            const Seg& g = k.segs[i];
            uint16_t flags = (k.dup ? 1 : 0) | (k.mod ? 2 : 0);
            // Marks that the next segment belongs to the same key, so a key's last segment must go
            // without it.
            if (i + 1 < k.segs.size()) flags |= 0x10;
            if (g.integer) flags |= 0x100;
            std::string seg(16, '\0');
            seg[0] = static_cast<char>(g.pos & 0xFF);
            seg[1] = static_cast<char>(g.pos >> 8);
            seg[2] = static_cast<char>(g.len & 0xFF);
            seg[3] = static_cast<char>(g.len >> 8);
            seg[4] = static_cast<char>(flags & 0xFF);
            seg[5] = static_cast<char>(flags >> 8);
            seg[10] = g.integer ? 1 : 0;
            s += seg;
        }
    }
    return s;
}

// Low byte first: 300 in 2 bytes is 2C 01. More than 8 bytes would shift past the value's width.
std::string le(int64_t v, int bytes) {
    std::string s(static_cast<std::size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string cat(std::initializer_list<std::string> parts) {
    std::string s;
    for (const auto& p : parts) s += p;
    return s;
}

// Also cuts: a string longer than n loses its end.
std::string pad(std::string s, std::size_t n, char fill) {
    s.resize(n, fill);
    return s;
}

btr::KeyBuf keyOf(const std::string& bytes) {
    btr::KeyBuf k;
    const size_t n = std::min(bytes.size(), btr::KeyBuf::kKeyBytes);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), k.data());
    return k;
}

int16_t createFile(const std::string& path, const std::string& spec) {
    Block b;
    return b.create(path, spec);
}

// The path travels in a key buffer of its own, so the block's key stays untouched; it must fit in
// 254 bytes or it is cut.
int16_t Block::create(const std::string& path, const std::string& spec) {
    std::string specCopy = spec;
    uint32_t n = static_cast<uint32_t>(specCopy.size());
    btr::KeyBuf k = keyOf(pad(path, 254));
    return btr::BTRV(btr::kOpCreate, pos, specCopy.data(), n, k, 254, -1);
}

int16_t Block::open(const std::string& path, const std::string& owner) {
    std::string o = owner;
    // The closing null counts in the length passed.
    o.push_back('\0');
    uint32_t n = static_cast<uint32_t>(o.size());
    btr::KeyBuf k = keyOf(pad(path, 254));
    return btr::BTRV(btr::kOpOpen, pos, o.data(), n, k, 0, 0);
}

int16_t Block::close() {
    uint32_t n = 0;
    return btr::BTRV(btr::kOpClose, pos, nullptr, n, key, 0, 0);
}

int16_t Block::insert(const std::string& record, int16_t keyNo) {
    std::string r = record;
    uint32_t n = static_cast<uint32_t>(r.size());
    return btr::BTRV(btr::kOpInsert, pos, r.data(), n, key, 0, keyNo);
}

int16_t Block::update(const std::string& record, int16_t keyNo) {
    std::string r = record;
    uint32_t n = static_cast<uint32_t>(r.size());
    return btr::BTRV(btr::kOpUpdate, pos, r.data(), n, key, 0, keyNo);
}

int16_t Block::remove(int16_t keyNo) {
    uint32_t n = 0;
    return btr::BTRV(btr::kOpDelete, pos, nullptr, n, key, 0, keyNo);
}

// Without a value the key buffer stays as the last call left it; a value must fit in kKeyBytes.
// The '#' filling shows which bytes the call did not write. If a 6-byte record is read into 64
// bytes, data holds 6 and buffer all 64; after a failure data holds the whole buffer too.
int16_t Block::get(int16_t op, int16_t keyNo, const std::string* value, uint32_t bufferLen) {
    if (value != nullptr) {
        std::memset(key.data(), 0, btr::KeyBuf::kKeyBytes);
        std::memcpy(key.data(), value->data(), value->size());
    }
    std::string buf(bufferLen, '#');
    len = bufferLen;
    const int16_t st = btr::BTRV(op, pos, buf.data(), len, key, 0, keyNo);
    data = buf.substr(0, st == btr::kOk ? len : bufferLen);
    buffer = buf;
    return st;
}

std::string Block::keyValue(std::size_t n) const {
    return std::string(reinterpret_cast<const char*>(key.data()), n);
}

// Any status but kOk ends the walk, and the block's position and last read data move with it.
std::vector<std::string> Block::all(int16_t keyNo, bool backwards) {
    std::vector<std::string> out;
    int16_t st = get(backwards ? btr::kOpGetLast : btr::kOpGetFirst, keyNo);
    while (st == btr::kOk) {
        out.push_back(data);
        st = get(backwards ? btr::kOpGetPrevious : btr::kOpGetNext, keyNo);
    }
    return out;
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void damageLastPage(const std::string& path, bool keepTimes) {
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const std::string bytes = readAll(path);
    ASSERT_GE(bytes.size(), 100u);
    const std::size_t page = (std::size_t{static_cast<unsigned char>(bytes[16])} << 8) |
                             static_cast<unsigned char>(bytes[17]);
    // With two pages or more, the last one is not the page that holds the header.
    ASSERT_GE(bytes.size(), 2 * page);
    const std::string garbage(page, '\x5a');
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, garbage.data(), page, static_cast<off_t>(bytes.size() - page)),
              static_cast<ssize_t>(page));
    ::close(fd);
    // Only access and modification times can be set back; the change time still moves.
    if (keepTimes) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
}

void waitUntilSettled(const std::string& path) {
    const auto ns = [](const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; };
    for (;;) {
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // Waits until 50 ms have passed since the later of the two times; a new write meanwhile
        // starts the wait again.
        if (ns(now) - std::max(ns(st.st_mtim), ns(st.st_ctim)) > 50'000'000) return;
        const timespec nap{0, 5'000'000};
        ::nanosleep(&nap, nullptr);
    }
}

int exitOfChild(const std::function<int()>& child) {
    const pid_t pid = ::fork();
    // _exit keeps the child from running the parent's exit handlers. Only the low 8 bits of the
    // result arrive, so it must lie in 0 to 255, and failed expectations in the child do not count
    // in the parent.
    if (pid == 0) ::_exit(child());
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace btrtest
