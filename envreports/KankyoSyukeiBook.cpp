// Month columns, settings rows and purchase sums of the environmental aggregation.
#include "envreports/KankyoSyukeiBook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "data/NendoSwitch.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basSuitou.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/basFolder.h"

namespace envreports {

namespace {

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

PackRow currentPackRow() {
    PackRow r;
    r.PackCode = environment::gPackCode;
    r.PackName = rt::Trim(environment::gPackName);
    r.PackTani = rt::Trim(environment::gPackTani);
    r.CO2Keisu = environment::gPackCO2;
    r.ChissoKeisu = environment::gPackNOx;
    r.HimokuCode0 = environment::gPackCode1;
    r.HimokuCode1 = environment::gPackCode2;
    r.HimokuCode2 = environment::gPackCode3;
    r.Juryo = environment::gPackWeight;
    return r;
}

bool fits(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= kTop;
}

// Adds v to a month cell and its running total; when either leaves the
// 32-bit range both stay at the top of it.
void addSaturating(std::int32_t& cell, std::int32_t& total, std::int32_t v) {
    const std::int64_t c = static_cast<std::int64_t>(cell) + v;
    const std::int64_t t = static_cast<std::int64_t>(total) + v;
    if (fits(c) && fits(t)) {
        cell = static_cast<std::int32_t>(c);
        total = static_cast<std::int32_t>(t);
    } else {
        cell = kTop;
        total = kTop;
    }
}

// Walks a registered environment file by the key and value in its key
// buffer (get greater or equal, then next), handing each record's bytes to
// visit until it returns false or the file ends. For the sums, which take a
// few numbers of many records: the file's own readers unpack every text of
// every record into the fields, most of a garbage-diary day's reading. The
// records after the first are taken where the record manager read them; a
// file of records of one length walks with that length as its room, as a
// record shorter than the room is copied out to be handed on.
template <typename Visit>
void walkRecords(std::int16_t fileNo, std::uint32_t room, std::string_view firstLabel,
                 std::string_view nextLabel, Visit visit) {
    data::BtrBlockBase* blk = data::FileBlock(fileNo);
    if (blk == nullptr) {
        data::gBtrStat = btr::kEndOfFile;
        return;
    }
    // Room for the longest record of the environment files.
    std::array<std::uint8_t, environment::kDust1MaxLen> buf{};
    room = std::min<std::uint32_t>(room, static_cast<std::uint32_t>(buf.size()));
    blk->KeyNo = blk->KeyBuf.storedKeyNumber();
    std::uint32_t len = room;
    data::BtrReadKeyed(fileNo, *blk, btr::kOpGetGreaterOrEqual, buf.data(), len, {btr::kEndOfFile},
                       firstLabel);
    if (data::gBtrStat != btr::kOk || !visit(buf.data())) return;
    len = room;
    data::gBtrStat = btr::walkNext(
        blk->PosBlk, buf.data(), len, blk->KeyBuf, blk->KeyNo,
        [](void* v, const std::uint8_t* record, std::size_t) {
            return static_cast<bool>((*static_cast<Visit*>(v))(record));
        },
        &visit);
    if (data::gBtrStat != btr::kOk && data::gBtrStat != btr::kEndOfFile)
        data::SubBtrError(data::gBtrStat, nextLabel);
}

// The calendar months of the period, in order, are its columns: at most 13.
int periodMonths(std::int32_t from, std::int32_t to) {
    const int y1 = rt::Year(from), m1 = rt::Month(from);
    const int y2 = rt::Year(to), m2 = rt::Month(to);
    return std::min(y1 == y2 ? m2 - m1 + 1 : m2 - m1 + 13, 13);
}

}  // namespace

std::int16_t MonthCountOf(std::int16_t startDay) {
    return startDay == 1 ? 12 : 13;
}

std::vector<std::string> MonthCaptions(std::int16_t startMonth, std::int16_t count) {
    std::vector<std::string> out;
    int m = startMonth;
    for (int i = 0; i < count; ++i) {
        out.push_back(std::to_string(m) + "月");
        m = m == 12 ? 1 : m + 1;
    }
    return out;
}

void SubReadPackTbl(std::vector<PackRow>& rows, std::int16_t& count, std::int16_t type) {
    environment::OpenPack();
    count = 0;
    rows.clear();
    btr::KeyBuf& key = environment::gPackKey;
    key.clear();
    if (type == environment::kPackKind || type == environment::kPackPurchase) {
        data::putI16(key.data(), 0, type);
        key.setStoredKeyNumber(2);
        environment::ReadEqPack();
        while (data::gBtrStat == 0 && environment::gPackType == type) {
            rows.push_back(currentPackRow());
            ++count;
            environment::ReadNxtPack();
        }
    } else if (type == environment::kPackRawSetting) {
        for (std::int16_t code = 1; code <= 3; ++code) {
            key.clear();
            data::putI16(key.data(), 0, type);
            data::putI16(key.data(), 2, code);
            key.setStoredKeyNumber(4);
            environment::ReadEqPack();
            rows.push_back(data::gBtrStat == 0 ? currentPackRow() : PackRow{});
            ++count;
        }
    }
    if (data::gBtrStat == btr::kEndOfFile || data::gBtrStat == btr::kKeyNotFound)
        data::gBtrStat = 0;
}

void RefreshCoefficients(std::vector<PackRow>& rows, std::int16_t type) {
    environment::OpenPack();
    btr::KeyBuf& key = environment::gPackKey;
    auto codeOf = [&](std::size_t i) {
        return type == environment::kPackRawSetting ? static_cast<std::int16_t>(i + 1)
                                                    : rows[i].PackCode;
    };
    auto keyFor = [&](std::int16_t code) {
        key.clear();
        data::putI16(key.data(), 0, type);
        data::putI16(key.data(), 2, code);
        key.setStoredKeyNumber(4);
    };
    // The type's records from one walk, the first of each code as a get-equal
    // would find it: a get-equal per row takes the file's lock once per row.
    struct Coefficients {
        float co2, nox, weight;
    };
    std::map<std::int16_t, Coefficients> byCode;
    if (!rows.empty()) {
        std::int16_t lowest = codeOf(0);
        for (std::size_t i = 1; i < rows.size(); ++i) lowest = std::min(lowest, codeOf(i));
        keyFor(lowest);
        namespace f = environment::pack_rec;
        walkRecords(data::kFilePack, environment::kDust1MaxLen, "ReadGtorEQ  容器包装",
                    "ReadNXT　容器包装", [&](const std::uint8_t* rec) {
                        if (data::getI16(rec, f::kType) != type) return false;
                        // As the file's reader unpacks them.
                        const float weight =
                            static_cast<float>(data::getI32(rec, f::kGrams) * 0.001);
                        byCode.emplace(
                            data::getI16(rec, f::kCode),
                            Coefficients{rt::getFloatLE(rt::ConstField(rec + f::kCO2, 4)),
                                         rt::getFloatLE(rt::ConstField(rec + f::kNOx, 4)), weight});
                        return true;
                    });
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PackRow& row = rows[i];
        Coefficients c{0, 0, 0};
        if (const auto found = byCode.find(codeOf(i)); found != byCode.end()) {
            c = found->second;
        } else {
            keyFor(codeOf(i));
            environment::ReadEqPack();
            if (data::gBtrStat == 0)
                c = {environment::gPackCO2, environment::gPackNOx, environment::gPackWeight};
        }
        row.CO2Keisu = c.co2;
        row.ChissoKeisu = c.nox;
        row.Juryo = c.weight;
    }
    if (data::gBtrStat == btr::kEndOfFile || data::gBtrStat == btr::kKeyNotFound)
        data::gBtrStat = 0;
}

void SubKounyuSum(std::vector<std::vector<std::int32_t>>& qty, std::int32_t from, std::int32_t to,
                  std::int16_t row, const CategoryRef& ref, std::vector<std::int32_t>& amounts,
                  bool withAmounts, std::int16_t monthCnt) {
    const int months = periodMonths(from, to);
    const MonthIndex monthOf(from);

    std::int32_t qtyTotal = 0;
    std::int32_t amountTotal = 0;
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 3;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = static_cast<std::uint8_t>(ref.kind);
    data::putI16(blk.KeyBuf.data(), 1, ref.code2);
    data::putI16(blk.KeyBuf.data(), 3, ref.code1);
    data::putI16(blk.KeyBuf.data(), 5, ref.code0);
    data::putI32(blk.KeyBuf.data(), 7, from);
    namespace f = data::suitou_rec;
    // The lines after the first are taken where the record manager read
    // them: thirty items' walks a selection, each line only looked at.
    const auto take = [&](const std::uint8_t* rec) {
        const std::int32_t date = data::getI32(rec, f::kDate);
        // The key runs on into the account movements with the same codes, so
        // the kind ends the category as well.
        if (date > to || rec[f::kKind] != ref.kind || data::getI16(rec, f::kCode1) != ref.code0 ||
            data::getI16(rec, f::kCode2) != ref.code1 || data::getI16(rec, f::kCode3) != ref.code2)
            return false;
        const int month = monthOf(date);
        if (month < 0 || month >= months) return true;
        const auto col = static_cast<std::size_t>(month) + 1;
        if (col >= qty[static_cast<std::size_t>(row)].size()) return true;
        addSaturating(qty[static_cast<std::size_t>(row)][col], qtyTotal,
                      data::getI32(rec, f::kQuantity));
        if (withAmounts) addSaturating(amounts[col], amountTotal, data::getI32(rec, f::kAmount));
        return true;
    };
    data::ReadGeSuitou();
    if (data::gBtrStat == 0 && take(blk.Rec.data())) data::WalkNxtSuitou(take);
    if (data::gBtrStat == btr::kEndOfFile) data::gBtrStat = 0;
    qty[static_cast<std::size_t>(row)][static_cast<std::size_t>(monthCnt) + 1] = qtyTotal;
}

void SubKounyuSums(std::vector<std::vector<std::int32_t>>& qty, std::int32_t from, std::int32_t to,
                   const std::vector<CategoryRef>& refs, std::int16_t monthCnt) {
    const int months = periodMonths(from, to);
    const MonthIndex monthOf(from);
    // A category as one number, kind and codes as the category key compares
    // them, for the rows of each line's category found by a search.
    const auto categoryOf = [](std::int16_t kind, std::int16_t c0, std::int16_t c1,
                               std::int16_t c2) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(kind)) << 48 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(c0)) << 32 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(c1)) << 16 |
               static_cast<std::uint16_t>(c2);
    };
    std::vector<std::pair<std::uint64_t, std::size_t>> rows;
    rows.reserve(refs.size());
    for (std::size_t i = 0; i < refs.size(); ++i)
        rows.emplace_back(categoryOf(refs[i].kind, refs[i].code0, refs[i].code1, refs[i].code2), i);
    std::sort(rows.begin(), rows.end());
    std::vector<std::int32_t> totals(refs.size(), 0);
    namespace f = data::suitou_rec;
    // Every category of the year's lines at once, the lines taken as the file
    // stores them: a walk of the category key per item looked each of its
    // lines up from the key's index. The key's range becomes the date test.
    data::WalkStoredSuitou([&](const std::uint8_t* rec) {
        const std::int32_t date = data::getI32(rec, f::kDate);
        if (date < from || date > to) return true;
        const std::uint64_t category =
            categoryOf(rec[f::kKind], data::getI16(rec, f::kCode1), data::getI16(rec, f::kCode2),
                       data::getI16(rec, f::kCode3));
        auto at =
            std::lower_bound(rows.begin(), rows.end(), std::make_pair(category, std::size_t{0}));
        if (at == rows.end() || at->first != category) return true;
        const int month = monthOf(date);
        if (month < 0 || month >= months) return true;
        const auto col = static_cast<std::size_t>(month) + 1;
        const std::int32_t n = data::getI32(rec, f::kQuantity);
        for (; at != rows.end() && at->first == category; ++at) {
            std::vector<std::int32_t>& cells = qty[at->second];
            if (col < cells.size()) addSaturating(cells[col], totals[at->second], n);
        }
        return true;
    });
    for (std::size_t i = 0; i < refs.size(); ++i)
        qty[i][static_cast<std::size_t>(monthCnt) + 1] = totals[i];
}

namespace {

void sumYear(const PackRow& item, std::int32_t from, std::int32_t to, std::int16_t monthCnt,
             KounyuYear& out) {
    std::vector<std::vector<std::int32_t>> qty(
        2, std::vector<std::int32_t>(static_cast<std::size_t>(monthCnt) + 2, 0));
    out.amounts.assign(static_cast<std::size_t>(monthCnt) + 2, 0);
    data::OpenSuitou();
    SubKounyuSum(qty, from, to, 1, {1, item.HimokuCode0, item.HimokuCode1, item.HimokuCode2},
                 out.amounts, true, monthCnt);
    out.qty = qty[1];
}

}  // namespace

void SyukeiKounyuYears(const PackRow& item, std::int16_t y, std::int16_t m, std::int16_t d,
                       std::int16_t monthCnt, KounyuYear& thisYear, KounyuYear& previous) {
    sumYear(item, rt::DateSerial(y, m, d), rt::DateSerial(y + 1, m, d - 1), monthCnt, thisYear);
    // The year before is read from its own files; leaving the scope puts the
    // open year's files back whatever happens in between.
    data::NendoSwitch before(static_cast<std::int16_t>(data::gNendo - 1));
    sumYear(item, rt::DateSerial(y - 1, m, d), rt::DateSerial(y, m, d - 1), monthCnt, previous);
}

// ---- Months, garbage and packaging of one year, texts of the grids ----------

int32_t PeriodEnd(int16_t year, int16_t month, int16_t day) {
    return rt::DateSerial(year + 1, month, day - 1);
}

int MonthColumn(int32_t date, int32_t periodStart) {
    return (rt::Year(date) - rt::Year(periodStart)) * 12 + rt::Month(date) - rt::Month(periodStart);
}

MonthIndex::MonthIndex(int32_t periodStart) {
    const int year = rt::Year(periodStart), month = rt::Month(periodStart);
    for (std::size_t i = 0; i < starts_.size(); ++i)
        starts_[i] = rt::DateSerial(year, month + static_cast<int>(i), 1);
}

int MonthIndex::operator()(int32_t date) const {
    return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), date) -
                            starts_.begin()) -
           1;
}

void ReadRawGarbage(PieceTable& pieces, int32_t from, int32_t to) {
    const MonthIndex monthOf(from);
    namespace f = environment::dust1_rec;
    // The year's days whatever their order: the file holds one year, and a
    // walk of its date key looked each day up from the key's index.
    environment::WalkStoredDust1([&](const std::uint8_t* rec) {
        const std::int32_t date = data::getI32(rec, f::kDate);
        if (date < from || date > to) return true;
        const int col = monthOf(date);
        if (col < 0 || col > 12) return true;
        auto& cell = pieces[static_cast<size_t>(col)];
        cell[0] = rt::satAdd32(cell[0], data::getI16(rec, f::kLarge));
        cell[1] = rt::satAdd32(cell[1], data::getI16(rec, f::kMedium));
        cell[2] = rt::satAdd32(cell[2], data::getI16(rec, f::kSmall));
        return true;
    });
    data::gBtrStat = 0;
}

namespace {

constexpr std::int16_t kPackByCodeAndDate = 3;

// Walks the companion records (mode 0 or 1) and the diary's records (0 or
// 2) of one code from `from` by that code and date; add takes each record's
// date, quantity index and value.
template <typename Add>
void walkPackRecords(std::int32_t from, std::int32_t to, std::int16_t mode, std::int16_t packCode,
                     Add add) {
    const auto startWalk = [&](btr::KeyBuf& key) {
        key.clear();
        data::putI16(key.data(), 0, packCode);
        data::putI32(key.data(), 2, from);
        key.setStoredKeyNumber(kPackByCodeAndDate);
    };
    if (mode == 0 || mode == 1) {
        namespace s = data::suisub_rec;
        startWalk(environment::gSuiSubKey);
        const auto take = [&](const std::uint8_t* rec) {
            const std::int32_t date = data::getI32(rec, s::kDate);
            if (data::getI16(rec, s::kPackCode) != packCode || date > to) return false;
            add(date, 0, data::getI32(rec, s::kContainers));
            return true;
        };
        data::SuiSubRec rec{};
        environment::ReadGeSuiSub(rec);
        if (data::gBtrStat == 0 && take(rec.data())) data::WalkNxtSuiSub(rec, take);
    }
    if (mode == 0 || mode == 2) {
        startWalk(environment::gDust2Key);
        namespace d = environment::dust2_rec;
        walkRecords(data::kFileDust2, environment::kDust2Len, "ReadGtorEQ  ごみの記録２",
                    "ReadNXT　ゴミの記録２", [&](const std::uint8_t* rec) {
                        const std::int32_t date = data::getI32(rec, d::kDate);
                        if (data::getI16(rec, d::kPackCode) != packCode || date > to) return false;
                        add(date, 1, data::getI32(rec, d::kRecycle));
                        add(date, 2, data::getI32(rec, d::kDiscard));
                        return true;
                    });
    }
    data::gBtrStat = 0;
}

// The same for every code, dated from..to: the records as the files store
// them, the date key's range tested on each (see ReadAllPackQuantities).
template <typename Add>
void walkAllPackRecords(std::int32_t from, std::int32_t to, std::int16_t mode, Add add) {
    if (mode == 0 || mode == 1) {
        namespace s = data::suisub_rec;
        data::WalkStoredSuiSub([&](const std::uint8_t* rec) {
            const std::int32_t date = data::getI32(rec, s::kDate);
            if (date < from || date > to) return true;
            add(data::getI16(rec, s::kPackCode), date, 0, data::getI32(rec, s::kContainers));
            return true;
        });
    }
    if (mode == 0 || mode == 2) {
        namespace d = environment::dust2_rec;
        environment::WalkStoredDust2([&](const std::uint8_t* rec) {
            const std::int32_t date = data::getI32(rec, d::kDate);
            if (date < from || date > to) return true;
            const std::int16_t code = data::getI16(rec, d::kPackCode);
            add(code, date, 1, data::getI32(rec, d::kRecycle));
            add(code, date, 2, data::getI32(rec, d::kDiscard));
            return true;
        });
    }
    data::gBtrStat = 0;
}

void addToPackTable(PackTable& table, int col, int q, int32_t value) {
    if (col < 0 || col > 12) return;
    int32_t& cell = table[static_cast<size_t>(col)][static_cast<size_t>(q)];
    cell = rt::satAdd32(cell, value);
}

}  // namespace

void ReadPackQuantities(PackTable& table, int32_t from, int32_t to, int16_t packCode,
                        int16_t mode) {
    const MonthIndex monthOf(from);
    walkPackRecords(from, to, mode, packCode, [&](int32_t date, int q, int32_t value) {
        addToPackTable(table, monthOf(date), q, value);
    });
}

void ReadAllPackQuantities(std::map<int16_t, PackTable>& tables, int32_t from, int32_t to,
                           int16_t mode) {
    const MonthIndex monthOf(from);
    // The files hold one year and every kind's records count: each file is
    // read once as it stores its records, where a walk of the date key looked
    // each record up from the key's index. A day's records mostly follow
    // each other as they were written together: the last day's column serves
    // the next record of the same day, and the kinds' tables are found by
    // code in a list indexed by it (the map's entries stay where they are).
    constexpr int16_t kIndexedCodes = 1024;
    std::vector<PackTable*> byCode;
    bool dated = false;
    int32_t lastDate = 0;
    int lastCol = -1;
    walkAllPackRecords(from, to, mode, [&](int16_t code, int32_t date, int q, int32_t value) {
        PackTable* table = nullptr;
        if (code >= 0 && code < kIndexedCodes) {
            const auto at = static_cast<std::size_t>(code);
            if (at >= byCode.size()) byCode.resize(at + 1, nullptr);
            if (byCode[at] == nullptr) byCode[at] = &tables[code];
            table = byCode[at];
        } else {
            table = &tables[code];
        }
        if (!dated || date != lastDate) {
            lastCol = monthOf(date);
            lastDate = date;
            dated = true;
        }
        addToPackTable(*table, lastCol, q, value);
    });
}

std::string NumText(double value) {
    // A whole figure, as nearly every one is, written as the pattern writes
    // it without taking the pattern apart for each cell.
    const double magnitude = std::fabs(value);
    const double floorOf = std::floor(magnitude);
    auto write = [&](long long whole) {
        std::string out;
        if (value < 0 && whole != 0) out += '-';
        out += rt::GroupByThree(std::to_string(whole));
        return out;
    };
    if (magnitude < 1e15 && magnitude == floorOf) return write(static_cast<long long>(magnitude));
    // Below a million the pattern's fifteen digits lie within 1e-8 of the
    // figure, so a fraction farther than that from a half rounds as the
    // figure's own does.
    const double fraction = magnitude - floorOf;
    if (magnitude < 1e6 && std::fabs(fraction - 0.5) > 1e-8)
        return write(static_cast<long long>(floorOf) + (fraction > 0.5 ? 1 : 0));
    return rt::Format(value, "#,###,###,##0");
}

double RoundThousandths(double value) {
    return shell::FncRound2(value, 3, 3);
}

std::string EmissionText(double value) {
    double shown = 0;
    return EmissionText(value, shown);
}

std::string EmissionText(double value, double& shown) {
    const double rounded = RoundThousandths(value);
    if (rounded == 0) {
        shown = 0;
        return "0";
    }
    // Rounded, the figure is a whole number of thousandths, and below 10^11
    // its fifteen digits are that number's own: "0.00" rounds them half away
    // from zero at the hundredths, which whole numbers do as well.
    if (std::fabs(rounded) < 1e11) {
        const long long thousandths = std::llround(rounded * 1000);
        const unsigned long long magnitude =
            static_cast<unsigned long long>(thousandths < 0 ? -thousandths : thousandths);
        const unsigned long long hundredths = (magnitude + 5) / 10;
        std::string out;
        const bool negative = thousandths < 0 && hundredths != 0;
        if (negative) out += '-';
        out += std::to_string(hundredths / 100);
        out += '.';
        out += static_cast<char>('0' + hundredths / 10 % 10);
        out += static_cast<char>('0' + hundredths % 10);
        // What the text reads back as: the nearest double to hundredths/100.
        shown = static_cast<double>(hundredths) / 100;
        if (negative) shown = -shown;
        return out;
    }
    std::string out = rt::Format(rounded, "0.00");
    shown = rt::Val(out);
    return out;
}

std::string Name20(const std::string& name) {
    std::string cut = rt::AnsiLeftB(name + std::string(23, ' '), 20);
    while (rt::AnsiLenB(cut) < 20) cut += ' ';
    return cut;
}

}  // namespace envreports
