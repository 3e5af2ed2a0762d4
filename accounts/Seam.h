// Services this subsystem takes from the runtime, the ledger foundations and
// the category file. Everything the accounts code needs from outside goes
// through here, so that a change of a neighbour's interface touches this file.
#pragma once

#include <cstdint>
#include <string>

#include "accounts/basCredit.h"

namespace accounts::seam {

// Calendar arithmetic on day serials (day 0 = 1899-12-30); months outside 1..12
// carry into the neighbouring years.
int32_t dateSerial(int year, int month, int day);
int yearOf(int32_t serial);
int monthOf(int32_t serial);
int dayOf(int32_t serial);

// The smaller of day and the length of month (year, month), months carrying.
int dayLimit(int year, int month, int day);

// The bank business day on or after (direction 0) the given date.
int32_t holidayShift(int year, int month, int day, int direction);

// First day of the open fiscal year.
int32_t fiscalStart();

// The settlement fields of a card in the card file; false when the card is unknown.
struct CardCycle {
    int16_t simeDay = 0;   // closing day
    int16_t payMonth = 0;  // 1 same month, 2 next, 3 the month after
    int16_t payDay = 0;
};
bool cardCycle(int16_t card, CardCycle& cycle);

// Index of the card-table entry of a card, -1 when the table has none.
int cardTableIndex(int16_t card);

// The common message box with the application's title.
void msgBox(const char* text, int style);

// The stored name of an expense category (kind 1) by its three codes, blanks
// kept; the placeholder when the category file has none.
std::string expenseCategoryName(int16_t code1, int16_t code2, int16_t code3);

// The card file through its access routines: each returns the status.
int16_t creditReadLast(CreditRec& rec);
int16_t creditReadEq(int16_t code, CreditRec& rec);
int16_t creditInsert(const CreditRec& rec);
int16_t creditUpdate(const CreditRec& rec);
// Whether a card other than `except` is stored under that name (its 20
// stored bytes, cancelled cards included).
bool creditNameTaken(const std::string& name, int16_t except);

}  // namespace accounts::seam
