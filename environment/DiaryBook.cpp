#include "environment/DiaryBook.h"

#include <algorithm>
#include <map>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"

namespace environment {

namespace {

constexpr int16_t kDust1DateKey = 0;
constexpr int16_t kDust2DateCodeKey = 2;
constexpr int16_t kDust2CodeDateKey = 3;
constexpr int16_t kSuiSubDateSeqKey = 1;

void findDust1(int32_t date) {
    gDust1Key.clear();
    data::putI32(gDust1Key.data(), 0, date);
    gDust1Key.setStoredKeyNumber(kDust1DateKey);
    ReadEqDust1();
}

void findDust2(int32_t date, int16_t code) {
    gDust2Key.clear();
    data::putI32(gDust2Key.data(), 0, date);
    data::putI16(gDust2Key.data(), 4, code);
    gDust2Key.setStoredKeyNumber(kDust2DateCodeKey);
    ReadEqDust2();
}

bool ok() {
    return data::gBtrStat == btr::kOk;
}

// The write, update or delete a record needs, from whether it was found and
// whether it is empty now.
bool store(bool found, bool empty, void (*write)(), void (*update)(), void (*remove)()) {
    if (found && empty) {
        remove();
    } else if (found) {
        update();
    } else if (!empty) {
        write();
    } else {
        return true;
    }
    return ok();
}

}  // namespace

DiaryDay ReadDiaryDay(int32_t date, const std::vector<int16_t>& codes) {
    DiaryDay day;
    findDust1(date);
    if (ok()) {
        day.small = gDust1Small;
        day.medium = gDust1Medium;
        day.large = gDust1Large;
        for (int i = 0; i < gDust1Count && i < kDust1MaxItems; ++i) {
            const Dust1Item& item = gDust1Items[static_cast<std::size_t>(i)];
            if (!rt::Trim(item.name).empty())
                day.items.push_back({rt::Trim(item.name), rt::Trim(item.remark)});
        }
    }
    day.kinds.resize(codes.size());
    for (std::size_t r = 0; r < codes.size(); ++r) {
        if (codes[r] == 0) continue;
        findDust2(date, codes[r]);
        if (ok()) day.kinds[r] = {gDust2Recycle, gDust2Discard};
    }
    data::gBtrStat = btr::kOk;
    return day;
}

bool WriteDiaryDay(int32_t date, const DiaryDay& day, const std::vector<int16_t>& codes) {
    const bool own = !btr::inTransaction();
    bool good = !own || btr::beginTransaction() == btr::kOk;
    if (good) {
        findDust1(date);
        const bool found = ok();
        gDust1Date = date;
        gDust1Small = day.small;
        gDust1Medium = day.medium;
        gDust1Large = day.large;
        gDust1Count = 0;
        gDust1Items = {};
        for (const DiaryItem& item : day.items) {
            if (rt::Trim(item.name).empty() || gDust1Count >= kDust1MaxItems) continue;
            gDust1Items[static_cast<std::size_t>(gDust1Count++)] = {rt::Trim(item.name),
                                                                    rt::Trim(item.remark)};
        }
        gDust1Len = static_cast<uint32_t>(kDust1FixedLen + kDust1ItemLen * gDust1Count);
        const bool empty = day.small == 0 && day.medium == 0 && day.large == 0 && gDust1Count == 0;
        good = store(found, empty, WriteDust1, UpdateDust1, DeleteDust1);
    }
    for (std::size_t r = 0; good && r < codes.size() && r < day.kinds.size(); ++r) {
        if (codes[r] == 0) continue;
        findDust2(date, codes[r]);
        const bool found = ok();
        gDust2Date = date;
        gDust2PackCode = codes[r];
        gDust2Recycle = day.kinds[r].recycled;
        gDust2Discard = day.kinds[r].discarded;
        const bool empty = gDust2Recycle == 0 && gDust2Discard == 0;
        good = store(found, empty, WriteDust2, UpdateDust2, DeleteDust2);
    }
    if (own) {
        if (good) {
            good = btr::endTransaction() == btr::kOk;
        } else if (btr::inTransaction()) {
            btr::abortTransaction();
        }
    }
    return good;
}

std::vector<int32_t> DiaryUndisposed(int32_t from, int32_t to, const std::vector<int16_t>& codes) {
    std::vector<int32_t> purchases(codes.size(), 0);
    std::vector<int32_t> disposed(codes.size(), 0);
    std::map<int16_t, std::size_t> rowOf;
    for (std::size_t r = 0; r < codes.size(); ++r)
        if (codes[r] != 0) rowOf[codes[r]] = r;

    gSuiSubKey.clear();
    data::putI32(gSuiSubKey.data(), 0, from);
    gSuiSubKey.setStoredKeyNumber(kSuiSubDateSeqKey);
    data::SuiSubRec rec{};
    for (ReadGeSuiSub(rec); ok() && data::getI32(rec.data(), data::suisub_rec::kDate) <= to;
         ReadNxtSuiSub(rec)) {
        const auto found = rowOf.find(data::getI16(rec.data(), data::suisub_rec::kPackCode));
        if (found == rowOf.end()) continue;
        int32_t& sum = purchases[found->second];
        sum = rt::satAdd32(sum, data::getI32(rec.data(), data::suisub_rec::kContainers));
    }
    for (const auto& [code, r] : rowOf) {
        gDust2Key.clear();
        data::putI16(gDust2Key.data(), 0, code);
        data::putI32(gDust2Key.data(), 2, from);
        gDust2Key.setStoredKeyNumber(kDust2CodeDateKey);
        for (ReadGeDust2(); ok() && gDust2Date <= to && gDust2PackCode == code; ReadNxtDust2()) {
            disposed[r] = rt::satAdd32(disposed[r], gDust2Recycle);
            disposed[r] = rt::satAdd32(disposed[r], gDust2Discard);
        }
    }
    data::gBtrStat = btr::kOk;
    std::vector<int32_t> undisposed(codes.size(), 0);
    for (std::size_t r = 0; r < codes.size(); ++r) {
        const int64_t left = static_cast<int64_t>(purchases[r]) - disposed[r];
        undisposed[r] =
            static_cast<int32_t>(std::clamp<int64_t>(left, -2147483647 - 1LL, 2147483647));
    }
    return undisposed;
}

std::string DiaryCountText(int32_t count) {
    return count > 0 ? std::to_string(count) : "";
}

}  // namespace environment
