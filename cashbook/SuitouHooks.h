#pragma once
// Where the cash book reaches routines and windows of subsystems that plug in
// later (categories, aggregation engine and budget file, sub-windows). Each
// hook has a working default or does nothing; the owner points it at the real
// routine when it registers.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "aggregation/LedgerScan.h"
#include "data/basSuitou.h"
#include "entry/PickListBook.h"
#include "entry/basSuitouInput.h"

namespace forms {
class Form;
}

namespace cashbook {

// One level-0 category of the summary pane's tables.
struct SummaryHimoku {
    std::string name;  // 20 bytes, padding kept
    int16_t kind = 0;  // 0 income, 1 expense
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int16_t order = 0;  // display order
};

// One item of a pick list: an account, card, unit, packaging kind or remark.
using PickEntry = entry::PickItem;

// A category offered in the 費目 pick list.
using HimokuCand = entry::HimokuCand;

// The register windows the pick list opens from "<<追加>>".
enum class RegisterKind { Kouza, Asset, Credit, Bikou, Tani, Pack };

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
    // SyukeiHimoku: the range's sums by code1 over both ledger views, for the
    // two category tables (arrays from 0 to the largest code1 of each table).
    // Given rangeLines (the range's lines as a walk of the date key meets
    // them), the ledger is not read again for them.
    std::function<void(int32_t first, int32_t last, const std::vector<SummaryHimoku>& outTbl,
                       const std::vector<SummaryHimoku>& inTbl, std::vector<int32_t>& outSums,
                       std::vector<int32_t>& inSums,
                       const std::vector<aggregation::scan::LedgerLine>* rangeLines)>
        syukeiHimoku;
    // SyukeiKyuyoLine: the items of the salary slip behind a posted line.
    std::function<void(const data::SuitouLine& line, std::vector<int32_t>& outSums,
                       std::vector<int32_t>& inSums)>
        syukeiKyuyoLine;
    // OpenYosan, SyukeiYosanTbl for each table, CloseYosan: one budget per
    // entry of the income and the expense table for a month number.
    std::function<std::pair<std::vector<int32_t>, std::vector<int32_t>>(
        int16_t month, const std::vector<SummaryHimoku>& inTable,
        const std::vector<SummaryHimoku>& outTable)>
        yosanOf;
    // FncPullDateList mode 1 of the ledger being left.
    std::function<void()> writePullDateList;
    // The category window Himoku3: load hidden (hensyu 0) and show beside the grid.
    std::function<void()> loadHimokuList;
    std::function<void(forms::Form& owner)> showHimokuList;
    std::function<void()> hideHimokuList;
    // IsSearchOpen and the search window's close.
    std::function<bool()> isSearchOpen;
    std::function<void()> closeSearch;
    // Unloads the card-style entry window frmSuitouDialog.
    std::function<void()> unloadSuitouDialog;

    // ---- Pick lists ----------------------------------------------------------
    // The categories whose name or reading begins with the text's hiragana,
    // katakana or half-width form, or whose name is the text, of kinds 0, 1,
    // 2 and levels 0, 1, 2 in that order.
    std::function<std::vector<HimokuCand>(const std::string& text)> himokuCandidates;
    std::function<std::vector<PickEntry>()> taniList;
    std::function<std::vector<PickEntry>()> packList;
    std::function<std::vector<PickEntry>()> bikouList;
    // FncAddBikou: the new remark's code, 0 when it was not added.
    std::function<int16_t(const std::string& text)> addBikou;
    // The packaging kind of a code as "name(unit)"; false when not on file.
    std::function<bool(int16_t code, std::string& text)> packText;

    // ---- Sub-windows ------------------------------------------------------------
    // The pop-up calculator (frmNumpad), modeless; the value comes back
    // through CalcNotify.
    std::function<void(forms::Form& owner, const std::string& atai, int16_t textLen)>
        showCalculator;
    // The date picker (frmCal), modeless at a date; the result comes back
    // through ProPullDate.
    std::function<void(forms::Form& owner, int32_t date)> showDatePicker;
    std::function<void()> unloadDatePicker;
    // The payment-plan window Bunkatu_frm, modal; results come back through
    // CreditNotify, BunkatuNotify, RevoNotify and action.
    std::function<void(forms::Form& owner, int16_t revoFlag, int16_t henkouFlag)> showBunkatu;
    // The category window in register mode with the typed text, modal.
    std::function<void(forms::Form& owner, const std::string& text)> registerHimoku;
    // A master register window with the typed text, modal.
    std::function<void(forms::Form& owner, RegisterKind kind, const std::string& text)>
        showRegister;
    // The card-style entry window with a line (SetDialogLine, then shown);
    // empty until that window exists, and the card-style mode then says so.
    std::function<void(forms::Form& owner, const data::SuitouLine& line,
                       const data::SuitouSubLine& sub, int32_t from, int32_t to)>
        showSuitouDialog;
    // The category search Search_frm (modeless, BankCode 0), the settings hub
    // frmSuitouSet (modeless) and the use-by check list frmPullDateChk (modal);
    // each empty until its window exists, and the tool icon then says so.
    std::function<void(forms::Form& owner)> showSearch;
    std::function<void(forms::Form& owner)> showSetteiHub;
    std::function<void(forms::Form& owner)> showPullDateChk;
    // GetDialogLine: the line the card-style entry window hands back.
    std::function<void(data::SuitouLine& line, data::SuitouSubLine& sub)> getDialogLine;
};

SuitouHooks& suitouHooks();
// Back to the defaults (tests).
void ResetSuitouHooks();

// FncGetHimokuName over the open ledger's "Himoku.dat".
bool FncGetHimokuName(int16_t keyNo, int16_t kind, int16_t code1, int16_t code2, int16_t code3,
                      std::string& name);

}  // namespace cashbook
