// The earners window: names added, replaced and deleted together with their
// salary categories, what the salary-name relay carries, and the refusals.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/NendoSwitch.h"
#include "platform/records/RecordManager.h"
#include "postings/frmKyuyoName.h"
#include "tests/postings/SlipFixture.h"
#include "tests/support/PlantedSql.h"

namespace slipstest {
namespace {

using postings::frmKyuyoName;

// Adds, renames and deletes earners through their window and checks three things that must stay in
// step: the earner list, the salary and bonus categories made for each earner, and the notices
// sent to other windows. A listener form registered with the relay records those notices, and it
// is also the window's owner. The window closes once a change is stored, so the helpers open it
// anew for each step, while a refusal leaves it up. The last tests block one of the files part way
// through a change, and expect everything written before the failure to be undone.
struct Heard {
    std::string name;
    // As the tests hear it, syori is 1 for a deleted name, 2 for an added one, 3 for a renamed one
    // and 4 when the window closes.
    int16_t code, syori;
    bool operator==(const Heard&) const = default;
};

// Stands in for a window that follows the earner list. It stores the notices in the order they
// arrive, so a missing, extra or misplaced one shows up.
class Listener : public forms::Form, public shell::IKeyget, public shell::IKyuyoMeiNotify {
  public:
    Listener() : Form("frmListener") {}
    std::string Keyget() const override { return "frmListener"; }
    void KyuyoMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syorino) override {
        heard.push_back({sMessage, Code, syorino});
    }
    std::vector<Heard> heard;
};

struct Category {
    // Level 0 is a heading such as 給与 with code2 0. Level 1 is an earner's own category under it,
    // which shares the heading's code1.
    int16_t level, code1, code2;
    std::string name;
    bool operator==(const Category&) const = default;
};

class KyuyoNameTest : public SlipTest {
  protected:
    KyuyoNameTest() {
        listener.ensureLoaded();
        shell::gKyuyoMeiNotify->Add(listener);
    }
    // The window goes first: it sends a notice as it closes and has the listener as its owner, so
    // the listener must still be there.
    ~KyuyoNameTest() override {
        if (postings::theKyuyoName().loaded()) postings::theKyuyoName().unload();
        if (listener.loaded()) listener.unload();
    }
    // Mode and target form are set before the window is shown.
    frmKyuyoName& open() {
        frmKyuyoName& w = postings::theKyuyoName();
        w.setHensyu(1);
        w.SetForm(listener);
        w.show(forms::kModeless, &listener);
        return w;
    }
    // Adds through the window, which closes after a name is stored.
    void add(const std::string& name) {
        frmKyuyoName& w = open();
        w.Text1.setText(name);
        driver.click(w.cmdInsert);
        // A refused name would leave the window up, so this also proves that the name was stored;
        // the message tells which name failed.
        EXPECT_FALSE(w.loaded()) << name;
    }
    // List entries may be padded, so they are trimmed before they are compared. If no entry
    // matches, the window comes back with nothing picked.
    frmKyuyoName& pick(const std::string& name) {
        frmKyuyoName& w = open();
        for (int i = 0; i < w.List1.listCount(); ++i)
            if (rt::Trim(w.List1.list(i)) == name) driver.selectItem(w.List1, i);
        return w;
    }
    static void addIncomeHimoku(int16_t code1, const std::string& name) {
        categories::HimokuRec rec;
        rec.kind = 0;
        rec.code1 = code1;
        // The name is put into a field of 20 bytes, not characters; a Japanese character takes
        // two.
        shell::StrToBytes(name, rt::Field(rec.name), 20);
        categories::WriteHimoku(rec);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // The income categories in (level, 費目, 内訳) order.
    static std::vector<Category> incomeCategories() {
        std::vector<Category> out;
        categories::HimokuRec rec;
        // The read starts at the first record of kind 0 and stops when the kind changes or the
        // file ends.
        categories::SetHimokuKey(0, rec);
        for (categories::ReadGeHimoku(rec); data::gBtrStat == 0 && rec.kind == 0;
             categories::ReadNxtHimoku(rec))
            out.push_back({rec.level, rec.code1, rec.code2, categories::HimokuName(rec)});
        // Sorting here keeps the expected lists independent of the file's key order. Headings, at
        // level 0, come before the earners' categories.
        std::sort(out.begin(), out.end(), [](const Category& a, const Category& b) {
            return std::tie(a.level, a.code1, a.code2) < std::tie(b.level, b.code1, b.code2);
        });
        return out;
    }
    static std::vector<std::pair<int16_t, std::string>> earners() {
        std::vector<std::pair<int16_t, std::string>> out;
        for (const auto& e : postings::ReadKyuyoNames()) out.emplace_back(e.code, rt::Trim(e.name));
        return out;
    }

    Listener listener;
};

TEST_F(KyuyoNameTest, AddingNamesMakesTheirCategoriesAndRefusesASecondOfOneName) {
    // An existing category with code 3 shows how the headings are numbered: they take the next
    // free codes, 4 and 5. The second earner reuses them.
    addIncomeHimoku(3, "雑収入");
    add("花子");
    add("太郎");
    EXPECT_EQ(earners(), (std::vector<std::pair<int16_t, std::string>>{{1, "花子"}, {2, "太郎"}}));
    EXPECT_EQ(incomeCategories(), (std::vector<Category>{{0, 3, 0, "雑収入"},
                                                         {0, 4, 0, "給与"},
                                                         {0, 5, 0, "賞与"},
                                                         {1, 4, 1, "花子給与"},
                                                         {1, 4, 2, "太郎給与"},
                                                         {1, 5, 1, "花子賞与"},
                                                         {1, 5, 2, "太郎賞与"}}));
    // Each add closes the window, which reports its text with no entry picked.
    EXPECT_EQ(listener.heard,
              (std::vector<Heard>{{"花子", 1, 2}, {"花子", 0, 4}, {"太郎", 2, 2}, {"太郎", 0, 4}}));

    // A second 花子 would share the first one's categories.
    frmKyuyoName& w = open();
    // The blanks around the name must not get it past the check for duplicates.
    w.Text1.setText(" 花子 ");
    driver.expectBox(1, "同じ名前がすでに登録されています。");
    driver.click(w.cmdInsert);
    EXPECT_TRUE(w.loaded());
    EXPECT_EQ(earners().size(), 2u);
    // Closing with nothing picked tells the listeners code 0.
    driver.closeBox(w);
    // The text still in the box is reported trimmed, with code 0 because no entry was picked.
    EXPECT_EQ(listener.heard.back(), (Heard{"花子", 0, 4}));
}

TEST_F(KyuyoNameTest, FiveNamesAtMostAndSixteenBytesEach) {
    for (const char* name : {"一", "二", "三", "四"}) add(name);
    frmKyuyoName& w = open();
    // With four names there is room for one more, so adding is still allowed.
    EXPECT_TRUE(w.cmdInsert.enabled());
    driver.type(w.Text1, "あいうえおかきくけ");  // the ninth character is a 17th byte
    // Eight characters of two bytes fill the sixteen bytes, and the ninth is dropped whole instead
    // of being cut in half.
    EXPECT_EQ(w.Text1.text(), "あいうえおかきく");
    driver.click(w.cmdInsert);
    EXPECT_EQ(earners().back(), (std::pair<int16_t, std::string>{5, "あいうえおかきく"}));
    frmKyuyoName& again = open();
    // At five names adding is switched off. Replacing and deleting are off because nothing has
    // been picked yet.
    EXPECT_FALSE(again.cmdInsert.enabled());
    EXPECT_FALSE(again.cmdUpdate.enabled());
    EXPECT_FALSE(again.cmdDel.enabled());
}

TEST_F(KyuyoNameTest, ReplacingRenamesTheCategoriesAndMakesAMissingOne) {
    add("太郎");
    add("花子");
    categories::HimokuRec bonus = category("太郎", postings::kPayBonus);
    categories::SetHimokuKey(4, bonus);
    // The delete works on the record read last, so the bonus category has to be read by its key
    // first.
    categories::ReadEqHimoku(bonus);
    categories::DeleteHimoku();

    frmKyuyoName& w = pick("太郎");
    EXPECT_TRUE(w.cmdUpdate.enabled());
    w.Text1.setText("花子");
    // Another earner's name is refused and the window stays open, so the next name can be tried in
    // it.
    driver.expectBox(1, "同じ名前がすでに登録されています。");
    driver.click(w.cmdUpdate);
    w.Text1.setText("次郎");
    driver.click(w.cmdUpdate);
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(earners(), (std::vector<std::pair<int16_t, std::string>>{{1, "次郎"}, {2, "花子"}}));
    // 次郎給与 keeps its code2 of 1 because the record was renamed. The missing bonus category is made
    // new and takes 3, the number after 花子's 2.
    EXPECT_EQ(incomeCategories(), (std::vector<Category>{{0, 1, 0, "給与"},
                                                         {0, 2, 0, "賞与"},
                                                         {1, 1, 1, "次郎給与"},
                                                         {1, 1, 2, "花子給与"},
                                                         {1, 2, 2, "花子賞与"},
                                                         {1, 2, 3, "次郎賞与"}}));
    // Two adds give four notices, the rename gives one and the closing one. The refused attempt
    // sent none.
    ASSERT_EQ(listener.heard.size(), 6u);
    EXPECT_EQ(listener.heard[4], (Heard{"次郎", 1, 3}));
    EXPECT_EQ(listener.heard[5], (Heard{"", 0, 4}));

    // The same name again is allowed and keeps everything.
    frmKyuyoName& same = pick("花子");
    // The check for duplicates has to leave out the earner being edited, or saving an unchanged
    // name would be refused.
    driver.click(same.cmdUpdate);
    EXPECT_EQ(earners().size(), 2u);
    EXPECT_EQ(incomeCategories().size(), 6u);
}

TEST_F(KyuyoNameTest, ANamePostedInAnyYearStays) {
    add("花子");
    addOwnLine(date(2002, 5, 1), 1, 100);
    // The category is looked up while 2002 is still the current year; its codes are then used for
    // a line in the 2001 ledger.
    const categories::HimokuRec bonus = category("花子", postings::kPayBonus);
    {
        // The switch lasts for this block. When the object goes out of scope the year is 2002
        // again.
        data::NendoSwitch earlier(2001);
        data::OpenSuitou();
        data::SuitouLine l;
        l.date = date(2001, 12, 10);
        l.seqNo = 1;
        l.code1 = bonus.code1;
        l.code2 = bonus.code2;
        l.sourceCode = 1;
        l.kyuyoFlg = 1;
        l.amount = 1000;
        data::gSuitouBlk.KeyNo = 0;
        data::WriteSuitou(l);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    frmKyuyoName& w = pick("花子");
    // The posting is in 2001, so looking through the current ledger alone would wrongly allow the
    // delete.
    driver.expectBox(1, "この給与明細は出納帳へ転記されているので削除することはできません");
    driver.click(w.cmdDel);
    EXPECT_TRUE(w.loaded());
    EXPECT_EQ(earners().size(), 1u);
    // Searching other years switches the ledger, so the window has to return to 2002 and leave
    // that ledger open for whoever uses it next.
    EXPECT_EQ(data::gNendo, 2002);
    EXPECT_EQ(data::gFileState[data::kFileSuitou], data::kStateOpen);
}

TEST_F(KyuyoNameTest, DeletingRemovesTheSlipsOfEveryYearAndTheSetUp) {
    add("花子");
    add("太郎");
    addRow(1, 0, 1, 0, 1);
    addRow(2, 0, 1, 0, 1);
    addOwnLine(date(2002, 5, 1), 1, 100);
    // Both earners get slips, so the test can tell that just the chosen earner's go.
    postings::KyuyoHozonRecords(0, 1, 5, 0, date(2002, 5, 25), {{1, 1000}});
    postings::KyuyoHozonRecords(1, 2, 5, 0, date(2002, 5, 25), {{1, 1000}});
    {
        data::NendoSwitch earlier(2001);
        data::OpenSuitou();
        addOwnLine(date(2001, 5, 1), 1, 100);
        data::OpenKyuyoKingaku();
        postings::KyuyoHozonRecords(1, 1, 7, 0, date(2001, 7, 10), {{1, 500}});
    }
    frmKyuyoName& w = pick("花子");
    // Cancel keeps the window open and both names on file.
    driver.expectBox(2, "削除すると、過去の給与明細の設定も全て削除されます。");
    driver.click(w.cmdDel);
    EXPECT_TRUE(w.loaded());
    EXPECT_EQ(earners().size(), 2u);

    driver.expectBox(1, "削除を続けてよろしいですか？");
    driver.click(w.cmdDel);
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(earners(), (std::vector<std::pair<int16_t, std::string>>{{2, "太郎"}}));
    EXPECT_TRUE(amounts(0, 1, 5).empty());
    // 太郎's slip is untouched, which a delete that ignored the earner code would have removed.
    EXPECT_EQ(amounts(1, 2, 5).size(), 2u);
    {
        data::NendoSwitch earlier(2001);
        data::OpenKyuyoKingaku();
        // The slip saved in 2001 must go too, although the delete was started from 2002.
        EXPECT_TRUE(amounts(1, 1, 7).empty());
    }
    std::vector<postings::KyuyoSetItem> items;
    int16_t count = 0;
    postings::ReadKyuyoLayout(1, 0, items, count);
    EXPECT_EQ(count, 0);
    postings::ReadKyuyoLayout(2, 0, items, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(
        incomeCategories(),
        (std::vector<Category>{
            {0, 1, 0, "給与"}, {0, 2, 0, "賞与"}, {1, 1, 2, "太郎給与"}, {1, 2, 2, "太郎賞与"}}));
    // Four notices come from the two adds, one from the delete and one from the closing. The
    // cancelled attempt sent none.
    ASSERT_EQ(listener.heard.size(), 6u);
    EXPECT_EQ(listener.heard[4], (Heard{"花子", 1, 1}));
    EXPECT_EQ(listener.heard[5], (Heard{"", 0, 4}));
    // The next name takes the code after the last one left.
    add("次郎");
    // Code 1 is free again but is not given out: after 太郎's 2 comes 3.
    EXPECT_EQ(earners().back().first, 3);
}

// Another program keeps the set-up file locked while the name is deleted:
// the categories deleted before it come back, the window keeps the name and
// no one hears it went.
TEST_F(KyuyoNameTest, AFailedDeleteKeepsTheWholeName) {
    add("花子");
    addRow(1, 0, 1, 0, 1);
    const auto categoriesBefore = incomeCategories();
    const std::size_t heard = listener.heard.size();
    // The name is picked before the file is locked, so the lock meets the delete and not the
    // opening of the window.
    frmKyuyoName& w = pick("花子");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data::gKakeiboPath + "Kyuyo.dat").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing a record, so our own
    // writes to this file find it busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A short wait makes the blocked write give up quickly. The setting is shared, so it is put
    // back right after the click.
    btr::setBusyTimeoutMs(30);
    driver.expectBox(1, "削除を続けてよろしいですか？");
    // The first box is the question; the second reports the failure and names the file.
    driver.expectBox(1, "Kyuyo");
    driver.click(w.cmdDel);
    btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    // The lock is released before the files are read again below.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The window may stay up or close after such a failure. If it closed, its closing notice is
    // the one message allowed.
    EXPECT_EQ(listener.heard.size() - heard, w.loaded() ? 0u : 1u) << "only the closing";
    for (const Heard& h : listener.heard) EXPECT_NE(h.syori, 1) << h.name;
    // The failed write may have left the program in its fatal-end state with files closed, so the
    // state is cleared and both files are opened again before the check.
    data::ResetFatalEnd();
    data::OpenKyuyo();
    categories::OpenHimoku(data::gKakeiboPath);
    EXPECT_EQ(earners(), (std::vector<std::pair<int16_t, std::string>>{{1, "花子"}}));
    EXPECT_EQ(incomeCategories(), categoriesBefore);
    std::vector<postings::KyuyoSetItem> items;
    int16_t count = 0;
    postings::ReadKyuyoLayout(1, 0, items, count);
    EXPECT_EQ(count, 1);
}

// A trigger of another program's refuses the categories' rename after the
// name's: the earner keeps its old name with its categories, the window says
// so and stays, and no one hears of a change.
TEST_F(KyuyoNameTest, ARefusedCategoryRenameKeepsTheEarnerAsItWas) {
    add("花子");
    const auto categoriesBefore = incomeCategories();
    const std::size_t heard = listener.heard.size();
    // The category file is closed while the trigger is planted in it, and opened again for the
    // window.
    categories::CloseHimoku();
    const testsupport::PlantedSql planted(ledgerFile("Himoku.dat"),
                                          "CREATE TRIGGER refuse BEFORE UPDATE ON btr_rec"
                                          " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(planted.planted());
    categories::OpenHimoku(data::gKakeiboPath);

    // The earner's own record is renamed before its categories. The trigger lets that first write
    // through, so keeping the old name depends on it being undone.
    frmKyuyoName& w = pick("花子");
    w.Text1.setText("花代");
    driver.expectBox(1, "給与の名前が変更できません。");
    driver.click(w.cmdUpdate);
    EXPECT_TRUE(w.loaded());
    // A transaction left open would hold the file and take in later, unrelated writes.
    EXPECT_FALSE(btr::inTransaction());
    EXPECT_EQ(earners(), (std::vector<std::pair<int16_t, std::string>>{{1, "花子"}}));
    EXPECT_EQ(incomeCategories(), categoriesBefore);
    EXPECT_EQ(listener.heard.size(), heard);
}

}  // namespace
}  // namespace slipstest
