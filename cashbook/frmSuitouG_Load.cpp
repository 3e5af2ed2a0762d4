// The cash book's lines: creating, loading by day and the revolving
// bookkeeping of a loaded range.
#include <algorithm>
#include <deque>
#include <iterator>

#include "accounts/basRevoWork.h"
#include "aggregation/LedgerScan.h"
#include "cashbook/SuitouBook.h"
#include "cashbook/SuitouHooks.h"
#include "data/LedgerWrites.h"
#include "data/LoadNameMemo.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basHimokuFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "environment/eco.h"
#include "platform/base/Date.h"

namespace cashbook {

namespace r = data::suitou_rec;

std::array<int16_t, 3> gZanOver{};

SuitouBook::SuitouBook() : mLines(1), mSubLines(1), mSeqDates(1, 0), mBunkatuTbl(1) {}

void SuitouBook::NewLine(SuitouLine& line) {
    line.kind = 0;
    line.code1 = line.code2 = line.code3 = 0;
    line.lineState = data::kLineEdited;
    line.kouzaCode = 0;
    line.creditCode = 0;
    line.cashFlg = line.kouzaFlg = line.jidouFlg = line.kyuyoFlg = 0;
    line.himokuName.assign(data::kHimokuNameLen, ' ');
    line.kouzaName.assign(data::kKouzaNameLen, ' ');
    line.bikou.assign(data::kBikouLen, ' ');
    line.unit.assign(data::kUnitLen, ' ');
}

int32_t SuitouBook::AppendLine() {
    ++mLineCnt;
    mLines.resize(static_cast<std::size_t>(mLineCnt) + 1);
    mSubLines.resize(static_cast<std::size_t>(mLineCnt) + 1);
    mSeqDates.resize(static_cast<std::size_t>(mLineCnt) + 1, 0);
    NewLine(mLines[static_cast<std::size_t>(mLineCnt)]);
    return mLineCnt;
}

void SuitouBook::ReleaseLines() {
    mSpareLines.keep(mLines);
    mSubLines.assign(1, SuitouSubLine{});
    mSeqDates.assign(1, 0);
    mBunkatuTbl.assign(1, BunkatuSchedule{});
    mLineCnt = 0;
    mOnFile.clear();
}

void SuitouBook::MarkEdited() {
    if (data::gSuitouHenkou[1] == 0) {
        data::gSuitouHenkou[1] = 1;
        mChanged = 1;
    }
}

void SuitouBook::ClearEdited() {
    mChanged = 0;
    mSaveFailed = false;
    data::gSuitouHenkou[1] = 0;
}

namespace {

constexpr int16_t kDateKey = 0;      // date
constexpr int16_t kCashDateKey = 7;  // cash flag, date

// Key 7's value of the cash lines of day.
void putCashDate(btr::KeyBuf& key, int32_t day) {
    key.clear();
    key[0] = 1;
    data::putI32(key.data(), 1, day);
}

// Key 7 (cash flag, date) at the first cash line on or after day.
void setCashDateKey(int32_t day) {
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = kCashDateKey;
    putCashDate(blk.KeyBuf, day);
}

// Key 0 (date) at the first line on or after day.
void setDateKey(int32_t day) {
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = kDateKey;
    blk.KeyBuf.clear();
    data::putI32(blk.KeyBuf.data(), 0, day);
}

// The room a month's stores keep past their end: the blank line the view
// adds and a few lines typed after it, each of which would otherwise double
// the store.
constexpr std::size_t kRoom = 16;

// Room for a few more elements, and no more than that.
template <class T>
void fitWithRoom(std::vector<T>& v) {
    if (v.capacity() > v.size() && v.capacity() <= v.size() + kRoom) return;
    std::vector<T> fitted;
    fitted.reserve(v.size() + kRoom);
    std::move(v.begin(), v.end(), std::back_inserter(fitted));
    v.swap(fitted);
}

bool onCashLineUpTo(int32_t last) {
    const uint8_t* b = data::gSuitouBlk.Rec.data();
    return data::gBtrStat == 0 && b[r::kCashFlg] == 1 && data::getI32(b, r::kDate) <= last;
}

}  // namespace

bool SuitouBook::LoadCashLines(int32_t first, int32_t last, data::LoadNameMemo& names,
                               RangeLines* range) {
    data::OpenSuitou();
    const int32_t base = mLineCnt;
    // known: the line's category name and its account or card name when the
    // memo holds them; a name not given is read from its file.
    struct KnownNames {
        const std::string* himoku = nullptr;
        const std::string* other = nullptr;
    };
    auto addLine = [&](const uint8_t* rec, const KnownNames& known) {
        // The companions' array is sized once by ReadEntrySuiSub below.
        ++mLineCnt;
        SuitouLine& line = mSpareLines.add(mLines);
        // The record gives every text but the names; the blanks NewLine puts
        // in the others would only be thrown away.
        data::SuitouRecToLine(rec, line);
        line.bunkatuNo = 0;
        line.lineState = data::kLineEdited;
        line.rowState = 0;
        mSeqDates.push_back(line.date);
        mOnFile.push_back(data::LineKey(line.date, line.seqNo));
        if (known.himoku != nullptr) {
            line.himokuName = *known.himoku;
        } else {
            names.himoku.fill({line.kind, line.code1, line.code2, line.code3}, line.himokuName,
                              [&](std::string& name) {
                                  suitouHooks().himokuName(4, line.kind, line.code1, line.code2,
                                                           line.code3, name);
                              });
        }
        if (line.kouzaCode != 0) {
            if (known.other != nullptr) {
                line.kouzaName = *known.other;
            } else {
                names.kouza.fill(line.kouzaCode, line.kouzaName, [&](std::string& name) {
                    data::FncGetKouzaName(1, line.kouzaCode, name);
                });
            }
        } else if (line.creditCode != 0) {
            if (known.other != nullptr) {
                line.kouzaName = *known.other;
            } else {
                names.credit.fill(line.creditCode, line.kouzaName, [&](std::string& name) {
                    data::FncGetCreditName(0, line.creditCode, name);
                });
            }
        } else {
            line.kouzaName.assign(data::kKouzaNameLen, ' ');
        }
    };
    // The lines fill the room the last month left; the records past it wait
    // in small blocks until their number is known, and the lines then grow
    // once to the month's size. Doubling line by line instead wrote every
    // line up to three times into memory the program had never touched, and
    // the first writes to fresh memory were most of a first load's time.
    std::deque<data::SuitouRec> rest;
    const auto place = [&](const uint8_t* rec, const KnownNames& known) {
        if (rest.empty() && mLines.size() < mLines.capacity())
            addLine(rec, known);
        else
            std::copy_n(rec, r::kLength, rest.emplace_back().begin());
    };
    // The records are taken where the record manager read them. A name read
    // from its file inside the walk could show a message and let the events
    // waiting meanwhile read the ledger: a line whose names the memo lacks
    // ends the walk, and the walk goes on once the names are read.
    const auto take = [&](const uint8_t* rec) {
        if (rec[r::kCashFlg] != 1 || data::getI32(rec, r::kDate) > last) return false;
        KnownNames known;
        if (rest.empty() && mLines.size() < mLines.capacity()) {
            known.himoku =
                names.himoku.known({rec[r::kKind], data::getI16(rec, r::kCode1),
                                    data::getI16(rec, r::kCode2), data::getI16(rec, r::kCode3)});
            if (known.himoku == nullptr) return false;
            if (const int16_t kouza = data::getI16(rec, r::kKouzaCode); kouza != 0) {
                known.other = names.kouza.known(kouza);
                if (known.other == nullptr) return false;
            } else if (const int16_t card = data::getI16(rec, r::kCreditCode); card != 0) {
                known.other = names.credit.known(card);
                if (known.other == nullptr) return false;
            }
        }
        place(rec, known);
        return true;
    };
    auto& blk = data::gSuitouBlk;
    if (range == nullptr) {
        // One walk of the key over the range: a positioning per day cost a
        // fresh search of the index for each of them, most of a month's load.
        setCashDateKey(first);
        for (data::ReadGeSuitou(); onCashLineUpTo(last); data::WalkNxtSuitou(take))
            place(blk.Rec.data(), KnownNames{});
    } else {
        // The summary pane reads every line of the range by the date: the
        // cash lines are taken from that walk, which finds each row beside
        // the last, where a walk of key 7 looked up every row anew in the
        // table (the file's cash and account lines lie by turns). Within a
        // day key 7 has an order of its own (an update or an older file's
        // conversion can set a line's place in it apart from its place by
        // the date): its ids, read from its index alone, put the lines in
        // that order afterwards.
        range->valid = false;
        range->lines.clear();
        mWalkIds.clear();
        btr::FileVersion before;
        btr::KeyBuf low;
        btr::KeyBuf high;
        putCashDate(low, first);
        putCashDate(high, last);
        if (!btr::fileVersion(blk.PosBlk, before) ||
            !data::SuitouKeyIds(kCashDateKey, low, high, mCashIds))
            return false;
        // Grown a line at a time, the stores were written up to twice over.
        mWalkIds.reserve(mCashIds.size());
        range->lines.reserve(mRangeLinesRead);
        const auto takeAny = [&](int64_t id, const uint8_t* rec) {
            if (data::getI32(rec, r::kDate) > last) return false;
            if (rec[r::kCashFlg] == 1) {
                if (!take(rec)) return false;
                mWalkIds.push_back(id);
            }
            range->lines.push_back(aggregation::scan::ledgerLineOf(rec));
            return true;
        };
        setDateKey(first);
        for (data::ReadGeSuitou();
             data::gBtrStat == btr::kOk && data::getI32(blk.Rec.data(), r::kDate) <= last;
             data::WalkNxtSuitouWithIds(takeAny)) {
            const uint8_t* rec = blk.Rec.data();
            if (rec[r::kCashFlg] == 1) {
                place(rec, KnownNames{});
                mWalkIds.push_back(btr::currentId(blk.PosBlk));
            }
            range->lines.push_back(aggregation::scan::ledgerLineOf(rec));
        }
        mRangeLinesRead = range->lines.size();
        if (data::gBtrStat != btr::kOk && data::gBtrStat != btr::kEndOfFile) return false;
        // A commit of another process between the ids and the walk would
        // leave the two apart.
        if (!btr::fileVersion(blk.PosBlk, range->version) || !(range->version == before))
            return false;
    }
    if (!rest.empty()) {
        mLines.reserve(mLines.size() + rest.size() + kRoom);
        mSeqDates.reserve(mLines.capacity());
        for (const data::SuitouRec& rec : rest) addLine(rec.data(), KnownNames{});
    }
    if (range == nullptr) return true;
    if (!PutInKeyOrder(base)) return false;
    range->first = first;
    range->last = last;
    range->valid = true;
    return true;
}

// The lines after base came in the date walk's order, their ids in mWalkIds;
// they are put in key 7's order, mCashIds. False when the two hold other
// records.
bool SuitouBook::PutInKeyOrder(int32_t base) {
    const std::size_t n = mWalkIds.size();
    if (mCashIds.size() != n || static_cast<std::size_t>(mLineCnt - base) != n) return false;
    if (mCashIds == mWalkIds) return true;
    mIdPlaces.clear();
    for (std::size_t i = 0; i < n; ++i)
        mIdPlaces.emplace_back(mWalkIds[i], static_cast<int32_t>(i));
    std::sort(mIdPlaces.begin(), mIdPlaces.end());
    // mKeyOrder[j]: the walk's place of the line key 7 puts j-th.
    mKeyOrder.assign(n, -1);
    for (std::size_t j = 0; j < n; ++j) {
        const auto it = std::lower_bound(mIdPlaces.begin(), mIdPlaces.end(),
                                         std::make_pair(mCashIds[j], int32_t{-1}));
        if (it == mIdPlaces.end() || it->first != mCashIds[j]) return false;
        mKeyOrder[j] = it->second;
    }
    // Each cycle of the permutation moved round once; a place done is marked
    // by its own index.
    const auto at = [base](std::size_t i) { return static_cast<std::size_t>(base) + 1 + i; };
    for (std::size_t j = 0; j < n; ++j) {
        if (mKeyOrder[j] < 0 || static_cast<std::size_t>(mKeyOrder[j]) == j) continue;
        SuitouLine line = std::move(mLines[at(j)]);
        const int32_t day = mSeqDates[at(j)];
        std::size_t k = j;
        for (;;) {
            const auto from = static_cast<std::size_t>(mKeyOrder[k]);
            mKeyOrder[k] = -1;
            if (from == j) {
                mLines[at(k)] = std::move(line);
                mSeqDates[at(k)] = day;
                break;
            }
            mLines[at(k)] = std::move(mLines[at(from)]);
            mSeqDates[at(k)] = mSeqDates[at(from)];
            k = from;
        }
    }
    return true;
}

void SuitouBook::LoadRange(int32_t first, int32_t last, bool withRangeLines) {
    ClearEdited();
    ReleaseLines();
    accounts::ClearRevoWork();
    suitouHooks().syukeiGenkin(first - 1, mZenOut, mZenIn);
    mFromDate = first;
    mToDate = last;
    mNames.himoku.keepWhileUnchanged(data::gHimokuBlk.PosBlk);
    mNames.kouza.keepWhileUnchanged(data::gKouzaBlk.PosBlk);
    mNames.credit.keepWhileUnchanged(data::gCreditBlk.PosBlk);
    mRangeLines.valid = false;
    if (!withRangeLines || !LoadCashLines(first, last, mNames, &mRangeLines)) {
        if (withRangeLines) ReleaseLines();
        LoadCashLines(first, last, mNames);
    }
    std::sort(mOnFile.begin(), mOnFile.end());
    mWritesSeen = data::SuitouWriteCount();
    // The lines stay as long as the view shows them: the room the walk's
    // doubling left behind them would be up to half a month's lines again.
    // A little room stays for the blank line the view adds and the lines
    // typed after it, which would each double the store again.
    fitWithRoom(mLines);
    fitWithRoom(mSeqDates);
    // The ledger's opening reaches these files only through the program's
    // registration of them; a host without it would leave them closed, and
    // reading a closed file ends the program. Both skip a file already open
    // or marked missing.
    environment::OpenSuiSub();
    environment::OpenPack();
    // The companions come with their room already: sized to the lines alone,
    // they would be moved once more to make it.
    mSubLines.reserve(static_cast<std::size_t>(mLineCnt) + 1 + kRoom);
    data::ReadEntrySuiSub(mLines, mSubLines, mLineCnt);
    fitWithRoom(mSubLines);
}

const std::vector<aggregation::scan::LedgerLine>* SuitouBook::TakeRangeLines(int32_t first,
                                                                             int32_t last) {
    RangeLines& range = mRangeLines;
    if (!range.valid) return nullptr;
    range.valid = false;
    btr::FileVersion now;
    if (range.first != first || range.last != last ||
        !btr::fileVersion(data::gSuitouBlk.PosBlk, now) || !(now == range.version))
        return nullptr;
    return &range.lines;
}

void SuitouBook::DropRangeLines() {
    mRangeLines.valid = false;
    std::vector<aggregation::scan::LedgerLine>().swap(mRangeLines.lines);
    std::vector<int64_t>().swap(mCashIds);
    std::vector<int64_t>().swap(mWalkIds);
    std::vector<std::pair<int64_t, int32_t>>().swap(mIdPlaces);
    std::vector<int32_t>().swap(mKeyOrder);
}

void SuitouBook::CalcRevoCards(int32_t first, int32_t last) {
    accounts::ClearRevoLineList();
    int16_t n = 0;
    for (const data::CreditEntry& card : data::gCreditTbl) {
        if (card.revoFlg != 1) continue;
        ++n;
        accounts::SyukeiRevoRiyou(first, last, n, card.code);
    }
}

// The engine ignores this table; it is rebuilt zero as the view always did.
void SuitouBook::SetRevoCardDates() {
    accounts::gRevoStartDate.assign(static_cast<std::size_t>(data::gCreditCnt) + 1, 0);
}

int16_t SuitouBook::CheckNoDateLine() const {
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.rowState != data::kRowDeleted && line.date == 0 && line.code1 != 0) return 0;
    }
    return -1;
}

void SuitouBook::AddBunkatuSchedule(const SuitouLine& line) {
    ++mBunkatuCnt;
    mBunkatuTbl.resize(static_cast<std::size_t>(mBunkatuCnt) + 1);
    BunkatuSchedule& s = mBunkatuTbl[static_cast<std::size_t>(mBunkatuCnt)];
    s.count = 1;
    s.amounts.assign(1, line.amount);
    // Due when the card says from the start: a plan is never left without a
    // due date while its card is on file.
    s.dates = accounts::PlanDates(PlanBasisOf(line), 1);
}

std::vector<int32_t> SuitouBook::GridLineOrder() const {
    std::vector<int32_t> order;
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.code1 != 0 && line.rowState != data::kRowDeleted) order.push_back(i);
    }
    return order;
}

int32_t SuitouBook::ShownDay() const {
    return data::gDate;
}

}  // namespace cashbook
