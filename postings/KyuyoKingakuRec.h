#pragma once
// The record of "kyuyo<yy>.dat": one month header per pay kind, salary name
// and calendar month (the slip kind of that month), and one record per slip
// item with the pay date and amount. The file routines move the 26 bytes
// unchanged; these helpers give the fields their places.
#include <cstdint>
#include <vector>

#include "data/basFile.h"

namespace postings {

struct KyuyoKingakuRec {
    int16_t payKind = 0;   // 0 給与, 1 賞与
    int16_t nameCode = 0;  // salary-name code
    int16_t month = 0;     // calendar month of the pay date
    int16_t itemNo = 0;    // 0 = month header
    int16_t slipKind = 0;  // header only
    int32_t payDate = 0;   // item records only
    int32_t amount = 0;    // item records only
};

// Keys of the file: 1 (pay kind, name), 2 (… month), 3 (… item number; unique).
inline constexpr int16_t kKyuyoKinNameKey = 1;
inline constexpr int16_t kKyuyoKinMonthKey = 2;
inline constexpr int16_t kKyuyoKinItemKey = 3;

// Reserved bytes are always written as zero.
void PackKyuyoKingaku(const KyuyoKingakuRec& rec, data::KyuyoBuf& buf);
KyuyoKingakuRec UnpackKyuyoKingaku(const data::KyuyoBuf& buf);

// Fills the file's shared key buffer for keyNo with the leading fields of rec.
void SetKyuyoKingakuKey(int16_t keyNo, const KyuyoKingakuRec& rec);

// The writing half of the slip window's save: the month header gets slipKind
// (inserted or updated), then every item gets payDate and its amount, item
// numbers in the order given. Records of items no longer in the layout stay
// as they are; nothing is deleted. The file is created by the first insert.
// Stops at the first record that is not stored and answers false.
struct KyuyoItemAmount {
    int16_t itemNo = 0;
    int32_t amount = 0;
};
bool KyuyoHozonRecords(int16_t payKind, int16_t nameCode, int16_t month, int16_t slipKind,
                       int32_t payDate, const std::vector<KyuyoItemAmount>& items);

}  // namespace postings
