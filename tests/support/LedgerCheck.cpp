#include "tests/support/LedgerCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

#include "accounts/basRevoFile.h"
#include "aggregation/basSyukei.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basHimokuFile.h"
#include "data/basHoliday.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Date.h"
#include "platform/ini/Ini.h"
#include "platform/records/RecordManager.h"
#include "postings/KyuyoKingakuRec.h"

namespace testsupport {

namespace {

constexpr int16_t kCardPayment = 7;   // code1 of クレジット支払 among account movements
constexpr int64_t kCap = 2147483647;  // where every sum of the aggregation stops

using Key = std::pair<int32_t, int16_t>;
using Record = std::vector<uint8_t>;

std::string dateText(int32_t date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", rt::Year(date), rt::Month(date),
                  rt::Day(date));
    return buf;
}

std::string lineText(int32_t date, int16_t seqNo) {
    return dateText(date) + " #" + std::to_string(seqNo);
}

// ---- Reading a folder's files on blocks of the checker's own -----------------

bool sameFolder(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(fs::path(a), fs::path(b), ec);
}

// Every record of the file in the order of keyNo; empty when the folder has
// no such file. A file that is there and cannot be read is a finding.
std::vector<Record> readFile(const std::string& folder, const std::string& name, int16_t keyNo,
                             std::vector<std::string>* problems = nullptr,
                             bool* present = nullptr) {
    std::vector<Record> out;
    btr::PosBlock pos;
    btr::KeyBuf key;
    key.clear();
    const std::string path = folder + name;
    key.set(path.data(), std::min(path.size(), btr::KeyBuf::kKeyBytes - 1));
    uint8_t owner[6] = {'w', 'i', 'r', 'k', 0, 0};
    uint32_t len = sizeof owner;
    int16_t st = btr::BTRV(btr::kOpOpen, pos, owner, len, key, 0, 0);
    if (st == btr::kFileNotFound || st == btr::kFolderNotFound) return out;
    if (st != btr::kOk) {
        if (problems != nullptr)
            problems->push_back(name + ": cannot be opened, status " + std::to_string(st));
        return out;
    }
    if (present != nullptr) *present = true;
    std::array<uint8_t, 2048> buf{};
    key.clear();
    len = buf.size();
    for (st = btr::BTRV(btr::kOpGetFirst, pos, buf.data(), len, key, 0, keyNo); st == btr::kOk;
         st = btr::BTRV(btr::kOpGetNext, pos, buf.data(), len, key, 0, keyNo)) {
        out.emplace_back(buf.begin(), buf.begin() + len);
        len = buf.size();
    }
    if (st != btr::kEndOfFile && problems != nullptr)
        problems->push_back(name + ": read by key " + std::to_string(keyNo) + " ends with status " +
                            std::to_string(st));
    len = 0;
    btr::BTRV(btr::kOpClose, pos, nullptr, len, key, 0, 0);
    return out;
}

int16_t i16(const Record& r, int off) {
    return off + 2 <= static_cast<int>(r.size()) ? data::getI16(r.data(), off) : int16_t{0};
}
int32_t i32(const Record& r, int off) {
    return off + 4 <= static_cast<int>(r.size()) ? data::getI32(r.data(), off) : 0;
}
int16_t u8(const Record& r, int off) {
    return off < static_cast<int>(r.size()) ? r[static_cast<size_t>(off)] : int16_t{0};
}

data::SuitouLine lineOf(const Record& r) {
    namespace s = data::suitou_rec;
    data::SuitouLine l;
    l.kind = u8(r, s::kKind);
    l.code3 = i16(r, s::kCode3);
    l.code2 = i16(r, s::kCode2);
    l.code1 = i16(r, s::kCode1);
    l.date = i32(r, s::kDate);
    l.creditCode = i16(r, s::kCreditCode);
    l.kouzaCode = i16(r, s::kKouzaCode);
    l.seqNo = i16(r, s::kSeqNo);
    l.sourceCode = i16(r, s::kSourceCode);
    l.quantity = i32(r, s::kQuantity);
    l.amount = i32(r, s::kAmount);
    l.cashFlg = u8(r, s::kCashFlg);
    l.kouzaFlg = u8(r, s::kKouzaFlg);
    l.jidouFlg = u8(r, s::kJidouFlg);
    l.kyuyoFlg = u8(r, s::kKyuyoFlg);
    l.revoFlg = u8(r, s::kRevoFlg);
    // The texts are the user's words, not figures a rule checks: the
    // program's own code page conversion gives them as a window shows them.
    if (r.size() >= static_cast<size_t>(s::kLength)) {
        data::SuitouRec rec{};
        std::copy_n(r.begin(), rec.size(), rec.begin());
        data::SuitouLine texts;
        data::SuitouRecToLine(rec, texts);
        l.unit = std::move(texts.unit);
        l.bikou = std::move(texts.bikou);
    }
    return l;
}

data::BunkatRec instalmentOf(const Record& r) {
    namespace b = data::bunkat_rec;
    data::BunkatRec x;
    x.kind = u8(r, b::kKind);
    x.code3 = i16(r, b::kCode3);
    x.code2 = i16(r, b::kCode2);
    x.code1 = i16(r, b::kCode1);
    x.card = i16(r, b::kCard);
    x.useDate = i32(r, b::kUseDate);
    x.useSeqNo = i16(r, b::kUseSeqNo);
    x.dueDate = i32(r, b::kDueDate);
    x.amount = i32(r, b::kAmount);
    x.no = i16(r, b::kNo);
    x.count = i16(r, b::kCount);
    return x;
}

int32_t fiscalEnd(int32_t start) {
    return rt::DateSerial(rt::Year(start) + 1, rt::Month(start), rt::Day(start)) - 1;
}

// ---- Calendar rules the checker keeps itself --------------------------------

int dayLimit(int year, int month, int day) {
    const int32_t first = rt::DateSerial(year, month, 1);
    const int last = rt::Day(rt::DateSerial(rt::Year(first), rt::Month(first) + 1, 1) - 1);
    return std::min(day, last);
}

// The bank's business day on or after (direction 0) or before (1) a date;
// the holidays are the program's calendar.
int32_t businessDay(int32_t date, int16_t direction = 0) {
    return data::FncHolidayShift(static_cast<int16_t>(rt::Year(date)),
                                 static_cast<int16_t>(rt::Month(date)),
                                 static_cast<int16_t>(rt::Day(date)), direction);
}

// The card's payment day in the month of date or the month before, moved to
// its business day, that is date; 0 when date debits no instalment.
int32_t nominalPayDateOf(int32_t date, int16_t payDay) {
    for (int back = 0; back <= 1; ++back) {
        const int32_t first = rt::DateSerial(rt::Year(date), rt::Month(date) - back, 1);
        const int y = rt::Year(first);
        const int m = rt::Month(first);
        const int32_t nominal = rt::DateSerial(y, m, dayLimit(y, m, payDay));
        if (businessDay(nominal) == date) return nominal;
    }
    return 0;
}

bool isPayDay(int32_t date, int16_t payDay) {
    return rt::Day(date) == dayLimit(rt::Year(date), rt::Month(date), payDay);
}

// ---- Rules ----------------------------------------------------------------------

struct Ctx {
    const LedgerContents& c;
    std::vector<std::string>& out;
    std::set<std::tuple<int16_t, int16_t, int16_t, int16_t>> categories;
    std::map<Key, const data::SuitouLine*> lines;
    void say(const std::string& s) { out.push_back(s); }
    bool categoryOnFile(int16_t kind, int16_t c1, int16_t c2, int16_t c3) const {
        return categories.count({kind, c1, c2, c3}) != 0;
    }
};

// Every line once on file, under every key; in a book; of a kind, category
// and card on file; on an account on file when it is on an account.
//
// A line the user typed (no card, no posting behind it) has nothing else on
// file to answer to: its amount changed, or the line stored a second time
// under another number, is a ledger the user could have typed, and leaves no
// trace any rule here can read. Only a test's own account of what was typed
// names those (the random tests keep one).
void checkLinesThemselves(Ctx& x) {
    const LedgerContents& c = x.c;
    std::map<Key, int> seen;
    for (const data::SuitouLine& l : c.lines) ++seen[{l.date, l.seqNo}];
    std::map<Key, int> seen0;
    for (const data::SuitouLine& l : c.linesByKey0) ++seen0[{l.date, l.seqNo}];
    for (const auto& [k, n] : seen)
        if (n != 1 || seen0[k] != 1)
            x.say(lineText(k.first, k.second) + ": on file " + std::to_string(n) +
                  " time(s) by (date, sequence) and " + std::to_string(seen0[k]) + " by date");
    for (const auto& [k, n] : seen0)
        if (seen.count(k) == 0) x.say(lineText(k.first, k.second) + ": on file by date only");
    for (const data::SuitouLine& l : c.lines) {
        const std::string at = lineText(l.date, l.seqNo);
        if (l.cashFlg != 1 && l.kouzaFlg != 1) x.say(at + ": a line in neither book");
        if (l.kind < 0 || l.kind > 2) {
            x.say(at + ": a line of kind " + std::to_string(l.kind));
        } else if (!x.categoryOnFile(l.kind, l.code1, l.code2, l.code3)) {
            x.say(at + ": a line of category " + std::to_string(l.kind) + "/" +
                  std::to_string(l.code1) + "/" + std::to_string(l.code2) + "/" +
                  std::to_string(l.code3) + ", which is not on file");
        }
        if (l.creditCode != 0 && c.cards.count(l.creditCode) == 0)
            x.say(at + ": a line of card " + std::to_string(l.creditCode) +
                  ", which is not on file");
        if (l.kouzaFlg == 1 && c.accounts.count(l.kouzaCode) == 0)
            x.say(at + ": an account line of account " + std::to_string(l.kouzaCode) +
                  ", which is not on file");
        if (l.date < c.startDate || l.date > c.endDate)
            if (c.startDate != 0 && l.jidouFlg == 0 && !IsCardBill(l))
                x.say(at + ": a line outside its fiscal year " + dateText(c.startDate) + " - " +
                      dateText(c.endDate));
        const bool movesCash = l.kind == 2 && l.code1 >= 1 && l.code1 <= 4;
        if (movesCash && l.kyuyoFlg == 0 && (l.cashFlg != 1 || l.kouzaFlg != 1))
            x.say(at + ": a deposit or withdrawal is not in both books");
    }
}

// An instalment a statement added: no line, count 0, an expense category on
// file, a card on file, due on a payment day of that card.
void checkAddedInstalment(Ctx& x, const data::BunkatRec& r) {
    const std::string at = lineText(r.useDate, r.useSeqNo) + ": instalment " +
                           std::to_string(r.no) + " of card " + std::to_string(r.card);
    if (r.count != 0) {
        x.say(at + " hangs on no line");
        return;
    }
    const auto card = x.c.cards.find(r.card);
    if (card == x.c.cards.end()) {
        x.say(at + ", added on a statement, names a card not on file");
        return;
    }
    if (r.kind != 1 || !x.categoryOnFile(1, r.code1, r.code2, r.code3))
        x.say(at + ", added on a statement, is of no expense category on file");
    if (!isPayDay(r.dueDate, card->second.payDay))
        x.say(at + ", added on a statement, falls due on " + dateText(r.dueDate) +
              ", no payment day of its card");
}

// The card's records against the line's payment kind.
void checkPurchase(Ctx& x, const data::SuitouLine& line, const std::vector<data::BunkatRec>& inst,
                   const std::vector<const accounts::SuiRevData*>& links) {
    const std::string at = lineText(line.date, line.seqNo);
    if (line.creditCode == 0 || IsCardBill(line)) {
        if (!inst.empty())
            x.say(at + ": a line without a card purchase has " + std::to_string(inst.size()) +
                  " instalment record(s)");
        if (!links.empty()) x.say(at + ": a line without a card purchase has a revolving link");
        return;
    }
    if (line.revoFlg == 1) {
        if (!inst.empty())
            x.say(at + ": a revolving purchase has " + std::to_string(inst.size()) +
                  " instalment record(s)");
        if (links.size() != 1) {
            x.say(at + ": a revolving purchase has " + std::to_string(links.size()) +
                  " revolving link(s)");
        } else if (links[0]->Kingaku != line.amount || links[0]->Kind != line.kind ||
                   links[0]->Code1 != line.code1) {
            x.say(at + ": the revolving link says " + std::to_string(links[0]->Kingaku) +
                  ", the line " + std::to_string(line.amount));
        }
        return;
    }
    if (!links.empty()) x.say(at + ": a card purchase paid in instalments has a revolving link");
    if (inst.empty()) return;  // a statement may have taken them all
    const int16_t count = inst.front().count;
    bool corrected = false;
    std::set<int16_t> numbers;
    for (const data::BunkatRec& r : inst) {
        const std::string ai = at + ": instalment " + std::to_string(r.no);
        if (r.card != line.creditCode) x.say(ai + " names card " + std::to_string(r.card));
        if (r.count != count || r.count < 1 || r.no < 1 || r.no > r.count ||
            !numbers.insert(r.no).second)
            x.say(ai + " of " + std::to_string(r.count) + " among " + std::to_string(inst.size()));
        if (r.dueDate <= line.date)
            x.say(ai + " falls due " + dateText(r.dueDate) + ", not after the purchase");
        const bool ownCategory = r.kind == line.kind && r.code1 == line.code1 &&
                                 r.code2 == line.code2 && r.code3 == line.code3;
        if (!ownCategory) {
            // Only a statement gives an instalment a category of its own, and
            // it offers expense categories alone.
            if (r.kind != 1 || !x.categoryOnFile(1, r.code1, r.code2, r.code3))
                x.say(ai + " names another card or category than its line");
            corrected = true;
        }
    }
    // What may part a purchase from its instalments. The plan window and
    // the cash book keep them adding up to the line: a plan is shares of
    // the amount (cut to the yen, the first taking the remainder) or the
    // amounts the user typed, whose sum becomes the line's amount; a changed
    // amount, date or card carries the plan over as shares of the new amount
    // in as many instalments. Only a card statement parts them: on the bill
    // of any month of the year it corrects the amount or the category of an
    // instalment falling due that month, or takes it away, and no byte of
    // either record says so. So a purchase with an instalment due within the
    // year may stand beside any instalments: a line whose amount grew
    // tenfold with its instalments left reads, from the files, as a
    // statement that cut that instalment to a tenth, and is no finding.
    // A statement shows only what falls due within the year, so a purchase
    // none of whose instalments left does is as its plan left it: in its
    // line's category, and all there but those a statement could have taken
    // (an instalment falls due a month after the one before, so a missing
    // one's month is known); all there, they add up to the line.
    const bool beyondStatements =
        x.c.endDate != 0 && std::all_of(inst.begin(), inst.end(), [&](const data::BunkatRec& r) {
            return r.dueDate > x.c.endDate;
        });
    if (!beyondStatements) return;
    int64_t sum = 0;
    for (const data::BunkatRec& r : inst) sum += r.amount;
    const data::BunkatRec& first = *std::min_element(
        inst.begin(), inst.end(),
        [](const data::BunkatRec& a, const data::BunkatRec& b) { return a.no < b.no; });
    bool lostBeyond = false;
    for (int16_t k = 1; k <= count; ++k) {
        if (numbers.count(k) != 0) continue;
        const int32_t month =
            rt::DateSerial(rt::Year(first.dueDate), rt::Month(first.dueDate) + (k - first.no), 1);
        lostBeyond = lostBeyond || month > x.c.endDate;
    }
    if (corrected || lostBeyond)
        x.say(at +
              ": instalments due after the year, which no statement shows, differ from "
              "their plan");
    else if (static_cast<int>(inst.size()) == count && sum != line.amount)
        x.say(at + ": the instalments add up to " + std::to_string(sum) + ", the line says " +
              std::to_string(line.amount));
}

void checkCardRecords(Ctx& x) {
    const LedgerContents& c = x.c;
    std::map<Key, std::vector<data::BunkatRec>> inst;
    for (const data::BunkatRec& r : c.instalments) {
        if (c.startDate != 0 && r.useDate < c.startDate) continue;  // carried from the year before
        if (x.lines.count({r.useDate, r.useSeqNo}) == 0) {
            checkAddedInstalment(x, r);
            continue;
        }
        if (r.count == 0) {
            x.say(lineText(r.useDate, r.useSeqNo) + ": instalment " + std::to_string(r.no) +
                  " added on a statement stands under a line's key");
            continue;
        }
        inst[{r.useDate, r.useSeqNo}].push_back(r);
    }
    std::map<Key, std::vector<const accounts::SuiRevData*>> revo;
    for (const accounts::SuiRevData& r : c.revoLinks) {
        if (r.Seq == -1) continue;  // a balance carried from the year before
        const auto it = x.lines.find({r.Date, r.Seq});
        if (it == x.lines.end() || it->second->creditCode != r.Card) {
            x.say(lineText(r.Date, r.Seq) + ": a revolving link of card " + std::to_string(r.Card) +
                  " hangs on no line of that card");
            continue;
        }
        revo[{r.Date, r.Seq}].push_back(&r);
    }
    for (const Key& k : c.companions)
        if (x.lines.count(k) == 0)
            x.say(lineText(k.first, k.second) + ": a companion record hangs on no line");
    static const std::vector<data::BunkatRec> kNone;
    static const std::vector<const accounts::SuiRevData*> kNoLinks;
    for (const data::SuitouLine& l : c.lines) {
        const auto i = inst.find({l.date, l.seqNo});
        const auto r = revo.find({l.date, l.seqNo});
        checkPurchase(x, l, i == inst.end() ? kNone : i->second,
                      r == revo.end() ? kNoLinks : r->second);
    }
}

// Every revolving link stands on its card's schedule: the schedule runs
// until the balance of the uses (the links, and the balance carried from the
// year before) is paid off, so its payments add up to them. A statement may
// take a month's payment off and a schedule the credit limit refused is not
// there, so the payments may fall short; they never charge for more than
// the uses, as a schedule left standing after its purchase went would.
void checkRevolvingSchedules(Ctx& x) {
    std::map<int16_t, int64_t> uses, paid;
    for (const accounts::SuiRevData& r : x.c.revoLinks) uses[r.Card] += r.Kingaku;
    for (const accounts::RevoLine& p : x.c.revoPayments)
        if (p.Kind == 0) paid[p.Code] += p.Kingaku;
    for (const auto& [card, sum] : paid)
        if (sum > uses[card])
            x.say("card " + std::to_string(card) + ": the revolving schedule pays " +
                  std::to_string(sum) + ", its uses come to " + std::to_string(uses[card]));
}

// A stored bill against what falls due on its day by the checker's own
// reckoning: the instalments of the card due on the payment day that the
// bill's business day stands for, and the revolving payments whose business
// day it is. A sum past the 32-bit range is no bill the program can store.
void checkCardBills(Ctx& x) {
    const LedgerContents& c = x.c;
    std::set<Key> billDays;  // (date, card)
    for (const data::SuitouLine& bill : c.lines) {
        if (!IsCardBill(bill)) continue;
        const std::string at = lineText(bill.date, bill.seqNo);
        if (!billDays.insert({bill.date, bill.creditCode}).second)
            x.say(at + ": a second bill of card " + std::to_string(bill.creditCode) + " that day");
        const auto card = c.cards.find(bill.creditCode);
        if (card == c.cards.end()) {
            x.say(at + ": a card bill of card " + std::to_string(bill.creditCode) +
                  ", which is not on file");
            continue;
        }
        if (bill.kouzaCode != card->second.kouza || bill.kouzaFlg != 1)
            x.say(at + ": a bill of card " + std::to_string(card->first) + " on account " +
                  std::to_string(bill.kouzaCode) + ", the card debits account " +
                  std::to_string(card->second.kouza));
        int64_t due = 0;
        bool debits = false;
        if (const int32_t nominal = nominalPayDateOf(bill.date, card->second.payDay);
            nominal != 0) {
            debits = true;
            for (const data::BunkatRec& r : c.instalments)
                if (r.card == card->first && r.dueDate == nominal) due += r.amount;
        }
        if (card->second.revoFlg == 1)
            for (const accounts::RevoLine& p : c.revoPayments)
                if (p.Code == card->first && businessDay(p.PayDate) == bill.date) {
                    debits = true;
                    due += p.Kingaku;
                }
        if (due > kCap || due < -kCap - 1) continue;
        if (!debits || due == 0) {
            x.say(at + ": a card bill on a day card " + std::to_string(card->first) +
                  " debits nothing");
        } else if (due != bill.amount) {
            x.say(at + ": the card bill says " + std::to_string(bill.amount) + ", " +
                  std::to_string(due) + " falls due");
        }
    }
}

// A transfer the user entered is two halves on two different accounts, tied
// by their pair number within the month, of one date and amount.
void checkTransfers(Ctx& x) {
    using Half = std::tuple<int, int16_t, int16_t>;  // (month, pair number, code1)
    std::map<Half, std::vector<const data::SuitouLine*>> halves;
    for (const data::SuitouLine& l : x.c.lines) {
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
            x.say(at + ": " + std::to_string(list.size()) +
                  " transfer halves of one side share pair number " + std::to_string(pair));
            continue;
        }
        if (code1 != 5) {
            if (halves.count({month, pair, 5}) == 0)
                x.say(at + ": a transfer's incoming half has no outgoing half");
            continue;
        }
        const auto other = halves.find({month, pair, 6});
        if (other == halves.end()) {
            x.say(at + ": a transfer's outgoing half has no incoming half");
            continue;
        }
        if (other->second.size() != 1) continue;
        const data::SuitouLine& in = *other->second.front();
        if (in.date != l.date || in.amount != l.amount)
            x.say(at + ": a transfer of " + std::to_string(l.amount) + " arrives as " +
                  std::to_string(in.amount) + " on " + dateText(in.date));
        if (in.kouzaCode == l.kouzaCode)
            x.say(at + ": a transfer leaves and enters account " + std::to_string(l.kouzaCode));
    }
}

// The dates an automatic entry posts on in the year that starts on start,
// each with the flags of its line.
struct Posting {
    int32_t date;
    int16_t cash;
    int16_t account;
};
std::vector<Posting> postingsOf(const data::JidouRec& e, int32_t start) {
    std::vector<Posting> out;
    if (e.b39 < 1 || e.b40 < 1 || e.b40 > 12) return out;
    const int32_t end = fiscalEnd(start);
    int y = rt::Year(start);
    int m = e.b40;
    int32_t date = rt::DateSerial(y, m, dayLimit(y, m, e.b39));
    if (date < start) {
        if (rt::Month(start) == m) {
            ++m;
        } else {
            ++y;
        }
        if (m > 12) {
            m = 1;
            ++y;
        }
        date = rt::DateSerial(y, m, dayLimit(y, m, e.b39));
    }
    while (date <= end) {
        const bool transfer = e.b0 == 2 && (e.w5 == 5 || e.w5 == 6);
        Posting p{date, 1, 0};
        if (e.b0 == 2) {
            p = {businessDay(date), static_cast<int16_t>(transfer ? 0 : 1), 1};
        } else if (e.w7 != 0) {
            p = {businessDay(date, e.b0 == 0 ? 1 : 0), 0, 1};
        }
        out.push_back(p);
        if (++m > 12) {
            m = 1;
            ++y;
        }
        date = rt::DateSerial(y, m, dayLimit(y, m, e.b39));
    }
    return out;
}

// Every automatic line against its entry: category, account, amount, flags
// and a date the entry posts on, once a date; an automatic transfer's half
// has its other half beside it. In a year the user does not work in, the
// lines may be of the entry as it stood when that year was posted: they
// still come from one posting, one line a day, in the books their kind and
// account call for.
void checkAutomaticPostings(Ctx& x) {
    const LedgerContents& c = x.c;
    std::map<int16_t, const data::JidouRec*> entries;
    for (const data::JidouRec& e : c.entries) entries[e.code] = &e;
    std::map<int16_t, std::vector<Posting>> expected;
    std::map<int16_t, const data::SuitouLine*> firstOf;
    std::set<std::pair<int16_t, int32_t>> posted;
    for (const data::SuitouLine& l : c.lines) {
        if (l.jidouFlg != 1) continue;
        const std::string at = lineText(l.date, l.seqNo);
        const auto it = entries.find(l.sourceCode);
        // An entry deleted while another year was open leaves this year's
        // lines; in the year the user works in, its lines go with it.
        if (it == entries.end() && c.workingYear) {
            x.say(at + ": a line of automatic entry " + std::to_string(l.sourceCode) +
                  ", which is not on file");
            continue;
        }
        if (!posted.insert({l.sourceCode, l.date}).second)
            x.say(at + ": automatic entry " + std::to_string(l.sourceCode) +
                  " posted twice that day");
        // The cash book lets the user pay a posted purchase by card; a slip's
        // mark never goes with an entry's.
        if (l.kyuyoFlg != 0)
            x.say(at + ": a line of automatic entry " + std::to_string(l.sourceCode) +
                  " carries a slip's mark");
        if (!c.workingYear) {
            const data::SuitouLine*& first = firstOf[l.sourceCode];
            if (first == nullptr) first = &l;
            if (l.kind != first->kind || l.code1 != first->code1 || l.code2 != first->code2 ||
                l.code3 != first->code3 || l.kouzaCode != first->kouzaCode)
                x.say(at + ": a line of automatic entry " + std::to_string(l.sourceCode) +
                      " unlike its others of the year");
            const bool transfer = l.kind == 2 && (l.code1 == 5 || l.code1 == 6);
            const int16_t cash = l.kind == 2 ? (transfer ? 0 : 1) : l.kouzaCode == 0 ? 1 : 0;
            const int16_t account = l.kind == 2 || l.kouzaCode != 0 ? 1 : 0;
            if (l.cashFlg != cash || l.kouzaFlg != account)
                x.say(at + ": a line of automatic entry " + std::to_string(l.sourceCode) +
                      " in the wrong book");
            continue;
        }
        const data::JidouRec& e = *it->second;
        // The books edit an entry's line like any line the user typed: a
        // retyped amount (what the month really cost) is saved with the
        // line's mark and entry code, and the entry is never read again for
        // it. So a line of another amount than its entry's is what a retype
        // leaves, and the amount is not held to the entry. The rest is the
        // entry's.
        if (l.kind != e.b0 || l.code1 != e.w5 || l.code2 != e.w3 || l.code3 != e.w1 ||
            l.kouzaCode != e.w7)
            x.say(at + ": a line of automatic entry " + std::to_string(e.code) + " says " +
                  std::to_string(l.kind) + "/" + std::to_string(l.code1) + " account " +
                  std::to_string(l.kouzaCode) + ", the entry " + std::to_string(e.b0) + "/" +
                  std::to_string(e.w5) + " account " + std::to_string(e.w7));
        if (c.startDate == 0) continue;
        auto& dates = expected[e.code];
        if (dates.empty()) dates = postingsOf(e, c.startDate);
        const auto p = std::find_if(dates.begin(), dates.end(),
                                    [&](const Posting& d) { return d.date == l.date; });
        if (p == dates.end()) {
            x.say(at + ": a line of automatic entry " + std::to_string(e.code) +
                  " on a day the entry does not post on");
        } else if (p->cash != l.cashFlg || p->account != l.kouzaFlg) {
            x.say(at + ": a line of automatic entry " + std::to_string(e.code) +
                  " in the wrong book");
        }
        if (e.pairCode != 0 && e.b0 == 2 && (e.w5 == 5 || e.w5 == 6)) {
            const bool paired = std::any_of(c.lines.begin(), c.lines.end(), [&](const auto& o) {
                return o.jidouFlg == 1 && o.sourceCode == e.pairCode && o.date == l.date &&
                       o.code1 != l.code1 && o.amount == l.amount;
            });
            if (!paired)
                x.say(at + ": a half of automatic transfer " + std::to_string(e.code) + " of " +
                      std::to_string(l.amount) + " has no other half of entry " +
                      std::to_string(e.pairCode) + " beside it");
        }
    }
}

// Whether a name is the income 費目 "給与" (its stored code page 932 bytes).
bool isSalaryName(const std::string& stored) {
    std::string s = stored;
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s == "\x8b\x8b\x97\x5e";
}

int16_t payKindOf(const LedgerContents& c, int16_t code1) {
    const auto it = c.incomeHimokuNames.find(code1);
    return it != c.incomeHimokuNames.end() && isSalaryName(it->second) ? 0 : 1;
}

// Whether the slip of (pay kind, earner, calendar month) is stored.
struct Slip {
    bool stored = false;
};
Slip slipOf(const LedgerContents& c, int16_t payKind, int16_t earner, int16_t month) {
    Slip s;
    for (const data::KyuyoBuf& b : c.slipAmounts) {
        const postings::KyuyoKingakuRec r = postings::UnpackKyuyoKingaku(b);
        s.stored = s.stored || (r.payKind == payKind && r.nameCode == earner && r.month == month);
    }
    return s;
}

// A slip's lines (one posting: same earner, month and salary category)
// against the stored slips. Posting is offered only for a month whose slip
// is stored (after its save, or the loading of a stored slip with any
// figure) and is withdrawn by a typed figure once its cell is left, by
// another month, pay day, pay kind or slip kind, and by a copy from another
// month; it writes the figures the window holds, not the stored ones. The
// files may therefore part in ways ordinary use offers, none leaving a mark:
// - a figure taken from the calculator, which leaves the offer standing,
//   posted and then not saved (the question on leaving answered いいえ);
// - the slip saved again and not posted again (登録 without 転記): its
//   figures, pay day and slip kind change, the lines stay as posted;
// - a slip saved and never posted, or a save whose posting did not follow;
// - posted lines taken away by the books' row deletion, any of them (the
//   lock on a posted line sends the user there);
// - the salary set-up's layout changed after the posting.
// So a stored slip without its lines, or beside lines of other figures (a
// net pay other than the slip's), is a ledger the program makes, and no
// rule here names it: the figures are not held to the lines. What holds:
// lines exist only for a stored slip of their earner, month and pay kind
// (only a stored slip is posted, and an earner's slips go only with the
// earner, which is refused while any is posted), the first line (the net
// pay) is one income line in one book, and every further line is a bank
// deposit on an account on the net pay's day.
void checkSalaryPostings(Ctx& x) {
    const LedgerContents& c = x.c;
    using Group = std::tuple<int16_t, int, int16_t, int16_t>;  // earner, month, code1, code2
    std::map<Group, std::vector<const data::SuitouLine*>> groups;
    for (const data::SuitouLine& l : c.lines)
        if (l.kyuyoFlg == 1)
            groups[{l.sourceCode, rt::Year(l.date) * 12 + rt::Month(l.date), l.code1, l.code2}]
                .push_back(&l);
    for (const auto& [g, list] : groups) {
        const data::SuitouLine& net = *list.front();
        const std::string at = lineText(net.date, net.seqNo);
        const int16_t payKind = payKindOf(c, net.code1);
        const Slip slip =
            slipOf(c, payKind, net.sourceCode, static_cast<int16_t>(rt::Month(net.date)));
        if (!slip.stored)
            x.say(at + ": a salary posting of earner " + std::to_string(net.sourceCode) +
                  " has no stored slip for its month");
        if (net.kind != 0 || net.cashFlg + net.kouzaFlg != 1 ||
            (net.kouzaFlg == 1) != (net.kouzaCode != 0))
            x.say(at + ": a salary posting's net pay is not one income line in one book");
        for (std::size_t i = 1; i < list.size(); ++i)
            if (list[i]->kouzaFlg != 1 || list[i]->cashFlg != 0 || list[i]->kouzaCode == 0 ||
                list[i]->date != net.date)
                x.say(lineText(list[i]->date, list[i]->seqNo) +
                      ": a salary deposit line off its account or its pay day");
    }
}

// The month totals as the aggregation shows them, by the checker's own
// reckoning of its rules, against the aggregation itself, in both ways of
// counting card purchases. Only the open ledger's year can be aggregated.
void checkMonthTotals(Ctx& x) {
    const LedgerContents& c = x.c;
    if (c.startDate == 0) return;
    // The files the aggregation reads, open as the ledger's opening leaves
    // them.
    data::OpenKyuyo();
    data::OpenKyuyoKingaku();
    data::OpenCredit();
    data::OpenHimokuOfLedger();
    std::map<Key, const data::SuitouLine*>& byKey = x.lines;
    int16_t maxIn = 0, maxOut = 0;
    for (const auto& [kind, c1, c2, c3] : x.categories)
        if (c2 == 0 && c3 == 0)
            (kind == 0 ? maxIn : maxOut) = std::max(kind == 0 ? maxIn : maxOut, c1);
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
    auto add = [](int64_t& sum, int32_t amount) {
        sum += amount;
        if (sum > kCap || sum < -kCap - 1) sum = kCap;
    };
    for (int32_t first = rt::DateSerial(rt::Year(c.startDate), rt::Month(c.startDate), 1);
         first <= c.endDate; first = rt::DateSerial(rt::Year(first), rt::Month(first) + 1, 1)) {
        const int32_t last = rt::DateSerial(rt::Year(first), rt::Month(first) + 1, 1) - 1;
        for (const int16_t mode : {int16_t{1}, int16_t{0}}) {
            int64_t in = 0, outSum = 0;
            std::set<std::tuple<int16_t, int16_t, int16_t>> slips;
            for (const data::SuitouLine& l : c.lines) {
                if (l.date < first || l.date > last) continue;
                if (l.kyuyoFlg == 1) {
                    const int16_t payKind = payKindOf(c, l.code1);
                    const auto month = static_cast<int16_t>(rt::Month(l.date));
                    if (!slips.insert({month, l.sourceCode, payKind}).second) continue;
                    // The items one by one, as the aggregation adds them.
                    int16_t slipKind = 0;
                    std::map<int16_t, int32_t> amounts;
                    for (const data::KyuyoBuf& b : c.slipAmounts) {
                        const auto r = postings::UnpackKyuyoKingaku(b);
                        if (r.payKind != payKind || r.nameCode != l.sourceCode || r.month != month)
                            continue;
                        if (r.itemNo == 0)
                            slipKind = r.slipKind;
                        else
                            amounts[r.itemNo] = r.amount;
                    }
                    for (const CheckSlipItem& item : c.slipItems) {
                        if (item.earner != l.sourceCode || item.slipKind != slipKind) continue;
                        const auto a = amounts.find(item.itemNo);
                        const int32_t v = a == amounts.end() ? 0 : a->second;
                        if (item.type == 1) add(outSum, v);
                        if (item.type == 0) add(in, v);
                    }
                    continue;
                }
                if (l.creditCode != 0 && mode != 1) continue;
                if (l.kind == 0) add(in, l.amount);
                if (l.kind == 1) add(outSum, l.amount);
            }
            for (const data::BunkatRec& r : c.instalments) {
                if (c.cards.count(r.card) == 0) continue;
                if (mode == 1) {
                    if (r.useDate < first || r.useDate > last) continue;
                    const auto it = byKey.find({r.useDate, r.useSeqNo});
                    if (it != byKey.end() && it->second->kind == r.kind &&
                        it->second->code1 == r.code1 && it->second->code2 == r.code2 &&
                        it->second->code3 == r.code3 && it->second->creditCode == r.card)
                        continue;
                } else {
                    const int32_t debit = businessDay(r.dueDate);
                    if (debit < first || debit > last) continue;
                }
                if (r.kind == 0) add(in, r.amount);
                if (r.kind == 1) add(outSum, r.amount);
            }
            std::vector<int32_t> outSums, inSums;
            int32_t outTotal = 0, inTotal = 0;
            std::vector<aggregation::KyuyoMeisaiKey> slipList;
            int16_t slipCount = 0;
            aggregation::SyukeiHimoku(first, last, lists, mode, outSums, inSums, outTotal, inTotal,
                                      slipList, slipCount);
            const std::string at = std::to_string(rt::Year(first)) + "/" +
                                   std::to_string(rt::Month(first)) +
                                   (mode == 1 ? " by purchase" : " by debit");
            if (outTotal != outSum)
                x.say(at + ": the month's expenses total " + std::to_string(outTotal) +
                      ", its records " + std::to_string(outSum));
            if (inTotal != in)
                x.say(at + ": the month's income totals " + std::to_string(inTotal) +
                      ", its records " + std::to_string(in));
        }
    }
}

bool isOpenLedger(const LedgerContents& c) {
    return c.nendo == data::gNendo && data::gFileState[data::kFileSuitou] == data::kStateOpen &&
           sameFolder(c.folder, data::gKakeiboPath);
}

std::vector<int16_t> yearsOf(const std::string& folder) {
    namespace fs = std::filesystem;
    std::set<int16_t> yy;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        if (name.size() == 12 && name.starts_with("suitou") && name.ends_with(".dat") &&
            std::isdigit(static_cast<unsigned char>(name[6])) &&
            std::isdigit(static_cast<unsigned char>(name[7])))
            yy.insert(static_cast<int16_t>((name[6] - '0') * 10 + (name[7] - '0')));
    }
    return {yy.begin(), yy.end()};
}

// The fiscal year number a two-digit file suffix stands for, from the year's
// start file, else near the open year.
int16_t nendoOf(const std::string& folder, int16_t yy) {
    for (const Record& r : readFile(folder, data::NendoDatName("start", yy), 0))
        if (i16(r, 0) % 100 == yy) return i16(r, 0);
    const int16_t century =
        static_cast<int16_t>(data::gNendo > 0 ? data::gNendo / 100 * 100 : 2000);
    return static_cast<int16_t>(century + yy);
}

std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

}  // namespace

bool IsCardBill(const data::SuitouLine& line) {
    return line.kind == 2 && line.code1 == kCardPayment;
}

LedgerContents ReadLedgerContents(const std::string& folderIn, int16_t nendo) {
    LedgerContents c;
    c.folder = withSeparator(folderIn);
    c.nendo = nendo;
    const std::string& f = c.folder;
    // The open ledger's year is the program's; another folder's is the one
    // its next opening takes.
    c.workingYear = sameFolder(f, data::gKakeiboPath)
                        ? nendo == data::gNendo
                        : ini::ReadIniInt("年度", "年度", 0, f + "nendo.ini") == nendo;
    bool startFile = false, ledgerFile = false;
    for (const Record& r :
         readFile(f, data::NendoDatName("start", nendo), 0, nullptr, &startFile)) {
        if (i16(r, 0) != nendo) continue;
        c.startDate = rt::DateSerial(i16(r, 2), i16(r, 4), i16(r, 6));
        c.endDate = fiscalEnd(c.startDate);
    }
    if (c.startDate == 0 && sameFolder(c.folder, data::gKakeiboPath) && nendo == data::gNendo &&
        data::gStartDate != 0) {
        c.startDate = data::gStartDate;
        c.endDate = fiscalEnd(c.startDate);
    }
    for (const Record& r :
         readFile(f, data::NendoDatName("suitou", nendo), 5, nullptr, &ledgerFile))
        c.lines.push_back(lineOf(r));
    c.onFile = startFile || ledgerFile;
    for (const Record& r : readFile(f, data::NendoDatName("suitou", nendo), 0))
        c.linesByKey0.push_back(lineOf(r));
    for (const Record& r : readFile(f, data::NendoDatName("Bunkat", nendo), 6))
        c.instalments.push_back(instalmentOf(r));
    for (Record r : readFile(f, data::NendoDatName("SuiRev", nendo), 1)) {
        r.resize(std::max<size_t>(r.size(), accounts::kSuiRevRecLen));
        accounts::SuiRevData d;
        accounts::ChgSuiRevRec(r.data(), d, 1);
        c.revoLinks.push_back(d);
    }
    for (Record r : readFile(f, data::NendoDatName("Revo", nendo), 0)) {
        r.resize(std::max<size_t>(r.size(), accounts::kRevoRecLen));
        accounts::RevoLine line;
        accounts::ChgRevoRec(r.data(), line, 1);
        c.revoPayments.push_back(line);
    }
    for (const Record& r : readFile(f, data::NendoDatName("SuiSub", nendo), 0))
        c.companions.emplace_back(i32(r, data::suisub_rec::kDate),
                                  i16(r, data::suisub_rec::kSeqNo));
    for (const Record& r : readFile(f, "Credit.dat", 0))
        c.cards[i16(r, 0)] = {i16(r, 0),  i16(r, 22), i16(r, 24),
                              i16(r, 26), i16(r, 28), i16(r, 30)};
    for (const Record& r : readFile(f, "Kouza.dat", 1)) c.accounts[i16(r, 2)] = i16(r, 0);
    for (const Record& r : readFile(f, data::NendoDatName("zan", nendo), 0)) {
        c.hasOpeningBalances = true;
        c.openingBalances[i16(r, 0)] = i32(r, 2);
    }
    for (const Record& r : readFile(f, "Himoku.dat", 4)) {
        const int16_t kind = u8(r, 0);
        const int16_t level = u8(r, 1);
        const int16_t c3 = i16(r, 2), c2 = i16(r, 4), c1 = i16(r, 6);
        c.categories.emplace_back(kind, c1, level >= 1 ? c2 : 0, level >= 2 ? c3 : 0);
        if (kind == 0 && level == 0 && r.size() >= 28)
            c.incomeHimokuNames[c1] = std::string(r.begin() + 8, r.begin() + 28);
    }
    for (Record r : readFile(f, "Jidou.dat", 0)) {
        r.resize(std::max<size_t>(r.size(), data::kJidouRecLen));
        data::JidouRec e;
        e.b0 = r[0];
        e.w1 = i16(r, 1);
        e.w3 = i16(r, 3);
        e.w5 = i16(r, 5);
        e.w7 = i16(r, 7);
        e.code = i16(r, 13);
        e.d31 = i32(r, 31);
        e.b39 = r[39];
        e.b40 = r[40];
        e.pairCode = i16(r, 41);
        c.entries.push_back(e);
    }
    for (const Record& r : readFile(f, "Kyuyo.dat", 0)) {
        namespace k = data::kyuyo_rec;
        if (i16(r, k::kKind) != 1) continue;
        c.slipItems.push_back({i16(r, k::kNameCode), i16(r, k::kSlipKind), i16(r, k::kItemNo),
                               u8(r, k::kItemType), i16(r, k::kItemKouza)});
    }
    for (const Record& r : readFile(f, data::NendoDatName("kyuyo", nendo), 0)) {
        data::KyuyoBuf b{};
        std::copy_n(r.begin(), std::min(r.size(), b.size()), b.begin());
        c.slipAmounts.push_back(b);
    }
    return c;
}

LedgerContents ReadLedgerContents() {
    return ReadLedgerContents(data::gKakeiboPath, data::gNendo);
}

std::vector<std::string> CheckLedger(const LedgerContents& c) {
    std::vector<std::string> out;
    if (!c.onFile) {
        out.push_back(c.folder + ": no fiscal year " + std::to_string(c.nendo) +
                      " on file (neither its ledger file nor its start file)");
        return out;
    }
    Ctx x{c, out, {}, {}};
    x.categories.insert(c.categories.begin(), c.categories.end());
    for (const data::SuitouLine& l : c.lines) {
        x.lines[{l.date, l.seqNo}] = &l;
    }
    checkLinesThemselves(x);
    checkCardRecords(x);
    checkCardBills(x);
    checkRevolvingSchedules(x);
    checkTransfers(x);
    checkAutomaticPostings(x);
    checkSalaryPostings(x);
    if (isOpenLedger(c)) checkMonthTotals(x);
    return out;
}

std::vector<std::string> CheckLedger() {
    const LedgerContents year = ReadLedgerContents();
    std::vector<std::string> out = CheckLedger(year);
    const std::string nextSuitou = year.folder + data::NendoDatName("suitou", data::gNendo + 1);
    if (std::filesystem::exists(nextSuitou)) {
        const LedgerContents next =
            ReadLedgerContents(year.folder, static_cast<int16_t>(data::gNendo + 1));
        for (std::string& s : CheckLedger(next)) out.push_back("next year: " + s);
        for (std::string& s : CheckYearEnd(year, next)) out.push_back(s);
    }
    return out;
}

std::vector<std::string> CheckYearEnd(const LedgerContents& year, const LedgerContents& next) {
    std::vector<std::string> out;
    if (next.startDate == 0) {
        out.push_back(std::to_string(next.nendo) + ": a year without its start record");
        return out;
    }
    const int32_t s = next.startDate;
    const std::string ny = std::to_string(next.nendo) + ": ";
    // Carried instalments: those of this year's purchases falling due from
    // the next year's start on, each as this year holds it, and no other.
    auto keyOf = [](const data::BunkatRec& r) {
        return std::make_tuple(r.useDate, r.useSeqNo, r.no);
    };
    std::map<std::tuple<int32_t, int16_t, int16_t>, const data::BunkatRec*> mine, carried;
    for (const data::BunkatRec& r : year.instalments)
        if (businessDay(r.dueDate) >= s) mine[keyOf(r)] = &r;
    for (const data::BunkatRec& r : next.instalments)
        if (r.useDate < s) carried[keyOf(r)] = &r;
    for (const auto& [k, r] : mine) {
        const auto it = carried.find(k);
        const std::string at =
            ny + lineText(r->useDate, r->useSeqNo) + ": instalment " + std::to_string(r->no);
        if (it == carried.end()) {
            out.push_back(at + " falling due " + dateText(r->dueDate) + " was not carried");
        } else if (it->second->amount != r->amount || it->second->dueDate != r->dueDate ||
                   it->second->card != r->card || it->second->count != r->count ||
                   it->second->code1 != r->code1 || it->second->kind != r->kind) {
            out.push_back(at + " carried as " + std::to_string(it->second->amount) + " due " +
                          dateText(it->second->dueDate) + ", its year holds " +
                          std::to_string(r->amount) + " due " + dateText(r->dueDate));
        }
    }
    for (const auto& [k, r] : carried)
        if (mine.count(k) == 0)
            out.push_back(ny + lineText(r->useDate, r->useSeqNo) + ": instalment " +
                          std::to_string(r->no) + " carried without its record in its year");
    // Opening balances: this year's closing, account by account.
    if (year.hasOpeningBalances && next.hasOpeningBalances) {
        const int32_t closing = s - 1;
        std::map<int16_t, int64_t> bal;
        for (const auto& [code, b] : year.openingBalances)
            if (code != 0) bal[code] = b;
        for (const data::SuitouLine& l : year.lines) {
            if (l.kouzaFlg != 1 || l.date < year.startDate || l.date > closing) continue;
            const auto b = bal.find(l.kouzaCode);
            if (b == bal.end()) continue;
            int sign = 0;
            if (l.kind == 0) sign = 1;
            if (l.kind == 1) sign = -1;
            if (l.kind == 2) {
                if (l.code1 == 1 || l.code1 == 3 || l.code1 == 6 || l.code1 == 9) sign = 1;
                if (l.code1 == 2 || l.code1 == 4 || l.code1 == 5 || l.code1 == 8 || l.code1 == 10)
                    sign = -1;
            }
            b->second += sign * int64_t{l.amount};
        }
        for (const data::BunkatRec& r : year.instalments) {
            const int32_t debit = businessDay(r.dueDate);
            const auto card = year.cards.find(r.card);
            if (debit < year.startDate || debit > closing || card == year.cards.end()) continue;
            if (const auto b = bal.find(card->second.kouza); b != bal.end()) b->second -= r.amount;
        }
        for (const accounts::RevoLine& p : year.revoPayments) {
            const int32_t debit = businessDay(p.PayDate);
            const auto card = year.cards.find(p.Code);
            if (debit < year.startDate || debit > closing || card == year.cards.end() ||
                card->second.revoFlg != 1)
                continue;
            if (const auto b = bal.find(card->second.kouza); b != bal.end()) b->second -= p.Kingaku;
        }
        for (const auto& [code, b] : bal) {
            if (b > kCap || b < -kCap - 1) continue;
            const auto n = next.openingBalances.find(code);
            if (n == next.openingBalances.end()) {
                out.push_back(ny + "account " + std::to_string(code) + " has no opening balance");
            } else if (n->second != b) {
                out.push_back(ny + "account " + std::to_string(code) + " opens with " +
                              std::to_string(n->second) + ", its year closed with " +
                              std::to_string(b));
            }
        }
    }
    // Revolving: the next year's schedule holds this year's payments from its
    // start on, and each card's carried balance is their principal.
    std::map<int16_t, int64_t> owed;
    std::multiset<std::tuple<int16_t, int32_t, int16_t, int32_t>> due, held;
    for (const accounts::RevoLine& p : year.revoPayments) {
        if (businessDay(p.PayDate) < s) continue;
        due.insert({p.Code, p.PayDate, p.Kind, p.Kingaku});
        if (p.Kind == 0) owed[p.Code] += p.Kingaku;
    }
    bool ownUses = false;
    for (const accounts::SuiRevData& r : next.revoLinks) ownUses = ownUses || r.Seq != -1;
    if (!ownUses) {
        for (const accounts::RevoLine& p : next.revoPayments)
            held.insert({p.Code, p.PayDate, p.Kind, p.Kingaku});
        if (held != due)
            out.push_back(ny + "the revolving schedule holds " + std::to_string(held.size()) +
                          " line(s), the year before leaves " + std::to_string(due.size()));
    }
    std::map<int16_t, int64_t> balances;
    for (const accounts::SuiRevData& r : next.revoLinks)
        if (r.Seq == -1) balances[r.Card] += r.Kingaku;
    for (const auto& [card, sum] : owed)
        if (sum != 0 && balances[card] != sum)
            out.push_back(ny + "card " + std::to_string(card) + " carries a revolving balance of " +
                          std::to_string(balances[card]) + ", its schedule " + std::to_string(sum));
    return out;
}

std::vector<std::string> CheckLedgerFolder(const std::string& folderIn) {
    const std::string folder = withSeparator(folderIn);
    std::vector<std::string> out;
    std::vector<LedgerContents> years;
    for (const int16_t yy : yearsOf(folder))
        years.push_back(ReadLedgerContents(folder, nendoOf(folder, yy)));
    if (years.empty()) out.push_back(folder + ": no ledger file of any fiscal year");
    std::sort(years.begin(), years.end(),
              [](const LedgerContents& a, const LedgerContents& b) { return a.nendo < b.nendo; });
    for (std::size_t i = 0; i < years.size(); ++i) {
        const std::string y = std::to_string(years[i].nendo) + " ";
        for (const std::string& s : CheckLedger(years[i])) out.push_back(y + s);
        if (i + 1 < years.size() && years[i + 1].nendo == years[i].nendo + 1)
            for (const std::string& s : CheckYearEnd(years[i], years[i + 1])) out.push_back(s);
    }
    return out;
}

std::vector<std::string> CheckDataRoot(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    std::vector<fs::path> folders;
    // A ledger's folder is "kakeibo" and its number; others (a backup's work
    // folder) hold no ledger.
    for (const auto& e : fs::directory_iterator(fs::path(root) / "kakeibo", ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_directory() && name.size() > 7 && name.starts_with("kakeibo") &&
            std::all_of(name.begin() + 7, name.end(),
                        [](unsigned char ch) { return std::isdigit(ch) != 0; }))
            folders.push_back(e.path());
    }
    std::sort(folders.begin(), folders.end());
    // Handed the folder above the data folder, or any other, the walk finds
    // nothing to judge; saying so keeps a wrong path from passing.
    if (folders.empty())
        out.push_back(root + ": no ledger folder (kakeibo/kakeibo<number>) to check");
    for (const fs::path& p : folders)
        for (const std::string& s : CheckLedgerFolder(p.string()))
            out.push_back(p.filename().string() + ": " + s);
    return out;
}

std::vector<AutomaticPosting> AutomaticPostingsOf(const data::JidouRec& entry, int32_t start) {
    std::vector<AutomaticPosting> out;
    for (const Posting& p : postingsOf(entry, start)) out.push_back({p.date, p.cash, p.account});
    return out;
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string s;
    for (const std::string& p : problems) s += p + "\n";
    return s;
}

}  // namespace testsupport
