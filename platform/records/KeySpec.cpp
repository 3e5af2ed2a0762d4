/*
 * Turns a create request's bytes into key definitions, and records into keys that compare
 * correctly byte by byte. parseFileSpec checks the request and builds the KeyDefs the other
 * functions walk, segment by segment, in the order given. From a record the path runs either
 * through the raw value and then keyImageOf, or straight to the image through recordImageInto;
 * both must give the same bytes. A sequence can be appended to an image, and a key's segments can
 * be packed into a blob and read back. No state is kept between calls.
 */
#include "platform/records/KeySpec.h"

#include <algorithm>
#include <cstring>

#include "platform/records/RecordManager.h"

namespace btr {
namespace {

// Little-endian. Written out rather than taken from the base library: the
// key function's loadable extension is built from this file alone.
uint16_t readU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// kKeyBinary is let through but changes nothing here: a segment not marked integer is compared as
// plain bytes anyway.
constexpr uint16_t kAcceptedKeyFlags =
    kKeyDuplicates | kKeyModifiable | kKeyBinary | kKeySegmented | kKeyExtendedType;
constexpr uint8_t kTypeInteger = 1;
constexpr uint16_t kAcceptedFileFlags = 0x0003;  // variable length, blank truncation
constexpr std::size_t kMaxKeys = 119;

bool isIntegerLength(uint16_t n) {
    return n == 1 || n == 2 || n == 4 || n == 6 || n == 8;
}

// The flags travel with the segment because parseFileSpec still needs them to set the key's
// properties and to see whether another segment follows.
struct SegmentEntry {
    KeySegment segment;
    uint16_t flags;
};

// Reads one 16-byte entry, which the caller has checked is there. On a refusal out may be partly
// filled, so it counts only with kOk.
int16_t readSegment(const uint8_t* p, uint16_t recordLength, SegmentEntry& out) {
    const uint16_t position = readU16(p);
    const uint16_t length = readU16(p + 2);
    const uint16_t flags = readU16(p + 4);
    const uint8_t type = p[10];
    if ((flags & ~kAcceptedKeyFlags) != 0) return kBadKeyPosition;
    if (length == 0) return kBadKeyLength;
    // Positions count from 1. In a 100-byte record, position 97 with length 4 ends at byte 100 and
    // passes; length 5 would end at 101 and is refused. The sum is made in int, so it cannot wrap
    // at 16 bits.
    if (position == 0 || position + length - 1 > recordLength) return kBadKeyPosition;
    const bool extended = (flags & kKeyExtendedType) != 0;
    // The type byte is looked at only under kKeyExtendedType; without that flag the segment is
    // plain bytes, whatever the byte holds.
    if (extended && type != 0 && type != kTypeInteger) return kBadKeyPosition;
    out.segment.offset = static_cast<uint16_t>(position - 1);
    out.segment.length = length;
    out.segment.integer = extended && type == kTypeInteger;
    if (out.segment.integer && !isIntegerLength(length)) return kBadKeyLength;
    out.flags = flags;
    return kOk;
}

}  // namespace

// Builds into a local spec and moves it to out at the very end, so a refused request leaves the
// caller's out untouched.
int16_t parseFileSpec(const uint8_t* data, uint32_t dataLen, FileSpec& out) {
    if (dataLen < 16) return kDataBufferShort;
    FileSpec spec;
    spec.recordLength = readU16(data);
    const uint16_t keyCount = readU16(data + 4);
    const uint16_t fileFlags = readU16(data + 10);
    if (spec.recordLength == 0) return kBadRecordLength;
    if ((fileFlags & ~kAcceptedFileFlags) != 0) return kBadPageSize;
    spec.variable = (fileFlags & 0x0001) != 0;
    if (keyCount == 0 || keyCount > kMaxKeys) return kBadKeyCount;

    uint32_t offset = 16;
    for (uint16_t k = 0; k < keyCount; ++k) {
        KeyDef key;
        bool more = true;
        while (more) {
            if (offset + 16 > dataLen) return kDataBufferShort;
            SegmentEntry entry;
            if (int16_t st = readSegment(data + offset, spec.recordLength, entry); st != kOk)
                return st;
            offset += 16;
            // The first segment's flags decide duplicates and modifiable for the whole key; those
            // bits on later segments are ignored.
            if (key.segments.empty()) {
                key.duplicates = (entry.flags & kKeyDuplicates) != 0;
                key.modifiable = (entry.flags & kKeyModifiable) != 0;
            }
            key.segments.push_back(entry.segment);
            key.length = static_cast<uint16_t>(key.length + entry.segment.length);
            // A set kKeySegmented means the next entry continues this key. Entries flagged 0x0010,
            // 0, 0 therefore make two keys, the first of two segments.
            more = (entry.flags & kKeySegmented) != 0;
        }
        if (key.length > KeyBuf::kKeyBytes) return kBadKeyLength;
        spec.keys.push_back(std::move(key));
    }
    out = std::move(spec);
    return kOk;
}

void keyValueInto(const KeyDef& key, const uint8_t* record, std::size_t recordLen, uint8_t* out) {
    for (const auto& seg : key.segments) {
        // The offset is compared first because recordLen - seg.offset is unsigned and would wrap
        // for a segment starting past the end. With offset 10, length 4 and a 12-byte record, 2
        // bytes are copied and 2 zeroed.
        const std::size_t stored =
            seg.offset < recordLen ? std::min<std::size_t>(seg.length, recordLen - seg.offset) : 0;
        if (stored > 0) std::memcpy(out, record + seg.offset, stored);
        if (stored < seg.length) std::memset(out + stored, 0, seg.length - stored);
        out += seg.length;
    }
}

// Segments at (offset 0, length 4), (4, 2) and (10, 3) become the runs 0 to 0 for 6 bytes and 10
// to 6 for 3, with a reach of 13. Only a segment that starts where the previous run ends is
// merged, since the value keeps the segments' order. Integer segments need no special care: the
// value holds them as stored.
KeyPlan planKeyValue(const KeyDef& key) {
    KeyPlan plan;
    uint16_t to = 0;
    for (const auto& seg : key.segments) {
        KeyPlan::Run* last = plan.runs.empty() ? nullptr : &plan.runs.back();
        if (last != nullptr && last->from + last->length == seg.offset)
            last->length = static_cast<uint16_t>(last->length + seg.length);
        else
            plan.runs.push_back({seg.offset, to, seg.length});
        plan.reach = std::max<std::size_t>(plan.reach, std::size_t{seg.offset} + seg.length);
        to = static_cast<uint16_t>(to + seg.length);
    }
    return plan;
}

std::string keyValueOf(const KeyDef& key, const uint8_t* record, std::size_t recordLen) {
    std::string value(key.length, '\0');
    keyValueInto(key, record, recordLen, reinterpret_cast<uint8_t*>(value.data()));
    return value;
}

// For a two-byte integer, 1 is stored as 01 00 and becomes 80 01, while -1 is stored as FF FF and
// becomes 7F FF, which sorts below it. value must hold key.length bytes.
std::string keyImageOf(const KeyDef& key, const uint8_t* value) {
    std::string image(key.length, '\0');
    std::size_t at = 0;
    for (const auto& seg : key.segments) {
        if (seg.integer) {
            // Highest address is most significant: reverse, then flip the sign
            // so that negative numbers sort below positive ones as bytes.
            for (std::size_t i = 0; i < seg.length; ++i)
                image[at + i] = static_cast<char>(value[at + seg.length - 1 - i]);
            image[at] = static_cast<char>(static_cast<uint8_t>(image[at]) ^ 0x80);
        } else {
            for (std::size_t i = 0; i < seg.length; ++i)
                image[at + i] = static_cast<char>(value[at + i]);
        }
        at += seg.length;
    }
    return image;
}

// Must stay byte for byte equal to keyImageOf applied to keyValueOf. A segment wholly inside the
// record is read directly; one that runs past its end goes byte by byte through byteAt. A
// four-byte integer of which only 01 02 is stored lacks its high bytes, so its image is 80 00 02
// 01.
void recordImageInto(const KeyDef& key, const uint8_t* record, std::size_t recordLen,
                     uint8_t* out) {
    for (const auto& seg : key.segments) {
        const std::size_t from = seg.offset;
        const std::size_t n = seg.length;
        if (n > 0 && from + n <= recordLen) {
            const uint8_t* src = record + from;
            if (seg.integer) {
                for (std::size_t i = 0; i < n; ++i) out[i] = src[n - 1 - i];
                if (n > 0) out[0] ^= 0x80;
            } else {
                std::memcpy(out, src, n);
            }
        } else {
            // Bytes past the stored record read as zero.
            auto byteAt = [&](std::size_t at) { return at < recordLen ? record[at] : uint8_t{0}; };
            if (seg.integer) {
                for (std::size_t i = 0; i < n; ++i) out[i] = byteAt(from + n - 1 - i);
                if (n > 0) out[0] ^= 0x80;
            } else {
                for (std::size_t i = 0; i < n; ++i) out[i] = byteAt(from + i);
            }
        }
        out += n;
    }
}

void recordImageOf(const KeyDef& key, const uint8_t* record, std::size_t recordLen,
                   std::string& image) {
    // Every byte is overwritten next, so a caller can pass the same string again and reuse its
    // storage.
    image.resize(key.length);
    recordImageInto(key, record, recordLen, reinterpret_cast<uint8_t*>(image.data()));
}

// 0 is written as the single byte 00, and 300 as 02 01 2C. With the count in front, 255 (01 FF)
// sorts below 256 (02 01 00). The count is at most 8, which keeps 0xFF free as a byte above them
// all. A negative number is written as 0.
std::size_t sequenceInto(uint8_t* out, int64_t seq) {
    const uint64_t v = seq < 0 ? 0 : static_cast<uint64_t>(seq);
    std::size_t bytes = 0;
    while (bytes < 8 && (v >> (8 * bytes)) != 0) ++bytes;
    out[0] = static_cast<uint8_t>(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        out[1 + i] = static_cast<uint8_t>((v >> (8 * (bytes - 1 - i))) & 0xFF);
    return bytes + 1;
}

void appendSequence(std::string& image, int64_t seq) {
    uint8_t bytes[kMostSequenceBytes];
    const std::size_t n = sequenceInto(bytes, seq);
    image.append(reinterpret_cast<const char*>(bytes), n);
}

// Five bytes a segment, high byte first: offset 258, length 4, integer gives 01 02 00 04 01. The
// duplicates and modifiable settings are not carried.
std::string segmentsBlob(const KeyDef& key) {
    std::string blob;
    for (const auto& seg : key.segments) {
        blob += static_cast<char>(seg.offset >> 8);
        blob += static_cast<char>(seg.offset & 0xFF);
        blob += static_cast<char>(seg.length >> 8);
        blob += static_cast<char>(seg.length & 0xFF);
        blob += static_cast<char>(seg.integer ? 1 : 0);
    }
    return blob;
}

// Replaces the key's segments and length and leaves its other fields alone. An empty blob succeeds
// with no segments; after false the key may hold some of them and must not be used.
bool segmentsOfBlob(const uint8_t* blob, std::size_t blobLen, KeyDef& key) {
    constexpr std::size_t kBytes = 5;
    if (blobLen % kBytes != 0) return false;
    key.segments.clear();
    key.length = 0;
    for (std::size_t at = 0; at < blobLen; at += kBytes) {
        const uint8_t* p = blob + at;
        KeySegment seg;
        seg.offset = static_cast<uint16_t>((p[0] << 8) | p[1]);
        seg.length = static_cast<uint16_t>((p[2] << 8) | p[3]);
        if (p[4] > 1) return false;
        seg.integer = p[4] == 1;
        key.segments.push_back(seg);
        key.length = static_cast<uint16_t>(key.length + seg.length);
        if (key.length > KeyBuf::kKeyBytes) return false;
    }
    return true;
}

}  // namespace btr
