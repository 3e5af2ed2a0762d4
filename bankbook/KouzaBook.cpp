// The bank book's month in memory: loading it with its balances and card
// settlements, the texts of its rows, and the sums the summary pane needs.
#include "bankbook/KouzaBook.h"

#include <algorithm>
#include <cstdio>

#include "aggregation/basSyukei.h"
#include "cashbook/SuitouLinks.h"
#include "data/LedgerWrites.h"
#include "data/basFile.h"
#include "data/basHimokuFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"

namespace bankbook {

namespace {

std::string amountText(int32_t amount, const char* pattern) {
    return amount >= kOverflowAmount ? kOverflowText : rt::Format(amount, pattern);
}

}  // namespace

// Col values are row numbers of gKouzaCols, so both must keep the same order; the grid position
// comes from the table and can differ from the enum value.
int32_t ColOf(Col c) {
    return entry::gKouzaCols[static_cast<std::size_t>(c)].position;
}

int16_t ColLimit(Col c) {
    return entry::gKouzaCols[static_cast<std::size_t>(c)].dataLength;
}

// Takes the first entry with the code. Test the result for -1 before using it as an index, as
// CellTexts does.
int AccountIndex(int16_t code) {
    for (std::size_t a = 0; a < data::gKouzaTbl.size(); ++a)
        if (data::gKouzaTbl[a].code == code) return static_cast<int>(a);
    return -1;
}

// Kind alone settles 0 and 1; for any other kind the item code decides. The two halves of a
// transfer thus land on opposite sides: kind 2 with code 6 is money in, with code 5 money out.
bool IsMoneyIn(const SuitouLine& line) {
    if (line.kind == 0) return true;
    if (line.kind == 1) return false;
    switch (line.code1) {
        case 1:
        case 3:
        case 6:
        case 9:
            return true;
        default:
            return false;
    }
}

void KouzaBook::MarkEdited() {
    mHenkouFlg = 1;
    data::gSuitouHenkou[2] = 1;
}

// Drops the failed-save mark too, so a fresh load or a finished save starts without it.
void KouzaBook::ClearEdited() {
    mHenkouFlg = 0;
    mSaveFailed = false;
    data::gSuitouHenkou[2] = 0;
}

// The order matters: the old lines go first, then the period is set, then the opening balances are
// made from it, and only then are the lines read and their running balances worked out.
void KouzaBook::LoadKouzaMonth(int16_t k) {
    ClearEdited();
    for (data::CreditEntry& card : data::gCreditTbl) card.useFlg = 0;
    // Must come before the count is reset and the new lines are read, so that the outgoing lines
    // can be handed to ReadKouzaMonthLines below.
    mSpareLines.keep(mLines);
    mSubLines.assign(1, SuitouSubLine{});
    mLineCnt = 0;
    mKikanNo = 0;
    // An invalid month leaves the book with no lines and mKikanNo 0, which FollowKouzaTable takes
    // as nothing loaded.
    if (k < 1 || k > 12) return;
    const data::KikanRec& period = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
    mKikanNo = k;
    mKikanFrom = period.first;
    mKikanTo = period.last;
    data::SetCreditPayDate(data::gCreditTbl, static_cast<int16_t>(data::gCreditTbl.size()),
                           mKikanFrom, mKikanTo);
    // The line count is still 0 here, so this makes the opening balances only; the running ones
    // follow once the lines are in.
    RecalcBalances();
    int16_t added = 0;
    data::ReadKouzaMonthLines(k, mLines, mLineCnt, mKouzaSum, mZanStart, added, &mSpareLines);
    NoteLinesOnFile(false);
    mWritesSeen = data::SuitouWriteCount();
    mSubLines.clear();
    data::ReadEntrySuiSub(mLines, mSubLines, mLineCnt);
    // Keeps one companion per line plus the unused entry 0, so that a line's index is valid in
    // both vectors.
    mSubLines.resize(static_cast<std::size_t>(mLineCnt) + 1);
    data::CalcKouzaZandaka(mLines, mLineCnt, mKouzaSum, mZanStart);
    // Settlement lines the load added are new to the file: leaving the month
    // must store them.
    mHenkouFlg = added;
    // Only mHenkouFlg carries the added settlement lines; the shared mark stays clear, since the
    // user has edited nothing yet.
    data::gSuitouHenkou[2] = 0;
}

// Lines read from the file carry their number (a settlement bill that fell
// to nothing too, marked deleted by the load); the settlement lines the load
// added have none yet. After a save, what it wrote.
void KouzaBook::NoteLinesOnFile(bool saved) {
    mOnFile.clear();
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.seqNo <= 0) continue;
        // InsertLines skips these lines, so after a save they have no record even when they still
        // hold a number.
        if (saved && (line.rowState == data::kRowDeleted || line.code1 == 0)) continue;
        mOnFile.push_back(data::LineKey(line.date, line.seqNo));
    }
    // DeleteStoredMonth looks keys up with a binary search, which needs them sorted.
    std::sort(mOnFile.begin(), mOnFile.end());
}

// SaveKouzaPeriod asks this before its own writes, because those move the count as well.
bool KouzaBook::LedgerWrittenElsewhere() const {
    return data::SuitouWriteCount() != mWritesSeen;
}

// All three sums work on the same mZanStart and stop at the day before the month, so nothing dated
// within the month enters the opening balance.
void KouzaBook::RecalcBalances() {
    const auto count = static_cast<int16_t>(data::gKouzaTbl.size());
    const int32_t dayBefore = mKikanFrom - 1;
    aggregation::SyukeiKouzaZandaka(dayBefore, data::gKouzaTbl, count, mZanStart);
    aggregation::SyukeiBunkatuHikiotosi(dayBefore, data::gKouzaTbl, count, mZanStart,
                                        data::gCreditTbl,
                                        static_cast<int16_t>(data::gCreditTbl.size()));
    // The month's own revolving debits are carried by its settlement lines,
    // so the opening balance takes only those before the first day.
    aggregation::SyukeiRevoHikiotosi(data::gStartDate, dayBefore, data::gKouzaTbl, count, mZanStart,
                                     data::gCreditTbl,
                                     static_cast<int16_t>(data::gCreditTbl.size()));
    // Remembers which state of the account table these balances belong to; without it
    // FollowKouzaTable would recalculate on every call.
    mKouzaTblSeen = data::gKouzaTblChanges;
    if (mLineCnt > 0)
        data::CalcKouzaZandaka(mLines, mLineCnt, BalanceOrder(), mKouzaSum, mZanStart);
}

std::vector<int32_t> KouzaBook::BalanceOrder() const {
    std::vector<int32_t> order;
    for (int32_t i = 1; i <= mLineCnt; ++i) order.push_back(i);
    return order;
}

// True tells the caller that the balances were made again and any shown texts are out of date.
bool KouzaBook::FollowKouzaTable() {
    if (mKikanNo == 0 || mKouzaTblSeen == data::gKouzaTblChanges) return false;
    RecalcBalances();
    return true;
}

std::vector<int32_t> KouzaBook::ShownLines(int16_t kouzaCode) const {
    std::vector<int32_t> shown;
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.code1 <= 0 || line.rowState == data::kRowDeleted) continue;
        if (kouzaCode != 0 && line.kouzaCode != kouzaCode) continue;
        shown.push_back(i);
    }
    return shown;
}

// The index must lie within 1..mLineCnt; it is not checked here. Cells without a value stay empty
// strings, so the row has kColCount entries whatever the line holds.
RowTexts KouzaBook::CellTexts(int32_t lineIndex) const {
    RowTexts row;
    row.cells.assign(kColCount, "");
    const SuitouLine& line = mLines[static_cast<std::size_t>(lineIndex)];
    const SuitouSubLine& sub = mSubLines[static_cast<std::size_t>(lineIndex)];
    auto put = [&row](Col c, std::string text) {
        row.cells[static_cast<std::size_t>(c)] = std::move(text);
    };
    if (line.date != 0) {
        put(Col::Tuki, std::to_string(rt::Month(line.date)));
        put(Col::Hiduke, std::to_string(rt::Day(line.date)));
    }
    put(Col::Himoku, rt::Trim(line.himokuName));
    // The amount fills one of the two columns and leaves the other blank; zero leaves both blank.
    if (line.amount != 0)
        put(IsMoneyIn(line) ? Col::Syunyu : Col::Sisyutu, amountText(line.amount, "###,###,##0"));
    put(Col::Kouza, rt::Trim(line.kouzaName));
    const int a = AccountIndex(line.kouzaCode);
    // A line whose account is not in the table gets no balance text.
    if (a >= 0) {
        const bool over = static_cast<std::size_t>(a) < data::gZandakaOver.size() &&
                          data::gZandakaOver[static_cast<std::size_t>(a)] != 0;
        // Hash marks need both the account's overflow mark and a balance at the limit. A balance
        // that is exactly 2147483647 without the mark is printed as digits.
        put(Col::Zandaka, over && line.zandaka == kOverflowAmount
                              ? std::string(kOverflowText)
                              : rt::Format(line.zandaka, "#,###,###,##0"));
    }
    if (line.quantity > 0) put(Col::Kounyu, rt::Format(line.quantity, "###,###,##0"));
    put(Col::Tani, rt::Trim(line.unit));
    put(Col::Bikou, rt::Trim(line.bikou));
    if (sub.useByDate != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d/%02d/%02d ", rt::Year(sub.useByDate),
                      rt::Month(sub.useByDate), rt::Day(sub.useByDate));
        put(Col::Kigen, text);
        // The box appears only with a use-by date: checked for doneFlg 1, unchecked for any other
        // value.
        row.check = sub.doneFlg == 1 ? 1 : 2;
    }
    put(Col::Pack, rt::Trim(sub.packName));
    if (sub.containers > 0) put(Col::PackSu, rt::Format(sub.containers, "###,###,##0"));
    return row;
}

// Lines without a category are passed over, as the save does not store them either.
bool KouzaBook::FncAllDated() const {
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.rowState != data::kRowDeleted && line.code1 > 0 && line.date == 0) return false;
    }
    return true;
}

// SuitoHozon calls this repeatedly, marking each line found as deleted; that makes the next call
// move on, and 0 ends its loop.
int32_t KouzaBook::FirstLineWithoutAccount() const {
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.rowState == data::kRowDeleted || line.code1 == 0 || line.kouzaCode != 0) continue;
        if (line.kyuyoFlg != 0 || (line.kind == 2 && line.code1 == data::kCreditPaymentCode))
            continue;
        return i;
    }
    return 0;
}

// Adds to what sums already holds, so the caller clears it first. Its size sets the codes counted:
// with 10 entries, codes 0 to 9 count and others are skipped.
void KouzaBook::SumKouzaLines(std::vector<int32_t>& sums, int16_t kind) const {
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.kind != kind || line.rowState == data::kRowDeleted || line.kyuyoFlg != 0) continue;
        if (line.code1 < 0 || static_cast<std::size_t>(line.code1) >= sums.size()) continue;
        auto& s = sums[static_cast<std::size_t>(line.code1)];
        s = rt::satAdd32(s, line.amount);
    }
}

// Takes just the lines SumKouzaLines leaves out for their salary flag, so no line is counted by
// both.
void KouzaBook::SumKyuyoLines(std::vector<int32_t>& outSums, std::vector<int32_t>& inSums) const {
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.rowState == data::kRowDeleted || line.kyuyoFlg == 0) continue;
        if (line.code1 < 0 || static_cast<std::size_t>(line.code1) >= inSums.size()) continue;
        // The engine starts every line from zero, so each line's slip is added here.
        std::vector<int32_t> out(outSums.size(), 0);
        std::vector<int32_t> in(inSums.size(), 0);
        cashbook::EngineSyukeiKyuyoLine(line, out, in);
        for (std::size_t c = 0; c < out.size(); ++c) outSums[c] = rt::satAdd32(outSums[c], out[c]);
        for (std::size_t c = 0; c < in.size(); ++c) inSums[c] = rt::satAdd32(inSums[c], in[c]);
    }
}

}  // namespace bankbook
