#pragma once
// The saved year results "Syukei<yy>.dat" of the open fiscal year: the
// 12-byte record, its routines, the save of one kind's 費目 totals after a
// year run, and the read of everything saved for the list window.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "aggregation/basSyukei.h"
#include "data/basBtrv.h"

namespace aggregation {

inline constexpr uint32_t kSyukeiRecLen = 12;
// Only records carrying this marker are the year results.
inline constexpr int16_t kSyukeiMarker = 14;

struct SyukeiRec {
    int16_t marker = 0;
    int16_t kind = 0;  // 0 income, 1 expense
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int32_t amount = 0;
};

using SyukeiBuf = std::array<uint8_t, kSyukeiRecLen>;

// direction 0: the record bytes into rec; any other: rec into the bytes.
// The codes lie lowest level first, so bytes 2-7 order 費目, 内訳, 内訳２.
void ConvSyukeiRec(SyukeiBuf& buf, SyukeiRec& rec, int16_t direction);

// The file's block; the key buffer's first 8 bytes are laid out as the
// record's.
extern data::BtrBlockBase gSyukeiBlk;

// Makes the file known to the access layer, so that closing every file and
// the fatal path close it too; safe to call again.
void RegisterSyukeiFile();

void OpenSyukei();
void CloseSyukei();
void ReadEqSyukei(SyukeiRec& rec);
void ReadFstSyukei(SyukeiRec& rec);
void ReadNxtSyukei(SyukeiRec& rec);
data::WriteResult DeleteSyukei();
data::WriteResult WriteSyukei(SyukeiRec& rec);
data::WriteResult UpdateSyukei(SyukeiRec& rec);

// Key 0 at (marker, kind, code1, code2, code3).
void SetSyukeiKey(int16_t marker, int16_t kind, int16_t code1, int16_t code2, int16_t code3);

// Replaces the kind's saved figures with the kind's total and one record per
// entry 1..count of list, its amount taken from amounts at its code1. All or
// nothing: false (the stored figures unchanged, the failure shown) when a
// write did not succeed.
bool SubSyukeiHozon(int16_t kind, const std::vector<HimokuItem>& list,
                    const std::vector<int32_t>& amounts, int16_t count, int32_t total);

// One kind's figures as SubSyukeiHozon takes them.
struct SyukeiKind {
    int16_t kind;
    const std::vector<HimokuItem>& list;
    const std::vector<int32_t>& amounts;
    int16_t count;
    int32_t total;
};

// SubSyukeiHozon for several kinds at once, all of them or none.
bool SaveSyukeiKinds(std::span<const SyukeiKind> kinds);

// Every year-result record of the open fiscal year in key order; empty when
// the file does not exist.
std::vector<SyukeiRec> ReadSavedYear();

}  // namespace aggregation
