/*
 * Copies the raw-garbage settings and purchase items between the pack records and plain vectors,
 * so that edits touch the file only on saving. Reading and writing both go through the shared
 * gPack fields: find loads a record into them, the item's values are laid over it, and the update
 * or delete then works on that record. SaveSetteItems wraps storeAll in a transaction, so a
 * failure partway can be undone as a whole.
 */
#include "environment/SetteBook.h"

#include <limits>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"

namespace environment {

namespace {

// Indexed directly by the code 1 to 3, hence the unused first entry.
constexpr const char* kDustNames[] = {"", "生ごみ(大)", "生ごみ(中)", "生ごみ(小)"};

// The key is the type in bytes 0-1 and the code in bytes 2-3. On success the whole record is left
// in the gPack fields, and callers rely on that.
bool find(int16_t type, int16_t code) {
    gPackKey.clear();
    data::putI16(gPackKey.data(), 0, type);
    data::putI16(gPackKey.data(), 2, code);
    gPackKey.setStoredKeyNumber(4);
    ReadEqPack();
    const bool found = data::gBtrStat == btr::kOk;
    data::gBtrStat = btr::kOk;
    return found;
}

// Leaves gPackCode and gPackRecycle alone: an update keeps the values find has read, while an
// insert must set both itself.
void putPurchase(const SetteItem& item) {
    gPackType = kPackPurchase;
    gPackName = rt::Trim(item.Name);
    gPackTani = rt::Trim(item.Tani);
    gPackCO2 = item.CO2;
    gPackNOx = item.NOx;
    gPackWeight = item.Weight;
    gPackCode1 = item.Code1;
    gPackCode2 = item.Code2;
    gPackCode3 = item.Code3;
}

bool storeAll(const std::vector<SetteItem>& dust, const std::vector<SetteItem>& buy) {
    for (int16_t code = 1; code <= 3 && static_cast<std::size_t>(code) < dust.size(); ++code) {
        const SetteItem& item = dust[static_cast<std::size_t>(code)];
        const bool found = find(kPackRawSetting, code);
        // A new record needs every field set, as the shared ones may still hold another record; an
        // existing one keeps its unit, recycle kind and categories.
        if (!found) {
            gPackType = kPackRawSetting;
            gPackCode = code;
            gPackTani.clear();
            gPackRecycle.clear();
            gPackCode1 = gPackCode2 = gPackCode3 = 0;
        }
        gPackName = item.Name.empty() ? kDustNames[code] : item.Name;
        gPackCO2 = item.CO2;
        gPackNOx = item.NOx;
        gPackWeight = item.Weight;
        if ((found ? UpdatePack() : WritePack()).failed()) return false;
    }
    // The last purchase record lies just before the first record of type 3.
    gPackKey.clear();
    data::putI16(gPackKey.data(), 0, 3);
    data::putI16(gPackKey.data(), 2, 0);
    gPackKey.setStoredKeyNumber(4);
    ReadLtPack();
    // With purchase codes 1 and 7 stored, last is 7 and the next new item gets 8. With none
    // stored, the read fails or lands on another type, and numbering starts at 1. It is read once
    // before the loop, so deleting 7 in the same save does not free it.
    int32_t last = data::gBtrStat == btr::kOk && gPackType == kPackPurchase ? gPackCode : 0;
    data::gBtrStat = btr::kOk;
    for (std::size_t i = 1; i < buy.size(); ++i) {
        const SetteItem& item = buy[i];
        const bool deleted = item.State == kSetteDeleted;
        if (item.Code == 0) {
            // Incomplete new items are passed over without failing the save.
            if (deleted || rt::Trim(item.Name).empty() || item.Code1 == 0) continue;
            // Past the largest code the item cannot be stored under its own.
            if (last >= std::numeric_limits<int16_t>::max()) return false;
            putPurchase(item);
            gPackCode = static_cast<int16_t>(++last);
            gPackRecycle.clear();
            if (WritePack().failed()) return false;
        } else {
            if (!find(kPackPurchase, item.Code)) continue;
            // Follows find, which would otherwise overwrite the edited values with the stored
            // ones.
            if (!deleted) putPurchase(item);
            if ((deleted ? DeletePack() : UpdatePack()).failed()) return false;
        }
    }
    return true;
}

}  // namespace

void ReadSetteItems(std::vector<SetteItem>& dust, std::vector<SetteItem>& buy) {
    dust.assign(4, SetteItem{});
    for (int16_t code = 1; code <= 3; ++code) {
        SetteItem& item = dust[static_cast<std::size_t>(code)];
        item.Name = kDustNames[code];
        if (!find(kPackRawSetting, code)) continue;
        item.Code = gPackCode;
        item.Name = rt::Trim(gPackName).empty() ? kDustNames[code] : rt::Trim(gPackName);
        item.Tani = rt::Trim(gPackTani);
        item.Weight = gPackWeight;
        item.CO2 = gPackCO2;
        item.NOx = gPackNOx;
    }
    buy.clear();
    gPackKey.clear();
    data::putI16(gPackKey.data(), 0, kPackPurchase);
    gPackKey.setStoredKeyNumber(2);
    for (ReadEqPack(); data::gBtrStat == btr::kOk && gPackType == kPackPurchase; ReadNxtPack()) {
        // The unused entry 0 is added only with the first record: two items give size 3, none
        // leaves the vector empty.
        if (buy.empty()) buy.emplace_back();
        SetteItem item;
        item.Code = gPackCode;
        item.Name = rt::Trim(gPackName);
        item.Tani = rt::Trim(gPackTani);
        item.Code1 = gPackCode1;
        item.Code2 = gPackCode2;
        item.Code3 = gPackCode3;
        item.CO2 = gPackCO2;
        item.NOx = gPackNOx;
        // Not shown, but kept: a save must not wipe it.
        item.Weight = gPackWeight;
        buy.push_back(item);
    }
    data::gBtrStat = btr::kOk;
}

bool SaveSetteItems(const std::vector<SetteItem>& dust, const std::vector<SetteItem>& buy) {
    OpenPack();
    // Inside a caller's transaction nothing is begun, ended or aborted here; on false the rollback
    // is then up to the caller.
    const bool own = !btr::inTransaction();
    bool good = !own || btr::beginTransaction() == btr::kOk;
    if (good) good = storeAll(dust, buy);
    if (own) {
        if (good) {
            good = btr::endTransaction() == btr::kOk;
        } else if (btr::inTransaction()) {
            btr::abortTransaction();
        }
    }
    data::gBtrStat = btr::kOk;
    return good;
}

}  // namespace environment
