#pragma once
// File definitions as handed to the create operation, and the byte images
// that make SQLite's BLOB order equal to the key order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace btr {

struct KeySegment {
    uint16_t offset = 0;  // 0-based position in the record
    uint16_t length = 0;
    bool integer = false;  // signed little-endian integer, else unsigned bytes
};

struct KeyDef {
    std::vector<KeySegment> segments;
    bool duplicates = false;
    bool modifiable = false;
    uint16_t length = 0;  // sum of the segment lengths: the key value's size
};

struct FileSpec {
    uint16_t recordLength = 0;  // for variable-length files, the fixed part
    bool variable = false;
    std::vector<KeyDef> keys;
};

// Key flag bits of a segment definition.
enum KeyFlag : uint16_t {
    kKeyDuplicates = 0x0001,
    kKeyModifiable = 0x0002,
    kKeyBinary = 0x0004,
    kKeySegmented = 0x0010,
    kKeyExtendedType = 0x0100,
};

// Reads a create specification (16-byte header, 16 bytes per segment).
// Returns kOk or the status that refuses it.
int16_t parseFileSpec(const uint8_t* data, uint32_t dataLen, FileSpec& out);

// The key value of a record: its segments laid end to end. Bytes past the
// stored record read as zero.
std::string keyValueOf(const KeyDef& key, const uint8_t* record, std::size_t recordLen);
// The same written to out, which holds key.length bytes.
void keyValueInto(const KeyDef& key, const uint8_t* record, std::size_t recordLen, uint8_t* out);

// A key value as runs of bytes copied from a record, made once per file:
// segments that lie side by side in the record are one run. A record of at
// least reach bytes holds every byte of the key; a shorter one is read as
// keyValueInto reads it.
struct KeyPlan {
    struct Run {
        uint16_t from = 0;  // in the record
        uint16_t to = 0;    // in the key value
        uint16_t length = 0;
    };
    std::vector<Run> runs;
    std::size_t reach = 0;
};
KeyPlan planKeyValue(const KeyDef& key);

// n bytes that do not overlap, up to 64 of them without a call: a key value
// or a record of most files.
[[gnu::always_inline]] inline void copyShort(uint8_t* to, const uint8_t* from, std::size_t n) {
    struct Block16 {
        uint8_t bytes[16];
    };
    auto copy16 = [](uint8_t* t, const uint8_t* f) {
        Block16 b;
        std::memcpy(&b, f, 16);
        std::memcpy(t, &b, 16);
    };
    if (n > 64) {
        std::memcpy(to, from, n);
    } else if (n > 32) {
        // The tail first: the record's head, where the fields read at once
        // lie, is then each in one store, and reading it waits for none.
        copy16(to + n - 32, from + n - 32);
        copy16(to + n - 16, from + n - 16);
        copy16(to, from);
        copy16(to + 16, from + 16);
    } else if (n > 16) {
        copy16(to + n - 16, from + n - 16);
        copy16(to, from);
    } else if (n >= 8) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n >= 2) {
        uint16_t head, tail;
        std::memcpy(&head, from, 2);
        std::memcpy(&tail, from + n - 2, 2);
        std::memcpy(to, &head, 2);
        std::memcpy(to + n - 2, &tail, 2);
    } else if (n == 1) {
        *to = *from;
    }
}

// keyValueInto by the key's plan.
[[gnu::always_inline]] inline void keyValueByPlan(const KeyDef& key, const KeyPlan& plan,
                                                  const uint8_t* record, std::size_t recordLen,
                                                  uint8_t* out) {
    if (recordLen < plan.reach) {
        keyValueInto(key, record, recordLen, out);
        return;
    }
    for (const KeyPlan::Run& run : plan.runs)
        copyShort(out + run.to, record + run.from, run.length);
}

// The order-preserving image of a key value: integer segments become
// big-endian with the sign bit flipped, byte segments stay as they are.
std::string keyImageOf(const KeyDef& key, const uint8_t* value);

// The image of a record's key value, made straight from the record (the two
// steps above in one, without the value between them).
void recordImageOf(const KeyDef& key, const uint8_t* record, std::size_t recordLen,
                   std::string& image);
// The same written to out, which holds key.length bytes.
void recordImageInto(const KeyDef& key, const uint8_t* record, std::size_t recordLen, uint8_t* out);

// A duplicate sequence appended to an image so that the two order as one
// value: its length in a byte, then its bytes from the highest. A sequence
// is never negative. kAboveSequences sorts above every appended sequence.
void appendSequence(std::string& image, int64_t seq);
// The same written to out, which holds kMostSequenceBytes; answers how many.
inline constexpr std::size_t kMostSequenceBytes = 9;
std::size_t sequenceInto(uint8_t* out, int64_t seq);
inline constexpr char kAboveSequences = '\xFF';

// A key's segments as a few bytes (offset, length and kind of each), and
// back: what the file's indexes pass to the SQL function that makes a
// record's image, so that the function needs nothing of the file it indexes.
std::string segmentsBlob(const KeyDef& key);
bool segmentsOfBlob(const uint8_t* blob, std::size_t blobLen, KeyDef& key);

// The name of that SQL function (see KeyFunction.h).
inline constexpr const char* kKeyFunctionName = "btr_key";

// The version of the images and segments above as a file's indexes hold
// them, kept in the file's header (its user_version). SQLite takes an index
// on an expression for corrupt once the function answers otherwise than when
// the index was built: any change to what they make takes a new number, and
// a file of another number (or of none: one restored from a dump) has its
// indexes rebuilt before they are used.
inline constexpr int kKeyEncoding = 1;

}  // namespace btr
