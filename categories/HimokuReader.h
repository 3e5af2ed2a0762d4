#pragma once
// Reading "Himoku.dat" of the open ledger on a handle of its own. Summing and
// name look-ups run while windows walk or edit the category file through the
// shared block; a second open keeps its own position, so their current record
// and key stay where they were.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "categories/basHimoku.h"

namespace categories {

// Reads by key keyNo from the first record at or after the key built from
// `from` (BuildHimokuKey), handing each record to visit until it returns
// false or the file ends. A missing or unreadable file visits nothing.
void WalkHimoku(int16_t keyNo, const HimokuRec& from,
                const std::function<bool(const HimokuRec&)>& visit);

// The category file read once and walked from memory as WalkHimoku walks the
// file, records and order alike, for a run of walks over a file that nothing
// changes meanwhile (a list of every category's 内訳). Keys 3 and 4 are kept;
// a walk by any other key reads the file.
class HimokuSnapshot {
  public:
    void Walk(int16_t keyNo, const HimokuRec& from,
              const std::function<bool(const HimokuRec&)>& visit);

  private:
    // The whole file in key order, read at the key's first walk.
    std::vector<HimokuRec> byCode2_;
    std::vector<HimokuRec> byIdentity_;
    bool code2Read_ = false;
    bool identityRead_ = false;
};

// The stored 20-character name of the category (kind, code1, code2, code3),
// blanks kept: level 2, 1 when code3 is 0, 0 when code2 is 0 (a code2 of 0
// names the 費目 whatever code3 says). False and "******" padded to 20 when
// the category is not on file.
bool HimokuNameOf(int16_t kind, int16_t code1, int16_t code2, int16_t code3, std::string& name);

}  // namespace categories
