#include "accounts/basRevoWork.h"

#include <limits>

#include "accounts/basRevoDate.h"
#include "accounts/basRevoFile.h"
#include "data/basBtrv.h"

namespace accounts {

SuitouLine RevoCurLine;
std::vector<SuitouLine> RevoLineList(1);
int32_t RevoLineMax = 0;
std::vector<RevoMonthSlot> RevoMonthTbl(1);
int16_t RevoMonthCnt = 0;
std::vector<int32_t> gRevoStartDate;

namespace {

struct RevoDetailSlot {
    int16_t card = 0;
    int32_t amount = 0;
    BunkatuPlan plan;
};
RevoDetailSlot RevoDetail;

BunkatuPlan copyPlan(const BunkatuPlan& plan) {
    BunkatuPlan copy = plan;
    const size_t size = plan.Count < 0 ? 1 : static_cast<size_t>(plan.Count) + 1;
    copy.Kingaku.resize(size, 0);
    copy.Dates.resize(size, 0);
    return copy;
}

// Whether two lines are the same ledger line: a saved line by its date and
// sequence, an unsaved one also by its payment plan and card.
bool sameLine(const SuitouLine& a, const SuitouLine& b) {
    return a.date == b.date && a.seqNo == b.seqNo && a.bunkatuNo == b.bunkatuNo &&
           a.creditCode == b.creditCode && a.revoFlg == b.revoFlg;
}

int32_t saturatingAdd(int32_t a, int32_t b, bool& overflowed) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min()) {
        overflowed = true;
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(sum);
}

void addUse(std::vector<RevoMonthUse>& list, int16_t& count, const SuitouLine& line,
            int16_t simeDay, bool& overflowed) {
    const int32_t sime = FncCreditSimeFrom(line.date, simeDay);
    for (int16_t i = 1; i <= count; ++i) {
        if (list[i].SimeDate == sime) {
            list[i].Kingaku = saturatingAdd(list[i].Kingaku, line.amount, overflowed);
            return;
        }
    }
    list.push_back({sime, line.amount});
    ++count;
}

// Fills a slot with the card's saved uses by closing month, starting at the
// closing date on or after firstDate; uses dated in [skipFrom, skipTo] are left
// out. Returns whether an amount was counted.
bool fillMonthSlot(int32_t firstDate, int32_t skipFrom, int32_t skipTo, int16_t slot,
                   int16_t card) {
    seam::CardCycle cycle;
    seam::cardCycle(card, cycle);
    if (slot < 1) return false;
    RevoMonthTbl.resize(static_cast<size_t>(slot) + 1);
    RevoMonthSlot& s = RevoMonthTbl[slot];
    s = RevoMonthSlot{};
    s.Code = card;
    s.SimeDate[1] = FncCreditSimeFrom(firstDate, cycle.simeDay);
    for (int i = 2; i <= 13; ++i) s.SimeDate[i] = FncNextSimeDate(s.SimeDate[i - 1], cycle.simeDay);

    bool counted = false;
    bool overflowed = false;
    SuiRevKey.clear();
    PutKeyI16(SuiRevKey, 0, card);
    SuiRevKey.setStoredKeyNumber(2);
    ReadEqSuiRev();
    while (data::gBtrStat == 0 && SuiRevCur.Card == card) {
        const bool skipped = SuiRevCur.Date >= skipFrom && SuiRevCur.Date <= skipTo;
        if (!skipped) {
            // A balance carried from the year before is dated before this
            // year: it counts in its own closing month, which the year's
            // table holds only when that month's payment is still to come.
            const int32_t sime = FncCreditSimeOn(SuiRevCur.Date, cycle.simeDay);
            for (int i = 1; i <= 13; ++i) {
                if (s.SimeDate[i] == sime) {
                    s.Kingaku[i] = saturatingAdd(s.Kingaku[i], SuiRevCur.Kingaku, overflowed);
                    counted = true;
                    break;
                }
            }
        }
        ReadNxtSuiRev();
    }
    s.Count = 13;
    RevoMonthCnt = slot;
    return counted;
}

}  // namespace

void SetRevoLine(const SuitouLine& line) {
    RevoCurLine = line;
    RevoDetail.card = line.creditCode;
    RevoDetail.amount = line.amount;
}

void ClearRevoLine() {
    RevoCurLine.amount = 0;
}

void GetRevoLine(SuitouLine& line) {
    line = RevoCurLine;
}

void SetRevoLineList(const SuitouLine& line, int32_t n) {
    if (n < 1) return;
    if (n > RevoLineMax) {
        RevoLineMax = n;
        RevoLineList.resize(static_cast<size_t>(n) + 1);
    }
    RevoLineList[n] = line;
}

void DelRevoLineList(int32_t n) {
    if (n < 1 || n > RevoLineMax) return;
    SuitouLine& entry = RevoLineList[n];
    entry.rowState = data::kRowDeleted;
    if (sameLine(entry, RevoCurLine)) RevoCurLine.rowState = data::kRowDeleted;
}

void ClearRevoLineList() {
    RevoLineList.assign(1, SuitouLine{});
    RevoLineMax = 0;
}

void SetRevoDetail(const BunkatuPlan& plan) {
    RevoDetail.plan = copyPlan(plan);
}

void GetRevoDetail(int16_t& card, int32_t& amount, BunkatuPlan& plan) {
    plan = copyPlan(RevoDetail.plan);
    card = RevoDetail.card;
    amount = RevoDetail.amount;
}

void SetSuiRevLine(const SuitouLine& line) {
    SuiRevCur.Date = line.date;
    SuiRevCur.Seq = line.seqNo;
    SuiRevCur.Kind = line.kind;
    SuiRevCur.Code1 = line.code1;
    SuiRevCur.Code2 = line.code2;
    SuiRevCur.Code3 = line.code3;
    SuiRevCur.Card = line.creditCode;
    SuiRevCur.Kingaku = line.amount;
}

void SyukeiRevoRiyou(int32_t from, int32_t to, int16_t slot, int16_t card) {
    fillMonthSlot(seam::fiscalStart(), from, to, slot, card);
}

void SyukeiRevoKurikosi(int32_t start, int16_t slot, int16_t card, int16_t& found) {
    // No saved use lies on day 1 before the serial epoch, so the skip range is empty.
    found = fillMonthSlot(start, 1, 0, slot, card) ? 1 : 0;
}

void ClearRevoWork() {
    RevoDetail.card = 0;
    RevoDetail.amount = 0;
    RevoCurLine.date = 0;
    RevoCurLine.code1 = 0;
    RevoCurLine.code2 = 0;
    RevoCurLine.code3 = 0;
    RevoCurLine.creditCode = 0;
    RevoCurLine.amount = 0;
    RevoCurLine.zandaka = 0;
}

void BuildRevoMonthUse(std::vector<RevoMonthUse>& list, int16_t& count, bool& overflowed) {
    const int16_t card = CurRevoTerms.Code;
    seam::CardCycle cycle;
    seam::cardCycle(card, cycle);
    overflowed = false;
    list.assign(1, RevoMonthUse{});
    count = 0;
    for (int16_t slot = 1; slot <= RevoMonthCnt && slot < static_cast<int>(RevoMonthTbl.size());
         ++slot) {
        const RevoMonthSlot& s = RevoMonthTbl[slot];
        if (s.Code != card) continue;
        list.assign(1, RevoMonthUse{});
        for (int i = 1; i <= s.Count && i <= 13; ++i) {
            list.push_back({s.SimeDate[i], s.Kingaku[i]});
            // A slot total held at the top of the range stands for an overflow.
            if (s.Kingaku[i] == std::numeric_limits<int32_t>::max()) overflowed = true;
        }
        count = static_cast<int16_t>(list.size() - 1);
    }
    for (int32_t i = 1; i <= RevoLineMax; ++i) {
        const SuitouLine& line = RevoLineList[i];
        if (line.creditCode == card && line.rowState != data::kRowDeleted) {
            addUse(list, count, line, cycle.simeDay, overflowed);
        }
    }
    if (RevoCurLine.creditCode == card && RevoCurLine.rowState != data::kRowDeleted) {
        addUse(list, count, RevoCurLine, cycle.simeDay, overflowed);
    }
}

void BuildRevoMonthUse(std::vector<RevoMonthUse>& list, int16_t& count) {
    bool overflowed = false;
    BuildRevoMonthUse(list, count, overflowed);
}

int32_t RevoStartDateOf(int16_t card) {
    const int index = seam::cardTableIndex(card);
    if (index < 0 || index >= static_cast<int>(gRevoStartDate.size())) return 0;
    return gRevoStartDate[index];
}

void SetRevoStartDate(int16_t card, int32_t date) {
    const int index = seam::cardTableIndex(card);
    if (index < 0) return;
    if (index >= static_cast<int>(gRevoStartDate.size()))
        gRevoStartDate.resize(static_cast<size_t>(index) + 1, 0);
    gRevoStartDate[static_cast<size_t>(index)] = date;
}

data::WriteResult RebuildRevoScheduleFromFile(int16_t card) {
    data::WriteResult result;
    {
        const KeptWorkState kept;
        OpenSuiRev();
        OpenCredit2();
        OpenRevo();
        ClearRevoLineList();
        // Built from the year's first day on: the year's first closing may
        // fall after it (the month's closing day before the first day), and
        // the lines carried from the year before that are paid before the
        // first payment of the year's own uses stand, their balance going on.
        RevoCurLine = SuitouLine{};
        RevoCurLine.date = seam::fiscalStart();
        // Every use on file counts: no book holds any of them in memory.
        fillMonthSlot(seam::fiscalStart(), 1, 0, 1, card);
        Credit2Key.clear();
        PutKeyI16(Credit2Key, 0, card);
        Credit2Key.setStoredKeyNumber(0);
        ReadEqCredit2();
        if (data::gBtrStat == 0 && CurRevoTerms.Code == card) {
            std::vector<RevoLine> payLines;
            std::vector<RevoLine> feeLines;
            int16_t payCount = 0;
            int16_t feeCount = 0;
            GetRevoSchedule(payLines, feeLines, payCount, feeCount);
            result = WriteRevoSchedule();
        }
    }
    data::gBtrStat = result.failed() ? result.status : btr::kOk;
    return result;
}

}  // namespace accounts
