// Salary slips read back for the engine and the slip windows, and their totals.
#include <gtest/gtest.h>

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "platform/base/Date.h"
#include "postings/KyuyoKingakuRec.h"
#include "postings/skyuyo.h"
#include "tests/data/LedgerFixture.h"
#include "tests/support/RecordRoundTrip.h"

namespace {

using postings::KyuyoSetItem;

// Opens the layout file and the amounts file before each test, so that the two helpers below can
// write straight into them.
class SlipReaderTest : public datatest::LedgerTest {
  protected:
    SlipReaderTest() {
        data::OpenKyuyo();
        data::OpenKyuyoKingaku();
    }
    // Builds a layout record byte by byte instead of through a packing function, so the reader is
    // checked against fixed offsets. The type takes a single byte at 4, which puts the 16-bit
    // fields after it at odd offsets.
    static void layoutRow(int16_t recKind, int16_t name, int16_t slipKind, int16_t itemNo,
                          int16_t type, int16_t code1, int16_t kouza = 0) {
        data::KyuyoBuf b{};
        data::putI16(b.data(), 0, recKind);
        data::putI16(b.data(), 2, name);
        b[4] = static_cast<uint8_t>(type);
        // Every row gets 3 here and 2 in the next field, and they must come back as code3 and
        // code2: the codes lie in the record in descending order, code1 last.
        data::putI16(b.data(), 5, 3);
        data::putI16(b.data(), 7, 2);
        data::putI16(b.data(), 9, code1);
        data::putI16(b.data(), 11, kouza);
        data::putI16(b.data(), 13, itemNo);
        data::putI16(b.data(), 15, slipKind);
        data::WriteKyuyo(b);
    }
    static void amount(postings::KyuyoKingakuRec r) {
        data::KyuyoBuf b{};
        postings::PackKyuyoKingaku(r, b);
        data::WriteKyuyoKingaku(b);
        // A failed assertion leaves only this helper. The calling test is marked as failed but
        // runs on.
        ASSERT_EQ(data::gBtrStat, 0);
    }
};

TEST_F(SlipReaderTest, LayoutAmountsAndSlipKindOfAMonth) {
    layoutRow(1, 1, 0, 1, 0, 10);
    layoutRow(1, 1, 1, 5, 0, 11);  // another slip kind
    layoutRow(1, 1, 0, 2, 2, 12, 7);
    layoutRow(1, 1, 0, 3, 1, 13, 8);  // the account of a deduction is not read
    layoutRow(1, 2, 0, 1, 0, 14);     // another name
    // The wrong size and the count of -1 show that the reader sets both itself.
    std::vector<KyuyoSetItem> items(5);
    int16_t count = -1;
    postings::ReadKyuyoLayout(1, 0, items, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(items[0].itemNo, 1);
    EXPECT_EQ(items[0].code1, 10);
    EXPECT_EQ(items[0].code2, 2);
    EXPECT_EQ(items[0].code3, 3);
    EXPECT_EQ(items[1].kouzaCode, 7);
    EXPECT_EQ(items[1].totalKind, 2);
    EXPECT_EQ(items[2].kouzaCode, 0);
    // Name 3 has no rows, so the three items of the previous read must be cleared, not kept.
    postings::ReadKyuyoLayout(3, 0, items, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(items.empty());

    // Loaded again because the read for name 3 emptied the list that the amounts are filled into.
    postings::ReadKyuyoLayout(1, 0, items, count);
    int16_t payDay = 99;
    // No record at all: False, amounts 0, the pay day untouched.
    items[0].amount = 5;
    EXPECT_FALSE(postings::ReadKyuyoKingaku(5, payDay, 0, 1, items, count));
    EXPECT_EQ(items[0].amount, 0);
    EXPECT_EQ(payDay, 99);
    EXPECT_EQ(postings::ReadKyuyoSyurui(0, 1, 5), 0);

    // The fields are pay kind, name, month, item number and slip kind. Item number 0 makes this
    // the month's header, which is enough for the month to count as found.
    amount({0, 1, 5, 0, 1});
    EXPECT_TRUE(postings::ReadKyuyoKingaku(5, payDay, 0, 1, items, count));
    EXPECT_EQ(payDay, 0);  // only the header
    EXPECT_EQ(postings::ReadKyuyoSyurui(0, 1, 5), 1);
    EXPECT_EQ(postings::ReadKyuyoSyurui(1, 1, 5), 0);  // the bonus slip is another

    amount({0, 1, 5, 1, 0, rt::DateSerial(2002, 5, 24), 250000});
    amount({0, 1, 5, 3, 0, rt::DateSerial(2002, 5, 25), -300});
    amount({0, 1, 5, 9, 0, rt::DateSerial(2002, 5, 25), 77});  // no such item
    amount({1, 1, 5, 2, 0, rt::DateSerial(2002, 5, 26), 1});   // bonus
    amount({0, 1, 6, 2, 0, rt::DateSerial(2002, 6, 26), 1});   // June
    EXPECT_TRUE(postings::ReadKyuyoKingaku(5, payDay, 0, 1, items, count));
    // The day comes from the matching item records, dated the 24th and the 25th, and not simply
    // from the first. A 26 would mean that the bonus or the June record had leaked in.
    EXPECT_EQ(payDay, 25);
    EXPECT_EQ(items[0].amount, 250000);
    // Item 2 has records only in the bonus slip and in June, each with amount 1, so 0 shows that
    // pay kind and month both filter.
    EXPECT_EQ(items[1].amount, 0);
    EXPECT_EQ(items[2].amount, -300);
}

// The month header and the item record share the bytes after the item number.
TEST(SlipRecordTest, EveryFieldComesBackFromItsRecord) {
    const auto roundTrip = [](const postings::KyuyoKingakuRec& rec) {
        data::KyuyoBuf buf{};
        postings::PackKyuyoKingaku(rec, buf);
        return postings::UnpackKyuyoKingaku(buf);
    };
    // Item number 0 selects the header form, so the pay date and amount are not compared. Values
    // such as 0x0102 have two different bytes, which exposes swapped bytes or a shifted offset.
    lgxtest::ExpectRoundTrip(lgxtest::RecordLayout<postings::KyuyoKingakuRec>{
        "kyuyo header",
        postings::KyuyoKingakuRec{1, 0x0102, 0x0203, 0, 0x0405, 0, 0},
        roundTrip,
        {LGX_FIELD(payKind), LGX_FIELD(nameCode), LGX_FIELD(month), LGX_FIELD(itemNo),
         LGX_FIELD(slipKind)}});
    // A nonzero item number selects the item form, where the date and amount are stored and the
    // slip kind is not compared. The negative amount checks the sign.
    lgxtest::ExpectRoundTrip(lgxtest::RecordLayout<postings::KyuyoKingakuRec>{
        "kyuyo item",
        postings::KyuyoKingakuRec{1, 0x0102, 0x0203, 0x0304, 0, 0x00019A2B, -0x01020304},
        roundTrip,
        {LGX_FIELD(payKind), LGX_FIELD(nameCode), LGX_FIELD(month), LGX_FIELD(itemNo),
         LGX_FIELD(payDate), LGX_FIELD(amount)}});
}

TEST(SlipTotalTest, SumsStopAtTheLargestAmountAndTheNetHasItsOwnFloor) {
    auto items = [](std::initializer_list<std::pair<int16_t, int32_t>> list) {
        std::vector<KyuyoSetItem> v;
        for (auto [kind, amount] : list) {
            KyuyoSetItem i;
            i.totalKind = kind;
            i.amount = amount;
            v.push_back(i);
        }
        return v;
    };
    const int32_t big = 999999999;
    // Kind 0 is income, 1 a deduction, and 2 and 5 both count as deposits: 300000 - 50000 - 100001
    // = 149999. The limit applies at each addition: three times 999999999 stops at 2147483647, and
    // -100 then gives 2147483547, where limiting only the final sum would give 2147483647.
    struct Case {
        std::vector<KyuyoSetItem> items;
        int32_t net, income, deduction, deposit;
    } cases[] = {
        {items({}), 0, 0, 0, 0},
        {items({{0, 300000}, {1, 50000}, {2, 100000}, {5, 1}}), 149999, 300000, 50000, 100001},
        {items({{0, big}, {0, big}, {0, big}, {0, -100}}), 2147483547, 2147483547, 0, 0},
        {items({{1, big}, {1, big}, {2, big}, {2, big}}), -2147483646, 0, 1999999998, 1999999998},
        {items({{0, big}, {0, big}, {0, big}, {1, -big}}), 2147483647, 2147483647, -big, 0},
        {items({{1, -2147483647}, {1, -2}}), -2147483647, 0, 2147483647, 0},
    };
    for (const Case& c : cases) {
        // Starting at 1 proves that the function writes its zeros, even for an empty list.
        int32_t net = 1, in = 1, out = 1, dep = 1;
        postings::FncKyuyoTotal(net, in, out, dep, c.items, static_cast<int16_t>(c.items.size()));
        EXPECT_EQ(in, c.income);
        EXPECT_EQ(out, c.deduction);
        EXPECT_EQ(dep, c.deposit);
        EXPECT_EQ(net, c.net);
    }
}

}  // namespace

namespace {

class SlipSaveTest : public SlipReaderTest {
  protected:
    // Collects the whole amounts file through its own key walk, so the tests can count records
    // without relying on the slip readers.
    static std::vector<postings::KyuyoKingakuRec> allRecords() {
        std::vector<postings::KyuyoKingakuRec> out;
        auto& blk = data::gKyuyoKinBlk;
        blk.KeyNo = 0;
        blk.KeyBuf.clear();
        data::KyuyoBuf b{};
        // Key 0 (pay kind) from 0: every salary record, then the bonus ones.
        for (int16_t payKind : {0, 1}) {
            data::putI16(blk.KeyBuf.data(), 0, payKind);
            blk.KeyNo = 0;
            data::ReadEqKyuyoKingaku(b);
            // Reading on runs past the last salary record into the bonus ones. Without the pay
            // kind check those would be collected twice.
            while (data::gBtrStat == 0 && data::getI16(b.data(), 0) == payKind) {
                out.push_back(postings::UnpackKyuyoKingaku(b));
                data::ReadNxtKyuyoKingaku(b);
            }
        }
        return out;
    }
};

TEST_F(SlipSaveTest, SavingAgainRewritesTheMonthWithoutAddingRecords) {
    const int32_t payDate = rt::DateSerial(2002, 5, 24);
    postings::KyuyoHozonRecords(0, 1, 5, 2, payDate, {{1, 250000}, {2, 0}});
    auto recs = allRecords();
    // One header and two items: an item with amount 0 gets its record too.
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].itemNo, 0);
    EXPECT_EQ(recs[0].slipKind, 2);
    EXPECT_EQ(recs[1].payDate, payDate);
    EXPECT_EQ(recs[2].amount, 0);

    // A changed pay day and slip kind; item 2 has left the layout.
    postings::KyuyoHozonRecords(0, 1, 5, 3, payDate + 1, {{1, 260000}});
    recs = allRecords();
    // The header and item 1 are rewritten in place. Item 2 was not passed in, so its record stays
    // with the old pay day.
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].slipKind, 3);
    EXPECT_EQ(recs[1].payDate, payDate + 1);
    EXPECT_EQ(recs[1].amount, 260000);
    EXPECT_EQ(recs[2].payDate, payDate);
    EXPECT_EQ(postings::ReadKyuyoSyurui(0, 1, 5), 3);

    // With no items only a header is written, and the pay kind keeps it apart from the salary
    // header of the same name and month: 3 + 1 = 4.
    postings::KyuyoHozonRecords(1, 1, 5, 0, payDate, {});  // a bonus slip is its own
    EXPECT_EQ(allRecords().size(), 4u);
}

}  // namespace
