// Saving the bank book's month: every account line of the month it loaded is deleted
// with its companion and the month's lines inserted again, numbered within
// their day. One transaction over the ledger and companion files, so a write
// that fails part-way leaves both files as they were.
#include <algorithm>
#include <utility>
#include <vector>

#include "bankbook/KouzaBook.h"
#include "data/LedgerWrites.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "data/basKouzaMonth.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "entry/SaveWatch.h"
#include "environment/eco.h"
#include "platform/forms/Types.h"
#include "shell/basModalShow.h"

namespace bankbook {

namespace r = data::suitou_rec;

namespace {

constexpr const char* kNoDate = "日付が記入されていないデータがあります";
constexpr const char* kNoAccount = "口座が記入されていないデータがあります";
constexpr const char* kNoAccountAtClose =
    "口座が記入されていないデータがあります。\r\n口座のないデータは保存せずに閉じますか？";

entry::SaveWatch gWatch;

bool writeFailed(const data::WriteResult& write) {
    return gWatch.failed(write);
}

// Lines moving money between cash and an account show in both books.
bool movesCash(const SuitouLine& line) {
    return line.kind == 2 && line.code1 >= 1 && line.code1 <= 4;
}

// The highest sequence number on file for the date, 0 when none.
// The highest number the day uses: the instalment file counts too, as a card
// statement's added instalment holds a number that no line has.
int16_t storedMaxSeq(int32_t date) {
    data::OpenBunkatu();
    return data::FncGetDayMaxNo(date);
}

}  // namespace

int16_t KouzaBook::SuitoHozon(bool leaving) {
    if (mHenkouFlg != 1) {
        ClearEdited();
        return 0;
    }
    // The lines a close leaves out, with the state each had, put back when
    // the save does not go through.
    std::vector<std::pair<int32_t, int16_t>> leftOut;
    entry::BookSave book;
    book.declineDropsEdits = false;
    book.noDateText = kNoDate;
    book.allDated = [this] { return FncAllDated(); };
    // Every line of this book is an account's: one that names none would
    // count in no balance, and a transfer of no account moves nothing.
    book.linesComplete = [this, leaving, &leftOut] {
        const int32_t index = FirstLineWithoutAccount();
        if (index == 0) return true;
        // Leaving asks instead of refusing: the user may go without such
        // lines. いいえ is the default, so a Return goes back to the line;
        // a session that ends keeps the finished lines.
        if (!leaving) {
            shell::FncMsgBox(kNoAccount, 0, "");
        } else if (shell::FncMsgBox(kNoAccountAtClose, 36 + 256 + forms::kYesAtSessionEnd, "") ==
                   forms::kYes) {
            for (int32_t i = FirstLineWithoutAccount(); i != 0; i = FirstLineWithoutAccount()) {
                // Half a transfer is none: its other half goes with it.
                for (const int32_t n : {i, FindTransferPartner(i)}) {
                    if (n == 0) continue;
                    SuitouLine& line = mLines[static_cast<std::size_t>(n)];
                    leftOut.emplace_back(n, line.rowState);
                    line.rowState = data::kRowDeleted;
                }
            }
            return true;
        }
        ShowLineWithoutAccount(index);
        return false;
    };
    book.write = [this] { return SaveKouzaPeriod(); };
    book.clearEdited = [this] { ClearEdited(); };
    book.setBusy = [this](bool busy) { SetBusy(busy); };
    const int16_t result = entry::SaveBookChanges(book, mSaveFailed);
    if (result != 0)
        for (const auto& [n, state] : leftOut) mLines[static_cast<std::size_t>(n)].rowState = state;
    return result;
}

bool KouzaBook::SaveKouzaPeriod() {
    const std::vector<SuitouLine> linesBefore = mLines;
    const bool postedMeanwhile = LedgerWrittenElsewhere();
    gWatch.start();
    data::OpenSuitou();
    environment::OpenSuiSub();
    const bool saved = entry::SaveInOneTransaction(
        gWatch,
        [this] {
            // A card bill is what falls due, never what the month held in
            // memory: the stored bills are brought to it with the lines.
            return DeleteStoredMonth() && InsertLines() &&
                   !writeFailed(data::WriteEntrySuiSub(mLines, mSubLines, mLineCnt)) &&
                   !writeFailed(data::RefreshStoredCardBills());
        },
        [&] { mLines = linesBefore; });
    // The book's own writes are no news; another window's stay news until the
    // month loads again.
    if (!postedMeanwhile) mWritesSeen = data::SuitouWriteCount();
    if (saved) NoteLinesOnFile(true);
    return saved;
}

bool KouzaBook::DeleteStoredMonth() {
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 8;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = 1;
    data::putI32(blk.KeyBuf.data(), 1, mKikanFrom);
    data::ReadGeSuitou();
    while (data::gBtrStat == 0 && blk.Rec[r::kKouzaFlg] == 1 &&
           data::getI32(blk.Rec.data(), r::kDate) <= mKikanTo) {
        const int32_t date = data::getI32(blk.Rec.data(), r::kDate);
        const int16_t seqNo = data::getI16(blk.Rec.data(), r::kSeqNo);
        // A line another window posted since the month was loaded stays: the
        // book never showed it, so it cannot stand for it.
        if (!std::binary_search(mOnFile.begin(), mOnFile.end(), data::LineKey(date, seqNo))) {
            data::ReadNxtSuitou();
            continue;
        }
        if (writeFailed(data::DeleteSuitou())) return false;
        if (writeFailed(data::DeleteEntrySuiSub(date, seqNo))) return false;
        data::ReadNxtSuitou();
    }
    return true;
}

bool KouzaBook::InsertLines() {
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.code1 == 0 || line.rowState == data::kRowDeleted) continue;
        const int16_t max = storedMaxSeq(line.date);
        if (line.seqNo == 0) {
            line.seqNo = static_cast<int16_t>(max + 1);
            // Above every numbered line of the day that follows in the month.
            for (int32_t j = i + 1; j <= mLineCnt; ++j) {
                const SuitouLine& later = mLines[static_cast<std::size_t>(j)];
                if (later.date == line.date && later.seqNo >= line.seqNo)
                    line.seqNo = static_cast<int16_t>(later.seqNo + 1);
            }
        }
        line.kouzaFlg = 1;
        if (movesCash(line)) line.cashFlg = 1;
        data::gSuitouBlk.KeyNo = 5;
        if (writeFailed(data::WriteSuitou(line))) return false;
    }
    return true;
}

}  // namespace bankbook
