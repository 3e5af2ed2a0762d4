// The bank book's save rewrites the month's account lines with their
// companions and the accounts' month totals, several files at once: killed
// at any change, or met by another program taking every file at any change,
// it leaves the year as it was or as the save leaves it, and after a fatal
// box the program is gone.
#include <gtest/gtest.h>

#include "tests/bankbook/BankFixture.h"
#include "tests/support/KillSweep.h"

namespace banktest {
namespace {

class SweptSave : public BankTest {
  protected:
    SweptSave() {
        store(account(day(6, 5), 1, 1, 3, 1, 100));
        data::SuitouLine both = account(day(6, 5), 2, 2, 2, 2, 200);
        both.cashFlg = 1;
        store(both);
        storeCompanion(day(6, 5), 2, 4, 0);
        store(account(day(6, 9), 1, 0, 1, 2, 900));
    }
    // June in the book, as the window loads it once its files are open.
    static void loadJune(Book& book) {
        testsupport::OpenCashBookFiles();
        accounts::OpenSuiRev();
        categories::OpenHimoku(data::gKakeiboPath);
        book.load(3);
    }
};

TEST_F(SweptSave, AMonthsSaveEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    const killtest::Job jobs[] = {
        {"a line with a companion deleted, one changed, one added",
         [] {
             Book book;
             loadJune(book);
             book.at(2).rowState = data::kRowDeleted;
             book.at(1).amount = 111;
             book.add(account(day(6, 12), 0, 1, 3, 2, 50));
             book.MarkEdited();
             book.SuitoHozon();
         },
         6, 6},
        {"the month saved as the book is left",
         [] {
             Book book;
             loadJune(book);
             book.at(3).amount = 950;
             book.MarkEdited();
             book.SuitoHozon(true);
         },
         6, 6},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

}  // namespace
}  // namespace banktest
