// The LHA writer: -lh5- (an 8 KiB sliding window, static Huffman blocks) with
// level-2 headers, so that any LHA reader can unpack what a backup saved.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <queue>
#include <system_error>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/base/Cp932.h"
#include "platform/sys/Paths.h"

namespace arc {

namespace {

constexpr int kDicBits = 13;
constexpr int kDicSize = 1 << kDicBits;
constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
constexpr int kNC = 255 + kMaxMatch + 2 - kThreshold;  // literals and lengths
constexpr int kNP = kDicBits + 1;                      // position bit counts
constexpr int kNT = 16 + 3;                            // code lengths of the length table
constexpr int kCBits = 9;
constexpr int kTBits = 5;
constexpr int kPBits = 4;
constexpr int kMaxCodeLen = 16;
// A block's symbol count is written in 16 bits.
constexpr std::size_t kBlockSymbols = 0x8000;
constexpr int kMaxChain = 96;

class BitWriter {
  public:
    void put(int bits, unsigned value) {
        for (int i = bits - 1; i >= 0; --i) {
            cur_ = static_cast<uint8_t>((cur_ << 1) | ((value >> i) & 1u));
            if (++count_ == 8) {
                out_.push_back(static_cast<char>(cur_));
                cur_ = 0;
                count_ = 0;
            }
        }
    }
    std::string finish() {
        if (count_ > 0) put(8 - count_, 0);
        return std::move(out_);
    }

  private:
    std::string out_;
    uint8_t cur_ = 0;
    int count_ = 0;
};

struct Tree {
    std::vector<uint8_t> len;
    std::vector<uint16_t> code;
    // The only symbol when fewer than two occur (then every length is 0).
    int single = -1;
};

// Huffman code lengths limited to 16 bits, then canonical codes in the order
// the readers rebuild them: shorter codes first, symbols ascending.
Tree makeTree(const std::vector<uint32_t>& freq) {
    const int n = static_cast<int>(freq.size());
    Tree t;
    t.len.assign(n, 0);
    t.code.assign(n, 0);
    std::vector<int> used;
    for (int i = 0; i < n; ++i)
        if (freq[i] != 0) used.push_back(i);
    if (used.size() < 2) {
        t.single = used.empty() ? 0 : used.front();
        return t;
    }
    // Plain Huffman depths.
    struct Node {
        uint64_t weight;
        int index;
    };
    auto cmp = [](const Node& a, const Node& b) {
        return a.weight != b.weight ? a.weight > b.weight : a.index > b.index;
    };
    std::priority_queue<Node, std::vector<Node>, decltype(cmp)> heap(cmp);
    std::vector<int> parent(2 * used.size(), -1);
    for (std::size_t k = 0; k < used.size(); ++k) heap.push({freq[used[k]], static_cast<int>(k)});
    int next = static_cast<int>(used.size());
    while (heap.size() > 1) {
        Node a = heap.top();
        heap.pop();
        Node b = heap.top();
        heap.pop();
        parent[a.index] = next;
        parent[b.index] = next;
        heap.push({a.weight + b.weight, next++});
    }
    std::vector<int> depthCount(kMaxCodeLen + 1, 0);
    for (std::size_t k = 0; k < used.size(); ++k) {
        int d = 0;
        for (int p = static_cast<int>(k); parent[p] != -1; p = parent[p]) ++d;
        ++depthCount[std::min(d, kMaxCodeLen)];
    }
    // Folding deeper leaves into 16 overfills the code space; split shallower
    // leaves until the lengths describe a complete prefix code again.
    uint32_t cum = 0;
    for (int i = 1; i <= kMaxCodeLen; ++i)
        cum += static_cast<uint32_t>(depthCount[i]) << (kMaxCodeLen - i);
    while (cum != (1u << kMaxCodeLen)) {
        --depthCount[kMaxCodeLen];
        for (int i = kMaxCodeLen - 1; i > 0; --i) {
            if (depthCount[i] != 0) {
                --depthCount[i];
                depthCount[i + 1] += 2;
                break;
            }
        }
        --cum;
    }
    // The rarest symbols take the longest codes.
    std::vector<int> order = used;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return freq[a] < freq[b]; });
    std::size_t pos = 0;
    for (int l = kMaxCodeLen; l >= 1; --l)
        for (int k = 0; k < depthCount[l]; ++k) t.len[order[pos++]] = static_cast<uint8_t>(l);
    std::array<uint32_t, kMaxCodeLen + 2> start{};
    std::array<int, kMaxCodeLen + 1> count{};
    for (int i = 0; i < n; ++i) ++count[t.len[i]];
    count[0] = 0;
    start[1] = 0;
    for (int i = 1; i <= kMaxCodeLen; ++i) start[i + 1] = (start[i] + count[i]) << 1;
    for (int i = 0; i < n; ++i)
        if (t.len[i] != 0) t.code[i] = static_cast<uint16_t>(start[t.len[i]]++);
    return t;
}

struct Symbol {
    uint16_t c;  // literal byte, or 256 + length - 3
    uint16_t p;  // distance - 1 for a match
};

int bitCount(unsigned p) {
    int c = 0;
    while (p != 0) {
        p >>= 1;
        ++c;
    }
    return c;
}

void writePtLen(BitWriter& bw, const Tree& t, int nbit, int special) {
    int n = static_cast<int>(t.len.size());
    while (n > 0 && t.len[n - 1] == 0) --n;
    bw.put(nbit, static_cast<unsigned>(n));
    int i = 0;
    while (i < n) {
        const int k = t.len[i++];
        if (k <= 6)
            bw.put(3, static_cast<unsigned>(k));
        else
            bw.put(k - 3, (1u << (k - 3)) - 2);
        if (i == special) {
            while (i < 6 && t.len[i] == 0) ++i;
            bw.put(2, static_cast<unsigned>((i - 3) & 3));
        }
    }
}

// Walks the literal/length code lengths the way they are sent: runs of
// zeros become symbols 0-2 of the small tree, a length k becomes k + 2.
template <typename Fn>
void forEachCLenSymbol(const Tree& c, Fn&& fn) {
    int n = kNC;
    while (n > 0 && c.len[n - 1] == 0) --n;
    int i = 0;
    while (i < n) {
        const int k = c.len[i++];
        if (k == 0) {
            int count = 1;
            while (i < n && c.len[i] == 0) {
                ++i;
                ++count;
            }
            if (count <= 2) {
                for (int j = 0; j < count; ++j) fn(0, 0, 0);
            } else if (count <= 18) {
                fn(1, 4, count - 3);
            } else if (count == 19) {
                fn(0, 0, 0);
                fn(1, 4, 15);
            } else {
                fn(2, kCBits, count - 20);
            }
        } else {
            fn(k + 2, 0, 0);
        }
    }
}

void sendBlock(BitWriter& bw, const std::vector<Symbol>& syms) {
    std::vector<uint32_t> cFreq(kNC, 0), pFreq(kNP, 0);
    for (const Symbol& s : syms) {
        ++cFreq[s.c];
        if (s.c >= 256) ++pFreq[bitCount(s.p)];
    }
    // Some readers refuse a literal table that holds a single code, so a
    // block of one repeated symbol gets a second, unused one.
    if (std::count_if(cFreq.begin(), cFreq.end(), [](uint32_t f) { return f != 0; }) < 2)
        cFreq[cFreq[0] != 0 ? 1 : 0] = 1;
    const Tree c = makeTree(cFreq);
    bw.put(16, static_cast<unsigned>(syms.size()));
    if (c.single < 0) {
        std::vector<uint32_t> tFreq(kNT, 0);
        forEachCLenSymbol(c, [&](int sym, int, int) { ++tFreq[sym]; });
        const Tree t = makeTree(tFreq);
        if (t.single < 0) {
            writePtLen(bw, t, kTBits, 3);
        } else {
            bw.put(kTBits, 0);
            bw.put(kTBits, static_cast<unsigned>(t.single));
        }
        int n = kNC;
        while (n > 0 && c.len[n - 1] == 0) --n;
        bw.put(kCBits, static_cast<unsigned>(n));
        forEachCLenSymbol(c, [&](int sym, int extraBits, int extra) {
            bw.put(t.len[sym], t.code[sym]);
            if (extraBits > 0) bw.put(extraBits, static_cast<unsigned>(extra));
        });
    } else {
        bw.put(kTBits, 0);
        bw.put(kTBits, 0);
        bw.put(kCBits, 0);
        bw.put(kCBits, static_cast<unsigned>(c.single));
    }
    const Tree p = makeTree(pFreq);
    if (p.single < 0) {
        writePtLen(bw, p, kPBits, -1);
    } else {
        bw.put(kPBits, 0);
        bw.put(kPBits, static_cast<unsigned>(p.single));
    }
    for (const Symbol& s : syms) {
        bw.put(c.len[s.c], c.code[s.c]);
        if (s.c >= 256) {
            const int nb = bitCount(s.p);
            bw.put(p.len[nb], p.code[nb]);
            if (nb > 1) bw.put(nb - 1, s.p & ((1u << (nb - 1)) - 1));
        }
    }
}

std::string compressLh5(const std::string& in) {
    BitWriter bw;
    const int size = static_cast<int>(in.size());
    const auto* d = reinterpret_cast<const uint8_t*>(in.data());
    constexpr int kHashSize = 1 << 15;
    std::vector<int> head(kHashSize, -1);
    std::vector<int> prev(static_cast<std::size_t>(kDicSize), -1);
    auto hashAt = [&](int i) {
        return ((d[i] << 10) ^ (d[i + 1] << 5) ^ d[i + 2]) & (kHashSize - 1);
    };
    auto insert = [&](int i) {
        if (i + 2 >= size) return;
        const int h = hashAt(i);
        prev[i & (kDicSize - 1)] = head[h];
        head[h] = i;
    };
    std::vector<Symbol> block;
    block.reserve(kBlockSymbols);
    int i = 0;
    while (i < size) {
        int bestLen = 0;
        int bestPos = 0;
        if (i + kThreshold <= size) {
            const int maxLen = std::min(kMaxMatch, size - i);
            int cand = head[hashAt(i)];
            for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
                if (i - cand > kDicSize - 1) break;
                if (d[cand + bestLen] == d[i + bestLen]) {
                    int l = 0;
                    while (l < maxLen && d[cand + l] == d[i + l]) ++l;
                    if (l > bestLen) {
                        bestLen = l;
                        bestPos = cand;
                        if (l == maxLen) break;
                    }
                }
                const int older = prev[cand & (kDicSize - 1)];
                if (older >= cand) break;  // the slot was reused by a newer position
                cand = older;
            }
        }
        if (bestLen >= kThreshold) {
            block.push_back({static_cast<uint16_t>(256 + bestLen - kThreshold),
                             static_cast<uint16_t>(i - bestPos - 1)});
            for (int k = 0; k < bestLen; ++k) insert(i + k);
            i += bestLen;
        } else {
            block.push_back({d[i], 0});
            insert(i);
            ++i;
        }
        if (block.size() == kBlockSymbols) {
            sendBlock(bw, block);
            block.clear();
        }
    }
    if (!block.empty()) sendBlock(bw, block);
    return bw.finish();
}

void put16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

std::string levelTwoHeader(const std::string& cp932Name, const std::string& method, uint32_t packed,
                           uint32_t original, uint32_t mtime, uint16_t crc) {
    std::string ext;
    // The common header carries the header's own CRC, filled in below.
    std::string common;
    common.push_back('\0');
    put16(common, 0);
    std::string nameExt;
    nameExt.push_back('\x01');
    nameExt += cp932Name;
    std::size_t total = 26 + (common.size() + 2) + (nameExt.size() + 2);
    // A header whose size has a zero low byte reads as the end mark to some
    // readers: an attribute header changes the size.
    const bool addAttr = (total & 0xFF) == 0;
    if (addAttr) total += 5;
    std::string h;
    put16(h, static_cast<unsigned>(total));
    h += method;
    put32(h, packed);
    put32(h, original);
    put32(h, mtime);
    h.push_back('\x20');
    h.push_back('\x02');
    put16(h, crc);
    h.push_back('M');
    put16(h, static_cast<unsigned>(common.size() + 2));
    const std::size_t crcAt = h.size() + 1;
    h += common;
    put16(h, static_cast<unsigned>(nameExt.size() + 2));
    h += nameExt;
    if (addAttr) {
        put16(h, 5);
        h.push_back('\x40');
        put16(h, 0x20);
    }
    put16(h, 0);
    const uint16_t hcrc = crc16(reinterpret_cast<const unsigned char*>(h.data()), h.size());
    h[crcAt] = static_cast<char>(hcrc & 0xFF);
    h[crcAt + 1] = static_cast<char>(hcrc >> 8);
    return h;
}

// A file's bytes in reads of 256 KiB: a read through a stream buffer a
// character at a time was a fifth of a backup's time.
bool readWhole(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    out.clear();
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    constexpr std::size_t kBlock = 256 * 1024;
    bool ok = true;
    for (;;) {
        const std::size_t at = out.size();
        out.resize(at + kBlock);
        const ssize_t n = ::read(fd, out.data() + at, kBlock);
        if (n < 0 && errno == EINTR) {
            out.resize(at);
            continue;
        }
        out.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n <= 0) {
            ok = n == 0;
            break;
        }
    }
    ::close(fd);
    return ok;
}

uint32_t modifiedTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_mtime < 0) return 0;
    return static_cast<uint32_t>(st.st_mtime);
}

}  // namespace

Result createLzh(std::string_view archivePath, const std::vector<Entry>& entries) {
    Result r;
    const std::string target = sys::resolvePath(archivePath);
    // The archive is a new file of this process's own beside its final name:
    // the folder may be shared, and a link planted there is never written
    // through. Each entry goes to it as soon as it is packed, so the archive
    // is never held whole in memory.
    std::string temp;
    const int fd = sys::createFileBeside(target, ".part", temp);
    bool written = fd >= 0;
    std::string data;
    for (const Entry& e : entries) {
        if (!written) break;
        const std::string src = sys::resolvePath(e.sourcePath);
        if (!readWhole(src, data)) {
            r.error = "ファイル「" + e.name + "」を読めませんでした。";
            break;
        }
        if (data.size() > 0xFFFFFFFFu) {
            r.error = "ファイル「" + e.name + "」が大きすぎます。";
            break;
        }
        const uint16_t crc =
            crc16(reinterpret_cast<const unsigned char*>(data.data()), data.size());
        const std::string packed = data.empty() ? std::string() : compressLh5(data);
        const char* method = data.empty() ? "-lh0-" : "-lh5-";
        written =
            sys::writeAll(fd, levelTwoHeader(
                                  rt::toCp932(e.name), method, static_cast<uint32_t>(packed.size()),
                                  static_cast<uint32_t>(data.size()), modifiedTime(src), crc)) &&
            sys::writeAll(fd, packed);
        r.names.push_back(e.name);
    }
    if (!r.error.empty()) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
        }
        r.names.clear();
        return r;
    }
    written = written && sys::writeAll(fd, std::string_view("\0", 1));
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (written && ::rename(temp.c_str(), target.c_str()) != 0) written = false;
    if (!written) {
        if (fd >= 0) ::unlink(temp.c_str());
        r.names.clear();
        r.error = "圧縮ファイルを書き込めませんでした。";
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace arc
