#include "environment/DiaryBook.h"

#include <algorithm>
#include <map>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basSuitouFile.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"

namespace environment {

namespace {

constexpr int16_t kDust1DateKey = 0;
constexpr int16_t kDust2DateCodeKey = 2;

void findDust1(int32_t date) {
    gDust1Key.clear();
    data::putI32(gDust1Key.data(), 0, date);
    gDust1Key.setStoredKeyNumber(kDust1DateKey);
    ReadEqDust1();
}

void startDust2(int32_t date, int16_t code) {
    gDust2Key.clear();
    data::putI32(gDust2Key.data(), 0, date);
    data::putI16(gDust2Key.data(), 4, code);
    gDust2Key.setStoredKeyNumber(kDust2DateCodeKey);
}

void findDust2(int32_t date, int16_t code) {
    startDust2(date, code);
    ReadEqDust2();
}

// The rows of each packaging code shown; code 0 has none.
using RowsOfCodes = std::map<int16_t, std::vector<std::size_t>>;
RowsOfCodes rowsOfCodes(const std::vector<int16_t>& codes) {
    RowsOfCodes rows;
    for (std::size_t r = 0; r < codes.size(); ++r)
        if (codes[r] != 0) rows[codes[r]].push_back(r);
    return rows;
}

bool ok() {
    return data::gBtrStat == btr::kOk;
}

// The write, update or delete a record needs, from whether it was found and
// whether it is empty now.
bool store(bool found, bool empty, data::WriteResult (*write)(), data::WriteResult (*update)(),
           data::WriteResult (*remove)()) {
    if (found && empty) return !remove().failed();
    if (found) return !update().failed();
    return empty || !write().failed();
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
    // The day's records of every kind from one walk: a get-equal per kind
    // would take the file's lock once per kind.
    const RowsOfCodes rowsOf = rowsOfCodes(codes);
    std::vector<bool> seen(codes.size(), false);
    if (!rowsOf.empty()) {
        startDust2(date, rowsOf.begin()->first);
        for (ReadGeDust2(); ok() && gDust2Date == date; ReadNxtDust2()) {
            const auto found = rowsOf.find(gDust2PackCode);
            if (found == rowsOf.end()) continue;
            for (std::size_t r : found->second) {
                if (seen[r]) continue;
                seen[r] = true;
                day.kinds[r] = {gDust2Recycle, gDust2Discard};
            }
        }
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
    // The row of each code shown, indexed by code from the lowest shown: the
    // walks look one up for every record of the year, and a hashed lookup
    // was a tenth of their time. A code shown twice counts in its last row.
    int16_t lowest = 0;
    int16_t highest = 0;
    for (const int16_t code : codes) {
        if (code == 0) continue;
        if (lowest == 0 || code < lowest) lowest = code;
        if (highest == 0 || code > highest) highest = code;
    }
    constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
    std::vector<std::size_t> rowOfCode(lowest == 0 ? 0 : highest - lowest + 1, kNoRow);
    for (std::size_t r = 0; r < codes.size(); ++r)
        if (codes[r] != 0) rowOfCode[static_cast<std::size_t>(codes[r] - lowest)] = r;
    // A code below the lowest wraps to far beyond the table: one comparison
    // a record.
    const auto rowOf = [&](int16_t code) {
        const auto at = static_cast<std::size_t>(static_cast<int32_t>(code) - lowest);
        return at < rowOfCode.size() ? rowOfCode[at] : kNoRow;
    };
    // The saturating add is a call into another unit; a sum that stays in
    // range, nearly every one, is made here.
    const auto add = [](int32_t& sum, int32_t n) {
        int32_t plain = 0;
        sum = __builtin_add_overflow(sum, n, &plain) ? rt::satAdd32(sum, n) : plain;
    };

    // The sums take every record of the year's range whatever its order, and
    // the files hold one year: a walk of the records as the files store them
    // reads each once, where a walk of the date key looked each record up
    // from the key's index, three quarters of an opening of the diary.
    data::WalkStoredSuiSub([&](const uint8_t* rec) {
        namespace sub = data::suisub_rec;
        const int32_t date = data::getI32(rec, sub::kDate);
        if (date < from || date > to) return true;
        const std::size_t row = rowOf(data::getI16(rec, sub::kPackCode));
        if (row != kNoRow) add(purchases[row], data::getI32(rec, sub::kContainers));
        return true;
    });
    if (!rowOfCode.empty()) {
        namespace d = dust2_rec;
        WalkStoredDust2([&](const uint8_t* rec) {
            const int32_t date = data::getI32(rec, d::kDate);
            if (date < from || date > to) return true;
            const std::size_t row = rowOf(data::getI16(rec, d::kPackCode));
            if (row == kNoRow) return true;
            add(disposed[row], data::getI32(rec, d::kRecycle));
            add(disposed[row], data::getI32(rec, d::kDiscard));
            return true;
        });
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
