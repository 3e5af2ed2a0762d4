/*
 * Moves category records between their 68 stored bytes and HimokuRec, and runs the record-manager
 * operations on the block gHimokuBlk. A caller opens the file, sets key number and key bytes, and
 * makes a positioning read; ReadNxtHimoku, UpdateHimoku and DeleteHimoku then work from the
 * position that read left in the block. Reads return through a local buffer that ConvHimokuRec
 * unpacks, and writes go the opposite way. Status travels in the global gBtrStat, so it must be
 * looked at before the next operation replaces it.
 */
#include "data/basHimokuFile.h"

#include <cstring>

#include "data/RecBytes.h"
#include "data/basFileCreate.h"
#include "platform/base/Bytes.h"

namespace data {

// There is one position for the whole program: a positioning read made inside a ReadNxtHimoku loop
// makes that loop go on from the new place.
BtrFileBlock<HimokuBuf> gHimokuBlk;
btr::KeyBuf& gHimokuKey = gHimokuBlk.KeyBuf;
int16_t& gHimokuKeyNo = gHimokuBlk.KeyNo;

namespace {

constexpr int16_t kFileNo = kFileHimoku;

// The record manager creates and owns the file through these routines.
const bool kRegistered = [] {
    // The ledger variant is registered because it needs no folder argument; an open made through
    // it therefore takes the file from gKakeiboPath.
    RegisterFile(kFileNo, gHimokuBlk, OpenHimokuOfLedger, CloseHimoku);
    return true;
}();

std::string label(const char* operation) {
    return std::string("費目") + operation;
}

std::string rawText(const uint8_t* bytes, std::size_t n) {
    return getTextRaw(bytes, 0, static_cast<int>(n));
}

// A keyed read through the shared block; the record is filled when the
// status is one of fillOn.
void readKeyed(int16_t op, HimokuRec& rec, std::initializer_list<int16_t> quiet,
               std::initializer_list<int16_t> fillOn, const char* operation) {
    // The buffer starts as zeros. Where fillOn includes 9, rec receives whatever the buffer then
    // holds, so after a failed read gBtrStat tells whether rec is a category, not the contents of
    // rec.
    HimokuBuf buf{};
    uint32_t len = kHimokuRecLen;
    BtrReadKeyed(kFileNo, gHimokuBlk, op, buf.data(), len, quiet, label(operation));
    // quiet and fillOn are independent: the first concerns reporting, the second decides whether
    // rec changes. With a status outside fillOn, rec keeps the values it had before the call.
    for (int16_t s : fillOn) {
        if (gBtrStat == s) {
            ConvHimokuRec(buf, rec, 0);
            return;
        }
    }
}

}  // namespace

void ConvHimokuRec(HimokuBuf& buf, HimokuRec& rec, int16_t direction) {
    // The codes are stored in reverse, code3 at 2 and code1 at 6. The one-byte protect at 38 puts
    // order, pack and days on the odd offsets 39, 41 and 43, which is why they are fetched
    // bytewise by offset. yomi ends at byte 64.
    if (direction == 0) {
        rec.kind = buf[0];
        rec.level = buf[1];
        rec.code3 = getI16(buf.data(), 2);
        rec.code2 = getI16(buf.data(), 4);
        rec.code1 = getI16(buf.data(), 6);
        std::memcpy(rec.name.data(), &buf[8], kHimokuNameLen);
        std::memcpy(rec.unit.data(), &buf[28], kHimokuUnitLen);
        rec.protect = buf[38];
        rec.order = getI16(buf.data(), 39);
        rec.pack = getI16(buf.data(), 41);
        rec.days = getI16(buf.data(), 43);
        std::memcpy(rec.yomi.data(), &buf[45], kHimokuYomiLen);
        return;
    }
    // kind, level and protect have 16 bits in memory but one byte in the file, so only 0 to 255
    // comes back unchanged.
    buf[0] = static_cast<uint8_t>(rec.kind);
    buf[1] = static_cast<uint8_t>(rec.level);
    putI16(buf.data(), 2, rec.code3);
    putI16(buf.data(), 4, rec.code2);
    putI16(buf.data(), 6, rec.code1);
    std::memcpy(&buf[8], rec.name.data(), kHimokuNameLen);
    std::memcpy(&buf[28], rec.unit.data(), kHimokuUnitLen);
    buf[38] = static_cast<uint8_t>(rec.protect);
    putI16(buf.data(), 39, rec.order);
    putI16(buf.data(), 41, rec.pack);
    putI16(buf.data(), 43, rec.days);
    std::memcpy(&buf[45], rec.yomi.data(), kHimokuYomiLen);
}

// The switch mirrors the key layouts field by field, so a change to a key must be made here too.
// Where several codes take part, code1 comes last: key 4 for kind 2, level 1, code1 3, code2 7,
// code3 0 holds 2, 1, then 0, 7, 3 at offsets 2, 4 and 6.
void BuildHimokuKey(int16_t keyNo, const HimokuRec& rec, btr::KeyBuf& key) {
    uint8_t* k = key.data();
    const auto kindByte = static_cast<uint8_t>(rec.kind);
    const auto levelByte = static_cast<uint8_t>(rec.level);
    switch (keyNo) {
        case 0:
            k[0] = kindByte;
            break;
        case 1:
            k[0] = kindByte;
            k[1] = levelByte;
            break;
        case 2:
            k[0] = kindByte;
            k[1] = levelByte;
            putI16(k, 2, rec.code1);
            break;
        case 3:
            k[0] = kindByte;
            k[1] = levelByte;
            putI16(k, 2, rec.code2);
            putI16(k, 4, rec.code1);
            break;
        case 4:
            k[0] = kindByte;
            k[1] = levelByte;
            putI16(k, 2, rec.code3);
            putI16(k, 4, rec.code2);
            putI16(k, 6, rec.code1);
            break;
        case 5:
            k[0] = kindByte;
            k[1] = levelByte;
            std::memcpy(k + 2, rec.name.data(), kHimokuNameLen);
            break;
        case 6:
            k[0] = kindByte;
            k[1] = levelByte;
            putI16(k, 2, rec.code1);
            std::memcpy(k + 4, rec.name.data(), kHimokuNameLen);
            break;
        case 7:
            // Keys 7 and 8 leave out the level, so the codes begin at offset 1 and categories of
            // different levels lie together.
            k[0] = kindByte;
            putI16(k, 1, rec.code1);
            break;
        case 8:
            k[0] = kindByte;
            putI16(k, 1, rec.code2);
            putI16(k, 3, rec.code1);
            break;
        default:
            // An unknown key number leaves the key bytes of the previous call in place.
            break;
    }
}

void SetHimokuKey(int16_t keyNo, const HimokuRec& rec) {
    // Number and bytes belong together: the same bytes mean different fields under another key
    // number.
    gHimokuKeyNo = keyNo;
    BuildHimokuKey(keyNo, rec, gHimokuKey);
}

HimokuRec HimokuKeyRec(int16_t kind, int16_t level, int16_t code1, int16_t code2, int16_t code3) {
    // Name and the remaining fields stay zero, so the result suits the keys made of kind, level
    // and codes, but not keys 5 and 6, which contain the name.
    HimokuRec r;
    r.kind = kind;
    r.level = level;
    r.code1 = code1;
    r.code2 = code2;
    r.code3 = code3;
    return r;
}

void ReadHimokuByCodes(int16_t kind, int16_t level, int16_t code1, int16_t code2, int16_t code3,
                       HimokuRec& rec) {
    // This replaces the shared key and moves the shared position, so a walk in progress does not
    // survive the call.
    SetHimokuKey(4, HimokuKeyRec(kind, level, code1, code2, code3));
    ReadEqHimoku(rec);
}

void OpenHimoku(const std::string& folder) {
    (void)kRegistered;
    const int16_t state = gFileState[kFileNo];
    // A file marked absent is not tried again, so returning from here does not prove that the file
    // is open. While it is open, the folder argument has no effect, even if it names another
    // ledger.
    if (state == kStateOpen || state == kStateAbsent) return;
    std::string name = "Himoku.dat";
    std::string dir = folder;
    SetBtrFileName(name, dir, rt::Field(gBtrFileName.data(), btr::KeyBuf::kKeyBytes));
    gHimokuBlk.DataLen = 5;
    gBtrStat = btr::BTRV(btr::kOpOpen, gHimokuBlk.PosBlk, gOwnerName, gHimokuBlk.DataLen,
                         gBtrFileName, static_cast<uint16_t>(gBtrKeyLen), 0);
    if (gBtrStat == btr::kFileNotFound) {
        // CreateFileByNo takes its number by reference, hence the local copy of the constant. Its
        // result is not used, as the position block shows below whether a file is open.
        int16_t fileNo = kFileNo;
        CreateFileByNo(fileNo);
    } else if (gBtrStat != btr::kOk) {
        SubBtrError(gBtrStat, label("ファイル オープン"));
        return;
    }
    // A creation that failed and was waved on leaves the file closed.
    if (gHimokuBlk.PosBlk.isOpen()) gFileState[kFileNo] = kStateOpen;
    // The open call ran with a length of 5; from here the block carries the record length again.
    gHimokuBlk.DataLen = kHimokuRecLen;
}

void OpenHimokuOfLedger() {
    OpenHimoku(gKakeiboPath);
}

void CloseHimoku() {
    HimokuBuf buf{};
    BtrCloseFile(kFileNo, gHimokuBlk, buf.data(), label("ファイル クローズ"));
}

void ReadEqHimoku(HimokuRec& rec) {
    // A category that does not exist is a normal answer, so 4 (key not found) is quiet here as
    // well as 9.
    readKeyed(btr::kOpGetEqual, rec, {4, 9}, {0}, "ファイル ReadEQ");
}
void ReadLeHimoku(HimokuRec& rec) {
    readKeyed(btr::kOpGetLessOrEqual, rec, {9}, {0, 9}, "ファイル ReadGtorEQ");
}
void ReadGeHimoku(HimokuRec& rec) {
    readKeyed(btr::kOpGetGreaterOrEqual, rec, {9}, {0}, "ファイル ReadGtorEQ");
}
void ReadGtHimoku(HimokuRec& rec) {
    // Records equal to the key are skipped. With key 0 and kind 1, the read lands on the first
    // category of kind 2, or gives 9 if no higher kind exists.
    readKeyed(btr::kOpGetGreater, rec, {9}, {0, 9}, "ファイル ReadGtorEQ");
}
void ReadLstHimoku(HimokuRec& rec) {
    // The last record is found from the key number alone; the key bytes need not be set.
    readKeyed(btr::kOpGetLast, rec, {9}, {0}, "ファイル ReadLST");
}

void ReadNxtHimoku(HimokuRec& rec) {
    HimokuBuf buf{};
    uint32_t len = kHimokuRecLen;
    // The step follows the key of the preceding read, so the key number must not be changed in the
    // middle of a walk.
    BtrReadStep(gHimokuBlk, btr::kOpGetNext, buf.data(), len, label("ファイル ReadNXT"));
    if (gBtrStat == btr::kOk || gBtrStat == btr::kEndOfFile) ConvHimokuRec(buf, rec, 0);
}

WriteResult UpdateHimoku(HimokuRec& rec) {
    HimokuBuf buf{};
    // The record at the current position is replaced as a whole, so rec must come from a full read
    // and not from HimokuKeyRec. The spare bytes are written as zeros.
    ConvHimokuRec(buf, rec, 1);
    uint32_t len = kHimokuRecLen;
    return BtrUpdate(gHimokuBlk, buf.data(), len, label("ファイル Update"));
}

WriteResult WriteHimoku(HimokuRec& rec) {
    HimokuBuf buf{};
    ConvHimokuRec(buf, rec, 1);
    uint32_t len = kHimokuRecLen;
    return BtrInsert(kFileNo, gHimokuBlk, buf.data(), len, label("ファイル Write"));
}

WriteResult DeleteHimoku() {
    HimokuBuf buf{};
    uint32_t len = kHimokuRecLen;
    // No key is passed: the record deleted is the one last read, and the buffer carries nothing
    // in.
    return BtrDelete(gHimokuBlk, buf.data(), len, label("ファイル 削除"));
}

std::string HimokuName(const HimokuRec& rec) {
    return rt::BytesToStr(rec.name);
}
std::string HimokuNameRaw(const HimokuRec& rec) {
    return rawText(rec.name.data(), rec.name.size());
}
std::string HimokuYomi(const HimokuRec& rec) {
    return rt::BytesToStr(rec.yomi);
}
std::string HimokuUnit(const HimokuRec& rec) {
    return rt::BytesToStr(rec.unit);
}
std::string HimokuUnitRaw(const HimokuRec& rec) {
    return rawText(rec.unit.data(), rec.unit.size());
}

}  // namespace data
