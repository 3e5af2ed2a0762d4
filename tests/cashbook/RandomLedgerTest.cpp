// Seeded random sequences of what a user does to the ledger's lines, on any
// day of the year: in the cash book's day or month view (add, retype an
// amount in the grid or on the entry card, move to another day, change the
// category or its kind, delete, copy to the next day, pay by either of two
// cards at once or in instalments, by either of two revolving cards, back to
// cash), in the bank book (add an account line or a deposit from cash, a
// transfer between two accounts, retype, delete), on a card statement
// (correct, add or take off an instalment; a revolving card's fee or
// payment), through automatic entries (register, change, delete, an
// automatic transfer between the accounts too: their lines are posted or
// taken back) and through the salary and bonus slips (stored and posted);
// the year's backup and its recovery, and the take-over of the ledger as an
// older version's, through the program's own jobs (RandomLedgerJobs.h). The
// model holds each line with its number, texts and payment plan, and reckons
// plans, due dates and postings by its own rules. Each is saved, some with a
// fault under the save: the disk full, a kill at a random change, SIGTERM or
// SIGHUP at a random change, another program holding one of the files the
// step writes past the wait, a read that fails, the session ending (SIGTERM)
// while a question is up: every book asks before it saves, and each question
// takes the answer the program gives when the session ends. After every step
// the ledger checker finds the files whole, and the lines on file are those
// of a plain model: what the user saved, or after a save that failed or was
// cut short, what stood before it. A failure prints the seed and the steps
// that led to it.
//
//   LEDGRIX_RANDOM_STEPS=10000 LEDGRIX_RANDOM_SEED=n  (defaults: 150 steps,
//   seeds 1, 2 and 3); scripts/soak-ledger runs the long one. LEDGRIX_RANDOM_KEEP
//   names a folder for the files as the last fault left them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "accounts/CreMeisaiBook.h"
#include "accounts/basRevoKikan.h"
#include "bankbook/KouzaBook.h"
#include "data/KouzaMonthSeam.h"
#include "data/NendoSwitch.h"
#include "data/basHimokuFile.h"
#include "data/basHoliday.h"
#include "data/basKakeiFile.h"
#include "data/basKouzaMonth.h"
#include "lifecycle/basKurikosi.h"
#include "platform/forms/ComplexInput.h"
#include "platform/forms/Types.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/EndSignals.h"
#include "platform/sys/FileSwitch.h"
#include "postings/JidouBook.h"
#include "postings/KyuyoBook.h"
#include "postings/KyuyoNameBook.h"
#include "postings/basJidou.h"
#include "tests/cashbook/RandomLedgerJobs.h"
#include "tests/entry/EntryFixture.h"
#include "tests/platform/records/FaultVfs.h"
#include "tests/support/LedgerCheck.h"
#include "tests/support/LedgerFiles.h"
#include "tests/support/QuickWrites.h"
#include "tests/support/RevolvingCard.h"
#include "tests/support/forms/TestDriver.h"

namespace cashtest {
namespace randomtest {
namespace {

using forms::input::gridClick;

constexpr int16_t kCard = 1;       // paid at once or in instalments
constexpr int16_t kRevoCard = 2;   // paid by revolving
constexpr int16_t kCard2 = 3;      // another of the first kind, closing at the month's end
constexpr int16_t kRevoCard2 = 4;  // another revolving card
constexpr int16_t kAccount = 1;
constexpr int16_t kPayAccount = 2;  // the salary's deposits go here
constexpr int16_t kEarner = 1;
constexpr int kMaxEntries = 3;  // automatic entries on file at once
constexpr int kDefaultSteps = 150;
constexpr int kFullDay = 12;
constexpr unsigned kDefaultSeeds[] = {1, 2, 3};

// The cards' terms as the card register stores them, and the test's own
// reading of when a purchase falls due: in the month payMonth - 1 after the
// purchase, a month later when bought after the closing day, on the payment
// day or the month's last day before it.
struct CardTerms {
    int16_t code;
    int16_t closing;
    int16_t payMonth;
    int16_t payDay;
    bool revolving;
    int16_t account;
};
constexpr CardTerms kCards[] = {{kCard, 15, 2, 27, false, kAccount},
                                {kCard2, 31, 2, 31, false, kPayAccount},
                                {kRevoCard, 10, 2, 5, true, kAccount},
                                {kRevoCard2, 20, 2, 10, true, kPayAccount}};

const CardTerms* termsOf(int16_t card) {
    for (const CardTerms& c : kCards)
        if (c.code == card) return &c;
    return nullptr;
}

// The payment day of a month counted from a year (months past 12 run on).
int32_t payDateIn(int year, int month, int16_t payDay) {
    const int32_t first = rt::DateSerial(year, month, 1);
    const int32_t last = rt::DateSerial(rt::Year(first), rt::Month(first) + 1, 1) - 1;
    return std::min(rt::DateSerial(rt::Year(first), rt::Month(first), payDay), last);
}

int32_t firstDue(int16_t card, int32_t bought) {
    const CardTerms* c = termsOf(card);
    if (c == nullptr) return 0;
    const int month = rt::Month(bought) + c->payMonth - 1 + (rt::Day(bought) > c->closing ? 1 : 0);
    return payDateIn(rt::Year(bought), month, c->payDay);
}

// The due date k months after the first.
int32_t dueAfter(int16_t card, int32_t first, int k) {
    const CardTerms* c = termsOf(card);
    return c == nullptr ? 0 : payDateIn(rt::Year(first), rt::Month(first) + k, c->payDay);
}

int monthIndex(int32_t date) {
    return rt::Year(date) * 12 + rt::Month(date) - 1;
}

// Shares of a total as the plan window splits it: the first takes what the
// division leaves.
std::vector<int32_t> sharesOf(int32_t total, int16_t n) {
    std::vector<int32_t> out(static_cast<std::size_t>(n), total / n);
    out[0] = total - total / n * (n - 1);
    return out;
}

// One instalment of a purchase's plan: its number, due date and amount.
struct Instalment {
    int16_t no = 0;
    int32_t due = 0;
    int32_t amount = 0;
    auto operator<=>(const Instalment&) const = default;
};

// How a line is paid, as its records show it.
enum class Plan { None, OnePayment, Instalments, Revolving };

// A saved line as the user sees it, with the plan its card records hold;
// card bills are the bank's and left out. A line the step adds has no
// sequence number (0) until the save gives it one.
struct Entry {
    int32_t date = 0;
    int16_t seq = 0;
    int16_t kind = 0;
    int16_t code1 = 0;
    int32_t amount = 0;
    int16_t card = 0;
    int16_t revo = 0;
    int16_t kouza = 0;
    int16_t cash = 0;     // shown in the cash book
    int16_t account = 0;  // shown in the bank book
    int16_t jidou = 0;
    int16_t kyuyo = 0;
    int16_t source = 0;  // the automatic entry or the earner that posted it
    int16_t code2 = 0;   // a slip's 内訳: its salary or its bonus
    int32_t quantity = 0;
    std::string unit;
    std::string remark;
    // The plan's count, and the instalments on file by number: one a
    // statement took away is missing. A purchase none of whose instalments
    // is left reads as no plan (count 0).
    int16_t count = 0;
    std::vector<Instalment> instalments;
    // An instalment a statement added, which hangs on no line: its use day
    // and number, category, card and its one instalment (count 0).
    int16_t added = 0;
    auto operator<=>(const Entry&) const = default;
};
using Ledger = std::multiset<Entry>;

Plan planOf(const Entry& e) {
    if (e.revo != 0) return Plan::Revolving;
    if (e.instalments.empty()) return Plan::None;
    return e.count == 1 ? Plan::OnePayment : Plan::Instalments;
}

// A card purchase's plan after the user changed its date, amount or card,
// by the test's own rule: as many instalments as before, shares of the new
// amount when it changed, due dates on the new card's cycle when the date
// or the card changed, starting as many months after the first payment as
// they did; one a statement took away stays away. A purchase that was cash,
// revolving, or has no instalment left is paid at once.
void followPlan(Entry& e, const Entry& before) {
    if (e.card == 0 || e.revo != 0) {
        e.count = 0;
        e.instalments.clear();
        return;
    }
    if (before.card == 0 || before.revo != 0 || before.instalments.empty()) {
        e.count = 1;
        e.instalments = {{1, firstDue(e.card, e.date), e.amount}};
        return;
    }
    if (e.amount != before.amount) {
        const std::vector<int32_t> shares = sharesOf(e.amount, e.count);
        for (Instalment& i : e.instalments) i.amount = shares[static_cast<std::size_t>(i.no - 1)];
    }
    if (e.date != before.date || e.card != before.card) {
        const Instalment& i0 = e.instalments.front();
        const int later = std::clamp(
            monthIndex(i0.due) - (i0.no - 1) - monthIndex(firstDue(before.card, before.date)), 0,
            11);
        const int32_t first = firstDue(e.card, e.date);
        for (Instalment& i : e.instalments) i.due = dueAfter(e.card, first, later + i.no - 1);
    }
}

Entry entryOf(const data::SuitouLine& l) {
    // A transfer's pair number is the bank book's own; the model pairs its
    // halves by their other fields.
    const bool transfer = bankbook::IsTransferLine(l) && l.jidouFlg == 0;
    Entry e;
    e.date = l.date;
    e.seq = l.seqNo;
    e.kind = l.kind;
    e.code1 = l.code1;
    e.amount = l.amount;
    e.card = l.creditCode;
    e.revo = l.revoFlg;
    e.kouza = l.kouzaCode;
    e.cash = l.cashFlg;
    e.account = l.kouzaFlg;
    e.jidou = l.jidouFlg;
    e.kyuyo = l.kyuyoFlg;
    e.source = transfer ? int16_t{0} : l.sourceCode;
    e.code2 = l.kyuyoFlg != 0 ? l.code2 : int16_t{0};
    e.quantity = l.quantity;
    // The record's fixed-width texts are padded with blanks.
    const auto trimmed = [](std::string t) {
        while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
        return t;
    };
    e.unit = trimmed(l.unit);
    e.remark = trimmed(l.bikou);
    return e;
}

std::string text(const Entry& e) {
    std::string s =
        std::to_string(rt::Month(e.date)) + "/" + std::to_string(rt::Day(e.date)) + " #" +
        std::to_string(e.seq) + " kind " + std::to_string(e.kind) + " cat " +
        std::to_string(e.code1) + " " + std::to_string(e.amount) +
        (e.card != 0 ? " card " + std::to_string(e.card) : "") + (e.revo != 0 ? " revolving" : "") +
        (e.account != 0 ? " account " + std::to_string(e.kouza) : "") +
        (e.account != 0 && e.cash != 0 ? " and cash" : "") +
        (e.jidou != 0 ? " automatic " + std::to_string(e.source) : "") +
        (e.kyuyo != 0 ? " slip " + std::to_string(e.source) + "/" + std::to_string(e.code2) : "");
    if (e.quantity != 0 || !e.unit.empty()) s += " " + std::to_string(e.quantity) + e.unit;
    if (!e.remark.empty()) s += " 「" + e.remark + "」";
    if (e.added != 0) s += " added on a statement:";
    if (!e.instalments.empty()) {
        s += std::string(planOf(e) == Plan::OnePayment ? " paid at once" : " in instalments") +
             " of " + std::to_string(e.count) + ":";
        for (const Instalment& i : e.instalments)
            s += " " + std::to_string(i.no) + "@" + std::to_string(rt::Month(i.due)) + "/" +
                 std::to_string(rt::Day(i.due)) + "/" + std::to_string(rt::Year(i.due)) + "=" +
                 std::to_string(i.amount);
    }
    return s;
}

std::string text(const Ledger& l) {
    std::string s;
    for (const Entry& e : l) s += "  " + text(e) + "\n";
    return s;
}

// A line of the model on one line of text, for a faulted step's child to
// hand its model back; texts in hexadecimal ("-" when empty).
void write(std::ostream& out, const Entry& e) {
    const auto hex = [](const std::string& t) {
        std::string h;
        static const char* const digits = "0123456789abcdef";
        for (const unsigned char ch : t) {
            h += digits[ch >> 4];
            h += digits[ch & 15];
        }
        return h.empty() ? std::string("-") : h;
    };
    out << e.date << ' ' << e.seq << ' ' << e.kind << ' ' << e.code1 << ' ' << e.amount << ' '
        << e.card << ' ' << e.revo << ' ' << e.kouza << ' ' << e.cash << ' ' << e.account << ' '
        << e.jidou << ' ' << e.kyuyo << ' ' << e.source << ' ' << e.code2 << ' ' << e.quantity
        << ' ' << hex(e.unit) << ' ' << hex(e.remark) << ' ' << e.count << ' ' << e.added << ' '
        << e.instalments.size();
    for (const Instalment& i : e.instalments) out << ' ' << i.no << ' ' << i.due << ' ' << i.amount;
    out << '\n';
}

bool read(std::istream& in, Entry& e) {
    const auto text = [](const std::string& h) {
        std::string t;
        for (std::size_t k = 0; h != "-" && k + 1 < h.size(); k += 2)
            t += static_cast<char>(std::stoi(h.substr(k, 2), nullptr, 16));
        return t;
    };
    std::string unit, remark;
    std::size_t n = 0;
    e = Entry{};
    if (!(in >> e.date >> e.seq >> e.kind >> e.code1 >> e.amount >> e.card >> e.revo >> e.kouza >>
          e.cash >> e.account >> e.jidou >> e.kyuyo >> e.source >> e.code2 >> e.quantity >> unit >>
          remark >> e.count >> e.added >> n))
        return false;
    e.unit = text(unit);
    e.remark = text(remark);
    e.instalments.resize(n);
    for (Instalment& i : e.instalments) in >> i.no >> i.due >> i.amount;
    return static_cast<bool>(in);
}

// The records as stored, for a failure message.
std::string dump(const testsupport::LedgerContents& c) {
    std::string s;
    for (const data::SuitouLine& l : c.lines)
        s += "  line " + std::to_string(rt::Month(l.date)) + "/" + std::to_string(rt::Day(l.date)) +
             " #" + std::to_string(l.seqNo) + ": " + text(entryOf(l)) + "\n";
    for (const data::BunkatRec& r : c.instalments)
        s += "  instalment of " + std::to_string(rt::Month(r.useDate)) + "/" +
             std::to_string(rt::Day(r.useDate)) + " #" + std::to_string(r.useSeqNo) + ": " +
             std::to_string(r.no) + "/" + std::to_string(r.count) + " card " +
             std::to_string(r.card) + " " + std::to_string(r.amount) + "\n";
    for (const accounts::SuiRevData& r : c.revoLinks)
        s += "  revolving link of " + std::to_string(rt::Month(r.Date)) + "/" +
             std::to_string(rt::Day(r.Date)) + " #" + std::to_string(r.Seq) + " card " +
             std::to_string(r.Card) + " " + std::to_string(r.Kingaku) + "\n";
    for (const accounts::RevoLine& p : c.revoPayments)
        s += "  revolving " + std::string(p.Kind == 0 ? "payment" : "fee") + " of card " +
             std::to_string(p.Code) + " on " + std::to_string(rt::Year(p.PayDate)) + "/" +
             std::to_string(rt::Month(p.PayDate)) + "/" + std::to_string(rt::Day(p.PayDate)) + " " +
             std::to_string(p.Kingaku) + "\n";
    return s;
}

enum class Op {
    AddCash,
    Amount,
    CardAmount,
    Delete,
    CopyToNextDay,
    Card,
    Instalments,
    Revolving,
    Cash,
    BankAdd,
    BankAmount,
    BankDelete,
    Transfer,
    Automatic,
    Slip,
    YearEnd,
    Statement,
    Date,
    Category,
    Backup,
    Restore,
    TakeOver
};
enum class Fault { None, DiskFull, Kill, Lock, Question, Signal, ReadFail };

const char* name(Op op) {
    switch (op) {
        case Op::AddCash:
            return "add";
        case Op::Amount:
            return "amount";
        case Op::CardAmount:
            return "amount on the entry card";
        case Op::Delete:
            return "delete";
        case Op::CopyToNextDay:
            return "copy to the next day";
        case Op::Card:
            return "card";
        case Op::Instalments:
            return "instalments";
        case Op::Revolving:
            return "revolving";
        case Op::Cash:
            return "cash";
        case Op::BankAdd:
            return "bank book: add";
        case Op::BankAmount:
            return "bank book: amount";
        case Op::BankDelete:
            return "bank book: delete";
        case Op::Transfer:
            return "bank book: transfer";
        case Op::Automatic:
            return "automatic entry";
        case Op::Slip:
            return "salary slip";
        case Op::YearEnd:
            return "year end, a line in the next year, and back";
        case Op::Statement:
            return "card statement";
        case Op::Date:
            return "date";
        case Op::Category:
            return "category";
        case Op::Backup:
            return "backup of the year";
        case Op::Restore:
            return "recovery of the year's backup";
        case Op::TakeOver:
            return "take-over of the ledger as an older version's";
    }
    return "";
}

struct Step {
    Op op = Op::AddCash;
    int32_t date = 0;   // any day of the open year
    unsigned pick = 0;  // which of the day's lines
    int16_t card = 0;   // the card of a card step, of the kind the step pays by
    int16_t kind = 1;
    int16_t code1 = 3;
    int32_t amount = 0;
    int16_t payments = 2;
    bool monthView = false;  // the cash book shows the month, not the day
    Fault fault = Fault::None;
    int64_t faultAt = 0;     // the change killed at, or the bytes the disk still takes
    unsigned faultPick = 0;  // the file held; the signal, and whether the loop takes it

    std::string text() const {
        std::string s = std::string(name(op)) + " on " + std::to_string(rt::Month(date)) + "/" +
                        std::to_string(rt::Day(date)) + " pick " + std::to_string(pick) + " kind " +
                        std::to_string(kind) + " cat " + std::to_string(code1) + " amount " +
                        std::to_string(amount);
        if (op == Op::Card || op == Op::Instalments || op == Op::Revolving)
            s += " card " + std::to_string(card);
        if (op == Op::Instalments) s += " in " + std::to_string(payments);
        if (monthView) s += " in the month view";
        switch (fault) {
            case Fault::None:
                break;
            case Fault::DiskFull:
                s += " | disk full after " + std::to_string(faultAt) + " bytes";
                break;
            case Fault::Kill:
                s += " | killed at change " + std::to_string(faultAt);
                break;
            case Fault::Lock:
                s += " | file held past the wait";
                break;
            case Fault::Question:
                s += " | the session ends at a question";
                break;
            case Fault::Signal:
                s += std::string(" | ") + (faultPick % 2 == 0 ? "SIGTERM" : "SIGHUP") +
                     " at change " + std::to_string(faultAt) +
                     (faultPick / 2 % 2 == 0 ? ", the loop running" : ", before the loop runs");
                break;
            case Fault::ReadFail:
                s += " | the save's read " + std::to_string(faultAt) + " on fails";
                break;
        }
        if (fault == Fault::Lock) s += " (file pick " + std::to_string(faultPick) + ")";
        return s;
    }
};

Step drawStep(std::mt19937& rng) {
    auto below = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    Step s;
    const unsigned r = below(100);
    s.op = r < 18   ? Op::AddCash
           : r < 21 ? Op::YearEnd
           : r < 26 ? Op::Amount
           : r < 30 ? Op::CardAmount
           : r < 37 ? Op::Delete
           : r < 41 ? Op::CopyToNextDay
           : r < 49 ? Op::Card
           : r < 55 ? Op::Instalments
           : r < 61 ? Op::Revolving
           : r < 66 ? Op::Cash
           : r < 72 ? Op::BankAdd
           : r < 76 ? Op::BankAmount
           : r < 80 ? Op::BankDelete
           : r < 83 ? Op::Transfer
           : r < 86 ? Op::Automatic
           : r < 90 ? Op::Statement
           : r < 92 ? Op::Slip
           : r < 96 ? Op::Date
                    : Op::Category;
    // The jobs over whole files.
    if (const unsigned j = below(100); j < 5)
        s.op = j < 2 ? Op::Backup : j < 4 ? Op::Restore : Op::TakeOver;
    // Any day of the year from April on, whatever the month's length.
    s.date = rt::DateSerial(2002, 4, 1) + static_cast<int32_t>(below(365));
    s.pick = below(16);
    const bool revolving = s.op == Op::Revolving;
    s.card = below(2) == 0 ? (revolving ? kRevoCard : kCard) : (revolving ? kRevoCard2 : kCard2);
    s.monthView = below(3) == 0;
    s.kind = below(4) == 0 ? 0 : 1;
    s.code1 = static_cast<int16_t>(1 + below(5));
    s.amount = static_cast<int32_t>(1 + below(30)) * 100;
    s.payments = static_cast<int16_t>(2 + below(5));
    const unsigned f = below(100);
    if (f < 6) {
        s.fault = Fault::DiskFull;
        s.faultAt = below(48) * 2048;
    } else if (f < 14) {
        s.fault = Fault::Kill;
        s.faultAt = 1 + below(120);
    } else if (f < 16) {
        s.fault = Fault::Lock;
    } else if (f < 19) {
        s.fault = Fault::Question;
    } else if (f < 21) {
        s.fault = Fault::Signal;
        s.faultAt = 1 + below(120);
    } else if (f < 23) {
        s.fault = Fault::ReadFail;
        s.faultAt = 1 + below(40);
    }
    s.faultPick = below(64);
    return s;
}

int envNumber(const char* var, int otherwise) {
    const char* v = std::getenv(var);
    return v != nullptr && *v != '\0' ? std::atoi(v) : otherwise;
}

// The session's end as the program meets it: nobody answers a box, each
// takes its unattended answer (a save question saves, any other question
// changes nothing).
class SessionEnding : public forms::TestDriver {
  public:
    std::int16_t messageBox(const std::string&, std::int32_t style, const std::string&) override {
        asked += (style & 7) == forms::kYesNo || (style & 7) == forms::kYesNoCancel;
        return forms::SessionEndAnswer(style);
    }
    int asked = 0;
};

class RandomLedgerTest : public entrytest::CardTest {
  protected:
    RandomLedgerTest() {
        cashbook::suitouHooks().showBunkatu = [](forms::Form&, int16_t, int16_t) {};
        cashbook::suitouHooks().showDatePicker = [](forms::Form&, int32_t) {};
        // Every card is debited from an account, as the card register asks.
        for (const CardTerms& c : kCards) {
            if (c.revolving)
                testsupport::StoreRevolvingCard(c.code, c.closing, c.payMonth, c.payDay);
            else
                storeCard(c.code, c.closing, c.payMonth, c.payDay);
            data::gCreditBlk.KeyNo = 0;
            data::gCreditBlk.KeyBuf.clear();
            data::putI16(data::gCreditBlk.KeyBuf.data(), 0, c.code);
            data::ReadEqCredit();
            EXPECT_EQ(data::gBtrStat, 0);
            data::gCreditBlk.Rec.kouza = c.account;
            EXPECT_FALSE(data::UpdateCredit().failed());
        }
        loadCards();
        storeAccount(kAccount, "普通");
        storeAccount(kPayAccount, "給与口座");
        setTables();
        data::kouza_month::RegisterRevoDebits(accounts::RevoDebitsByDay);
        // The year's start, which the year switch reads back.
        data::OpenStart();
        data::PackStart(data::StartRec{2002, 2002, 4, 1}, data::gStartBlk.Rec);
        EXPECT_FALSE(data::WriteStart().failed());
        data::CloseStart();
        // An earner paid in cash whose slip has an income, a deduction and a
        // deposit into the pay account, with the earner's categories.
        accounts::OpenRevo();
        accounts::OpenCredit2();
        data::OpenKyuyo();
        data::OpenKyuyoKingaku();
        data::OpenJidou();
        storeEarner();
        storeCategories();
    }

    // The income and expense categories the steps pick (codes 1 to 5), as
    // the category window leaves them; the earner's salary categories are
    // there already.
    static void storeCategories() {
        const auto onFile = testsupport::ReadLedgerContents().categories;
        for (const int16_t kind : {0, 1})
            for (int16_t code = 1; code <= 5; ++code) {
                if (std::find(onFile.begin(), onFile.end(),
                              std::make_tuple(kind, code, int16_t{0}, int16_t{0})) != onFile.end())
                    continue;
                testsupport::WriteCategory(kind, code,
                                           (kind == 0 ? "収入" : "支出") + std::to_string(code));
                ASSERT_EQ(data::gBtrStat, 0);
            }
    }

    // Two accounts, the bank book's months, and the cards, as at start.
    static void setTables() {
        // The tables are the test's own reading after a step: a failed read
        // put under the step ends with it.
        btrtest::failReadsFrom(0);
        data::gKouzaTbl = {data::KouzaEntry{0, "普通", kAccount, 100000, 0},
                           data::KouzaEntry{0, "給与口座", kPayAccount, 50000, 0}};
        data::gKouzaCnt = 2;
        data::gZandakaOver.clear();
        data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
        loadCards();
    }

    static void storeAccount(int16_t code, const std::string& name) {
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.code = code;
        rt::StrToBytes(name, rt::Field(data::gKouzaBlk.Rec.name.data(), 20), 20);
        data::gKouzaBlk.KeyNo = 1;
        data::gKouzaBlk.DataLen = 147;
        ASSERT_FALSE(data::WriteKouza().failed());
    }
    static void storeEarner() {
        namespace k = data::kyuyo_rec;
        data::KyuyoBuf rec{};
        data::putI16(rec.data(), k::kKind, 0);
        data::putI16(rec.data(), k::kNameCode, kEarner);
        rt::StrToBytes("花子", rt::Field(rec.data() + k::kName, k::kTextLen), k::kTextLen);
        data::gKyuyoBlk.KeyNo = 0;
        ASSERT_FALSE(data::WriteKyuyo(rec).failed());
        const int16_t rows[3][3] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 1}};  // item, type, code1
        for (const auto& row : rows) {
            rec = {};
            data::putI16(rec.data(), k::kKind, 1);
            data::putI16(rec.data(), k::kNameCode, kEarner);
            rec[k::kItemType] = static_cast<uint8_t>(row[1]);
            data::putI16(rec.data(), k::kCode1, row[2]);
            data::putI16(rec.data(), k::kItemKouza, row[1] == 2 ? kPayAccount : int16_t{0});
            data::putI16(rec.data(), k::kItemNo, row[0]);
            data::putI16(rec.data(), k::kSlipKind, 0);
            data::gKyuyoBlk.KeyNo = 0;
            ASSERT_FALSE(data::WriteKyuyo(rec).failed());
        }
        postings::SetKyuyoHimoku("花子", "花子");
    }

    static void loadCards() {
        data::OpenHimokuOfLedger();
        int16_t n = 0;
        data::ReadCreditTbl(data::gCreditTbl, n);
        data::gCreditCnt = n;
    }

    static void closeEverything() {
        shell::CloseAllFiles();
        closeAll();
        categories::CloseHimoku();
        environment::CloseSuiSub();
        environment::ClosePack();
        accounts::CloseSuiRev();
        accounts::CloseRevo();
        accounts::CloseCredit2();
        data::CloseKyuyo();
        data::CloseKyuyoKingaku();
        data::CloseJidou();
    }
    static void reopen() {
        testsupport::OpenCashBookFiles();
        accounts::OpenSuiRev();
        accounts::OpenCredit2();
        accounts::OpenRevo();
        data::OpenKyuyo();
        data::OpenKyuyoKingaku();
        data::OpenJidou();
        data::OpenTani();  // the entry card's units and remarks
        data::OpenBikou();
        loadCards();
    }

    // The lines on file with the instalments of their plans, and the
    // instalments statements added (a carried year's are the year before's).
    static Ledger onFile() {
        const testsupport::LedgerContents c = testsupport::ReadLedgerContents();
        std::map<std::pair<int32_t, int16_t>, std::vector<Instalment>> plans;
        std::map<std::pair<int32_t, int16_t>, int16_t> counts;
        Ledger l;
        for (const data::BunkatRec& r : c.instalments) {
            if (r.useDate < c.startDate) continue;
            if (r.count == 0) {
                Entry e;
                e.date = r.useDate;
                e.seq = r.useSeqNo;
                e.kind = r.kind;
                e.code1 = r.code1;
                e.card = r.card;
                e.added = 1;
                e.instalments = {{r.no, r.dueDate, r.amount}};
                l.insert(e);
                continue;
            }
            plans[{r.useDate, r.useSeqNo}].push_back({r.no, r.dueDate, r.amount});
            counts[{r.useDate, r.useSeqNo}] = r.count;
        }
        for (const data::SuitouLine& line : c.lines) {
            if (testsupport::IsCardBill(line)) continue;
            Entry e = entryOf(line);
            if (const auto p = plans.find({line.date, line.seqNo}); p != plans.end()) {
                e.instalments = p->second;
                std::sort(e.instalments.begin(), e.instalments.end());
                e.count = counts[{line.date, line.seqNo}];
            }
            l.insert(e);
        }
        return l;
    }

    // The model's line at (date, sequence number); null when it has none.
    static const Entry* modelLine(const Ledger& l, int32_t date, int16_t seq, int16_t added = 0) {
        for (const Entry& e : l)
            if (e.date == date && e.seq == seq && seq != 0 && e.added == added) return &e;
        return nullptr;
    }

    // The model with the numbers the save gave the lines the step added:
    // each takes the number of a line on file that is otherwise the same and
    // whose number the model does not hold already.
    static Ledger numbered(const Ledger& expected, const Ledger& now) {
        std::set<std::pair<int32_t, int16_t>> taken;
        for (const Entry& e : expected)
            if (e.seq != 0) taken.insert({e.date, e.seq});
        Ledger out;
        for (Entry e : expected) {
            if (e.seq == 0)
                for (const Entry& f : now) {
                    if (f.date != e.date || taken.count({f.date, f.seq}) != 0) continue;
                    Entry g = e;
                    g.seq = f.seq;
                    if (g != f) continue;
                    taken.insert({f.date, f.seq});
                    e = g;
                    break;
                }
            out.insert(e);
        }
        return out;
    }

    // The rows that show a line of the day (not the empty row to type in).
    static std::vector<int32_t> rowsWithLines(cashbook::frmSuitouG& f) {
        std::vector<int32_t> rows;
        for (int32_t r = 1; r < f.grdSuitou.rows(); ++r)
            if (f.grdSuitou.rowData(r) > 0 && lineAt(f, r).code1 != 0) rows.push_back(r);
        return rows;
    }
    static void selectRow(cashbook::frmSuitouG& f, int32_t r, int32_t c = 0) {
        f.grdSuitou.setEnabled(false);
        f.grdSuitou.select(r, c);
        f.grdSuitou.setEnabled(true);
    }
    static data::SuitouLine& lineAt(cashbook::frmSuitouG& f, int32_t r) {
        return f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(r))];
    }
    static void replace(Ledger& l, const Entry& from, const Entry& to) {
        const auto it = l.find(from);
        if (it != l.end()) l.erase(it);
        l.insert(to);
    }

    // A book of one day whose lines save in index order.
    struct Book : cashbook::SuitouBook {
        int16_t save() {
            MarkEdited();
            int16_t cancel = 0;
            return SuitoHozon(cancel);
        }
    };

    // What the user types beside a line's amount: a quantity with its unit,
    // a remark.
    static void describe(data::SuitouLine& l, unsigned pick) {
        static const char* const units[] = {"", "個", "kg", "本"};
        static const char* const remarks[] = {"", "特売", "まとめ買い", "立替分"};
        l.quantity = static_cast<int32_t>(pick % 4);
        l.unit = units[pick / 4 % 4];
        l.bikou = remarks[pick % 4];
    }

    // Does the step and saves it; expected becomes what the user now sees.
    // beforeSave is told it before the save begins. True when the save said
    // it saved.
    bool apply(const Step& drawn, Ledger& expected,
               const std::function<void(const Ledger&)>& beforeSave) {
        Step s = drawn;
        // The year's last day has no next day to copy to.
        if (s.op == Op::CopyToNextDay && s.date == day(3, 31)) --s.date;
        const int32_t d = s.date;
        // A day that fills up loses a line instead, so that a long run keeps
        // the size of its days (and the time of a step) level.
        const bool bankAdds = s.op == Op::BankAdd || s.op == Op::Transfer;
        const int32_t grows = s.op == Op::AddCash || bankAdds ? d
                              : s.op == Op::CopyToNextDay     ? d + 1
                                                              : 0;
        // Full as the book that adds shows the day: the cash book does not
        // show the bank book's own lines, nor the bank book cash lines.
        if (grows != 0 && std::count_if(expected.begin(), expected.end(), [&](const Entry& e) {
                              return e.date == grows && (bankAdds ? e.account : e.cash) != 0;
                          }) >= kFullDay)
            s.op = bankAdds ? Op::BankDelete : Op::Delete;
        switch (s.op) {
            case Op::BankAdd:
            case Op::BankAmount:
            case Op::BankDelete:
            case Op::Transfer:
                return applyBank(s, expected, beforeSave);
            case Op::Automatic:
                return applyAutomatic(s, expected, beforeSave);
            case Op::Slip:
                return applySlip(s, expected, beforeSave);
            case Op::YearEnd:
                return applyYearEnd(s, expected, beforeSave);
            case Op::Statement:
                return applyStatement(s, expected, beforeSave);
            case Op::Backup:
            case Op::Restore:
            case Op::TakeOver:
                return applyJob(s, expected, beforeSave);
            default:
                break;
        }
        if (s.op == Op::AddCash) {
            Book book;
            book.mViewMode = 0;
            book.LoadRange(d, d);
            const int32_t i = book.AppendLine();
            data::SuitouLine l = line(d, 0, s.kind, s.code1, s.amount);
            describe(l, s.pick);
            book.mLines[static_cast<std::size_t>(i)] = l;
            expected.insert(entryOf(l));
            beforeSave(expected);
            return book.save() == 0 && !book.mSaveFailed;
        }
        data::gDate = d;
        // The month view shows the month's lines and their days; a line is
        // copied to the next day, and moved to another day, in the views
        // that do it.
        const bool monthView = s.op == Op::Date || (s.monthView && s.op != Op::CopyToNextDay);
        cashbook::frmSuitouG& f = open(d, monthView ? "0" : "1");
        std::vector<int32_t> rows = rowsWithLines(f);
        const bool cardOp = s.op == Op::Card || s.op == Op::Instalments || s.op == Op::Revolving ||
                            s.op == Op::Cash;
        // A posted salary line is the slip's: the book refuses to edit it.
        std::erase_if(rows, [&](int32_t r) { return lineAt(f, r).kyuyoFlg != 0; });
        // An automatic entry's line keeps the entry's day and category.
        if (s.op == Op::Date || s.op == Op::Category)
            std::erase_if(rows, [&](int32_t r) { return lineAt(f, r).jidouFlg != 0; });
        if (cardOp || s.op == Op::CardAmount) {
            // Only purchases are paid by card.
            std::erase_if(rows, [&](int32_t r) {
                return lineAt(f, r).kind != 1 || lineAt(f, r).amount <= 0;
            });
        }
        if (rows.empty()) {
            frm_->unload();
            frm_.reset();
            if (s.op != drawn.op) {  // a full day with nothing to delete: no change
                beforeSave(expected);
                return true;
            }
            Step add = s;
            add.op = Op::AddCash;
            return apply(add, expected, beforeSave);
        }
        const int32_t row = rows[s.pick % rows.size()];
        data::SuitouLine& l = lineAt(f, row);
        const Entry* known = modelLine(expected, l.date, l.seqNo);
        if (known == nullptr) {
            ADD_FAILURE() << "the book shows a line the model does not hold: " << text(entryOf(l));
            return false;
        }
        const Entry before = *known;
        Entry after = before;
        std::string cardName;
        int16_t code = 0;
        int16_t zero = 0;
        switch (s.op) {
            case Op::AddCash:
                break;
            case Op::Amount: {
                const int col = ColOf(
                    f.GetLineInOut(f.grdSuitou.rowData(row)) == 0 ? Item::Syunyu : Item::Sisyutu);
                f.grdSuitou.setTopRow(row);  // scrolled to, as the user does
                EXPECT_TRUE(gridClick(f.grdSuitou, row, col))
                    << "row " << row << " of " << f.grdSuitou.rows() << " from "
                    << f.grdSuitou.topRow() << ", grid enabled " << f.grdSuitou.enabled()
                    << ", window enabled " << f.enabled() << ", line " << text(before);
                driver.type(f.grdSuitou, std::to_string(s.amount));
                driver.key(f.grdSuitou, forms::kKeyReturn);
                after.amount = s.amount;
                followPlan(after, before);
                replace(expected, before, after);
                break;
            }
            case Op::CardAmount: {
                driver.click(f.optInputMode(1));
                f.grdSuitou.setTopRow(row);
                EXPECT_TRUE(forms::input::gridDblClick(
                    f.grdSuitou, row, ColOf(l.kind == 0 ? Item::Syunyu : Item::Sisyutu)));
                entry::frmSuitouDialog& card = entry::theSuitouDialog();
                EXPECT_TRUE(card.visible()) << "the entry card did not open on " << text(before);
                if (!card.visible()) break;
                driver.type(card.txtKingaku, std::to_string(s.amount));
                driver.click(card.cmdEdit(0));  // 上書き保存
                EXPECT_FALSE(card.visible());
                after.amount = s.amount;
                followPlan(after, before);
                replace(expected, before, after);
                break;
            }
            case Op::Delete: {
                for (int32_t r = 1; r < f.grdSuitou.rows(); ++r)
                    f.grdSuitou.setIsSelected(r, r == row);
                f.RowOperation(2);
                if (const auto it = expected.find(before); it != expected.end()) expected.erase(it);
                break;
            }
            case Op::CopyToNextDay: {
                for (int32_t r = 1; r < f.grdSuitou.rows(); ++r)
                    f.grdSuitou.setIsSelected(r, r == row);
                selectRow(f, row);
                f.RowOperation(0);
                f.cmdDay_Click(1);
                const int32_t free = static_cast<int32_t>(rowsWithLines(f).size()) + 1;
                for (int32_t r = 1; r < f.grdSuitou.rows(); ++r)
                    f.grdSuitou.setIsSelected(r, false);
                selectRow(f, free);
                f.RowOperation(1);
                Entry copy = before;
                copy.date = d + 1;
                copy.seq = 0;
                copy.card = 0;
                copy.revo = 0;
                copy.source = 0;
                copy.count = 0;
                copy.instalments.clear();
                // A copy is the user's own line, whatever posted the original.
                copy.jidou = 0;
                copy.kyuyo = 0;
                expected.insert(copy);
                break;
            }
            case Op::Card:
            case Op::Instalments: {
                selectRow(f, row, ColOf(Item::Kouza));
                cardName = s.card == kCard ? "カードA" : "カードB";
                code = s.card;
                // A revolving purchase cannot stay revolving on this card,
                // and the user is told so.
                if (l.revoFlg == 1 && l.creditCode != s.card)
                    driver.expectBox(1, "リボ払いを利用しない");
                f.CreditNotify(cardName, code, zero);
                after.card = s.card;
                after.revo = 0;
                followPlan(after, before);
                if (s.op == Op::Instalments) {
                    // The plan window's proposal as the user accepts it: the
                    // card's first payment date and the months after it.
                    int16_t n = s.payments;
                    std::vector<int32_t> amounts(static_cast<std::size_t>(n), l.amount / n);
                    amounts.back() += l.amount - (l.amount / n) * n;
                    std::vector<int32_t> dues;
                    const int32_t first = firstDue(s.card, l.date);
                    for (int k = 0; k < n; ++k) dues.push_back(dueAfter(s.card, first, k));
                    int32_t total = l.amount;
                    after.count = n;
                    after.instalments.clear();
                    for (int16_t k = 0; k < n; ++k)
                        after.instalments.push_back({static_cast<int16_t>(k + 1),
                                                     dues[static_cast<std::size_t>(k)],
                                                     amounts[static_cast<std::size_t>(k)]});
                    f.BunkatuNotify(n, amounts, dues, total);
                }
                replace(expected, before, after);
                break;
            }
            case Op::Revolving:
                selectRow(f, row, ColOf(Item::Kouza));
                cardName = s.card == kRevoCard ? "リボカード" : "リボカード2";
                code = s.card;
                f.CreditNotify(cardName, code, zero);
                code = s.card;
                f.RevoNotify(code);
                after.card = s.card;
                after.revo = 1;
                after.count = 0;
                after.instalments.clear();
                replace(expected, before, after);
                break;
            case Op::Cash:
                selectRow(f, row, ColOf(Item::Kouza));
                cardName.clear();
                code = 0;
                f.CreditNotify(cardName, code, zero);
                after.card = 0;
                after.revo = 0;
                after.count = 0;
                after.instalments.clear();
                replace(expected, before, after);
                break;
            case Op::Date: {
                // Another day of the line's month, typed in the day column.
                const int32_t first = rt::DateSerial(rt::Year(l.date), rt::Month(l.date), 1);
                const int32_t days =
                    rt::DateSerial(rt::Year(first), rt::Month(first) + 1, 1) - first;
                const int32_t to = first + static_cast<int32_t>((s.pick * 7 + 3) % days);
                selectRow(f, row, ColOf(Item::Hiduke));
                f.grdSuitou.setText(f.CheckCellValue(ColOf(Item::Hiduke), f.grdSuitou.rowData(row),
                                                     std::to_string(rt::Day(to))));
                if (to != before.date) {
                    after.date = to;
                    after.seq = 0;
                    followPlan(after, before);
                }
                replace(expected, before, after);
                break;
            }
            case Op::Category: {
                // A category of the kind drawn; a new one drops the card and
                // the account, and with it the line's place in the bank book.
                selectRow(f, row, ColOf(Item::Himoku));
                const bool changes = s.kind != l.kind || s.code1 != l.code1;
                if (changes && l.creditCode != 0) driver.expectBox(1, "クレジットカード");
                f.TekiyouNotifySub((s.kind == 0 ? "収入" : "支出") + std::to_string(s.code1),
                                   s.kind, s.code1, 0, 0, "", 0, 0);
                if (changes) {
                    after.kind = s.kind;
                    after.code1 = s.code1;
                    after.card = 0;
                    after.revo = 0;
                    after.count = 0;
                    after.instalments.clear();
                    after.kouza = 0;
                    after.account = 0;
                }
                replace(expected, before, after);
                break;
            }
            default:  // the other windows' steps went before
                break;
        }
        beforeSave(expected);
        int16_t cancel = 0;
        const bool saved = f.SuitoHozon(cancel) == 0 && !f.mSaveFailed;
        if (entry::theSuitouDialog().loaded()) entry::theSuitouDialog().unload();
        if (frm_ && frm_->loaded()) frm_->unload();
        frm_.reset();
        return saved;
    }

    // The bank book's month of the day: an account line, a deposit from
    // cash or a transfer added on the day, or a line retyped or deleted (a
    // transfer with its other half, as the window does).
    bool applyBank(const Step& s, Ledger& expected,
                   const std::function<void(const Ledger&)>& beforeSave) {
        const int32_t d = s.date;
        bankbook::KouzaBook book;
        book.LoadKouzaMonth(monthOf(d));
        const auto at = [&](int32_t i) -> data::SuitouLine& {
            return book.mLines[static_cast<std::size_t>(i)];
        };
        // What the bank book stores: the account flag, and cash for what
        // moves cash.
        const auto stored = [&](int32_t i) {
            Entry e = entryOf(at(i));
            e.account = 1;
            e.cash = at(i).kind == 2 && at(i).code1 >= 1 && at(i).code1 <= 4 ? 1 : 0;
            return e;
        };
        std::vector<int32_t> lines;
        for (int32_t i = 1; i <= book.mLineCnt; ++i)
            if (at(i).code1 != 0 && !testsupport::IsCardBill(at(i)) && at(i).kyuyoFlg == 0)
                lines.push_back(i);
        Op op = s.op;
        if ((op == Op::BankAmount || op == Op::BankDelete) && lines.empty()) op = Op::BankAdd;
        switch (op) {
            case Op::BankAdd: {
                const int32_t i = book.AppendLine();
                data::SuitouLine l = line(d, 0, s.kind, s.code1, s.amount);
                describe(l, s.pick / 2);
                l.cashFlg = 0;
                l.kouzaFlg = 1;
                l.kouzaCode = s.pick % 2 == 0 ? kAccount : kPayAccount;
                if (s.pick % 4 == 1) {  // 口座預入れ, from cash
                    l.kind = 2;
                    l.code1 = 1;
                }
                at(i) = l;
                expected.insert(stored(i));
                break;
            }
            case Op::Transfer: {
                const int32_t i = book.AppendLine();
                data::SuitouLine l = line(d, 0, 2, bankbook::kTransferOut, s.amount);
                l.cashFlg = 0;
                l.kouzaFlg = 1;
                l.kouzaCode = kAccount;
                at(i) = l;
                const int32_t n = book.AddTransferPartner(i, kPayAccount, "給与口座");
                expected.insert(stored(i));
                expected.insert(stored(n));
                break;
            }
            case Op::BankAmount: {
                const int32_t i = lines[s.pick % lines.size()];
                const int32_t partner =
                    bankbook::IsTransferLine(at(i)) ? book.FindTransferPartner(i) : 0;
                const Entry before = stored(i);
                const Entry otherBefore = partner != 0 ? stored(partner) : Entry{};
                at(i).amount = s.amount;
                if (book.MirrorTransfer(i) != 0) replace(expected, otherBefore, stored(partner));
                replace(expected, before, stored(i));
                break;
            }
            case Op::BankDelete: {
                const int32_t i = lines[s.pick % lines.size()];
                const int32_t partner =
                    bankbook::IsTransferLine(at(i)) ? book.FindTransferPartner(i) : 0;
                for (const int32_t gone : {i, partner}) {
                    if (gone == 0) continue;
                    if (const auto it = expected.find(stored(gone)); it != expected.end())
                        expected.erase(it);
                    at(gone).rowState = data::kRowDeleted;
                }
                break;
            }
            default:
                break;
        }
        book.MarkEdited();
        beforeSave(expected);
        return book.SuitoHozon() == 0 && !book.mSaveFailed;
    }

    // The accounting month the bank book shows the day in.
    static int16_t monthOf(int32_t d) {
        for (int16_t k = 1; k <= 12; ++k) {
            const data::KikanRec& m = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
            if (m.first <= d && d <= m.last) return k;
        }
        return 0;
    }

    // A card bill from the day's month on opened from the bank book as its
    // statement, of any card: an instalment's amount corrected, one added
    // for a purchase, or one deleted; on a revolving card's, the fee
    // retyped or the month's revolving payment taken off. OK, and the bank
    // book saved with the total the statement hands back. The user's lines
    // stay as they were; their plans lose or change what the statement did.
    bool applyStatement(const Step& s, Ledger& expected,
                        const std::function<void(const Ledger&)>& beforeSave) {
        // The first bill from the day's month on (the year round), of the
        // card drawn or, failing it, of the next card.
        std::unique_ptr<bankbook::KouzaBook> book;
        int32_t bill = 0;
        int16_t card = 0;
        for (int k = 0; k < 12 && bill == 0; ++k) {
            book = std::make_unique<bankbook::KouzaBook>();
            book->LoadKouzaMonth(static_cast<int16_t>((monthOf(s.date) - 1 + k) % 12 + 1));
            for (unsigned c = 0; c < 4 && bill == 0; ++c) {
                card = kCards[(s.pick / 4 + static_cast<unsigned>(s.card) + c) % 4].code;
                for (int32_t i = 1; i <= book->mLineCnt && bill == 0; ++i)
                    if (testsupport::IsCardBill(book->mLines[static_cast<std::size_t>(i)]) &&
                        book->mLines[static_cast<std::size_t>(i)].creditCode == card)
                        bill = i;
            }
        }
        if (bill == 0) {  // no bill in the year: nothing to open
            beforeSave(expected);
            return true;
        }
        ++statements;
        data::SuitouLine& billLine = book->mLines[static_cast<std::size_t>(bill)];
        accounts::CreMeisaiBook statement;
        statement.SetData(card, billLine.kouzaName, billLine.date);
        statement.Load(false);
        const int lines = statement.lineCount();
        const bool revolving = termsOf(card)->revolving;
        revolvingStatements += revolving ? 1 : 0;
        const unsigned way = s.pick / 2 % 3;
        const int line = lines == 0 ? 0 : 1 + static_cast<int>(s.pick % lines);
        // The plan of the purchase whose instalment the statement changes.
        const auto changePlan = [&](bool gone) {
            const accounts::MeisaiLine& m = statement.lineAt(line);
            const Entry* known = modelLine(expected, m.useDate, m.useSeq, m.count == 0 ? 1 : 0);
            if (known == nullptr) return;
            Entry e = *known;
            for (auto it = e.instalments.begin(); it != e.instalments.end(); ++it) {
                if (it->no != m.no) continue;
                if (gone)
                    e.instalments.erase(it);
                else
                    it->amount = s.amount;
                break;
            }
            if (e.instalments.empty()) e.count = 0;
            const auto at = expected.find(*known);
            expected.erase(at);
            if (e.added == 0 || !e.instalments.empty()) expected.insert(e);
        };
        if (way == 1 || (way != 1 && lines == 0 && !revolving)) {
            // A purchase before the payment date, of the open year.
            const int32_t used = std::max(std::min(s.date, statement.payDate() - 1), day(4, 1));
            const int n = statement.AppendLine();
            statement.PickCategory(n, 1, s.code1, 0, 0);
            statement.ApplyCell(n, accounts::kMeisaiYear, std::to_string(rt::Year(used)));
            statement.ApplyCell(n, accounts::kMeisaiMonth, std::to_string(rt::Month(used)));
            statement.ApplyCell(n, accounts::kMeisaiDay, std::to_string(rt::Day(used)));
            statement.ApplyCell(n, accounts::kMeisaiAmount, std::to_string(s.amount));
            statement.ApplyCell(n, accounts::kMeisaiKai, "1");
            Entry added;
            added.date = used;
            added.kind = 1;
            added.code1 = s.code1;
            added.card = card;
            added.added = 1;
            added.instalments = {{1, statement.payDate(), s.amount}};
            expected.insert(added);
        } else if (revolving && (lines == 0 || s.pick % 2 == 0)) {
            if (way == 0)
                statement.ApplyRevoCell(1, std::to_string(s.amount / 10));
            else
                statement.DeleteRevo();
        } else if (way == 0) {
            statement.ApplyCell(line, accounts::kMeisaiAmount, std::to_string(s.amount));
            changePlan(false);
        } else {
            statement.DeleteLine(line);
            changePlan(true);
        }
        beforeSave(expected);
        int32_t total = 0;
        std::vector<int32_t> perCategory;
        if (!statement.Save(false, total, perCategory)) return false;
        billLine.amount = total;
        book->MarkEdited();
        return book->SuitoHozon() == 0 && !book->mSaveFailed;
    }

    // The backup window's run over the open year, its recovery into the
    // ledger (the lines become those of the backup), or the take-over of the
    // ledger copied as an older version's installation; the files are closed
    // around the job as the program's windows close them.
    bool applyJob(const Step& s, Ledger& expected,
                  const std::function<void(const Ledger&)>& beforeSave) {
        const std::string archives = root_ + "/saved";
        Op op = s.op;
        if (op == Op::Restore && !backup_) op = Op::Backup;  // nothing to restore yet
        closeEverything();
        if (op == Op::Restore) expected = *backup_;
        beforeSave(expected);
        bool done = false;
        if (op == Op::Backup) done = randomjobs::BackUp(data::gNendo, kLedgerName, archives);
        if (op == Op::Restore) done = randomjobs::Restore(data::gNendo, kLedgerName, archives);
        if (op == Op::TakeOver) done = randomjobs::TakeOver(oldRoot(), driver, ending_ != nullptr);
        // The job is over, and with it a failed read put under it: what
        // follows is the test's own reading.
        btrtest::failReadsFrom(0);
        if (op == Op::TakeOver) done = done && randomjobs::TakenOver();
        data::gKakeiboPath = root_ + "/prog/kakeibo1/";
        reopen();
        setTables();
        return done;
    }
    std::string oldRoot() const { return root_ + "/old"; }
    static constexpr const char* kLedgerName = "家族";
    // The lines and the record files at the last backup that went through.
    std::optional<Ledger> backup_;
    std::map<std::string, std::vector<std::string>> backupRecords_;
    std::string archive_;  // its bytes

    // Around a job's step in this process: what its files must hold after it.
    std::map<std::string, std::vector<std::string>> recordsBefore_;
    void beforeJob(const Step& s) {
        // The ledger is put in the data root's list as the start-up leaves
        // it, here and not in the job: a test's own write under the step's
        // fault (the disk full) would be told as the job's.
        if (s.op == Op::Backup || s.op == Op::Restore || s.op == Op::TakeOver)
            randomjobs::EnsureListed(kLedgerName);
        // The older installation is made here, under no fault of the step's.
        if (s.op == Op::TakeOver) {
            closeEverything();
            randomjobs::MakeOldInstallation(data::gKakeiboPath, oldRoot());
            reopen();
        }
        if (s.op == Op::Restore)
            recordsBefore_ = randomjobs::Records(data::gKakeiboPath, backedUpFiles());
    }
    std::string afterJob(const Step& s, const Ledger& model) {
        if (s.op == Op::Backup || (s.op == Op::Restore && !backup_)) {
            // The archive is the old one or a whole new one: a new one holds
            // the ledger as it stood.
            const std::string now =
                randomjobs::ArchiveBytes(data::gNendo, kLedgerName, root_ + "/saved");
            if (now != archive_) {
                archive_ = now;
                backup_ = model;
                backupRecords_ = randomjobs::Records(data::gKakeiboPath, backedUpFiles());
            }
        } else if (s.op == Op::Restore) {
            const auto now = randomjobs::Records(data::gKakeiboPath, backedUpFiles());
            if (now != recordsBefore_ && now != backupRecords_)
                return "the year's record files are neither as before the recovery nor as "
                       "backed up";
        } else if (s.op == Op::TakeOver) {
            const auto now = randomjobs::Records(data::gKakeiboPath);
            const auto old = randomjobs::Records(oldRoot() + "/data/k1");
            if (now != old) {
                std::string differ;
                for (const auto& [name, records] : old)
                    if (!now.count(name) || now.at(name) != records) differ += " " + name;
                for (const auto& [name, records] : now)
                    if (!old.count(name)) differ += " +" + name;
                return "the taken-over record files differ from the old installation's:" + differ;
            }
        }
        return "";
    }
    static std::vector<std::string> backedUpFiles() {
        std::vector<std::string> names;
        for (const std::string& n : randomjobs::BackedUpNames(data::gNendo))
            if (n.ends_with(".dat")) names.push_back(n);
        return names;
    }
    static randomjobs::Writes writesOf(Op op) {
        using W = randomjobs::Writes;
        switch (op) {
            case Op::BankAdd:
            case Op::BankAmount:
            case Op::BankDelete:
            case Op::Transfer:
                return W::BankBook;
            case Op::Automatic:
                return W::Automatic;
            case Op::Slip:
                return W::Slip;
            case Op::YearEnd:
                return W::YearEnd;
            case Op::Statement:
                return W::Statement;
            case Op::Backup:
                return W::Backup;
            case Op::Restore:
                return W::Restore;
            case Op::TakeOver:
                return W::TakeOver;
            default:
                return W::CashBook;
        }
    }

    // The lines typed in the next year (not those its year end posts).
    static Ledger nextYearTyped() {
        data::NendoSwitch next(static_cast<int16_t>(data::gNendo + 1));
        data::OpenSuitou();
        Ledger l;
        auto& blk = data::gSuitouBlk;
        blk.KeyNo = 5;
        blk.KeyBuf.clear();
        for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) {
            data::SuitouLine line;
            data::ClearSuitouLine(line);
            data::SuitouRecToLine(blk.Rec, line);
            if (line.jidouFlg == 0) l.insert(entryOf(line));
        }
        data::gBtrStat = 0;
        return l;
    }
    // The line the step types in the next year; none on a full day.
    std::optional<data::SuitouLine> nextYearLine(const Step& s) const {
        const int32_t d = rt::DateSerial(data::gNendo + 1, 6, std::min(rt::Day(s.date), 30));
        if (std::count_if(nextYear_.begin(), nextYear_.end(),
                          [&](const Entry& e) { return e.date == d; }) >= kFullDay)
            return std::nullopt;
        return line(d, 0, s.kind, s.code1, s.amount);
    }

    // The year end run (keeping the next year's lines, or posting its
    // automatic entries afresh), a line typed and saved in the next year, and
    // the switch back: the open year's lines stay as they were, whatever is
    // done in the next.
    bool applyYearEnd(const Step& s, Ledger& expected,
                      const std::function<void(const Ledger&)>& beforeSave) {
        const int16_t year = data::gNendo;
        const std::optional<data::SuitouLine> typed = nextYearLine(s);
        beforeSave(expected);
        lifecycle::RunKurikosi(static_cast<int16_t>(s.pick % 2), static_cast<int16_t>(year + 1), 4,
                               1, "0", nullptr, nullptr);
        bool saved = data::gNendo == year + 1;
        if (saved && typed) {
            Book book;
            book.mViewMode = 0;
            book.LoadRange(typed->date, typed->date);
            book.mLines[static_cast<std::size_t>(book.AppendLine())] = *typed;
            saved = book.save() == 0 && !book.mSaveFailed;
            ++nextYearLines;
        }
        if (data::gNendo != year) lifecycle::SubNendoKirikae(year, nullptr, nullptr);
        setTables();
        yearEnds += saved && data::gNendo == year ? 1 : 0;
        return saved && data::gNendo == year;
    }

    // After a year end step: the lines typed in the next year are those
    // before it, and the one it typed if its save may have gone through.
    std::string checkNextYear(const Step& s) {
        const Ledger now = nextYearTyped();
        Ledger withTyped = nextYear_;
        if (const std::optional<data::SuitouLine> typed = nextYearLine(s))
            withTyped.insert(entryOf(*typed));
        withTyped = numbered(withTyped, now);
        if (now != nextYear_ && now != withTyped)
            return "the next year's typed lines are neither as before nor with the step's:\n" +
                   text(now) + "before:\n" + text(nextYear_);
        nextYear_ = now;
        return "";
    }
    Ledger nextYear_;  // what the user typed in the next year
    // Drawn in this process (a faulted step's child counts its own).
    int automaticTransfers = 0;
    int bonuses = 0;
    int nextYearLines = 0;
    int statements = 0;
    int revolvingStatements = 0;
    int yearEnds = 0;  // run and back in the open year

    static std::vector<data::JidouRec> storedEntries() {
        std::vector<data::JidouRec> out;
        data::gJidouBlk.KeyNo = 0;
        for (data::ReadFstJidou(); data::gBtrStat == 0; data::ReadNxtJidou())
            out.push_back(data::gJidouBlk.Rec);
        data::gBtrStat = 0;
        return out;
    }

    // The first day an entry posts on this year; 0 when it posts nothing.
    static int32_t firstPosting(const data::JidouRec& e) {
        const auto postings = testsupport::AutomaticPostingsOf(e, data::gStartDate);
        return postings.empty() ? 0 : postings.front().date;
    }
    // Where an entry's lines are taken back from: its first posting as it
    // stood or as it now stands, whichever is earlier; all of them when it
    // posts nothing this year.
    static int32_t takenBackFrom(const data::JidouRec& stored, const data::JidouRec* changed) {
        int32_t from = firstPosting(stored);
        if (changed != nullptr)
            if (const int32_t other = firstPosting(*changed);
                other != 0 && (from == 0 || other < from))
                from = other;
        return from != 0 ? from : data::gStartDate;
    }

    // An automatic entry registered, changed or deleted in the entry editor,
    // from the month of the day on: its lines are posted, replaced or taken
    // back with it.
    bool applyAutomatic(const Step& s, Ledger& expected,
                        const std::function<void(const Ledger&)>& beforeSave) {
        data::OpenJidou();  // as the entry window opens it: a bank book may have closed it
        const std::vector<data::JidouRec> entries = storedEntries();
        enum { Add, Change, Delete } way = Add;
        if (!entries.empty()) {
            const unsigned w = entries.size() < kMaxEntries ? s.pick % 3 : 1 + s.pick % 2;
            way = w == 0 ? Add : w == 1 ? Change : Delete;
        }
        postings::JidouBook book;
        postings::JidouInput in;
        in.day = static_cast<int16_t>(rt::Day(s.date));
        in.startMonth = static_cast<int16_t>(rt::Month(s.date));
        in.kouza = s.pick % 4 < 2 ? int16_t{0} : kAccount;
        in.amount = std::to_string(s.amount);
        const auto takeBack = [&](int16_t code, int32_t from) {
            for (auto it = expected.begin(); it != expected.end();)
                it = it->jidou != 0 && it->source == code && it->date >= from ? expected.erase(it)
                                                                              : std::next(it);
        };
        const auto post = [&](const data::JidouRec& e) {
            for (const testsupport::AutomaticPosting& p :
                 testsupport::AutomaticPostingsOf(e, data::gStartDate)) {
                Entry line;
                line.date = p.date;
                line.kind = e.b0;
                line.code1 = e.w5;
                line.amount = e.d31;
                line.kouza = e.w7;
                line.cash = p.cashFlg;
                line.account = p.kouzaFlg;
                line.jidou = 1;
                line.source = e.code;
                expected.insert(line);
            }
        };
        // Every other new entry moves money from one account to the other:
        // two entries, one per half, each posting its own lines.
        const bool transfer = way == Add && s.pick % 2 == 0;
        data::JidouRec changed;
        if (way == Add) {
            book.mKind = transfer ? postings::kJidouKindMove : s.kind;
            book.mCode1 = transfer ? static_cast<int16_t>(5 + s.pick / 2 % 2) : s.code1;
            changed.code = static_cast<int16_t>(entries.empty() ? 1 : entries.back().code + 1);
            changed.b0 = book.mKind;
            changed.w5 = book.mCode1;
            if (transfer) {
                book.mKouza = kAccount;
                book.mKouza2 = kPayAccount;
                in.kouza = kAccount;
            }
        } else {
            const data::JidouRec stored = entries[s.pick % entries.size()];
            if (!book.ShowStoredEntry(stored.code)) {
                ADD_FAILURE() << "entry " << stored.code << " is listed but cannot be shown";
                return false;
            }
            // A transfer cannot be changed, only deleted with its other half.
            if (book.shownIsTransfer()) way = Delete;
            if (way == Delete) {
                takeBack(stored.code, takenBackFrom(stored, nullptr));
                if (book.shownIsTransfer())
                    for (const data::JidouRec& other : entries)
                        if (other.code == stored.pairCode)
                            takeBack(other.code, takenBackFrom(other, nullptr));
                beforeSave(expected);
                std::vector<int16_t> removed;
                return book.DeleteJidouEntry(stored.code, removed);
            }
            changed = stored;
        }
        changed.b39 = in.day;
        changed.b40 = in.startMonth;
        changed.w7 = in.kouza;
        changed.d31 = s.amount;
        if (way == Change)
            takeBack(changed.code, takenBackFrom(entries[s.pick % entries.size()], &changed));
        post(changed);
        if (transfer) {
            data::JidouRec other = changed;
            other.code = static_cast<int16_t>(changed.code + 1);
            other.w5 = changed.w5 == 5 ? int16_t{6} : int16_t{5};
            other.w7 = kPayAccount;
            post(other);
            ++automaticTransfers;
        }
        beforeSave(expected);
        const auto result = book.SaveJidou(in, way == Change ? changed.code : int16_t{0});
        return result.outcome == postings::JidouBook::Outcome::Added ||
               result.outcome == postings::JidouBook::Outcome::Replaced;
    }

    // The earner's salary slip of a month typed, stored (登録) and posted
    // (出納帳へ転記) on the 25th, or a bonus slip on the 10th: the net pay in
    // cash or into an account, the deposit into the pay account, in place of
    // the month's earlier posting of the same kind. A salary and a bonus of
    // one month stand side by side.
    bool applySlip(const Step& s, Ledger& expected,
                   const std::function<void(const Ledger&)>& beforeSave) {
        const auto month = static_cast<int16_t>(rt::Month(s.date));
        const int16_t payKind = s.pick % 4 == 3 ? postings::kPayBonus : postings::kPaySalary;
        const int16_t payDay = payKind == postings::kPayBonus ? 10 : 25;
        const int32_t payDate = day(month, payDay);
        // The slip window counts months from the start year: January of the
        // year after is 13.
        const auto monthData = static_cast<int16_t>(month < 4 ? month + 12 : month);
        const int16_t payKouza = s.pick % 3 == 0 ? kAccount : int16_t{0};
        postings::KyuyoBook book;
        book.SetSlipOwner(kEarner, "花子", payKouza, 0);
        book.ReadLayout();
        const int32_t income = s.amount * 100;
        const int32_t deduction = s.amount * 10;
        const int32_t deposit = s.amount * 20;
        book.SetAmount(0, income);
        book.SetAmount(1, deduction);
        book.SetAmount(2, deposit);
        categories::HimokuRec c;
        if (!postings::ReadKyuyoHimoku("花子", payKind, c)) {
            ADD_FAILURE() << "the earner has no category for pay kind " << payKind;
            return false;
        }
        bool posted = false;
        for (auto it = expected.begin(); it != expected.end();) {
            const bool earlier = it->kyuyo != 0 && it->source == kEarner &&
                                 rt::Month(it->date) == month && it->code1 == c.code1 &&
                                 it->code2 == c.code2;
            posted = posted || earlier;
            it = earlier ? expected.erase(it) : std::next(it);
        }
        const auto inCash = static_cast<int16_t>(payKouza == 0 ? 1 : 0);
        const auto posting = [&](int32_t amount, int16_t kouza, int16_t cash) {
            Entry e;
            e.date = payDate;
            e.kind = c.kind;
            e.code1 = c.code1;
            e.amount = amount;
            e.kouza = kouza;
            e.cash = cash;
            e.account = static_cast<int16_t>(1 - cash);
            e.kyuyo = 1;
            e.source = kEarner;
            e.code2 = c.code2;
            return e;
        };
        expected.insert(posting(income - deduction - deposit, payKouza, inCash));
        expected.insert(posting(deposit, kPayAccount, 0));
        beforeSave(expected);
        bonuses += payKind == postings::kPayBonus ? 1 : 0;
        if (!book.KyuyoHozon(payKind, monthData, payDay)) return false;
        if (posted && !ending_) driver.expectBox(6, "既に転記されています。上書きしますか？");
        return book.KyuyoTenki(payKind, monthData, payDay);
    }

    // The stored bills of the cards paid at once or in instalments against
    // the model: what falls due on the payment day a bill's business day
    // stands for, every instalment of the card, of a plan or added on a
    // statement. Only the bank's calendar is the program's.
    static std::string billsDisagree(const Ledger& model) {
        std::string out;
        for (const data::SuitouLine& bill : testsupport::ReadLedgerContents().lines) {
            const CardTerms* c = testsupport::IsCardBill(bill) ? termsOf(bill.creditCode) : nullptr;
            if (c == nullptr || c->revolving) continue;
            int64_t due = 0;
            for (int back = 0; back <= 1; ++back) {
                const int32_t nominal =
                    payDateIn(rt::Year(bill.date), rt::Month(bill.date) - back, c->payDay);
                if (data::FncHolidayShift(static_cast<int16_t>(rt::Year(nominal)),
                                          static_cast<int16_t>(rt::Month(nominal)),
                                          static_cast<int16_t>(rt::Day(nominal)), 0) != bill.date)
                    continue;
                for (const Entry& e : model)
                    if (e.card == c->code)
                        for (const Instalment& i : e.instalments)
                            due += i.due == nominal ? i.amount : 0;
                break;
            }
            if (due != bill.amount)
                out += "the bill of card " + std::to_string(c->code) + " on " +
                       std::to_string(rt::Month(bill.date)) + "/" +
                       std::to_string(rt::Day(bill.date)) + " says " + std::to_string(bill.amount) +
                       ", the model's instalments due come to " + std::to_string(due) + "\n";
        }
        return out;
    }

    // Steps without a fault on the ledger as it stands, each judged as the
    // random run judges it; the first disagreement, or nothing.
    std::string runFixed(const std::vector<Step>& steps) {
        Ledger model = onFile();
        for (const Step& s : steps) {
            for (data::CreditEntry& c : data::gCreditTbl) c.revoChanged = 0;
            Ledger expected = model;
            if (!apply(s, expected, [](const Ledger&) {})) return s.text() + ": the save failed";
            const Ledger now = onFile();
            expected = numbered(expected, now);
            if (now != expected)
                return s.text() + ": the lines on file are not the user's:\n" + text(now) +
                       "expected:\n" + text(expected);
            if (const auto problems = testsupport::CheckLedger(); !problems.empty())
                return s.text() + ": " + testsupport::Joined(problems) + "on file:\n" +
                       dump(testsupport::ReadLedgerContents());
            if (const std::string bills = billsDisagree(now); !bills.empty())
                return s.text() + ": " + bills;
            model = now;
        }
        return "";
    }

    // The step in a child whose save meets the fault; the ledger after it is
    // the one before the step or, where the save may have ended, the one
    // after it.
    std::string applyWithFault(const Step& s, Ledger& model) {
        const std::string afterFile = root_ + "/after.txt";
        const std::string askedFile = root_ + "/asked.txt";
        const std::string boxesFile = root_ + "/boxes.txt";
        const std::string editFile = root_ + "/edit.txt";
        std::filesystem::remove(afterFile);
        std::filesystem::remove(askedFile);
        std::filesystem::remove(boxesFile);
        std::filesystem::remove(editFile);
        closeEverything();
        // A connection the child inherited would write past the fault.
        if (const std::string open = filesOpenIn(data::gKakeiboPath); !open.empty())
            return "files still open before the fork:" + open;
        const pid_t child = ::fork();
        if (child == 0) {
            // The step's edit answers only the boxes it expects (a notice the
            // edit itself calls for); what the save shows under the fault is
            // judged below, box by box.
            bool saving = false;
            std::vector<std::string> editFaults;
            driver.setFailureHandler([&](const std::string& why) {
                if (!saving) editFaults.push_back(why);
            });
            std::size_t editBoxes = 0;
            pid_t holder = -1;
            if (s.fault == Fault::Lock) {
                // Any record file the step writes, held by another program:
                // those a run of the step without the fault wrote, or for a
                // job that puts whole files in place, those it replaces.
                std::vector<std::string> files = randomjobs::RecordFilesWrittenBy(
                    [&] {
                        reopen();
                        Ledger scratch = model;
                        apply(s, scratch, [](const Ledger&) {});
                    },
                    root_, data::gKakeiboPath);
                if (files.empty())
                    files = randomjobs::RecordFilesWritten(writesOf(s.op), data::gKakeiboPath,
                                                           data::gNendo);
                holder = files.empty()
                             ? holdLedgerFile()
                             : randomjobs::HoldRecordFile(files[s.faultPick % files.size()]);
            }
            // A kill or a signal may come at a change of the file layer too
            // (a copy, a rename), not only at a record file's.
            if (s.fault == Fault::Kill || s.fault == Fault::Signal)
                sys::setChangeHook([] { btrtest::countFaultOperation(); }, false);
            const int signo = s.faultPick % 2 == 0 ? SIGTERM : SIGHUP;
            if (s.fault == Fault::Signal) {
                // The program's own handling: before its loop runs the signal
                // ends it; afterwards the loop closes it once the save is done.
                sys::watchEndSignals();
                if (s.faultPick / 2 % 2 == 0) sys::endSignalsReachTheLoop();
                btrtest::installFaultVfs({0, -1, true, s.faultAt, signo});
            }
            if (s.fault == Fault::ReadFail) btrtest::installFaultVfs({0, -1, true});
            if (s.fault == Fault::Kill) btrtest::installFaultVfs({s.faultAt, -1, true});
            if (s.fault == Fault::DiskFull) btrtest::installFaultVfs({0, s.faultAt, true});
            if (s.fault == Fault::Lock) btr::setBusyTimeoutMs(50);
            if (s.fault == Fault::Question) {
                shell::gHozonMode = 1;  // the books ask before they save
                ending_ = std::make_unique<SessionEnding>();
            }
            // As the program commits: the test suite's quick writes leave out
            // the super-journal, and with it a save's atomicity over its files.
            const testsupport::ProgramWrites writes;
            reopen();
            Ledger expected = model;
            bool saved = false;
            // A save that ends the program (the fatal path's box) failed.
            const int ended = driver.endsProgram([&] {
                saved = apply(s, expected, [&](const Ledger& after) {
                    saving = true;
                    editBoxes = driver.shownBoxes().size();
                    if (s.fault == Fault::ReadFail) btrtest::failReadsFrom(s.faultAt);
                    if (!ending_ && driver.pendingBoxes() != 0)
                        editFaults.push_back("a box the edit calls for was not shown");
                    std::ofstream out(afterFile);
                    for (const Entry& e : after) write(out, e);
                });
            });
            if (ended >= 0) saved = false;
            if (holder > 0) randomjobs::ReleaseHolder(holder);
            // A signal the save went past waits for the loop, which ends the
            // program once the step is done.
            if (s.fault == Fault::Signal && btrtest::faultOperationsSeen() >= s.faultAt &&
                sys::takeEndSignal() != signo)
                editFaults.push_back("the signal did not reach the program's loop");
            if (ending_) std::ofstream(askedFile) << ending_->asked;
            if (!ending_) {
                std::ofstream edit(editFile);
                for (std::string why : editFaults) {
                    std::replace(why.begin(), why.end(), '\n', ' ');
                    edit << why << '\n';
                }
            }
            // What the user was told by the save, the step's own questions
            // (save, post again) left out: one line a box.
            std::ofstream told(boxesFile);
            const std::vector<forms::ShownBox>& shown = driver.shownBoxes();
            for (std::size_t b = editBoxes; b < shown.size(); ++b) {
                const forms::ShownBox& box = shown[b];
                if (box.prompt.find("保存しますか") != std::string::npos ||
                    box.prompt.find("上書きしますか") != std::string::npos ||
                    randomjobs::IsJobsOwnBox(box.prompt))
                    continue;
                std::string prompt = box.prompt;
                std::replace(prompt.begin(), prompt.end(), '\n', ' ');
                std::replace(prompt.begin(), prompt.end(), '\r', ' ');
                told << prompt << '\n';
            }
            told.close();
            ::_exit(saved ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // As the next start does: a switch of files the kill cut short is
        // finished or put back before anything reads the ledger.
        sys::recoverSwitches(data::gDataPath);
        // LEDGRIX_RANDOM_KEEP=folder keeps the files as the fault left them,
        // before anything settles them, for a failure to be looked into.
        if (const char* keep = std::getenv("LEDGRIX_RANDOM_KEEP"); keep != nullptr && *keep != 0) {
            std::error_code ec;
            std::filesystem::remove_all(keep, ec);
            std::filesystem::copy(data::gKakeiboPath, keep,
                                  std::filesystem::copy_options::recursive, ec);
        }
        reopen();
        Ledger after;
        std::ifstream in(afterFile);
        for (Entry e; read(in, e);) after.insert(e);
        const Ledger now = onFile();
        after = numbered(after, now);
        if (int asked = 0; std::ifstream(askedFile) >> asked) questions += asked;
        const bool exited = WIFEXITED(status);
        const int code = exited ? WEXITSTATUS(status) : -1;
        ++outcomes[{s.fault, code}];
        if (exited && code == 0 && now != after)
            return "the save said saved, but the lines on file are not the user's:\n" + text(now) +
                   "expected:\n" + text(after);
        // A statement is two saves: its window stores its lines, then the
        // bank book its month; the second failing leaves the first's lines.
        const bool firstSaveStands = s.op == Op::Statement && now == after;
        if (exited && code == 1 && now != model && !firstSaveStands)
            return "the save failed, but the lines on file changed:\n" + text(now) + "before:\n" +
                   text(model);
        if (!exited && now != model && now != after)
            return "a kill left lines neither as before nor as saved:\n" + text(now) + "before:\n" +
                   text(model) + "after:\n" + text(after);
        if (exited && code > 1) return "the step ended with status " + std::to_string(code);
        std::ifstream edit(editFile);
        if (std::string why; std::getline(edit, why) && !why.empty())
            return "the step's edit before the save: " + why;
        // What the user was told: a save that went through says nothing, one
        // that failed on the full disk, the held file or the failed read says
        // so once.
        std::vector<std::string> told;
        std::ifstream boxes(boxesFile);
        for (std::string box; std::getline(boxes, box);) told.push_back(box);
        const bool failing =
            s.fault == Fault::DiskFull || s.fault == Fault::Lock || s.fault == Fault::ReadFail;
        if (exited && code == 0 && failing && !told.empty())
            return "the save went through, but the user was told: " + told.front();
        if (exited && code == 1 && failing && told.size() != 1)
            return "the save failed with " + std::to_string(told.size()) +
                   " box(es) instead of one:" + [&] {
                       std::string all;
                       for (const std::string& t : told) all += "\n  " + t;
                       return all;
                   }();
        if (exited && code == 1 && failing && !toldWhy(s.fault, told.front()))
            return "the save failed, but the user was told: " + told.front();
        model = now;
        return "";
    }

    // Whether the box of a failed save tells the user what became of it: on
    // the full disk, that the disk is full or that nothing was saved. A file
    // held past the wait is told in the access layer's words.
    static bool toldWhy(Fault fault, const std::string& box) {
        if (fault != Fault::DiskFull) return true;
        return box.find("ディスクが一杯") != std::string::npos ||
               box.find("できませんでした") != std::string::npos;
    }

    static std::string filesOpenIn(const std::string& folder) {
        std::string open;
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
            if (!ec && target.rfind(folder, 0) == 0) open += " " + target;
        }
        return open;
    }

    // How the faulted saves ended: exit 0 saved, 1 failed, -1 killed.
    std::map<std::pair<Fault, int>, int> outcomes;
    int questions = 0;  // answered as the session ended
    // In a child whose session ends at a question: answers every box.
    std::unique_ptr<SessionEnding> ending_;

    // Another program's transaction holding the ledger file's write lock
    // until it is killed; forked before this process opens the file.
    static pid_t holdLedgerFile() {
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the step
            ::close(ready[0]);
            data::OpenSuitou();
            const bool held = btr::beginTransaction() == btr::kOk &&
                              btr::lockInTransaction(data::gSuitouBlk.PosBlk) == btr::kOk;
            const char byte = held ? 1 : 0;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        if (::read(ready[0], &byte, 1) != 1) byte = 0;
        ::close(ready[0]);
        return pid;
    }
};

// CI's seeds: one draw can miss a fault that another reaches within the
// short run. A seed given from outside runs alone, on the first of them.
class RandomLedgerSeeds : public RandomLedgerTest,
                          public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomLedgerSeeds, UserStepsAndFaultsKeepTheLedgerWhole) {
    const int given = envNumber("LEDGRIX_RANDOM_SEED", -1);
    if (given >= 0 && GetParam() != kDefaultSeeds[0]) GTEST_SKIP() << "one seed given";
    const unsigned seed = given >= 0 ? static_cast<unsigned>(given) : GetParam();
    const int steps = envNumber("LEDGRIX_RANDOM_STEPS", kDefaultSteps);
    std::mt19937 rng(seed);
    Ledger model;
    std::vector<std::string> done;
    auto report = [&](int n, const std::string& why) {
        std::string s = "seed " + std::to_string(seed) + ", step " + std::to_string(n) + ": " +
                        why + "\nsteps:\n";
        for (std::size_t i = 0; i < done.size(); ++i)
            s += "  " + std::to_string(i + 1) + ". " + done[i] + "\n";
        return s;
    };
    std::map<Op, int> drawn;
    for (int n = 1; n <= steps; ++n) {
        const Step s = drawStep(rng);
        ++drawn[s.op];
        done.push_back(s.text());
        for (data::CreditEntry& c : data::gCreditTbl) c.revoChanged = 0;
        beforeJob(s);
        if (s.fault == Fault::None) {
            Ledger expected = model;
            const bool saved = apply(s, expected, [](const Ledger&) {});
            ASSERT_FALSE(HasFailure()) << report(n, "the step itself failed");
            ASSERT_TRUE(saved) << report(n, "the save failed without a fault");
            const Ledger now = onFile();
            expected = numbered(expected, now);
            ASSERT_TRUE(now == expected)
                << report(n, "the lines on file are not the user's:\n" + text(now) + "expected:\n" +
                                 text(expected));
            model = now;
        } else {
            const std::string why = applyWithFault(s, model);
            ASSERT_TRUE(why.empty()) << report(n, why);
        }
        if (s.op == Op::YearEnd) {
            const std::string why = checkNextYear(s);
            ASSERT_TRUE(why.empty()) << report(n, why);
        }
        if (const std::string why = afterJob(s, model); !why.empty()) FAIL() << report(n, why);
        const testsupport::LedgerContents contents = testsupport::ReadLedgerContents();
        const auto problems = testsupport::CheckLedger();
        ASSERT_TRUE(problems.empty())
            << report(n, "the ledger disagrees with itself:\n" + testsupport::Joined(problems) +
                             "on file:\n" + dump(contents));
        const std::string bills = billsDisagree(model);
        ASSERT_TRUE(bills.empty()) << report(n, bills + "on file:\n" + dump(contents));
    }
    std::printf("seed %u: %d steps, %zu lines at the end\n", seed, steps, model.size());
    for (const auto& [op, count] : drawn) std::printf("  %s: %d\n", name(op), count);
    const char* faults[] = {"",       "disk full",  "kill", "lock", "session end",
                            "signal", "failed read"};
    const char* ends[] = {"killed", "saved", "failed"};
    std::printf("  questions answered as the session ended: %d\n", questions);
    std::printf(
        "  automatic transfers %d, bonus slips %d, year ends %d, lines typed in the next year %d, "
        "statements opened %d (revolving %d)\n",
        automaticTransfers, bonuses, yearEnds, nextYearLines, statements, revolvingStatements);
    int pastYearEnd = 0;
    for (const Entry& e : model)
        pastYearEnd +=
            static_cast<int>(std::count_if(e.instalments.begin(), e.instalments.end(),
                                           [](const Instalment& i) { return i.due > day(3, 31); }));
    std::printf("  instalments due after the year's end: %d\n", pastYearEnd);
    for (const auto& [key, count] : outcomes)
        std::printf("  %s: %s %d\n", faults[static_cast<int>(key.first)],
                    key.second >= -1 && key.second <= 1 ? ends[key.second + 1] : "other", count);
    // The faults must reach the saves, or the sequence tests nothing of them.
    EXPECT_GT((outcomes[{Fault::DiskFull, 1}] + outcomes[{Fault::Kill, -1}]), 0);
    EXPECT_GT(questions, 0);
    // CI's short runs reach a statement and the year end in this process.
    if (steps >= kDefaultSteps) {
        EXPECT_GT(statements, 0);
        EXPECT_GT(yearEnds, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomLedgerSeeds, ::testing::ValuesIn(kDefaultSeeds));

// Sequences the random runs once failed on, kept as they are.
TEST_F(RandomLedgerTest, FixedSequencesKeepTheLedgerWhole) {
    const auto step = [](Op op, int32_t date, unsigned pick, int16_t card = 0, bool month = false) {
        Step s;
        s.op = op;
        s.date = date;
        s.pick = pick;
        s.kind = 1;
        s.code1 = 3;
        s.amount = 2600;
        s.card = card;
        s.monthView = month;
        return s;
    };
    Step inThree = step(Op::Instalments, day(2, 11), 0, kCard);
    inThree.payments = 3;
    Step julyInThree = step(Op::Instalments, day(7, 5), 0, kCard);
    julyInThree.payments = 3;
    Step retyped = step(Op::Amount, day(7, 5), 0);
    retyped.amount = 3100;
    Step income = step(Op::Category, day(1, 31), 0);
    income.kind = 0;
    income.code1 = 5;
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        // A statement takes off the one payment; the day typed again as it
        // was (as the entry card does) made a plan anew and billed it again.
        {"a day retyped on a purchase a statement settled",
         {step(Op::AddCash, day(10, 4), 0), step(Op::Card, day(10, 4), 0, kCard),
          step(Op::Statement, day(11, 5), 4, 3), step(Op::Date, day(10, 4), 0, 0, true)}},
        // A plan follows its line: shares of a new amount (the first takes
        // what the division leaves), due dates a month on when the line
        // moves past the closing day.
        {"instalments follow their line's amount and day",
         {step(Op::AddCash, day(7, 5), 0), julyInThree, retyped,
          step(Op::Date, day(7, 5), 3, 0, true)}},
        // The entry card retypes the day in the month view: the line kept
        // its place but was numbered again.
        {"the entry card in the month view",
         {step(Op::AddCash, day(8, 16), 0), step(Op::AddCash, day(8, 16), 1),
          step(Op::CardAmount, day(8, 16), 0, 0, true)}},
        // A revolving purchase moved past its card's closing day (the 20th)
        // was paid in June at its old day and again in July at its new one.
        {"a revolving purchase moved across the closing day",
         {step(Op::AddCash, day(5, 10), 0), step(Op::Revolving, day(5, 10), 0, kRevoCard2),
          step(Op::Date, day(5, 10), 3, 0, true)}},
        // Enter after an amount goes on to the line below, a salary posted
        // in cash on the 25th: it used to say the salary cannot be changed.
        {"an amount above a salary line in the month view",
         {step(Op::AddCash, day(10, 21), 0), step(Op::Slip, day(10, 21), 1),
          step(Op::Amount, day(10, 21), 0, 0, true)}},
        // A deposit from cash made an income in the cash book loses its
        // account, and stayed in the bank book on account 0.
        {"a deposit made an income", {step(Op::BankAdd, day(1, 31), 1), income}},
        // An automatic transfer on the 31st: August's posting moves on to
        // Monday 2 September, so September holds two of each half. Retyping
        // the one of the 30th in the bank book mirrored it onto the 2nd's.
        {"an automatic transfer posted twice in a month",
         {step(Op::Automatic, day(8, 31), 0), step(Op::BankAmount, day(9, 8), 2)}},
        // March's statement takes off the first of three instalments: the
        // others, due after the year, are the plan less what it took.
        {"a statement takes the year's last instalment of three",
         {step(Op::AddCash, day(2, 11), 0), inThree, step(Op::Statement, day(3, 2), 4, 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string why = runFixed(c.steps);
        EXPECT_TRUE(why.empty()) << why;
    }
}

}  // namespace
}  // namespace randomtest
}  // namespace cashtest
