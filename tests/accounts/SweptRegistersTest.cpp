// The card register writes a card with its payment category and revolving
// terms, the account register an account with its opening balance: several
// files at once. Killed at any change, or met by another program taking
// every file at any change, each leaves the files as they were or as the
// register leaves them, and after a fatal box the program is gone.
#include <gtest/gtest.h>

#include "RevoFileFixture.h"
#include "accounts/basCredit.h"
#include "tests/accounts/KouzaFixture.h"
#include "tests/support/KillSweep.h"

namespace {

class SweptCards : public accounts::testing::RevoFileFixture {
  protected:
    void SetUp() override {
        RevoFileFixture::SetUp();
        data::gCreditTbl.clear();
        data::gCreditCnt = 0;
        accounts::CreditRec kept = card("家族カード");
        ASSERT_EQ(accounts::AddCredit(kept, true), 0);
    }
    static accounts::CreditRec card(const std::string& name) {
        accounts::CreditRec rec;
        rec.name = name;
        rec.kouza = 1;
        rec.payDay = 10;
        rec.payMonth = 2;
        rec.simeDay = 15;
        return rec;
    }
    static void openFiles() {
        data::OpenCredit();
        accounts::OpenCredit2();
        accounts::OpenRevo();
        accounts::OpenSuiRev();
        categories::OpenHimoku(data::gKakeiboPath);
    }
};

TEST_F(SweptCards, ACardsSaveEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    const killtest::Job jobs[] = {
        {"a revolving card added with its payment category",
         [] {
             openFiles();
             accounts::CreditRec added = card("ＡＢＣ");
             accounts::AddCredit(added, true);
         },
         8, 6},
        {"a card renamed with its category",
         [] {
             openFiles();
             accounts::CreditRec renamed = card("ＸＹＺ");
             renamed.code = 1;
             accounts::ChangeCredit(renamed, false);
         },
         8, 6},
        {"a card cancelled",
         [] {
             openFiles();
             accounts::CancelCredit(1);
         },
         8, 6},
    };
    killtest::JobSweeps(driver, data::gKakeiboPath).expectEach(jobs);
}

class SweptAccounts : public kouzatest::KouzaTest {};

TEST_F(SweptAccounts, AnAccountsSaveEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    const auto add = [this](const std::string& name, const std::string& balance) {
        data::OpenKouza();
        accounts::SetKouza_Frm& w = open();
        typeInto(w.txt(0), name);
        typeInto(w.txt(4), balance);
        driver.click(w.Btn(3));
        w.unload();
    };
    add("みずほ", "300");
    const killtest::Job jobs[] = {
        {"an account added with its opening balance", [&] { add("ゆうちょ", "-1500"); }, 8, 6},
        {"an account's balance changed",
         [&] {
             data::OpenKouza();
             accounts::SetKouza_Frm& w = open();
             driver.selectItem(w.List, 0);
             typeInto(w.txt(4), "1000");
             driver.click(w.Btn(3));
             w.unload();
         },
         8, 6},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

}  // namespace
