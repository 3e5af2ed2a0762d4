#include "data/basSuitouFile.h"

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"

namespace data {

namespace {

constexpr int16_t kSuiSubDateSeqKey = 1;
constexpr int16_t kPackTypeCodeKey = 4;
constexpr int16_t kPackKindType = 0;

// Key value (date, sequence number) on key 1; the key number lives in the
// buffer's last word.
void setSuiSubKey(int32_t date, int16_t seqNo) {
    btr::KeyBuf& key = environment::gSuiSubKey;
    key.clear();
    putI32(key.data(), 0, date);
    putI16(key.data(), 4, seqNo);
    key.setStoredKeyNumber(kSuiSubDateSeqKey);
}

// The packaging kind's name, "" when the kind is unknown or has a blank name.
std::string packNameOf(int16_t packCode) {
    btr::KeyBuf& key = environment::gPackKey;
    key.clear();
    putI16(key.data(), 0, kPackKindType);
    putI16(key.data(), 2, packCode);
    key.setStoredKeyNumber(kPackTypeCodeKey);
    environment::ReadEqPack();
    if (gBtrStat != btr::kOk) return {};
    return rt::Trim(environment::gPackName).empty() ? std::string() : environment::gPackName;
}

bool needsCompanion(const SuitouLine& line, const SuitouSubLine& sub) {
    return line.rowState != kRowDeleted && line.code1 != 0 &&
           (sub.packCode != 0 || sub.useByDate != 0);
}

}  // namespace

void WriteSuitou(SuitouLine& line) {
    SuitouLineToRec(line, gSuitouBlk.Rec);
    WriteSuitouRec();
}

void ReadEntrySuiSub(const std::vector<SuitouLine>& lines, std::vector<SuitouSubLine>& subLines,
                     int16_t count) {
    subLines.assign(static_cast<size_t>(count < 0 ? 0 : count) + 1, SuitouSubLine{});
    for (int16_t i = 1; i <= count && static_cast<size_t>(i) < lines.size(); ++i) {
        const SuitouLine& line = lines[static_cast<size_t>(i)];
        setSuiSubKey(line.date, line.seqNo);
        SuiSubRec rec{};
        environment::ReadEqSuiSub(rec);
        if (gBtrStat != btr::kOk) continue;
        SuitouSubLine& sub = subLines[static_cast<size_t>(i)];
        SuiSubRecToSubLine(rec, sub);
        sub.packName = packNameOf(sub.packCode);
    }
}

void WriteEntrySuiSub(const std::vector<SuitouLine>& lines,
                      const std::vector<SuitouSubLine>& subLines, int16_t count) {
    for (int16_t i = 1; i <= count; ++i) {
        const auto n = static_cast<size_t>(i);
        if (n >= lines.size() || n >= subLines.size()) break;
        const SuitouLine& line = lines[n];
        if (!needsCompanion(line, subLines[n])) continue;
        setSuiSubKey(line.date, line.seqNo);
        // A new record starts from zeros; an existing one keeps the bytes
        // after the done flag as it was read.
        SuiSubRec rec{};
        environment::ReadEqSuiSub(rec);
        const bool onFile = gBtrStat == btr::kOk;
        SubLineToSuiSubRec(line.date, line.seqNo, subLines[n], rec);
        if (onFile) {
            environment::UpdateSuiSub(rec);
        } else {
            environment::WriteSuiSub(rec);
        }
        // The failed status stays for a caller that saves in one transaction.
        if (gBtrStat != btr::kOk) return;
    }
}

void DeleteEntrySuiSub(int32_t date, int16_t seqNo) {
    setSuiSubKey(date, seqNo);
    SuiSubRec rec{};
    environment::ReadEqSuiSub(rec);
    if (gBtrStat == btr::kOk) environment::DeleteSuiSub();
}

}  // namespace data
