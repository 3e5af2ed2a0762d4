#include "cashbook/SuitouHooks.h"

#include <limits>

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitou.h"
#include "data/basTable.h"
#include "shell/basKakeiOpen.h"

namespace cashbook {

namespace r = data::suitou_rec;

namespace {

void saturatingAdd(int32_t& total, int32_t amount) {
    const int64_t sum = static_cast<int64_t>(total) + amount;
    total = sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(sum);
}

SuitouHooks defaults() {
    SuitouHooks h;
    h.himokuName = DefaultHimokuName;
    h.syukeiGenkin = DefaultSyukeiGenkin;
    h.summaryHimoku = [](int16_t) { return std::vector<SummaryHimoku>{}; };
    h.syukeiHimoku = DefaultSyukeiHimoku;
    h.syukeiKyuyoLine = [](int16_t, int16_t, bool, std::vector<int32_t>&, std::vector<int32_t>&) {};
    h.yosanOf = [](int16_t, const std::vector<SummaryHimoku>& table) {
        return std::vector<int32_t>(table.size(), 0);
    };
    h.writePullDateList = [] {};
    h.showNewLedgerWizard = [](forms::Form&) {};
    h.loadHimokuList = [] {};
    h.showHimokuList = [](forms::Form&) {};
    h.hideHimokuList = [] {};
    h.isSearchOpen = [] { return false; };
    h.closeSearch = [] {};
    h.unloadSuitouDialog = [] {};
    h.himokuCandidates = [](const std::string&) { return std::vector<HimokuCand>{}; };
    h.taniList = [] { return std::vector<PickEntry>{}; };
    h.packList = [] { return std::vector<PickEntry>{}; };
    h.bikouList = [] { return std::vector<PickEntry>{}; };
    h.addBikou = [](const std::string&) { return int16_t{0}; };
    h.packText = [](int16_t, std::string&) { return false; };
    h.showCalculator = [](forms::Form&, const std::string&, int16_t) {};
    h.showDatePicker = [](forms::Form&, int32_t) {};
    h.unloadDatePicker = [] {};
    h.showBunkatu = [](forms::Form&, int16_t, int16_t) {};
    h.registerHimoku = [](forms::Form&, const std::string&) {};
    h.showRegister = [](forms::Form&, RegisterKind, const std::string&) {};
    h.showSuitouDialog = [](forms::Form&, const data::SuitouLine&, const data::SuitouSubLine&,
                            int32_t, int32_t) {};
    h.showSearch = [](forms::Form&) {};
    h.showSetteiHub = [](forms::Form&) {};
    h.showPullDateChk = [](forms::Form&) {};
    h.getDialogLine = [](data::SuitouLine&, data::SuitouSubLine&) {};
    return h;
}

}  // namespace

SuitouHooks& suitouHooks() {
    static SuitouHooks hooks = defaults();
    return hooks;
}

void ResetSuitouHooks() {
    suitouHooks() = defaults();
}

bool DefaultHimokuName(int16_t, int16_t, int16_t, int16_t, int16_t, std::string& name) {
    name = data::kNamePlaceholder;
    return false;
}

void DefaultSyukeiGenkin(int32_t date, int32_t& out, int32_t& in) {
    out = 0;
    in = 0;
    auto& blk = data::gSuitouBlk;
    data::OpenSuitou();
    blk.KeyNo = 7;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = 1;
    data::putI32(blk.KeyBuf.data(), 1, data::gStartDate);
    data::ReadGeSuitou();
    while (data::gBtrStat == 0) {
        const uint8_t* b = blk.Rec.data();
        if (b[r::kCashFlg] != 1 || data::getI32(b, r::kDate) > date) break;
        const int16_t kind = b[r::kKind];
        const int16_t code1 = data::getI16(b, r::kCode1);
        const int32_t amount = data::getI32(b, r::kAmount);
        const bool card = data::getI16(b, r::kCreditCode) != 0;
        if (card) {
            if (kind == 2 && code1 == 10) saturatingAdd(in, amount);
        } else if (kind == 0) {
            saturatingAdd(in, amount);
        } else if (kind == 1) {
            saturatingAdd(out, amount);
        } else if (kind == 2) {
            if (code1 == 1 || code1 == 3 || code1 == 9) saturatingAdd(out, amount);
            if (code1 == 2 || code1 == 4 || code1 == 8 || code1 == 10) saturatingAdd(in, amount);
        }
        data::ReadNxtSuitou();
    }
    data::gBtrStat = 0;
}

// The ledger records of first..last by kind and code1; salary slips count by
// their own lines until the aggregation engine takes this over.
void DefaultSyukeiHimoku(int32_t first, int32_t last, std::vector<int32_t>& outSums,
                         std::vector<int32_t>& inSums) {
    outSums.clear();
    inSums.clear();
    auto& blk = data::gSuitouBlk;
    data::OpenSuitou();
    blk.KeyNo = 0;
    blk.KeyBuf.clear();
    data::putI32(blk.KeyBuf.data(), 0, first);
    data::ReadGeSuitou();
    while (data::gBtrStat == 0) {
        const uint8_t* b = blk.Rec.data();
        if (data::getI32(b, r::kDate) > last) break;
        const int16_t kind = b[r::kKind];
        const int16_t code1 = data::getI16(b, r::kCode1);
        const bool card = data::getI16(b, r::kCreditCode) != 0;
        if ((kind == 0 || kind == 1) && code1 > 0 && (!card || shell::gSyukeiMode == 1)) {
            std::vector<int32_t>& sums = kind == 0 ? inSums : outSums;
            if (sums.size() <= static_cast<std::size_t>(code1))
                sums.resize(static_cast<std::size_t>(code1) + 1, 0);
            saturatingAdd(sums[static_cast<std::size_t>(code1)], data::getI32(b, r::kAmount));
        }
        data::ReadNxtSuitou();
    }
    data::gBtrStat = 0;
}

}  // namespace cashbook
