/*
 * Reads a ledger's start, balance and registry files and turns them into globals, lists and
 * numbers. The routines for these files open the file, read through its shared block and close it
 * again, while FncGetDayMaxNo expects its two files to be open. A read counts as successful when
 * gBtrStat is zero, and the record is unpacked from the block before another read replaces it.
 * ReadStartInfo ends in SetStartGlobals, which sets the fiscal-year bounds and the working date.
 */
#include "data/basKakeiFile.h"

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basSuitou.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/forms/Controls.h"
#include "platform/ini/Ini.h"

namespace data {

namespace {

StartRec readStartOfNendo() {
    SetCodeKey(gStartBlk, 0, gNendo);
    ReadEqStart();
    // Without a record for gNendo the start becomes today's date. This substitute is not stored,
    // so it can differ on another day.
    if (gBtrStat == btr::kOk) return UnpackStart(gStartBlk.Rec);
    const int32_t today = rt::Today();
    return StartRec{gNendo, static_cast<int16_t>(rt::Year(today)),
                    static_cast<int16_t>(rt::Month(today)), static_cast<int16_t>(rt::Day(today))};
}

// The sequence number of the last record before (date + 1, 0) when it lies
// on date; key number and key layout are the caller's.
template <class Block>
int16_t lastSeqNoOn(Block& blk, int16_t keyNo, int32_t date, void (*readLt)(), int dateAt,
                    int seqAt) {
    blk.KeyNo = keyNo;
    blk.KeyBuf.clear();
    // Reading below (date + 1, 0) lands on the highest number of the date without knowing it. With
    // numbers 1, 2 and 3 on the date, the read finds 3.
    putI32(blk.KeyBuf.data(), 0, date + 1);
    readLt();
    // If the date has no record, the read lands on an earlier day, and the date check turns that
    // into 0.
    if (gBtrStat != btr::kOk || getI32(blk.Rec.data(), dateAt) != date) return 0;
    return getI16(blk.Rec.data(), seqAt);
}

}  // namespace

bool ReadStartInfo() {
    OpenStart();
    StartRec start;
    bool stored = true;
    if (gFileState[kFileStart] != kStateOpen) {
        // A missing start file takes the working date as the start of the
        // year and keeps it for the next opening.
        start = StartRec{gYear, gYear, gMonth, gDay};
        PackStart(start, gStartBlk.Rec);
        stored = !WriteStart().failed();
    } else {
        start = readStartOfNendo();
    }
    CloseStart();
    // This comes last because it overwrites gYear, gMonth and gDay, from which the branch for a
    // missing file builds its start.
    SetStartGlobals(start.year, start.month, start.day);
    return stored;
}

void ReadGenkinZandaka() {
    // Zero is set first so that a missing file or record does not leave the balance of a ledger
    // opened earlier.
    gStartZan = 0;
    OpenZandaka();
    if (gFileState[kFileZan] == kStateOpen) {
        gZanBlk.KeyNo = 0;
        gZanBlk.KeyBuf.clear();
        ReadEqZandaka();
        if (gBtrStat == btr::kOk) gStartZan = ZanBalance(gZanBlk.Rec);
    }
    CloseZandaka();
}

std::vector<KankyouRec> ReadKankyouList() {
    std::vector<KankyouRec> ledgers;
    OpenKankyou();
    gKankyouBlk.KeyNo = 1;
    gKankyouBlk.KeyBuf.clear();
    // The loop stops at the first status other than 0, whether end of file or an error, and the
    // ledgers read so far are returned.
    for (ReadGeKankyou(); gBtrStat == btr::kOk; ReadNxtKankyou()) {
        ledgers.push_back(UnpackKankyou(gKankyouBlk.Rec));
    }
    CloseKankyou();
    return ledgers;
}

int16_t FncNewKakeiNo() {
    OpenKankyou();
    gKankyouBlk.KeyNo = 1;
    gKankyouBlk.KeyBuf.clear();
    ReadLstKankyou();
    // Key 1 makes the last record the highest number. Gaps are not filled: ledgers 1, 2 and 5 give
    // 6.
    const int16_t next = gBtrStat == btr::kOk ? UnpackKankyou(gKankyouBlk.Rec).kakeiNo + 1 : 1;
    CloseKankyou();
    return next;
}

void SetKakeiboList(forms::ListControl& list) {
    list.clear();
    int current = 0;
    int count = 0;
    for (const KankyouRec& ledger : ReadKankyouList()) {
        list.addItem(ledger.name);
        list.setItemData(list.newIndex(), ledger.kakeiNo);
        ++count;
        if (ledger.current == 1) current = count;
    }
    // current counts from 1 and the list from 0. A marked second ledger selects index 1, and no
    // mark gives -1, no selection.
    if (count > 0) list.setListIndex(current - 1);
}

std::string FncGetNendo() {
    const std::string file = rt::Trim(gKakeiboPath) + "nendo.ini";
    const int16_t nendo = ini::ReadIniInt("年度", "年度", 0, file);
    // 0 or a text that is no number would open a fiscal year 0.
    return std::to_string(nendo > 0 ? nendo : gYear);
}

int16_t FncGetDayMaxNo(int32_t date) {
    // Both calls reset the key and position of their shared blocks, so a walk through either file
    // must be positioned again afterwards.
    const int16_t bunkatMax = lastSeqNoOn(gBunkatBlk, 6, date, ReadLtBunkatu, bunkat_rec::kUseDate,
                                          bunkat_rec::kUseSeqNo);
    const int16_t suitouMax =
        lastSeqNoOn(gSuitouBlk, 5, date, ReadLtSuitou, suitou_rec::kDate, suitou_rec::kSeqNo);
    return bunkatMax > suitouMax ? bunkatMax : suitouMax;
}

}  // namespace data
