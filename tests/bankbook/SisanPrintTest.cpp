// The asset table printout as display lists: the two sections in columns of
// 30 rows, the column and page breaks, the sections left out, nothing to
// print and cancelling.
#include <gtest/gtest.h>

#include <variant>

#include "platform/base/Bytes.h"
#include "platform/print/Printer.h"
#include "shell/frmPassword.h"
#include "shell/frmPrCancel.h"
#include "tests/bankbook/SisanFixture.h"
#include "tests/support/print/RecordingOutput.h"

namespace banktest {
namespace {

// Where a text stands: page, column and row.
struct Place {
    // Pages count from 1, columns and rows from 0. The defaults therefore match no real place, and
    // Place{} stands for a text that was not found.
    std::size_t page = 0;
    int column = -1;
    int row = -1;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Place& p) {
    return os << "page " << p.page << " column " << p.column << " row " << p.row;
}

class SisanPrintTest : public SisanTest {
  protected:
    SisanPrintTest() {
        // The printer is shared by the whole program, so the recorder is put in as both its output
        // and its device list before a view prints.
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
        shell::gKakeiboName = "わが家の家計簿      ";
    }
    // An unfinished document is dropped while the recorder is still attached. The recorder is a
    // member and dies after this body, so the shared printer must let go of it here.
    ~SisanPrintTest() override {
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
        shell::setProFlgCancel(0);
        shell::gKakeiboName.clear();
    }

    static void assetAccounts(int n) {
        // The ordinary account comes first so that the printout has something to skip; the asset
        // accounts are numbered 1 to n.
        data::gKouzaTbl = {data::KouzaEntry{0, "給与口座", 100, 50000, 0}};
        for (int16_t i = 1; i <= n; ++i)
            data::gKouzaTbl.push_back(
                data::KouzaEntry{1, "資産" + std::to_string(i), i, 1000 * i, 0});
    }
    static void holdings(int n) {
        std::vector<std::vector<uint8_t>> rows;
        for (int16_t i = 1; i <= n; ++i)
            rows.push_back(safekeeper::holding(i, "銘柄" + std::to_string(i), 10, i));
        safekeeper::writeKabu(rows);
    }
    void print() {
        // Earlier jobs are cleared, so jobs() holds only this print. A view that is already open
        // is used again, which lets a test choose a month or alter balances first.
        out.clear();
        bankbook::suitou_frm4& f = view_ ? *view_ : open();
        f.PRStart(0);
    }
    // Throws when no document was recorded, so tests check the number of jobs before they look for
    // texts.
    const std::vector<draw::DisplayList>& pages() const { return out.jobs().at(0).pages; }

    // The first text that is the given one once trimmed (names are printed
    // with their padding).
    Place where(const std::string& text) const {
        // Turns a position back into a place: x of 100 or more is column 1, and the row is (y -
        // 25) / 8 rounded down, so y = 25 is row 0 and y = 257 is row 29.
        for (std::size_t p = 0; p < pages().size(); ++p)
            for (const auto& item : pages()[p])
                if (const auto* t = std::get_if<draw::Text>(&item);
                    t != nullptr && rt::Trim(t->text) == text)
                    return {p + 1, t->x >= 10 + 90 ? 1 : 0, static_cast<int>((t->y - 25) / 8)};
        return {};
    }
    // Unlike where(), this compares the text untrimmed, so padding counts.
    int count(std::size_t page, const std::string& text) const {
        int n = 0;
        for (const auto& item : pages()[page - 1])
            if (const auto* t = std::get_if<draw::Text>(&item); t != nullptr && t->text == text)
                ++n;
        return n;
    }

    prn::RecordingOutput out;
};

TEST_F(SisanPrintTest, RowsRunDownTwoColumnsAndOnToTheNextPage) {
    struct Case {
        const char* what;
        int accounts;
        int holdings;
        std::vector<std::pair<std::string, Place>> places;
        std::size_t pages;
    };
    // A column has rows 0 to 29. The first account stands two rows below its heading, so 28
    // accounts fill column 0 and 30 more fill column 1: the 59th opens page 2. The first holding
    // likewise stands two rows below its own heading, which is how a heading on row 29 sends it to
    // row 0 of the next column.
    const Case cases[] = {
        {"29 accounts: the 29th heads column 1, the holdings follow",
         29,
         2,
         {{"家計簿資産口座", {1, 0, 0}},
          {"資産1", {1, 0, 2}},
          {"資産28", {1, 0, 29}},
          {"資産29", {1, 1, 0}},
          {"ぬべら情報roz", {1, 1, 1}},
          {"銘柄1", {1, 1, 3}}},
         1},
        {"59 accounts: the 59th starts page 2",
         59,
         0,
         {{"資産28", {1, 0, 29}},
          {"資産29", {1, 1, 0}},
          {"資産58", {1, 1, 29}},
          {"資産59", {2, 0, 0}}},
         2},
        {"a heading on row 29 runs below the column; the next row moves on",
         27,
         1,
         {{"資産27", {1, 0, 28}}, {"ぬべら情報roz", {1, 0, 29}}, {"銘柄1", {1, 1, 0}}},
         1},
        {"a heading with no row left in its column starts the next",
         28,
         1,
         {{"資産28", {1, 0, 29}}, {"ぬべら情報roz", {1, 1, 0}}, {"銘柄1", {1, 1, 2}}},
         1},
        {"holdings without asset accounts: the empty heading, then the holdings",
         0,
         1,
         {{"家計簿資産口座", {1, 0, 0}}, {"ぬべら情報roz", {1, 0, 2}}, {"銘柄1", {1, 0, 4}}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        assetAccounts(c.accounts);
        // The file of the case before would otherwise give its holdings to a case that has none.
        std::filesystem::remove(root_ + "/nub/kabu.dat");
        if (c.holdings > 0) holdings(c.holdings);
        // Without a view, print() opens a new one on the tables and files of this case.
        view_.reset();
        print();
        ASSERT_EQ(out.jobs().size(), 1u);
        EXPECT_EQ(out.jobs()[0].title, "資産表");
        ASSERT_EQ(pages().size(), c.pages);
        for (const auto& [text, place] : c.places) EXPECT_EQ(where(text), place) << text;
        for (std::size_t p = 1; p <= c.pages; ++p) {
            EXPECT_EQ(count(p, "資  産  表"), 1);
            EXPECT_EQ(count(p, "Page : " + std::to_string(p)), 1);
            EXPECT_EQ(count(p, "わが家の家計簿"), 1);
        }
    }
}

TEST_F(SisanPrintTest, TheRowsCarryTheBalancesOnScreenAndTheHoldingsWholeNames) {
    // 70000 times 70000 is 4,900,000,000, beyond the 2,147,483,647 a signed 32-bit number holds,
    // so it prints as ########. The second holding gives 1200 times 100, or 120,000.
    safekeeper::writeKabu({safekeeper::holding(1, "とても長い名前の銘柄です", 70000, 70000),
                           safekeeper::holding(2, "東京電力", 1200, 100)});
    // Account 1 opens with 100,000, and this line brings it to the 102,500 expected for May.
    store(account(day(5, 2), 1, 0, 3, 1, 2500));
    bankbook::suitou_frm4& f = open();
    f.cmbTuki.setListIndex(1);  // May
    // Set after the month is chosen and just before printing: the second ######## shows that the
    // printout takes the balances the view holds and does not work them out again.
    f.mZandaka[2] = 2147483647;
    print();
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_EQ(count(1, "102,500"), 1);
    EXPECT_EQ(count(1, "########"), 2) << "an overflowed balance and an overflowed product";
    EXPECT_EQ(count(1, "120,000"), 1);
    // The whole 40-byte name, padding included.
    EXPECT_EQ(where("とても長い名前の銘柄です"), (Place{1, 0, 6}));
    // The four characters take 8 bytes in code page 932, and 32 spaces fill the name up to 40.
    EXPECT_EQ(count(1, "東京電力" + std::string(32, ' ')), 1);
    EXPECT_EQ(count(1, "合計金額"), 0) << "no totals on paper";
}

TEST_F(SisanPrintTest, LockedHoldingsAreLeftOutAndNothingAtAllIsNotPrinted) {
    holdings(3);
    safekeeper::writeMina("ab", '1');
    // Opening the view brings up the message and then the password prompt, so both answers are
    // prepared first. Cancelling locks only the holdings; the view still opens with the accounts.
    driver.expectBox(forms::kOK, "rozにパスワードが設定されています。");
    driver.onModal(shell::PasswordPrompt(),
                   [this](forms::Form&) { driver.click(shell::PasswordPrompt().btn_cancel); });
    bankbook::suitou_frm4& f = open();
    ASSERT_EQ(f.mPassLock, 1);
    print();
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_EQ(where("ぬべら情報roz"), Place{});
    EXPECT_EQ(where("銘柄1"), Place{});
    EXPECT_EQ(where("定期預金"), (Place{1, 0, 2}));

    // Neither accounts nor holdings to show: the message, no document.
    data::gKouzaTbl = {data::KouzaEntry{0, "給与口座", 2, 50000, 0}};
    // The view from above is still open and locked, and the table now has only an ordinary
    // account, so neither section has anything to print.
    driver.expectBox(forms::kOK, "データが登録されていませんので、印刷処理を行いませんでした。");
    print();
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_FALSE(prn::printer().hasDocument());
    EXPECT_EQ(shell::ProFlgCancel(), 0);
}

TEST_F(SisanPrintTest, NoAssetAccountAndNoHoldingsFileGivesTheMessage) {
    assetAccounts(0);
    driver.expectBox(forms::kOK, "データが登録されていませんので、印刷処理を行いませんでした。");
    print();
    EXPECT_TRUE(out.jobs().empty());
    // A holdings file that is not there must not leave its state marked as open.
    EXPECT_EQ(data::gFileState[data::kFileMinaKabu], data::kStateClosed);
}

TEST_F(SisanPrintTest, CancellingDiscardsTheDocument) {
    assetAccounts(70);
    holdings(5);
    // The cancel flag is raised from inside the print, through its DoEvents calls. The 70 accounts
    // need a second page, since 58 fit on the first.
    driver.onDoEvents(65, [] { shell::setProFlgCancel(-1); });
    print();
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_FALSE(prn::printer().hasDocument());
    // The flag must be back at 0, or the next print would start out cancelled.
    EXPECT_EQ(shell::ProFlgCancel(), 0);
    EXPECT_EQ(data::gFileState[data::kFileMinaKabu], data::kStateClosed);
}

}  // namespace
}  // namespace banktest
