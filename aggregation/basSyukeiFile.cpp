// The saved year results: record layout, file routines, the save and the read.
#include "aggregation/basSyukeiFile.h"

#include "data/RecBytes.h"
#include "platform/base/ValueAt.h"
#include "platform/records/RecordManager.h"
#include "shell/basModalShow.h"

namespace aggregation {

// Keeps the year results in a Btrieve file through one shared block, whose key buffer and position
// the routines here work on. The reads return nothing: their outcome is in data::gBtrStat, which
// has to be checked before the record is used. Update and delete act on the record last read, so a
// read must come just before them. A save runs open, transaction, replacement kind by kind, commit
// or abort, then close.
data::BtrBlockBase gSyukeiBlk;

namespace {

constexpr const char* kSaveFailed =
    "年集計のデータを保存できませんでした。保存済みのデータは変わっていません。";

// An equal read looks for whatever SetSyukeiKey last put in the key buffer. Unless the status is
// kOk, rec keeps its former contents.
void readKeyed(int16_t op, SyukeiRec& rec, const char* label) {
    SyukeiBuf buf{};
    uint32_t len = kSyukeiRecLen;
    gSyukeiBlk.KeyNo = 0;
    if (data::BtrReadKeyed(data::kFileSyukei, gSyukeiBlk, op, buf.data(), len, {0, 4, 9}, label) &&
        data::gBtrStat == btr::kOk)
        ConvSyukeiRec(buf, rec, 0);
}

// Writes rec at its key: replaces a record already there, else inserts.
bool putAtKey(SyukeiRec& rec) {
    SetSyukeiKey(rec.marker, rec.kind, rec.code1, rec.code2, rec.code3);
    SyukeiRec found;
    // Besides showing whether the key exists, this read makes the record current, which the update
    // needs. Two list entries with the same codes therefore end as one record holding the later
    // amount.
    ReadEqSyukei(found);
    return !(data::gBtrStat == btr::kOk ? UpdateSyukei(rec) : WriteSyukei(rec)).failed();
}

// Clears the kind first, so that categories no longer in list leave no old record behind. New
// records take their kind from the list entry, not from the argument, so the two must agree for
// the next save to find them.
bool replaceKind(int16_t kind, const std::vector<HimokuItem>& list,
                 const std::vector<int32_t>& amounts, int16_t count, int32_t total) {
    SyukeiRec rec;
    ReadFstSyukei(rec);
    while (data::gBtrStat == btr::kOk) {
        if (rec.kind == kind && rec.marker == kSyukeiMarker) {
            if (DeleteSyukei().failed()) return false;
        }
        ReadNxtSyukei(rec);
    }
    SyukeiRec sum{kSyukeiMarker, kind, 0, 0, 0, total};
    if (!putAtKey(sum)) return false;
    // Entries start at 1. With count 5 and a list of 4 elements, entries 1 to 3 are stored.
    for (int16_t f = 1; f <= count && static_cast<std::size_t>(f) < list.size(); ++f) {
        const HimokuItem& e = list[static_cast<std::size_t>(f)];
        SyukeiRec r{kSyukeiMarker, e.kind,  e.code1,
                    e.code2,       e.code3, rt::ValueAt(amounts, e.code1)};
        if (!putAtKey(r)) return false;
    }
    return true;
}

}  // namespace

// Marker and kind take one byte each, so only 0 to 255 survive the round trip: a kind of -1 would
// read back as 255.
void ConvSyukeiRec(SyukeiBuf& buf, SyukeiRec& rec, int16_t direction) {
    if (direction == 0) {
        rec.marker = buf[0];
        rec.kind = buf[1];
        rec.code3 = data::getI16(buf.data(), 2);
        rec.code2 = data::getI16(buf.data(), 4);
        rec.code1 = data::getI16(buf.data(), 6);
        rec.amount = data::getI32(buf.data(), 8);
        return;
    }
    buf[0] = static_cast<uint8_t>(rec.marker);
    buf[1] = static_cast<uint8_t>(rec.kind);
    data::putI16(buf.data(), 2, rec.code3);
    data::putI16(buf.data(), 4, rec.code2);
    data::putI16(buf.data(), 6, rec.code1);
    data::putI32(buf.data(), 8, rec.amount);
}

void RegisterSyukeiFile() {
    data::RegisterFile(data::kFileSyukei, gSyukeiBlk, &OpenSyukei, &CloseSyukei);
}

void OpenSyukei() {
    RegisterSyukeiFile();
    data::BtrOpenFile(data::kFileSyukei, gSyukeiBlk, data::gKakeiboPath,
                      data::NendoDatName("Syukei", data::gNendo), kSyukeiRecLen, "Open　Syukei");
}

void CloseSyukei() {
    SyukeiBuf buf{};
    data::BtrCloseFile(data::kFileSyukei, gSyukeiBlk, buf.data(), "Close　Syukei");
}

void ReadEqSyukei(SyukeiRec& rec) {
    readKeyed(btr::kOpGetEqual, rec, "ReadEQ  syukei");
}

void ReadFstSyukei(SyukeiRec& rec) {
    readKeyed(btr::kOpGetFirst, rec, "ReadFst　syukei");
}

// Goes on from the position an earlier read left. An equal read in mid-walk would move that
// position, so replaceKind has to finish its deleting walk before it calls putAtKey.
void ReadNxtSyukei(SyukeiRec& rec) {
    SyukeiBuf buf{};
    uint32_t len = kSyukeiRecLen;
    gSyukeiBlk.KeyNo = 0;
    data::BtrReadStep(gSyukeiBlk, btr::kOpGetNext, buf.data(), len, "ReadNXT　syukei");
    if (data::gBtrStat == btr::kOk) ConvSyukeiRec(buf, rec, 0);
}

data::WriteResult DeleteSyukei() {
    SyukeiBuf buf{};
    uint32_t len = kSyukeiRecLen;
    return data::BtrDelete(gSyukeiBlk, buf.data(), len, "Delete　syukei");
}

data::WriteResult WriteSyukei(SyukeiRec& rec) {
    RegisterSyukeiFile();
    SyukeiBuf buf{};
    ConvSyukeiRec(buf, rec, 1);
    uint32_t len = kSyukeiRecLen;
    gSyukeiBlk.KeyNo = 0;
    return data::BtrInsert(data::kFileSyukei, gSyukeiBlk, buf.data(), len, "Write  Syukei");
}

data::WriteResult UpdateSyukei(SyukeiRec& rec) {
    SyukeiBuf buf{};
    ConvSyukeiRec(buf, rec, 1);
    uint32_t len = kSyukeiRecLen;
    return data::BtrUpdate(gSyukeiBlk, buf.data(), len, "Update  Syukei");
}

// Building the key with ConvSyukeiRec keeps it in step with the record layout. The amount is a
// dummy, as only the 8 bytes before it are copied.
void SetSyukeiKey(int16_t marker, int16_t kind, int16_t code1, int16_t code2, int16_t code3) {
    gSyukeiBlk.KeyNo = 0;
    gSyukeiBlk.KeyBuf.clear();
    SyukeiRec key{marker, kind, code1, code2, code3, 0};
    SyukeiBuf buf{};
    ConvSyukeiRec(buf, key, 1);
    for (std::size_t i = 0; i < 8; ++i) gSyukeiBlk.KeyBuf.data()[i] = buf[i];
}

bool SubSyukeiHozon(int16_t kind, const std::vector<HimokuItem>& list,
                    const std::vector<int32_t>& amounts, int16_t count, int32_t total) {
    const SyukeiKind one{kind, list, amounts, count, total};
    return SaveSyukeiKinds({&one, 1});
}

bool SaveSyukeiKinds(std::span<const SyukeiKind> kinds) {
    OpenSyukei();
    // The old figures go only together with the new ones being stored, and
    // every kind of a run goes in the same commit: a save that fails or is
    // cut off part-way leaves the last year run's figures, never one run's
    // income beside another's outgoings.
    const data::ErrorBoxWatch boxes;
    // Only a transaction begun here is ended or aborted here.
    const bool own = btr::beginTransaction() == btr::kOk;
    bool stored = true;
    for (const SyukeiKind& k : kinds) {
        stored = replaceKind(k.kind, k.list, k.amounts, k.count, k.total);
        if (!stored) break;
    }
    // Kept because the abort and the close can overwrite gBtrStat; a failed save puts it back for
    // the caller.
    int16_t status = data::gBtrStat;
    if (own) {
        if (!stored) {
            btr::abortTransaction();
        } else if (status = btr::endTransaction(); status != btr::kOk) {
            stored = false;
        }
    }
    CloseSyukei();
    if (!stored) {
        if (!boxes.told()) shell::FncMsgBox(kSaveFailed, 48, "");
        data::gBtrStat = status;
    }
    return stored;
}

std::vector<SyukeiRec> ReadSavedYear() {
    std::vector<SyukeiRec> out;
    OpenSyukei();
    SyukeiRec rec;
    ReadFstSyukei(rec);
    while (data::gBtrStat == btr::kOk) {
        if (rec.marker == kSyukeiMarker) out.push_back(rec);
        ReadNxtSyukei(rec);
    }
    CloseSyukei();
    return out;
}

}  // namespace aggregation
