/*
 * Turns keyed reads of the category file into callbacks, either straight from disk or from a copy
 * held in memory. A disk walk opens a handle, positions with one greater-or-equal get, steps on
 * with get-next and closes the handle. The snapshot fills its copy through such a walk the first
 * time a key is used, then finds its start by binary search, which works only while placeOf orders
 * records as the file's key does. The name look-up is a disk walk stopped at its first record.
 */
#include "categories/HimokuReader.h"

#include <algorithm>
#include <climits>
#include <compare>
#include <iterator>

#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Bytes.h"
#include "platform/records/RecordManager.h"
#include "shell/basString.h"

namespace categories {
namespace {

constexpr int16_t kIdentityKey = 4;
constexpr int16_t kCode2Key = 3;  // kind, level, then code2 and code1 as one integer

// A record's place in keys 3 and 4: the kind and level bytes compare as they
// are, the codes as the little-endian integer they make, code1 highest.
struct KeyPlace {
    uint8_t kind;
    uint8_t level;
    int64_t codes;
    auto operator<=>(const KeyPlace&) const = default;
};

KeyPlace placeOf(int16_t keyNo, const HimokuRec& r) {
    // The unsigned cast keeps a negative code2 from borrowing from code1, whose own sign is kept.
    // Codes 2 and 5 give 131077; a code3 of 1 under the identity key then makes 8590262273.
    int64_t codes = static_cast<int64_t>(r.code1) * 65536 + static_cast<uint16_t>(r.code2);
    if (keyNo == kIdentityKey) codes = codes * 65536 + static_cast<uint16_t>(r.code3);
    return {static_cast<uint8_t>(r.kind), static_cast<uint8_t>(r.level), codes};
}

constexpr const char* kPlaceholder = "******              ";

bool openOwnHandle(btr::PosBlock& pos) {
    btr::KeyBuf path;
    std::string name = "Himoku.dat";
    std::string folder = data::gKakeiboPath;
    shell::SetBtrFileName(name, folder, rt::Field(path.data(), btr::KeyBuf::kKeyBytes));
    uint8_t owner[6];
    std::copy(std::begin(data::gOwnerName), std::end(data::gOwnerName), owner);
    uint32_t len = 5;
    return btr::BTRV(btr::kOpOpen, pos, owner, len, path, 0, 0) == btr::kOk;
}

void closeOwnHandle(btr::PosBlock& pos) {
    btr::KeyBuf key;
    HimokuBuf buf{};
    uint32_t len = 0;
    btr::BTRV(btr::kOpClose, pos, buf.data(), len, key, 0, 0);
}

}  // namespace

void WalkHimoku(int16_t keyNo, const HimokuRec& from,
                const std::function<bool(const HimokuRec&)>& visit) {
    btr::PosBlock pos;
    if (!openOwnHandle(pos)) return;
    btr::KeyBuf key;
    BuildHimokuKey(keyNo, from, key);
    HimokuBuf buf{};
    uint32_t len = kHimokuRecLen;
    int16_t status = btr::BTRV(btr::kOpGetGreaterOrEqual, pos, buf.data(), len, key, 0, keyNo);
    HimokuRec rec;
    while (status == btr::kOk) {
        ConvHimokuRec(buf, rec, 0);
        if (!visit(rec)) break;
        // Btrieve writes the returned length back into len, so the buffer size is set again before
        // each get.
        len = kHimokuRecLen;
        status = btr::BTRV(btr::kOpGetNext, pos, buf.data(), len, key, 0, keyNo);
    }
    closeOwnHandle(pos);
}

void HimokuSnapshot::Walk(int16_t keyNo, const HimokuRec& from,
                          const std::function<bool(const HimokuRec&)>& visit) {
    if (keyNo != kCode2Key && keyNo != kIdentityKey) {
        WalkHimoku(keyNo, from, visit);
        return;
    }
    std::vector<HimokuRec>& records = keyNo == kCode2Key ? byCode2_ : byIdentity_;
    bool& read = keyNo == kCode2Key ? code2Read_ : identityRead_;
    if (!read) {
        HimokuRec lowest;
        // Codes order as signed numbers, so starting at 0 would miss records with a negative code1
        // in the starting kind and level.
        lowest.code1 = INT16_MIN;
        WalkHimoku(keyNo, lowest, [&](const HimokuRec& r) {
            records.push_back(r);
            return true;
        });
        read = true;
    }
    // Duplicates share a place, so the first at or after it is where a
    // greater-or-equal get would land.
    auto at = std::lower_bound(
        records.begin(), records.end(), placeOf(keyNo, from),
        [keyNo](const HimokuRec& r, const KeyPlace& p) { return placeOf(keyNo, r) < p; });
    while (at != records.end() && visit(*at)) ++at;
}

bool HimokuNameOf(int16_t kind, int16_t code1, int16_t code2, int16_t code3, std::string& name) {
    HimokuRec want;
    want.kind = kind;
    // Codes 3, 0, 7 give level 0 and a search for 3, 0, 0; codes 3, 2, 0 give level 1.
    want.level = code2 == 0 ? kLevelHimoku : code3 == 0 ? kLevelUchiwake : kLevelUchiwake2;
    want.code1 = code1;
    // A level's own record has zero codes below it, whatever the caller held.
    want.code2 = want.level >= kLevelUchiwake ? code2 : int16_t{0};
    want.code3 = want.level == kLevelUchiwake2 ? code3 : int16_t{0};
    bool found = false;
    // The walk lands on the next higher record when the wanted one is absent, so each field is
    // compared before the name is taken. Returning false ends the walk after that one record.
    WalkHimoku(kIdentityKey, want, [&](const HimokuRec& r) {
        found = r.kind == want.kind && r.level == want.level && r.code1 == want.code1 &&
                r.code2 == want.code2 && r.code3 == want.code3;
        if (found) name = HimokuNameRaw(r);
        return false;
    });
    if (!found) name = kPlaceholder;
    return found;
}

}  // namespace categories
