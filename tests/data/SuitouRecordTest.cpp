/*
 * Checks the byte layout of the ledger line record and of its companion record, and how line
 * objects are cleared and reused. A line holds fields that are stored in the record and others
 * that belong to the view alone, such as names and row state; packing and unpacking must carry the
 * first and leave the second untouched. Texts are stored in code page 932 at fixed widths, padded
 * with spaces. The later tests cover SpareLines, which takes over lines let go and hands them out
 * again as new ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/basSuitou.h"
#include "platform/base/Cp932.h"

namespace suitourecordtest {
namespace {

using data::SuitouLine;
using data::SuitouRec;

// The texts are unpadded here, unlike what comes back from a record, so tests compare them with
// padded values. zandaka is set although the record has no place for it, to show that it does not
// travel.
SuitouLine sampleLine() {
    SuitouLine line;
    line.kind = 1;
    line.code1 = 0x0102;
    line.code2 = 3;
    line.code3 = -2;
    line.date = 37257;  // 2002-01-01
    line.seqNo = 7;
    line.kouzaCode = 4;
    line.creditCode = 5;
    line.sourceCode = 6;
    line.quantity = 12;
    line.unit = "個";
    line.amount = -1500;
    line.bikou = "スーパー";
    line.cashFlg = 1;
    line.kouzaFlg = 1;
    line.jidouFlg = 1;
    line.kyuyoFlg = 1;
    line.revoFlg = 1;
    line.zandaka = 99999;
    return line;
}

TEST(SuitouRecord, LineToRecordOffsets) {
    SuitouRec rec;
    // With this filler, the zeros expected at bytes 37, 40, 46 and 48 can only come from the
    // packer.
    rec.fill(0xEE);
    data::SuitouLineToRec(sampleLine(), rec);
    // Values are stored low byte first. The date 37257 is 0x9189, giving 0x89 and 0x91 at bytes 7
    // and 8; the amount -1500 is 0xFFFFFA24, giving 0x24, 0xFA, 0xFF, 0xFF from byte 33; code3 =
    // -2 gives 0xFE, 0xFF from byte 1.
    const std::vector<std::pair<int, uint8_t>> bytes = {
        {0, 1},     {1, 0xFE},  {2, 0xFF},  {3, 3},  {5, 0x02}, {6, 0x01}, {7, 0x89},
        {8, 0x91},  {11, 5},    {13, 4},    {15, 7}, {17, 6},   {19, 12},  {33, 0x24},
        {34, 0xFA}, {35, 0xFF}, {36, 0xFF}, {41, 1}, {42, 1},   {43, 1},   {44, 1},
        {45, 1},    {37, 0},    {40, 0},    {46, 0}, {48, 0},
    };
    for (const auto& [offset, value] : bytes) EXPECT_EQ(rec[offset], value) << "byte " << offset;
    // Widths count bytes, not characters: one double-byte character and 8 spaces fill the 10 bytes
    // from 23.
    const std::string unit(reinterpret_cast<const char*>(rec.data() + 23), 10);
    EXPECT_EQ(unit, rt::toCp932("個") + std::string(8, ' '));
    const std::string bikou(reinterpret_cast<const char*>(rec.data() + 49), 30);
    EXPECT_EQ(bikou, rt::toCp932("スーパー") + std::string(22, ' '));
}

TEST(SuitouRecord, RoundTripKeepsTheViewsFields) {
    SuitouRec rec;
    data::SuitouLineToRec(sampleLine(), rec);
    SuitouLine back;
    // Cleared beforehand, so that the 1 checked below must have come from the record.
    back.revoFlg = 0;
    // These are view fields without a place in the record; unpacking into a line already shown
    // must not reset them.
    back.lineState = 1;
    back.himokuName = "食費";
    back.bunkatuNo = 3;
    back.rowState = 2;
    data::SuitouRecToLine(rec, back);
    const SuitouLine want = sampleLine();
    EXPECT_EQ(back.kind, want.kind);
    EXPECT_EQ(back.code1, want.code1);
    EXPECT_EQ(back.code2, want.code2);
    EXPECT_EQ(back.code3, want.code3);
    EXPECT_EQ(back.date, want.date);
    EXPECT_EQ(back.seqNo, want.seqNo);
    EXPECT_EQ(back.kouzaCode, want.kouzaCode);
    EXPECT_EQ(back.creditCode, want.creditCode);
    EXPECT_EQ(back.sourceCode, want.sourceCode);
    EXPECT_EQ(back.quantity, want.quantity);
    EXPECT_EQ(back.amount, want.amount);
    EXPECT_EQ(back.unit, "個        ");
    EXPECT_EQ(back.bikou, "スーパー" + std::string(22, ' '));
    // All four flags are 1 in the sample, so one that got lost would lower the sum.
    EXPECT_EQ(back.cashFlg + back.kouzaFlg + back.jidouFlg + back.kyuyoFlg, 4);
    EXPECT_EQ(back.zandaka, 0);  // never stored
    EXPECT_EQ(back.revoFlg, 1);  // byte 45 comes back with the line
    EXPECT_EQ(back.lineState, 1);
    EXPECT_EQ(back.himokuName, "食費");
    EXPECT_EQ(back.bunkatuNo, 3);
    EXPECT_EQ(back.rowState, 2);
}

TEST(SuitouRecord, LongTextsAreCutAtACharacterBoundary) {
    SuitouLine line = sampleLine();
    // 9 single bytes and a double-byte character need 11. Half a character must not be stored, so
    // the text ends after 9 bytes and a space fills the tenth.
    line.unit = "abcdefghi漢";  // 11 bytes: the double-byte character does not fit
    // The same edge at 30: 29 + 2 bytes is one too many, so one space follows the 29 letters.
    line.bikou = std::string(29, 'x') + "字";
    SuitouRec rec;
    data::SuitouLineToRec(line, rec);
    SuitouLine back;
    data::SuitouRecToLine(rec, back);
    EXPECT_EQ(back.unit, "abcdefghi ");
    EXPECT_EQ(back.bikou, std::string(29, 'x') + " ");
}

TEST(SuitouRecord, ClearKeepsIdentityAndViewFields) {
    SuitouLine line = sampleLine();
    line.himokuName = "食費";
    line.kouzaName = "銀行";
    line.bunkatuNo = 2;
    line.rowState = 3;
    line.revoEntry = 4;
    // Empties the entry but keeps what identifies it: date, number, kind, the account, credit and
    // source codes, and the view's row data.
    data::ClearSuitouLine(line);
    EXPECT_EQ(line.lineState, data::kLineLoaded);
    // Cleared texts are spaces at full width, not empty strings.
    EXPECT_EQ(line.himokuName, std::string(20, ' '));
    EXPECT_EQ(line.kouzaName, std::string(20, ' '));
    EXPECT_EQ(line.unit, std::string(10, ' '));
    EXPECT_EQ(line.bikou, std::string(30, ' '));
    // An OR is zero only if each of its operands is, so one check covers all three codes.
    EXPECT_EQ(line.code1 | line.code2 | line.code3, 0);
    EXPECT_EQ(line.quantity | line.amount, 0);
    EXPECT_EQ(line.cashFlg | line.kouzaFlg | line.jidouFlg | line.kyuyoFlg, 0);
    const SuitouLine kept = sampleLine();
    EXPECT_EQ(line.date, kept.date);
    EXPECT_EQ(line.seqNo, kept.seqNo);
    EXPECT_EQ(line.kind, kept.kind);
    EXPECT_EQ(line.kouzaCode, kept.kouzaCode);
    EXPECT_EQ(line.creditCode, kept.creditCode);
    EXPECT_EQ(line.sourceCode, kept.sourceCode);
    EXPECT_EQ(line.zandaka, kept.zandaka);
    // Unlike the four flags above, this one survives the clearing.
    EXPECT_EQ(line.revoFlg, kept.revoFlg);
    EXPECT_EQ(line.bunkatuNo, 2);
    EXPECT_EQ(line.rowState, 3);
    EXPECT_EQ(line.revoEntry, 4);
}

// A line made in a kept one must read as a new line, whatever the kept one
// held, and a record read into it as into a new line.
TEST(SuitouRecord, LinesMadeInKeptOnesReadAsNew) {
    // Stored and view fields alike are filled, so anything left over in a reused line would show.
    SuitouLine held = sampleLine();
    held.himokuName = "食費食費食費食費";
    held.kouzaName = "銀行";
    held.bikou = std::string(30, 'n');
    held.lineState = data::kLineLoaded;
    held.bunkatuNo = 2;
    held.rowState = data::kRowDeleted;
    held.revoEntry = 4;
    std::vector<SuitouLine> lines(1);
    lines.push_back(held);
    lines.push_back(held);
    data::SpareLines spare;
    // Takes the two held lines and leaves slot 0, so that lines can be filled again from index 1.
    spare.keep(lines);
    ASSERT_EQ(lines.size(), 1u);
    SuitouRec blank;
    data::SuitouLineToRec(SuitouLine{}, blank);
    for (int n = 0; n < 4; ++n) {  // two lines kept, then two new ones
        // The reference is used up within the round, because a later add may move the vector's
        // elements.
        SuitouLine& line = spare.add(lines);
        ASSERT_EQ(&line, &lines.back());
        SuitouRec rec;
        data::SuitouLineToRec(line, rec);
        // Comparing packed records covers the stored numbers at once; the next two checks cover
        // texts and view fields, most of which no record shows.
        EXPECT_EQ(rec, blank) << "line " << n;
        EXPECT_EQ(line.himokuName + line.kouzaName + line.unit + line.bikou, "") << "line " << n;
        EXPECT_EQ(line.lineState | line.bunkatuNo | line.rowState | line.revoEntry | line.zandaka,
                  0)
            << "line " << n;
    }
    // Texts of each kind read over longer, shorter and other texts.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"個", std::string(30, 'n')}, {"kg", "スーパーで買った野菜"}, {"", ""}, {"箱入り", "x"}};
    // The same lines go through all rounds, so each text is read over the one before: 30 letters
    // give way to a 20-byte text, then to an empty one, then to "x". A tail of the longer text
    // would differ from the fresh line.
    for (const auto& [unit, bikou] : texts) {
        SuitouLine written = sampleLine();
        written.unit = unit;
        written.bikou = bikou;
        SuitouRec rec;
        data::SuitouLineToRec(written, rec);
        SuitouLine fresh;
        data::SuitouRecToLine(rec, fresh);
        for (SuitouLine& line : lines) {
            data::SuitouRecToLine(rec, line);
            EXPECT_EQ(line.unit, fresh.unit) << unit;
            EXPECT_EQ(line.bikou, fresh.bikou) << bikou;
        }
    }
}

// Lines let go while kept ones are still unused: the larger of the two
// stores is kept, each of its lines with its texts' storage for a later
// line, so that what is kept never outgrows the largest range let go; the
// lines let go start again from one new line 0.
TEST(SuitouRecord, LinesLetGoBesideUnusedKeptOnesKeepTheLargerStore) {
    const std::string longText(30, 'n');  // longer than a string holds in itself
    // Builds slot 0 and n lines whose bikou needs storage of its own, which makes reused lines
    // recognisable by capacity.
    const auto linesWithTexts = [&](int n) {
        std::vector<SuitouLine> lines(1);
        for (int i = 0; i < n; ++i) {
            lines.push_back(sampleLine());
            lines.back().bikou = longText;
        }
        return lines;
    };
    // The store already kept is smaller, larger and equal in turn.
    for (const auto& [first, second] : {std::pair{2, 5}, std::pair{5, 2}, std::pair{3, 3}}) {
        data::SpareLines spare;
        std::vector<SuitouLine> earlier = linesWithTexts(first);
        spare.keep(earlier);
        std::vector<SuitouLine> lines = linesWithTexts(second);
        // None of the earlier lines has been handed out yet, so two stores compete here.
        spare.keep(lines);
        ASSERT_EQ(lines.size(), 1u) << first << "," << second;
        EXPECT_EQ(lines[0].bikou + lines[0].himokuName, "") << first << "," << second;
        int withStorage = 0;
        // Asks for more lines than both stores could hold. For 2 and 5 that is 9 adds, of which 5
        // must bring old storage; keeping both stores would give 7.
        for (int n = 0; n < first + second + 2; ++n)  // each store's line 0 too
            if (spare.add(lines).bikou.capacity() >= longText.size()) ++withStorage;
        EXPECT_EQ(withStorage, std::max(first, second)) << first << "," << second;
    }
}

// The packer writes the done flag as the single byte 16, so the existing value of byte 17 must
// survive. The offsets checked are date at 0 (37257 has low byte 0x89), number at 4, pack code at
// 6 and containers at 8.
TEST(SuiSubRecord, RoundTripKeepsTheByteAfterTheDoneFlag) {
    data::SuiSubRec rec{};
    rec[17] = 0x5A;  // as an older writer left it
    data::SuitouSubLine sub{7, 3, "", 37300, 1};
    data::SubLineToSuiSubRec(37257, 9, sub, rec);
    EXPECT_EQ(rec[0], 0x89);
    EXPECT_EQ(rec[4], 9);
    EXPECT_EQ(rec[6], 7);
    EXPECT_EQ(rec[8], 3);
    EXPECT_EQ(rec[16], 1);
    EXPECT_EQ(rec[17], 0x5A);
    data::SuitouSubLine back;
    data::SuiSubRecToSubLine(rec, back);
    EXPECT_EQ(back.packCode, 7);
    EXPECT_EQ(back.containers, 3);
    EXPECT_EQ(back.useByDate, 37300);
    EXPECT_EQ(back.doneFlg, 1);
}

}  // namespace
}  // namespace suitourecordtest
