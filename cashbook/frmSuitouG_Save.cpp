// Saving the shown days: each day's cash records are deleted with what hangs
// on them and the grid's lines of that day inserted again. One save is one
// transaction over every file it writes, so a failure part-way leaves the
// files as they were and the lines on screen still edited.
#include <algorithm>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "cashbook/SuitouBook.h"
#include "data/LedgerWrites.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKouzaMonth.h"
#include "data/basLineCompanions.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "entry/SaveWatch.h"
#include "environment/eco.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "shell/basFolder.h"

namespace cashbook {

namespace r = data::suitou_rec;

namespace {

constexpr const char* kNoDate = "日付が記入されていないデータがあります。";

entry::SaveWatch gWatch;

bool writeFailed(const data::WriteResult& write) {
    return gWatch.failed(write);
}

void setBunkatUseKey(int32_t date, int16_t seqNo) {
    auto& blk = data::gBunkatBlk;
    blk.KeyNo = 6;
    blk.KeyBuf.clear();
    data::putI32(blk.KeyBuf.data(), 0, date);
    data::putI16(blk.KeyBuf.data(), 4, seqNo);
}

// Deletes every instalment record of the purchase (date, seqNo).
bool deleteInstalments(int32_t date, int16_t seqNo) {
    setBunkatUseKey(date, seqNo);
    data::ReadEqBunkatu();
    while (data::gBtrStat == 0) {
        if (writeFailed(data::DeleteBunkatu())) return false;
        setBunkatUseKey(date, seqNo);
        data::ReadEqBunkatu();
    }
    return true;
}

bool deleteRevoLink(int16_t card, int32_t date, int16_t seqNo) {
    accounts::SuiRevKey.clear();
    accounts::PutKeyI16(accounts::SuiRevKey, 0, card);
    accounts::PutKeyI32(accounts::SuiRevKey, 2, date);
    accounts::PutKeyI16(accounts::SuiRevKey, 6, seqNo);
    accounts::SuiRevKey.setStoredKeyNumber(1);
    accounts::ReadEqSuiRev();
    if (data::gBtrStat != 0) return true;
    return !writeFailed(accounts::DeleteSuiRev());
}

bool takesAccountFlag(const SuitouLine& line) {
    if (line.kind != 2) return false;
    switch (line.code1) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 8:
        case 9:
            return true;
        default:
            return false;
    }
}

void openSaveFiles() {
    data::OpenSuitou();
    data::OpenBunkatu();
    environment::OpenSuiSub();
    accounts::OpenSuiRev();
}

}  // namespace

int16_t SuitouBook::SuitoHozon(int16_t& /*pCancel*/) {
    if (mChanged != 1) return 0;
    mAction = 0;
    entry::BookSave book;
    book.declineDropsEdits = true;
    book.noDateText = kNoDate;
    book.allDated = [this] { return CheckNoDateLine() != 0; };
    book.write = [this] { return WriteShownDays(); };
    book.clearEdited = [this] { ClearEdited(); };
    book.setBusy = [this](bool busy) { SetBusy(busy); };
    return entry::SaveBookChanges(book, mSaveFailed);
}

bool SuitouBook::WriteShownDays() {
    const std::vector<SuitouLine> linesBefore = mLines;
    const std::vector<int32_t> seqDatesBefore = mSeqDates;
    const int16_t dayMaxBefore = data::gDayMaxNo[1];
    const bool postedMeanwhile = LedgerWrittenElsewhere();
    gWatch.start();
    openSaveFiles();
    const int32_t first = mViewMode == 0 ? mFromDate : ShownDay();
    const int32_t last = mViewMode == 0 ? mToDate : ShownDay();
    const bool saved = entry::SaveInOneTransaction(
        gWatch,
        [&] {
            for (int32_t d = first; d <= last; ++d)
                if (!SaveSuitouDay(d)) return false;
            CalcRevoCards(first, last);
            // The bank book's stored bills follow what now falls due, so
            // that no figure read before it shows their months is stale.
            return SaveRevoSchedule() && StoreCompanions() &&
                   !writeFailed(data::RefreshStoredCardBills());
        },
        [&] {
            mLines = linesBefore;
            mSeqDates = seqDatesBefore;
            data::gDayMaxNo[1] = dayMaxBefore;
        });
    // The book's own writes are no news; another window's stay news until the
    // book loads again.
    if (!postedMeanwhile) mWritesSeen = data::SuitouWriteCount();
    if (!saved) return false;
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.seqNo > 0) mSeqDates[static_cast<std::size_t>(i)] = line.date;
    }
    NoteSavedRange(first, last);
    return true;
}

bool SuitouBook::LedgerWrittenElsewhere() const {
    return data::SuitouWriteCount() != mWritesSeen;
}

bool SuitouBook::ShownByBook(int32_t day, int16_t seqNo) const {
    return std::binary_search(mOnFile.begin(), mOnFile.end(), data::LineKey(day, seqNo));
}

// What the save left on file for first..last is what the book wrote there.
void SuitouBook::NoteSavedRange(int32_t first, int32_t last) {
    std::erase_if(mOnFile, [&](uint64_t key) {
        const auto date = static_cast<int32_t>(key >> 16);
        return date >= first && date <= last;
    });
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.date < first || line.date > last || line.code1 == 0 ||
            line.rowState == data::kRowDeleted || line.seqNo <= 0)
            continue;
        mOnFile.push_back(data::LineKey(line.date, line.seqNo));
    }
    std::sort(mOnFile.begin(), mOnFile.end());
}

int16_t SuitouBook::DropLineCard(SuitouLine& line) {
    const bool revolving = line.revoFlg == 1;
    const int32_t revoEntry = line.revoEntry;
    const int16_t card = data::DropCard(line);
    if (card == 0) return 0;
    for (data::CreditEntry& c : data::gCreditTbl)
        if (c.code == card) {
            c.revoChanged = 1;
            break;
        }
    if (revolving && revoEntry > 0) accounts::DelRevoLineList(revoEntry);
    return card;
}

// WriteEntrySuiSub, with the status of every write checked: a companion
// that was not stored fails the save.
bool SuitouBook::StoreCompanions() {
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const SuitouLine& line = mLines[n];
        const SuitouSubLine& sub = mSubLines[n];
        if (line.rowState == data::kRowDeleted || line.code1 == 0 ||
            (sub.packCode == 0 && sub.useByDate == 0))
            continue;
        btr::KeyBuf& key = environment::gSuiSubKey;
        key.clear();
        data::putI32(key.data(), 0, line.date);
        data::putI16(key.data(), 4, line.seqNo);
        key.setStoredKeyNumber(1);
        data::SuiSubRec rec{};
        environment::ReadEqSuiSub(rec);
        const bool onFile = data::gBtrStat == btr::kOk;
        data::SubLineToSuiSubRec(line.date, line.seqNo, sub, rec);
        if (writeFailed(onFile ? environment::UpdateSuiSub(rec) : environment::WriteSuiSub(rec)))
            return false;
    }
    return true;
}

bool SuitouBook::SaveSuitouDay(int32_t day) {
    data::gDayMaxNo[1] = data::FncGetDayMaxNo(day);
    return DeleteStoredDay(day) && InsertLinesOfDay(day);
}

// A stored, untouched card purchase of the day that is still paid by
// instalments keeps its instalment records.
bool SuitouBook::KeepsInstalments(int32_t day, const data::SuitouRec& rec) const {
    const uint8_t* b = rec.data();
    const int16_t seqNo = data::getI16(b, r::kSeqNo);
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.date != day || line.seqNo != seqNo) continue;
        if (line.kind != b[r::kKind] || line.code1 != data::getI16(b, r::kCode1) ||
            line.code2 != data::getI16(b, r::kCode2) || line.code3 != data::getI16(b, r::kCode3) ||
            line.creditCode != data::getI16(b, r::kCreditCode))
            continue;
        if (line.rowState == 1 || !data::CompanionsOf(line).instalments) continue;
        return true;
    }
    return false;
}

// Removes the day's records that the book read or wrote, with everything
// hanging on them. A record another window posted since stays: the book
// never showed it, so it cannot stand for it.
bool SuitouBook::DeleteStoredDay(int32_t day) {
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 7;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = 1;
    data::putI32(blk.KeyBuf.data(), 1, day);
    data::ReadEqSuitou();
    while (data::gBtrStat == 0 && data::getI32(blk.Rec.data(), r::kDate) == day) {
        const data::SuitouRec rec = blk.Rec;
        const int16_t seqNo = data::getI16(rec.data(), r::kSeqNo);
        if (!ShownByBook(day, seqNo)) {
            data::ReadNxtSuitou();
            continue;
        }
        if (writeFailed(data::DeleteSuitou())) return false;
        // Whatever its flags said, a card record loses both kinds of record
        // that may hang on it: a link left by an earlier fault goes too.
        const int16_t card = data::getI16(rec.data(), r::kCreditCode);
        if (card != 0 && !KeepsInstalments(day, rec) && !deleteInstalments(day, seqNo))
            return false;
        if (card != 0 && !deleteRevoLink(card, day, seqNo)) return false;
        if (writeFailed(data::DeleteEntrySuiSub(day, seqNo))) return false;
        data::ReadNxtSuitou();
    }
    return true;
}

bool SuitouBook::InsertLinesOfDay(int32_t day) {
    for (int32_t idx : GridLineOrder()) {
        if (idx <= 0 || idx > mLineCnt) continue;
        SuitouLine& line = mLines[static_cast<std::size_t>(idx)];
        if (line.date != day || line.code1 == 0 || line.rowState == data::kRowDeleted) continue;
        // A number issued on another day may be taken here: a line that moved
        // (a card line keeps its number when its date changes) gets a new one.
        const bool renumbered = line.seqNo <= 0 || mSeqDates[static_cast<std::size_t>(idx)] != day;
        if (renumbered) {
            ++data::gDayMaxNo[1];
            line.seqNo = data::gDayMaxNo[1];
        }
        line.cashFlg = 1;
        if (takesAccountFlag(line)) {
            line.kouzaFlg = 1;
        } else if (line.kouzaCode == 0) {
            // A line whose account was taken off (a new category drops it,
            // as a deposit made an income does) is in no bank book.
            line.kouzaFlg = 0;
        }
        data::SettleCardFields(line);
        data::gSuitouBlk.KeyNo = 5;
        if (writeFailed(data::WriteSuitou(line))) return false;
        const data::LineCompanions companions = data::CompanionsOf(line);
        if (companions.revoLink) {
            accounts::SetSuiRevLine(line);
            if (writeFailed(accounts::WriteSuiRev())) return false;
        }
        if (companions.instalments && (renumbered || line.rowState == 1) && line.bunkatuNo == 0)
            AddOnePayment(line);
        if (companions.instalments && line.bunkatuNo > 0 && !SaveBunkatuLine(line)) return false;
    }
    return true;
}

bool SuitouBook::SaveBunkatuLine(const SuitouLine& line) {
    if (!deleteInstalments(line.date, line.seqNo)) return false;
    if (line.bunkatuNo <= 0 || line.bunkatuNo >= static_cast<int32_t>(mBunkatuTbl.size()))
        return true;
    const BunkatuSchedule& plan = mBunkatuTbl[static_cast<std::size_t>(line.bunkatuNo)];
    for (int16_t i = 0; i < plan.count; ++i) {
        data::BunkatRec rec;
        rec.kind = line.kind;
        rec.code3 = line.code3;
        rec.code2 = line.code2;
        rec.code1 = line.code1;
        rec.card = line.creditCode;
        rec.useDate = line.date;
        rec.useSeqNo = line.seqNo;
        const auto k = static_cast<std::size_t>(i);
        rec.dueDate = k < plan.dates.size() ? plan.dates[k] : 0;
        // An instalment without a due date is none the card can bill: one a
        // statement took away, or a plan on a card not on file.
        if (rec.dueDate == 0) continue;
        rec.amount = k < plan.amounts.size() ? plan.amounts[k] : 0;
        rec.no = static_cast<int16_t>(i + 1);
        rec.count = plan.count;
        data::PackBunkat(rec, data::gBunkatBlk.Rec);
        data::gBunkatBlk.KeyNo = 6;
        if (writeFailed(data::WriteBunkatu())) return false;
    }
    return true;
}

void SuitouBook::SetRevoLineTbl() {
    accounts::ClearRevoLineList();
    const int32_t current = CurrentRowLine();
    int32_t n = 0;
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        if (i == current) continue;
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.revoFlg != 1) continue;
        accounts::SetRevoLineList(line, ++n);
    }
}

bool SuitouBook::SaveRevoSchedule() {
    SetRevoLineTbl();
    const int32_t current = CurrentRowLine();
    if (current > 0 && current <= mLineCnt) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(current)];
        if (line.revoFlg == 1) {
            accounts::SetRevoLine(line);
        } else {
            accounts::ClearRevoLine();
        }
    }
    // The schedule is rebuilt from the earliest day the save touched: a
    // revolving purchase moved across its closing day, or changed on a row
    // other than the current one, must not leave the payments of where it
    // stood.
    int32_t earliest = mViewMode == 0 ? mFromDate : ShownDay();
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        const int32_t stored = mSeqDates[static_cast<std::size_t>(i)];
        if (line.code1 != 0 && line.date != 0) earliest = std::min(earliest, line.date);
        if (stored != 0) earliest = std::min(earliest, stored);
    }
    for (const data::CreditEntry& card : data::gCreditTbl) {
        if (card.revoChanged != 1 || card.revoFlg != 1) continue;
        accounts::Credit2Key.clear();
        accounts::PutKeyI16(accounts::Credit2Key, 0, card.code);
        accounts::Credit2Key.setStoredKeyNumber(0);
        accounts::ReadEqCredit2();
        const bool found = data::gBtrStat == 0;
        accounts::OpenRevo();
        if (!found) continue;
        std::vector<accounts::RevoLine> pay;
        std::vector<accounts::RevoLine> fee;
        int16_t payCount = 0;
        int16_t feeCount = 0;
        accounts::SetRevoStartDate(card.code, earliest);
        accounts::GetRevoSchedule(pay, fee, payCount, feeCount);
        accounts::SetRevoStartDate(card.code, 0);
        if (writeFailed(accounts::WriteRevoSchedule())) return false;
    }
    return true;
}

void SuitouBook::Bunkatu_Read(int32_t pSeridate, int16_t pDataNo) {
    if (pDataNo <= 0 || pDataNo > mLineCnt) return;
    SuitouLine& line = mLines[static_cast<std::size_t>(pDataNo)];
    data::OpenBunkatu();
    setBunkatUseKey(pSeridate, line.seqNo);
    data::ReadEqBunkatu();
    if (data::gBtrStat == 0) {
        ++mBunkatuCnt;
        mBunkatuTbl.resize(static_cast<std::size_t>(mBunkatuCnt) + 1);
        BunkatuSchedule& plan = mBunkatuTbl[static_cast<std::size_t>(mBunkatuCnt)];
        data::BunkatRec rec = data::UnpackBunkat(data::gBunkatBlk.Rec);
        plan.count = rec.count;
        const auto size = static_cast<std::size_t>(plan.count > 0 ? plan.count : 0);
        plan.amounts.assign(size, 0);
        plan.dates.assign(size, 0);
        // Only this purchase's instalments, each in its own place: one a
        // statement took away leaves its place empty (no due date), and the
        // next purchase of the day is not read as the rest of this one.
        while (data::gBtrStat == 0 && rec.useDate == pSeridate && rec.useSeqNo == line.seqNo &&
               rec.card == line.creditCode) {
            if (rec.no >= 1 && static_cast<std::size_t>(rec.no) <= size) {
                plan.amounts[static_cast<std::size_t>(rec.no) - 1] = rec.amount;
                plan.dates[static_cast<std::size_t>(rec.no) - 1] = rec.dueDate;
            }
            data::ReadNxtBunkatu();
            rec = data::UnpackBunkat(data::gBunkatBlk.Rec);
        }
        line.bunkatuNo = mBunkatuCnt;
        mBunkatuNo = mBunkatuCnt;
    } else {
        AddOnePayment(line);
    }
}

// A one-payment plan of the line's amount, due on the card's nominal payment
// date for the line's date.
void SuitouBook::AddOnePayment(SuitouLine& line) {
    const int32_t pSeridate = line.date;
    data::CreditRec card;
    const bool found = data::FncGetCredit(card, line.creditCode);
    AddBunkatuSchedule(line);
    BunkatuSchedule& plan = mBunkatuTbl[static_cast<std::size_t>(mBunkatuCnt)];
    if (found) {
        const int month = rt::Month(pSeridate);
        const int year = month < data::gStartMonth ? data::gStartYear + 1 : data::gStartYear;
        int m = month + card.payMonth - 1;
        if (rt::DateSerial(year, month, card.simeDay) < pSeridate) ++m;
        // DateSerial carries a month above 12 into the next year.
        const int32_t firstOfDue = rt::DateSerial(year, m, 1);
        const int16_t dueYear = static_cast<int16_t>(rt::Year(firstOfDue));
        const int16_t dueMonth = static_cast<int16_t>(rt::Month(firstOfDue));
        plan.dates[0] =
            rt::DateSerial(dueYear, dueMonth, shell::FncDayLimit(dueYear, dueMonth, card.payDay));
    }
    line.bunkatuNo = mBunkatuCnt;
    mBunkatuNo = mBunkatuCnt;
}

}  // namespace cashbook
