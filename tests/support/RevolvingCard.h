#pragma once
// A card that pays by revolving, with its terms on file and no revolving
// purchase yet: the state in which a revolving schedule has nothing to write.
#include <gtest/gtest.h>

#include <cstdint>

#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basSuitou.h"
#include "data/basTable.h"
#include "tests/accounts/RevoValues.h"

namespace testsupport {

// Card code, closing on sime, paid payMonth months later on payDay; the card
// table holds it alone, as the start reads it.
inline void StoreRevolvingCard(int16_t code, int16_t sime, int16_t payMonth, int16_t payDay) {
    data::CreditRec& c = data::gCreditBlk.Rec;
    c = data::CreditRec{};
    c.code = code;
    c.simeDay = sime;
    c.payMonth = payMonth;
    c.payDay = payDay;
    c.revoFlg = 1;
    data::gCreditBlk.KeyNo = 0;
    ASSERT_FALSE(data::WriteCredit().failed());
    accounts::OpenCredit2();
    accounts::RevoTerms terms = accounts::testing::tierTerms();
    terms.Code = code;
    accounts::SetCredit2Vars(terms);
    accounts::Credit2Key.clear();
    accounts::PutKeyI16(accounts::Credit2Key, 0, code);
    accounts::Credit2Key.setStoredKeyNumber(0);
    ASSERT_FALSE(accounts::WriteCredit2().failed());
    data::gCreditTbl.assign(1, data::CreditEntry{});
    data::gCreditTbl[0].code = code;
    data::gCreditTbl[0].revoFlg = 1;
    data::gCreditTbl[0].payDay = payDay;
}

// The user pays the first stored line of date by revolving on card, as the
// cash book stores it: the card and flag on the line, its revolving link, and
// the card's schedule built over it.
inline void PayByRevolving(int32_t date, int16_t card) {
    namespace r = data::suitou_rec;
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 5;
    blk.KeyBuf.clear();
    for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou())
        if (data::getI32(blk.Rec.data(), r::kDate) == date) break;
    ASSERT_EQ(data::gBtrStat, 0) << "no line on day " << date;
    data::SuitouRec rec = blk.Rec;
    ASSERT_FALSE(data::DeleteSuitou().failed());
    data::putI16(rec.data(), r::kCreditCode, card);
    rec[r::kRevoFlg] = 1;
    rec[r::kCashFlg] = 0;
    blk.Rec = rec;
    blk.KeyNo = 0;
    ASSERT_FALSE(data::WriteSuitouRec().failed());
    accounts::SuiRevCur = accounts::SuiRevData{};
    accounts::SuiRevCur.Date = date;
    accounts::SuiRevCur.Seq = data::getI16(rec.data(), r::kSeqNo);
    accounts::SuiRevCur.Code1 = data::getI16(rec.data(), r::kCode1);
    accounts::SuiRevCur.Card = card;
    accounts::SuiRevCur.Kingaku = data::getI32(rec.data(), r::kAmount);
    ASSERT_FALSE(accounts::WriteSuiRev().failed());
    ASSERT_FALSE(accounts::RebuildRevoScheduleFromFile(card).failed());
}

// What card's stored revolving schedule pays in all.
inline int32_t RevolvingSchedulePays(int16_t card) {
    int32_t pays = 0;
    accounts::RevoKey.clear();
    accounts::PutKeyI16(accounts::RevoKey, 0, card);
    accounts::RevoKey.setStoredKeyNumber(1);
    accounts::RevoLine line;
    for (accounts::ReadEqRevo(line); data::gBtrStat == 0 && line.Code == card;
         accounts::ReadNxtRevo(line))
        if (line.Kind == 0) pays += line.Kingaku;
    return pays;
}

}  // namespace testsupport
