#pragma once
// Where the graph window reaches the graph print dialog (frmPRSELECT4), which
// the reports folder owns. Left empty, the print icon does nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "aggregation/basSyukei.h"

namespace forms {
class Form;
}

namespace aggregation {

// What the graph window hands the print dialog for the graph shown.
struct GraphPrintHandOver {
    int16_t opt2 = 0;   // kind: 0 income, 1 expense, 2 balances, 3 free rows, 4 cards
    int16_t syori = 0;  // level: 0 費目, 1 内訳, 2 内訳２
    std::vector<int32_t> tbl;
    std::vector<int16_t> dispIndex;  // from 1; empty for balances, free rows and cards
    bool hasDispIndex = false;
    int16_t mode = 0;  // comparison printed: 0 none, 1 budget, 2 previous month, 3 previous year
    std::vector<int32_t> preTbl;
    bool hasPreTbl = false;
    std::string titleCap;
    std::string prCap;
    // The category list the figures belong to (entries from 1); empty for
    // balances, free rows and cards.
    std::vector<HimokuItem> list;
};

struct GraphHooks {
    // frmPRSELECT4, modeless with the graph window as owner, which it
    // disables while it is active.
    std::function<void(const GraphPrintHandOver&, forms::Form& graphWindow)> showGraphPrint;
};

GraphHooks& graphHooks();
// Back to the defaults (tests).
void ResetGraphHooks();

}  // namespace aggregation
