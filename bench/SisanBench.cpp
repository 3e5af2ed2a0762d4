// The asset table's balances at the end of the fiscal year's last month, on a
// year of 20,000 account lines over four asset accounts and two cards that
// pay from them (one by instalments, one revolving), headless, beside the
// same balances taken with plain SQLite, the two alternately first.
//
// Timed as a user meets it: after an entry. Before each pair (untimed) one
// account line is entered, in the ledger file through the program's write
// and in the plain copy through a connection of its own. The program keeps
// day sums of the account lines between runs while the ledger file is
// unchanged; the entry changes it, so each run walks the year's account
// lines again, then reads the instalments by due date and the revolving
// card's schedule by card and date. The reference (bench/PlainBalances.h)
// does the same on the year copied (untimed) into a plain database with
// indexes of its own on the account lines (account, date), the instalments
// (due date) and the revolving schedule (card, date): in a read transaction
// it checks the copy's data version, keeps day sums built from the same rows
// the same way (dropped when the version moved, as the entry moves it),
// adds them up, and reads the instalments and the schedule anew. Both
// sides' balances are held against each other and against the sums the
// bench made as it wrote the lines.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "bankbook/SisanBook.h"
#include "bench/BenchSupport.h"
#include "bench/PlainBalances.h"
#include "bench/PlainLedger.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestDriver.h"

namespace {

constexpr int kLines = 20000;
constexpr int kAccounts = 4;
constexpr int32_t kInstalment = 10000;
constexpr int32_t kRevoPayment = 5000;
constexpr double kGoal = 1.5;
// A run that walks the year's lines takes a few milliseconds: the pairs of a
// row that long.
constexpr int kRounds = bench::kSteadyPairs;

// The year's lines; expected(k) collects each account's balance the plain way.
void writeLines(uint32_t seed, std::vector<int64_t>& expected) {
    btr::beginTransaction();
    bench::WriteSpreadLines(rt::DateSerial(2002, 4, 1), 365, kLines, seed,
                            [&](data::SuitouLine& l, uint32_t r) {
                                l.kind = static_cast<int16_t>(r % 2);  // income or expense
                                l.code1 = static_cast<int16_t>(1 + r / 2 % 10);
                                l.amount = static_cast<int32_t>(100 + r % 50000);
                                l.kouzaFlg = 1;
                                l.kouzaCode = static_cast<int16_t>(1 + r % kAccounts);
                                expected[static_cast<std::size_t>(l.kouzaCode - 1)] +=
                                    l.kind == 0 ? l.amount : -l.amount;
                            });
    btr::endTransaction();
}

// Card 1 pays instalments from account 1, card 2 revolving payments from
// account 2, once a month each.
bool writeCards(std::vector<int64_t>& expected) {
    bool ok = true;
    for (int16_t c = 1; c <= 2; ++c) {
        data::CreditEntry e;
        e.code = c;
        e.kouzaCode = c;
        e.payDay = static_cast<int16_t>(10 * c);
        e.revoFlg = c == 2 ? 1 : 0;
        data::gCreditTbl.push_back(e);
    }
    data::gCreditCnt = 2;
    for (int m = 0; m < 12; ++m) {
        auto& rec = data::gBunkatBlk.Rec;
        rec.fill(0);
        rec[0] = 1;
        data::putI16(rec.data(), data::bunkat_rec::kCard, 1);
        data::putI32(rec.data(), data::bunkat_rec::kUseDate, rt::DateSerial(2002, 3 + m, 1));
        data::putI16(rec.data(), data::bunkat_rec::kUseSeqNo, static_cast<int16_t>(m + 1));
        data::putI32(rec.data(), data::bunkat_rec::kDueDate, rt::DateSerial(2002, 4 + m, 10));
        data::putI32(rec.data(), data::bunkat_rec::kAmount, kInstalment);
        data::putI16(rec.data(), data::bunkat_rec::kNo, 1);
        data::putI16(rec.data(), data::bunkat_rec::kCount, 1);
        data::gBunkatBlk.KeyNo = 0;
        ok = !data::WriteBunkatu().failed() && ok;
        accounts::RevoLine pay{2, rt::DateSerial(2002, 4 + m, 20), 0, 0, kRevoPayment, 0};
        ok = !accounts::WriteRevo(pay).failed() && ok;
        expected[0] -= kInstalment;
        expected[1] -= kRevoPayment;
    }
    return ok;
}

}  // namespace

int main() {
    forms::TestDriver driver;
    const std::filesystem::path root = bench::MakeLedgerRoot("sisan-bench-");
    bench::SetFiscalYear(2002);
    std::vector<int64_t> expected;
    for (int16_t k = 1; k <= kAccounts; ++k) {
        data::gKouzaTbl.push_back({1, "資産" + std::to_string(k), k, 1000000 * k, 0});
        expected.push_back(1000000 * k);
    }
    data::gKouzaCnt = kAccounts;
    data::OpenSuitou();
    data::OpenBunkatu();
    accounts::OpenRevo();
    writeLines(4242, expected);
    const bool cardsWritten = writeCards(expected);

    const std::filesystem::path plainPath = root / "plain.db";
    const bool copied = cardsWritten &&
                        bench::plain::WriteYear(2002, plainPath, true, bench::plain::kAccountIndex,
                                                data::gStartDate) &&
                        bench::plain::WriteRevo(plainPath) == 12;
    bench::plain::Balances plainDb(plainPath);
    const bench::plain::Accounts plainAccounts;

    bankbook::SisanBook book;
    std::vector<int32_t> plain;
    bool plainOk = true;
    const int32_t march = bankbook::SisanBook::MonthEnd(15);
    bool entered = true;
    int entries = 0;
    // An account line a day into the year's months before March.
    const auto enter = [&] {
        data::SuitouLine l;
        const int n = entries++;
        l.date = rt::DateSerial(2002, 4 + n % 11, 1 + n % 28);
        l.seqNo = static_cast<int16_t>(1000 + n);
        l.kind = static_cast<int16_t>(n % 2);
        l.code1 = 1;
        l.amount = 1000 + n;
        l.kouzaFlg = 1;
        l.kouzaCode = static_cast<int16_t>(1 + n % kAccounts);
        expected[static_cast<std::size_t>(l.kouzaCode - 1)] += l.kind == 0 ? l.amount : -l.amount;
        entered = bench::plain::EnterLine(plainPath, l) && entered;
    };
    const bench::Pairs pairs = bench::TimePairsAfter(
        kRounds, kGoal, enter, [&] { book.CalcZandaka(march); },
        [&] {
            plainOk = bench::plain::Exec(plainDb.db(), "BEGIN") && plainOk;
            plainDb.at(plainAccounts, data::gStartDate, march, data::gStartDate, plain);
            plainOk = bench::plain::Exec(plainDb.db(), "COMMIT") && plainOk;
        });

    bool right = copied && entered && plainDb.ok() && plainOk && plain == book.mZandaka;
    for (std::size_t k = 0; k < expected.size(); ++k)
        right = right && book.mZandaka[k] == expected[k];

    const bool met =
        right && bench::Report("asset balances", "balances at the end of March after an entry",
                               "the same balances with plain SQLite", pairs, kGoal);
    accounts::CloseRevo();
    data::CloseSuitou();
    data::CloseBunkatu();
    std::filesystem::remove_all(root);
    if (!right) {
        std::string got;
        for (std::size_t k = 0; k < expected.size(); ++k)
            got += " " + std::to_string(book.mZandaka[k]) + "/" +
                   std::to_string(k < plain.size() ? plain[k] : -1) + "/" +
                   std::to_string(expected[k]);
        bench::ReportWrong("asset balances", "balances (program/plain/expected)" + got);
        return 1;
    }
    return met ? 0 : 1;
}
