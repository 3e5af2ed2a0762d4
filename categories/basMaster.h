#pragma once
// Codes of the remarks ("Bikou.dat") and units ("Tani.dat") lists, and the
// remark writer the ledger views and the entry card share.
#include <cstdint>
#include <string>

namespace categories {

inline constexpr int kBikouWidth = 30;  // the 備考 column's data width
inline constexpr int kTaniWidth = 10;

// The code for a new remark or unit: the highest code on file plus 1, 1 for
// an empty or missing file. False, after telling the user, when the highest
// code is already 32767 and no further code fits the 16-bit field.
bool NewBikouCode(int16_t& code);
bool NewTaniCode(int16_t& code);

// Stores text as a new remark (length bytes of the blank-padded 30-byte
// field) and returns its code; -1 when the insert found the code taken or no
// code is left. The text is not looked up first.
int16_t FncAddBikou(const std::string& text, int16_t length);

}  // namespace categories
