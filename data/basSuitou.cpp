#include "data/basSuitou.h"

#include <initializer_list>
#include <utility>

#include "data/RecBytes.h"

namespace data {

namespace r = suitou_rec;
namespace s = suisub_rec;

void ClearSuitouLine(SuitouLine& line) {
    line.lineState = kLineLoaded;
    line.himokuName.assign(kHimokuNameLen, ' ');
    line.kouzaName.assign(kKouzaNameLen, ' ');
    line.unit.assign(kUnitLen, ' ');
    line.bikou.assign(kBikouLen, ' ');
    line.code1 = line.code2 = line.code3 = 0;
    line.quantity = 0;
    line.amount = 0;
    line.cashFlg = line.kouzaFlg = line.jidouFlg = line.kyuyoFlg = 0;
}

void SpareLines::keep(std::vector<SuitouLine>& lines) {
    // The larger store is kept as it stands and the other let go: a load
    // leaves a line or two unused, and moving the month's thousands of lines
    // over to them read and wrote every line a second time at each switch,
    // while the unused ones gathered from switch to switch until the store
    // grew and the lines had to be moved to a store of their size again.
    if (spare_.size() < lines.size()) spare_.swap(lines);
    lines.clear();
    lines.emplace_back();
}

SuitouLine& SpareLines::add(std::vector<SuitouLine>& lines) {
    SuitouLine& line = lines.emplace_back();
    if (spare_.empty()) return line;
    // The texts' storage alone comes along; every field reads as a new line's.
    SuitouLine& kept = spare_.back();
    for (auto [to, from] :
         {std::pair{&line.himokuName, &kept.himokuName},
          std::pair{&line.kouzaName, &kept.kouzaName}, std::pair{&line.unit, &kept.unit},
          std::pair{&line.bikou, &kept.bikou}}) {
        to->swap(*from);
        to->clear();
    }
    spare_.pop_back();
    return line;
}

void SuitouRecToLine(const SuitouRec& rec, SuitouLine& line, SuitouTexts texts) {
    SuitouRecToLine(rec.data(), line, texts);
}

void SuitouRecToLine(const uint8_t* b, SuitouLine& line, SuitouTexts texts) {
    line.kind = b[r::kKind];
    line.code1 = getI16(b, r::kCode1);
    line.code2 = getI16(b, r::kCode2);
    line.code3 = getI16(b, r::kCode3);
    line.date = getI32(b, r::kDate);
    line.seqNo = getI16(b, r::kSeqNo);
    line.kouzaCode = getI16(b, r::kKouzaCode);
    line.creditCode = getI16(b, r::kCreditCode);
    line.sourceCode = getI16(b, r::kSourceCode);
    line.cashFlg = b[r::kCashFlg];
    line.kouzaFlg = b[r::kKouzaFlg];
    line.jidouFlg = b[r::kJidouFlg];
    line.kyuyoFlg = b[r::kKyuyoFlg];
    line.revoFlg = b[r::kRevoFlg];
    line.quantity = getI32(b, r::kQuantity);
    line.amount = getI32(b, r::kAmount);
    line.zandaka = getI32(b, r::kZandaka);
    if (texts == SuitouTexts::Read) {
        getTextRawInto(b, r::kUnit, kUnitLen, line.unit);
        getTextRawInto(b, r::kBikou, kBikouLen, line.bikou);
    }
}

void SuitouLineToRec(const SuitouLine& line, SuitouRec& rec) {
    rec.fill(0);
    uint8_t* b = rec.data();
    b[r::kKind] = static_cast<uint8_t>(line.kind);
    putI16(b, r::kCode3, line.code3);
    putI16(b, r::kCode2, line.code2);
    putI16(b, r::kCode1, line.code1);
    putI32(b, r::kDate, line.date);
    putI16(b, r::kCreditCode, line.creditCode);
    putI16(b, r::kKouzaCode, line.kouzaCode);
    putI16(b, r::kSeqNo, line.seqNo);
    putI16(b, r::kSourceCode, line.sourceCode);
    putI32(b, r::kQuantity, line.quantity);
    putText(b, r::kUnit, kUnitLen, line.unit);
    putI32(b, r::kAmount, line.amount);
    b[r::kCashFlg] = static_cast<uint8_t>(line.cashFlg);
    b[r::kKouzaFlg] = static_cast<uint8_t>(line.kouzaFlg);
    b[r::kJidouFlg] = static_cast<uint8_t>(line.jidouFlg);
    b[r::kKyuyoFlg] = static_cast<uint8_t>(line.kyuyoFlg);
    b[r::kRevoFlg] = static_cast<uint8_t>(line.revoFlg);
    putText(b, r::kBikou, kBikouLen, line.bikou);
}

void SuiSubRecToSubLine(const SuiSubRec& rec, SuitouSubLine& sub) {
    const uint8_t* b = rec.data();
    sub.packCode = getI16(b, s::kPackCode);
    sub.containers = getI32(b, s::kContainers);
    sub.useByDate = getI32(b, s::kUseByDate);
    sub.doneFlg = b[s::kDoneFlg];
}

void SubLineToSuiSubRec(int32_t date, int16_t seqNo, const SuitouSubLine& sub, SuiSubRec& rec) {
    uint8_t* b = rec.data();
    putI32(b, s::kDate, date);
    putI16(b, s::kSeqNo, seqNo);
    putI16(b, s::kPackCode, sub.packCode);
    putI32(b, s::kContainers, sub.containers);
    putI32(b, s::kUseByDate, sub.useByDate);
    b[s::kDoneFlg] = sub.doneFlg;
}

}  // namespace data
