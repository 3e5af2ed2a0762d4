#pragma once
// The use-by check: the purchases whose use-by or best-before date falls in
// a window around today, found in every fiscal year of the open ledger, and
// the list "PullDate.txt" the suite's cooking program reads.
#include <cstdint>
#include <string>
#include <vector>

namespace environment {

struct PullDateRec {
    int32_t useBy = 0;   // day serial
    std::string name;    // the line's category, at the deepest level it names
    int32_t bought = 0;  // the line's date
    bool operator==(const PullDateRec&) const = default;
};

// suitou.ini [賞味期限]: type 1 shows today and N-1 days ahead, type 2 N days
// back to M-1 days ahead.
inline constexpr const char* kPullSection = "賞味期限";
inline constexpr const char* kPullFile = "PullDate.txt";

// The window of the settings around today (day serials, both days in).
void PullDateWindow(int32_t today, int32_t& first, int32_t& last);

// Scans every fiscal year of the open ledger, newest first, for companions not
// marked used up whose use-by date lies in the window; the list comes back
// sorted. With writeFlag 1 the ledger's "PullDate.txt" is written too (a
// failure says so). The open year's files and gNendo are as they were after.
int32_t FncPullDateList(std::vector<PullDateRec>& list, int16_t writeFlag, int32_t& first,
                        int32_t& last);

// By use-by date; items of one day keep their order.
void SortPullDateList(std::vector<PullDateRec>& list, int32_t first, int32_t last);

// Writes the open ledger's "PullDate.txt" whole; false when it could not.
bool WritePullDateTxt(const std::vector<PullDateRec>& list, int32_t first, int32_t last);

// Puts the list of the ledger chosen in kakei.ini [賞味期限] 家計簿 into the
// data root, or removes the root's copy when that ledger has none. The open
// ledger's globals are left alone. False when the copy or removal failed.
bool CopyPullDateTxt();

}  // namespace environment
