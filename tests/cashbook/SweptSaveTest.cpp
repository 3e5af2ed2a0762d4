// The cash book's save writes the lines, their card plans and their
// companions, several files at once: killed at any change, or met by another
// program taking every file at any change, it leaves the year as it was or
// as the save leaves it, and after a fatal box the program is gone.
#include <gtest/gtest.h>

#include "tests/cashbook/CashFixture.h"
#include "tests/support/KillSweep.h"

namespace cashtest {
namespace {

struct Book : cashbook::SuitouBook {
    data::SuitouLine& at(int32_t i) { return mLines[static_cast<std::size_t>(i)]; }
};

class SweptSave : public CashTest {
  protected:
    SweptSave() {
        storeHimoku(1, 3, "食費", 1);
        storeCard(1, 15, 2, 27);
        store(line(day(5, 20), 1, 1, 3, 3000, 1));
        storeInstalment(day(5, 20), 1, 1, day(6, 27), 1500, 1, 2);
        storeInstalment(day(5, 20), 1, 1, day(7, 27), 1500, 2, 2);
        store(line(day(5, 20), 2, 1, 3, 400));
        storeCompanion(day(5, 20), 2, 5, day(6, 1));
        store(line(day(5, 21), 1, 1, 3, 800));
    }

    // The month in the book, as the window loads it once its files are open.
    static void loadMay(Book& book) {
        testsupport::OpenCashBookFiles();
        accounts::OpenSuiRev();
        book.mViewMode = 0;
        book.LoadRange(day(5, 1), day(5, 31));
    }
    static void save(Book& book) {
        book.MarkEdited();
        int16_t cancel = 0;
        book.SuitoHozon(cancel);
    }
};

TEST_F(SweptSave, AMonthsSaveEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    const killtest::Job jobs[] = {
        {"a card purchase's plan changed, a line with a companion deleted, a line added",
         [] {
             Book book;
             loadMay(book);
             book.at(1).rowState = 1;
             book.at(1).amount = 4000;
             book.AddBunkatuSchedule(book.at(1));
             book.at(1).bunkatuNo = book.mBunkatuCnt;
             book.mBunkatuTbl[static_cast<std::size_t>(book.mBunkatuCnt)].dates[0] = day(6, 27);
             book.at(2).rowState = data::kRowDeleted;
             const int32_t added = book.AppendLine();
             book.at(added) = line(day(5, 22), 0, 1, 3, 250);
             save(book);
         },
         48, 12},
        {"a card purchase moved to another day",
         [] {
             Book book;
             loadMay(book);
             book.at(1).date = day(5, 21);
             book.at(1).rowState = 1;
             book.AddBunkatuSchedule(book.at(1));
             book.at(1).bunkatuNo = book.mBunkatuCnt;
             save(book);
         },
         48, 12},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

}  // namespace
}  // namespace cashtest
