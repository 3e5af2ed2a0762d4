// The card statement's lines, corrections and rewrite.
#include "accounts/CreMeisaiBook.h"

#include <optional>

#include "accounts/Seam.h"
#include "accounts/basFigures.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoRead.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKouzaMonth.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "platform/forms/ScopeExit.h"
#include "platform/records/RecordManager.h"

namespace accounts {
namespace {

// Holds one card's statement in memory, from reading the month's records to writing them back.
// SetData fixes the card and payment date, Load reads the lines due in that month, and the
// correction methods change only the copies in memory and set change flags. Save then writes
// instalments, revolving lines and stored bills in a single chain that stops at the first failure.
// The record helpers share data::gBunkatBlk, and file results come back through data::gBtrStat, so
// it has to be tested before the next file call.
MeisaiLine lineOfRecord(const data::BunkatBuf& buf) {
    const data::BunkatRec r = data::UnpackBunkat(buf);
    MeisaiLine l;
    l.kind = r.kind;
    l.code1 = r.code1;
    l.code2 = r.code2;
    l.code3 = r.code3;
    l.card = r.card;
    l.useDate = r.useDate;
    l.useSeq = r.useSeqNo;
    l.due = r.dueDate;
    l.amount = r.amount;
    l.no = r.no;
    l.count = r.count;
    // Kept beside the editable useDate and no, so that saveLines can tell whether either was
    // corrected.
    l.readDate = l.useDate;
    l.readNo = l.no;
    return l;
}

void putRecord(const MeisaiLine& l) {
    data::BunkatRec r;
    r.kind = l.kind;
    r.code1 = l.code1;
    r.code2 = l.code2;
    r.code3 = l.code3;
    r.card = l.card;
    r.useDate = l.useDate;
    r.useSeqNo = l.useSeq;
    r.dueDate = l.due;
    r.amount = l.amount;
    r.no = l.no;
    r.count = l.count;
    data::PackBunkat(r, data::gBunkatBlk.Rec);
}

bool failed(const data::WriteResult& write) {
    return write.failed();
}

// A line with code1 0 is left out of the sums and, if it was added here, is not written. An
// appended row that never got a category therefore leaves no trace.
bool counts(const MeisaiLine& l) {
    return l.state != kMeisaiDeleted && l.code1 != 0;
}

}  // namespace

int16_t HighestExpenseCode() {
    categories::OpenHimokuOfLedger();
    categories::HimokuRec rec =
        categories::HimokuKeyRec(categories::kKindExpense, categories::kLevelHimoku, 0, 0, 0);
    // Starts at the lowest possible expense key and reads forward until the kind or level changes
    // or a read fails. The maximum is tracked rather than the last code taken, so codes 1, 5, 3
    // would still give 5.
    categories::SetHimokuKey(4, rec);
    categories::ReadGeHimoku(rec);
    int16_t high = 0;
    while (data::gBtrStat == 0 && rec.kind == categories::kKindExpense &&
           rec.level == categories::kLevelHimoku) {
        if (rec.code1 > high) high = rec.code1;
        categories::ReadNxtHimoku(rec);
    }
    return high;
}

void CreMeisaiBook::SetData(int16_t card, const std::string& kouzaNm, int32_t serdate) {
    // Stays 0 when the card is not in gCreditTbl, and GetBasePayDate is then called with that 0.
    int16_t payDay = 0;
    for (const data::CreditEntry& c : data::gCreditTbl) {
        if (c.code == card) {
            payDay = c.payDay;
            break;
        }
    }
    mCard = card;
    mKouzaNm = kouzaNm;
    mPayDate = data::GetBasePayDate(serdate, payDay);
}

int32_t CreMeisaiBook::FirstDate() const {
    return seam::dateSerial(seam::yearOf(mPayDate), seam::monthOf(mPayDate), 1);
}

int32_t CreMeisaiBook::LastDate() const {
    // The day before the first of the next month: a payment date of 2024/02/27 gives 2024/02/29.
    // In December the month passed is 13, so dateSerial has to carry into January. A gEndDate of 0
    // sets no limit.
    const int32_t monthEnd =
        seam::dateSerial(seam::yearOf(mPayDate), seam::monthOf(mPayDate) + 1, 1) - 1;
    return data::gEndDate != 0 && monthEnd > data::gEndDate ? data::gEndDate : monthEnd;
}

void CreMeisaiBook::Load(bool keepsTotals) {
    data::OpenBunkatu();
    data::OpenSuitou();
    OpenRevo();
    data::CreditRec cardRec;
    mRevoFlg = data::FncGetCredit(cardRec, mCard) ? cardRec.revoFlg : 0;
    mLines.clear();
    const int32_t first = FirstDate();
    const int32_t last = LastDate();
    // Positions on the first instalment due on or after the month's first day. The loop stops at
    // the first due date past the range, so it depends on this key returning due dates in
    // ascending order; other cards' records are passed over.
    data::gBunkatBlk.KeyNo = 7;
    data::gBunkatBlk.KeyBuf.clear();
    data::putI32(data::gBunkatBlk.KeyBuf.data(), 0, first);
    data::ReadGeBunkatu();
    while (data::gBtrStat == 0) {
        const MeisaiLine l = lineOfRecord(data::gBunkatBlk.Rec);
        if (l.due > last) break;
        if (l.card == mCard) mLines.push_back(l);
        data::ReadNxtBunkatu();
    }
    mAsRead = mLines;

    // Both lines start afresh for this card and date, so nothing stays from an earlier Load when
    // the card's flag is not 1.
    mPayLine = RevoLine{mCard, mPayDate, 0, 0, 0, 0};
    mFeeLine = RevoLine{mCard, mPayDate, 1, 0, 0, 0};
    mPayDeleted = mFeeDeleted = false;
    if (mRevoFlg == 1) FncRevoMeisai(mCard, first, last, mPayLine, mFeeLine);
    mLinesChanged = mRevoChanged = false;
    // Must be set before sumsOf runs, which sizes its result by it.
    mHighCode = keepsTotals ? HighestExpenseCode() : 0;
    mOpeningSums = keepsTotals ? sumsOf(mLines) : std::vector<int32_t>{};
}

std::vector<int32_t> CreMeisaiBook::sumsOf(const std::vector<MeisaiLine>& lines) const {
    // Indexed directly by code, with slot 0 left unused: a highest code of 12 gives 13 slots, and
    // a line with code 15 is skipped rather than written out of range.
    std::vector<int32_t> sums(static_cast<size_t>(mHighCode) + 1, 0);
    for (const MeisaiLine& l : lines) {
        if (counts(l) && l.code1 >= 1 && l.code1 <= mHighCode) {
            int32_t& s = sums[static_cast<size_t>(l.code1)];
            s = rt::satAdd32(s, l.amount);
        }
    }
    return sums;
}

int CreMeisaiBook::AppendLine() {
    MeisaiLine l;
    l.state = kMeisaiAdded;
    l.due = mPayDate;
    l.card = mCard;
    mLines.push_back(l);
    // A blank partner keeps mAsRead at the same length as mLines, since saveLines uses one index
    // for both.
    mAsRead.push_back(MeisaiLine{});
    return static_cast<int>(mLines.size());
}

void CreMeisaiBook::Touch(int line) {
    MeisaiLine& l = mLines[static_cast<size_t>(line - 1)];
    // Only a deleted line is emptied, and it stays deleted until a category or cell is entered.
    // Its date and sequence number are kept, so it still stands for the same record.
    if (l.state != kMeisaiDeleted) return;
    l.code1 = l.code2 = l.code3 = 0;
    l.amount = 0;
}

void CreMeisaiBook::PickCategory(int line, int16_t kind, int16_t code1, int16_t code2,
                                 int16_t code3) {
    MeisaiLine& l = mLines[static_cast<size_t>(line - 1)];
    l.kind = kind;
    l.code1 = code1;
    l.code2 = code2;
    l.code3 = code3;
    // This also brings a deleted line back. Replacing the added state loses nothing, because
    // saveLines recognises a new line by its useSeq of 0.
    l.state = kMeisaiChanged;
    mLinesChanged = true;
}

std::string CreMeisaiBook::ApplyCell(int line, int16_t col, const std::string& text) {
    MeisaiLine& l = mLines[static_cast<size_t>(line - 1)];
    if (col == kMeisaiNo || col == kMeisaiHimoku) return text;
    // Set before the text is examined, so even a refused entry marks the line changed and revives
    // a deleted one.
    l.state = kMeisaiChanged;
    mLinesChanged = true;
    const std::optional<double> typed = BoxNumber(text);
    const int y = seam::yearOf(l.useDate);
    const int m = seam::monthOf(l.useDate);
    // A line added here has no date yet: its cells start from the first of
    // a month, not from the 30th of the serial's origin, which made February
    // typed after the year run into March.
    const int d = l.useDate == 0 ? 1 : seam::dayOf(l.useDate);
    switch (col) {
        case kMeisaiKai:
            l.no = typed ? rt::CIntSat(*typed) : int16_t{0};
            return typed ? rt::Trim(text) : "";
        case kMeisaiYear:
            if (!typed) return "";
            // A refused year leaves the date alone and puts the held year back in the cell; the
            // month case does the same for values outside 1 to 12.
            if (*typed < kFirstTypedYear) return rt::CStr(static_cast<int32_t>(y));
            l.useDate = seam::dateSerial(rt::CIntSat(*typed), m, d);
            return rt::CStr(static_cast<int32_t>(rt::CIntSat(*typed)));
        case kMeisaiMonth:
            if (!typed) return "";
            if (*typed < 1 || *typed > 12) return rt::CStr(static_cast<int32_t>(m));
            l.useDate = seam::dateSerial(y, rt::CIntSat(*typed), d);
            return rt::CStr(static_cast<int32_t>(rt::CIntSat(*typed)));
        case kMeisaiDay: {
            if (typed && *typed < 0) return "";
            int day = typed ? rt::CIntSat(*typed) : 0;
            // A missing number or 0 becomes day 1 before dayLimit is asked; a negative entry has
            // already returned without touching the date.
            day = seam::dayLimit(y, m, day < 1 ? 1 : day);
            l.useDate = seam::dateSerial(y, m, day);
            return rt::CStr(static_cast<int32_t>(day));
        }
        case kMeisaiAmount:
            l.amount = typed ? rt::CLngSat(*typed) : 0;
            return rt::Format(l.amount, "###,###,##0");
        default:
            return text;
    }
}

void CreMeisaiBook::ApplyRevoCell(int32_t row, const std::string& text) {
    mRevoChanged = true;
    const std::optional<double> typed = BoxNumber(text);
    if (row == 1) {
        mFeeLine.Kingaku = typed ? rt::CLngSat(*typed) : 0;
        // Typing a number lifts the deletion mark from that row alone. Text without a number sets
        // the fee to 0 but leaves the mark as it was.
        if (typed) mFeeDeleted = false;
    } else if (row == 0 && typed) {
        mPayDeleted = false;
    }
}

void CreMeisaiBook::DeleteLine(int line) {
    // The line keeps its place in the vector, so the line numbers held by the grid stay valid; the
    // record itself goes in saveLines.
    mLines[static_cast<size_t>(line - 1)].state = kMeisaiDeleted;
    mLinesChanged = true;
}

void CreMeisaiBook::DeleteRevo() {
    mPayDeleted = mFeeDeleted = true;
    mRevoChanged = true;
}

int32_t CreMeisaiBook::Total() const {
    // Lines of 3000 and a deleted 2000, with a payment of 10000 and a fee of 150, give 13150.
    int32_t total = 0;
    for (const MeisaiLine& l : mLines)
        if (counts(l)) total = rt::satAdd32(total, l.amount);
    if (!mPayDeleted) total = rt::satAdd32(total, mPayLine.Kingaku);
    if (!mFeeDeleted) total = rt::satAdd32(total, mFeeLine.Kingaku);
    return total;
}

// Writes the instalment lines; kept receives, line by line, what the file
// holds afterwards (a refused line keeps its record as read).
bool CreMeisaiBook::saveLines(std::vector<MeisaiLine>& kept) {
    kept = mLines;
    // One corrected line is enough to send the whole list through the loop, unchanged stored lines
    // included.
    if (!mLinesChanged) return true;
    for (size_t i = 0; i < mLines.size(); ++i) {
        MeisaiLine& l = mLines[i];
        if (l.useSeq != 0) {
            // Date and instalment number are part of the key used below, so a stored line with
            // either corrected is refused: one read as number 3 and changed to 4 brings the
            // message, and the loop goes on with the next line.
            if (l.useDate != l.readDate || l.no != l.readNo) {
                seam::msgBox(kMeisaiNoRewrite, 0);
                kept[i] = mAsRead[i];
                continue;
            }
            data::gBunkatBlk.KeyNo = 3;
            data::gBunkatBlk.KeyBuf.clear();
            data::putI32(data::gBunkatBlk.KeyBuf.data(), 0, l.useDate);
            data::putI16(data::gBunkatBlk.KeyBuf.data(), 4, l.useSeq);
            data::putI16(data::gBunkatBlk.KeyBuf.data(), 6, l.no);
            data::ReadEqBunkatu();
            // No record answers to the key any more, so the line is reported and left out of the
            // new total.
            if (data::gBtrStat != 0) {
                seam::msgBox(kMeisaiNoRewrite, 0);
                kept[i].state = kMeisaiDeleted;
                continue;
            }
            // A line left without a category no longer counts in the total,
            // so its record goes as well.
            const bool gone = l.state == kMeisaiDeleted || l.code1 == 0;
            // Packed after the lookup, because a read fills the same gBunkatBlk.Rec. The lookup
            // also makes this the current record, which a Btrieve update or delete acts on.
            if (!gone) putRecord(l);
            if (failed(gone ? data::DeleteBunkatu() : data::UpdateBunkatu())) return false;
            if (gone) kept[i].state = kMeisaiDeleted;
        } else if (counts(l)) {
            // If the day's highest number is 4, this line gets 5. Setting it on the line itself
            // turns it into a stored line, which Save undoes on failure.
            l.useSeq = static_cast<int16_t>(data::FncGetDayMaxNo(l.useDate) + 1);
            putRecord(l);
            data::gBunkatBlk.KeyNo = 6;
            if (failed(data::WriteBunkatu())) return false;
            kept[i] = l;
        }
    }
    return true;
}

bool CreMeisaiBook::saveRevo() {
    if (mRevoFlg != 1 || !mRevoChanged) return true;
    mFeeLine.Kind = 1;
    for (RevoLine* line : {&mPayLine, &mFeeLine}) {
        const bool deleted = line == &mPayLine ? mPayDeleted : mFeeDeleted;
        RevoKey.clear();
        PutKeyI16(RevoKey, 0, line->Code);
        PutKeyI32(RevoKey, 2, line->PayDate);
        PutKeyI16(RevoKey, 6, line->Kind);
        RevoKey.setStoredKeyNumber(3);
        // Receives the record found, so the corrected values in *line are not overwritten before
        // the update. A line marked deleted with no record is skipped; otherwise a record found is
        // updated and a missing one written.
        RevoLine stored;
        ReadEqRevo(stored);
        const bool found = data::gBtrStat == 0;
        if (deleted && !found) continue;
        // The file's routine: the member of the same name only marks the lines.
        if (failed(deleted ? accounts::DeleteRevo() : found ? UpdateRevo(*line) : WriteRevo(*line)))
            return false;
    }
    return true;
}

bool CreMeisaiBook::Save(bool keepsTotals, int32_t& total, std::vector<int32_t>& perCat) {
    const data::ErrorBoxWatch boxes;
    const std::vector<MeisaiLine> before = mLines;
    // If no transaction could be begun here, own stays false and this method neither ends nor
    // aborts one.
    const bool own = btr::beginTransaction() == btr::kOk;
    bool committed = false;
    forms::ScopeExit abortUnlessCommitted([&] {
        if (own && !committed && btr::inTransaction()) btr::abortTransaction();
    });
    std::vector<MeisaiLine> kept;
    // Every stored bill follows, this one too: the bank book may yet leave
    // its month unsaved.
    bool ok = saveLines(kept) && saveRevo() && !data::RefreshStoredCardBills().failed();
    if (ok && own) ok = btr::endTransaction() == btr::kOk;
    committed = ok;
    if (!ok) {
        // Takes back the sequence numbers saveLines gave to new lines; otherwise the next attempt
        // would look for records that were never kept.
        mLines = before;
        if (!boxes.told()) seam::msgBox(kMeisaiSaveFailed, 48);
        return false;
    }
    total = 0;
    // Summed from kept, not mLines, so a refused line counts with the amount still in the file.
    for (const MeisaiLine& l : kept)
        if (counts(l)) total = rt::satAdd32(total, l.amount);
    if (!mPayDeleted) total = rt::satAdd32(total, mPayLine.Kingaku);
    if (!mFeeDeleted) total = rt::satAdd32(total, mFeeLine.Kingaku);
    perCat.clear();
    if (keepsTotals) {
        perCat = sumsOf(kept);
        // Turns sums into changes: a code that opened at 5000 and now holds 7000 yields 2000, and
        // an untouched code yields 0.
        for (size_t c = 0; c < perCat.size() && c < mOpeningSums.size(); ++c)
            perCat[c] -= mOpeningSums[c];
    }
    return true;
}

}  // namespace accounts
