// An automatic entry's save and a salary slip's posting write the entry or
// the slip and the ledger lines they post, several files at once, and an
// earner added or renamed writes its name and the categories its slips are
// posted under: killed at any change, or met by another program taking every
// file at any change, each leaves the files as they were or as the job leaves
// them, and after a fatal box the program is gone.
#include <gtest/gtest.h>

#include "postings/frmKyuyoName.h"
#include "tests/postings/JidouFixture.h"
#include "tests/postings/SlipFixture.h"
#include "tests/support/KillSweep.h"

namespace {

class SweptJidou : public jidoutest::JidouTest {
  protected:
    SweptJidou() {
        pick(book, {1, 3, 0, 15, 4, "700"});
        EXPECT_EQ(book.SaveJidou(input({1, 3, 0, 15, 4, "700"}), 0).code, 1);
    }
    postings::JidouBook book;
};

TEST_F(SweptJidou, AnEntrysSaveEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    const jidoutest::Entry added{0, 1, 1, 29, 4, "300000"};
    const jidoutest::Entry changed{1, 3, 0, 6, 5, "5000"};
    const killtest::Job jobs[] = {
        {"an entry added with its year of lines",
         [&] {
             openFiles();
             pick(book, added);
             book.SaveJidou(input(added), 0);
         },
         6, 6},
        {"an entry replaced, its lines moved",
         [&] {
             openFiles();
             book.ShowStoredEntry(1);
             pick(book, changed);
             book.SaveJidou(input(changed), 1);
         },
         6, 6},
        {"an entry deleted with its lines",
         [&] {
             openFiles();
             book.ShowStoredEntry(1);
             std::vector<int16_t> removed;
             book.DeleteJidouEntry(1, removed);
         },
         6, 6},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

class SweptSlip : public slipstest::SlipTest {
  protected:
    SweptSlip() {
        addKouza(6, "積立口座");
        addEarner(1, "花子");
        addRow(1, 0, 1, 0, 1);
        addRow(1, 0, 2, 1, 2);
        addRow(1, 0, 3, 2, 1, 6);
        book.SetSlipOwner(1, "花子", 0, 0);
        book.ReadLayout();
        book.SetAmount(0, 250000);
        book.SetAmount(1, 30000);
        book.SetAmount(2, 50000);
        EXPECT_TRUE(book.KyuyoTenki(postings::kPaySalary, 4, 25));
    }
    static void openFiles() {
        categories::OpenHimoku(data::gKakeiboPath);
        data::OpenKouza();
        data::OpenSuitou();
        data::OpenBunkatu();
        data::OpenKyuyo();
        data::OpenKyuyoKingaku();
    }
    slipstest::Book book;
};

TEST_F(SweptSlip, APostingEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    const killtest::Job jobs[] = {
        {"the bonus posted",
         [&] {
             openFiles();
             book.KyuyoTenki(postings::kPayBonus, 5, 10);
         },
         6, 6},
        {"the salary posted again on another day",
         [&] {
             openFiles();
             book.SetAmount(0, 260000);
             driver.expectBox(forms::kYes, "既に転記されています。上書きしますか？");
             book.KyuyoTenki(postings::kPaySalary, 4, 10);
         },
         6, 6},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

// Through the names window as the user does it: the jobs end when the window
// has stored the name and closed, or refused.
class SweptKyuyoName : public SweptSlip {
  protected:
    SweptKyuyoName() {
        // The window keeps its place in the ledger's INI file as it closes,
        // after the job: kept out of the data root, the sweeps judge the
        // records alone.
        shell::gSuitouIni = place / "suitou.ini";
    }
    ~SweptKyuyoName() override {
        if (postings::theKyuyoName().loaded()) postings::theKyuyoName().unload();
    }
    static postings::frmKyuyoName& open() {
        openFiles();
        postings::frmKyuyoName& w = postings::theKyuyoName();
        w.setHensyu(1);
        w.show(forms::kModeless);
        return w;
    }
    const testsupport::TempFolder place{"place"};
};

TEST_F(SweptKyuyoName, AnEarnerAddedOrRenamedKeepsItsCategoriesWhereverItIsKilledOrItsFilesTaken) {
    const killtest::Job jobs[] = {
        {"an earner added with its two categories",
         [&] {
             postings::frmKyuyoName& w = open();
             w.Text1.setText("太郎");
             driver.click(w.cmdInsert);
         },
         6, 6},
        {"an earner renamed with its two categories",
         [&] {
             postings::frmKyuyoName& w = open();
             driver.selectItem(w.List1, 0);
             w.Text1.setText("花代");
             driver.click(w.cmdUpdate);
         },
         6, 6},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

}  // namespace
