#include "tests/support/LedgerCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "accounts/basRevoFile.h"
#include "aggregation/basSyukei.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basHimokuFile.h"
#include "data/basKouzaMonth.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Date.h"
#include "postings/KyuyoKingakuRec.h"

namespace testsupport {

namespace {

constexpr int16_t kCardPayment = 7;  // code1 of クレジット支払 among account movements

using Key = std::pair<int32_t, int16_t>;

std::string dateText(int32_t date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", rt::Year(date), rt::Month(date),
                  rt::Day(date));
    return buf;
}

std::string lineText(int32_t date, int16_t seqNo) {
    return dateText(date) + " #" + std::to_string(seqNo);
}

std::vector<data::SuitouLine> readLines() {
    std::vector<data::SuitouLine> out;
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 5;  // (date, sequence number), unique
    blk.KeyBuf.clear();
    for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) {
        data::SuitouLine line;
        data::ClearSuitouLine(line);
        data::SuitouRecToLine(blk.Rec, line);
        out.push_back(line);
    }
    return out;
}

std::vector<data::BunkatRec> readInstalments() {
    std::vector<data::BunkatRec> out;
    auto& blk = data::gBunkatBlk;
    blk.KeyNo = 6;  // (purchase date, purchase sequence number)
    blk.KeyBuf.clear();
    for (data::ReadGeBunkatu(); data::gBtrStat == 0; data::ReadNxtBunkatu())
        out.push_back(data::UnpackBunkat(blk.Rec));
    return out;
}

std::vector<accounts::SuiRevData> readRevoLinks() {
    std::vector<accounts::SuiRevData> out;
    accounts::SuiRevKey.clear();
    accounts::SuiRevKey.setStoredKeyNumber(1);
    for (accounts::ReadGeSuiRev(); data::gBtrStat == 0; accounts::ReadNxtSuiRev())
        out.push_back(accounts::SuiRevCur);
    return out;
}

std::vector<Key> readCompanions() {
    std::vector<Key> out;
    data::gSuiSubKey.clear();
    data::gSuiSubKey.setStoredKeyNumber(1);
    data::SuiSubRec rec{};
    for (data::ReadGeSuiSub(rec); data::gBtrStat == 0; data::ReadNxtSuiSub(rec))
        out.emplace_back(data::getI32(rec.data(), data::suisub_rec::kDate),
                         data::getI16(rec.data(), data::suisub_rec::kSeqNo));
    return out;
}

// The card's records against the line's payment kind.
void checkPurchase(const data::SuitouLine& line, const std::vector<data::BunkatRec>& inst,
                   int revoLinks, const accounts::SuiRevData* link, bool confirmed,
                   std::vector<std::string>& out) {
    const std::string at = lineText(line.date, line.seqNo);
    if (line.creditCode == 0 || IsCardBill(line)) {
        if (!inst.empty())
            out.push_back(at + ": a line without a card has " + std::to_string(inst.size()) +
                          " instalment record(s)");
        if (revoLinks != 0) out.push_back(at + ": a line without a card has a revolving link");
        return;
    }
    if (line.revoFlg == 1) {
        if (!inst.empty())
            out.push_back(at + ": a revolving purchase has " + std::to_string(inst.size()) +
                          " instalment record(s)");
        if (revoLinks != 1) {
            out.push_back(at + ": a revolving purchase has " + std::to_string(revoLinks) +
                          " revolving link(s)");
        } else if (link->Kingaku != line.amount || link->Kind != line.kind ||
                   link->Code1 != line.code1) {
            out.push_back(at + ": the revolving link says " + std::to_string(link->Kingaku) +
                          ", the line " + std::to_string(line.amount));
        }
        return;
    }
    if (revoLinks != 0)
        out.push_back(at + ": a card purchase paid in instalments has a revolving link");
    if (inst.empty()) {
        if (!confirmed) out.push_back(at + ": a card purchase has no instalment record");
        return;
    }
    int64_t sum = 0;
    for (std::size_t i = 0; i < inst.size(); ++i) {
        const data::BunkatRec& r = inst[i];
        sum += r.amount;
        if (r.card != line.creditCode || r.kind != line.kind || r.code1 != line.code1)
            out.push_back(at + ": instalment " + std::to_string(r.no) +
                          " names another card or category than its line");
        if (!confirmed &&
            (r.count != static_cast<int16_t>(inst.size()) || r.no != static_cast<int16_t>(i + 1)))
            out.push_back(at + ": instalment " + std::to_string(r.no) + " of " +
                          std::to_string(r.count) + " among " + std::to_string(inst.size()));
        if (r.dueDate <= line.date)
            out.push_back(at + ": instalment " + std::to_string(r.no) + " falls due " +
                          dateText(r.dueDate) + ", not after the purchase");
    }
    if (sum != line.amount && !confirmed)
        out.push_back(at + ": the instalments add up to " + std::to_string(sum) +
                      ", the line says " + std::to_string(line.amount));
}

// What the bank book would put on the bill's day, by its own computation.
void checkCardBills(const LedgerContents& c, std::vector<std::string>& out) {
    std::vector<data::CreditEntry> cards;
    int16_t count = 0;
    data::OpenHimokuOfLedger();  // the cards' payment categories are named from it
    data::OpenCredit();
    data::ReadCreditTbl(cards, count);
    std::swap(cards, data::gCreditTbl);
    for (const data::SuitouLine& bill : c.lines) {
        if (!IsCardBill(bill)) continue;
        const std::string at = lineText(bill.date, bill.seqNo);
        bool known = false;
        for (data::CreditEntry& card : data::gCreditTbl) {
            card.useFlg = card.code == bill.creditCode ? 1 : 0;
            known = known || card.code == bill.creditCode;
        }
        if (!known) {
            out.push_back(at + ": a card bill of card " + std::to_string(bill.creditCode) +
                          ", which is not on file");
            continue;
        }
        std::vector<data::SuitouLine> lines(2);
        lines[1] = bill;
        lines[1].amount = -1;  // what the computation leaves alone is no debit of the card
        int32_t n = 1;
        int16_t added = 0;
        data::SetHikiotosiLine(bill.date, bill.date, lines, n, added);
        if (lines[1].amount == -1) {
            out.push_back(at + ": a card bill on a day card " + std::to_string(bill.creditCode) +
                          " debits nothing");
        } else if (lines[1].amount != bill.amount) {
            out.push_back(at + ": the card bill says " + std::to_string(bill.amount) + ", " +
                          std::to_string(lines[1].amount) + " falls due");
        }
    }
    std::swap(cards, data::gCreditTbl);
}

// The aggregation's month totals, purchases counted on their purchase date,
// against the plain sum of the month's lines. A month with a salary slip is
// left out: a slip counts by its items, not by its net pay.
// An instalment a card statement added, with no line, counts in the month of
// its purchase date.
void checkMonthTotals(const LedgerContents& c, const Confirmed& confirmed,
                      std::vector<std::string>& out) {
    struct Month {
        int64_t in = 0;
        int64_t out = 0;
        bool slip = false;
    };
    std::map<std::pair<int, int>, Month> months;
    int16_t maxIn = 0;
    int16_t maxOut = 0;
    for (const data::SuitouLine& l : c.lines) {
        if (l.kind != 0 && l.kind != 1) continue;
        Month& m = months[{rt::Year(l.date), rt::Month(l.date)}];
        if (l.kyuyoFlg == 1) m.slip = true;
        (l.kind == 0 ? m.in : m.out) += l.amount;
        (l.kind == 0 ? maxIn : maxOut) = std::max(l.kind == 0 ? maxIn : maxOut, l.code1);
    }
    std::set<Key> lineKeys;
    for (const data::SuitouLine& l : c.lines) lineKeys.insert({l.date, l.seqNo});
    for (const data::BunkatRec& r : c.instalments) {
        if (lineKeys.count({r.useDate, r.useSeqNo}) != 0 ||
            confirmed.count({r.useDate, r.useSeqNo}) == 0 || (r.kind != 0 && r.kind != 1))
            continue;
        Month& m = months[{rt::Year(r.useDate), rt::Month(r.useDate)}];
        (r.kind == 0 ? m.in : m.out) += r.amount;
        (r.kind == 0 ? maxIn : maxOut) = std::max(r.kind == 0 ? maxIn : maxOut, r.code1);
    }
    auto listOf = [](int16_t kind, int16_t last) {
        std::vector<aggregation::HimokuItem> list(static_cast<std::size_t>(last) + 1);
        for (int16_t code = 1; code <= last; ++code) {
            list[static_cast<std::size_t>(code)].code1 = code;
            list[static_cast<std::size_t>(code)].kind = kind;
        }
        return list;
    };
    const auto outList = listOf(1, maxOut);
    const auto inList = listOf(0, maxIn);
    const aggregation::CategoryLists lists{outList, maxOut, inList, maxIn};
    for (const auto& [ym, m] : months) {
        if (m.slip) continue;
        const int32_t first = rt::DateSerial(ym.first, ym.second, 1);
        const int32_t last = rt::DateSerial(ym.first, ym.second + 1, 1) - 1;
        std::vector<int32_t> outSums;
        std::vector<int32_t> inSums;
        int32_t outTotal = 0;
        int32_t inTotal = 0;
        std::vector<aggregation::KyuyoMeisaiKey> slips;
        int16_t slipCount = 0;
        aggregation::SyukeiHimoku(first, last, lists, 1, outSums, inSums, outTotal, inTotal, slips,
                                  slipCount);
        const std::string at = std::to_string(ym.first) + "/" + std::to_string(ym.second);
        if (outTotal != m.out)
            out.push_back(at + ": the month's expenses total " + std::to_string(outTotal) +
                          ", its lines " + std::to_string(m.out));
        if (inTotal != m.in)
            out.push_back(at + ": the month's income totals " + std::to_string(inTotal) +
                          ", its lines " + std::to_string(m.in));
    }
}

// The bank book's side: a deposit or withdrawal moves cash as well, every
// account line names an account on file, and the two halves of a transfer
// the user entered (tied by their pair number within the month) agree in
// date and amount. Automatic transfers pair through their entries instead.
void checkAccountLines(const LedgerContents& c, std::vector<std::string>& out) {
    const auto onAccount = [](const data::SuitouLine& l) {
        return l.kouzaFlg == 1 && !IsCardBill(l);
    };
    std::set<int16_t> accounts;
    if (std::any_of(c.lines.begin(), c.lines.end(), onAccount)) {
        data::OpenKouza();
        for (data::ReadFstKouza(); data::gBtrStat == 0; data::ReadNxtKouza())
            accounts.insert(data::gKouzaBlk.Rec.code);
        data::gBtrStat = 0;
    }
    using Half = std::tuple<int, int16_t, int16_t>;  // (month, pair number, code1)
    std::map<Half, std::vector<const data::SuitouLine*>> halves;
    for (const data::SuitouLine& l : c.lines) {
        const std::string at = lineText(l.date, l.seqNo);
        const bool movesCash = l.kind == 2 && l.code1 >= 1 && l.code1 <= 4;
        if (movesCash && (l.cashFlg != 1 || l.kouzaFlg != 1))
            out.push_back(at + ": a deposit or withdrawal is not in both books");
        if (onAccount(l) && accounts.count(l.kouzaCode) == 0)
            out.push_back(at + ": an account line of account " + std::to_string(l.kouzaCode) +
                          ", which is not on file");
        const bool transfer = l.kind == 2 && (l.code1 == 5 || l.code1 == 6);
        if (transfer && l.jidouFlg == 0 && l.kyuyoFlg == 0)
            halves[{rt::Year(l.date) * 12 + rt::Month(l.date), l.sourceCode, l.code1}].push_back(
                &l);
    }
    for (const auto& [key, list] : halves) {
        const auto& [month, pair, code1] = key;
        const data::SuitouLine& l = *list.front();
        const std::string at = lineText(l.date, l.seqNo);
        if (list.size() > 1) {
            out.push_back(at + ": " + std::to_string(list.size()) +
                          " transfer halves of one side share pair number " + std::to_string(pair));
            continue;
        }
        if (code1 != 5) {
            if (halves.count({month, pair, 5}) == 0)
                out.push_back(at + ": a transfer's incoming half has no outgoing half");
            continue;
        }
        const auto other = halves.find({month, pair, 6});
        if (other == halves.end() || other->second.size() != 1) {
            if (other == halves.end())
                out.push_back(at + ": a transfer's outgoing half has no incoming half");
            continue;
        }
        const data::SuitouLine& in = *other->second.front();
        if (in.date != l.date || in.amount != l.amount)
            out.push_back(at + ": a transfer of " + std::to_string(l.amount) + " arrives as " +
                          std::to_string(in.amount) + " on " + dateText(in.date));
    }
}

// An automatic transfer is two entries, one per half, each naming the other
// as its pair: a half posted on a day has its other half's line beside it,
// of the same amount. A half whose entry is gone stands on nothing.
void checkAutomaticTransfers(const LedgerContents& c, std::vector<std::string>& out) {
    const auto automaticHalf = [](const data::SuitouLine& l) {
        return l.jidouFlg == 1 && l.sourceCode != 0 && l.kind == 2 &&
               (l.code1 == 5 || l.code1 == 6);
    };
    if (std::none_of(c.lines.begin(), c.lines.end(), automaticHalf)) return;
    const bool wasOpen = data::gFileState[data::kFileJidou] == data::kStateOpen;
    data::OpenJidou();
    std::map<int16_t, int16_t> pairOf;  // entry code -> its other half's code
    data::gJidouBlk.KeyNo = 0;
    for (data::ReadFstJidou(); data::gBtrStat == 0; data::ReadNxtJidou())
        pairOf[data::gJidouBlk.Rec.code] = data::gJidouBlk.Rec.pairCode;
    data::gBtrStat = 0;
    if (!wasOpen) data::CloseJidou();
    for (const data::SuitouLine& l : c.lines) {
        if (!automaticHalf(l)) continue;
        const std::string at = lineText(l.date, l.seqNo);
        const auto entry = pairOf.find(l.sourceCode);
        if (entry == pairOf.end()) {
            out.push_back(at + ": a half of automatic transfer " + std::to_string(l.sourceCode) +
                          ", which is not on file");
            continue;
        }
        const bool paired = std::any_of(c.lines.begin(), c.lines.end(), [&](const auto& o) {
            return automaticHalf(o) && o.sourceCode == entry->second && o.date == l.date &&
                   o.code1 != l.code1 && o.amount == l.amount;
        });
        if (!paired)
            out.push_back(at + ": a half of automatic transfer " + std::to_string(l.sourceCode) +
                          " of " + std::to_string(l.amount) + " has no other half of entry " +
                          std::to_string(entry->second) + " beside it");
    }
}

// Whether the earner's slip of the pay kind for the calendar month has items
// on file.
bool slipStored(int16_t payKind, int16_t earner, int16_t month) {
    postings::KyuyoKingakuRec key;
    key.payKind = payKind;
    key.nameCode = earner;
    key.month = month;
    postings::SetKyuyoKingakuKey(postings::kKyuyoKinMonthKey, key);
    data::KyuyoBuf buf{};
    for (data::ReadEqKyuyoKingaku(buf); data::gBtrStat == 0; data::ReadNxtKyuyoKingaku(buf)) {
        const postings::KyuyoKingakuRec r = postings::UnpackKyuyoKingaku(buf);
        if (r.payKind != payKind || r.nameCode != earner || r.month != month) break;
        if (r.itemNo >= 1) return true;
    }
    return false;
}

// A salary posting stands on a stored slip of its earner and month.
void checkSalaryPostings(const LedgerContents& c, std::vector<std::string>& out) {
    if (std::none_of(c.lines.begin(), c.lines.end(),
                     [](const data::SuitouLine& l) { return l.kyuyoFlg == 1; }))
        return;
    data::OpenKyuyoKingaku();
    for (const data::SuitouLine& l : c.lines) {
        if (l.kyuyoFlg != 1) continue;
        const auto month = static_cast<int16_t>(rt::Month(l.date));
        if (!slipStored(0, l.sourceCode, month) && !slipStored(1, l.sourceCode, month))
            out.push_back(lineText(l.date, l.seqNo) + ": a salary posting of earner " +
                          std::to_string(l.sourceCode) + " has no stored slip for its month");
    }
    data::gBtrStat = 0;
}

}  // namespace

bool IsCardBill(const data::SuitouLine& line) {
    return line.kind == 2 && line.code1 == kCardPayment;
}

LedgerContents ReadLedgerContents() {
    data::OpenSuitou();
    data::OpenBunkatu();
    data::OpenSuiSub();
    accounts::OpenSuiRev();
    LedgerContents c;
    c.lines = readLines();
    c.instalments = readInstalments();
    c.revoLinks = readRevoLinks();
    c.companions = readCompanions();
    data::gBtrStat = 0;
    return c;
}

std::vector<std::string> CheckLedger(const LedgerContents& c) {
    return CheckLedger(c, Confirmed{});
}

std::vector<std::string> CheckLedger(const LedgerContents& c, const Confirmed& confirmed) {
    std::vector<std::string> out;
    std::map<Key, const data::SuitouLine*> lines;
    for (const data::SuitouLine& l : c.lines) lines[{l.date, l.seqNo}] = &l;
    std::map<Key, std::vector<data::BunkatRec>> inst;
    for (const data::BunkatRec& r : c.instalments) {
        if (lines.count({r.useDate, r.useSeqNo}) == 0) {
            if (confirmed.count({r.useDate, r.useSeqNo}) != 0) continue;  // added on a statement
            out.push_back(lineText(r.useDate, r.useSeqNo) + ": instalment " + std::to_string(r.no) +
                          " of card " + std::to_string(r.card) + " hangs on no line");
            continue;
        }
        inst[{r.useDate, r.useSeqNo}].push_back(r);
    }
    for (auto& [key, list] : inst)
        std::sort(list.begin(), list.end(),
                  [](const data::BunkatRec& a, const data::BunkatRec& b) { return a.no < b.no; });
    std::map<Key, std::vector<const accounts::SuiRevData*>> revo;
    for (const accounts::SuiRevData& r : c.revoLinks) {
        const auto it = lines.find({r.Date, r.Seq});
        if (it == lines.end() || it->second->creditCode != r.Card) {
            out.push_back(lineText(r.Date, r.Seq) + ": a revolving link of card " +
                          std::to_string(r.Card) + " hangs on no line of that card");
            continue;
        }
        revo[{r.Date, r.Seq}].push_back(&r);
    }
    for (const Key& k : c.companions)
        if (lines.count(k) == 0)
            out.push_back(lineText(k.first, k.second) + ": a companion record hangs on no line");
    static const std::vector<data::BunkatRec> kNone;
    for (const data::SuitouLine& l : c.lines) {
        const auto i = inst.find({l.date, l.seqNo});
        const auto r = revo.find({l.date, l.seqNo});
        const int links = r == revo.end() ? 0 : static_cast<int>(r->second.size());
        checkPurchase(l, i == inst.end() ? kNone : i->second, links,
                      links > 0 ? r->second.front() : nullptr,
                      confirmed.count({l.date, l.seqNo}) != 0, out);
    }
    checkCardBills(c, out);
    checkMonthTotals(c, confirmed, out);
    checkAccountLines(c, out);
    checkAutomaticTransfers(c, out);
    checkSalaryPostings(c, out);
    return out;
}

std::vector<std::string> CheckLedger() {
    return CheckLedger(ReadLedgerContents());
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string s;
    for (const std::string& p : problems) s += p + "\n";
    return s;
}

}  // namespace testsupport
