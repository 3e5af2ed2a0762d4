// The category search on a small ledger: its month list, where a search
// starts, which lines it lists in which order, the hit texts and the hand-over
// of a hit to the view that opened it.
#include <gtest/gtest.h>

#include "data/basKakeiInfo.h"
#include "entry/SearchHooks.h"
#include "entry/Search_frm.h"
#include "tests/entry/EntryFixture.h"

namespace entrytest {
namespace {

// A ledger view by the name the search tells the views apart by.
class StandInView : public forms::Form, public shell::IKeyget, public shell::ISearchResult {
  public:
    // The name does double duty: it is the form's name and, through Keyget, the key by which the
    // search tells "frmSuitouG" from "frmSuitouK".
    explicit StandInView(const std::string& name) : Form(name) {}
    std::string Keyget() const override { return name(); }
    // Each call leaves one string "date|kind|code1|code2|code3", so a test can check both how
    // often a hit was handed over and what it carried. The vector is indexed up to 2 without a
    // check, so the caller has to pass at least three codes.
    void SearchResult(int32_t& date, int16_t& kind, std::vector<int16_t>& codes) override {
        results.push_back(std::to_string(date) + "|" + std::to_string(kind) + "|" +
                          std::to_string(codes[0]) + "|" + std::to_string(codes[1]) + "|" +
                          std::to_string(codes[2]));
    }
    std::vector<std::string> results;
};

// Tests store lines first, then open the search for a view, pick a category, set month, day and
// direction, and read the hits back with hitDates.
class SearchTest : public CardTest {
  protected:
    // The search window is one shared object, so a test that stops early at a failed ASSERT would
    // leave it open for the next one. It is unloaded before the view because it was opened with a
    // reference to that view, which this body still finds alive.
    ~SearchTest() override {
        if (entry::theSearch().loaded()) entry::theSearch().unload();
        if (view_ && view_->loaded()) view_->unload();
    }
    // Assigning view_ destroys the view of the previous call, so a test that opens the search
    // twice unloads the window in between. A bankCode of 0 means no restriction to one account.
    entry::Search_frm& openFor(const std::string& viewName, int16_t bankCode = 0) {
        view_ = std::make_unique<StandInView>(viewName);
        view_->show();
        entry::ShowSearch(*view_, bankCode);
        return entry::theSearch();
    }
    // Hands the category straight to the window, without the picker or the relay. The label text
    // is 食費 whatever codes are given; a c2 and c3 of 0 stand for the category itself without a
    // subdivision.
    static void choose(entry::Search_frm& w, int16_t kind, int16_t c1, int16_t c2 = 0,
                       int16_t c3 = 0) {
        int16_t syori = 0, pack = 0, days = 0;
        std::string name = "食費", unit;
        w.TekiyouNotify(syori, name, kind, c1, c2, c3, unit, pack, days);
    }
    // Starts from the fixture's expense line and overrides the fields the search filters on: the
    // codes, the cash and account flags and the account number. Cash lines pass 1, 0 and leave
    // kouza at 0; account lines pass 0, 1 and a number.
    static void storeLine(int32_t date, int16_t seq, int16_t code1, int32_t amount, int16_t cash,
                          int16_t account, int16_t kouza = 0, int16_t code2 = 0,
                          const std::string& bikou = "") {
        data::SuitouLine l = expense(date, amount);
        l.seqNo = seq;
        l.code1 = code1;
        l.code2 = code2;
        l.cashFlg = cash;
        l.kouzaFlg = account;
        l.kouzaCode = kouza;
        setText(l.bikou, bikou, 30);
        store(l);
    }
    // Each row carries its date serial as item data, so comparing these vectors checks which lines
    // were found and their order without parsing the row texts.
    static std::vector<int32_t> hitDates(entry::Search_frm& w) {
        std::vector<int32_t> out;
        for (int i = 0; i < w.lstKekka.listCount(); ++i) out.push_back(w.lstKekka.itemData(i));
        return out;
    }
    std::unique_ptr<StandInView> view_;
};

// Item data counts months on past December instead of starting again at 1: January 2003 is 13,
// March is 15 and April is 16. That keeps the two Aprils of a 13-month list apart, as 4 and 16.
TEST_F(SearchTest, TheMonthListFollowsTheFiscalYearStart) {
    struct Case {
        int startDay;
        int count;
        const char* first;
        const char* last;
        int lastData;
    };
    // A year starting on 1 April touches 12 calendar months. Starting on the 25th it runs from 25
    // April 2002 to 24 April 2003, so April appears at both ends and the list has 13 entries.
    for (const Case& c : {Case{1, 12, "2002年 4月", "2003年 3月", 15},
                          Case{25, 13, "2002年 4月", "2003年 4月", 16}}) {
        data::SetStartGlobals(2002, 4, static_cast<int16_t>(c.startDay));
        entry::Search_frm& w = openFor("frmSuitouK");
        ASSERT_EQ(w.cmbTuki.listCount(), c.count) << c.startDay;
        EXPECT_EQ(w.cmbTuki.list(0), c.first);
        EXPECT_EQ(w.cmbTuki.itemData(0), 4);
        EXPECT_EQ(w.cmbTuki.list(c.count - 1), c.last);
        EXPECT_EQ(w.cmbTuki.itemData(c.count - 1), c.lastData);
        EXPECT_FALSE(w.cmbHi.visible());
        w.unload();
    }
}

// The cash view offers a day list, so the start is an exact date. The account view has none, so
// there the direction decides which end of the month the search starts from.
TEST_F(SearchTest, TheStartDateFollowsMonthDayAndDirection) {
    entry::Search_frm& cash = openFor("frmSuitouG");
    ASSERT_TRUE(cash.cmbHi.visible());
    ASSERT_EQ(cash.cmbHi.listCount(), 31);
    EXPECT_EQ(cash.cmbHi.list(0), " 1日");
    driver.selectItem(cash.cmbTuki, 2);  // June
    // Index 0 is the 1st, so index 9 is the 10th.
    driver.selectItem(cash.cmbHi, 9);
    EXPECT_EQ(cash.startDate(), day(6, 10));
    driver.selectItem(cash.cmbTuki, 0);  // April has 30 days: 31日 is 1 May
    driver.selectItem(cash.cmbHi, 30);
    EXPECT_EQ(cash.startDate(), day(5, 1));
    cash.unload();

    // No direction has been clicked yet, so 30 June also shows that the window opens set to
    // backward. Starting at the month's last day keeps all of June in a backward search; forward
    // needs the 1st for the same reason.
    entry::Search_frm& acct = openFor("frmSuitouK");
    driver.selectItem(acct.cmbTuki, 2);
    EXPECT_EQ(acct.startDate(), day(6, 30));
    driver.click(acct.Opt_houkou(1));
    EXPECT_EQ(acct.startDate(), day(6, 1));
    driver.click(acct.Opt_houkou(0));
    EXPECT_EQ(acct.startDate(), day(6, 30));
}

// Every stored line differs from a wanted hit in one respect or lies on an edge, so a filter that
// stops working shows up as an extra date in one of the cases.
TEST_F(SearchTest, ASearchListsTheCategorysLinesOfItsLedgerInDirection) {
    storeLine(day(4, 1), 1, 3, 100, 1, 0);
    storeLine(day(6, 10), 1, 3, 200, 1, 0);
    storeLine(day(6, 11), 1, 3, 300, 1, 0);
    // Within the fiscal year 31 March is the last day, not one before 1 April, which is why the
    // forward case lists it after 11 June.
    storeLine(day(3, 31), 1, 3, 400, 1, 0);
    storeLine(day(6, 5), 2, 3, 500, 1, 0, 0, 1);  // a 内訳 of the category
    storeLine(day(6, 6), 2, 4, 600, 1, 0);        // another category
    storeLine(day(6, 7), 2, 3, 700, 0, 1, 3);     // account lines
    storeLine(day(6, 8), 2, 3, 800, 0, 1, 5);
    storeLine(rt::DateSerial(2003, 4, 1), 1, 3, 900, 1, 0);  // the next fiscal year

    struct Case {
        const char* view;
        int16_t bank;
        bool forward;
        std::vector<int32_t> dates;
        const char* what;
    };
    // The start date itself counts in both directions: 10 June is in both cash cases. Backward
    // from there, 11 June is too late, 5 June has a second code, 6 June another category, and 7
    // and 8 June are account lines, which leaves 10 June and 1 April.
    const Case cases[] = {
        {"frmSuitouG", 0, false, {day(6, 10), day(4, 1)}, "cash, backward from 10 June"},
        {"frmSuitouG", 0, true, {day(6, 10), day(6, 11), day(3, 31)}, "cash, forward"},
        {"frmSuitouK", 0, false, {day(6, 8), day(6, 7)}, "every account, backward"},
        {"frmSuitouK", 3, false, {day(6, 7)}, "account 3 only"},
        {"frmSuitouK", 0, true, {day(6, 7), day(6, 8)}, "accounts, forward from 1 June"},
    };
    for (const Case& c : cases) {
        entry::Search_frm& w = openFor(c.view, c.bank);
        choose(w, 1, 3);
        driver.selectItem(w.cmbTuki, 2);
        // Only the cash view gets the 10th. For the accounts the start stays at 30 June or 1 June,
        // depending on the direction clicked next.
        if (w.cmbHi.visible()) driver.selectItem(w.cmbHi, 9);
        driver.click(w.Opt_houkou(c.forward ? 1 : 0));
        driver.click(w.NextSearch);
        EXPECT_EQ(hitDates(w), c.dates) << c.what;
        // A second search lists the same, not the next hits.
        driver.click(w.NextSearch);
        EXPECT_EQ(hitDates(w), c.dates) << c.what << " again";
        w.unload();
    }
}

TEST_F(SearchTest, HitTextsKeepTheWholeAmount) {
    struct Case {
        int32_t amount;
        const char* bikou;
        const char* text;
    };
    const int32_t d = day(4, 1);
    for (const Case& c : {
             // Short amounts are padded on the left so they line up; longer ones, up to the
             // largest int32_t, widen the text instead of losing digits. Trailing blanks of the
             // remark are dropped, while the blank before the remark stays even when it is empty.
             Case{1500, "ABC   ", "2002年04月01日(月)       1,500 ABC"},
             Case{0, "", "2002年04月01日(月)           0 "},
             Case{-999999999, "x", "2002年04月01日(月) -999,999,999 x"},
             Case{2147483647, "", "2002年04月01日(月) 2,147,483,647 "},
         }) {
        EXPECT_EQ(entry::SearchHitText(d, c.amount, c.bikou), c.text) << c.amount;
    }
}

// The first click must not search: it shows the message, then calls the picker hook once and
// leaves the list empty.
TEST_F(SearchTest, NoCategoryAsksForOneAndOpensTheCategoryWindow) {
    int pickers = 0;
    entry::searchHooks().showHimokuPicker = [&](forms::Form&) { ++pickers; };
    entry::Search_frm& w = openFor("frmSuitouG");
    driver.expectBox(1, "検索する費目を指定してください。");
    driver.click(w.NextSearch);
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(pickers, 1);
    EXPECT_EQ(w.lstKekka.listCount(), 0);
    // Only the search hears of the pick.
    int16_t syori = 0, kind = 1, c1 = 3, c2 = 0, c3 = 0, pack = 0, days = 0;
    std::string name = "食費", unit;
    // Unlike choose(), this pick travels through the relay, so the changed caption proves that the
    // open search window is registered there.
    shell::gHimokuNotify->Notify("Himoku3", syori, name, kind, c1, c2, c3, unit, pack, days);
    EXPECT_EQ(w.Lbl_tekiyou.caption(), "食費");
    // No hit: an empty list, no message.
    driver.click(w.NextSearch);
    EXPECT_EQ(w.lstKekka.listCount(), 0);
}

TEST_F(SearchTest, AClickedHitGoesToTheViewAndTheWindowStays) {
    storeLine(day(6, 10), 1, 3, 200, 1, 0);
    entry::Search_frm& w = openFor("frmSuitouG");
    choose(w, 1, 3);
    driver.selectItem(w.cmbTuki, 2);
    // Index 29 is 30 June. The search runs backward unless told otherwise, so the line of 10 June
    // lies within its reach.
    driver.selectItem(w.cmbHi, 29);
    driver.click(w.NextSearch);
    ASSERT_EQ(w.lstKekka.listCount(), 1);
    // Selecting the row is what triggers the hand-over; the date, kind and three codes arrive in
    // the view's results.
    driver.selectItem(w.lstKekka, 0);
    ASSERT_EQ(view_->results.size(), 1u);
    EXPECT_EQ(view_->results[0], std::to_string(day(6, 10)) + "|1|3|0|0");
    EXPECT_TRUE(w.loaded());
    driver.click(w.cmdClose);
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(view_->enabled());
}

}  // namespace
}  // namespace entrytest
