#pragma once
// Where the aggregation window reaches windows that other folders own or that
// arrive later: the category picker of the free rows, the bar and pie graph,
// the breakdown by sub-item, the trend line graph and the aggregation print dialog. A hook left
// empty does nothing when the user asks for it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "aggregation/basSyukei.h"

namespace forms {
class Form;
}

namespace aggregation {

class SyukeiBook;

// What the graph window (graph_frm) receives: the kind shown first, a table
// and a comparison table per slot (0, 1, 2; absent slots are not handed),
// the display orders, the comparison it offers and the category level.
struct GraphHandOver {
    int16_t opt = 0;
    std::vector<int32_t> tbl[3];
    bool hasTbl[3] = {false, false, false};
    std::vector<int32_t> preTbl[3];
    bool hasPreTbl[3] = {false, false, false};
    // Display lists 0 and 1, from 1; empty when not handed. The drill-downs
    // hand their order as list 0.
    std::vector<int16_t> inJun, outJun;
    int16_t hikakuMode = 0;
    int16_t syori = 0;
    // The category lists at the level shown (0 income, 1 expense; entries
    // from 1), so that the window names its bars from the lists the figures
    // were summed over.
    std::vector<HimokuItem> lists[2];
};

// What the aggregation print dialog (frmPRSELECT3) receives from the period tab.
struct PrintHandOver {
    int16_t opt1 = 0;
    std::vector<int32_t> tbl;  // balances (0) or card use (2)
    bool hasTbl = false;
    std::vector<int32_t> freeTbl;  // free-row amounts (3), rows from 1
    bool hasFreeTbl = false;
    std::vector<int16_t> inJun, outJun;
    // The category lists the display lists point into (entries from 1).
    std::vector<HimokuItem> lists[2];
    int16_t counts[2] = {0, 0};
};

// What the breakdown window (syukei2_frm) receives.
struct UchiwakeHandOver {
    int16_t opt = 0;   // 0 income, 1 expense
    int16_t mode = 0;  // 0 with the comparison, 2 without
    int16_t kikan = 0;
    int16_t uchiwakeCode = 0;  // entry of the category list
    int32_t inSum1 = 0;
    int32_t outSum1 = 0;
    std::vector<int16_t> order;  // display order of the 内訳 list, from 1
};

struct SyukeiHooks {
    // Himoku3 as a picker of expense categories (hensyu 0, only 支出 offered),
    // shown modeless; the pick comes back through TekiyouNotify.
    std::function<void(forms::Form& owner)> showHimokuPicker;
    // graph_frm, modeless with the main window as owner.
    std::function<void(const GraphHandOver&)> showGraph;
    // frmPRSELECT3 for the period tab, modeless with the main window as owner.
    std::function<void(const PrintHandOver&)> showPrint;
    // syukei2_frm, modeless with the main window as owner.
    std::function<void(const UchiwakeHandOver&)> showUchiwake;
    // frmLineGraph over the trend tab's table (already copied to gSuiiTbl),
    // with its accounting months and row orders; modeless, owned by the main
    // window.
    std::function<void(const SyukeiBook&)> showLineGraph;
    // The trend printout handed the tab's tables, then frmPRSELECT3 in mode
    // 4, modeless with the main window as owner. hikaku: 0 previous year,
    // 1 budget, 2 none.
    std::function<void(const SyukeiBook&, int16_t hikaku)> showTrendPrint;
};

SyukeiHooks& syukeiHooks();
// Back to the defaults (tests).
void ResetSyukeiHooks();

}  // namespace aggregation
