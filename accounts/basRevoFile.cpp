/*
 * Moves revolving terms, schedule lines and revolving uses between memory and three record-manager
 * files, and removes the records that hang on a deleted ledger line. Each file has one block that
 * keeps its position and key buffer. Callers fill the key, with the key number in its last two
 * bytes, and then call a read; the small helpers size the record buffer and call the access layer,
 * and the Chg routines convert the record. The outcome is left in data::gBtrStat, which the next
 * file call overwrites, so it has to be tested at once.
 */
#include "accounts/basRevoFile.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "accounts/RevoCarry.h"
#include "data/KouzaMonthSeam.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basSuitouFile.h"

namespace accounts {
namespace {

// The record-manager state each file owns; the key buffers callers fill are
// the blocks' own.
data::BtrBlockBase gCredit2Blk;
data::BtrBlockBase gRevoBlk;
data::BtrBlockBase gSuiRevBlk;

}  // namespace

// Makes the blocks known to the access layer: the ledger's opening and closing
// reach the files through them, and a file created on the first insert is
// opened in the block these routines use.
void RegisterAccountFiles() {
    // The static initialiser runs only once, so the open routines can call this freely without
    // registering a block twice.
    static const bool registered = [] {
        data::RegisterFile(kCredit2FileNo, gCredit2Blk, &OpenCredit2, &CloseCredit2);
        data::RegisterFile(kRevoFileNo, gRevoBlk, &OpenRevo, &CloseRevo);
        data::RegisterFile(kSuiRevFileNo, gSuiRevBlk, &OpenSuiRev, &CloseSuiRev);
        data::kouza_month::RegisterRevoCarry(CarryRevoIntoNextYear);
        return true;
    }();
    (void)registered;
}

namespace {

// Every call passes the key number kept in the key buffer's last two bytes.
data::BtrBlockBase& keyed(data::BtrBlockBase& blk) {
    // The number is taken from the buffer on each call, so clearing or refilling the key between a
    // keyed read and the reads that follow it changes the key they go by.
    blk.KeyNo = blk.KeyBuf.storedKeyNumber();
    return blk;
}

// The buffer is zeroed first so that no bytes of an earlier record survive a short or failed read.
// passes names the statuses the callers deal with themselves: 4 for no match, 9 for the end of the
// file. On false the callers leave without converting anything.
template <size_t N>
bool readKeyed(int16_t fileNo, data::BtrBlockBase& blk, int16_t op, std::array<uint8_t, N>& rec,
               std::initializer_list<int16_t> passes, const char* label) {
    rec.fill(0);
    uint32_t len = N;
    return data::BtrReadKeyed(fileNo, keyed(blk), op, rec.data(), len, passes, label);
}

// Goes on from the block's current position, so a successful read on the same block has to come
// first.
template <size_t N>
void readNext(data::BtrBlockBase& blk, std::array<uint8_t, N>& rec, const char* label) {
    rec.fill(0);
    uint32_t len = N;
    data::BtrReadStep(keyed(blk), btr::kOpGetNext, rec.data(), len, label);
}

// An insert needs no record read beforehand and can be the first use of a file, so the
// registration is repeated here.
template <size_t N>
data::WriteResult insert(int16_t fileNo, data::BtrBlockBase& blk, std::array<uint8_t, N>& rec,
                         const char* label) {
    RegisterAccountFiles();
    uint32_t len = N;
    return data::BtrInsert(fileNo, keyed(blk), rec.data(), len, label);
}

// There is no key search: the new contents go to the block's current record, so the record to
// change must be the last one read through this block.
template <size_t N>
data::WriteResult update(data::BtrBlockBase& blk, std::array<uint8_t, N>& rec, const char* label) {
    uint32_t len = N;
    return data::BtrUpdate(keyed(blk), rec.data(), len, label);
}

// Works on the current record like update. A delete carries no data, so the length is 0 and the
// single byte only supplies an address.
data::WriteResult remove(data::BtrBlockBase& blk, const char* label) {
    uint8_t none[1] = {0};
    uint32_t len = 0;
    return data::BtrDelete(keyed(blk), none, len, label);
}

using Credit2Buf = std::array<uint8_t, kCredit2RecLen>;
using RevoBuf = std::array<uint8_t, kRevoRecLen>;
using SuiRevBuf = std::array<uint8_t, kSuiRevRecLen>;

}  // namespace

// These are references into the blocks, not copies: what a caller puts in them is what the next
// call searches with. They stand after the blocks so that they bind to objects already
// constructed.
btr::KeyBuf& Credit2Key = gCredit2Blk.KeyBuf;
btr::KeyBuf& RevoKey = gRevoBlk.KeyBuf;
btr::KeyBuf& SuiRevKey = gSuiRevBlk.KeyBuf;

// ---- Credit2.dat --------------------------------------------------------------

void OpenCredit2() {
    RegisterAccountFiles();
    data::BtrOpenFile(kCredit2FileNo, gCredit2Blk, data::gKakeiboPath, "Credit2.dat",
                      kCredit2RecLen, "Open　クレジット2");
}

void CloseCredit2() {
    Credit2Buf rec{};
    data::BtrCloseFile(kCredit2FileNo, gCredit2Blk, rec.data(), "Close　クレジット2");
}

void ReadEqCredit2() {
    Credit2Buf rec;
    if (!readKeyed(kCredit2FileNo, gCredit2Blk, btr::kOpGetEqual, rec, {4, 9},
                   "ReadEQ  クレジット2")) {
        return;  // a missing file leaves the terms as they were
    }
    if (data::gBtrStat == 0) {
        ChgCredit2Rec(rec.data(), 1);
    } else if (data::gBtrStat == 4 || data::gBtrStat == 9) {
        // A card without a record gets default terms; otherwise the limit and rate of the card
        // read before would be applied to it.
        CurRevoTerms = RevoTerms{};
    }
}

data::WriteResult WriteCredit2() {
    Credit2Buf rec;
    // The buffer starts uninitialised, so the conversion has to fill its whole length, including
    // the bytes no field covers.
    ChgCredit2Rec(rec.data(), 0);
    return insert(kCredit2FileNo, gCredit2Blk, rec, "Write  クレジット2");
}

data::WriteResult UpdateCredit2() {
    Credit2Buf rec;
    ChgCredit2Rec(rec.data(), 0);
    return update(gCredit2Blk, rec, "Update  クレジット2");
}

// ---- Revo<yy>.dat ---------------------------------------------------------------

void OpenRevo() {
    RegisterAccountFiles();
    // The year is taken from data::gNendo at the moment of opening; a later change of year does
    // not reach a file that is already open.
    data::BtrOpenFile(kRevoFileNo, gRevoBlk, data::gKakeiboPath,
                      data::NendoDatName("Revo", data::gNendo), kRevoRecLen, "Open　Revo");
}

void CloseRevo() {
    RevoBuf rec{};
    data::BtrCloseFile(kRevoFileNo, gRevoBlk, rec.data(), "Close　Revo");
}

// When nothing matches, line keeps its former contents, so only a status of 0 tells that it was
// read.
void ReadEqRevo(RevoLine& line) {
    RevoBuf rec;
    if (readKeyed(kRevoFileNo, gRevoBlk, btr::kOpGetEqual, rec, {4, 9}, "ReadEQ  Revo") &&
        data::gBtrStat == 0) {
        ChgRevoRec(rec.data(), line, 1);
    }
}

void ReadGeRevo(RevoLine& line) {
    RevoBuf rec;
    if (!readKeyed(kRevoFileNo, gRevoBlk, btr::kOpGetGreaterOrEqual, rec, {9},
                   "ReadGtorEQ  Revo")) {
        return;
    }
    // Past the last record, line is loaded from an all-zero record instead of keeping an old one.
    // The status stays 9, which ends the callers' loops.
    if (data::gBtrStat == 9) rec.fill(0);
    if (data::gBtrStat == 0 || data::gBtrStat == 9) ChgRevoRec(rec.data(), line, 1);
}

// At the end of the file line still holds the last record. A loop that tested only its fields
// would take that record again and never stop.
void ReadNxtRevo(RevoLine& line) {
    RevoBuf rec;
    readNext(gRevoBlk, rec, "ReadNXT　Revo");
    if (data::gBtrStat == 0) ChgRevoRec(rec.data(), line, 1);
}

data::WriteResult WriteRevo(RevoLine& line) {
    RevoBuf rec;
    ChgRevoRec(rec.data(), line, 0);
    return insert(kRevoFileNo, gRevoBlk, rec, "Write  Revo");
}

data::WriteResult UpdateRevo(RevoLine& line) {
    RevoBuf rec;
    ChgRevoRec(rec.data(), line, 0);
    return update(gRevoBlk, rec, "Update  Revo");
}

data::WriteResult DeleteRevo() {
    return remove(gRevoBlk, "Delete　Revo");
}

// ---- SuiRev<yy>.dat -------------------------------------------------------------

void OpenSuiRev() {
    RegisterAccountFiles();
    data::BtrOpenFile(kSuiRevFileNo, gSuiRevBlk, data::gKakeiboPath,
                      data::NendoDatName("SuiRev", data::gNendo), kSuiRevRecLen, "Open　SuiRev");
}

void CloseSuiRev() {
    SuiRevBuf rec{};
    data::BtrCloseFile(kSuiRevFileNo, gSuiRevBlk, rec.data(), "Close　SuiRev");
}

void ReadEqSuiRev() {
    SuiRevBuf rec;
    if (readKeyed(kSuiRevFileNo, gSuiRevBlk, btr::kOpGetEqual, rec, {4, 9}, "ReadEQ  SuiRev") &&
        data::gBtrStat == 0) {
        ChgSuiRevRec(rec.data(), SuiRevCur, 1);
    }
}

// Fills the shared SuiRevCur, so a caller that needs a record after the next read must copy it
// first.
void ReadGeSuiRev() {
    SuiRevBuf rec;
    if (!readKeyed(kSuiRevFileNo, gSuiRevBlk, btr::kOpGetGreaterOrEqual, rec, {9},
                   "ReadGtorEQ  出納帳リボ利用ファイル")) {
        return;
    }
    if (data::gBtrStat == 9) rec.fill(0);
    if (data::gBtrStat == 0 || data::gBtrStat == 9) ChgSuiRevRec(rec.data(), SuiRevCur, 1);
}

void ReadNxtSuiRev() {
    SuiRevBuf rec;
    readNext(gSuiRevBlk, rec, "ReadNXT　出納帳リボ利用ファイル");
    if (data::gBtrStat == 0) ChgSuiRevRec(rec.data(), SuiRevCur, 1);
}

data::WriteResult WriteSuiRev() {
    SuiRevBuf rec;
    ChgSuiRevRec(rec.data(), SuiRevCur, 0);
    return insert(kSuiRevFileNo, gSuiRevBlk, rec, "Write  出納帳リボ利用ファイル");
}

data::WriteResult DeleteSuiRev() {
    return remove(gSuiRevBlk, "Delete　出納帳リボ利用ファイル");
}

// Deletes in the order instalments, revolving link, companion record, and stops at the first
// failure. What was deleted before the failure is not put back here; the result gathers the
// outcomes so far.
data::WriteResult DeleteLineRecords(int32_t date, int16_t seqNo, int16_t card, bool* revolving) {
    data::WriteResult result;
    // Asked after each open call, because opening does not prove that the ledger has the file.
    const auto open = [](int16_t fileNo) { return data::gFileState[fileNo] == data::kStateOpen; };
    if (card != 0) {
        data::OpenBunkatu();
        auto& blk = data::gBunkatBlk;
        // A purchase can have several instalments under one key, so the search is repeated from
        // the start after each delete. With three instalments the fourth search finds nothing and
        // ends the loop.
        while (open(data::kFileBunkat)) {
            blk.KeyNo = 6;  // (purchase date, purchase sequence number)
            blk.KeyBuf.clear();
            data::putI32(blk.KeyBuf.data(), 0, date);
            data::putI16(blk.KeyBuf.data(), 4, seqNo);
            data::ReadEqBunkatu();
            if (data::gBtrStat != btr::kOk) break;
            result += data::DeleteBunkatu();
            if (result.failed()) return result;
        }
        OpenSuiRev();
        if (open(data::kFileSuiRev)) {
            // Key 1 is card, date and sequence number at offsets 0, 2 and 6. The clearing comes
            // first because the key number lies in the same buffer and would be wiped with it.
            SuiRevKey.clear();
            PutKeyI16(SuiRevKey, 0, card);
            PutKeyI32(SuiRevKey, 2, date);
            PutKeyI16(SuiRevKey, 6, seqNo);
            SuiRevKey.setStoredKeyNumber(1);
            ReadEqSuiRev();
            if (data::gBtrStat == btr::kOk) {
                result += DeleteSuiRev();
                if (revolving != nullptr) *revolving = true;
            }
            if (result.failed()) return result;
        }
    }
    // Runs for card 0 as well, since the companion record does not depend on a card.
    data::OpenSuiSub();
    if (open(data::kFileSuiSub)) result += data::DeleteEntrySuiSub(date, seqNo);
    // The searches above normally end on a not-found status; without this a caller would read that
    // as a failed delete.
    data::gBtrStat = result.failed() ? result.status : btr::kOk;
    return result;
}

}  // namespace accounts
