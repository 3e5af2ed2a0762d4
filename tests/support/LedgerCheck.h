#pragma once
// A ledger judged from its files alone: the checker opens the record files of
// a ledger folder itself, on blocks of its own, and tells every way they
// disagree with each other or with the rules a household ledger keeps. It
// takes nothing from a test and nothing from the program's open state, so
// it judges a ledger restored from a backup, taken over from an older
// version or carried into the next year as well as the one a test drives.
// It computes what it expects by its own rules (card bills, automatic
// postings, salary postings, carried records); only the calendar of bank
// business days and, for the open ledger, the aggregation whose month totals
// it judges come from the program.
//
// A card statement may change stored instalments in ways the records keep
// no mark of (no byte of either record is free), so the rules say what a
// statement can change and hold everything else:
// - an instalment read onto a statement keeps its purchase, number, count,
//   card and due date; its amount and its category (an expense category on
//   file) may differ from its purchase line, and it may be gone;
// - an instalment added on a statement names no line: its count is 0, its
//   use sequence lies above every line of its use date, its category is an
//   expense category on file, and it falls due on a payment day of its card.
// The sum of a purchase's instalments is therefore not held to its line.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "data/basFile.h"
#include "data/basSuitou.h"

namespace testsupport {

struct CheckCard {
    int16_t code = 0;
    int16_t kouza = 0;
    int16_t payDay = 0;
    int16_t payMonth = 0;
    int16_t simeDay = 0;
    int16_t revoFlg = 0;
};

// One slip row of the salary set-up (Kyuyo.dat, record kind 1).
struct CheckSlipItem {
    int16_t earner = 0;
    int16_t slipKind = 0;
    int16_t itemNo = 0;
    int16_t type = 0;  // 0 income, 1 deduction, 2 bank deposit
    int16_t kouza = 0;
};

// One fiscal year of one ledger folder, as its files hold it.
struct LedgerContents {
    std::string folder;  // ends in a separator
    int16_t nendo = 0;
    // The year the user works in (the folder's nendo.ini): an automatic
    // entry changed there posts there alone, so only this year's automatic
    // lines are held to the entries as they now stand.
    bool workingYear = false;
    int32_t startDate = 0;  // from the year's start file; 0 when it has none
    int32_t endDate = 0;
    // Whether the folder holds the year at all: its ledger file or its start
    // file. A year read from a folder that is not a ledger's reads as empty,
    // which every rule would pass.
    bool onFile = false;
    std::vector<data::SuitouLine> lines;        // (date, sequence number) order
    std::vector<data::SuitouLine> linesByKey0;  // the same file walked by its date key
    std::vector<data::BunkatRec> instalments;
    std::vector<accounts::SuiRevData> revoLinks;
    std::vector<accounts::RevoLine> revoPayments;         // Revo<yy>.dat, schedule order
    std::vector<std::pair<int32_t, int16_t>> companions;  // (date, sequence number)
    std::map<int16_t, CheckCard> cards;
    std::map<int16_t, int16_t> accounts;         // code -> kind (0 normal, 1 asset)
    std::map<int16_t, int32_t> openingBalances;  // zan<yy>.dat: code (0 cash) -> balance
    bool hasOpeningBalances = false;
    // (kind, code1, code2, code3) of every category on file; the 20-byte
    // names of the income 費目 by code.
    std::vector<std::tuple<int16_t, int16_t, int16_t, int16_t>> categories;
    std::map<int16_t, std::string> incomeHimokuNames;
    std::vector<data::JidouRec> entries;
    std::vector<CheckSlipItem> slipItems;
    std::vector<data::KyuyoBuf> slipAmounts;  // kyuyo<yy>.dat
};

// Reads the fiscal year nendo of the ledger in folder through blocks of its
// own; a file the folder lacks reads as empty.
LedgerContents ReadLedgerContents(const std::string& folder, int16_t nendo);
// The open ledger's open year.
LedgerContents ReadLedgerContents();

// The line of a card bill in the bank book: it is the bank's debit, not a
// purchase, and carries the card without records of its own.
bool IsCardBill(const data::SuitouLine& line);

// One sentence per disagreement; empty when the year is whole. When the
// contents are the program's open ledger and year, the month totals of the
// aggregation are judged too.
std::vector<std::string> CheckLedger(const LedgerContents& contents);
// The open ledger: its open year, and the year after it when that year's
// files are there.
std::vector<std::string> CheckLedger();

// Every fiscal year of the ledger folder, each on its own and each with the
// year after it; or every ledger folder under a data folder (the folder the
// program keeps its ledgers' folder "kakeibo" in). A folder with no year, or
// a data folder with no ledger, is a finding: judging nothing is no pass.
std::vector<std::string> CheckLedgerFolder(const std::string& folder);
std::vector<std::string> CheckDataRoot(const std::string& root);

// A year and the next one together: the next year's opening balances are
// this year's closing ones, its carried instalments are this year's records
// of the purchases they pay, and its carried revolving balances stand on
// this year's schedule.
std::vector<std::string> CheckYearEnd(const LedgerContents& year, const LedgerContents& next);

// The lines an automatic entry posts in the fiscal year that starts on
// start, by the checker's own reading of the rule: the date of each month's
// line and the books it shows in.
struct AutomaticPosting {
    int32_t date = 0;
    int16_t cashFlg = 0;
    int16_t kouzaFlg = 0;
};
std::vector<AutomaticPosting> AutomaticPostingsOf(const data::JidouRec& entry, int32_t start);

// The sentences joined by new lines, for a failure message.
std::string Joined(const std::vector<std::string>& problems);

}  // namespace testsupport
