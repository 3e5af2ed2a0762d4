// The cash book's lines: creating, loading by day and the revolving
// bookkeeping of a loaded range.
#include <algorithm>
#include <deque>
#include <iterator>

#include "accounts/basRevoWork.h"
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

// Key 7 (cash flag, date) at the first cash line on or after day.
void setCashDateKey(int32_t day) {
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 7;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = 1;
    data::putI32(blk.KeyBuf.data(), 1, day);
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

void SuitouBook::LoadCashLines(int32_t first, int32_t last, data::LoadNameMemo& names) {
    data::OpenSuitou();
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
    // One walk of the key over the range: a positioning per day cost a fresh
    // search of the index for each of them, most of a month's load.
    setCashDateKey(first);
    for (data::ReadGeSuitou(); onCashLineUpTo(last); data::WalkNxtSuitou(take))
        place(data::gSuitouBlk.Rec.data(), KnownNames{});
    if (rest.empty()) return;
    mLines.reserve(mLines.size() + rest.size() + kRoom);
    mSeqDates.reserve(mLines.capacity());
    for (const data::SuitouRec& rec : rest) addLine(rec.data(), KnownNames{});
}

void SuitouBook::LoadRange(int32_t first, int32_t last) {
    ClearEdited();
    ReleaseLines();
    accounts::ClearRevoWork();
    suitouHooks().syukeiGenkin(first - 1, mZenOut, mZenIn);
    mFromDate = first;
    mToDate = last;
    mNames.himoku.keepWhileUnchanged(data::gHimokuBlk.PosBlk);
    mNames.kouza.keepWhileUnchanged(data::gKouzaBlk.PosBlk);
    mNames.credit.keepWhileUnchanged(data::gCreditBlk.PosBlk);
    LoadCashLines(first, last, mNames);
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
