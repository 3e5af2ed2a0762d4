/*
 * Turns a card's revolving uses into rows of display text, taking the saved ones from ReadRevoUses
 * and the unsaved ones from GetRevoSessionLines.
 */
#include "accounts/CreditRevoListBook.h"

#include "accounts/basRevoRead.h"
#include "data/basTable.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"

namespace accounts {

std::vector<RevoUseRow> CreditRevoRows(int16_t card) {
    std::vector<RevoUseRow> rows;
    std::vector<RevoUse> uses;
    int32_t count = 0;
    ReadRevoUses(card, uses, count);
    // Entries count from 1 here and in the unsaved lines below, so index 0 is skipped and the
    // count itself is a valid index.
    for (int32_t i = 1; i <= count; ++i) {
        const RevoUse& u = uses[static_cast<size_t>(i)];
        rows.push_back(
            {rt::FormatDate(u.Date, "yyyy/m/d"), u.Name, rt::Format(u.Kingaku, "###,###,###,##0")});
    }
    std::vector<data::SuitouLine> lines;
    int32_t unsaved = 0;
    GetRevoSessionLines(lines, unsaved);
    for (int32_t j = 1; j <= unsaved; ++j) {
        const data::SuitouLine& l = lines[static_cast<size_t>(j)];
        std::string name;
        // An unsaved line holds category codes only, so its name is looked up.
        data::FncGetHimokuName(4, l.kind, l.code1, l.code2, l.code3, name);
        rows.push_back({rt::FormatDate(l.date, "yyyy/m/d"), name, rt::CStr(l.amount)});
    }
    return rows;
}

}  // namespace accounts
