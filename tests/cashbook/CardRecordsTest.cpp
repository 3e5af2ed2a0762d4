// A card purchase and the records hanging on it after every edit in the
// grid: whatever the line's payment kind and whatever is changed, the save
// leaves exactly the records the line's kind calls for: instalments that add
// up to the amount for a card purchase, a revolving link for a revolving one,
// nothing for cash. The same edits made on the entry card run through its
// real window in tests/cashbook/qt/CardRecordsEventsTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "tests/cashbook/CashFixture.h"

namespace cashtest {
namespace cardrecordstest {
namespace {

// Edits one stored purchase in the cash book's grid, saves, and compares the cash line,
// instalments and revolving links on file with what the purchase should have become. The rounds
// share files and global record blocks, so each starts with clearYear, stores its records and only
// then opens the form. The edit goes through the form's own notify, cell-check or row methods, and
// SuitoHozon writes it out. Date and sequence number tie instalments and links to their line, so
// lookups go by these two. Two smaller tests cover the entry card and a plan that has lost an
// instalment.
enum class Kind { Cash, One, Instalments, Revolving, Gone };
// The one change a case makes. Card picks kOtherCard, which does not take revolving purchases, and
// RevoCard picks kRevoCard2, which does. SameCategory hands the line the category it already has,
// which must not count as a change.
enum class Edit {
    Amount,
    Date,
    Category,
    SameCategory,
    Card,
    RevoCard,
    ToRevolving,
    ToInstalments,
    Delete
};

// Gives the label for the trace of a failed case. The return after the switch is not reached for a
// listed kind; it is there because the function must return on every path.
const char* name(Kind k) {
    switch (k) {
        case Kind::Cash:
            return "cash";
        case Kind::One:
            return "one payment";
        case Kind::Instalments:
            return "instalments";
        case Kind::Revolving:
            return "revolving";
        case Kind::Gone:
            return "deleted";
    }
    return "";
}

constexpr int16_t kCard = 1;       // closes on the 15th, pays the 27th of the next month
constexpr int16_t kRevoCard = 2;   // the revolving purchases' card
constexpr int16_t kOtherCard = 3;  // closes on the 10th, pays the 5th of the next month
constexpr int16_t kRevoCard2 = 4;  // takes revolving purchases too
constexpr int32_t kAmount = 10000;

class CardRecordsTest : public WindowTest {
  protected:
    CardRecordsTest() {
        // The numbers after the code are the closing day, the payment month and the payment day.
        // Payment month 2 is the month after the closing one: a purchase of 10 June closes on 15
        // June and is paid on 27 July.
        storeCard(kCard, 15, 2, 27);
        storeCard(kRevoCard, 15, 2, 27);
        storeCard(kOtherCard, 10, 2, 5);
        // A reference into the global block, so filling it fills the record that WriteCredit
        // stores. This card is written by hand because it needs revoFlg, which the calls above do
        // not pass.
        data::CreditRec& revolving = data::gCreditBlk.Rec;
        revolving = data::CreditRec{};
        revolving.code = kRevoCard2;
        revolving.simeDay = 15;
        revolving.payMonth = 2;
        revolving.payDay = 27;
        revolving.revoFlg = 1;
        data::gCreditBlk.KeyNo = 0;
        data::WriteCredit();
        // The cards are listed in memory as well as on file, in the order of their codes, so card
        // 1 sits at index 0 and card 4 at index 3.
        data::gCreditTbl.resize(4);
        data::gCreditTbl[0].code = kCard;
        data::gCreditTbl[1].code = kRevoCard;
        data::gCreditTbl[2].code = kOtherCard;
        data::gCreditTbl[3].code = kRevoCard2;
        data::gCreditCnt = 4;
    }

    // The purchase of 10 June as a former save left it, with its records.
    void storePurchase(Kind kind) {
        const int32_t d = day(6, 10);
        switch (kind) {
            case Kind::Cash:
                store(line(d, 1, 1, 3, kAmount));
                break;
            case Kind::One:
                store(line(d, 1, 1, 3, kAmount, kCard));
                storeInstalment(d, 1, kCard, day(7, 27), kAmount, 1, 1);
                break;
            case Kind::Instalments:
                store(line(d, 1, 1, 3, kAmount, kCard));
                // The last two values are the instalment's number and the plan's count. Two times
                // 5000 make up the 10000 of the line.
                storeInstalment(d, 1, kCard, day(7, 27), 5000, 1, 2);
                storeInstalment(d, 1, kCard, day(8, 27), 5000, 2, 2);
                break;
            case Kind::Revolving: {
                data::SuitouLine l = line(d, 1, 1, 3, kAmount, kRevoCard);
                // Set before both calls, since the line and its link are stored from the same l.
                // No instalment is stored for a revolving purchase.
                l.revoFlg = 1;
                store(l);
                storeRevoLink(l);
                break;
            }
            // No case starts from a deleted purchase; this only completes the switch.
            case Kind::Gone:
                break;
        }
    }

    // Back to an empty year: no line and nothing hanging on one.
    void clearYear() {
        // The form goes first and the files are closed next, so nothing still holds a file when it
        // is removed below.
        if (frm_ && frm_->loaded()) frm_->unload();
        data::CloseSuitou();
        data::CloseBunkatu();
        environment::CloseSuiSub();
        accounts::CloseSuiRev();
        accounts::CloseRevo();
        for (const auto& entry : std::filesystem::directory_iterator(data::gKakeiboPath)) {
            std::string file = entry.path().filename().string();
            // File names are compared in lower case, so they match however they are written on
            // disk. The unsigned char matters for Japanese names: std::tolower is undefined for
            // negative values other than EOF.
            std::transform(file.begin(), file.end(), file.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            // Matches the start of the name, so a file goes whatever its extension. The card file
            // is not listed, and the cards stored by the constructor stay for the next round.
            for (const char* year : {"suitou02", "bunkat02", "suisub02", "suirev02", "revo02"})
                if (file.rfind(year, 0) == 0) std::filesystem::remove(entry.path());
        }
        data::OpenSuitou();
        data::OpenBunkatu();
        environment::OpenSuiSub();
        accounts::OpenSuiRev();
    }

    // The notify methods the tests call take no row, so the edits select theirs through here
    // first.
    static void selectRow(cashbook::frmSuitouG& f, int32_t r, int32_t c) {
        f.grdSuitou.setEnabled(false);
        f.grdSuitou.select(r, c);
        f.grdSuitou.setEnabled(true);
    }

    // An empty plan adds up to 0, which matches none of the expected amounts, so a lost plan fails
    // the comparison too.
    static int32_t sumOf(const std::vector<StoredInstalment>& plan) {
        return std::accumulate(plan.begin(), plan.end(), 0,
                               [](int32_t s, const StoredInstalment& i) { return s + i.amount; });
    }

    // The stored record at (date, seqNo): its card and revolving flag.
    static bool storedRecord(int32_t date, int16_t seqNo, int16_t& card, int16_t& revo,
                             int32_t& amount) {
        // Reads the fields from the raw record by their offsets, so the check sees what the file
        // holds and not what the form keeps in memory. It starts at the first line of the date and
        // stops at a failed read or at the first line of another date.
        const auto& blk = data::gSuitouBlk;
        testsupport::ReadFirstCashLineOf(date);
        for (; data::gBtrStat == 0 && data::getI32(blk.Rec.data(), 7) == date;
             data::ReadNxtSuitou()) {
            const uint8_t* b = blk.Rec.data();
            // continue still runs the loop's ReadNxtSuitou, so the search goes on with the next
            // line.
            if (data::getI16(b, 15) != seqNo) continue;
            card = data::getI16(b, 11);
            revo = b[45];
            amount = data::getI32(b, 33);
            return true;
        }
        // Not found: card, revo and amount keep the values the caller gave them.
        return false;
    }
};

// Each row names the kind stored, one edit and the kind that must be on file after the save. The
// checks go by the expected kind, with extra ones on due dates and amounts for some edits of an
// instalment plan. A new Edit value needs its own branch in the first switch.
TEST_F(CardRecordsTest, EveryEditLeavesTheRecordsTheLinesKindCallsFor) {
    struct Case {
        Kind from;
        Edit edit;
        Kind to;
        const char* what;
    } cases[] = {
        {Kind::Cash, Edit::Amount, Kind::Cash, "cash stays cash"},
        {Kind::Cash, Edit::Card, Kind::One, "a card makes a one-payment purchase"},
        {Kind::Cash, Edit::Delete, Kind::Gone, "a deleted cash line"},
        {Kind::One, Edit::Amount, Kind::One, "its one payment follows the amount"},
        {Kind::One, Edit::Date, Kind::One, "moved, its plan moves along"},
        {Kind::One, Edit::Category, Kind::Cash, "a category drops card and plan"},
        {Kind::One, Edit::Card, Kind::One, "another card, one payment"},
        {Kind::One, Edit::ToRevolving, Kind::Revolving, "made revolving"},
        {Kind::One, Edit::ToInstalments, Kind::Instalments, "split in two"},
        {Kind::One, Edit::Delete, Kind::Gone, "deleted with its plan"},
        {Kind::Instalments, Edit::Amount, Kind::Instalments, "the plan follows the amount"},
        {Kind::Instalments, Edit::Date, Kind::Instalments, "the plan follows the date"},
        {Kind::Instalments, Edit::Card, Kind::Instalments, "the plan goes to the other card"},
        {Kind::Instalments, Edit::Category, Kind::Cash, "a category drops it all"},
        {Kind::Instalments, Edit::SameCategory, Kind::Instalments,
         "its category handed back keeps the plan"},
        {Kind::Instalments, Edit::ToRevolving, Kind::Revolving, "made revolving"},
        {Kind::Instalments, Edit::Delete, Kind::Gone, "deleted with its plan"},
        {Kind::Revolving, Edit::Amount, Kind::Revolving, "stays revolving"},
        {Kind::Revolving, Edit::Date, Kind::Revolving, "moved, still revolving"},
        {Kind::Revolving, Edit::Category, Kind::Cash, "a category drops the link"},
        {Kind::Revolving, Edit::SameCategory, Kind::Revolving, "its category handed back"},
        {Kind::Revolving, Edit::Card, Kind::One, "a card without revolving: one payment, told"},
        {Kind::Revolving, Edit::RevoCard, Kind::Revolving, "another revolving card, revolving"},
        {Kind::Revolving, Edit::ToInstalments, Kind::Instalments, "split in two"},
        {Kind::Revolving, Edit::Delete, Kind::Gone, "deleted with its link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.from)) + " → " + name(c.to) + ": " + c.what);
        clearYear();
        storePurchase(c.from);
        const int32_t d = day(6, 10);
        cashbook::frmSuitouG& f = open(d);
        // Grid rows and lines are numbered separately: rowData gives the index into mLines of the
        // line shown in row 1.
        const int32_t idx = f.grdSuitou.rowData(1);
        ASSERT_GT(idx, 0);
        data::SuitouLine& l = f.mLines[static_cast<std::size_t>(idx)];
        // Noted before the edit, because l refers to the live line and the edit may clear its
        // card.
        const bool hadCard = l.creditCode != 0;
        int32_t amount = kAmount;

        switch (c.edit) {
            case Edit::Amount:
                selectRow(f, 1, ColOf(Item::Sisyutu));
                amount = 12000;
                f.grdSuitou.setText(f.CheckCellValue(ColOf(Item::Sisyutu), idx, "12000"));
                break;
            case Edit::Date:
                selectRow(f, 1, ColOf(Item::Hiduke));
                // Only the day is typed: 20 turns 10 June into 20 June.
                f.grdSuitou.setText(f.CheckCellValue(ColOf(Item::Hiduke), idx, "20"));
                break;
            case Edit::Category:
                selectRow(f, 1, ColOf(Item::Himoku));
                // Taking the card off a purchase brings up a box, which is answered with 1. If it
                // does not come, the pendingBoxes check after the save fails.
                if (hadCard) driver.expectBox(1, "クレジットカード");
                // The code goes from 3 to 4, a real change of category, while SameCategory makes
                // the same call with the line's own codes.
                f.TekiyouNotifySub("雑費", 1, 4, 0, 0, "", 0, 0);
                break;
            case Edit::SameCategory:
                // The category list closed without a new choice hands the
                // line's own category back.
                selectRow(f, 1, ColOf(Item::Himoku));
                f.TekiyouNotifySub("食費", l.kind, l.code1, l.code2, l.code3, "", 0, 0);
                break;
            case Edit::Card:
            case Edit::RevoCard: {
                selectRow(f, 1, ColOf(Item::Kouza));
                std::string card = "カードC";
                int16_t code = c.edit == Edit::Card ? kOtherCard : kRevoCard2;
                int16_t zero = 0;
                // Only a revolving purchase moved to a card without revolving is told so; it then
                // becomes a one-payment purchase. The move to kRevoCard2 expects no box.
                if (c.from == Kind::Revolving && c.edit == Edit::Card)
                    driver.expectBox(1, "リボ払いを利用しない");
                f.CreditNotify(card, code, zero);
                break;
            }
            case Edit::ToRevolving: {
                selectRow(f, 1, ColOf(Item::Kouza));
                // The line's own card is handed back, so the way of paying changes and the card
                // does not.
                int16_t code = l.creditCode;
                f.RevoNotify(code);
                break;
            }
            case Edit::ToInstalments: {
                selectRow(f, 1, ColOf(Item::Kouza));
                int16_t n = 2;
                // 6000 and 4000 add up to the 10000 of the purchase, as the sum check after the
                // save requires. The due dates are those the card itself would give, so the common
                // due check below holds for this edit too.
                std::vector<int32_t> amounts{6000, 4000};
                std::vector<int32_t> dues{day(7, 27), day(8, 27)};
                int32_t total = kAmount;
                f.BunkatuNotify(n, amounts, dues, total);
                break;
            }
            case Edit::Delete:
                selectRow(f, 1, ColOf(Item::Himoku));
                // Marks row 1 and unmarks all the others, so that RowOperation deletes this one
                // line.
                for (int32_t r = 1; r < f.grdSuitou.rows(); ++r)
                    f.grdSuitou.setIsSelected(r, r == 1);
                f.RowOperation(2);
                break;
        }
        int16_t cancel = 0;
        ASSERT_EQ(f.SuitoHozon(cancel), 0);
        EXPECT_EQ(driver.pendingBoxes(), 0u);

        // Nothing is left under the purchase's old place unless it is still there.
        const data::SuitouLine& now = f.mLines[static_cast<std::size_t>(idx)];
        // The save may give the line another date or number, so the later lookups use the values
        // in now. Gone is tested first, so the date and number of a deleted line are not looked
        // at.
        const bool moved = c.to == Kind::Gone || now.date != d || now.seqNo != 1;
        if (moved) {
            int16_t card = 0, revo = 0;
            int32_t stored = 0;
            EXPECT_FALSE(storedRecord(d, 1, card, revo, stored));
            EXPECT_TRUE(instalments(d, 1).empty());
            // A link is looked up by card, so all four are tried: a purchase that changed cards
            // could have left one under its former card.
            for (int16_t k : {kCard, kRevoCard, kOtherCard, kRevoCard2})
                EXPECT_FALSE(hasRevoLink(k, d, 1));
        }
        // The checks below need a line on file, so a deleted purchase ends here.
        if (c.to == Kind::Gone) {
            frm_->unload();
            continue;
        }

        int16_t card = 0, revo = 0;
        int32_t stored = 0;
        ASSERT_TRUE(storedRecord(now.date, now.seqNo, card, revo, stored));
        EXPECT_EQ(stored, amount);
        const auto plan = instalments(now.date, now.seqNo);
        bool link = false;
        // True if a link exists under at least one of the cards. Which card carries it is not
        // compared.
        for (int16_t k : {kCard, kRevoCard, kOtherCard, kRevoCard2})
            link = link || hasRevoLink(k, now.date, now.seqNo);
        switch (c.to) {
            case Kind::Cash:
                EXPECT_EQ(card, 0);
                EXPECT_EQ(revo, 0);
                EXPECT_TRUE(plan.empty());
                EXPECT_FALSE(link);
                break;
            case Kind::One:
            case Kind::Instalments:
                EXPECT_NE(card, 0);
                EXPECT_EQ(revo, 0);
                EXPECT_EQ(plan.size(), c.to == Kind::One ? 1u : 2u);
                EXPECT_EQ(sumOf(plan), amount) << "the bill must charge what was bought";
                EXPECT_FALSE(link);
                // The size is tested again because the EXPECT above does not stop the test, and
                // plan[1] must not be read from a shorter plan.
                if (c.to == Kind::Instalments && plan.size() == 2) {
                    // Moved to the 20th, past the closing day: a month later.
                    // Card C closes on the 10th and pays on the 5th.
                    const int32_t first = c.edit == Edit::Date   ? day(8, 27)
                                          : c.edit == Edit::Card ? day(7, 5)
                                                                 : day(7, 27);
                    EXPECT_EQ(plan[0].due, first);
                    // The second payment falls one month after the first, on the same day: 27
                    // August gives 27 September, 5 July gives 5 August.
                    EXPECT_EQ(plan[1].due, rt::DateSerial(rt::Year(first), rt::Month(first) + 1,
                                                          rt::Day(first)));
                    if (c.edit == Edit::SameCategory) {
                        EXPECT_EQ(plan[0].amount, 5000);
                        EXPECT_EQ(plan[1].amount, 5000);
                    }
                    // The new amount is shared out over the two instalments: 12000 / 2 = 6000.
                    if (c.edit == Edit::Amount) {
                        EXPECT_EQ(plan[0].amount, 6000);
                        EXPECT_EQ(plan[1].amount, 6000);
                    }
                }
                break;
            case Kind::Revolving:
                EXPECT_NE(card, 0);
                EXPECT_EQ(revo, 1);
                EXPECT_TRUE(plan.empty()) << "a revolving purchase is billed by its link only";
                EXPECT_TRUE(link);
                break;
            case Kind::Gone:
                break;
        }
        frm_->unload();
    }
}

// The entry card opened on a stored purchase and confirmed unchanged keeps
// its plan: instalments are not cut to one payment, a revolving purchase
// stays revolving.
TEST_F(CardRecordsTest, AnUnchangedPurchaseKeepsItsPlanThroughTheEntryCard) {
    for (Kind kind : {Kind::Instalments, Kind::Revolving}) {
        SCOPED_TRACE(name(kind));
        clearYear();
        storePurchase(kind);
        const int32_t d = day(6, 10);
        cashbook::frmSuitouG& f = open(d);
        const int32_t idx = f.grdSuitou.rowData(1);
        // A copy, so it keeps the line as it was before the entry card's answer is taken in.
        const data::SuitouLine handed = f.mLines[static_cast<std::size_t>(idx)];
        // Stands in for the entry card and hands back the unchanged line. The line is captured by
        // value because the hook is stored outside this loop and outlives the round's variables.
        cashbook::suitouHooks().getDialogLine = [handed](data::SuitouLine& out,
                                                         data::SuitouSubLine&) { out = handed; };
        selectRow(f, 1, ColOf(Item::Himoku));
        // 1 stands for a confirmed card. The other arguments stay empty, as the line itself comes
        // through the hook.
        int16_t ok = 1;
        std::string a, b;
        int16_t c1 = 0, c2 = 0;
        f.SuitouDialogNotify(ok, a, b, c1, c2);
        int16_t cancel = 0;
        ASSERT_EQ(f.SuitoHozon(cancel), 0);
        const auto plan = instalments(d, 1);
        if (kind == Kind::Instalments) {
            ASSERT_EQ(plan.size(), 2u);
            EXPECT_EQ(plan[1].due, day(8, 27));
        } else {
            EXPECT_TRUE(plan.empty());
            EXPECT_TRUE(hasRevoLink(kRevoCard, d, 1));
        }
        frm_->unload();
    }
}

// A statement may take an instalment away. The plan that follows its line
// afterwards keeps the others where they were, neither bringing the lost one
// back without a due date nor taking the next purchase's for it.
TEST_F(CardRecordsTest, APlanAStatementShortenedFollowsItsLineWithoutTheLostInstalment) {
    enum class Change { SameCard, Amount };
    for (Change change : {Change::SameCard, Change::Amount}) {
        SCOPED_TRACE(change == Change::SameCard ? "the same card again" : "a new amount");
        clearYear();
        const int32_t d = day(6, 10);
        // 9000 in three payments of 3000, of which only the first two are stored. Their count
        // stays 3, which is how the plan looks once the third has been taken away.
        store(line(d, 1, 1, 3, 9000, kCard));
        storeInstalment(d, 1, kCard, day(7, 27), 3000, 1, 3);
        storeInstalment(d, 1, kCard, day(8, 27), 3000, 2, 3);
        store(line(d, 2, 1, 3, 4000, kCard));
        storeInstalment(d, 2, kCard, day(7, 27), 2000, 1, 2);
        storeInstalment(d, 2, kCard, day(8, 27), 2000, 2, 2);
        cashbook::frmSuitouG& f = open(d);
        const int32_t idx = f.grdSuitou.rowData(1);
        // There are two lines on this day, so make sure row 1 is the one with the shortened plan.
        ASSERT_EQ(f.mLines[static_cast<std::size_t>(idx)].seqNo, 1);
        if (change == Change::SameCard) {
            selectRow(f, 1, ColOf(Item::Kouza));
            std::string card = "カードA";
            int16_t code = kCard;
            int16_t zero = 0;
            f.CreditNotify(card, code, zero);
        } else {
            selectRow(f, 1, ColOf(Item::Sisyutu));
            f.grdSuitou.setText(f.CheckCellValue(ColOf(Item::Sisyutu), idx, "6000"));
        }
        int16_t cancel = 0;
        ASSERT_EQ(f.SuitoHozon(cancel), 0);
        const auto plan = instalments(d, 1);
        ASSERT_EQ(plan.size(), 2u);
        for (const StoredInstalment& i : plan) {
            EXPECT_NE(i.due, 0) << "instalment " << i.no;
            // The count still tells how many payments were agreed, not how many are left on file.
            EXPECT_EQ(i.count, 3);
        }
        EXPECT_EQ(plan[0].no, 1);
        EXPECT_EQ(plan[0].due, day(7, 27));
        EXPECT_EQ(plan[1].no, 2);
        EXPECT_EQ(plan[1].due, day(8, 27));
        // The amount is divided by the agreed count of 3 and not by the two payments left: 6000 /
        // 3 = 2000. With the same card again the 3000 stays.
        EXPECT_EQ(plan[1].amount, change == Change::SameCard ? 3000 : 2000);
        const auto next = instalments(d, 2);
        ASSERT_EQ(next.size(), 2u);
        EXPECT_EQ(sumOf(next), 4000);
        frm_->unload();
    }
}

}  // namespace
}  // namespace cardrecordstest
}  // namespace cashtest
