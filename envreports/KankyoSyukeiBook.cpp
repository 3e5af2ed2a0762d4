// The sums behind the environmental aggregation: all of them read the files
// of the year whose files are open, so that a caller reaches the previous
// year by switching the fiscal year around the call.
#include "envreports/KankyoSyukeiBook.h"

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/basFolder.h"

namespace envreports {

namespace {

PackRow rowFromFields() {
    PackRow row;
    row.PackCode = environment::gPackCode;
    row.PackName = rt::Trim(environment::gPackName);
    row.PackTani = rt::Trim(environment::gPackTani);
    row.CO2Keisu = environment::gPackCO2;
    row.ChissoKeisu = environment::gPackNOx;
    row.HimokuCode0 = environment::gPackCode1;
    row.HimokuCode1 = environment::gPackCode2;
    row.HimokuCode2 = environment::gPackCode3;
    row.Juryo = environment::gPackWeight;
    return row;
}

// Quantities past the 32-bit range stay at its top rather than wrap.
void addSat(int32_t& cell, int32_t& total, int32_t value) {
    const int64_t c = static_cast<int64_t>(cell) + value;
    const int64_t t = static_cast<int64_t>(total) + value;
    if (c > INT32_MAX || t > INT32_MAX || c < INT32_MIN || t < INT32_MIN) {
        cell = INT32_MAX;
        total = INT32_MAX;
    } else {
        cell = static_cast<int32_t>(c);
        total = static_cast<int32_t>(t);
    }
}

}  // namespace

std::vector<PackRow> SubReadPackTbl(int16_t recordType) {
    std::vector<PackRow> rows;
    environment::OpenPack();
    btr::KeyBuf& key = environment::gPackKey;
    key.clear();
    if (recordType == environment::kPackKind || recordType == environment::kPackPurchase) {
        data::putI16(key.data(), 0, recordType);
        key.setStoredKeyNumber(2);
        for (environment::ReadEqPack(); data::gBtrStat == 0 && environment::gPackType == recordType;
             environment::ReadNxtPack())
            rows.push_back(rowFromFields());
    } else if (recordType == environment::kPackRawSetting) {
        for (int16_t code = 1; code <= 3; ++code) {
            key.clear();
            data::putI16(key.data(), 0, recordType);
            data::putI16(key.data(), 2, code);
            key.setStoredKeyNumber(4);
            environment::ReadEqPack();
            rows.push_back(data::gBtrStat == 0 ? rowFromFields() : PackRow{});
        }
    }
    data::gBtrStat = 0;
    return rows;
}

int16_t MonthCount(int16_t startDay) {
    return startDay == 1 ? 12 : 13;
}

std::vector<std::string> MonthCaptions(int16_t startMonth, int16_t count) {
    std::vector<std::string> captions;
    int m = startMonth;
    for (int i = 0; i < count; ++i) {
        captions.push_back(std::to_string(m) + "月");
        m = m == 12 ? 1 : m + 1;
    }
    return captions;
}

int32_t PeriodEnd(int16_t year, int16_t month, int16_t day) {
    return rt::DateSerial(year + 1, month, day - 1);
}

int MonthColumn(int32_t date, int32_t periodStart) {
    return (rt::Year(date) - rt::Year(periodStart)) * 12 + rt::Month(date) - rt::Month(periodStart);
}

void SubKounyuSum(std::vector<std::vector<int32_t>>& qty, int32_t from, int32_t to, int row,
                  const HimokuRef& ref, std::vector<int32_t>* amounts, int16_t monthCnt) {
    namespace r = data::suitou_rec;
    std::vector<int32_t>& line = qty[static_cast<size_t>(row)];
    int32_t qtyTotal = 0;
    int32_t amountTotal = 0;
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 3;
    blk.KeyBuf.clear();
    uint8_t* k = blk.KeyBuf.data();
    k[0] = static_cast<uint8_t>(ref.kind);
    data::putI16(k, 1, ref.code2);
    data::putI16(k, 3, ref.code1);
    data::putI16(k, 5, ref.code0);
    data::putI32(k, 7, from);
    for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) {
        const uint8_t* rec = blk.Rec.data();
        const int32_t date = data::getI32(rec, r::kDate);
        // Lines of another kind follow the expenses in key order with the
        // same codes; they are not purchases.
        if (rec[r::kKind] != ref.kind || date > to || data::getI16(rec, r::kCode1) != ref.code0 ||
            data::getI16(rec, r::kCode2) != ref.code1 || data::getI16(rec, r::kCode3) != ref.code2)
            break;
        const int col = MonthColumn(date, from) + 1;
        if (col < 1 || col > monthCnt) continue;
        addSat(line[static_cast<size_t>(col)], qtyTotal, data::getI32(rec, r::kQuantity));
        if (amounts != nullptr)
            addSat((*amounts)[static_cast<size_t>(col)], amountTotal,
                   data::getI32(rec, r::kAmount));
    }
    data::gBtrStat = 0;
    line[static_cast<size_t>(monthCnt) + 1] = qtyTotal;
}

void ReadRawGarbage(PieceTable& pieces, int32_t from, int32_t to) {
    btr::KeyBuf& key = environment::gDust1Key;
    key.clear();
    data::putI32(key.data(), 0, from);
    key.setStoredKeyNumber(0);
    for (environment::ReadGeDust1(); data::gBtrStat == 0 && environment::gDust1Date <= to;
         environment::ReadNxtDust1()) {
        const int col = MonthColumn(environment::gDust1Date, from);
        if (col < 0 || col > 12) continue;
        auto& cell = pieces[static_cast<size_t>(col)];
        cell[0] = rt::satAdd32(cell[0], environment::gDust1Large);
        cell[1] = rt::satAdd32(cell[1], environment::gDust1Medium);
        cell[2] = rt::satAdd32(cell[2], environment::gDust1Small);
    }
    data::gBtrStat = 0;
}

void ReadPackQuantities(PackTable& table, int32_t from, int32_t to, int16_t packCode,
                        int16_t mode) {
    auto put = [&](btr::KeyBuf& key) {
        key.clear();
        data::putI16(key.data(), 0, packCode);
        data::putI32(key.data(), 2, from);
        key.setStoredKeyNumber(3);
    };
    auto add = [&](int32_t date, int q, int32_t value) {
        const int col = MonthColumn(date, from);
        if (col < 0 || col > 12) return;
        int32_t& cell = table[static_cast<size_t>(col)][static_cast<size_t>(q)];
        cell = rt::satAdd32(cell, value);
    };
    if (mode == 0 || mode == 1) {
        namespace s = data::suisub_rec;
        put(environment::gSuiSubKey);
        data::SuiSubRec rec{};
        for (environment::ReadGeSuiSub(rec); data::gBtrStat == 0; environment::ReadNxtSuiSub(rec)) {
            const int32_t date = data::getI32(rec.data(), s::kDate);
            if (data::getI16(rec.data(), s::kPackCode) != packCode || date > to) break;
            add(date, 0, data::getI32(rec.data(), s::kContainers));
        }
    }
    if (mode == 0 || mode == 2) {
        put(environment::gDust2Key);
        for (environment::ReadGeDust2();
             data::gBtrStat == 0 && environment::gDust2PackCode == packCode &&
             environment::gDust2Date <= to;
             environment::ReadNxtDust2()) {
            add(environment::gDust2Date, 1, environment::gDust2Recycle);
            add(environment::gDust2Date, 2, environment::gDust2Discard);
        }
    }
    data::gBtrStat = 0;
}

std::string NumText(double value) {
    return rt::Format(value, "#,###,###,##0");
}

std::string EmissionText(double value) {
    const double rounded = shell::FncRound2(value, 3, 3);
    if (rounded == 0) return "0";
    return rt::Format(rounded, "0.00");
}

std::string Name20(const std::string& name) {
    std::string cut = rt::AnsiLeftB(name + std::string(23, ' '), 20);
    while (rt::AnsiLenB(cut) < 20) cut += ' ';
    return cut;
}

}  // namespace envreports
