/*
 * Opens, reads, writes and closes the Btrieve data files of a ledger, through one global block per
 * file, and works out tax-inclusive amounts. The field files go through a zeroed byte buffer and a
 * pack or unpack function, the buffer files are read straight into the block's record area, and
 * the salary files use a record the caller passes in. Results come back in gBtrStat, which the
 * functions share, so a caller has to look at it before the next call replaces it. A file is
 * opened first, then a keyed read sets the position in its block, and next, update and delete work
 * from that position. The registry file can also be held open across closes by KankyouHold.
 */
#include "data/basFile.h"
#include "data/LedgerWrites.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "data/RecBytes.h"
#include "data/basFileCreate.h"

namespace data {

// Each block carries a file's position, key buffer, key number, data length and record between
// calls. A second read on the same block moves the position that a later next, update or delete
// relies on, so nested loops over one file disturb each other.
BtrFileBlock<KouzaRec> gKouzaBlk;
BtrFileBlock<CreditRec> gCreditBlk;
BtrFileBlock<BikouRec> gBikouBlk;
BtrFileBlock<TaniRec> gTaniBlk;
BtrFileBlock<JidouRec> gJidouBlk;
BtrFileBlock<KyuyoBuf> gKyuyoBlk;
BtrFileBlock<std::array<uint8_t, kYosanRecLen>> gYosanBlk;
BtrFileBlock<std::array<uint8_t, kSuitouRecLen>> gSuitouBlk;
BtrFileBlock<BunkatBuf> gBunkatBlk;
BtrFileBlock<std::array<uint8_t, kZanRecLen>> gZanBlk;
BtrFileBlock<std::array<uint8_t, kStartRecLen>> gStartBlk;
BtrFileBlock<std::array<uint8_t, kKankyouRecLen>> gKankyouBlk;
// Same record type as gKyuyoBlk but a separate block, so a position in the yearly salary file and
// one in Kyuyo.dat do not affect each other. For both, the functions here use the block's own Rec
// only as the buffer for closing; the data travels in the caller's record.
BtrFileBlock<KyuyoBuf> gKyuyoKinBlk;
// Whole percent: 5 means 5 %. It stays 0, which adds no tax, until something sets it.
int16_t gTaxRate = 0;

namespace {

// Field files read into a zero-filled buffer as long as the length they pass.
constexpr uint32_t kFieldReadLen = 1024;
using FieldBuffer = std::array<uint8_t, kFieldReadLen>;

// Stores the low byte first whatever the machine's own byte order. Going through unsigned keeps
// the shift well defined for negatives: -2 becomes 0xFFFE and is stored as FE FF.
void put16(uint8_t* b, int off, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    b[off] = static_cast<uint8_t>(u & 0xFF);
    b[off + 1] = static_cast<uint8_t>(u >> 8);
}
void put32(uint8_t* b, int off, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    // Lowest byte first, so 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}
int16_t get16(const uint8_t* b, int off) {
    // The two bytes are joined as an int, and the cast brings the sign back: FE FF gives 65534,
    // which becomes -2.
    return static_cast<int16_t>(b[off] | (b[off + 1] << 8));
}
int32_t get32(const uint8_t* b, int off) {
    uint32_t u = 0;
    // Each byte is widened to unsigned before the shift, since shifting a byte of 0x80 or more by
    // 24 as a plain int would run into the sign bit.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b[off + i]) << (8 * i);
    return static_cast<int32_t>(u);
}
template <std::size_t N>
void putBytes(uint8_t* b, int off, const std::array<uint8_t, N>& f) {
    // The length copied is the size of the array in the record type, so changing that size also
    // changes how far the field reaches in the stored record, possibly into the next offset.
    std::memcpy(b + off, f.data(), N);
}
template <std::size_t N>
void getBytes(const uint8_t* b, int off, std::array<uint8_t, N>& f) {
    std::memcpy(f.data(), b + off, N);
}

// ---- Record layouts of the field files ----------------------------------------

void packKouza(const KouzaRec& r, uint8_t* b) {
    // These offsets are the stored format and must agree with unpackKouza one for one. Bytes 110
    // to 135, between closed and memo, belong to no field: unpacking drops them, and a later
    // update writes zeros there.
    put16(b, 0, r.kind);
    put16(b, 2, r.code);
    putBytes(b, 4, r.name);
    putBytes(b, 24, r.text24);
    putBytes(b, 54, r.text54);
    putBytes(b, 84, r.text84);
    put32(b, 104, r.amount);
    put16(b, 108, r.closed);
    putBytes(b, 136, r.memo);
}
void unpackKouza(const uint8_t* b, KouzaRec& r) {
    r.kind = get16(b, 0);
    r.code = get16(b, 2);
    getBytes(b, 4, r.name);
    getBytes(b, 24, r.text24);
    getBytes(b, 54, r.text54);
    getBytes(b, 84, r.text84);
    r.amount = get32(b, 104);
    r.closed = get16(b, 108);
    getBytes(b, 136, r.memo);
}

void packCredit(const CreditRec& r, uint8_t* b) {
    // The fields lie without a gap from code at 0 to kaiyakuFlg at 32, provided name fills the 20
    // bytes from 2 to 21.
    put16(b, 0, r.code);
    putBytes(b, 2, r.name);
    put16(b, 22, r.kouza);
    put16(b, 24, r.payDay);
    put16(b, 26, r.payMonth);
    put16(b, 28, r.simeDay);
    put16(b, 30, r.revoFlg);
    put16(b, 32, r.kaiyakuFlg);
}
void unpackCredit(const uint8_t* b, CreditRec& r) {
    r.code = get16(b, 0);
    getBytes(b, 2, r.name);
    r.kouza = get16(b, 22);
    r.payDay = get16(b, 24);
    r.payMonth = get16(b, 26);
    r.simeDay = get16(b, 28);
    r.revoFlg = get16(b, 30);
    r.kaiyakuFlg = get16(b, 32);
}

void packBikou(const BikouRec& r, uint8_t* b) {
    put16(b, 0, r.code);
    putBytes(b, 2, r.text);
}
void unpackBikou(const uint8_t* b, BikouRec& r) {
    r.code = get16(b, 0);
    getBytes(b, 2, r.text);
}

void packTani(const TaniRec& r, uint8_t* b) {
    put16(b, 0, r.code);
    putBytes(b, 2, r.text);
}
void unpackTani(const uint8_t* b, TaniRec& r) {
    r.code = get16(b, 0);
    getBytes(b, 2, r.text);
}

void packJidou(const JidouRec& r, uint8_t* b) {
    // Several numbers start at odd offsets, such as w1 at 1 and d9 at 9, so the record is built
    // byte by byte instead of being laid over a struct, which would pad them. Bytes 15 to 16 and
    // 35 to 38 have no field and go out as zeros. Of b0, b39 and b40 only the low eight bits are
    // kept.
    b[0] = static_cast<uint8_t>(r.b0);
    put16(b, 1, r.w1);
    put16(b, 3, r.w3);
    put16(b, 5, r.w5);
    put16(b, 7, r.w7);
    put32(b, 9, r.d9);
    put16(b, 13, r.code);
    put32(b, 17, r.d17);
    putBytes(b, 21, r.unit);
    put32(b, 31, r.d31);
    b[39] = static_cast<uint8_t>(r.b39);
    b[40] = static_cast<uint8_t>(r.b40);
    put16(b, 41, r.pairCode);
    putBytes(b, 43, r.bikou);
}
void unpackJidou(const uint8_t* b, JidouRec& r) {
    r.b0 = b[0];
    r.w1 = get16(b, 1);
    r.w3 = get16(b, 3);
    r.w5 = get16(b, 5);
    r.w7 = get16(b, 7);
    r.d9 = get32(b, 9);
    r.code = get16(b, 13);
    r.d17 = get32(b, 17);
    getBytes(b, 21, r.unit);
    r.d31 = get32(b, 31);
    r.b39 = b[39];
    r.b40 = b[40];
    r.pairCode = get16(b, 41);
    getBytes(b, 43, r.bikou);
}

// When a read copies the buffer into the field variables.
enum class CopyWhen { Found, FoundOrEnd, FoundNotFoundOrEnd };

// Decides from gBtrStat, so it must run straight after the read. The buffer starts as zeros, so
// where a read that ended in 4 or 9 leaves it alone, copying it clears the fields instead of
// keeping the previous record's values.
bool shouldCopy(CopyWhen when) {
    switch (when) {
        case CopyWhen::Found:
            return gBtrStat == btr::kOk;
        case CopyWhen::FoundOrEnd:
            return gBtrStat == btr::kOk || gBtrStat == btr::kEndOfFile;
        case CopyWhen::FoundNotFoundOrEnd:
            return gBtrStat == btr::kOk || gBtrStat == btr::kKeyNotFound ||
                   gBtrStat == btr::kEndOfFile;
    }
    // Reached only with a value outside the enum, in which case nothing is copied.
    return false;
}

// A keyed read of a field file into its variables.
template <class Rec>
void readFieldsKeyed(int16_t fileNo, BtrFileBlock<Rec>& blk, int16_t op,
                     std::initializer_list<int16_t> passList, CopyWhen when,
                     void (*unpack)(const uint8_t*, Rec&), std::string_view label) {
    FieldBuffer buf{};
    uint32_t len = kFieldReadLen;
    // When this returns false, the field variables keep their old values whatever the status is.
    // The length is a local, so the block's DataLen is not passed to the read.
    if (!BtrReadKeyed(fileNo, blk, op, buf.data(), len, passList, label)) return;
    if (shouldCopy(when)) unpack(buf.data(), blk.Rec);
}

template <class Rec>
void readFieldsNext(BtrFileBlock<Rec>& blk, uint32_t& len, CopyWhen when,
                    void (*unpack)(const uint8_t*, Rec&), std::string_view label) {
    FieldBuffer buf{};
    // len belongs to the caller and may be a block's DataLen. It is capped because the read is
    // told it may fill len bytes, and the buffer has only 1024.
    if (len > kFieldReadLen) len = kFieldReadLen;
    BtrReadStep(blk, btr::kOpGetNext, buf.data(), len, label);
    if (shouldCopy(when)) unpack(buf.data(), blk.Rec);
}

// Inserts and updates send every field in a zero-filled buffer of the record's
// length, so bytes no field covers are stored as zeros.
template <class Rec>
WriteResult writeFields(int16_t fileNo, BtrFileBlock<Rec>& blk, uint32_t recordLen, bool update,
                        void (*pack)(const Rec&, uint8_t*), std::string_view label) {
    // The call below sends blk.DataLen bytes while pack expects room for recordLen, so the buffer
    // takes the larger of the two. With DataLen at 0 and a record length of 200, for example, pack
    // still gets its 200 bytes. DataLen itself is not set here, so the length sent is the one the
    // block already holds.
    std::vector<uint8_t> buf(std::max<uint32_t>(recordLen, blk.DataLen), 0);
    pack(blk.Rec, buf.data());
    if (update) {
        return BtrUpdate(blk, buf.data(), blk.DataLen, label);
    } else {
        return BtrInsert(fileNo, blk, buf.data(), blk.DataLen, label);
    }
}

// Deletes the record the block is positioned on, so a successful read has to come first. The
// scratch buffer and the copied length keep the block's Rec and DataLen as they were, and the
// caller can still use the deleted record's values.
WriteResult deleteLocal(BtrBlockBase& blk, std::string_view label) {
    FieldBuffer buf{};
    uint32_t len = blk.DataLen;
    return BtrDelete(blk, buf.data(), len, label);
}

// Buffer files read into their record area with its full length; the length
// read comes back in DataLen.
template <std::size_t N>
void readRecKeyed(int16_t fileNo, BtrFileBlock<std::array<uint8_t, N>>& blk, int16_t op,
                  std::initializer_list<int16_t> passList, std::string_view label) {
    // A previous read may have left a shorter length in DataLen, so the full size is offered again
    // before each read. For an absent file the block is left unchanged.
    if (gFileState[fileNo] != kStateAbsent) blk.DataLen = N;
    BtrReadKeyed(fileNo, blk, op, blk.Rec.data(), blk.DataLen, passList, label);
}

template <std::size_t N>
void readRecStep(BtrFileBlock<std::array<uint8_t, N>>& blk, int16_t op, std::string_view label) {
    // Takes no file number, so it cannot test for an absent file; a caller that needs that test
    // makes it first, as ReadNxtKankyou does.
    blk.DataLen = N;
    BtrReadStep(blk, op, blk.Rec.data(), blk.DataLen, label);
}

// The salary files read into the caller's record; after 4 or 9 it is untouched.
void readCallerKeyed(int16_t fileNo, BtrBlockBase& blk, int16_t op, KyuyoBuf& rec,
                     std::initializer_list<int16_t> passList, std::string_view label) {
    // The engine works on a copy, so a failed read cannot leave the caller with a half-changed
    // record. Both rec and the block's DataLen change only on status 0.
    KyuyoBuf buf = rec;
    uint32_t len = kKyuyoRecLen;
    if (gFileState[fileNo] == kStateAbsent) {
        // An absent file looks like an empty one to the caller: the status is end of file and the
        // engine is not called.
        gBtrStat = btr::kEndOfFile;
        return;
    }
    BtrReadKeyed(fileNo, blk, op, buf.data(), len, passList, label);
    if (gBtrStat == btr::kOk) {
        rec = buf;
        blk.DataLen = len;
    }
}

void readCallerNext(BtrBlockBase& blk, KyuyoBuf& rec, std::string_view label) {
    // Same rule as readCallerKeyed: the copy goes back to the caller only on status 0, so at the
    // end of a loop rec still holds the last record found.
    KyuyoBuf buf = rec;
    uint32_t len = kKyuyoRecLen;
    BtrReadStep(blk, btr::kOpGetNext, buf.data(), len, label);
    if (gBtrStat == btr::kOk) {
        rec = buf;
        blk.DataLen = len;
    }
}

// The registry's folder is joined from two paths, while the other opens here pass a single path.
// No separator is added, so the parts have to bring their own.
std::string kankyouFolder() {
    return gDataPath + gKakeiPath;
}

}  // namespace

// ---- Kouza.dat ------------------------------------------------------------------

void OpenKouza() {
    BtrOpenFile(kFileKouza, gKouzaBlk, gKakeiboPath, "Kouza.dat", kKouzaRecLen, "Open　口座");
}
void CloseKouza() {
    FieldBuffer buf{};
    BtrCloseFile(kFileKouza, gKouzaBlk, buf.data(), "Close　口座");
}
// Copies on 0, 4 and 9, so a miss also rewrites gKouzaBlk.Rec. The old fields cannot be relied on
// after this call, even when nothing was found. The credit, remark and unit files follow the same
// pattern.
void ReadFstKouza() {
    readFieldsKeyed(kFileKouza, gKouzaBlk, btr::kOpGetFirst, {4, 9}, CopyWhen::FoundNotFoundOrEnd,
                    unpackKouza, "ReadFst　口座");
}
// Has no key argument: the value to look for must already be in the block's key buffer, and its
// key number selects the index.
void ReadEqKouza() {
    readFieldsKeyed(kFileKouza, gKouzaBlk, btr::kOpGetEqual, {4, 9}, CopyWhen::FoundNotFoundOrEnd,
                    unpackKouza, "ReadEQ  口座");
}
// Unlike the first and equal reads, this copies only a record that was found. On an empty file the
// fields keep what they held before, so a caller looking for the highest code must test gBtrStat
// before using Rec.
void ReadLstKouza() {
    readFieldsKeyed(kFileKouza, gKouzaBlk, btr::kOpGetLast, {9}, CopyWhen::Found, unpackKouza,
                    "ReadLST  口座");
}
void ReadNxtKouza() {
    uint32_t len = kFieldReadLen;
    readFieldsNext(gKouzaBlk, len, CopyWhen::FoundOrEnd, unpackKouza, "ReadNXT　口座");
}
WriteResult WriteKouza() {
    return writeFields(kFileKouza, gKouzaBlk, kKouzaRecLen, false, packKouza, "Write  口座");
}
// An update names no file and no key; it rewrites the record the block is positioned on. Read that
// record first, change the fields in Rec, then call this, with no other read on the block in
// between.
WriteResult UpdateKouza() {
    return writeFields(kFileKouza, gKouzaBlk, kKouzaRecLen, true, packKouza, "Update  口座");
}

// ---- Credit.dat ---------------------------------------------------------------

void OpenCredit() {
    BtrOpenFile(kFileCredit, gCreditBlk, gKakeiboPath, "Credit.dat", kCreditRecLen,
                "Open　クレジット");
}
void CloseCredit() {
    FieldBuffer buf{};
    BtrCloseFile(kFileCredit, gCreditBlk, buf.data(), "Close　クレジット");
}
void ReadFstCredit() {
    readFieldsKeyed(kFileCredit, gCreditBlk, btr::kOpGetFirst, {4, 9}, CopyWhen::FoundNotFoundOrEnd,
                    unpackCredit, "ReadFst　クレジット");
}
void ReadEqCredit() {
    readFieldsKeyed(kFileCredit, gCreditBlk, btr::kOpGetEqual, {4, 9}, CopyWhen::FoundNotFoundOrEnd,
                    unpackCredit, "ReadEQ  クレジット");
}
void ReadLstCredit() {
    readFieldsKeyed(kFileCredit, gCreditBlk, btr::kOpGetLast, {9}, CopyWhen::Found, unpackCredit,
                    "ReadLST  クレジット");
}
void ReadNxtCredit() {
    uint32_t len = kFieldReadLen;
    readFieldsNext(gCreditBlk, len, CopyWhen::FoundOrEnd, unpackCredit, "ReadNXT　クレジット");
}
WriteResult WriteCredit() {
    return writeFields(kFileCredit, gCreditBlk, kCreditRecLen, false, packCredit,
                       "Write  クレジット");
}
WriteResult UpdateCredit() {
    return writeFields(kFileCredit, gCreditBlk, kCreditRecLen, true, packCredit,
                       "Update  クレジット");
}

// ---- Bikou.dat ----------------------------------------------------------------

void OpenBikou() {
    BtrOpenFile(kFileBikou, gBikouBlk, gKakeiboPath, "Bikou.dat", kBikouRecLen, "Open　備考");
}
void CloseBikou() {
    FieldBuffer buf{};
    BtrCloseFile(kFileBikou, gBikouBlk, buf.data(), "Close　備考");
}
void ReadFstBikou() {
    readFieldsKeyed(kFileBikou, gBikouBlk, btr::kOpGetFirst, {4, 9}, CopyWhen::FoundNotFoundOrEnd,
                    unpackBikou, "ReadFst　備考");
}
void ReadEqBikou() {
    readFieldsKeyed(kFileBikou, gBikouBlk, btr::kOpGetEqual, {4, 9}, CopyWhen::FoundNotFoundOrEnd,
                    unpackBikou, "ReadEQ  備考");
}
void ReadLstBikou() {
    readFieldsKeyed(kFileBikou, gBikouBlk, btr::kOpGetLast, {9}, CopyWhen::Found, unpackBikou,
                    "ReadLST  備考");
}
void ReadNxtBikou() {
    uint32_t len = kFieldReadLen;
    readFieldsNext(gBikouBlk, len, CopyWhen::FoundOrEnd, unpackBikou, "ReadNXT　備考");
}
WriteResult WriteBikou() {
    return writeFields(kFileBikou, gBikouBlk, kBikouRecLen, false, packBikou, "Write  備考");
}
WriteResult UpdateBikou() {
    return writeFields(kFileBikou, gBikouBlk, kBikouRecLen, true, packBikou, "Update  備考");
}
WriteResult DeleteBikou() {
    return deleteLocal(gBikouBlk, "Delete　備考");
}

// ---- Tani.dat -----------------------------------------------------------------

void OpenTani() {
    BtrOpenFile(kFileTani, gTaniBlk, gKakeiboPath, "Tani.dat", kTaniRecLen, "Open　単位");
}
void CloseTani() {
    FieldBuffer buf{};
    BtrCloseFile(kFileTani, gTaniBlk, buf.data(), "Close　単位");
}
void ReadFstTani() {
    readFieldsKeyed(kFileTani, gTaniBlk, btr::kOpGetFirst, {4, 9}, CopyWhen::FoundNotFoundOrEnd,
                    unpackTani, "ReadFst　単位");
}
void ReadEqTani() {
    readFieldsKeyed(kFileTani, gTaniBlk, btr::kOpGetEqual, {4, 9}, CopyWhen::FoundNotFoundOrEnd,
                    unpackTani, "ReadEQ  単位");
}
void ReadLstTani() {
    readFieldsKeyed(kFileTani, gTaniBlk, btr::kOpGetLast, {9}, CopyWhen::Found, unpackTani,
                    "ReadLST  単位");
}
void ReadNxtTani() {
    // Passes the block's own DataLen, where the account, credit and remark files pass a fresh
    // 1024. The length offered is therefore what DataLen holds at this moment, and a length the
    // read returns goes into the block.
    readFieldsNext(gTaniBlk, gTaniBlk.DataLen, CopyWhen::FoundOrEnd, unpackTani, "ReadNXT　単位");
}
WriteResult WriteTani() {
    return writeFields(kFileTani, gTaniBlk, kTaniRecLen, false, packTani, "Write  単位");
}
WriteResult UpdateTani() {
    return writeFields(kFileTani, gTaniBlk, kTaniRecLen, true, packTani, "Update  単位");
}
WriteResult DeleteTani() {
    return deleteLocal(gTaniBlk, "Delete　単位");
}

// ---- Jidou.dat: reads copy only a record found ----------------------------------

namespace {
void readJidou(int16_t op, std::initializer_list<int16_t> passList, std::string_view label) {
    FieldBuffer buf{};
    // DataLen is both the length offered and the place for the length read, so it must not exceed
    // the local buffer.
    if (gJidouBlk.DataLen > kFieldReadLen) gJidouBlk.DataLen = kFieldReadLen;
    if (!BtrReadKeyed(kFileJidou, gJidouBlk, op, buf.data(), gJidouBlk.DataLen, passList, label))
        return;
    // A miss leaves gJidouBlk.Rec alone, unlike the equal read of the other field files, which
    // overwrites it on 4 and 9. Code that tests the fields instead of the status would see the
    // previous record here.
    if (gBtrStat == btr::kOk) unpackJidou(buf.data(), gJidouBlk.Rec);
}
}  // namespace

void OpenJidou() {
    BtrOpenFile(kFileJidou, gJidouBlk, gKakeiboPath, "Jidou.dat", kJidouRecLen, "Open　Jidou");
}
void CloseJidou() {
    FieldBuffer buf{};
    BtrCloseFile(kFileJidou, gJidouBlk, buf.data(), "Close　Jidou");
}
void ReadFstJidou() {
    readJidou(btr::kOpGetFirst, {4, 9}, "ReadFst　Jidou");
}
void ReadEqJidou() {
    readJidou(btr::kOpGetEqual, {4, 9}, "ReadEQ  Jidou");
}
void ReadLstJidou() {
    // Reports nothing: unexpected statuses stay in gBtrStat for the caller.
    if (gFileState[kFileJidou] == kStateAbsent) {
        gBtrStat = btr::kEndOfFile;
        return;
    }
    FieldBuffer buf{};
    if (gJidouBlk.DataLen > kFieldReadLen) gJidouBlk.DataLen = kFieldReadLen;
    // Calls the engine directly, since going through BtrReadKeyed would bring in its error
    // handling. That is also why the absent file has to be tested by hand above.
    gBtrStat = btr::BTRV(btr::kOpGetLast, gJidouBlk.PosBlk, buf.data(), gJidouBlk.DataLen,
                         gJidouBlk.KeyBuf, static_cast<uint16_t>(gBtrKeyLen), gJidouBlk.KeyNo);
    if (gBtrStat == btr::kOk) unpackJidou(buf.data(), gJidouBlk.Rec);
}
void ReadNxtJidou() {
    if (gJidouBlk.DataLen > kFieldReadLen) gJidouBlk.DataLen = kFieldReadLen;
    readFieldsNext(gJidouBlk, gJidouBlk.DataLen, CopyWhen::Found, unpackJidou, "ReadNXT　Jidou");
}
WriteResult WriteJidou() {
    return writeFields(kFileJidou, gJidouBlk, kJidouRecLen, false, packJidou, "Write  jidou");
}
WriteResult UpdateJidou() {
    return writeFields(kFileJidou, gJidouBlk, kJidouRecLen, true, packJidou, "Update  Jidou");
}
WriteResult DeleteJidou() {
    return deleteLocal(gJidouBlk, "Delete　Jidou");
}

// ---- Kyuyo.dat ------------------------------------------------------------------

void OpenKyuyo() {
    BtrOpenFile(kFileKyuyo, gKyuyoBlk, gKakeiboPath, "Kyuyo.dat", kKyuyoRecLen, "Open　Kyuyo");
}
void CloseKyuyo() {
    BtrCloseFile(kFileKyuyo, gKyuyoBlk, gKyuyoBlk.Rec.data(), "Close　Kyuyo");
}
void ReadEqKyuyo(KyuyoBuf& rec) {
    readCallerKeyed(kFileKyuyo, gKyuyoBlk, btr::kOpGetEqual, rec, {4, 9}, "ReadEQ  Kyuyo");
}
// Only 9 is in the pass list, because a search for a key or the next higher one ends with end of
// file when there is none. ReadLtKyuyo does the same in the other direction.
void ReadGeKyuyo(KyuyoBuf& rec) {
    readCallerKeyed(kFileKyuyo, gKyuyoBlk, btr::kOpGetGreaterOrEqual, rec, {9},
                    "ReadGtorEQ  Kyuyo");
}
void ReadLtKyuyo(KyuyoBuf& rec) {
    readCallerKeyed(kFileKyuyo, gKyuyoBlk, btr::kOpGetLess, rec, {9}, "ReadLT  Kyuyo");
}
void ReadNxtKyuyo(KyuyoBuf& rec) {
    readCallerNext(gKyuyoBlk, rec, "ReadNXT　Kyuyo");
}
WriteResult WriteKyuyo(KyuyoBuf& rec) {
    // Salary reads store the length read in DataLen, so it is set back to the full record before
    // sending. The data comes from rec, not from gKyuyoBlk.Rec.
    gKyuyoBlk.DataLen = kKyuyoRecLen;
    return BtrInsert(kFileKyuyo, gKyuyoBlk, rec.data(), gKyuyoBlk.DataLen, "Write  Kyuyo");
}
WriteResult UpdateKyuyo(KyuyoBuf& rec) {
    gKyuyoBlk.DataLen = kKyuyoRecLen;
    return BtrUpdate(gKyuyoBlk, rec.data(), gKyuyoBlk.DataLen, "Update  Kyuyo");
}
WriteResult DeleteKyuyo() {
    return deleteLocal(gKyuyoBlk, "Delete　Kyuyo");
}

// ---- Yosan<yy>.dat --------------------------------------------------------------

void CloseYosan() {
    BtrCloseFile(kFileYosan, gYosanBlk, gYosanBlk.Rec.data(), "Close　予算");
}
void ReadEqYosan() {
    readRecKeyed(kFileYosan, gYosanBlk, btr::kOpGetEqual, {4, 9}, "ReadEQ  yosan");
}
void ReadGeYosan() {
    readRecKeyed(kFileYosan, gYosanBlk, btr::kOpGetGreaterOrEqual, {9}, "ReadGtorEQ  Yosan");
}
void ReadNxtYosan() {
    readRecStep(gYosanBlk, btr::kOpGetNext, "ReadNXT　yosan");
}
WriteResult WriteYosan(int16_t month, const YosanLine& line) {
    auto& r = gYosanBlk.Rec;
    // Builds the record in the block's own area, so the budget record read last is lost. Clearing
    // first makes sure none of its bytes remain beyond the fields set below.
    r.fill(0);
    r[0] = static_cast<uint8_t>(month);
    r[1] = static_cast<uint8_t>(line.kind);
    // The codes are stored as code3, code2, code1, the reverse of their numbering. The amount
    // follows at byte 8: 1000 is stored as E8 03 00 00.
    put16(r.data(), 2, line.code3);
    put16(r.data(), 4, line.code2);
    put16(r.data(), 6, line.code1);
    put32(r.data(), 8, line.amount);
    gYosanBlk.DataLen = kYosanRecLen;
    return BtrInsert(kFileYosan, gYosanBlk, r.data(), gYosanBlk.DataLen, "Write  予算ファイル");
}
WriteResult DeleteYosan() {
    return deleteLocal(gYosanBlk, "Delete　予算");
}

// ---- suitou<yy>.dat ---------------------------------------------------------------

void OpenSuitou() {
    // The year is taken from gNendo at the moment of opening. Changing gNendo later does not
    // switch an open file; it must be closed and opened again. The other yearly files opened here
    // work the same way.
    BtrOpenFile(kFileSuitou, gSuitouBlk, gKakeiboPath, NendoDatName("suitou", gNendo),
                kSuitouRecLen, "Open　出納帳");
}
void CloseSuitou() {
    BtrCloseFile(kFileSuitou, gSuitouBlk, gSuitouBlk.Rec.data(), "Close　現金");
}
void ReadEqSuitou() {
    readRecKeyed(kFileSuitou, gSuitouBlk, btr::kOpGetEqual, {4, 9}, "ReadEQ  出納帳");
}
void ReadGeSuitou() {
    readRecKeyed(kFileSuitou, gSuitouBlk, btr::kOpGetGreaterOrEqual, {9}, "ReadGtorEQ  出納帳");
}
void ReadLtSuitou() {
    readRecKeyed(kFileSuitou, gSuitouBlk, btr::kOpGetLess, {9}, "ReadLT  出納帳");
}
void ReadNxtSuitou() {
    readRecStep(gSuitouBlk, btr::kOpGetNext, "ReadNXT　出納帳");
}
namespace {
// The ledger walked by walk; a failure that ended it is reported as a step's
// would be.
template <class Walk, class Visitor>
void walkSuitou(Walk walk, Visitor visit, void* context) {
    // Offers the full length before walking, as readRecStep does for single steps. One template
    // serves both walks, which differ only in the walk function and the type of visitor it takes.
    gSuitouBlk.DataLen = kSuitouRecLen;
    gBtrStat = walk(gSuitouBlk.PosBlk, gSuitouBlk.Rec.data(), gSuitouBlk.DataLen, gSuitouBlk.KeyBuf,
                    gSuitouBlk.KeyNo, visit, context);
    // End of file is the normal way for a walk to finish, so it is not reported and stays in
    // gBtrStat, as does 0.
    if (gBtrStat != btr::kOk && gBtrStat != btr::kEndOfFile)
        SubBtrError(gBtrStat, "ReadNXT　出納帳");
}
}  // namespace
void WalkNxtSuitou(btr::RecordVisitor visit, void* context) {
    walkSuitou(btr::walkNext, visit, context);
}
void WalkNxtSuitouWithIds(btr::IdRecordVisitor visit, void* context) {
    walkSuitou(btr::walkNextWithIds, visit, context);
}
void WalkStoredSuitou(btr::RecordVisitor visit, void* context) {
    BtrWalkStored(kFileSuitou, gSuitouBlk, kSuitouRecLen, visit, context, "ReadNXT　出納帳");
}
bool SuitouKeyIds(int16_t keyNo, const btr::KeyBuf& low, const btr::KeyBuf& high,
                  std::vector<int64_t>& ids) {
    // The status is only compared, not put in gBtrStat. A false result means ids should not be
    // used, and gBtrStat does not explain why.
    return btr::keyIds(gSuitouBlk.PosBlk, keyNo, low, high, ids) == btr::kOk;
}
void ReadPrevSuitou() {
    readRecStep(gSuitouBlk, btr::kOpGetPrevious, "ReadPrev　出納帳");
}
namespace {
// Counts calls to WriteSuitouRec and DeleteSuitou. An unchanged count tells a caller that neither
// has run since it last looked, so anything worked out from the ledger through them still holds.
uint64_t gSuitouWrites = 0;
}  // namespace

uint64_t SuitouWriteCount() {
    return gSuitouWrites;
}

WriteResult WriteSuitouRec() {
    // Counted before the insert, so a failed write counts too. That can cost a needless refresh
    // but cannot hide a change.
    ++gSuitouWrites;
    gSuitouBlk.DataLen = kSuitouRecLen;
    return BtrInsert(kFileSuitou, gSuitouBlk, gSuitouBlk.Rec.data(), gSuitouBlk.DataLen,
                     "Write  出納帳");
}
WriteResult DeleteSuitou() {
    ++gSuitouWrites;
    return deleteLocal(gSuitouBlk, "Delete　現金");
}

// ---- bunkat<yy>.dat ---------------------------------------------------------------

BunkatRec UnpackBunkat(const BunkatBuf& buf) {
    namespace b = bunkat_rec;
    // Uses the same bunkat_rec offsets as PackBunkat, so a change of layout reaches both. The kind
    // is a single unsigned byte, while the other fields are read as 16-bit or 32-bit numbers.
    const uint8_t* p = buf.data();
    BunkatRec r;
    r.kind = p[b::kKind];
    r.code3 = getI16(p, b::kCode3);
    r.code2 = getI16(p, b::kCode2);
    r.code1 = getI16(p, b::kCode1);
    r.card = getI16(p, b::kCard);
    r.useDate = getI32(p, b::kUseDate);
    r.useSeqNo = getI16(p, b::kUseSeqNo);
    r.dueDate = getI32(p, b::kDueDate);
    r.amount = getI32(p, b::kAmount);
    r.no = getI16(p, b::kNo);
    r.count = getI16(p, b::kCount);
    return r;
}

void PackBunkat(const BunkatRec& r, BunkatBuf& buf) {
    namespace b = bunkat_rec;
    // Clears the whole buffer first, so bytes without a field become zeros. Unpacking a record and
    // packing it again therefore keeps only the fields of BunkatRec.
    buf.fill(0);
    uint8_t* p = buf.data();
    p[b::kKind] = static_cast<uint8_t>(r.kind);
    putI16(p, b::kCode3, r.code3);
    putI16(p, b::kCode2, r.code2);
    putI16(p, b::kCode1, r.code1);
    putI16(p, b::kCard, r.card);
    putI32(p, b::kUseDate, r.useDate);
    putI16(p, b::kUseSeqNo, r.useSeqNo);
    putI32(p, b::kDueDate, r.dueDate);
    putI32(p, b::kAmount, r.amount);
    putI16(p, b::kNo, r.no);
    putI16(p, b::kCount, r.count);
}

void OpenBunkatu() {
    BtrOpenFile(kFileBunkat, gBunkatBlk, gKakeiboPath, NendoDatName("bunkat", gNendo),
                kBunkatRecLen, "Open　bunkatu");
}
void CloseBunkatu() {
    BtrCloseFile(kFileBunkat, gBunkatBlk, gBunkatBlk.Rec.data(), "Close　bunkatu");
}
void ReadEqBunkatu() {
    readRecKeyed(kFileBunkat, gBunkatBlk, btr::kOpGetEqual, {4, 9}, "ReadEQ  bunkatu");
}
void ReadGeBunkatu() {
    readRecKeyed(kFileBunkat, gBunkatBlk, btr::kOpGetGreaterOrEqual, {9}, "ReadGtorEQ  bunkatu");
}
void ReadLtBunkatu() {
    readRecKeyed(kFileBunkat, gBunkatBlk, btr::kOpGetLess, {9}, "ReadLT  bunkatu");
}
void ReadNxtBunkatu() {
    readRecStep(gBunkatBlk, btr::kOpGetNext, "ReadNXT　bunkatu");
}
// Sends gBunkatBlk.Rec as it stands, so the record has to be put there first, for instance with
// PackBunkat. Any read in between would replace it.
WriteResult WriteBunkatu() {
    gBunkatBlk.DataLen = kBunkatRecLen;
    return BtrInsert(kFileBunkat, gBunkatBlk, gBunkatBlk.Rec.data(), gBunkatBlk.DataLen,
                     "Write  クレジット明細");
}
WriteResult UpdateBunkatu() {
    gBunkatBlk.DataLen = kBunkatRecLen;
    return BtrUpdate(gBunkatBlk, gBunkatBlk.Rec.data(), gBunkatBlk.DataLen,
                     "Update  クレジット明細");
}
WriteResult DeleteBunkatu() {
    return deleteLocal(gBunkatBlk, "Delete　bunkatu");
}

// ---- Zan<yy>.dat ------------------------------------------------------------------

void OpenZandaka() {
    BtrOpenFile(kFileZan, gZanBlk, gKakeiboPath, NendoDatName("Zan", gNendo), kZanRecLen,
                "Open　Zandaka");
}
void CloseZandaka() {
    BtrCloseFile(kFileZan, gZanBlk, gZanBlk.Rec.data(), "Close　zandaka");
}
void ReadEqZandaka() {
    readRecKeyed(kFileZan, gZanBlk, btr::kOpGetEqual, {4, 9}, "ReadEQ  Zandaka");
}
WriteResult WriteZandaka() {
    gZanBlk.DataLen = kZanRecLen;
    return BtrInsert(kFileZan, gZanBlk, gZanBlk.Rec.data(), gZanBlk.DataLen, "Write  残高ファイル");
}
// Rewrites the whole balance record from gZanBlk.Rec. After ReadEqZandaka, change the bytes in
// place and call this; bytes left alone go back as they were read.
WriteResult UpdateZandaka() {
    gZanBlk.DataLen = kZanRecLen;
    return BtrUpdate(gZanBlk, gZanBlk.Rec.data(), gZanBlk.DataLen, "Update  残高");
}

// ---- start<yy>.dat ----------------------------------------------------------------

void OpenStart() {
    BtrOpenFile(kFileStart, gStartBlk, gKakeiboPath, NendoDatName("start", gNendo), kStartRecLen,
                "Open　Start");
}
void CloseStart() {
    BtrCloseFile(kFileStart, gStartBlk, gStartBlk.Rec.data(), "Close　Start");
}
void ReadEqStart() {
    readRecKeyed(kFileStart, gStartBlk, btr::kOpGetEqual, {4, 9}, "ReadEQ  Start");
}
WriteResult WriteStart() {
    gStartBlk.DataLen = kStartRecLen;
    return BtrInsert(kFileStart, gStartBlk, gStartBlk.Rec.data(), gStartBlk.DataLen,
                     "Write  開始情報");
}
WriteResult UpdateStart() {
    gStartBlk.DataLen = kStartRecLen;
    return BtrUpdate(gStartBlk, gStartBlk.Rec.data(), gStartBlk.DataLen, "Update  Start");
}

// ---- kankyou.dat (the ledger registry) --------------------------------------------

namespace {
// Number of KankyouHold objects not yet released. While it is above 0, CloseKankyou only notes the
// request, so a routine that opens and closes the registry itself does not close it for the code
// around it.
int gKankyouHolds = 0;
bool gKankyouCloseHeld = false;  // a close that a hold kept back
}  // namespace

void OpenKankyou() {
    // The flag alone is not enough: if the file is no longer in the open state, a real open has to
    // follow.
    if (gKankyouCloseHeld && gFileState[kFileKankyou] == kStateOpen) {
        // Still open since the close held back: as a new open leaves it.
        gKankyouCloseHeld = false;
        gKankyouBlk.DataLen = kKankyouRecLen;
        gBtrStat = btr::kOk;
        return;
    }
    // 20 (another program holds the registry) returns quietly while the
    // program starts, which retries; afterwards it is a file held past the
    // wait like any other, not a closed registry read on.
    if (StartingUp()) {
        BtrOpenFile(kFileKankyou, gKankyouBlk, kankyouFolder(), "kankyou.dat", kKankyouRecLen,
                    "Open　環境", {btr::kBusy});
    } else {
        BtrOpenFile(kFileKankyou, gKankyouBlk, kankyouFolder(), "kankyou.dat", kKankyouRecLen,
                    "Open　環境");
    }
}
void CloseKankyou() {
    // Reports success although the file stays open, so callers go on as after a real close. The
    // next OpenKankyou cancels the request, or the last release carries it out.
    if (gKankyouHolds > 0 && gFileState[kFileKankyou] == kStateOpen) {
        gKankyouCloseHeld = true;
        gBtrStat = btr::kOk;
        return;
    }
    gKankyouCloseHeld = false;
    BtrCloseFile(kFileKankyou, gKankyouBlk, gKankyouBlk.Rec.data(), "Close　環境");
}

KankyouHold::KankyouHold() {
    ++gKankyouHolds;
}

KankyouHold::~KankyouHold() {
    release();
}

// May be called early and again by the destructor; held_ makes sure the count goes down only once
// per object.
void KankyouHold::release() {
    if (!held_) return;
    held_ = false;
    // With two holds and a close kept back, the first release takes the count from 2 to 1 and
    // returns, and the second takes it to 0 and closes. If no close was asked for, the registry
    // stays open.
    if (--gKankyouHolds > 0 || !gKankyouCloseHeld) return;
    // The close held back happened before what ran since: its status is not
    // theirs to overwrite.
    const int16_t status = gBtrStat;
    // The count is 0 by now, so CloseKankyou gets past its own test and really closes.
    CloseKankyou();
    // Only a successful close gives way to the earlier status; a failed one stays in gBtrStat for
    // the caller to see.
    if (gBtrStat == btr::kOk) gBtrStat = status;
}
// Reads into a local buffer that is then dropped, so gKankyouBlk.Rec keeps its contents. The call
// serves for its status and for the position it sets, not for the data.
void ReadFstKankyou() {
    std::array<uint8_t, kFieldReadLen> local{};
    uint32_t len = kFieldReadLen;
    BtrReadKeyed(kFileKankyou, gKankyouBlk, btr::kOpGetFirst, local.data(), len, {4, 9},
                 "ReadFst　環境");
}
void ReadEqKankyou() {
    readRecKeyed(kFileKankyou, gKankyouBlk, btr::kOpGetEqual, {4, 9}, "ReadEQ  Kankyou");
}
void ReadLstKankyou() {
    readRecKeyed(kFileKankyou, gKankyouBlk, btr::kOpGetLast, {4, 9}, "ReadLST  Kankyou");
}
void ReadGeKankyou() {
    readRecKeyed(kFileKankyou, gKankyouBlk, btr::kOpGetGreaterOrEqual, {4, 9},
                 "ReadGTorEQ  Kankyou");
}
void ReadNxtKankyou() {
    // The step read gets no file number, so the absent file is handled here and looks like the end
    // of the registry. A loop over the entries then stops at once.
    if (gFileState[kFileKankyou] == kStateAbsent) {
        gBtrStat = btr::kEndOfFile;
        return;
    }
    readRecStep(gKankyouBlk, btr::kOpGetNext, "ReadNXT  Kankyou");
}
WriteResult WriteKankyou() {
    gKankyouBlk.DataLen = kKankyouRecLen;
    return BtrInsert(kFileKankyou, gKankyouBlk, gKankyouBlk.Rec.data(), gKankyouBlk.DataLen,
                     "Write  環境");
}
WriteResult UpdateKankyou() {
    gKankyouBlk.DataLen = kKankyouRecLen;
    return BtrUpdate(gKankyouBlk, gKankyouBlk.Rec.data(), gKankyouBlk.DataLen, "Update  環境");
}
// Hands over the block's own record and length instead of going through deleteLocal, so whatever
// the call writes to either one ends up in the block.
WriteResult DeleteKankyou() {
    return BtrDelete(gKankyouBlk, gKankyouBlk.Rec.data(), gKankyouBlk.DataLen,
                     "Delete　環境ファイル");
}

// ---- Kyuyo<yy>.dat (salary amounts) ------------------------------------------------

void OpenKyuyoKingaku() {
    BtrOpenFile(kFileKyuyoKingaku, gKyuyoKinBlk, gKakeiboPath, NendoDatName("Kyuyo", gNendo),
                kKyuyoRecLen, "Open　給与金額ファイル");
}
void CloseKyuyoKingaku() {
    BtrCloseFile(kFileKyuyoKingaku, gKyuyoKinBlk, gKyuyoKinBlk.Rec.data(),
                 "Close　給与金額ファイル");
}
// On a miss rec is untouched, so defaults the caller filled in beforehand remain.
void ReadEqKyuyoKingaku(KyuyoBuf& rec) {
    readCallerKeyed(kFileKyuyoKingaku, gKyuyoKinBlk, btr::kOpGetEqual, rec, {4, 9},
                    "ReadEQ  給与金額ファイル");
}
void ReadNxtKyuyoKingaku(KyuyoBuf& rec) {
    readCallerNext(gKyuyoKinBlk, rec, "ReadNXT　給与金額ファイル");
}
WriteResult WriteKyuyoKingaku(KyuyoBuf& rec) {
    gKyuyoKinBlk.DataLen = kKyuyoRecLen;
    return BtrInsert(kFileKyuyoKingaku, gKyuyoKinBlk, rec.data(), gKyuyoKinBlk.DataLen,
                     "Write  給与金額ファイル");
}
WriteResult UpdateKyuyoKingaku(KyuyoBuf& rec) {
    gKyuyoKinBlk.DataLen = kKyuyoRecLen;
    return BtrUpdate(gKyuyoKinBlk, rec.data(), gKyuyoKinBlk.DataLen, "Update  給与金額ファイル");
}
WriteResult DeleteKyuyoKingaku() {
    return deleteLocal(gKyuyoKinBlk, "Delete 給与金額ファイル");
}

// ---- Registration with the access layer -------------------------------------------

void RegisterSuiSubFile();  // basSuitouFile.cpp

// The ledger's own files: their blocks and routines for CreateFileByNo and the
// fatal sweep. The budget file's open belongs to the budget view.
void RegisterLedgerFiles() {
    RegisterSuiSubFile();
    // Number, block and routines in a row must belong to the same file. The open and close
    // functions share one type, so the compiler would not notice a swapped pair. A new ledger file
    // needs a row here as well.
    RegisterFile(kFileKouza, gKouzaBlk, OpenKouza, CloseKouza);
    RegisterFile(kFileCredit, gCreditBlk, OpenCredit, CloseCredit);
    RegisterFile(kFileBikou, gBikouBlk, OpenBikou, CloseBikou);
    RegisterFile(kFileTani, gTaniBlk, OpenTani, CloseTani);
    RegisterFile(kFileJidou, gJidouBlk, OpenJidou, CloseJidou);
    RegisterFile(kFileKyuyo, gKyuyoBlk, OpenKyuyo, CloseKyuyo);
    RegisterFile(kFileYosan, gYosanBlk, nullptr, CloseYosan);
    RegisterFile(kFileSuitou, gSuitouBlk, OpenSuitou, CloseSuitou);
    RegisterFile(kFileBunkat, gBunkatBlk, OpenBunkatu, CloseBunkatu);
    RegisterFile(kFileZan, gZanBlk, OpenZandaka, CloseZandaka);
    RegisterFile(kFileStart, gStartBlk, OpenStart, CloseStart);
    RegisterFile(kFileKankyou, gKankyouBlk, OpenKankyou, CloseKankyou);
    RegisterFile(kFileKyuyoKingaku, gKyuyoKinBlk, OpenKyuyoKingaku, CloseKyuyoKingaku);
}

// ---- Tax-inclusive amount -----------------------------------------------------------

std::string FncZeikomi(double& amount) {
    // In double: a single-precision tax part is off by up to a yen from ten
    // million yen upward (123456789 at 5 % would come to 129629629).
    const double tax = gTaxRate * amount / 100.0;
    amount = amount + tax;
    const double whole = std::trunc(amount);
    // Rounds a positive total to whole units, with halves going up. At 5 %, 1050 gives a tax of
    // 52.5 and a total of 1102.5, which becomes 1103, while 1102.45 would become 1102.
    amount = (amount - whole >= 0.5) ? whole + 1 : whole;
    // Keeps the total to nine digits. The cap is applied after rounding, so rounding up cannot
    // pass it, and both amount and the text show the capped value.
    if (amount >= 999999999) amount = 999999999;
    return std::to_string(static_cast<long long>(amount));
}

}  // namespace data
