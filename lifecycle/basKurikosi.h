#pragma once
// Closing the open fiscal year: the next year's start record, instalments,
// opening balances, revolving payments and automatic entries, then the switch
// of the open ledger to another fiscal year. The open year's files are never
// changed, so the old year can be opened again.
#include <cstdint>
#include <string>

#include "platform/records/RecordManager.h"

namespace forms {
class Form;
}

namespace lifecycle {

// The file-state entry of the next year's files; no ledger file uses it, so
// the open year's entries keep describing the open year's files.
inline constexpr std::int16_t kKurikosiFileNo = 31;

// Opens base & the year's two digits & ".dat" in folder on a block of the
// caller's; returns the record manager's status.
std::int16_t FncNendoFileOpen(const std::string& base, const std::string& folder, std::int16_t year,
                              btr::PosBlock& pos);
// Closes it; the file-state entry fileNo becomes closed after a good close.
std::int16_t FncNendoFileClose(btr::PosBlock& pos, std::int16_t fileNo);

// The steps, in the order the carry-over runs them. (y, m, d) is the new
// fiscal year's first day, normalised like a date serial; keep 1 leaves the
// next year's own ledger data in place. A step that fails says why (outside a
// whole run) and returns false. Each relies on gNendo naming the open year.
bool SubKurikosiStart(std::int16_t y, std::int16_t m, std::int16_t d);
bool SubKurikosiBunkatu(std::int16_t keep, std::int16_t y, std::int16_t m, std::int16_t d);
// cashText: the opening cash balance as typed ("-" or blank count as 0).
bool SubKurikosiZandaka(std::int16_t y, std::int16_t m, std::int16_t d,
                        const std::string& cashText);
bool SubKurikosiRevo(std::int16_t keep, std::int16_t y, std::int16_t m, std::int16_t d);
bool SubKurikosiJidou(std::int16_t keep, std::int16_t y, std::int16_t m, std::int16_t d);

// Makes year the open fiscal year: its files, start, working date, opening
// balances and account list; "nendo.ini" names it. owner hears ChangeNendo
// and hub (the settings window, may be null) is unloaded.
void SubNendoKirikae(std::int16_t year, forms::Form* owner, forms::Form* hub);

// The open year's files opened again (those open stay), owner told and the
// hub closed, as after a switch, for a ledger that has no year to switch to.
void SubNendoReopen(forms::Form* owner, forms::Form* hub);

// Every step above for the open year gNendo, then the switch to gNendo + 1.
// The first step that fails (a full disk, a file that cannot be made or
// removed) or meets the fatal path ends the run: the ledger folder, nendo.ini
// with it, goes back to what it held and the open year stays the one named.
// The user is told once: by the access layer's box, or else by one box that
// says the carry-over was not done and why; after the fatal path, by nothing.
// True when the next year is open. dropNextLedger: the next year's ledger file
// goes first (the user chose to replace it), and comes back if the run fails.
bool RunKurikosi(std::int16_t keep, std::int16_t y, std::int16_t m, std::int16_t d,
                 const std::string& cashText, forms::Form* owner, forms::Form* hub,
                 bool dropNextLedger = false);

}  // namespace lifecycle
