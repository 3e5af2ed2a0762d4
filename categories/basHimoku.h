#pragma once
// The category file is a ledger file of the data layer; the category windows
// and their callers keep using it by these names.
#include "data/basHimokuFile.h"

namespace categories {

using data::kCreditPaymentCode;
using data::kHimokuNameLen;
using data::kHimokuRecLen;
using data::kHimokuUnitLen;
using data::kHimokuYomiLen;
using data::kKindExpense;
using data::kKindIncome;
using data::kKindTransfer;
using data::kLevelHimoku;
using data::kLevelUchiwake;
using data::kLevelUchiwake2;
using data::kProtectBuiltin;
using data::kProtectFixed;
using data::kProtectNone;

using data::HimokuBuf;
using data::HimokuRec;

using data::gHimokuBlk;
using data::gHimokuKey;
using data::gHimokuKeyNo;

using data::BuildHimokuKey;
using data::CloseHimoku;
using data::ConvHimokuRec;
using data::DeleteHimoku;
using data::HimokuKeyRec;
using data::HimokuName;
using data::HimokuNameRaw;
using data::HimokuUnit;
using data::HimokuUnitRaw;
using data::HimokuYomi;
using data::OpenHimoku;
using data::OpenHimokuOfLedger;
using data::ReadEqHimoku;
using data::ReadGeHimoku;
using data::ReadGtHimoku;
using data::ReadHimokuByCodes;
using data::ReadLeHimoku;
using data::ReadLstHimoku;
using data::ReadNxtHimoku;
using data::SetHimokuKey;
using data::UpdateHimoku;
using data::WriteHimoku;

}  // namespace categories
