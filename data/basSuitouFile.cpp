#include "data/basSuitouFile.h"

#include <algorithm>
#include <utility>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"

namespace data {

namespace {

constexpr int16_t kSuiSubDateSeqKey = 1;
constexpr uint32_t kSuiSubLen = 42;

BtrBlockBase gSuiSubBlk;

void readSub(int16_t op, SuiSubRec& rec, std::initializer_list<int16_t> quiet,
             std::string_view label) {
    SuiSubRec buf{};
    gSuiSubBlk.KeyNo = gSuiSubKey.storedKeyNumber();
    uint32_t dataLen = kSuiSubLen;
    BtrReadKeyed(kFileSuiSub, gSuiSubBlk, op, buf.data(), dataLen, quiet, label);
    if (gBtrStat == btr::kOk) rec = buf;
}

// Key value (date, sequence number) on key 1; the key number lives in the
// buffer's last word.
void setSuiSubKey(int32_t date, int16_t seqNo) {
    btr::KeyBuf& key = gSuiSubKey;
    key.clear();
    putI32(key.data(), 0, date);
    putI16(key.data(), 4, seqNo);
    key.setStoredKeyNumber(kSuiSubDateSeqKey);
}

std::function<std::string(int16_t)>& packNames() {
    static std::function<std::string(int16_t)> nameOf;
    return nameOf;
}

std::string packNameOf(int16_t packCode) {
    return packNames() ? packNames()(packCode) : std::string();
}

bool needsCompanion(const SuitouLine& line, const SuitouSubLine& sub) {
    return line.rowState != kRowDeleted && line.code1 != 0 &&
           (sub.packCode != 0 || sub.useByDate != 0);
}

}  // namespace

btr::KeyBuf& gSuiSubKey = gSuiSubBlk.KeyBuf;

void OpenSuiSub() {
    BtrOpenFile(kFileSuiSub, gSuiSubBlk, gKakeiboPath, NendoDatName("SuiSub", gNendo), kSuiSubLen,
                "Open　出納帳サブファイル");
}
void CloseSuiSub() {
    SuiSubRec buf{};
    BtrCloseFile(kFileSuiSub, gSuiSubBlk, buf.data(), "Close　出納帳サブ");
}
void ReadEqSuiSub(SuiSubRec& rec) {
    readSub(btr::kOpGetEqual, rec, {4, 9}, "ReadEQ  出納帳サブファイル");
}
void ReadGeSuiSub(SuiSubRec& rec) {
    readSub(btr::kOpGetGreaterOrEqual, rec, {9}, "ReadGtorEQ  出納帳サブファイル");
}
void ReadNxtSuiSub(SuiSubRec& rec) {
    gSuiSubBlk.KeyNo = gSuiSubKey.storedKeyNumber();
    // A year without the file reads as an empty one.
    if (gFileState[kFileSuiSub] == kStateAbsent) {
        gBtrStat = btr::kEndOfFile;
        return;
    }
    // Straight into rec: a record read into a zeroed buffer of its own and
    // copied on at once stalled every step of a walk on the copy still in
    // flight. A record shorter than rec leaves zeros behind it, as that
    // buffer did; a step that fails writes nothing, but for a record longer
    // than rec, whose start it leaves there with the error that ends the
    // program.
    uint32_t dataLen = kSuiSubLen;
    BtrReadStep(gSuiSubBlk, btr::kOpGetNext, rec.data(), dataLen, "ReadNXT　出納帳サブファイル");
    if (gBtrStat == btr::kOk && dataLen < kSuiSubLen)
        std::fill(rec.begin() + dataLen, rec.end(), uint8_t{0});
}
void WalkNxtSuiSub(SuiSubRec& rec, btr::RecordVisitor visit, void* context) {
    gSuiSubBlk.KeyNo = gSuiSubKey.storedKeyNumber();
    if (gFileState[kFileSuiSub] == kStateAbsent) {
        gBtrStat = btr::kEndOfFile;
        return;
    }
    uint32_t dataLen = kSuiSubLen;
    gBtrStat = btr::walkNext(gSuiSubBlk.PosBlk, rec.data(), dataLen, gSuiSubBlk.KeyBuf,
                             gSuiSubBlk.KeyNo, visit, context);
    if (gBtrStat != btr::kOk && gBtrStat != btr::kEndOfFile)
        SubBtrError(gBtrStat, "ReadNXT　出納帳サブファイル");
    if (gBtrStat == btr::kOk && dataLen < kSuiSubLen)
        std::fill(rec.begin() + dataLen, rec.end(), uint8_t{0});
}

void WalkStoredSuiSub(btr::RecordVisitor visit, void* context) {
    BtrWalkStored(kFileSuiSub, gSuiSubBlk, kSuiSubLen, visit, context,
                  "ReadNXT　出納帳サブファイル");
}

WriteResult WriteSuiSub(SuiSubRec& rec) {
    gSuiSubBlk.KeyNo = gSuiSubKey.storedKeyNumber();
    uint32_t dataLen = kSuiSubLen;
    return BtrInsert(kFileSuiSub, gSuiSubBlk, rec.data(), dataLen, "Write  出納帳");
}
WriteResult UpdateSuiSub(SuiSubRec& rec) {
    gSuiSubBlk.KeyNo = gSuiSubKey.storedKeyNumber();
    uint32_t dataLen = kSuiSubLen;
    return BtrUpdate(gSuiSubBlk, rec.data(), dataLen, "Update  出納帳サブ");
}
WriteResult DeleteSuiSub() {
    SuiSubRec buf{};
    gSuiSubBlk.KeyNo = gSuiSubKey.storedKeyNumber();
    uint32_t dataLen = gSuiSubBlk.DataLen;
    return BtrDelete(gSuiSubBlk, buf.data(), dataLen, "Delete　出納帳サブ");
}

// Called once as the access layer fills its file table.
void RegisterSuiSubFile() {
    RegisterFile(kFileSuiSub, gSuiSubBlk, OpenSuiSub, CloseSuiSub);
}

void RegisterPackNames(std::function<std::string(int16_t)> nameOf) {
    packNames() = std::move(nameOf);
}

WriteResult WriteSuitou(SuitouLine& line) {
    SuitouLineToRec(line, gSuitouBlk.Rec);
    return WriteSuitouRec();
}

void ReadEntrySuiSub(const std::vector<SuitouLine>& lines, std::vector<SuitouSubLine>& subLines,
                     int32_t count) {
    subLines.assign(static_cast<size_t>(count < 0 ? 0 : count) + 1, SuitouSubLine{});
    // Most lines have no companion, and a get-equal for each would cost a
    // positioning per line: the lines in key order meet their companions in
    // one walk of the file from the first key to the last.
    struct Wanted {
        std::pair<int32_t, int16_t> key;
        int32_t index = 0;
    };
    const int32_t last = std::min<int32_t>(count, static_cast<int32_t>(lines.size()) - 1);
    if (last < 1) return;
    const auto keyOf = [&](int32_t i) {
        const SuitouLine& line = lines[static_cast<size_t>(i)];
        return std::pair<int32_t, int16_t>{line.date, line.seqNo};
    };
    SuiSubRec rec{};
    if (gFileState[kFileSuiSub] == kStateAbsent) {
        // A year without the file has no companions: the walk ends at once.
        std::pair<int32_t, int16_t> first = keyOf(1);
        for (int32_t i = 2; i <= last; ++i) first = std::min(first, keyOf(i));
        setSuiSubKey(first.first, first.second);
        ReadGeSuiSub(rec);
        return;
    }
    std::vector<Wanted> wanted;
    wanted.reserve(static_cast<size_t>(last));
    for (int32_t i = 1; i <= last; ++i) wanted.push_back({keyOf(i), i});
    // A day's lines are loaded in key order already.
    const auto byKey = [](const Wanted& a, const Wanted& b) { return a.key < b.key; };
    if (!std::is_sorted(wanted.begin(), wanted.end(), byKey))
        std::stable_sort(wanted.begin(), wanted.end(), byKey);
    setSuiSubKey(wanted.front().key.first, wanted.front().key.second);
    auto next = wanted.begin();
    for (ReadGeSuiSub(rec); gBtrStat == btr::kOk; ReadNxtSuiSub(rec)) {
        const std::pair<int32_t, int16_t> key{getI32(rec.data(), suisub_rec::kDate),
                                              getI16(rec.data(), suisub_rec::kSeqNo)};
        while (next != wanted.end() && next->key < key) ++next;
        for (; next != wanted.end() && next->key == key; ++next) {
            SuitouSubLine& sub = subLines[static_cast<size_t>(next->index)];
            SuiSubRecToSubLine(rec, sub);
            sub.packName = packNameOf(sub.packCode);
        }
        if (next == wanted.end()) break;
    }
}

WriteResult WriteEntrySuiSub(const std::vector<SuitouLine>& lines,
                             const std::vector<SuitouSubLine>& subLines, int32_t count) {
    WriteResult result;
    for (int32_t i = 1; i <= count; ++i) {
        const auto n = static_cast<size_t>(i);
        if (n >= lines.size() || n >= subLines.size()) break;
        const SuitouLine& line = lines[n];
        if (!needsCompanion(line, subLines[n])) continue;
        setSuiSubKey(line.date, line.seqNo);
        // A new record starts from zeros; an existing one keeps the bytes
        // after the done flag as it was read.
        SuiSubRec rec{};
        ReadEqSuiSub(rec);
        const bool onFile = gBtrStat == btr::kOk;
        SubLineToSuiSubRec(line.date, line.seqNo, subLines[n], rec);
        result += onFile ? UpdateSuiSub(rec) : WriteSuiSub(rec);
        if (result.failed()) return result;
    }
    return result;
}

WriteResult DeleteEntrySuiSub(int32_t date, int16_t seqNo) {
    setSuiSubKey(date, seqNo);
    SuiSubRec rec{};
    ReadEqSuiSub(rec);
    if (gBtrStat != btr::kOk) return WriteResult::Nothing();
    return DeleteSuiSub();
}

}  // namespace data
