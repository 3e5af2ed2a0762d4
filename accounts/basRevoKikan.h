// Reading the stored revolving schedule and uses back: a card's debits of a
// period, the lines of one debit date, a card's stored lines, and its uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accounts/basRevo.h"
#include "accounts/basRevoWork.h"
#include "data/KouzaMonthSeam.h"

namespace accounts {

// A card's revolving debits (payment and fee lines) whose business day lies in
// [start, end]. overflowed tells the caller that the sum left the 32-bit range
// (it is then 2147483647).
int32_t FncRevoPayKikan(int32_t start, int32_t end, int16_t card);
int32_t FncRevoPayKikan(int32_t start, int32_t end, int16_t card, bool& overflowed);
// The same with the nominal dates in [start, end].
int32_t FncRevoPayKikan2(int32_t start, int32_t end, int16_t card);
int32_t FncRevoPayKikan2(int32_t start, int32_t end, int16_t card, bool& overflowed);

// A card's revolving debits whose business day lies in [start, end], summed
// per business day in ascending order: each payment and fee line counts once,
// on the day its account is really debited. overflowed: a day's sum left the
// 32-bit range (it is then 2147483647).
using RevoDebit = data::kouza_month::RevoDebit;
void RevoDebitsByDay(int32_t start, int32_t end, int16_t card, std::vector<RevoDebit>& debits,
                     bool& overflowed);

int32_t ReadRevoPayLines(int16_t card, int32_t from, int32_t to, RevoLine& payLine,
                         RevoLine& feeLine);

// Lists are 1..count; element 0 is unused.
void ReadRevoLinesFrom(int32_t from, int16_t card, std::vector<RevoLine>& payLines,
                       int16_t& payCount, std::vector<RevoLine>& feeLines, int16_t& feeCount);
// The card's saved schedule from the year's schedule file, emptied first.
void ReadRevoLinesOfCard(int16_t card, std::vector<RevoLine>& payLines,
                         std::vector<RevoLine>& feeLines, int16_t& payCount, int16_t& feeCount);
void GetRevoUseList(int16_t card, std::vector<RevoUse>& list, int16_t& count);
void GetRevoNewLines(std::vector<SuitouLine>& lines, int32_t& count);

}  // namespace accounts
