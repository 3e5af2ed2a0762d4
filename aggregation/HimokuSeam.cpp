/*
 * Reads category records from the open ledger's folder through Btrieve, with a handle that lives
 * for one walk. WalkCategories opens the file, positions by key, unpacks each record for the
 * visitor and closes the file again. FncGetHimokuName is such a walk stopped after one record,
 * which counts only if it matches exactly. No state is kept between calls, so each lookup costs
 * its own open and close.
 */
#include "aggregation/HimokuSeam.h"

#include <array>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "platform/base/Bytes.h"
#include "platform/records/Btrieve.h"
#include "shell/basString.h"

namespace aggregation::seam {
namespace {

constexpr uint32_t kHimokuRecLen = 68;
constexpr int16_t kIdentityKey = 4;

// Opens the open ledger's category file on pos; false when it is missing or
// cannot be read, which the engine treats as a file without categories.
bool openReadOnly(btr::PosBlock& pos) {
    btr::KeyBuf path;
    std::string name = "Himoku.dat";
    std::string folder = data::gKakeiboPath;
    shell::SetBtrFileName(name, folder, rt::Field(path.data(), btr::KeyBuf::kKeyBytes));
    uint8_t owner[6] = {'w', 'i', 'r', 'k', 0, 0};
    uint32_t len = 5;
    return btr::BTRV(btr::kOpOpen, pos, owner, len, path, 0, 0) == btr::kOk;
}

void closeReadOnly(btr::PosBlock& pos) {
    btr::KeyBuf key;
    std::array<uint8_t, kHimokuRecLen> buf{};
    uint32_t len = 0;
    btr::BTRV(btr::kOpClose, pos, buf.data(), len, key, 0, 0);
}

// The first eight bytes have the same layout as the key FncGetHimokuName builds: kind, level, then
// the codes from third to first.
CategoryRec unpack(const uint8_t* b) {
    CategoryRec r;
    r.kind = b[0];
    r.level = b[1];
    r.code3 = data::getI16(b, 2);
    r.code2 = data::getI16(b, 4);
    r.code1 = data::getI16(b, 6);
    r.name = data::getTextRaw(b, 8, 20);
    r.order = data::getI16(b, 39);
    return r;
}

}  // namespace

void WalkCategories(int16_t keyNo, const uint8_t* key, std::size_t keyLen,
                    const std::function<bool(const CategoryRec&)>& visit) {
    // The handle belongs to this call alone; after a failed open there is nothing to close.
    btr::PosBlock pos;
    if (!openReadOnly(pos)) return;
    btr::KeyBuf kb;
    kb.set(key, keyLen);
    std::array<uint8_t, kHimokuRecLen> buf{};
    uint32_t len = kHimokuRecLen;
    int16_t st = btr::BTRV(btr::kOpGetGreaterOrEqual, pos, buf.data(), len, kb, 0, keyNo);
    while (st == btr::kOk && visit(unpack(buf.data()))) {
        // BTRV takes len by reference and may change it to the length returned, so the full buffer
        // size is set again before each read.
        len = kHimokuRecLen;
        st = btr::BTRV(btr::kOpGetNext, pos, buf.data(), len, kb, 0, keyNo);
    }
    closeReadOnly(pos);
}

bool FncGetHimokuName(int16_t kind, int16_t code1, int16_t code2, int16_t code3,
                      std::string& name) {
    int16_t level = 2;
    if (code3 == 0) level = 1;
    // Without a 内訳 the 費目 itself is meant, whatever the third code says.
    if (code2 == 0) {
        level = 0;
        code3 = 0;
    }
    std::array<uint8_t, 8> key{};
    key[0] = static_cast<uint8_t>(kind);
    key[1] = static_cast<uint8_t>(level);
    data::putI16(key.data(), 2, code3);
    data::putI16(key.data(), 4, code2);
    data::putI16(key.data(), 6, code1);
    bool found = false;
    // The read may land on the next higher key when the wanted one is absent, so all five fields
    // are compared. Returning false ends the walk after this first record.
    WalkCategories(kIdentityKey, key.data(), key.size(), [&](const CategoryRec& r) {
        found = r.kind == kind && r.level == level && r.code1 == code1 && r.code2 == code2 &&
                r.code3 == code3;
        if (found) name = r.name;
        return false;
    });
    if (!found) name = "******" + std::string(14, ' ');
    return found;
}

}  // namespace aggregation::seam
