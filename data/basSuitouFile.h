#pragma once
// Storing a ledger line in the open fiscal year's ledger file, and keeping
// the lines' companion records (packaging, use-by date) in step with them.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/basBtrv.h"
#include "data/basSuitou.h"
#include "platform/records/RecordManager.h"

namespace data {

// Inserts the line as a new record with the ledger file's key number as the
// caller left it; the file is created when it is missing. Statuses 0 and 5
// (the date and sequence number are taken: nothing stored) stay in gBtrStat.
WriteResult WriteSuitou(SuitouLine& line);

// "SuiSub<yy>.dat" of the open year: one companion record per ledger line
// that carries a packaging kind or a use-by date, keyed by (date, sequence
// number) on key 1. The reads and writes take the caller's buffer.
extern btr::KeyBuf& gSuiSubKey;
void OpenSuiSub();
void CloseSuiSub();
void ReadEqSuiSub(SuiSubRec& rec);
void ReadGeSuiSub(SuiSubRec& rec);
void ReadNxtSuiSub(SuiSubRec& rec);
// ReadNxtSuiSub again and again while visit(rec bytes) answers true, each
// record taken where it was read (see btr::walkNext); rec, the key and
// gBtrStat end as the steps one by one would have left them. Through the
// first form a record shorter than rec is handed in rec as its step left it;
// the second hands it with zeros behind it, as ReadNxtSuiSub does.
void WalkNxtSuiSub(SuiSubRec& rec, btr::RecordVisitor visit, void* context);
template <class Visit>
void WalkNxtSuiSub(SuiSubRec& rec, Visit&& visit) {
    struct Walk {
        SuiSubRec& rec;
        std::remove_reference_t<Visit>& visit;
    } walk{rec, visit};
    WalkNxtSuiSub(
        rec,
        [](void* w, const uint8_t* bytes, std::size_t size) {
            auto& [rec, visit] = *static_cast<Walk*>(w);
            if (size < rec.size()) std::fill(rec.begin() + size, rec.end(), uint8_t{0});
            return static_cast<bool>(visit(bytes));
        },
        &walk);
}
// Every companion of the open year once, in the order the file stores them,
// for a sum over most of the year (see BtrWalkStored): visit(record) sees a
// record of SuiSubRec's length and answers false to stop. The walk leaves
// rec, the key and the position alone.
void WalkStoredSuiSub(btr::RecordVisitor visit, void* context);
template <class Visit>
void WalkStoredSuiSub(Visit&& visit) {
    WalkStoredSuiSub(VisitRecord<std::remove_reference_t<Visit>>, VisitContext(visit));
}
WriteResult WriteSuiSub(SuiSubRec& rec);
WriteResult UpdateSuiSub(SuiSubRec& rec);
WriteResult DeleteSuiSub();

// The packaging kinds are the environmental ledger's: it names them here at
// start, so that the companions read back carry their kind's name. Without
// it the names stay empty.
void RegisterPackNames(std::function<std::string(int16_t packCode)> nameOf);

// Lines and companions are numbered 1..count (element 0 unused).

// subLines becomes 1..count, each the companion of its line by (date,
// sequence number), with the packaging kind's name from "Pack.dat"; a line
// without a companion record gets an empty one.
void ReadEntrySuiSub(const std::vector<SuitouLine>& lines, std::vector<SuitouSubLine>& subLines,
                     int32_t count);

// Stores the companion of every line that is not deleted, has a category and
// carries a packaging code or a use-by date: updated when on file, inserted
// otherwise. A line that lost both keeps its old companion record. Stops at
// the first write that fails.
WriteResult WriteEntrySuiSub(const std::vector<SuitouLine>& lines,
                             const std::vector<SuitouSubLine>& subLines, int32_t count);

// Deletes the companion of the ledger line (date, seqNo) when there is one.
WriteResult DeleteEntrySuiSub(int32_t date, int16_t seqNo);

}  // namespace data
