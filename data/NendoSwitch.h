#pragma once
// Working on another fiscal year for a while: every per-year file of the open
// year is closed, gNendo names the other year, and whatever the caller opens
// meanwhile belongs to that year. Leaving the scope, on any path, closes the
// other year's files and puts back gNendo, the fiscal-year start and end, and
// each per-year file as it was: open files are opened again, absent ones are
// marked absent, closed ones stay closed.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/basBtrv.h"

namespace data {

class NendoSwitch {
  public:
    explicit NendoSwitch(int16_t nendo);
    ~NendoSwitch();
    NendoSwitch(const NendoSwitch&) = delete;
    NendoSwitch& operator=(const NendoSwitch&) = delete;

  private:
    int16_t nendo_;
    int16_t startYear_, startMonth_, startDay_;
    int32_t startDate_, endDate_;
    std::array<int16_t, kFileCount + 1> states_{};
    // The open year's files stay in use meanwhile (see btr::keepInUse).
    std::vector<std::shared_ptr<const void>> kept_;
};

// Files named after the fiscal year ("suitou02.dat" and the like).
bool IsPerYearFile(int16_t fileNo);

// For a change of the open year that stays: closes every per-year file and
// returns the numbers of those that were in use (open or marked absent), for
// ReopenYearFiles to open as the new year's once gNendo names it.
std::vector<int16_t> ClosePerYearFiles();
// Opens each file of the list that is closed now, for gNendo; a file its year
// lacks is marked absent, as the ledger's opening leaves it.
void ReopenYearFiles(const std::vector<int16_t>& files);

}  // namespace data
