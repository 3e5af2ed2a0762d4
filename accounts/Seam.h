// Services this subsystem takes from the runtime and the ledger foundations.
// Everything the accounts code needs from outside goes through here, so that a
// change of a neighbour's interface touches this file only.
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

}  // namespace accounts::seam

namespace accounts::seam {

// The settlement fields of a card in the card file; false when the card is unknown.
struct CardCycle {
    int16_t simeDay = 0;   // closing day
    int16_t payMonth = 0;  // 1 same month, 2 next, 3 the month after
    int16_t payDay = 0;
};
bool cardCycle(int16_t card, CardCycle& cycle);
void setCardCycle(int16_t card, const CardCycle& cycle);

}  // namespace accounts::seam

namespace accounts::seam {

// The status of the last record-manager call.
int16_t& btrStat();

// Index of the card-table entry of a card, -1 when the table has none.
int cardTableIndex(int16_t card);

// The common message box with the application's title.
void msgBox(const char* text, int style);

}  // namespace accounts::seam

namespace accounts::seam {

// The name of an expense category (kind 1) by its three codes, "******" when
// the category file has none.
std::string expenseCategoryName(int16_t code1, int16_t code2, int16_t code3);

}  // namespace accounts::seam

namespace accounts::seam {

// The card file, one current record: each returns the record-manager status.
int16_t creditReadLast(accounts::CreditRec& rec);
int16_t creditReadEq(int16_t code, accounts::CreditRec& rec);
int16_t creditInsert(const accounts::CreditRec& rec);
int16_t creditUpdate(const accounts::CreditRec& rec);

// A card's payment category (kind 2, level 1, under クレジット支払).
using accounts::PayCategory;
// Finds the category of that name; true when found.
bool payCategoryFind(const std::string& name, PayCategory& category);
// Renames the category found last.
void payCategoryRename(const PayCategory& found, const std::string& newName);
// Adds a category under the next free 内訳 code; returns it.
PayCategory payCategoryAdd(const std::string& name);

}  // namespace accounts::seam

namespace btr {
struct KeyBuf;
}

namespace accounts::seam {

// The record-manager access layer: the file-state table (0 closed, 1 open,
// 12 missing at open), the fatal path, the creation of a missing file, and the
// open's path and owner name.
int16_t& fileState(int16_t fileNo);
void btrError(int16_t& status, const char* label);
void createFileByNo(int16_t fileNo);
// Blank-padded code page 932 path of a file of the open ledger's folder.
void fillPath(btr::KeyBuf& key, const std::string& fileName);
std::string ledgerFolder();
int16_t nendo();
// base + the fiscal year's two digits + ".dat"
std::string nendoFileName(const std::string& base);

}  // namespace accounts::seam

namespace accounts::seam {

// The shared "file existed" flag of the creators (-1 after status 59).
int16_t& fileExists();
void fillPathIn(btr::KeyBuf& key, const std::string& folder, const std::string& fileName);
std::string nendoFileNameOf(const std::string& base, int16_t year);

}  // namespace accounts::seam

namespace accounts::seam {

// Set by the ledger's open; tests set them directly.
void setLedgerFolder(const std::string& folder);
void setNendo(int16_t nendo);
// The last status and label handed to the fatal path, for tests.
struct BtrErrorRecord {
    int16_t status = 0;
    std::string label;
};
BtrErrorRecord& lastBtrError();

}  // namespace accounts::seam

namespace accounts::seam {
// Empties the in-memory card and category stores that stand in for the files.
void resetProvisionalStores();
}  // namespace accounts::seam
