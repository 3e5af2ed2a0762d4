#pragma once
// The household register "Kojin.dat" in the suite's common folder, shared
// with the suite's other programs: its record, its routines over the field
// variables below, and its own file state (the ledger's table is not ours).
#include <cstdint>
#include <string>

#include "data/basBtrv.h"

namespace utility {

// Record layout: number (key 0), name (key 1, cut at 20 bytes), sex ("2" 男,
// "1" 女), Gregorian birth date, calendar flag ("0" 西暦, "1" an era), and
// bytes that belong to the other programs.
namespace kojin_rec {
inline constexpr int kNo = 0, kNoLen = 6;
inline constexpr int kName = 6, kNameLen = 20;
inline constexpr int kSex = 26;
inline constexpr int kYear = 27, kMonth = 29, kDay = 31;
inline constexpr int kReki = 33;
inline constexpr int kReserved = 34, kReservedLen = 29;
inline constexpr int kLength = 63;
}  // namespace kojin_rec

extern std::string gKojinNo;
extern std::string gKojinName;
extern std::string gKojinSex;
extern std::int16_t gKojinYear;
extern std::int16_t gKojinMonth;
extern std::int16_t gKojinDay;
extern std::string gKojinReki;
extern std::string gKojinKey;      // key of the next call; after a read, the key returned
extern std::int16_t gKojinKeyNo;   // 0 number, 1 name
extern std::int16_t gKojinExists;  // -1 when the last creation found the file there
extern std::int16_t gKojinState;   // 0 closed, 1 open, 12 absent

// Full path of the register file.
std::string KojinFilePath();

void OpenKojin();
void CloseKojin();
void ReadFstKojin();
void ReadEqKojin();
void ReadNxtKojin();
void ReadLstKojin();
// The writes answer what they did; a failure has been told.
data::WriteResult InsertKojinRec();
data::WriteResult UpdateKojinRec();
data::WriteResult DeleteKojinRec();
void CreateKojinFile();
void SetKojinOwner(std::int16_t mode);
void CreateOpenKojin(std::int16_t mode);

// The number a new member gets: the last number on file plus one, six digits.
// Leaves the status of the read in the shared status (9 on an empty file).
std::string NextKojinNo();
// Stores the member in gKojin* under the next number and leaves that number
// in gKojinNo. Failed with the status of the insert, of the commit or of the
// read or lock that kept it from being made.
data::WriteResult AddKojinRec();
// A member number as stored: six digits with leading zeros.
std::string KojinNumberText(long number);

// Shows a status (5 and a full disk the user chose to survive pass quietly)
// and, unless the caller may go on, closes the register. A register another
// program keeps locked is told of and stays open.
void SubKojinBtrError(std::int16_t status, const std::string& label);

}  // namespace utility
