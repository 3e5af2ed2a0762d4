/*
 * Sorts a ledger line into a pay kind by creditCode first and revoFlg second; the record decision
 * and the field clean-up both switch on that one result.
 */
#include "data/basLineCompanions.h"

namespace data {

PayKind PayKindOf(const SuitouLine& line) {
    if (line.creditCode == 0) return PayKind::Cash;
    return line.revoFlg == 1 ? PayKind::Revolving : PayKind::Card;
}

LineCompanions CompanionsOf(const SuitouLine& line) {
    if (line.code1 == 0 || line.rowState == kRowDeleted) return {};
    switch (PayKindOf(line)) {
        case PayKind::Cash:
            return {};
        case PayKind::Card:
            return {true, false};
        case PayKind::Revolving:
            return {false, true};
    }
    return {};
}

int16_t DropCard(SuitouLine& line) {
    const int16_t card = line.creditCode;
    if (card == 0) {
        SettleCardFields(line);
        return 0;
    }
    // The code goes to 0 before settling, so the line counts as Cash and loses bunkatuNo, revoFlg
    // and revoEntry together. Settled first, a revolving line would keep its mark.
    line.creditCode = 0;
    SettleCardFields(line);
    line.rowState = 1;
    return card;
}

void SettleCardFields(SuitouLine& line) {
    switch (PayKindOf(line)) {
        case PayKind::Cash:
            line.bunkatuNo = 0;
            line.revoFlg = 0;
            line.revoEntry = 0;
            break;
        case PayKind::Revolving:
            line.bunkatuNo = 0;
            break;
        case PayKind::Card:
            line.revoEntry = 0;
            break;
    }
}

}  // namespace data
