/*
 * Holds one shared list of the cards: LoadCreditList rebuilds it from the card file and
 * GetCreditList hands out a copy, which is empty before the first load.
 */
#include "data/CardList.h"

#include "data/basFile.h"
#include "platform/base/Bytes.h"

namespace data {

namespace {

PickList& creditCache() {
    static PickList cache;
    return cache;
}

}  // namespace

void LoadCreditList() {
    PickList& cache = creditCache();
    cache.clear();
    gCreditBlk.KeyNo = 0;
    gCreditBlk.KeyBuf.clear();
    for (ReadFstCredit(); gBtrStat == 0; ReadNxtCredit()) {
        const CreditRec& r = gCreditBlk.Rec;
        if (r.kaiyakuFlg == 0)
            cache.push_back({r.code, rt::BytesToStr(rt::ConstField(r.name.data(), r.name.size()))});
    }
    // Clears the status that ended the loop, so later checks do not see it.
    gBtrStat = 0;
}

void GetCreditList(PickList& list, std::int32_t& count) {
    list = creditCache();
    count = static_cast<std::int32_t>(list.size());
}

}  // namespace data
