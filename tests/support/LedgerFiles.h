#pragma once
// A ledger's files opened and records written straight into them, as the tests
// and the benchmarks lay out a ledger before the program reads it. Free of the
// test framework, so the benchmarks share it.
#include <algorithm>
#include <cstdint>
#include <string>

#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basFileCreate.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "environment/eco.h"
#include "platform/base/Cp932.h"

namespace testsupport {

// What the cash book reads and writes besides the categories: the lines, the
// instalments, the cards, the accounts, the companions and the packaging.
inline void OpenCashBookFiles() {
    data::OpenSuitou();
    data::OpenBunkatu();
    data::OpenCredit();
    data::OpenKouza();
    environment::OpenSuiSub();
    environment::OpenPack();
}

inline void CloseCashBookFiles() {
    environment::CloseSuiSub();
    environment::ClosePack();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseCredit();
    data::CloseKouza();
}

// The current year's lines, companions and both garbage diaries.
inline void OpenEcoYearFiles() {
    data::OpenSuitou();
    environment::OpenSuiSub();
    environment::OpenDust1();
    environment::OpenDust2();
}

// The same made empty first, for a year the ledger has not used yet.
inline void CreateEcoYearFiles() {
    data::CreateSuitouFile();
    data::CreateSuiSubFile();
    data::CreateDust1File();
    data::CreateDust2File();
    OpenEcoYearFiles();
}

// The start record of fiscal year nendo, begun on April 1st; leaves gNendo at
// nendo.
inline void WriteYearStart(int16_t nendo) {
    data::gNendo = nendo;
    data::OpenStart();
    data::SetCodeKey(data::gStartBlk, 0, nendo);
    data::PackStart(data::StartRec{nendo, nendo, 4, 1}, data::gStartBlk.Rec);
    data::WriteStart();
    data::CloseStart();
}

// The first cash line of the day by the cash key (7), read into the shared
// block; the caller checks gBtrStat.
inline void ReadFirstCashLineOf(int32_t date) {
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 7;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = 1;
    data::putI32(blk.KeyBuf.data(), 1, date);
    data::ReadEqSuitou();
}

// The period the lists cover, as the aggregation window stores it: fiscal
// year nendo from April 1st.
inline void StoreYearPeriod(int16_t nendo) {
    data::SetFrYear(nendo);
    data::SetFrMonth(4);
    data::SetFrDay(1);
    data::SetToYear(static_cast<int16_t>(nendo + 1));
    data::SetToMonth(3);
    data::SetToDay(31);
}

// A top-level category of the ledger, its reading and unit blank. The caller
// checks gBtrStat.
inline void WriteCategory(int16_t kind, int16_t code1, const std::string& name, int16_t order = 0) {
    categories::OpenHimokuOfLedger();
    categories::HimokuRec rec;
    rec.kind = kind;
    rec.level = 0;
    rec.code1 = code1;
    rec.order = order;
    rec.name.fill(' ');
    const std::string bytes = rt::toCp932(name);
    std::copy(bytes.begin(), bytes.end(), rec.name.begin());
    rec.unit.fill(' ');
    rec.yomi.fill(' ');
    categories::WriteHimoku(rec);
}

}  // namespace testsupport
