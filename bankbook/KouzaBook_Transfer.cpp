// Transfers between two of the household's accounts: the two halves of a
// transfer, tied by a pair number (or, when an automatic entry posted them, by
// the partner code of that entry), are found, created and kept alike here.
#include "bankbook/KouzaBook.h"

#include <algorithm>

#include "data/basFile.h"
#include "data/basTable.h"
#include "entry/basCellEntry.h"

namespace bankbook {

namespace {

// The automatic entry that posts the other half of the one with this code.
// The entry file and its block are shared: whoever has the file open keeps
// it open, with the record it had in the block.
int16_t partnerEntryCode(int16_t code) {
    const bool wasOpen = data::gFileState[data::kFileJidou] == data::kStateOpen;
    const data::JidouRec held = data::gJidouBlk.Rec;
    data::OpenJidou();
    data::SetCodeKey(data::gJidouBlk, 0, code);
    data::ReadEqJidou();
    const int16_t partner = data::gBtrStat == 0 ? data::gJidouBlk.Rec.pairCode : int16_t{0};
    data::gJidouBlk.Rec = held;
    if (!wasOpen) data::CloseJidou();
    // An entry that is gone only means the line has no partner.
    data::gBtrStat = 0;
    return partner;
}

}  // namespace

bool IsTransferLine(const SuitouLine& line) {
    return line.kind == 2 && (line.code1 == kTransferOut || line.code1 == kTransferIn);
}

int32_t KouzaBook::AppendLine() {
    mLines.resize(static_cast<std::size_t>(mLineCnt) + 2);
    mSubLines.resize(static_cast<std::size_t>(mLineCnt) + 2);
    ++mLineCnt;
    mLines[static_cast<std::size_t>(mLineCnt)] = SuitouLine{};
    mSubLines[static_cast<std::size_t>(mLineCnt)] = SuitouSubLine{};
    return mLineCnt;
}

int16_t KouzaBook::GetMaxPairNo() const {
    int16_t max = 0;
    for (int32_t i = 1; i <= mLineCnt; ++i)
        max = std::max(max, mLines[static_cast<std::size_t>(i)].sourceCode);
    return max;
}

int32_t KouzaBook::FindTransferPartner(int32_t index) const {
    if (index <= 0 || index > mLineCnt) return 0;
    const SuitouLine& line = mLines[static_cast<std::size_t>(index)];
    int16_t wanted = line.sourceCode;
    if (line.jidouFlg != 0 && wanted != 0) wanted = partnerEntryCode(wanted);
    if (wanted == 0) return 0;
    // An automatic transfer posts once a month, but a month can hold two of
    // its postings (one moved on from the month before to a business day):
    // its other half is the partner entry's line of the same day, and a
    // line of another day only when the partner posted no other.
    int32_t found = 0;
    int candidates = 0;
    for (int32_t n = 1; n <= mLineCnt; ++n) {
        if (n == index) continue;
        const SuitouLine& other = mLines[static_cast<std::size_t>(n)];
        // Salary slips and automatic entries share source codes among lines
        // that are no transfer; only a live transfer half can be the other.
        if (other.sourceCode != wanted || other.jidouFlg != line.jidouFlg ||
            other.kyuyoFlg != line.kyuyoFlg || !IsTransferLine(other) ||
            other.rowState == data::kRowDeleted)
            continue;
        if (line.jidouFlg == 0 || other.date == line.date) return n;
        found = n;
        ++candidates;
    }
    return candidates == 1 ? found : 0;
}

int32_t KouzaBook::AddTransferPartner(int32_t index, int16_t otherCode,
                                      const std::string& otherName) {
    mLines[static_cast<std::size_t>(index)].sourceCode = static_cast<int16_t>(GetMaxPairNo() + 1);
    // A pair number is the household's own tie: a line still flagged as
    // posted (an earlier cash-book paste kept the flag without the entry)
    // would have its number read as an automatic entry's code.
    mLines[static_cast<std::size_t>(index)].jidouFlg = 0;
    const int32_t n = AppendLine();
    SuitouLine& partner = mLines[static_cast<std::size_t>(n)];
    const SuitouLine& line = mLines[static_cast<std::size_t>(index)];
    partner = line;
    // The save numbers it within its day: a copied number would clash with
    // the line's own on file, and the partner would be lost.
    partner.seqNo = 0;
    partner.code1 = line.code1 == kTransferOut ? kTransferIn : kTransferOut;
    partner.code2 = 0;
    partner.code3 = 0;
    std::string name;
    data::FncGetHimokuName(4, 2, partner.code1, 0, 0, name);
    partner.himokuName = entry::PaddedText(name, data::kHimokuNameLen);
    if (otherCode != 0) {
        partner.kouzaCode = otherCode;
        partner.kouzaName = entry::PaddedText(otherName, data::kKouzaNameLen);
    }
    return n;
}

int32_t KouzaBook::MirrorTransfer(int32_t index) {
    if (index <= 0 || index > mLineCnt) return 0;
    const SuitouLine& line = mLines[static_cast<std::size_t>(index)];
    if (!IsTransferLine(line)) return 0;
    const int32_t n = FindTransferPartner(index);
    if (n == 0) return 0;
    SuitouLine& partner = mLines[static_cast<std::size_t>(n)];
    partner.amount = line.amount;
    if (partner.date != line.date) {
        partner.date = line.date;
        partner.seqNo = 0;
    }
    return n;
}

}  // namespace bankbook
