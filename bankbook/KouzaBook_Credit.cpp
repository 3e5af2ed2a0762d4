// Whether a card bill may be entered in the month shown: banks debit only on
// business days, so a month may hold no payment day of the card or two of
// them, and a bill already in the month is not entered twice.
#include "bankbook/KouzaBook.h"
#include "data/basHoliday.h"
#include "data/basKikan.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "shell/basModalShow.h"

namespace bankbook {

namespace {

constexpr const char* kNoPayDay =
    "支払日が銀行休業日のため今月は支払日がありません。\r"
    "今月分のクレジットの支払いの記入は翌月でおこなってください｡ ";
// The choices described here must match the branches in CreditChk: はい takes the later date, いいえ
// the earlier one.
constexpr const char* kTwoPayDays =
    "前月の支払日が銀行休業日のため今月は支払日が２回あります。今月分を記入しますか？\r\r\r"
    "今月の支払日を記入する場合　　　 　　　　 → [はい]\r\r"
    "前月の支払日を記入する場合　　　　　　　　→ [いいえ]\r\r"
    "記入をやめる場合 　　　　　　　   　　　　→ [ｷｬﾝｾﾙ]\r\r";
constexpr const char* kAlreadyEntered = "すでに記入されているクレジットです";
// Answers FncMsgBox gives to the question with three buttons; CreditChk treats anything but these
// two as cancel.
constexpr int16_t kAnswerYes = 6;
constexpr int16_t kAnswerNo = 7;

}  // namespace

// Trimming comes first so that no padding stands between the name and 支払. CreditChk finds a card
// by comparing this text, so cards whose names agree up to the cut cannot be told apart.
std::string CreditPayItemName(const data::CreditEntry& card) {
    return rt::FncCutNull(rt::AnsiLeftB(rt::Trim(card.name) + "支払", 20));
}

// The card and account are filled in before the date and duplicate checks, so the output values
// count only when the result is 0.
int16_t KouzaBook::CreditChk(int16_t kouzaShown, int16_t k, int16_t code0, int16_t code1,
                             int16_t code2, const std::string& itemName, int16_t& creditCode,
                             int16_t& kouzaCode, int32_t& payDay) const {
    // With one account shown, a bill debited from another would not appear among its lines, so it
    // is refused. Account 0 shows all and skips this check.
    if (kouzaShown != 0) {
        for (const data::CreditEntry& card : data::gCreditTbl) {
            const std::string item = CreditPayItemName(card);
            if (item == itemName && card.kouzaCode != kouzaShown) {
                shell::FncMsgBox("「" + item + "」は引落口座が違います。", 0, "");
                return -1;
            }
        }
    }
    const data::CreditEntry* found = nullptr;
    // The first card in table order whose item name matches is used.
    for (const data::CreditEntry& card : data::gCreditTbl)
        if (CreditPayItemName(card) == itemName) {
            found = &card;
            break;
        }
    // Another card's payment days would put the bill on a wrong date.
    if (found == nullptr) {
        shell::FncMsgBox("「" + itemName + "」のクレジットカードが見つかりません。", 0, "");
        return -1;
    }
    if (k < 1 || k > 12) return -1;
    creditCode = found->code;
    kouzaCode = found->kouzaCode;
    const data::KikanRec& period = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
    std::vector<int32_t> dates;
    int16_t count = 0;
    data::GetCreditPayDateList(dates, count, period.first, period.last, *found);
    int32_t chosen = 0;
    if (count == 0) {
        shell::FncMsgBox(kNoPayDay, 0, "");
        return -1;
    }
    // A payment day pushed out of the month before comes first in the list, this month's own
    // second.
    if (count == 2) {
        const int16_t answer = shell::FncMsgBox(kTwoPayDays, 3, "");
        if (answer == kAnswerYes) {
            chosen = dates[1];
        } else if (answer == kAnswerNo) {
            chosen = dates[0];
        } else {
            return -1;
        }
    } else {
        chosen = dates[0];
    }
    // The bill carries the business day, not the nominal payment day, so the duplicate check below
    // must compare against the shifted date.
    payDay = data::FncHolidayShift(static_cast<int16_t>(rt::Year(chosen)),
                                   static_cast<int16_t>(rt::Month(chosen)),
                                   static_cast<int16_t>(rt::Day(chosen)), 0);
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& l = mLines[static_cast<std::size_t>(i)];
        // The parameters count from code0 and the line's fields from code1, hence the offset of
        // one. A deleted bill does not block entering it again.
        if (l.kind == 2 && l.code1 == code0 && l.code2 == code1 && l.code3 == code2 &&
            l.date == payDay && l.rowState != data::kRowDeleted) {
            shell::FncMsgBox(kAlreadyEntered, 0, "");
            return -1;
        }
    }
    return 0;
}

}  // namespace bankbook
