/*
 * Saves one earner's pay slip and posts its pay to the ledger. SetSlipOwner names the earner,
 * ReadLayout then fills the items, and totals, saving and posting work on those. KyuyoHozon and
 * KyuyoTenki both turn month and day into a date, refuse one outside the open year, and write
 * inside one transaction. Posting replaces: LedgerWalk finds the month's earlier lines of the same
 * category, and they go before the new ones are written. FncKyuyoNendoCheck deals with the
 * calendar month that a year starting in mid-month touches twice.
 */
#include "postings/KyuyoBook.h"

#include <algorithm>
#include <set>

#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKouzaMonth.h"
#include "data/basSuitou.h"
#include "data/basSuitouFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/forms/Runtime.h"
#include "platform/records/RecordManager.h"
#include "postings/KyuyoKingakuRec.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"

namespace postings {

namespace r = data::suitou_rec;

namespace {

constexpr const char* kAlreadyPosted = "既に転記されています。上書きしますか？";
constexpr const char* kSlipSaveFailed =
    "給与明細を保存できませんでした。変更内容は保存されていません。";
constexpr const char* kPostFailed = "出納帳へ転記できませんでした。出納帳は変更されていません。";
constexpr int16_t kLedgerSourceKey = 6;  // (automatic flag, salary flag, source code, date)

std::string outsideYearMessage() {
    return "支給日が" + std::to_string(data::gNendo) +
           "年度データの記入期間外です。指定しなおして下さい。";
}

// Both ends belong to the year. The message is shown here, so callers just give up on true.
bool outsideYear(int32_t payDate) {
    if (payDate >= data::gStartDate && payDate <= data::gEndDate) return false;
    shell::FncMsgBox(outsideYearMessage(), 0, "");
    return true;
}

// Sets the key without reading: flags 0 and 1 select salary lines that are not automatic entries.
// The caller reads next, for the exact date or for the first line from it on.
void setLedgerSourceKey(int16_t code, int32_t date) {
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = kLedgerSourceKey;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = 0;
    blk.KeyBuf[1] = 1;
    data::putI16(blk.KeyBuf.data(), 2, code);
    data::putI32(blk.KeyBuf.data(), 4, date);
}

// Commits when ok, otherwise rolls back and says so unless the access layer
// has told why already.
bool finishTransaction(bool ok, const data::ErrorBoxWatch& boxes, const char* failedMessage) {
    // A commit that fails turns ok false, so the next line rolls back whatever is still open. When
    // the transaction never began, just the message is left to do.
    if (ok) ok = btr::endTransaction() == btr::kOk;
    if (!ok && btr::inTransaction()) btr::abortTransaction();
    if (!ok && !boxes.told()) shell::FncMsgBox(failedMessage, 48, "");
    return ok;
}

// Whether the ledger line found by the walk is a posting of this earner in
// the pay month, and whether it carries the salary category.
struct LedgerWalk {
    int16_t code;
    int32_t payDate;
    // A reference, so the category record must outlive the walk.
    const categories::HimokuRec& himoku;

    // False ends the walk. Lines of one earner follow each other by date in the source key, so the
    // first one of another earner or month lies past the wanted range.
    bool inMonth(const data::SuitouRec& rec) const {
        if (rec[r::kKyuyoFlg] != 1 || data::getI16(rec.data(), r::kSourceCode) != code)
            return false;
        const int32_t date = data::getI32(rec.data(), r::kDate);
        return rt::Month(date) == rt::Month(payDate);
    }
    // Compares two of the three category codes, so a line counts whatever its third one is;
    // FncKyuyoTenkiCheck compares all three.
    bool sameCategory(const data::SuitouRec& rec) const {
        return data::getI16(rec.data(), r::kCode1) == himoku.code1 &&
               data::getI16(rec.data(), r::kCode2) == himoku.code2;
    }
    // Starts at the first of the month, not at the pay date: for 25 May the walk begins at 1 May,
    // so a posting made under another pay day is found too.
    void first() const {
        setLedgerSourceKey(code, rt::DateSerial(rt::Year(payDate), rt::Month(payDate), 1));
        data::ReadGeSuitou();
    }
};

bool anyPosted(const LedgerWalk& walk) {
    for (walk.first(); data::gBtrStat == btr::kOk && walk.inMonth(data::gSuitouBlk.Rec);
         data::ReadNxtSuitou()) {
        if (walk.sameCategory(data::gSuitouBlk.Rec)) return true;
    }
    return false;
}

bool deletePosted(const LedgerWalk& walk) {
    bool cardLines = false;
    std::set<int16_t> revolving;
    for (walk.first(); data::gBtrStat == btr::kOk && walk.inMonth(data::gSuitouBlk.Rec);
         data::ReadNxtSuitou()) {
        // Lines of another category in the same month, such as a bonus beside the salary, stay.
        if (!walk.sameCategory(data::gSuitouBlk.Rec)) continue;
        // A copy, because date, number and card are needed after the line has been deleted.
        const data::SuitouRec rec = data::gSuitouBlk.Rec;
        if (data::DeleteSuitou().failed()) return false;
        namespace r = data::suitou_rec;
        const int16_t card = data::getI16(rec.data(), r::kCreditCode);
        bool revo = false;
        if (accounts::DeleteLineRecords(data::getI32(rec.data(), r::kDate),
                                        data::getI16(rec.data(), r::kSeqNo), card, &revo)
                .failed())
            return false;
        if (revo) revolving.insert(card);
        // Noted for a card that is not revolving as well, since its stored bills have to be worked
        // out again too.
        cardLines = cardLines || card != 0;
    }
    // A line paid by revolving that goes is paid by its card's schedule no
    // more, and what the card's stored bills charged for those lines goes
    // with them.
    for (const int16_t card : revolving)
        if (accounts::RebuildRevoScheduleFromFile(card).failed()) return false;
    return !cardLines || !data::RefreshStoredCardBills().failed();
}

}  // namespace

std::string KyuyoWord(int16_t payKind) {
    return payKind == kPaySalary ? "給与" : "賞与";
}

int32_t KyuyoPayDate(int16_t monthData, int16_t day) {
    // monthData counts on from January of the start year: 12 is December, 14 gives year + 1 and
    // month 2. A day past the month's end is pulled back, so day 31 there becomes the 28th or
    // 29th.
    const int year = data::gStartYear + (monthData - 1) / 12;
    const int month = (monthData - 1) % 12 + 1;
    const int last = rt::DaysInMonth(year, month);
    return rt::DateSerial(year, month, std::min<int>(day, last));
}

// rec serves as search key first and as result afterwards: kind, level and the name with the pay
// word added are filled in for key 5, and the read replaces them. It holds a category just when
// true is returned.
bool ReadKyuyoHimoku(const std::string& name, int16_t payKind, categories::HimokuRec& rec) {
    rec = categories::HimokuRec{};
    rec.kind = categories::kKindIncome;
    rec.level = categories::kLevelUchiwake;
    shell::StrToBytes(rt::Trim(name) + KyuyoWord(payKind), rt::Field(rec.name),
                      categories::kHimokuNameLen);
    categories::SetHimokuKey(5, rec);
    categories::ReadEqHimoku(rec);
    return data::gBtrStat == btr::kOk;
}

std::string KyuyoNendoMessage(int16_t outcome, int16_t payKind, int16_t month, int16_t storedYear,
                              int16_t askedYear) {
    const std::string m = std::to_string(month);
    const std::string k = KyuyoWord(payKind);
    const std::string stored = std::to_string(storedYear) + "年" + m + "月";
    const std::string asked = std::to_string(askedYear) + "年" + m + "月";
    // Asked 2023 with 2024 stored points the user to the previous year's data; a later year points
    // to the next one. The warning that the stored slip will be deleted appears only when it has
    // not been posted.
    const bool earlier = askedYear < storedYear;
    if (outcome == kNendoOtherPosted) {
        return m + "月分の" + k + "は" + stored + "で出納帳に転記されています｡\r\n" + asked + "の" +
               k +
               (earlier ? "は前年度で登録および転記をおこなってください｡"
                        : "は次年度で登録および転記をおこなってください｡");
    }
    return m + "月分の" + k + "は" + stored + "で登録されています｡\r\n\r\n" + asked + "の" + k +
           "を登録すると､" + stored + "の" + k + "明細は削除されます。\r\n" + asked + "の" + k +
           (earlier ? "は前年度で登録および転記をおこなってください。"
                    : "は次年度で登録および転記をおこなってください。");
}

void KyuyoBook::SetSlipOwner(int16_t code, const std::string& name, int16_t kouza, int16_t syurui) {
    mKyuyoCode = code;
    mKyuyoName = rt::Trim(name);
    mShikyuKouza = kouza;
    mSyuruiCode = syurui;
}

// Uses the codes set by SetSlipOwner, so it has to follow it whenever the earner changes.
void KyuyoBook::ReadLayout() {
    ReadKyuyoLayout(mKyuyoCode, mSyuruiCode, mItems, mItemCnt);
}

void KyuyoBook::SetAmount(int16_t item, int32_t amount) {
    // An item outside the layout is ignored and does not mark the slip as changed.
    if (item < 0 || item >= mItemCnt) return;
    mItems[static_cast<std::size_t>(item)].amount = amount;
    mHenkouFlg = 1;
}

void KyuyoBook::Totals(int32_t& net, int32_t& income, int32_t& deduction, int32_t& deposit) const {
    FncKyuyoTotal(net, income, deduction, deposit, mItems, mItemCnt);
}

int32_t KyuyoBook::NetPay() const {
    int32_t net = 0, income = 0, deduction = 0, deposit = 0;
    Totals(net, income, deduction, deposit);
    return net;
}

bool KyuyoBook::KyuyoHozon(int16_t payKind, int16_t monthData, int16_t payDay) {
    const int32_t payDate = KyuyoPayDate(monthData, payDay);
    if (outsideYear(payDate)) return false;
    std::vector<KyuyoItemAmount> amounts;
    for (int16_t i = 0; i < mItemCnt; ++i) {
        const KyuyoSetItem& item = mItems[static_cast<std::size_t>(i)];
        amounts.push_back({item.itemNo, item.amount});
    }
    // Set up before the transaction begins, so that an error box from any step below is noticed
    // and no second message follows it.
    const data::ErrorBoxWatch boxes;
    bool ok = btr::beginTransaction() == btr::kOk;
    if (ok) {
        // The month is taken from the date, not from monthData, which can run past 12.
        ok = KyuyoHozonRecords(payKind, mKyuyoCode, static_cast<int16_t>(rt::Month(payDate)),
                               mSyuruiCode, payDate, amounts);
    }
    return finishTransaction(ok, boxes, kSlipSaveFailed);
}

bool KyuyoBook::KyuyoTenki(int16_t payKind, int16_t monthData, int16_t payDay) {
    const int32_t payDate = KyuyoPayDate(monthData, payDay);
    if (outsideYear(payDate)) return false;
    int32_t net = NetPay();
    // The posted sum is held within the limit on both sides, as net pay can be negative.
    net = std::clamp(net, -kTenkiLimit, kTenkiLimit);
    categories::HimokuRec himoku;
    if (!ReadKyuyoHimoku(mKyuyoName, payKind, himoku)) {
        shell::FncMsgBox(
            "対応する給与の費目がありません。\r＜設定＞－＜給与明細の設定＞で名前の編集を選択し\r"
            "転記したい給与の名前を選択しそのまま置換で再登録してください。",
            0, "");
        return false;
    }
    const LedgerWalk walk{mKyuyoCode, payDate, himoku};
    // Asked before the transaction begins, so none stays open while the user decides. Any answer
    // but 6 leaves the ledger untouched.
    if (anyPosted(walk) && shell::FncMsgBox(kAlreadyPosted, 4, "") != 6) return false;

    data::SuitouLine line;
    line.kind = himoku.kind;
    line.code1 = himoku.code1;
    line.code2 = himoku.code2;
    line.code3 = himoku.code3;
    line.date = payDate;
    line.kouzaCode = mShikyuKouza;
    line.sourceCode = mKyuyoCode;
    line.unit = std::string(data::kUnitLen, ' ');
    line.bikou = std::string(data::kBikouLen, ' ');
    line.amount = net;
    // Account 0 means paid in cash; exactly one of the two flags is set.
    line.cashFlg = mShikyuKouza == 0 ? 1 : 0;
    line.kouzaFlg = mShikyuKouza != 0 ? 1 : 0;
    line.kyuyoFlg = 1;

    const data::ErrorBoxWatch boxes;
    bool ok = btr::beginTransaction() == btr::kOk;
    // Inside the same transaction as the writes, so if one of them fails the old lines come back.
    if (ok) ok = deletePosted(walk);
    if (ok) {
        // The deletion walk left the source key selected; the key is put back to 0 before the
        // day's highest number is looked up. That comes after the deletion, so a highest number of
        // 3 among the remaining lines gives 4 to the net pay and 5, 6 and so on to the deposits.
        data::gSuitouBlk.KeyNo = 0;
        line.seqNo = static_cast<int16_t>(data::FncGetDayMaxNo(payDate) + 1);
        ok = !data::WriteSuitou(line).failed();
    }
    for (int16_t i = 0; ok && i < mItemCnt; ++i) {
        const KyuyoSetItem& item = mItems[static_cast<std::size_t>(i)];
        // Items of type 2 each get a line of their own into their own account. The line is reused,
        // so date, category and salary flag stay those of the net pay.
        if (item.itemType != 2) continue;
        line.amount = item.amount;
        line.kouzaCode = item.kouzaCode;
        line.cashFlg = 0;
        line.kouzaFlg = 1;
        ++line.seqNo;
        ok = !data::WriteSuitou(line).failed();
    }
    return finishTransaction(ok, boxes, kPostFailed);
}

int16_t KyuyoBook::FncKyuyoNendoCheck(int16_t payKind, int16_t month, int16_t year,
                                      int16_t msgSwitch) const {
    // A year starting on the 1st holds each month once. One starting on 21 April 2024 has 21 to 30
    // April 2024 and 1 to 20 April 2025, so April alone is in doubt.
    if (data::gStartDay == 1 || month != data::gStartMonth) return kNendoFree;
    KyuyoKingakuRec key;
    key.payKind = payKind;
    key.nameCode = mKyuyoCode;
    key.month = month;
    SetKyuyoKingakuKey(kKyuyoKinMonthKey, key);
    data::KyuyoBuf buf{};
    data::ReadEqKyuyoKingaku(buf);
    int16_t payDay = 0;
    while (data::gBtrStat == btr::kOk) {
        const KyuyoKingakuRec rec = UnpackKyuyoKingaku(buf);
        if (rec.payKind != payKind || rec.nameCode != mKyuyoCode || rec.month != month) break;
        // The first record with an item number of 1 or more supplies the pay day; lower ones are
        // passed over. If none turns up, payDay stays 0 and there is no stored slip to clash with.
        if (rec.itemNo >= 1) {
            payDay = static_cast<int16_t>(rt::Day(rec.payDate));
            break;
        }
        data::ReadNxtKyuyoKingaku(buf);
    }
    if (payDay == 0) return kNendoFree;
    // With a start on 21 April 2024, a stored pay day of 10 would fall before the start and so
    // means 2025; a pay day of 25 means 2024.
    const int16_t stored = data::gStartDate > rt::DateSerial(data::gStartYear, month, payDay)
                               ? static_cast<int16_t>(data::gStartYear + 1)
                               : data::gStartYear;
    if (year == stored) return kNendoFree;
    const int16_t outcome =
        FncKyuyoTenkiCheck(payKind, mKyuyoName, mKyuyoCode, rt::DateSerial(stored, month, payDay))
            ? kNendoOtherPosted
            : kNendoOther;
    // The boundary message is an ordinary box of the application: it leaves
    // the modal flag of the system-modal boxes alone.
    if (msgSwitch == 1)
        forms::MsgBox(KyuyoNendoMessage(outcome, payKind, month, stored, year), 0,
                      forms::App().title);
    return outcome;
}

bool KyuyoBook::FncKyuyoTenkiCheck(int16_t payKind, const std::string& name, int16_t code,
                                   int32_t payDate) {
    categories::HimokuRec himoku;
    // Without a category nothing can be matched, which counts as not posted.
    if (!ReadKyuyoHimoku(name, payKind, himoku)) return false;
    setLedgerSourceKey(code, payDate);
    data::ReadEqSuitou();
    // Refers to the buffer that each read refills, so the loop sees the new line without fetching
    // it again.
    const auto& rec = data::gSuitouBlk.Rec;
    while (data::gBtrStat == btr::kOk && data::getI16(rec.data(), r::kSourceCode) == code &&
           data::getI32(rec.data(), r::kDate) == payDate) {
        if (data::getI16(rec.data(), r::kCode1) == himoku.code1 &&
            data::getI16(rec.data(), r::kCode2) == himoku.code2 &&
            data::getI16(rec.data(), r::kCode3) == himoku.code3)
            return true;
        data::ReadNxtSuitou();
    }
    return false;
}

}  // namespace postings
