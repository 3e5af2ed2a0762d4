// The category file: its creation with the built-in transfer items, the
// order of its keys and the statuses its routines keep quiet.
#include <gtest/gtest.h>

#include "categories/HimokuReader.h"
#include "tests/categories/CategoryFixture.h"

namespace cattest {
namespace {

using namespace categories;

class HimokuFileTest : public CategoryTest {};

TEST_F(HimokuFileTest, NewFileHoldsTheTenTransferItemsInCodeOrder) {
    EXPECT_EQ(data::gFileState[data::kFileHimoku], data::kStateOpen);
    const std::vector<std::string> names = {
        "口座預入れ",       "口座引出し",       "資産口座預入れ", "資産口座引出し",
        "口座振替（出金）", "口座振替（入金）", "クレジット支払", "借入金",
        "借入金返済",       "カード借入金"};
    HimokuRec r = rec(kKindTransfer, 0, 0, 0, 0, "");
    SetHimokuKey(1, r);
    std::vector<std::string> seen;
    for (ReadEqHimoku(r); data::gBtrStat == 0; ReadNxtHimoku(r)) {
        if (r.kind != kKindTransfer || r.level != 0) break;
        EXPECT_EQ(r.protect, kProtectBuiltin);
        EXPECT_EQ(r.code1, static_cast<int16_t>(seen.size() + 1));
        seen.push_back(HimokuName(r));
    }
    EXPECT_EQ(seen, names);
    EXPECT_EQ(HimokuYomi([] {
                  HimokuRec x;
                  find(kKindTransfer, 0, 3, 0, 0, &x);
                  return x;
              }()),
              "しさんこうざあずけい");
    // A second open leaves the open file alone.
    OpenHimoku(data::gKakeiboPath);
    EXPECT_EQ(data::gBtrStat, 0);
}

TEST_F(HimokuFileTest, TheSixByteCodeKeysOrderByCode1ThenCode2ThenCode3) {
    put(rec(1, 2, 300, 2, 1, "後"));
    put(rec(1, 2, 299, 500, 7, "中"));
    put(rec(1, 2, 299, 500, 1, "前"));
    put(rec(1, 2, 299, 1, 9, "最初"));
    // Key 8 has no code3: one 内訳's 内訳２ stay in insertion order.
    const std::vector<std::string> byKey4 = {"最初", "前", "中", "後"};
    const std::vector<std::string> byKey8 = {"最初", "中", "前", "後"};
    for (int16_t key : {4, 8}) {
        HimokuRec r = rec(1, 2, 0, 0, 0, "");
        SetHimokuKey(key, r);
        std::vector<std::string> seen;
        for (ReadGeHimoku(r); data::gBtrStat == 0 && r.kind == 1; ReadNxtHimoku(r))
            if (r.level == 2) seen.push_back(HimokuName(r));
        EXPECT_EQ(seen, key == 4 ? byKey4 : byKey8) << "key " << key;
    }
    // Key 3 leaves the 内訳２ of one 内訳 in insertion order.
    HimokuRec r = rec(1, 2, 299, 500, 0, "");
    SetHimokuKey(3, r);
    std::vector<std::string> seen;
    for (ReadEqHimoku(r); data::gBtrStat == 0 && r.code2 == 500; ReadNxtHimoku(r))
        seen.push_back(HimokuName(r));
    EXPECT_EQ(seen, (std::vector<std::string>{"中", "前"}));
}

TEST_F(HimokuFileTest, QuietStatusesLeaveTheRecordAsItWas) {
    HimokuRec r = rec(0, 0, 42, 0, 0, "元のまま");
    SetHimokuKey(4, r);
    ReadEqHimoku(r);
    EXPECT_EQ(data::gBtrStat, 4);
    EXPECT_EQ(HimokuName(r), "元のまま");

    // A second category with the same codes is not written.
    put(rec(0, 0, 1, 0, 0, "食費"));
    HimokuRec dup = rec(0, 0, 1, 0, 0, "別名");
    WriteHimoku(dup);
    EXPECT_EQ(data::gBtrStat, 5);
    HimokuRec stored;
    ASSERT_TRUE(find(0, 0, 1, 0, 0, &stored));
    EXPECT_EQ(HimokuName(stored), "食費");

    // Walking past the last record ends with 9.
    SetHimokuKey(4, stored);
    ReadLstHimoku(stored);
    ASSERT_EQ(data::gBtrStat, 0);
    ReadNxtHimoku(stored);
    EXPECT_EQ(data::gBtrStat, 9);
}

TEST_F(HimokuFileTest, StoredLayoutKeepsEveryFieldOnItsOffset) {
    HimokuRec r = rec(1, 2, 0x0102, 0x0304, 0x0506, "名", 0x0708);
    r.pack = 0x090A;
    r.days = 999;
    r.protect = 2;
    HimokuBuf buf{};
    ConvHimokuRec(buf, r, 1);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[1], 2);
    EXPECT_EQ(buf[2], 0x06);  // code3 first
    EXPECT_EQ(buf[6], 0x02);  // code1 last
    EXPECT_EQ(buf[38], 2);
    EXPECT_EQ(buf[39], 0x08);
    EXPECT_EQ(buf[41], 0x0A);
    EXPECT_EQ(buf[43] | (buf[44] << 8), 999);
    HimokuRec back;
    ConvHimokuRec(buf, back, 0);
    EXPECT_EQ(back.code1, 0x0102);
    EXPECT_EQ(back.code3, 0x0506);
    EXPECT_EQ(back.order, 0x0708);
    EXPECT_EQ(back.name, r.name);
}

// Name look-ups and walks run while a window steps through the file on the
// shared block; they must leave its key and position alone.
TEST_F(HimokuFileTest, OwnHandleReadsLeaveTheSharedWalkWhereItWas) {
    put(rec(1, 0, 3, 0, 0, "食費"));
    put(rec(1, 1, 3, 2, 0, "外食"));
    put(rec(1, 2, 3, 2, 5, "昼食"));
    put(rec(1, 0, 4, 0, 0, "住居費"));
    HimokuRec r = rec(1, 0, 0, 0, 0, "");
    SetHimokuKey(1, r);
    ReadGeHimoku(r);
    ASSERT_EQ(HimokuName(r), "食費");

    const struct {
        int16_t code1, code2, code3;
        bool found;
        std::string name;
    } cases[] = {
        {3, 2, 5, true, "昼食"},    {3, 2, 0, true, "外食"},
        {3, 0, 5, true, "食費"},  // no 内訳: the 費目 itself
        {3, 9, 0, false, "******"}, {9, 0, 0, false, "******"},
    };
    for (const auto& c : cases) {
        std::string name;
        EXPECT_EQ(HimokuNameOf(1, c.code1, c.code2, c.code3, name), c.found) << c.code1;
        EXPECT_EQ(rt::AnsiLenB(name), 20);
        EXPECT_EQ(rt::Trim(name), c.name) << c.code1 << "/" << c.code2 << "/" << c.code3;
    }
    std::vector<std::string> walked;
    WalkHimoku(4, rec(1, 2, 3, 2, 0, ""), [&](const HimokuRec& w) {
        if (w.kind != 1 || w.level != 2) return false;
        walked.push_back(HimokuName(w));
        return true;
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"昼食"}));

    EXPECT_EQ(gHimokuKeyNo, 1);
    ReadNxtHimoku(r);
    EXPECT_EQ(HimokuName(r), "住居費");
}

// A printout of every category builds its 内訳 lists from one read of the
// file: each walk from memory must meet the records the file would give, in
// its order, from where a greater-or-equal get lands.
TEST_F(HimokuFileTest, ASnapshotWalksKeysThreeAndFourAsTheFileDoes) {
    put(rec(1, 0, 3, 0, 0, "食費"));
    put(rec(1, 1, 3, 2, 0, "外食"));
    put(rec(1, 1, 3, 1, 0, "主食"));
    put(rec(1, 1, 3, -1, 0, "末尾"));  // the low half of the code integer has no sign
    put(rec(1, 1, 3, 2, 7, "重複"));   // key 3 duplicate of 外食, after it
    put(rec(1, 1, -2, 4, 0, "負"));
    put(rec(1, 2, 3, 2, 5, "昼食"));
    put(rec(1, 2, 3, 2, 1, "朝食"));
    put(rec(1, 2, 3, 1, 9, "米"));
    put(rec(0, 1, 3, 2, 0, "収入の内訳"));
    put(rec(1, 1, 4, 1, 0, "家賃"));
    const struct {
        int16_t key;
        HimokuRec from;
        std::size_t stopAfter;
    } cases[] = {
        {3, rec(1, 1, 3, 0, 0, ""), 99}, {3, rec(1, 1, 3, 2, 0, ""), 99},
        {3, rec(1, 1, 3, 3, 0, ""), 2},  {3, rec(1, 1, -32768, 0, 0, ""), 99},
        {3, rec(0, 0, 0, 0, 0, ""), 99}, {4, rec(1, 2, 3, 2, 0, ""), 99},
        {4, rec(1, 2, 3, 2, 2, ""), 1},  {4, rec(1, 1, 3, -1, 0, ""), 99},
        {4, rec(1, 2, 9, 0, 0, ""), 99}, {1, rec(1, 1, 0, 0, 0, ""), 3},
    };
    HimokuSnapshot snapshot;
    for (const auto& c : cases) {
        const auto walk = [&](auto&& walker) {
            std::vector<std::string> seen;
            walker(c.key, c.from, [&](const HimokuRec& r) {
                seen.push_back(HimokuName(r) + "/" + std::to_string(r.code3));
                return seen.size() < c.stopAfter;
            });
            return seen;
        };
        const std::vector<std::string> fromFile = walk(WalkHimoku);
        const std::vector<std::string> fromMemory =
            walk([&](int16_t key, const HimokuRec& from, const auto& visit) {
                snapshot.Walk(key, from, visit);
            });
        ASSERT_FALSE(fromFile.empty());
        EXPECT_EQ(fromMemory, fromFile)
            << "key " << c.key << " from " << c.from.kind << "/" << c.from.level << "/"
            << c.from.code1 << "/" << c.from.code2 << "/" << c.from.code3;
    }
}

}  // namespace
}  // namespace cattest
