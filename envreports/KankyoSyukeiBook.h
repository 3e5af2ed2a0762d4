#pragma once
// What the environmental aggregation works from without a screen: the month
// columns of the open fiscal year, the environmental settings rows of
// "Pack.dat", and the sums of one expense category's purchases by month.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace envreports {

// One "Pack.dat" record of the environmental settings.
struct PackRow {
    std::array<std::int16_t, 2> SyukeiFlg{};  // markers of the household-garbage figures
    std::int16_t PackCode = 0;
    std::string PackName;  // trimmed
    std::string PackTani;  // trimmed, may be empty
    float CO2Keisu = 0;
    float ChissoKeisu = 0;
    std::int16_t HimokuCode0 = 0;
    std::int16_t HimokuCode1 = 0;
    std::int16_t HimokuCode2 = 0;
    float Juryo = 0;  // kilograms per piece
};

// Month columns of a fiscal year: 12 when it starts on the 1st, else 13 (the
// last holding the start month a year later).
std::int16_t MonthCountOf(std::int16_t startDay);
// Captions of the month columns from the start month: "4月" … "3月".
std::vector<std::string> MonthCaptions(std::int16_t startMonth, std::int16_t count);

// The rows of one record type of "Pack.dat" (0 packaging kinds, 2 purchase
// items, in the order they were added; 1 the three raw-garbage sizes at the
// positions of their codes 1-3, empty where missing). Any other type gives
// none. Opens the file when needed; an absent file reads as empty.
void SubReadPackTbl(std::vector<PackRow>& rows, std::int16_t& count, std::int16_t type);

// Takes the coefficients and piece weights of rows of one record type again
// from "Pack.dat": the settings windows may change them while the
// aggregation is open. A row whose record is gone gets none (0). Raw-garbage
// rows are looked up by their position (codes 1-3), the others by code.
void RefreshCoefficients(std::vector<PackRow>& rows, std::int16_t type);

// A category of the ledger: kind, 費目, 内訳, 内訳２.
struct CategoryRef {
    std::int16_t kind = 1;
    std::int16_t code0 = 0;
    std::int16_t code1 = 0;
    std::int16_t code2 = 0;
};

// Adds the quantities of the category's lines dated from..to (the open
// ledger file of their year) into qty[row][month column] and, with
// withAmounts, the amounts into amounts[month column]; qty[row][monthCnt + 1]
// receives the quantity total. Only lines of exactly that category and kind
// count. A sum past the 32-bit range stays at 2147483647. The tables are
// sized by the caller (columns 0..monthCnt + 1).
void SubKounyuSum(std::vector<std::vector<std::int32_t>>& qty, std::int32_t from, std::int32_t to,
                  std::int16_t row, const CategoryRef& ref, std::vector<std::int32_t>& amounts,
                  bool withAmounts, std::int16_t monthCnt);
// The quantities of many categories at once (every purchase item of the
// totals) from one walk of all the year's lines in the order the file stores
// them, where SubKounyuSum reads one category's lines by its key: qty[i]
// takes refs[i]'s, as SubKounyuSum(qty, from, to, i, refs[i], ..., false,
// monthCnt) would.
void SubKounyuSums(std::vector<std::vector<std::int32_t>>& qty, std::int32_t from, std::int32_t to,
                   const std::vector<CategoryRef>& refs, std::int16_t monthCnt);

}  // namespace envreports

namespace envreports {

// One fiscal year of a purchase item: quantities (and amounts) by month
// column 1..monthCnt, the quantity total in column monthCnt + 1.
struct KounyuYear {
    std::vector<std::int32_t> qty;
    std::vector<std::int32_t> amounts;
};

// The item's purchases in the fiscal year that starts on (y, m, d) and in
// the year before it, from the ledger files of gNendo and gNendo - 1. The
// open year's files, gNendo and the fiscal-year globals are as they were
// afterwards; a year without a ledger file sums to zero.
void SyukeiKounyuYears(const PackRow& item, std::int16_t y, std::int16_t m, std::int16_t d,
                       std::int16_t monthCnt, KounyuYear& thisYear, KounyuYear& previous);

}  // namespace envreports

namespace envreports {

// A quantity or weight with its CO2 and nitrogen oxides in kilograms.
struct KankyouValue {
    float ryo = 0;
    float co2 = 0;
    float chisso = 0;
};

// The last day of the fiscal year that starts on the given date.
std::int32_t PeriodEnd(std::int16_t year, std::int16_t month, std::int16_t day);
// 0 for the first calendar month of the period, 12 for its start month a
// year on.
int MonthColumn(std::int32_t date, std::int32_t periodStart);

// The month column of dates from a period's start, its month boundaries
// worked out once: MonthColumn(date, periodStart) within the thirteen
// months, -1 before them and 13 after.
class MonthIndex {
  public:
    explicit MonthIndex(std::int32_t periodStart);
    int operator()(std::int32_t date) const;

  private:
    std::array<std::int32_t, 14> starts_{};
};

// Pieces of raw garbage per month column (0..12) and size (0 large, 1
// medium, 2 small) in the open daily garbage file, from..to.
using PieceTable = std::array<std::array<std::int32_t, 3>, 13>;
void ReadRawGarbage(PieceTable& pieces, std::int32_t from, std::int32_t to);

// Bought (0), recycled (1) and discarded (2) units of one packaging kind per
// month column, from the open files of one year; mode 0 both sources, 1 the
// ledger's companion records, 2 the garbage diary.
using PackTable = std::array<std::array<std::int32_t, 3>, 13>;
void ReadPackQuantities(PackTable& table, std::int32_t from, std::int32_t to, std::int16_t packCode,
                        std::int16_t mode);
// The same for every packaging kind at once, by code: one walk of each file
// by date instead of one per kind. A kind without records has no table.
void ReadAllPackQuantities(std::map<std::int16_t, PackTable>& tables, std::int32_t from,
                           std::int32_t to, std::int16_t mode);

// The emission figures' rounding: to thousandths, then to thousandths again
// (shell::FncRound2(value, 3, 3)).
double RoundThousandths(double value);

// "#,###,###,##0".
std::string NumText(double value);
// An emission as the totals show it: "0" for zero, else two decimals after
// rounding at three.
std::string EmissionText(double value);
// The same, with the figure the text reads as (rt::Val of it) in shown.
std::string EmissionText(double value, double& shown);
// The first 20 bytes of a name in the Japanese code page, padded with
// blanks; a double-byte character the cut would split is left out.
std::string Name20(const std::string& name);

}  // namespace envreports
