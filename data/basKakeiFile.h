#pragma once
// Ledger information read from the ledger's files: the fiscal-year start, the
// opening cash balance, the ledger list, the fiscal year shown and the highest
// sequence number used on a day.
#include <cstdint>
#include <string>
#include <vector>

#include "data/basKakeiInfo.h"

namespace forms {
class ListControl;
}

namespace data {

// Start of fiscal year gNendo from "start<yy>.dat" (created from the working
// date when missing; today when the file has no record of the year), then
// the fiscal-year globals and the working date. False when the start was
// missing and could not be stored (the failure told; the globals set all the
// same).
bool ReadStartInfo();

// gStartZan from the cash record of "Zan<yy>.dat"; 0 when there is none.
void ReadGenkinZandaka();

// The registry's ledgers in ledger-number order; empty without a registry.
std::vector<KankyouRec> ReadKankyouList();

// The number a new ledger takes: the highest registered number plus 1, 1 for
// an empty or missing registry. The registry buffer holds the record read.
int16_t FncNewKakeiNo();

// Fills the list with the ledger names (ItemData = ledger number) and selects
// the ledger marked current (none when no ledger is marked).
void SetKakeiboList(forms::ListControl& list);

// The fiscal year shown for the open ledger, from its "nendo.ini"; the
// working year when the key is missing, 0 or not a year.
std::string FncGetNendo();

// The highest sequence number used on date in the open year's ledger and
// instalment files (both open); 0 when none.
int16_t FncGetDayMaxNo(int32_t date);

}  // namespace data
