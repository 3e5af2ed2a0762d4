#pragma once
// The suite's shared file "Mina.dat", whose first record says whether the
// safe keeper is protected by a password, and the gate that asks for it
// before the safe keeper's holdings are shown. Read only.
#include <array>
#include <cstdint>

#include "data/basBtrv.h"

namespace accounts {

namespace mina_rec {
inline constexpr int kLength = 5;
inline constexpr int kPass = 0;  // 4 bytes, code page 932
inline constexpr int kPassLen = 4;
inline constexpr int kFlag = 4;  // "1": a password is set
}  // namespace mina_rec

using MinaBuf = std::array<uint8_t, mina_rec::kLength>;

extern data::BtrFileBlock<MinaBuf> gMinaBlk;

void OpenMina();
void CloseMina();
// The first record in physical order; quiet at 9.
void ReadFstMina();

// 1: the safe keeper's data stays locked (the prompt was cancelled or closed
// from outside); 0: it may be shown (no password set, or the right one typed).
int16_t FncKinkobanPass();

}  // namespace accounts
