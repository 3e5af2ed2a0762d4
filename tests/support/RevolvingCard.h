#pragma once
// A card that pays by revolving, with its terms on file and no revolving
// purchase yet: the state in which a revolving schedule has nothing to write.
#include <gtest/gtest.h>

#include <cstdint>

#include "accounts/basRevoFile.h"
#include "data/basFile.h"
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

}  // namespace testsupport
