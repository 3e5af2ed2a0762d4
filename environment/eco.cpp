/*
 * Moves the records of four ledger files between disk and global fields. Each file pairs a block,
 * which holds its key buffer and key number, with a set of globals and a converter that packs or
 * unpacks them; the per-file routines pass these to shared local helpers, which call the data
 * layer and leave the outcome in gBtrStat. A positioning read needs the key buffer filled first,
 * and a write packs whatever the globals hold at that moment. As each file has a single block and
 * a single set of fields, a second walk started inside the first disturbs both.
 */
#include "environment/eco.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"

namespace environment {
namespace {

// The converted fields end at byte 72 (grams at 68 plus 4), so the last 30 of the 102 bytes are
// not unpacked and go out as zeros when writeFields stores a record.
constexpr uint32_t kPackLen = 102;
constexpr uint32_t kRecycleLen = 52;

data::BtrBlockBase gPackBlk;
data::BtrBlockBase gRecycleBlk;
data::BtrBlockBase gDust1Blk;
data::BtrBlockBase gDust2Blk;

}  // namespace

// Aliases, not copies: what a caller puts into gPackKey is already in the block when readKeyed
// takes the key number from it.
btr::KeyBuf& gPackKey = gPackBlk.KeyBuf;
btr::KeyBuf& gRecycleKey = gRecycleBlk.KeyBuf;
btr::KeyBuf& gDust1Key = gDust1Blk.KeyBuf;
btr::KeyBuf& gDust2Key = gDust2Blk.KeyBuf;

int16_t gPackCode = 0;
std::string gPackName;
int16_t gPackType = 0;
std::string gPackTani;
std::string gPackRecycle;
float gPackCO2 = 0;
float gPackNOx = 0;
int16_t gPackCode1 = 0;
int16_t gPackCode2 = 0;
int16_t gPackCode3 = 0;
float gPackWeight = 0;

int16_t gRecycleCode = 0;
std::string gRecycleName;

int32_t gDust1Date = 0;
int16_t gDust1Small = 0;
int16_t gDust1Medium = 0;
int16_t gDust1Large = 0;
int16_t gDust1Count = 0;
std::array<Dust1Item, kDust1MaxItems> gDust1Items;
// Reads do not set this, so after loading a day it says nothing about that day's length. A day
// with three items is stored with 42 + 70 * 3 = 252 bytes, a full one with 742.
uint32_t gDust1Len = kDust1MaxLen;

int32_t gDust2Date = 0;
int16_t gDust2PackCode = 0;
int32_t gDust2Recycle = 0;
int32_t gDust2Discard = 0;

// The ledger's opening and closing, the creation layer and the fatal sweep all
// reach these files through what is registered here.
void RegisterEnvironmentFiles() {
    // The initialiser of a local static runs once, on the first call, so openFile and writeFields
    // can call this freely without registering a file twice.
    static const bool done = [] {
        data::RegisterFile(data::kFilePack, gPackBlk, OpenPack, ClosePack);
        data::RegisterFile(data::kFileRecycle, gRecycleBlk, OpenRecycle, CloseRecycle);
        data::RegisterFile(data::kFileDust1, gDust1Blk, OpenDust1, CloseDust1);
        data::RegisterFile(data::kFileDust2, gDust2Blk, OpenDust2, CloseDust2);
        return true;
    }();
    (void)done;
}

namespace {

void openFile(int16_t fileNo, data::BtrBlockBase& blk, const std::string& name, uint32_t len,
              std::string_view label) {
    RegisterEnvironmentFiles();
    data::BtrOpenFile(fileNo, blk, data::gKakeiboPath, name, len, label);
}

// The name follows gNendo at the time of the open; changing gNendo alone does not switch a file
// that is already open.
std::string perYear(const char* base) {
    return data::NendoDatName(base, data::gNendo);
}

void closeFile(int16_t fileNo, data::BtrBlockBase& blk, std::string_view label) {
    uint8_t buf[kDust1MaxLen] = {};
    data::BtrCloseFile(fileNo, blk, buf, label);
}

using Converter = void (*)(uint8_t*, int16_t);

// A positioning read into a zero-filled buffer, unpacked when found. len is
// at most kDust1MaxLen; only its bytes are cleared, as only they are read.
void readKeyed(int16_t fileNo, data::BtrBlockBase& blk, int16_t op, uint32_t len, Converter conv,
               std::initializer_list<int16_t> quiet, std::string_view label) {
    uint8_t buf[kDust1MaxLen];
    std::memset(buf, 0, len);
    // The caller picks the index through setStoredKeyNumber on the key buffer. It is copied into
    // the block before each call, so a key number left from an earlier read is not used.
    blk.KeyNo = blk.KeyBuf.storedKeyNumber();
    uint32_t dataLen = len;
    data::BtrReadKeyed(fileNo, blk, op, buf, dataLen, quiet, label);
    // On a miss the fields keep the previous record's values, so a caller has to look at gBtrStat
    // before using them.
    if (data::gBtrStat == btr::kOk) conv(buf, 1);
}

// Next-read; unpackAtEnd: the end of the file unpacks the empty buffer. As
// readKeyed, it clears len bytes.
void readNext(data::BtrBlockBase& blk, uint32_t len, Converter conv, bool unpackAtEnd,
              std::string_view label) {
    uint8_t buf[kDust1MaxLen];
    std::memset(buf, 0, len);
    blk.KeyNo = blk.KeyBuf.storedKeyNumber();
    uint32_t dataLen = len;
    data::BtrReadStep(blk, btr::kOpGetNext, buf, dataLen, label);
    // With unpackAtEnd the numeric fields become 0 at the end of the file. Since 0 is also the
    // value of kPackKind, a loop over kinds must test gBtrStat as well as the type.
    if (data::gBtrStat == btr::kOk || (unpackAtEnd && data::gBtrStat == btr::kEndOfFile))
        conv(buf, 1);
}

// Packs the globals in mode 2 into a zeroed buffer, so bytes no converter sets are stored as 0,
// then updates the current record or inserts a new one. The diary converter fills all 742 bytes
// even when len is 252, so the buffer needs the full size.
data::WriteResult writeFields(int16_t fileNo, data::BtrBlockBase& blk, uint32_t len, Converter conv,
                              bool update, std::string_view label) {
    RegisterEnvironmentFiles();
    uint8_t buf[kDust1MaxLen] = {};
    conv(buf, 2);
    blk.KeyNo = blk.KeyBuf.storedKeyNumber();
    uint32_t dataLen = len;
    if (update) {
        return data::BtrUpdate(blk, buf, dataLen, label);
    } else {
        return data::BtrInsert(fileNo, blk, buf, dataLen, label);
    }
}

data::WriteResult deleteCurrent(data::BtrBlockBase& blk, std::string_view label) {
    uint8_t buf[kDust1MaxLen] = {};
    blk.KeyNo = blk.KeyBuf.storedKeyNumber();
    uint32_t dataLen = blk.DataLen;
    return data::BtrDelete(blk, buf, dataLen, label);
}

void putText(uint8_t* rec, int off, int width, const std::string& text) {
    data::putText(rec, off, width, text);
}

// A field of blanks reads as "" without its conversion: a day's unused
// items, most of what a garbage record holds, are such fields.
std::string getText(const uint8_t* rec, int off, int width) {
    static constexpr char kBlanks[] = "                                                ";
    const auto n = static_cast<std::size_t>(width);
    // sizeof counts the closing NUL, so n < sizeof keeps the comparison inside the blanks; a wider
    // field simply takes the full conversion.
    if (n < sizeof kBlanks && std::memcmp(rec + off, kBlanks, n) == 0) return {};
    return data::getText(rec, off, width);
}

float getFloat(const uint8_t* rec, int off) {
    return rt::getFloatLE(rt::ConstField(rec + off, 4));
}

void putFloat(uint8_t* rec, int off, float value) {
    rt::putFloatLE(rt::Field(rec + off, 4), value);
}

// Whole grams, halves to the even gram; a weight beyond the stored range
// is held at its nearest end instead of wrapping.
int32_t gramsOf(float kilograms) {
    // The product is rounded to float before it is widened. 0.0125f lies a little above 0.0125,
    // but its float product is exactly 12.5, which goes to the even 12; multiplied as double it
    // would be about 12.5000002 and give 13.
    const float grams = kilograms * 1000.0f;
    return rt::CLngSat(static_cast<double>(grams));
}

}  // namespace

// ---- Converters ---------------------------------------------------------------------

void ChgPackRec(uint8_t* rec, int16_t mode) {
    // Both modes must use the same offsets, and the fields lie end to end: the name at 2 to 21,
    // the type at 22, gPackTani at 24 to 33, gPackRecycle at 34 to 53. Widening one text shifts
    // what follows it.
    if (mode == 1) {
        gPackCode = data::getI16(rec, pack_rec::kCode);
        gPackName = getText(rec, 2, 20);
        gPackType = data::getI16(rec, pack_rec::kType);
        gPackTani = getText(rec, 24, 10);
        gPackRecycle = getText(rec, 34, 20);
        gPackCO2 = getFloat(rec, pack_rec::kCO2);
        gPackNOx = getFloat(rec, pack_rec::kNOx);
        gPackCode1 = data::getI16(rec, 62);
        gPackCode2 = data::getI16(rec, 64);
        gPackCode3 = data::getI16(rec, 66);
        gPackWeight = static_cast<float>(data::getI32(rec, pack_rec::kGrams) * 0.001);
    } else if (mode == 2) {
        data::putI16(rec, pack_rec::kCode, gPackCode);
        putText(rec, 2, 20, gPackName);
        data::putI16(rec, pack_rec::kType, gPackType);
        putText(rec, 24, 10, gPackTani);
        putText(rec, 34, 20, gPackRecycle);
        putFloat(rec, pack_rec::kCO2, gPackCO2);
        putFloat(rec, pack_rec::kNOx, gPackNOx);
        data::putI16(rec, 62, gPackCode1);
        data::putI16(rec, 64, gPackCode2);
        data::putI16(rec, 66, gPackCode3);
        data::putI32(rec, pack_rec::kGrams, gramsOf(gPackWeight));
    }
}

void ChgRecycleRec(uint8_t* rec, int16_t mode) {
    if (mode == 1) {
        gRecycleCode = data::getI16(rec, 0);
        gRecycleName = getText(rec, 2, 20);
    } else if (mode == 2) {
        data::putI16(rec, 0, gRecycleCode);
        putText(rec, 2, 20, gRecycleName);
    }
}

// Converts all ten items whatever gDust1Count says. A shorter stored day is read into a zeroed
// buffer, so its missing items come from zeros and not from the day read before.
void ChgDust1Rec(uint8_t* rec, int16_t mode) {
    if (mode == 1) {
        gDust1Date = data::getI32(rec, dust1_rec::kDate);
        gDust1Small = data::getI16(rec, dust1_rec::kSmall);
        gDust1Medium = data::getI16(rec, dust1_rec::kMedium);
        gDust1Large = data::getI16(rec, dust1_rec::kLarge);
        gDust1Count = data::getI16(rec, 10);
        for (int i = 0; i < kDust1MaxItems; ++i) {
            // Item 2 starts at 42 + 70 * 2 = 182 with its remark at 212; the last, item 9, ends at
            // 672 + 70 = 742, the full record.
            const int base = kDust1FixedLen + kDust1ItemLen * i;
            gDust1Items[i].name = getText(rec, base, 30);
            gDust1Items[i].remark = getText(rec, base + 30, 40);
        }
    } else if (mode == 2) {
        data::putI32(rec, dust1_rec::kDate, gDust1Date);
        data::putI16(rec, dust1_rec::kSmall, gDust1Small);
        data::putI16(rec, dust1_rec::kMedium, gDust1Medium);
        data::putI16(rec, dust1_rec::kLarge, gDust1Large);
        data::putI16(rec, 10, gDust1Count);
        for (int i = 0; i < kDust1MaxItems; ++i) {
            const int base = kDust1FixedLen + kDust1ItemLen * i;
            putText(rec, base, 30, gDust1Items[i].name);
            putText(rec, base + 30, 40, gDust1Items[i].remark);
        }
    }
}

void ChgDust2Rec(uint8_t* rec, int16_t mode) {
    if (mode == 1) {
        gDust2Date = data::getI32(rec, dust2_rec::kDate);
        gDust2PackCode = data::getI16(rec, dust2_rec::kPackCode);
        gDust2Recycle = data::getI32(rec, dust2_rec::kRecycle);
        gDust2Discard = data::getI32(rec, dust2_rec::kDiscard);
    } else if (mode == 2) {
        data::putI32(rec, dust2_rec::kDate, gDust2Date);
        data::putI16(rec, dust2_rec::kPackCode, gDust2PackCode);
        data::putI32(rec, dust2_rec::kRecycle, gDust2Recycle);
        data::putI32(rec, dust2_rec::kDiscard, gDust2Discard);
    }
}

// ---- "Pack.dat" -------------------------------------------------------------------

void OpenPack() {
    openFile(data::kFilePack, gPackBlk, "Pack.dat", kPackLen, "Open　容器包装");
}
void ClosePack() {
    closeFile(data::kFilePack, gPackBlk, "Close　容器包装");
}
void ReadEqPack() {
    // An exact read may find no record with the key (4) or reach the end of the file (9); both are
    // normal answers here.
    readKeyed(data::kFilePack, gPackBlk, btr::kOpGetEqual, kPackLen, ChgPackRec, {4, 9},
              "ReadEQ  容器包装");
}
void ReadGePack() {
    readKeyed(data::kFilePack, gPackBlk, btr::kOpGetGreaterOrEqual, kPackLen, ChgPackRec, {9},
              "ReadGtorEQ  容器包装");
}
void ReadLtPack() {
    // Finds the nearest record below the key. If the highest code under it is 12, a caller gets 13
    // as the next; an empty file gives code 0 and so 1.
    readKeyed(data::kFilePack, gPackBlk, btr::kOpGetLess, kPackLen, ChgPackRec, {9},
              "ReadLT  容器包装");
    // Callers take the last code plus one as the next free code.
    if (data::gBtrStat == btr::kEndOfFile) gPackCode = 0;
}
void ReadNxtPack() {
    readNext(gPackBlk, kPackLen, ChgPackRec, true, "ReadNXT　容器包装");
}
data::WriteResult WritePack() {
    return writeFields(data::kFilePack, gPackBlk, kPackLen, ChgPackRec, false, "Write  容器包装");
}
data::WriteResult UpdatePack() {
    return writeFields(data::kFilePack, gPackBlk, kPackLen, ChgPackRec, true, "Update  容器包装");
}
data::WriteResult DeletePack() {
    return deleteCurrent(gPackBlk, "Delete　容器包装");
}

// ---- "Recycle.dat" ------------------------------------------------------------------

void OpenRecycle() {
    openFile(data::kFileRecycle, gRecycleBlk, "Recycle.dat", kRecycleLen, "Open　リサイクル種類");
}
void CloseRecycle() {
    closeFile(data::kFileRecycle, gRecycleBlk, "Close　リサイクル種類");
}
void ReadEqRecycle() {
    readKeyed(data::kFileRecycle, gRecycleBlk, btr::kOpGetEqual, kRecycleLen, ChgRecycleRec, {4, 9},
              "ReadEQ  リサイクル種類");
}
void ReadFstRecycle() {
    readKeyed(data::kFileRecycle, gRecycleBlk, btr::kOpGetFirst, kRecycleLen, ChgRecycleRec, {4, 9},
              "ReadFst　リサイクル種類");
}
void ReadLstRecycle() {
    readKeyed(data::kFileRecycle, gRecycleBlk, btr::kOpGetLast, kRecycleLen, ChgRecycleRec, {9},
              "ReadLST  リサイクル種類");
    if (data::gBtrStat == btr::kEndOfFile) gRecycleCode = 0;
}
void ReadNxtRecycle() {
    readNext(gRecycleBlk, kRecycleLen, ChgRecycleRec, true, "ReadNXT　リサイクル種類");
}
data::WriteResult WriteRecycle() {
    return writeFields(data::kFileRecycle, gRecycleBlk, kRecycleLen, ChgRecycleRec, false,
                       "Write  リサイクル種類");
}
data::WriteResult UpdateRecycle() {
    return writeFields(data::kFileRecycle, gRecycleBlk, kRecycleLen, ChgRecycleRec, true,
                       "Update  リサイクル種類");
}
data::WriteResult DeleteRecycle() {
    return deleteCurrent(gRecycleBlk, "Delete　リサイクル種類");
}

// ---- "Dust1<yy>.dat" -------------------------------------------------------------------

void OpenDust1() {
    // An open (or absent) file keeps the length a writer has already set for its record.
    int16_t state = data::gFileState[data::kFileDust1];
    // A caller that has set gDust1Len to 252 for its day can thus still call this before the write
    // without the length going back to 742.
    if (state == data::kStateOpen || state == data::kStateAbsent) return;
    openFile(data::kFileDust1, gDust1Blk, perYear("Dust1"), kDust1MaxLen, "Open　ゴミの記録１");
    // Read again because the open can change the state; if the file is neither open nor absent
    // afterwards, gDust1Len stays as it was.
    state = data::gFileState[data::kFileDust1];
    if (state == data::kStateOpen || state == data::kStateAbsent) gDust1Len = kDust1MaxLen;
}
void CloseDust1() {
    closeFile(data::kFileDust1, gDust1Blk, "Close　ゴミの記録１");
}
void ReadEqDust1() {
    readKeyed(data::kFileDust1, gDust1Blk, btr::kOpGetEqual, kDust1MaxLen, ChgDust1Rec, {4, 9},
              "ReadEQ  ゴミの記録1");
}
void ReadGeDust1() {
    readKeyed(data::kFileDust1, gDust1Blk, btr::kOpGetGreaterOrEqual, kDust1MaxLen, ChgDust1Rec,
              {9}, "ReadGtorEQ  ごみの記録１");
}
void ReadNxtDust1() {
    // At the end the fields keep the last day read, so a loop has to stop on gBtrStat and not on
    // gDust1Date.
    readNext(gDust1Blk, kDust1MaxLen, ChgDust1Rec, false, "ReadNXT　ゴミの記録１");
}
void WalkStoredDust1(btr::RecordVisitor visit, void* context) {
    data::BtrWalkStored(data::kFileDust1, gDust1Blk, kDust1FixedLen, visit, context,
                        "ReadNXT　ゴミの記録１");
}
data::WriteResult WriteDust1() {
    return writeFields(data::kFileDust1, gDust1Blk, gDust1Len, ChgDust1Rec, false,
                       "Write  ゴミの記録１");
}
data::WriteResult UpdateDust1() {
    // The length is the writer's, not the stored one: a day that went from three items to one is
    // rewritten with 42 + 70 = 112 bytes.
    return writeFields(data::kFileDust1, gDust1Blk, gDust1Len, ChgDust1Rec, true,
                       "Update  ゴミの記録１");
}
data::WriteResult DeleteDust1() {
    return deleteCurrent(gDust1Blk, "Delete　ゴミの記録１");
}

// ---- "Dust2<yy>.dat" -------------------------------------------------------------------

void OpenDust2() {
    openFile(data::kFileDust2, gDust2Blk, perYear("Dust2"), kDust2Len, "Open　ゴミの記録２");
}
void CloseDust2() {
    closeFile(data::kFileDust2, gDust2Blk, "Close　ゴミの記録２");
}
void ReadEqDust2() {
    readKeyed(data::kFileDust2, gDust2Blk, btr::kOpGetEqual, kDust2Len, ChgDust2Rec, {4, 9},
              "ReadEQ  ゴミの記録２");
}
void ReadGeDust2() {
    readKeyed(data::kFileDust2, gDust2Blk, btr::kOpGetGreaterOrEqual, kDust2Len, ChgDust2Rec, {9},
              "ReadGtorEQ  ごみの記録２");
}
void ReadNxtDust2() {
    readNext(gDust2Blk, kDust2Len, ChgDust2Rec, false, "ReadNXT　ゴミの記録２");
}
void WalkStoredDust2(btr::RecordVisitor visit, void* context) {
    data::BtrWalkStored(data::kFileDust2, gDust2Blk, kDust2Len, visit, context,
                        "ReadNXT　ゴミの記録２");
}
data::WriteResult WriteDust2() {
    return writeFields(data::kFileDust2, gDust2Blk, kDust2Len, ChgDust2Rec, false,
                       "Write  ゴミの記録２");
}
data::WriteResult UpdateDust2() {
    return writeFields(data::kFileDust2, gDust2Blk, kDust2Len, ChgDust2Rec, true,
                       "Update  ゴミの記録２");
}
data::WriteResult DeleteDust2() {
    // Removes the record the file is positioned on, so a read that found it has to come first; the
    // fields stay filled afterwards.
    return deleteCurrent(gDust2Blk, "Delete　ゴミの記録2");
}

}  // namespace environment
