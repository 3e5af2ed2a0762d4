// The category window stores a category with what hangs below it, and the
// order of a set of siblings, as several records of its file; its units and
// remarks windows store one record each. Killed at any change, or met by
// another program taking every file at any change, each leaves the files as
// they were or as the window leaves them, and after a fatal box the program
// is gone.
#include <gtest/gtest.h>

#include "tests/categories/CategoryFixture.h"
#include "tests/support/KillSweep.h"

namespace cattest {
namespace {

using namespace categories;

class SweptRegister : public CategoryTest {
  protected:
    void SetUp() override {
        put(rec(1, 0, 1, 0, 0, "食費", 1));
        put(rec(1, 1, 1, 1, 0, "肉", 1));
        put(rec(1, 1, 1, 2, 0, "野菜", 2));
        put(rec(1, 1, 1, 3, 0, "果物", 3));
        put(rec(1, 2, 1, 2, 1, "トマト", 1));
        put(rec(1, 2, 1, 2, 2, "キャベツ", 2));
        put(rec(1, 0, 2, 0, 0, "住居", 2));
        put(rec(1, 0, 3, 0, 0, "教育", 3));
        // The units and remarks already on file: what is swept is the
        // store of a record, not the making of its file.
        data::gTaniBlk.Rec.code = 1;
        shell::StrToBytes("本", rt::Field(data::gTaniBlk.Rec.text), 10);
        data::gTaniBlk.KeyNo = 0;
        ASSERT_FALSE(data::WriteTani().failed());
        data::gBikouBlk.Rec.code = 1;
        shell::StrToBytes("スーパー", rt::Field(data::gBikouBlk.Rec.text), 30);
        data::gBikouBlk.KeyNo = 0;
        ASSERT_FALSE(data::WriteBikou().failed());
    }
    // The files as the program opens them with the category window.
    static void openFiles() {
        categories::OpenHimoku(data::gKakeiboPath);
        data::OpenTani();
        data::OpenCredit();
        data::OpenSuitou();
        data::OpenBikou();
    }
    // The category window in edit mode, the sibling list showing the
    // children of the node.
    Himoku3& listed(const std::string& key) {
        openFiles();
        Himoku3& w = openWindow(1, 1);
        if (key != "a") clickIcon(w, "a");
        clickText(w, key);
        return w;
    }
    // The entry moved to the top of the sibling list, then the order stored.
    void storeOrderWithLastFirst(const std::string& key) {
        Himoku3& w = listed(key);
        const int last = w.lstEdit.listCount() - 1;
        driver.selectItem(w.lstEdit, last);
        for (int i = 0; i < last; ++i) driver.click(w.cmdSort(2));
        driver.click(w.cmdSort(0));
    }
};

TEST_F(SweptRegister, ACategoryOrAnOrderEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    const killtest::Job jobs[] = {
        {"a 費目 added",
         [&] {
             Himoku3& w = listed("a");
             w.txtTekiyou.setText("交際費");
             w.cmdEdit(0).Click();
         },
         8, 6},
        {"a 費目 deleted with its 内訳 and their 内訳２",
         [&] {
             Himoku3& w = listed("a");
             driver.selectItem(w.lstEdit, 0);
             w.cmdEdit(2).Click();
         },
         8, 6},
        {"the order of a 費目's 内訳 stored", [&] { storeOrderWithLastFirst("a11"); }, 8, 6},
        {"the order of the 費目 stored", [&] { storeOrderWithLastFirst("a"); }, 8, 6},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

TEST_F(SweptRegister, AUnitOrARemarkEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    const killtest::Job jobs[] = {
        {"a unit added in the units window",
         [&] {
             openFiles();
             tani_frm& w = theTaniFrm();
             w.setHensyu(1);
             w.show();
             w.Text1.setText("kg");
             driver.click(w.cmdInsert);
         },
         8, 6},
        {"a remark added in the remarks window",
         [&] {
             openFiles();
             listener.ensureLoaded();
             frmBikouSet& w = theBikouSet();
             w.setHensyu(0);
             w.SetForm(listener);
             w.show();
             w.txtBikou.setText("薬局");
             driver.click(w.insert);
         },
         8, 6},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

}  // namespace
}  // namespace cattest
