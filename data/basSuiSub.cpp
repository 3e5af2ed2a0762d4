/*
 * Reads, stores and deletes the companions of ledger lines through one shared block, gSuiSubBlk,
 * which holds the record buffer, the key and the file position. Each of these paths looks a
 * companion up by date and sequence number, and that lookup makes the found record the current one
 * for the update or delete after it. No other operation on the block may therefore come between
 * the two. Results travel in gBtrStat, where a missing companion is an ordinary outcome.
 */
#include "data/basSuiSub.h"

#include "data/RecBytes.h"

namespace data {

BtrFileBlock<SuiSubRec> gSuiSubBlk;
std::function<std::string(int16_t)> gPackNameOf;

namespace {

constexpr int16_t kKeyDateSeq = 1;

void registerSuiSub() {
    // The static's initializer runs once, so only the first open registers the file.
    static const bool registered = [] {
        RegisterFile(kFileSuiSub, gSuiSubBlk, OpenSuiSub, CloseSuiSub);
        return true;
    }();
    (void)registered;
}

void setDateSeqKey(int32_t date, int16_t seqNo) {
    gSuiSubBlk.KeyNo = kKeyDateSeq;
    gSuiSubBlk.KeyBuf.clear();
    putI32(gSuiSubBlk.KeyBuf.data(), 0, date);
    putI16(gSuiSubBlk.KeyBuf.data(), 4, seqNo);
}

// Positions on the companion of (date, seqNo); true when it is on file.
bool readEqDateSeq(int32_t date, int16_t seqNo) {
    OpenSuiSub();
    setDateSeqKey(date, seqNo);
    gSuiSubBlk.DataLen = suisub_rec::kLength;
    BtrReadKeyed(kFileSuiSub, gSuiSubBlk, btr::kOpGetEqual, gSuiSubBlk.Rec.data(),
                 gSuiSubBlk.DataLen, {4, 9}, "ReadEQ  SuiSub");
    return gBtrStat == 0;
}

bool needsCompanion(const SuitouLine& line, const SuitouSubLine& sub) {
    // A package count or done mark alone does not call for a record.
    return line.rowState != kRowDeleted && line.code1 != 0 &&
           (sub.packCode != 0 || sub.useByDate != 0);
}

}  // namespace

void OpenSuiSub() {
    registerSuiSub();
    BtrOpenFile(kFileSuiSub, gSuiSubBlk, gKakeiboPath, NendoDatName("suisub", gNendo),
                suisub_rec::kLength, "Open　SuiSub");
}

void CloseSuiSub() {
    BtrCloseFile(kFileSuiSub, gSuiSubBlk, gSuiSubBlk.Rec.data(), "Close　SuiSub");
}

void ReadEntrySuiSub(const std::vector<SuitouLine>& lines, std::vector<SuitouSubLine>& subLines,
                     int16_t count) {
    subLines.assign(static_cast<std::size_t>(count) + 1, SuitouSubLine{});
    for (int16_t i = 1; i <= count && i < static_cast<int16_t>(lines.size()); ++i) {
        const SuitouLine& line = lines[static_cast<std::size_t>(i)];
        if (!readEqDateSeq(line.date, line.seqNo)) continue;
        SuitouSubLine& sub = subLines[static_cast<std::size_t>(i)];
        SuiSubRecToSubLine(gSuiSubBlk.Rec, sub);
        if (sub.packCode != 0 && gPackNameOf) sub.packName = gPackNameOf(sub.packCode);
    }
    gBtrStat = 0;
}

void WriteEntrySuiSub(const std::vector<SuitouLine>& lines,
                      const std::vector<SuitouSubLine>& subLines, int16_t count) {
    gBtrStat = 0;
    for (int16_t i = 1; i <= count; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (n >= lines.size() || n >= subLines.size()) break;
        const SuitouLine& line = lines[n];
        if (!needsCompanion(line, subLines[n])) continue;
        const bool onFile = readEqDateSeq(line.date, line.seqNo);
        // Starting from the stored record keeps the bytes that SubLineToSuiSubRec does not set,
        // those after the done flag; a new record has zeros there.
        SuiSubRec rec = onFile ? gSuiSubBlk.Rec : SuiSubRec{};
        SubLineToSuiSubRec(line.date, line.seqNo, subLines[n], rec);
        gSuiSubBlk.Rec = rec;
        gSuiSubBlk.DataLen = suisub_rec::kLength;
        if (onFile) {
            BtrUpdate(gSuiSubBlk, gSuiSubBlk.Rec.data(), gSuiSubBlk.DataLen, "Update  SuiSub");
        } else {
            gSuiSubBlk.KeyNo = kKeyDateSeq;
            BtrInsert(kFileSuiSub, gSuiSubBlk, gSuiSubBlk.Rec.data(), gSuiSubBlk.DataLen,
                      "Write  SuiSub");
        }
        if (gBtrStat != 0) return;
    }
}

void DeleteEntrySuiSub(int32_t date, int16_t seqNo) {
    if (!readEqDateSeq(date, seqNo)) {
        // Nothing to delete counts as success, so the lookup's not-found status must not reach the
        // caller.
        gBtrStat = 0;
        return;
    }
    SuiSubRec buf{};
    uint32_t len = suisub_rec::kLength;
    BtrDelete(gSuiSubBlk, buf.data(), len, "Delete  SuiSub");
}

}  // namespace data
