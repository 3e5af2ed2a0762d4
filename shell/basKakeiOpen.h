#pragma once
// Opening, switching and closing a household ledger: the current mark in the
// ledger registry, the open ledger's identity and options, its data files in
// their fixed order, the tables every view uses; closing every data file; the
// end of the ledger work when the main window unloads; the window lock of
// sub-windows.
#include <cstdint>
#include <string>

namespace data {
class KankyouHold;
}

namespace forms {
class Form;
}

namespace shell {

// Open-ledger state (the folder, fiscal year and tax rate live with the data
// layer: data::gKakeiboPath, data::gNendo, data::gTaxRate).
extern std::string gKakeiboName;  // 20-byte name, padding kept
extern std::int16_t gCalcFlg;     // 1 = amounts through the pop-up calculator
extern std::int16_t gHozonMode;   // 1 = the ledger views ask before saving
extern std::int16_t gKikanTuki;   // accounting-period setting (month)
extern std::int16_t gKikanHi;     // accounting-period setting (day)
extern std::int16_t gSyukeiMode;  // how card purchases are counted in totals

// Opens the ledger n (a negative n: the ledger marked current, else the
// lowest-numbered one); n receives the number opened. Returns 0 when the
// ledger is open; 1 when it was refused with a message (no such ledger, its
// folder is gone): then nothing was opened and no file created.
std::int16_t FncKakeiOpen(std::int16_t& n);
// The same within the caller's hold of the registry. A refusal, or the
// message that a year is missing, ends the hold before it waits for the user;
// a ledger opened leaves the hold to the caller, whose next reads of the
// registry then need no new opening of it.
std::int16_t FncKakeiOpen(std::int16_t& n, data::KankyouHold& registry);

// The number of the ledger a start without a choice opens: the one marked
// current, else the lowest-numbered ledger; 0 when the registry holds none.
std::int16_t FncDefaultKakeiNo();

// Opens the data files an open ledger keeps open, of gKakeiboPath and gNendo.
void OpenLedgerFiles();

// Closes every data file of the open ledger (before another ledger or fiscal
// year is opened).
void CloseAllFiles();

// Ends the ledger work when the main window unloads: closes the sub-windows,
// the help window and every file, writes the best-before list and tells the
// suite that the program has ended. Nothing while a view is still registered.
void SubEndSyori(forms::Form& mainWindow);

// Moves the registry's current mark to ledger n, in one commit; false (the
// marks as they were, the failure told) when it could not be stored.
bool SetKakeiCurrent(std::int16_t n);
// Loads name, password flag, password and folder of ledger n; returns false
// (globals unchanged) when the registry has no such ledger.
bool ReadKakeiInfo(std::int16_t n);
void ReadKakeiOption();

// flag 0: every other visible window is disabled (the named one takes the
// input alone); otherwise every other window is enabled and the named one
// disabled.
void SubFormsEnable(const std::string& name, std::int16_t flag);

// The folder of ledger n: data root & program folder & "kakeibo" & n & "\".
std::string KakeiboFolder(std::int16_t n);

}  // namespace shell
