#pragma once
// Read-only access to the safe keeper's stock holdings "kabu.dat" in the
// suite's shared data folder. The file belongs to the safe-deposit register
// program: nothing here creates, writes or locks it. It shares its state slot
// with "Mina.dat", so only one of the two is open at a time.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/basBtrv.h"

namespace accounts {

// The fields of a holding this program reads; the rest of the 196 bytes are
// the safe keeper's.
namespace kabu_rec {
inline constexpr int kLength = 196;
inline constexpr int kName = 6;  // text, code page 932, space-padded
inline constexpr int kNameLen = 40;
inline constexpr int kFactor1 = 77;  // signed 32-bit
inline constexpr int kFactor2 = 81;  // signed 32-bit
}  // namespace kabu_rec

using KabuBuf = std::array<uint8_t, kabu_rec::kLength>;

extern data::BtrFileBlock<KabuBuf> gKabuBlk;

// The holding's name, padding included (40 bytes).
std::string KabuName(const KabuBuf& rec);
// The holding's value: the product of its two factors, 2147483647 when the
// product leaves 32 bits.
int32_t KabuValue(const KabuBuf& rec);

// Open leaves slot 30 open (status 0) or absent (12, and a foreign file's 30
// counts as 12); 35, a missing folder, leaves it closed without a message.
void OpenKabu();
void CloseKabu();
// Key 0 order. ReadFstKabu reports no status; ReadNxtKabu is quiet at 9.
void ReadFstKabu();
void ReadNxtKabu();

struct KabuHolding {
    std::string name;  // 40 bytes, padding included
    int32_t value = 0;
};

// Every holding in key 0 order, the file opened and closed around the reads:
// none when the file is missing, foreign or its folder is.
std::vector<KabuHolding> ReadKabuHoldings();

}  // namespace accounts
