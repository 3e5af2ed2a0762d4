#pragma once
// Automatic entries: the flag variables of the current entry, and the posting
// of one entry as a year of ledger lines. The current entry itself is the
// field area of "Jidou.dat" (data::gJidouBlk.Rec), which every reader and
// writer of the file shares.
#include <cstdint>
#include <functional>
#include <vector>

#include "data/basFile.h"
#include "data/basSuitou.h"

namespace postings {

// An entry's kind that moves money between accounts (0 is income, 1 expense).
inline constexpr int16_t kJidouKindMove = 2;

// The four line flags the current entry carries beside its stored fields.
struct JidouLineFlags {
    int16_t cashFlg = 0;
    int16_t kouzaFlg = 0;
    int16_t jidouFlg = 0;
    int16_t kyuyoFlg = 0;
};
extern JidouLineFlags gJidouFlags;

// The current automatic entry (the shared record of "Jidou.dat").
data::JidouRec& gJidou();

// The last day an entry posted from startDate may fall on: the day before the
// same calendar date a year later.
int32_t FncJidouRangeEnd(int32_t startDate);

// One month of an entry: the date the line is posted on and its flags.
struct JidouPosting {
    int32_t date = 0;
    int16_t cashFlg = 0;
    int16_t kouzaFlg = 0;
};

// The posting of the month (year, month, day already fitted to the month).
// Account lines move to a bank business day: income back, expenses and
// account movements forward. A move that would leave [startDate, rangeEnd]
// goes the other way instead, so that every line of the year stays in the
// year's file and the deletion by date finds it again.
JidouPosting FncJidouPostDate(int16_t kind, int16_t code1, int16_t kouzaCode, int year, int month,
                              int day, int32_t startDate, int32_t rangeEnd);

// Every posting of the entry for the fiscal year that starts on startDate, in
// month order (at most twelve).
std::vector<JidouPosting> JidouPostings(const data::JidouRec& entry, int32_t startDate);

// The date of the entry's first posting in that year, 0 when it posts none.
int32_t FncJidouFirstPostDate(const data::JidouRec& entry, int32_t startDate);

// Copies the entry into the line: kind, codes, unit, remark, account,
// quantity, amount, entry code as source code and the four flags. Date and
// sequence number are left alone.
void SetJidouLine(data::SuitouLine& line);

// Writes the current entry's lines for the fiscal year that starts on
// startDate into the open ledger file, each with the next free sequence
// number of its day. The ledger and instalment files must be open. Stops at
// the first line that is not stored.
data::WriteResult SubJidouKinyu(int32_t& startDate);
// The same with the sequence number of each line from nextSeqNo(date), for a
// caller that already knows what the day holds.
data::WriteResult SubJidouKinyu(int32_t& startDate,
                                const std::function<int16_t(int32_t)>& nextSeqNo);

}  // namespace postings
