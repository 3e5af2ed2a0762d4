#pragma once
// Ledger-level facts every window reads: the registry record of a ledger, the
// start and opening-balance records of a fiscal year, the fiscal year's first
// and last day, the working date, and the period shared between the ledger
// and aggregation windows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace data {

// ---- Registry "kankyou.dat" -------------------------------------------------

namespace kankyou_rec {
inline constexpr int kLength = 308;  // the 52-byte fixed part and the 256-byte tail
inline constexpr int kNameLen = 20;
inline constexpr int kPassLen = 4;
inline constexpr int kFolderLen = 256;
inline constexpr int kCurrent = 0;  // key 0
inline constexpr int kKakeiNo = 1;  // key 1
inline constexpr int kPassFlg = 2;
inline constexpr int kPass = 16;
inline constexpr int kName = 32;
inline constexpr int kFolder = 52;
}  // namespace kankyou_rec

using KankyouBuf = std::array<uint8_t, kankyou_rec::kLength>;

// One ledger of the registry. Texts hold their whole field, padding included.
struct KankyouRec {
    uint8_t current = 0;  // 1 on the ledger that opens by default
    uint8_t kakeiNo = 0;  // ledger number, 1 upwards
    int16_t passFlg = 0;  // 1 = protected by pass
    std::string pass;     // 4 bytes
    std::string name;     // 20 bytes
    std::string folder;   // 256 bytes: the former data folder of an older version
};

// Writes every field; the reserved words become 0.
void PackKankyou(const KankyouRec& rec, KankyouBuf& buf);
KankyouRec UnpackKankyou(const KankyouBuf& buf);

// ---- Start "start<yy>.dat" and opening balances "Zan<yy>.dat" -----------------

struct StartRec {
    int16_t nendo = 0;  // fiscal year naming the file (key 0)
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
};

using StartBuf = std::array<uint8_t, 8>;
using ZanBuf = std::array<uint8_t, 14>;

void PackStart(const StartRec& rec, StartBuf& buf);
StartRec UnpackStart(const StartBuf& buf);

// Code 0 is cash; any other is an account code. Bytes 6-13 are left alone.
void PackZan(int16_t code, int32_t zandaka, ZanBuf& buf);
int16_t ZanCode(const ZanBuf& buf);
int32_t ZanBalance(const ZanBuf& buf);

// A two-digit year read from a file name: below "90" is 20yy, else 19yy.
std::string FullYearOf(const std::string& shortYear);

// ---- Fiscal year and working date ---------------------------------------------

extern int16_t gStartYear;
extern int16_t gStartMonth;
extern int16_t gStartDay;
extern int32_t gStartDate;
extern int32_t gEndDate;
extern int16_t gYear;  // the cash ledger's working date
extern int16_t gMonth;
extern int16_t gDay;
extern int32_t gDate;
extern int32_t gKDate;     // the account ledger's working date
extern int32_t gStartZan;  // opening cash balance of the fiscal year

// Last day of a fiscal year: the day before the same date twelve months on.
int32_t FiscalYearEnd(int16_t startYear, int16_t startMonth, int16_t startDay);

// Takes (year, month, day) as the start of the open fiscal year: sets the
// start and end globals, and moves the working date into the year.
void SetStartGlobals(int16_t year, int16_t month, int16_t day);

// The four-digit years of the files base + "??.dat" in folder, in name order.
// Names whose two characters after the base are not digits are skipped.
void ReadNendoList(const std::string& base, std::vector<std::string>& years, int16_t& count,
                   const std::string& folder);

// ---- Shared period ------------------------------------------------------------

void SetFrYear(int16_t value);
void SetFrMonth(int16_t value);
void SetFrDay(int16_t value);
void SetToYear(int16_t value);
void SetToMonth(int16_t value);
void SetToDay(int16_t value);
int16_t GetFrYear();
int16_t GetFrMonth();
int16_t GetFrDay();
int16_t GetToYear();
int16_t GetToMonth();
int16_t GetToDay();

// The shared start and end month/day as dates inside the fiscal year; both
// arguments are left alone while any month or day is unset (0).
void GetFrToDate(int32_t& from, int32_t& to);

// The one-month comparison period before start: start moves back a month (not
// before the fiscal-year start), end becomes the day before the given start.
void GetPrevKikan(int32_t& start, int32_t& end);

}  // namespace data
