#pragma once
// What the environmental aggregation computes without a screen: the settings
// rows of "Pack.dat", the month columns of the fiscal year, the sums of the
// ledger, the garbage diary and the packaging records by month, and the
// emission tables of the totals. The window draws these into its grids.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace envreports {

// One record of "Pack.dat" as the aggregation uses it.
struct PackRow {
    std::array<int16_t, 2> SyukeiFlg{};  // household-garbage sources already summed
    int16_t PackCode = 0;
    std::string PackName;
    std::string PackTani;
    float CO2Keisu = 0;
    float ChissoKeisu = 0;
    int16_t HimokuCode0 = 0;
    int16_t HimokuCode1 = 0;
    int16_t HimokuCode2 = 0;
    float Juryo = 0;  // kilograms per piece
};

// A quantity or weight with its CO2 and nitrogen oxides in kilograms.
struct KankyouValue {
    float ryo = 0;
    float co2 = 0;
    float chisso = 0;
};

// A category of the ledger: kind (1 expense) and its three codes.
struct HimokuRef {
    int16_t kind = 1;
    int16_t code0 = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
};

// The rows of one record type, in the order of the type key. Type 1 always
// gives three rows, codes 1 to 3 at their own places, empty where missing.
std::vector<PackRow> SubReadPackTbl(int16_t recordType);

// 12 when the fiscal year starts on the first of a month, else 13.
int16_t MonthCount(int16_t startDay);
// "4月", "5月", ... for count columns from the start month.
std::vector<std::string> MonthCaptions(int16_t startMonth, int16_t count);
// The last day of the year that starts on the given date.
int32_t PeriodEnd(int16_t year, int16_t month, int16_t day);
// 0 for the first calendar month of the period, 12 for its start month a year on.
int MonthColumn(int32_t date, int32_t periodStart);

// Sums one category's lines of the open ledger file from from to to:
// quantities into qty[row][1..n], their total into qty[row][monthCnt + 1];
// amounts into amounts[1..n] when given. Sums saturate at 2147483647.
void SubKounyuSum(std::vector<std::vector<int32_t>>& qty, int32_t from, int32_t to, int row,
                  const HimokuRef& ref, std::vector<int32_t>* amounts, int16_t monthCnt);

// Pieces of raw garbage per month column (0..12) and size (0 large, 1
// medium, 2 small) in the open daily garbage file.
using PieceTable = std::array<std::array<int32_t, 3>, 13>;
void ReadRawGarbage(PieceTable& pieces, int32_t from, int32_t to);

// Bought (0), recycled (1) and discarded (2) units of one packaging kind per
// month column; sources: 0 both, 1 the ledger companions, 2 the diary.
using PackTable = std::array<std::array<int32_t, 3>, 13>;
void ReadPackQuantities(PackTable& table, int32_t from, int32_t to, int16_t packCode, int16_t mode);

// "#,###,###,##0".
std::string NumText(double value);
// The text of an emission in the totals: "0" for zero, else two decimals
// after rounding at three.
std::string EmissionText(double value);
// The first 20 bytes of a name in the Japanese code page, padded with
// blanks; a double-byte character the cut would split is left out.
std::string Name20(const std::string& name);

}  // namespace envreports
