// Reading and storing the salary-slip set-up of "Kyuyo.dat".
#include "postings/KyuyoSetBook.h"

#include <algorithm>

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/records/RecordManager.h"

namespace postings {

namespace {

// All three kinds live in one file with the kind at byte 0 and the name code at byte 2. After that
// they differ: kind 0 has the payment account at 4, kind 2 the slip kind at 4 and 20 bytes of text
// from 6, and kind 1 packs a one-byte item type at 4, which puts its later numbers on odd offsets.
constexpr int16_t kNameKind = 0;
constexpr int16_t kRowKind = 1;
constexpr int16_t kSubNameKind = 2;
constexpr int16_t kKindKey = 0;
constexpr int16_t kPairKey = 1;  // record kind and name code
constexpr int kTextLen = 20;

int16_t kindOf(const data::KyuyoBuf& r) {
    return data::getI16(r.data(), 0);
}
int16_t nameCodeOf(const data::KyuyoBuf& r) {
    return data::getI16(r.data(), 2);
}

// The buffer is cleared first so that nothing of an earlier, longer key stays behind. The name
// code goes in for the pair key alone.
void setKey(int16_t keyNo, int16_t kind, int16_t nameCode) {
    auto& blk = data::gKyuyoBlk;
    blk.KeyNo = keyNo;
    blk.KeyBuf.clear();
    data::putI16(blk.KeyBuf.data(), 0, kind);
    if (keyNo == kPairKey) data::putI16(blk.KeyBuf.data(), 2, nameCode);
}

// The first record of (kind, name code); true while it is one.
bool firstOf(int16_t kind, int16_t nameCode, data::KyuyoBuf& r) {
    // The read takes the first key equal to or above the wanted one, so it can land on a
    // neighbour. With no record for (2, 7) it may return (2, 8), hence the check of both parts
    // after the status.
    setKey(kPairKey, kind, nameCode);
    r = {};
    data::ReadGeKyuyo(r);
    return data::gBtrStat == btr::kOk && kindOf(r) == kind && nameCodeOf(r) == nameCode;
}
// Goes on from the file's current position, so no other read of this file may come between two
// steps of a walk. Records of one pair are adjacent in key order, and the first foreign one ends
// the walk.
bool nextOf(int16_t kind, int16_t nameCode, data::KyuyoBuf& r) {
    data::ReadNxtKyuyo(r);
    return data::gBtrStat == btr::kOk && kindOf(r) == kind && nameCodeOf(r) == nameCode;
}

std::string textAt(const data::KyuyoBuf& r, int offset) {
    return data::getTextRaw(r.data(), offset, kTextLen);
}

}  // namespace

// Codes outside 0 to 4 are pulled to the nearest end: 7 gives "その５", -1 gives "その１".
std::string KyuyoSubDefaultName(int16_t subCode) {
    static const char* const kDigits[] = {"１", "２", "３", "４", "５"};
    return std::string("その") + kDigits[std::clamp<int16_t>(subCode, 0, 4)];
}

std::optional<int16_t> ReadKyuyoPayKouza(int16_t nameCode) {
    data::KyuyoBuf r{};
    if (!firstOf(kNameKind, nameCode, r)) return std::nullopt;
    return data::getI16(r.data(), 4);
}

std::array<std::string, kKyuyoSubKinds> ReadKyuyoSubNames(int16_t nameCode) {
    std::array<std::string, kKyuyoSubKinds> names;
    data::KyuyoBuf r{};
    for (bool on = firstOf(kSubNameKind, nameCode, r); on; on = nextOf(kSubNameKind, nameCode, r)) {
        const int16_t code = data::getI16(r.data(), 4);
        const std::string name = rt::Trim(textAt(r, 6));
        // The range test comes before the index is used. The first non-blank name of a code wins
        // over later duplicates, and a blank one leaves the slot for the default below.
        if (code >= 0 && code < kKyuyoSubKinds && names[code].empty())
            names[static_cast<std::size_t>(code)] = name;
    }
    for (int16_t c = 0; c < kKyuyoSubKinds; ++c)
        if (names[static_cast<std::size_t>(c)].empty())
            names[static_cast<std::size_t>(c)] = KyuyoSubDefaultName(c);
    return names;
}

bool StoreKyuyoSubName(int16_t nameCode, int16_t subCode, const std::string& name) {
    data::KyuyoBuf r{};
    bool found = false;
    // Stops on the match without stepping on, so that both r and the file position are still on
    // the record to update.
    for (bool on = firstOf(kSubNameKind, nameCode, r); on && !found;) {
        found = data::getI16(r.data(), 4) == subCode;
        if (!found) on = nextOf(kSubNameKind, nameCode, r);
    }
    if (!found) {
        r = {};
        data::putI16(r.data(), 0, kSubNameKind);
        data::putI16(r.data(), 2, nameCode);
        data::putI16(r.data(), 4, subCode);
    }
    // On an update the rest of the record stays as read; just the text bytes are replaced.
    rt::StrToBytes(name, rt::Field(r.data() + 6, kTextLen), kTextLen);
    return !(found ? data::UpdateKyuyo(r) : data::WriteKyuyo(r)).failed();
}

void KyuyoSetBook::ClearKoumoku() {
    // Element 0 is a placeholder, so an entry's index equals its running number and the count is
    // the list's size less one.
    for (auto& list : mItems) list.assign(1, KyuyoSetItem{});
    mKoumokuCnt = {};
}

// The item type must be 0 to 2, as it is used as an index unchecked. On an untouched book the
// placeholder is added first, so the first new row lands at 1 and the count returned is also 1.
int16_t KyuyoSetBook::AddKoumoku(int16_t itemType) {
    auto& list = mItems[static_cast<std::size_t>(itemType)];
    if (list.empty()) list.emplace_back();
    KyuyoSetItem item;
    item.itemType = itemType;
    list.push_back(item);
    return ++mKoumokuCnt[static_cast<std::size_t>(itemType)];
}

void KyuyoSetBook::SubKoumokuRead(int16_t nameCode, int16_t subCode) {
    ClearKoumoku();
    data::KyuyoBuf r{};
    for (bool on = firstOf(kRowKind, nameCode, r); on; on = nextOf(kRowKind, nameCode, r)) {
        // The key holds the kind and earner but not the slip kind, so the rows of all the earner's
        // slip kinds pass through here.
        if (data::getI16(r.data(), 15) != subCode) continue;
        const int16_t type = r[4];
        // The type byte picks the list and the counter, so a value outside 0 to 2 must be dropped
        // before either is touched.
        if (type < 0 || type >= kKyuyoItemTypes) continue;
        KyuyoSetItem item;
        item.itemType = type;
        item.code1 = data::getI16(r.data(), 9);
        item.code2 = data::getI16(r.data(), 7);
        item.code3 = data::getI16(r.data(), 5);
        item.itemNo = data::getI16(r.data(), 13);
        if (type == 2) item.kouzaCode = data::getI16(r.data(), 11);
        mItems[static_cast<std::size_t>(type)].push_back(item);
        ++mKoumokuCnt[static_cast<std::size_t>(type)];
    }
    // The names after the walk: the account look-up moves another file.
    for (auto& list : mItems) {
        for (std::size_t i = 1; i < list.size(); ++i) {
            KyuyoSetItem& item = list[i];
            if (item.itemType == 2) {
                data::FncGetKouzaName(1, item.kouzaCode, item.name);
            } else {
                data::FncGetHimokuName(4, item.itemType, item.code1, item.code2, item.code3,
                                       item.name);
            }
        }
    }
}

KyuyoSetBook::SaveResult KyuyoSetBook::StoreKyuyoSet(int16_t nameCode, int16_t subCode,
                                                     int16_t payKouza) {
    // storeRows writes new numbers into the entries. Putting this copy back after a failure keeps
    // rows from carrying numbers that were rolled back.
    const auto before = mItems;
    mFailureReported = false;
    const data::ErrorBoxWatch boxes;
    bool ok = btr::beginTransaction() == btr::kOk;
    bool noName = false;
    if (ok) {
        data::KyuyoBuf r{};
        setKey(kPairKey, kNameKind, nameCode);
        data::ReadEqKyuyo(r);
        // Any status but kOk ends as NoName, before a row has been touched.
        if (data::gBtrStat != btr::kOk) {
            noName = true;
            ok = false;
        } else {
            data::putI16(r.data(), 4, payKouza);
            // The name record is updated while it is still the one last read; the walks in
            // storeRows move the position away.
            ok = !data::UpdateKyuyo(r).failed() && storeRows(nameCode, subCode);
        }
    }
    // A failed commit does not return here but falls into the same rollback as a failed write.
    if (ok && btr::endTransaction() == btr::kOk) return SaveResult::Saved;
    mFailureReported = boxes.told();
    // Asked first because the transaction may not have begun.
    if (btr::inTransaction()) btr::abortTransaction();
    mItems = before;
    return noName ? SaveResult::NoName : SaveResult::Failed;
}

// Replaces the rows by deleting the stored ones and inserting the lists. A false return can leave
// this half done, so it must run inside the caller's transaction.
bool KyuyoSetBook::storeRows(int16_t nameCode, int16_t subCode) {
    data::KyuyoBuf r{};
    int16_t highest = 0;
    // The highest number is taken before the deletion. With 3 and 5 stored, a new row gets 6 even
    // when row 5 is being removed.
    for (bool on = firstOf(kRowKind, nameCode, r); on; on = nextOf(kRowKind, nameCode, r))
        if (data::getI16(r.data(), 15) == subCode)
            highest = std::max(highest, data::getI16(r.data(), 13));
    for (bool on = firstOf(kRowKind, nameCode, r); on;) {
        if (data::getI16(r.data(), 15) == subCode) {
            if (data::DeleteKyuyo().failed()) return false;
        }
        // Steps on after a deletion too, from the place the deleted record held.
        on = nextOf(kRowKind, nameCode, r);
    }
    auto next = static_cast<int16_t>(highest + 1);
    for (int16_t type = 0; type < kKyuyoItemTypes; ++type) {
        auto& list = mItems[static_cast<std::size_t>(type)];
        for (std::size_t i = 1; i < list.size(); ++i) {
            KyuyoSetItem& item = list[i];
            // The stored rows are gone by now, so skipping an entry is what removes it from the
            // file. A row without a first code is dropped as well and uses up no number.
            if (item.deleted != 0 || item.code1 == 0) continue;
            if (item.itemNo == 0) item.itemNo = next++;
            r = {};
            data::putI16(r.data(), 0, kRowKind);
            data::putI16(r.data(), 2, nameCode);
            r[4] = static_cast<uint8_t>(type);
            // The offsets must match those in SubKoumokuRead: codes 3, 2 and 1 at 5, 7 and 9.
            data::putI16(r.data(), 5, item.code3);
            data::putI16(r.data(), 7, item.code2);
            data::putI16(r.data(), 9, item.code1);
            data::putI16(r.data(), 11, type == 2 ? item.kouzaCode : int16_t{0});
            data::putI16(r.data(), 13, item.itemNo);
            data::putI16(r.data(), 15, subCode);
            if (data::WriteKyuyo(r).failed()) return false;
        }
    }
    return true;
}

}  // namespace postings
