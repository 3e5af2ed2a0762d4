#include "bankbook/SisanBook.h"

#include "aggregation/basSyukei.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"

namespace bankbook {

std::string SisanAmountText(int32_t amount, const char* pattern) {
    return amount == kSisanOverflow ? kSisanOverflowText : rt::Format(amount, pattern);
}

int32_t SisanAddTotal(int32_t total, int32_t amount) {
    return total == kSisanOverflow ? total : rt::satAdd32(total, amount);
}

int32_t SisanBook::MonthEnd(int16_t m) {
    return rt::DateSerial(data::gStartYear, m + 1, 1) - 1;
}

void SisanBook::CalcZandaka(int32_t date) {
    const auto count = static_cast<int16_t>(data::gKouzaTbl.size());
    aggregation::SyukeiKouzaZandaka(date, data::gKouzaTbl, count, mZandaka);
    // Card payments are not ledger lines of their own here: the instalments and
    // revolving payments come off the paying accounts as the bank book takes
    // them. The revolving pass notes each card's payment on its entry, so it
    // works on a copy and the open ledger's table stays as it is.
    std::vector<data::CreditEntry> cards = data::gCreditTbl;
    const auto cardCount = static_cast<int16_t>(cards.size());
    aggregation::SyukeiBunkatuHikiotosi(date, data::gKouzaTbl, count, mZandaka, cards, cardCount);
    aggregation::SyukeiRevoHikiotosi(data::gStartDate, date, data::gKouzaTbl, count, mZandaka,
                                     cards, cardCount);
}

int32_t SisanBook::AssetTotal() const {
    int32_t total = 0;
    for (std::size_t j = 0; j < data::gKouzaTbl.size() && j < mZandaka.size(); ++j)
        if (data::gKouzaTbl[j].kind == 1) total = SisanAddTotal(total, mZandaka[j]);
    return total;
}

std::vector<accounts::KabuHolding> SisanBook::ReadHoldings(int16_t passResult) {
    mPassLock = passResult == 1 ? 1 : 0;
    if (mPassLock == 1) return {};
    return accounts::ReadKabuHoldings();
}

}  // namespace bankbook
