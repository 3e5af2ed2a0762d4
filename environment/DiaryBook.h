#pragma once
// The garbage diary's days without a window: one day's pieces, other garbage
// and per packaging kind what was recycled and thrown away, read and saved
// through the garbage files, and the undisposed quantity of each kind.
// frmKankyo shows them.
#include <cstdint>
#include <string>
#include <vector>

namespace environment {

inline constexpr int kDiaryOtherRows = 10;

struct DiaryItem {
    std::string name;    // 30 bytes
    std::string remark;  // 40 bytes
};

struct DiaryKind {
    int32_t recycled = 0;
    int32_t discarded = 0;
};

struct DiaryDay {
    int16_t small = 0;
    int16_t medium = 0;
    int16_t large = 0;
    std::vector<DiaryItem> items;  // the named lines, in order
    std::vector<DiaryKind> kinds;  // one per packaging code handed in
};

// The day as stored; kinds has one entry per code (code 0 reads nothing).
DiaryDay ReadDiaryDay(int32_t date, const std::vector<int16_t>& codes);

// Stores the day: each record is written, updated, deleted when empty, or
// left alone. A code of 0 (a kind deleted while shown) is never saved: two
// such rows would overwrite each other under one key. Items without a name
// are dropped, at most ten are kept. One transaction; false when the save
// failed and was undone.
bool WriteDiaryDay(int32_t date, const DiaryDay& day, const std::vector<int16_t>& codes);

// Per code: purchases recorded in the ledger's companion lines from `from`
// to `to` minus everything recycled or thrown away in those days; sums past
// the 32-bit range stay at 2147483647.
std::vector<int32_t> DiaryUndisposed(int32_t from, int32_t to, const std::vector<int16_t>& codes);

// A count as the diary shows and prints it: blank for none.
std::string DiaryCountText(int32_t count);

}  // namespace environment
