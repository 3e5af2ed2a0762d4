/*
 * Collects a card's revolving data by walking the use and schedule files and by picking unsaved
 * purchases out of the cash book's lines in memory. Each file walk sets a shared key buffer, makes
 * one positioning read and then reads on until gBtrStat is no longer 0. The lists it returns keep
 * a blank element 0, so their count is the size less one.
 */
#include "accounts/basRevoRead.h"

#include "accounts/Seam.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "data/basBtrv.h"

namespace accounts {

void ReadRevoUses(int16_t card, std::vector<RevoUse>& uses, int32_t& count) {
    uses.assign(1, RevoUse{});
    SuiRevKey.clear();
    PutKeyI16(SuiRevKey, 0, card);
    PutKeyI32(SuiRevKey, 2, 0);
    SuiRevKey.setStoredKeyNumber(3);
    ReadGeSuiRev();
    while (data::gBtrStat == 0) {
        // Another card's record is skipped and does not end the walk, which runs to the end of the
        // file.
        if (SuiRevCur.Card == card) {
            uses.push_back(
                {SuiRevCur.Date,
                 seam::expenseCategoryName(SuiRevCur.Code1, SuiRevCur.Code2, SuiRevCur.Code3),
                 SuiRevCur.Kingaku});
        }
        ReadNxtSuiRev();
    }
    count = static_cast<int32_t>(uses.size() - 1);
}

void GetRevoSessionLines(std::vector<data::SuitouLine>& lines, int32_t& count) {
    lines.assign(1, data::SuitouLine{});
    const int16_t card = RevoCurLine.creditCode;
    for (int32_t i = 1; i <= RevoLineMax && i < static_cast<int32_t>(RevoLineList.size()); ++i) {
        const data::SuitouLine& line = RevoLineList[i];
        // Sequence number 0 marks an unsaved line. Saved ones come from ReadRevoUses and would be
        // listed twice if taken here too.
        if (line.rowState != data::kRowDeleted && line.seqNo == 0 && line.creditCode == card)
            lines.push_back(line);
    }
    if (RevoCurLine.seqNo == 0) lines.push_back(RevoCurLine);
    if (RevoCurLine.revoFlg != 1) {
        bool carried = false;
        // An unsaved current line was just added and so finds itself here. Only a saved one whose
        // bunkatuNo no listed line carries is appended. The search starts at 1 so that the blank
        // element cannot match.
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].bunkatuNo == RevoCurLine.bunkatuNo) carried = true;
        }
        if (!carried) lines.push_back(RevoCurLine);
    }
    count = static_cast<int32_t>(lines.size() - 1);
}

void FncRevoMeisai(int16_t card, int32_t first, int32_t last, RevoLine& payLine,
                   RevoLine& feeLine) {
    RevoKey.clear();
    PutKeyI32(RevoKey, 0, first);
    RevoKey.setStoredKeyNumber(0);
    RevoLine line;
    ReadGeRevo(line);
    while (data::gBtrStat == 0) {
        // The key's starting point enforces first; last is checked here.
        if (line.Code == card && line.PayDate <= last) (line.Kind == 0 ? payLine : feeLine) = line;
        ReadNxtRevo(line);
    }
}

}  // namespace accounts
