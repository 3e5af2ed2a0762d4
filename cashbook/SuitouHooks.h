#pragma once
// Where the cash book reaches routines and windows of subsystems that plug in
// later (categories, aggregation engine and budget file, sub-windows). Each
// hook has a working default or does nothing; the owner points it at the real
// routine when it registers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms {
class Form;
}

namespace cashbook {

// One level-0 category of the summary pane's tables.
struct SummaryHimoku {
    std::string name;  // 20 bytes, padding kept
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int16_t order = 0;  // display order
};

struct SuitouHooks {
    // FncGetHimokuName: the 20-byte name of a category; false with the
    // placeholder when it is not on file.
    std::function<bool(int16_t keyNo, int16_t kind, int16_t code1, int16_t code2, int16_t code3,
                       std::string& name)>
        himokuName;
    // SyukeiGenkin: cash out and cash in from the fiscal-year start to date.
    std::function<void(int32_t date, int32_t& out, int32_t& in)> syukeiGenkin;
    // The level-0 categories of a kind (0 income, 1 expense) in key-2 order.
    std::function<std::vector<SummaryHimoku>(int16_t kind)> summaryHimoku;
    // SyukeiHimoku: the month's sums by code1 over both ledger views (arrays
    // from 0 to the largest code1 in use).
    std::function<void(int32_t first, int32_t last, std::vector<int32_t>& outSums,
                       std::vector<int32_t>& inSums)>
        syukeiHimoku;
    // SyukeiKyuyoLine: one salary slip's items by category.
    std::function<void(int16_t month, int16_t sourceCode, bool kyuyo, std::vector<int32_t>& outSums,
                       std::vector<int32_t>& inSums)>
        syukeiKyuyoLine;
    // OpenYosan + SyukeiYosanTbl + CloseYosan: one budget per entry of the
    // table for a month number.
    std::function<std::vector<int32_t>(int16_t month, const std::vector<SummaryHimoku>& table)>
        yosanOf;
    // FncPullDateList mode 1 of the ledger being left.
    std::function<void()> writePullDateList;
    // The new-ledger wizard, shown modeless with uMode 1.
    std::function<void(forms::Form& owner)> showNewLedgerWizard;
    // The category window Himoku3: load hidden (hensyu 0) and show beside the grid.
    std::function<void()> loadHimokuList;
    std::function<void(forms::Form& owner)> showHimokuList;
    // IsSearchOpen and the search window's close.
    std::function<bool()> isSearchOpen;
    std::function<void()> closeSearch;
    // Unloads the card-style entry window frmSuitouDialog.
    std::function<void()> unloadSuitouDialog;
};

SuitouHooks& suitouHooks();
// Back to the defaults (tests).
void ResetSuitouHooks();

// The defaults, usable by a hook that wants to add to them.
bool DefaultHimokuName(int16_t keyNo, int16_t kind, int16_t code1, int16_t code2, int16_t code3,
                       std::string& name);
void DefaultSyukeiGenkin(int32_t date, int32_t& out, int32_t& in);
void DefaultSyukeiHimoku(int32_t first, int32_t last, std::vector<int32_t>& outSums,
                         std::vector<int32_t>& inSums);

}  // namespace cashbook
