#pragma once
// The open ledger's cards and accounts in memory, name look-ups for display,
// and the KeyPress filters of number boxes.
#include <cstdint>
#include <string>
#include <vector>

namespace forms {
class Form;
class ListControl;
}  // namespace forms

namespace data {

struct CreditRec;

// Shown instead of a name that is not on file: "******" and 14 blanks.
extern const char* const kNamePlaceholder;

// One card of gCreditTbl. The loader fills the card's own fields; the views
// own the working fields.
struct CreditEntry {
    int16_t useFlg = 0;         // working: a line of the loaded month names the card
    int16_t code = 0;           // card code
    int16_t payHimokuCode = 0;  // 内訳 code of the card's payment category, 0 when missing
    std::string payHimokuName;  // that category's 20-byte name, "" when missing
    std::string name;           // card name as stored, padding included
    int16_t kouzaCode = 0;      // debit account
    int16_t payDay = 0;         // payment day of the month
    int32_t payDate = 0;        // working: first payment date inside the period shown
    int32_t bunkatuDue = 0;     // working: instalments due
    int16_t revoFlg = 0;        // 1 = used with revolving payments
    int16_t revoChanged = 0;    // working: the revolving schedule must be rebuilt
    int32_t revoDue = 0;        // working: revolving payment due
    int16_t cancelFlg = 0;      // 0 active, 1 cancelled
};

// One account of gKouzaTbl.
struct KouzaEntry {
    int16_t kind = 0;
    std::string name;  // 20-byte name, trailing blanks kept
    int16_t code = 0;
    int32_t zandaka = 0;   // opening balance of the open fiscal year
    int16_t closeFlg = 0;  // 0 open, 1 closed
};

extern std::vector<CreditEntry> gCreditTbl;
extern int16_t gCreditCnt;
extern std::vector<KouzaEntry> gKouzaTbl;
extern int16_t gKouzaCnt;
// Raised by every change the account register makes to gKouzaTbl: a view
// that keeps figures per table entry works them out again when it differs
// from the count it last saw.
extern uint32_t gKouzaTblChanges;

// Entries with flag 0 in read order, then those with flag 1; other values
// are dropped.
std::vector<CreditEntry> ActiveCardsFirst(const std::vector<CreditEntry>& read);
std::vector<KouzaEntry> OpenAccountsFirst(const std::vector<KouzaEntry>& read);

// The name of a card's payment category: Trim(card name) & "支払", cut to 20
// bytes at a character boundary.
std::string PayHimokuNameOf(const std::string& cardName);

// The cards of Credit.dat in card-code order, active ones first, each with
// its payment category (the 内訳 under 費目 7 of 口座入出 named after the
// card and "支払"); the working fields stay zero.
void ReadCreditTbl(std::vector<CreditEntry>& list, int16_t& count);

// For each of the first count cards, its first debit date inside [from, to],
// 0 when none.
void SetCreditPayDate(std::vector<CreditEntry>& list, int16_t count, int32_t from, int32_t to);

// The accounts of Kouza.dat with their opening balances from the open
// opening-balance file, open accounts first. start 0 reads from the first
// account; any other value reads from the accounts whose key 0 equals it (an
// empty list when none does).
void ReadKouzaTbl(std::vector<KouzaEntry>& list, int16_t& count, int16_t start);

// gKouzaTbl read again with the opening balances of gNendo's balance file, and
// gKouzaTblChanges raised so that every view keeping figures per account
// works them out again. Whatever changes the accounts, the year or its
// opening balances calls it. Without an open ledger (the account file closed)
// there is nothing to read and the table stays.
void ReloadKouzaTbl();

// The card with the code: true and the card's fields, or false and rec
// unchanged.
bool FncGetCredit(CreditRec& rec, int16_t code);

// The 20-byte name of the category (kind, code1, code2, code3), read by the
// key number given (callers pass 4): a code2 of 0 names the 費目, a code3 of
// 0 the 内訳. True and the name, or false and kNamePlaceholder.
bool FncGetHimokuName(int16_t keyNo, int16_t kind, int16_t code1, int16_t code2, int16_t code3,
                      std::string& name);

// The 20-byte name of the account or card with the code, read by the key
// number given (callers pass 1 for accounts, 0 for cards): true and the name,
// or false and kNamePlaceholder.
bool FncGetKouzaName(int16_t keyNo, int16_t code, std::string& name);
bool FncGetCreditName(int16_t keyNo, int16_t code, std::string& name);

// Appends a blank item, every unit of Tani.dat in key order (ItemData = unit
// code) and "<<編集>>", the cue to open the unit editor. Not cleared first.
void SetTaniCombo(forms::ListControl& combo);

// Appends the accounts of gKouzaTbl of that kind (3 = every kind) to the
// list: mode 0 the open accounts then the closed ones, mode 1 the open ones
// only, any other mode none. ItemData is the account code. The list is not
// cleared.
void SetKouzaCombo(int16_t kind, forms::ListControl& combo, int16_t mode);

// Mode 1 centres the form on the screen, mode 2 puts it a third of the way
// down; any other mode leaves it where it is.
void SetFormCenter(forms::Form& form, int16_t mode);

// Key filters: a refused key is set to 0.
void ChkNumKey(int16_t& keyAscii, int16_t decimalAllowed, int16_t minusAllowed);
void ChkNumKeta(const std::string& text, int16_t& keyAscii, int16_t maxDigits);
void ChkMinusKey(const std::string& text, int16_t& keyAscii);

}  // namespace data
