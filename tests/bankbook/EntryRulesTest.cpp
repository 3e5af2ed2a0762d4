// The bank book's entry rules as tables: the side of a line, a value per
// column, dates of an accounting month, pre-filled dates, which categories a
// line may take in which view, the category search and the notices of the
// shared windows.
#include "tests/bankbook/EntryFixture.h"

namespace banktest {
namespace {

// A line of its own on row 1, the cursor on it.
int16_t bindRow(bankbook::frmSuitouK& f, int32_t row = 1) {
    f.BindRowLine(row);
    f.grdSuitou.setRow(row);
    return static_cast<int16_t>(f.grdSuitou.rowData(row));
}

TEST_F(EntryTest, TheSideOfALineFollowsItsKindAndItem) {
    bankbook::frmSuitouK& f = openView();
    struct Case {
        const char* what;
        int16_t kind, code1;
        int16_t side;
    };
    const Case cases[] = {
        {"no category yet", 1, 0, 2}, {"expense", 1, 3, 1},      {"income", 0, 1, 0},
        {"口座預入れ", 2, 1, 0},      {"口座引出し", 2, 2, 1},   {"資産口座預入れ", 2, 3, 0},
        {"資産口座引出し", 2, 4, 1},  {"振替（出金）", 2, 5, 1}, {"振替（入金）", 2, 6, 0},
        {"クレジット支払", 2, 7, 1},  {"借入金", 2, 8, 1},       {"借入金返済", 2, 9, 0},
        {"カード借入金", 2, 10, 1},
    };
    const int16_t i = bindRow(f);
    for (const Case& c : cases) {
        f.mLines[static_cast<std::size_t>(i)].kind = c.kind;
        f.mLines[static_cast<std::size_t>(i)].code1 = c.code1;
        EXPECT_EQ(f.GetLineDirection(i), c.side) << c.what;
    }
}

TEST_F(EntryTest, EachColumnKeepsWhatItMayHold) {
    bankbook::frmSuitouK& f = openView();
    const int16_t i = bindRow(f);
    // Lines grow as rows get theirs: read them afresh.
    auto L = [&]() -> data::SuitouLine& { return f.mLines[static_cast<std::size_t>(i)]; };
    auto S = [&]() -> data::SuitouSubLine& { return f.mSubLines[static_cast<std::size_t>(i)]; };
    struct Case {
        const char* what;
        Col col;
        const char* text;
        const char* shown;
        int32_t quantity, amount, containers;
    };
    L().quantity = 5;
    S().containers = 2;
    const Case cases[] = {
        {"quantity", Col::Kounyu, "1234", "1,234", 1234, 0, 2},
        {"negative quantity kept out", Col::Kounyu, "-3", "", 1234, 0, 2},
        {"quantity emptied", Col::Kounyu, "", "", 0, 0, 2},
        {"amount with a separator", Col::Sisyutu, "1,050", "1,050", 0, 1050, 2},
        {"negative amount", Col::Sisyutu, "-1500", "-1,500", 0, -1500, 2},
        {"amount emptied", Col::Syunyu, "", "", 0, 0, 2},
        {"count of 0 kept out", Col::PackSu, "0", "", 0, 0, 2},
        {"negative count kept out", Col::PackSu, "-1", "", 0, 0, 2},
        {"count", Col::PackSu, "3", "3", 0, 0, 3},
        {"count emptied", Col::PackSu, "", "", 0, 0, 0},
        {"remark passes", Col::Bikou, "メモ", "メモ", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.CommitCellValue(ColOf(c.col), i, c.text), c.shown) << c.what;
        EXPECT_EQ(L().quantity, c.quantity) << c.what;
        EXPECT_EQ(L().amount, c.amount) << c.what;
        EXPECT_EQ(S().containers, c.containers) << c.what;
    }
    // The calculator takes ten digits: a figure beyond the amount is refused
    // and the amount kept, never cut to the largest one.
    L().amount = 700;
    driver.expectBox(1, "入力できる数値の範囲を超えています。");
    EXPECT_EQ(f.CommitCellValue(ColOf(Col::Sisyutu), i, "9999999999"), "700");
    EXPECT_EQ(L().amount, 700);
    // A lone "-" typed into an amount cell counts as empty.
    f.grdSuitou.setRow(1);
    L().amount = 700;
    ASSERT_TRUE(cellClick(f, 1, Col::Syunyu));
    driver.type(f.grdSuitou, "-");
    driver.key(f.grdSuitou, kEnter);
    EXPECT_EQ(L().amount, 0);
    EXPECT_EQ(cell(f, 1, Col::Syunyu), "");
}

TEST_F(EntryTest, TypedDatesMustLieInTheShownMonth) {
    bankbook::frmSuitouK& f = openView();
    const int k = f.cboDate(0).listIndex() + 1;
    data::KikanRec& period = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
    const data::KikanRec kept = period;
    const int16_t i = bindRow(f);
    // Lines grow as rows get theirs: read them afresh.
    auto L = [&]() -> data::SuitouLine& { return f.mLines[static_cast<std::size_t>(i)]; };
    const std::string bad = "入力された日付は " + f.cboDate(0).text() + "度の日付ではありません。";
    auto type = [&](Col c, const std::string& month, const std::string& day,
                    const std::string& text) {
        f.grdSuitou.setTextMatrix(1, ColOf(Col::Tuki), month);
        f.grdSuitou.setTextMatrix(1, ColOf(Col::Hiduke), day);
        return f.CommitCellValue(ColOf(c), i, text);
    };
    // A month from the 25th of January to the 24th of February.
    period.first = rt::DateSerial(2003, 1, 25);
    period.last = rt::DateSerial(2003, 2, 24);
    EXPECT_EQ(type(Col::Hiduke, "2", "", "31"), "31");
    EXPECT_EQ(L().date, rt::DateSerial(2003, 1, 31)) << "31 February is the 31st of January";
    EXPECT_EQ(cell(f, 1, Col::Tuki), "1");
    EXPECT_EQ(type(Col::Tuki, "", "10", "2"), "2");
    EXPECT_EQ(L().date, rt::DateSerial(2003, 2, 10));
    EXPECT_EQ(L().seqNo, 0);
    // A day while the month is empty, a month while the day is empty: no date.
    EXPECT_EQ(type(Col::Hiduke, "", "", "12"), "12");
    EXPECT_EQ(type(Col::Tuki, "", "", "1"), "1");
    EXPECT_EQ(L().date, rt::DateSerial(2003, 2, 10));
    EXPECT_EQ(type(Col::Hiduke, "2", "", "0"), "");
    // A month without a 31st inside it.
    period.first = rt::DateSerial(2003, 2, 25);
    period.last = rt::DateSerial(2003, 3, 24);
    // Refused, the cell shows the line's date again rather than nothing.
    driver.expectBox(1, bad);
    EXPECT_EQ(type(Col::Hiduke, "3", "", "31"), "10");
    driver.expectBox(1, bad);
    EXPECT_EQ(type(Col::Tuki, "", "10", "5"), "2");
    EXPECT_EQ(L().date, rt::DateSerial(2003, 2, 10));
    period = kept;
}

TEST_F(EntryTest, EmptyDateCellsArePrefilledFromToday) {
    bankbook::frmSuitouK& f = openView();
    // The month shown runs from 15 June to 14 July 2002.
    struct Case {
        const char* what;
        int32_t today;
        Col entered;
        const char* month;
        const char* day;
        const char* monthAfter;
        const char* dayAfter;
    };
    const Case cases[] = {
        {"month: today inside", rt::DateSerial(2002, 7, 3), Col::Tuki, "", "", "7", ""},
        {"month: today before", rt::DateSerial(2002, 5, 3), Col::Tuki, "", "", "6", ""},
        {"month: today after", rt::DateSerial(2002, 9, 3), Col::Tuki, "", "", "7", ""},
        {"month: day given, today's month fits", rt::DateSerial(2002, 7, 1), Col::Tuki, "", "5",
         "7", "5"},
        {"month: day given, its month found", rt::DateSerial(2002, 9, 1), Col::Tuki, "", "20", "6",
         "20"},
        {"month given", rt::DateSerial(2002, 7, 1), Col::Tuki, "6", "", "6", ""},
        {"day: both empty", rt::DateSerial(2002, 7, 3), Col::Hiduke, "", "", "7", "3"},
        {"day: today's day not in the month", rt::DateSerial(2002, 8, 31), Col::Hiduke, "", "", "",
         ""},
        {"day: month given", rt::DateSerial(2002, 8, 20), Col::Hiduke, "6", "", "6", "20"},
        {"day: month given, no such day", rt::DateSerial(2002, 8, 10), Col::Hiduke, "6", "", "6",
         ""},
        {"day given", rt::DateSerial(2002, 7, 3), Col::Hiduke, "", "9", "", "9"},
    };
    bindRow(f);
    for (const Case& c : cases) {
        driver.setToday(c.today);
        f.grdSuitou.setCol(0);
        f.grdSuitou.setTextMatrix(1, ColOf(Col::Tuki), c.month);
        f.grdSuitou.setTextMatrix(1, ColOf(Col::Hiduke), c.day);
        ASSERT_TRUE(cellClick(f, 1, c.entered)) << c.what;
        EXPECT_EQ(cell(f, 1, Col::Tuki), c.monthAfter) << c.what;
        EXPECT_EQ(cell(f, 1, Col::Hiduke), c.dayAfter) << c.what;
        driver.key(f.grdSuitou, 27);
    }
}

TEST_F(EntryTest, WhatABankBookLineMayTake) {
    const std::string assetRefusal =
        "は資産口座なので「口座引出し」「口座預入れ」は入力できません。";
    const std::string ordinaryRefusal =
        "は通常口座なので「資産口座引出し」「資産口座預入れ」は入力できません。";
    struct Case {
        const char* what;
        int16_t account;  // the combo's item: 0 all, 1 普通, 3 財形 (asset)
        int16_t kind, code1, code2;
        std::string box;  // "" when the line takes the pick
        int16_t kouza;    // the line's account afterwards
    };
    const Case cases[] = {
        {"deposit on an asset account", 3, 2, 1, 0, "財形 " + assetRefusal, 0},
        {"withdrawal on an asset account", 3, 2, 2, 0, "財形 " + assetRefusal, 0},
        {"asset deposit on an ordinary account", 1, 2, 3, 0, "普通 " + ordinaryRefusal, 0},
        {"asset deposit on the asset account", 3, 2, 3, 0, "", 3},
        {"deposit on an ordinary account", 1, 2, 1, 0, "", 1},
        {"both kinds with all accounts", 0, 2, 2, 0, "", 0},
        {"asset withdrawal with all accounts", 0, 2, 4, 0, "", 0},
        {"借入金", 1, 2, 8, 0, "口座・通帳では使用できない費目です", 0},
        {"借入金返済", 0, 2, 9, 0, "口座・通帳では使用できない費目です", 0},
        {"カード借入金", 3, 2, 10, 0, "口座・通帳では使用できない費目です", 0},
        {"card payment without a card", 1, 2, 7, 0, "[クレジット支払]は入力できない費目です。", 0},
        {"card payment naming no card", 1, 2, 7, 1, "「pick」のクレジットカードが見つかりません。",
         0},
        {"an expense", 1, 1, 3, 0, "", 1},
    };
    bankbook::frmSuitouK& f = openView();
    for (const Case& c : cases) {
        f.cboKouza.setListIndex(c.account);
        f.grdSuitou.setRowData(1, 0);
        const int16_t i = bindRow(f);
        f.grdSuitou.setEnabled(false);
        f.grdSuitou.setCol(ColOf(Col::Himoku));
        f.grdSuitou.setEnabled(true);
        f.grdSuitou.setTextMatrix(1, ColOf(Col::Himoku), "typed");
        if (!c.box.empty()) driver.expectBox(1, c.box);
        f.TekiyouNotifySub("pick", c.kind, c.code1, c.code2, 0, "", 0, 0);
        const  // Lines grow as rows get theirs: read them afresh.
            auto L = [&]() -> data::SuitouLine& { return f.mLines[static_cast<std::size_t>(i)]; };
        const bool taken = c.box.empty();
        EXPECT_EQ(L().code1, taken ? c.code1 : 0) << c.what;
        EXPECT_EQ(L().kouzaCode, c.kouza) << c.what;
        const bool emptied = c.box.find("使用できない") != std::string::npos ||
                             c.box.find("クレジット") != std::string::npos;
        EXPECT_EQ(cell(f, 1, Col::Himoku), taken ? "pick" : emptied ? "" : "typed") << c.what;
    }
}

TEST_F(EntryTest, TransfersAndCardLinesKeepTheirItem) {
    bankbook::frmSuitouK& f = openView();
    const int16_t i = bindRow(f);
    // Lines grow as rows get theirs: read them afresh.
    auto L = [&]() -> data::SuitouLine& { return f.mLines[static_cast<std::size_t>(i)]; };
    const std::string refusal = "口座振替は書き換えはできません。";
    // An expense line cannot become a transfer.
    pick(f, 1, 6, "雑費");
    driver.expectBox(1, refusal);
    pick(f, 2, 6, "口座振替（入金）");
    EXPECT_EQ(L().kind, 1);
    // A transfer line takes no other item, the empty pick included.
    L() = data::SuitouLine{};
    L().date = f.mKikanFrom;
    pick(f, 2, 5, "口座振替（出金）");
    ASSERT_EQ(L().code1, 5);
    driver.expectBox(1, refusal);
    pick(f, 0, 5, "臨時収入");
    driver.expectBox(1, refusal);
    pick(f, 0, 0, "");
    EXPECT_EQ(L().code1, 5);
    // A card payment line changes silently not at all.
    L().code1 = 7;
    pick(f, 1, 3, "食費");
    EXPECT_EQ(L().code1, 7);
    EXPECT_EQ(L().kind, 2);
}

TEST_F(EntryTest, APickFillsDateSideUseByUnitAndMovesTheAmount) {
    bankbook::frmSuitouK& f = openView();
    const int16_t i = bindRow(f);
    // Lines grow as rows get theirs: read them afresh.
    auto L = [&]() -> data::SuitouLine& { return f.mLines[static_cast<std::size_t>(i)]; };
    L().amount = 1200;
    f.TekiyouNotifySub("食費", 1, 3, 0, 0, "個", 0, 7);
    // Today, 15 June, is in the month.
    EXPECT_EQ(L().date, rt::DateSerial(2002, 6, 15));
    EXPECT_EQ(cell(f, 1, Col::Tuki), "6");
    EXPECT_EQ(cell(f, 1, Col::Hiduke), "15");
    EXPECT_EQ(cell(f, 1, Col::Sisyutu), "1,200");
    EXPECT_EQ(cell(f, 1, Col::Syunyu), "");
    EXPECT_EQ(f.mSubLines[static_cast<std::size_t>(i)].useByDate, rt::DateSerial(2002, 6, 22));
    EXPECT_EQ(cell(f, 1, Col::Kigen), " 2002/06/22");
    EXPECT_EQ(cell(f, 1, Col::Tani), "個");
    EXPECT_EQ(f.mHenkouFlg, 1);
    // The empty pick clears the category; the amount goes back to 収入.
    f.TekiyouNotifySub("", 0, 0, 0, 0, "", 0, 0);
    EXPECT_EQ(L().code1, 0);
    EXPECT_EQ(cell(f, 1, Col::Himoku), "");
    EXPECT_EQ(cell(f, 1, Col::Syunyu), "1,200");
    EXPECT_EQ(cell(f, 1, Col::Sisyutu), "");
    // A pick on the grid's last row adds a row.
    const int32_t rows = f.grdSuitou.rows();
    bindRow(f, rows - 1);
    pick(f, 0, 1, "給与");
    EXPECT_EQ(f.grdSuitou.rows(), rows + 1);
}

TEST_F(EntryTest, TheCategoryListSearchesReadingsInEveryScript) {
    bankbook::frmSuitouK& f = openView();
    bindRow(f);
    ASSERT_TRUE(cellClick(f, 1, Col::Himoku));
    const std::vector<std::string> expected = {"会費収入", "会費", "会費"};
    for (const char* typed : {"かい", "カイ", "ｶｲ"}) {
        f.FillInputList(ColOf(Col::Himoku), typed, 0, 0);
        EXPECT_EQ(listItems(f.cboInput), expected) << typed;
    }
    f.FillInputList(ColOf(Col::Kouza), "", 0, 0);
    EXPECT_EQ(listItems(f.cboInput), (std::vector<std::string>{"普通", "給与口座", "<<追加>>"}));
    f.FillInputList(ColOf(Col::Kouza), "給", 0, 0);
    EXPECT_EQ(listItems(f.cboInput), (std::vector<std::string>{"給与口座", "<<追加>>"}));
    f.FillInputList(ColOf(Col::Kouza), "", 1, 0);
    EXPECT_EQ(listItems(f.cboInput), (std::vector<std::string>{"財形", "<<追加>>"}));
}

TEST_F(EntryTest, EnterInTheCategoryListStaysMovesOnOrGoesToTheAmount) {
    struct Case {
        int16_t shift;
        const char* name;
        Col after;
    };
    const Case cases[] = {
        {0, "食費", Col::Sisyutu},
        {0, "給与", Col::Syunyu},
        {0, "口座預入れ", Col::Syunyu},
        {0, "口座引出し", Col::Sisyutu},
        {1, "食費", Col::Himoku},
        // The next cell, where an expense passes over 収入.
        {2, "給与", Col::Syunyu},
        {2, "食費", Col::Sisyutu},
    };
    bankbook::frmSuitouK& f = openView();
    for (const Case& c : cases) {
        f.grdSuitou.setRowData(1, 0);
        f.grdSuitou.setCol(0);
        ASSERT_TRUE(cellClick(f, 1, Col::Himoku));
        driver.type(f.cboInput, c.name);
        f.grdSuitou.setFocus();
        int16_t enter = kEnter;
        f.cboInput_KeyDown(enter, c.shift);
        EXPECT_EQ(rt::Trim(lineOf(f, 1).himokuName), c.name) << c.name << c.shift;
        EXPECT_EQ(f.grdSuitou.col(), ColOf(c.after)) << c.name << " shift " << c.shift;
    }
}

TEST_F(EntryTest, TheNoticesOfTheSharedWindows) {
    bankbook::frmSuitouK& f = openView();
    const int16_t i = bindRow(f);
    // Lines grow as rows get theirs: read them afresh.
    auto L = [&]() -> data::SuitouLine& { return f.mLines[static_cast<std::size_t>(i)]; };
    auto S = [&]() -> data::SuitouSubLine& { return f.mSubLines[static_cast<std::size_t>(i)]; };
    int16_t code = 0;
    auto tani = [&](std::string name, int16_t kind) { f.TaniNotify(name, code, kind); };
    auto pack = [&](std::string name, int16_t packCode, int16_t kind) {
        std::string unit;
        float co2 = 0;
        f.PackNotify(name, packCode, kind, unit, co2);
    };
    tani("本", 4);  // the unit window closed with an entry chosen
    EXPECT_EQ(rt::Trim(L().unit), "本");
    tani("袋", 1);  // another unit deleted: the row keeps its own
    EXPECT_EQ(rt::Trim(L().unit), "本");
    tani("本", 1);
    EXPECT_EQ(rt::Trim(L().unit), "");
    tani("", 4);  // closed with nothing chosen
    EXPECT_EQ(cell(f, 1, Col::Tani), "");

    pack("ペットボトル(本)", 2, 0);
    EXPECT_EQ(S().packCode, 2);
    EXPECT_EQ(S().containers, 1);
    EXPECT_EQ(cell(f, 1, Col::PackSu), "1");
    S().containers = 4;
    pack("缶(本)", 3, 0);
    EXPECT_EQ(S().containers, 4);
    pack("", 0, 0);
    EXPECT_EQ(S().packCode, 0);
    EXPECT_EQ(S().containers, 0);
    EXPECT_EQ(cell(f, 1, Col::Pack), "");

    // The date picker: a date, closed without a choice, cleared.
    f.ProPullDate(rt::DateSerial(2002, 6, 30));
    EXPECT_EQ(S().useByDate, rt::DateSerial(2002, 6, 30));
    f.ClearEdited();
    f.ProPullDate(0);
    EXPECT_EQ(S().useByDate, rt::DateSerial(2002, 6, 30));
    EXPECT_EQ(f.mHenkouFlg, 0);
    f.ProPullDate(-1);
    EXPECT_EQ(S().useByDate, 0);
    EXPECT_EQ(f.mHenkouFlg, 1);

    // While the entry card is open the notices leave the row alone.
    f.setProSetteiDispFlag(true);
    tani("束", 0);
    EXPECT_EQ(rt::Trim(L().unit), "");
    f.setProSetteiDispFlag(false);
}

TEST_F(EntryTest, TheTaxButtonReadsTheShownAmountWithItsSeparator) {
    bankbook::frmSuitouK& f = openView();
    data::gTaxRate = 5;
    const int16_t i = bindRow(f);
    pick(f, 1, 3, "食費");
    // Lines grow as rows get theirs: read them afresh.
    auto L = [&]() -> data::SuitouLine& { return f.mLines[static_cast<std::size_t>(i)]; };
    ASSERT_TRUE(cellClick(f, 1, Col::Sisyutu));
    driver.type(f.grdSuitou, "1050");
    driver.key(f.grdSuitou, kEnter);
    ASSERT_EQ(cell(f, 1, Col::Sisyutu), "1,050");
    ASSERT_TRUE(cellClick(f, 1, Col::Sisyutu));
    EXPECT_TRUE(f.cmdZei.visible());
    driver.key(f.grdSuitou, 27);
    driver.click(f.cmdZei);
    // 1050 and 5 per cent, rounded half up: 1102.5 is 1103.
    EXPECT_EQ(L().amount, 1103);
    EXPECT_EQ(cell(f, 1, Col::Sisyutu), "1,103");
    EXPECT_FALSE(f.grdSuitou.isEditing());
    // An empty amount stays empty.
    L().amount = 0;
    f.grdSuitou.setTextMatrix(1, ColOf(Col::Sisyutu), "");
    driver.click(f.cmdZei);
    EXPECT_EQ(L().amount, 0);
}

// After a save that failed, closing the program asks about the unsaved
// lines once; いいえ lets the bank book and the program go.
TEST_F(EntryTest, AfterAFailedSaveTheCloseAsksOnce) {
    bankbook::frmSuitouK& view = openView();
    shell::gHozonMode = 0;
    view.MarkEdited();
    view.mSaveFailed = true;
    driver.expectBox(7, "出納帳が変更されています");
    int16_t cancel = 0;
    shell::gFrmMain->FrmUnLoad(cancel);
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "asked once";
    EXPECT_FALSE(loaded("frmSuitouK"));
}

}  // namespace
}  // namespace banktest
