#include "data/basKikanFile.h"

#include <algorithm>
#include <array>

#include "data/RecBytes.h"
#include "data/basFileCreate.h"

namespace data {

BtrFileBlock<KikanRec> gKikanBlk;

namespace {

using KikanBuf = std::array<uint8_t, kKikanRecLen>;

// CreateFileByNo opens a new period file through this block and its routines.
void registerKikan() {
    RegisterFile(kFileKikan, gKikanBlk, OpenKikan, CloseKikan);
}

void readKikanKeyed(int16_t op, std::initializer_list<int16_t> passes, const char* label) {
    KikanBuf buf{};
    uint32_t len = kKikanRecLen;
    if (BtrReadKeyed(kFileKikan, gKikanBlk, op, buf.data(), len, passes, label) &&
        gBtrStat == btr::kOk) {
        UnpackKikan(buf.data(), 1);
    }
}

// The key compares the year's low byte first, so a fiscal year across 2047
// and 2048 would come back out of order; the periods are put in date order.
void sortFilledPeriods(KikanTable& table, size_t filled) {
    std::stable_sort(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(filled),
                     [](const KikanRec& a, const KikanRec& b) { return a.first < b.first; });
}

// Deletes the year's records and inserts the entries; false at the first
// status that is not 0 (a duplicate period included), which stays in gBtrStat.
bool replaceKikanRecords(const KikanTable& table) {
    gKikanBlk.KeyNo = 0;
    ReadFstKikan();
    while (gBtrStat == btr::kOk) {
        if (DeleteKikan().failed()) return false;
        ReadNxtKikan();
    }
    if (gBtrStat != btr::kEndOfFile && gBtrStat != btr::kKeyNotFound) return false;
    for (const KikanRec& period : table) {
        gKikanBlk.Rec = period;
        gKikanBlk.KeyBuf.clear();
        putI16(gKikanBlk.KeyBuf.data(), 0, period.year);
        putI16(gKikanBlk.KeyBuf.data(), 2, period.month);
        if (WriteKikan().failed()) return false;
    }
    return true;
}

}  // namespace

void UnpackKikan(uint8_t* buf, int16_t direction) {
    if (direction == 1) {
        gKikanBlk.Rec = UnpackKikanRec(buf);
    } else if (direction == 2) {
        PackKikan(gKikanBlk.Rec, buf);
    }
}

void OpenKikan() {
    registerKikan();
    BtrOpenFile(kFileKikan, gKikanBlk, gKakeiboPath, NendoDatName("Kikan", gNendo), kKikanRecLen,
                "Open　会計期間");
}

void CloseKikan() {
    KikanBuf buf{};
    BtrCloseFile(kFileKikan, gKikanBlk, buf.data(), "Close　会計期間");
}

WriteResult DeleteKikan() {
    KikanBuf buf{};
    uint32_t len = kKikanRecLen;
    return BtrDelete(gKikanBlk, buf.data(), len, "Delete　会計期間");
}

void ReadFstKikan() {
    readKikanKeyed(btr::kOpGetFirst, {4, 9}, "ReadFst　会計期間");
}

void ReadGeKikan() {
    readKikanKeyed(btr::kOpGetGreaterOrEqual, {9}, "ReadGtorEQ  会計期間");
}

void ReadNxtKikan() {
    KikanBuf buf{};
    uint32_t len = kKikanRecLen;
    BtrReadStep(gKikanBlk, btr::kOpGetNext, buf.data(), len, "ReadNXT　会計期間");
    if (gBtrStat == btr::kOk) UnpackKikan(buf.data(), 1);
}

WriteResult WriteKikan() {
    registerKikan();
    KikanBuf buf{};
    UnpackKikan(buf.data(), 2);
    uint32_t len = kKikanRecLen;
    return BtrInsert(kFileKikan, gKikanBlk, buf.data(), len, "Write  会計期間");
}

void ReadKikanTable(KikanTable& table) {
    ClearKikanTable(table);
    OpenKikan();
    gKikanBlk.KeyNo = 0;
    gKikanBlk.KeyBuf.clear();
    ReadGeKikan();
    size_t filled = 0;
    while (gBtrStat == btr::kOk && filled < table.size()) {
        table[filled++] = gKikanBlk.Rec;
        ReadNxtKikan();
    }
    CloseKikan();
    sortFilledPeriods(table, filled);
}

WriteResult WriteKikanTable(const KikanTable& table) {
    OpenKikan();
    // The old periods go only together with the new ones being stored: a
    // failure part-way leaves the year's table as it was. Inside a caller's
    // transaction the caller's commit or abort decides.
    const bool own = btr::beginTransaction() == btr::kOk;
    bool stored = replaceKikanRecords(table);
    int16_t status = gBtrStat;
    if (own) {
        if (!stored) {
            btr::abortTransaction();
        } else if (status = btr::endTransaction(); status != btr::kOk) {
            stored = false;
            gBtrStat = status;
            SubBtrError(gBtrStat, "Write  会計期間");
        }
    }
    CloseKikan();
    // The caller learns of the failure, not of the close that followed it.
    if (!stored) gBtrStat = status;
    return stored ? WriteResult::Written() : WriteResult::Failed(status);
}

}  // namespace data
