#pragma once
// The companion records of ledger lines in "suisub<yy>.dat": packaging kind,
// number of packages, use-by date and its done mark, keyed by the line's date
// and sequence number.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/basBtrv.h"
#include "data/basSuitou.h"

namespace data {

extern BtrFileBlock<SuiSubRec> gSuiSubBlk;

void OpenSuiSub();
void CloseSuiSub();

// The packaging name shown for a packaging code; the packaging kinds live
// with the environmental masters, which set it. Without it names stay "".
extern std::function<std::string(int16_t packCode)> gPackNameOf;

// For lines 1..count, the companion of each line read by (date, sequence)
// into subLines (grown to 1..count); a line without one gets an empty
// companion.
void ReadEntrySuiSub(const std::vector<SuitouLine>& lines, std::vector<SuitouSubLine>& subLines,
                     int16_t count);
// Stores the companions of the lines that are not deleted, have a category
// and carry a packaging code or a use-by date: updated when on file, else
// inserted. Stops at the first write that fails and leaves its status in
// gBtrStat (0 when everything was stored).
void WriteEntrySuiSub(const std::vector<SuitouLine>& lines,
                      const std::vector<SuitouSubLine>& subLines, int16_t count);
// Deletes the companion of that ledger entry when there is one; gBtrStat is 0
// afterwards unless the delete failed.
void DeleteEntrySuiSub(int32_t date, int16_t seqNo);

}  // namespace data
