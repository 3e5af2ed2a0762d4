// The CSV window of the aggregation on the two-year fixture: the bytes of
// each kind, and writings that fail without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "envreports/SyukeiHooks.h"
#include "envreports/frmKCSV.h"
#include "platform/base/Cp932.h"
#include "platform/sys/Paths.h"
#include "shell/PrintServices.h"
#include "tests/envreports/SyukeiFixture.h"
#include "tests/support/sys/RecordingBus.h"

namespace {

using envreports::frmKankyoSyukei;
using envreports::frmKCSV;

class CsvTest : public syukeitest::TwoYearTest {
  protected:
    // The member `bus` is already constructed when the constructor body runs, so its address can
    // be handed out here.
    CsvTest() { sys::setBus(&bus); }
    ~CsvTest() override {
        // The global bus pointer is cleared before `bus` is destroyed; the base class destructor
        // runs after that and must not find a dangling pointer.
        sys::setBus(nullptr);
        envreports::ResetSyukeiHooks();
    }

    static std::string bytesOf(const std::string& path) {
        // Binary mode keeps each CR LF as it was written. A file that cannot be opened gives an
        // empty string, so a test that cares whether the file exists has to ask the file system.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // "CSV作成" with the file name typed in, then "作成開始"; the script
    // answers what the window says and closes it when it stays open.
    void writeThroughWindow(frmKankyoSyukei& w, const std::string& path, const char* answer) {
        driver.onModal("frmKCSV", [&](forms::Form& f) {
            auto& csv = dynamic_cast<frmKCSV&>(f);
            csv.Text1.setText(path);
            // The expected box is announced before the click, because the box appears while the
            // click is being handled.
            driver.expectBox(1, answer);
            driver.click(csv.CmdStart);
            // A successful write closes the window by itself. After a failure it is still loaded
            // and has to be cancelled here, or the click on CmdCSV would be left with an open
            // window.
            if (csv.loaded()) {
                stayedOpen = true;
                driver.click(csv.cmdCancel);
            }
        });
        // Cleared before the click that runs the handler, so the flag tells of this write and not
        // of an earlier one in the same test.
        stayedOpen = false;
        driver.click(w.CmdCSV);
    }

    sys::RecordingBus bus;
    bool stayedOpen = false;
};

// A line of the month grid: `fill` in every month but the given ones
// (column 1 is the first month).
std::string row(const std::string& caption, std::initializer_list<std::pair<int, const char*>> set,
                const std::string& total, const char* fill = "0", int months = 12) {
    // For example {{2, "3"}, {3, "2"}} with total "5" gives the caption, "0", "3", "2", nine more
    // "0" and "5". The total is taken as given, not added up, and no text is escaped: a caption
    // with quotes must be passed with them already doubled.
    std::vector<std::string> cells(static_cast<size_t>(months), fill);
    for (const auto& [c, text] : set) cells[static_cast<size_t>(c - 1)] = text;
    std::string out = "\"" + caption + "\"";
    for (const std::string& c : cells) out += ",\"" + c + "\"";
    return out + ",\"" + total + "\"\r\n";
}

// The line end is a separate ordinary literal, because a raw literal would hold the backslashes
// themselves.
const std::string kHead =
    R"("","4月","5月","6月","7月","8月","9月","10月","11月","12月","1月","2月","3月","年合計")"
    "\r\n";
const std::string kPeriod = "(2002年4月1日から2003年3月31日まで)";
const std::string kCo2 = "ＣＯ2排出量 　　　　　　 (Kg)";

TEST_F(CsvTest, EachKindWritesItsCaptionedRowsInTheJapaneseCodePage) {
    struct Case {
        int16_t kind;
        std::string expected;
    };
    // Kinds 1 to 3 show CO2 in whole numbers: milk at 0.4 each gives 1.2 for 3 and 0.8 for 2, both
    // written as 1, and last year's single one gives 0.4, written as 0. Kind 4 keeps two decimals,
    // so the same figures appear there as 1.20 and 0.80.
    const Case cases[] = {
        {1, "\"" + kPeriod + "購入量より環境集計\",\"【 牛乳 】\"\r\n" + kHead +
                row("購入量(本)", {{2, "3"}, {3, "2"}}, "5") +
                row("前年度購入量", {{2, "1"}}, "1") +
                row("料金　　　　　　　　　　 (円)", {{2, "300"}, {3, "200"}}, "500") +
                row("前年度料金", {{2, "100"}}, "100") + row(kCo2, {{2, "1"}, {3, "1"}}, "2") +
                row("前年度ＣＯ2排出量", {}, "0") +
                row("窒素酸化物　　　　　　　 (Kg)", {}, "係数未登録", "") +
                row("前年度窒素酸化物", {}, "係数未登録", "")},
        {2, "\"" + kPeriod + "生ごみの集計\"\r\n" + kHead +
                row("生ごみ  大        　　　 (個)", {{1, "10"}}, "10") +
                row("生ごみ  中        　　　 (個)", {{1, "3"}}, "3") +
                row("生ごみ  小        　　　 (個)", {{1, "7"}}, "7") +
                row("重量合計    　　　　　　 (Kg)", {{1, "4"}}, "4") +
                row("前年度重量", {{1, "1"}}, "1") + row(kCo2, {{1, "2"}}, "2") +
                row("前年度ＣＯ2排出量", {{1, "1"}}, "1") +
                row("窒素酸化物  　　　　　　 (Kg)", {}, "0") + row("前年度窒素酸化物", {}, "0")},
        {3, "\"" + kPeriod + "家庭ごみの集計\",\"【 缶 】\"\r\n" + kHead +
                row("購入した数量", {{2, "30"}}, "30") + row("前年度数量", {}, "0") +
                row(kCo2, {{2, "3"}}, "3") + row("前年度ＣＯ2排出量", {}, "0") +
                row("ﾘｻｲｸﾙした数量", {{2, "10"}}, "10") + row("前年度数量", {{2, "7"}}, "7") +
                row(kCo2, {{2, "1"}}, "1") + row("前年度ＣＯ2排出量", {{2, "1"}}, "1") +
                row("捨てた数量", {{2, "4"}}, "4") + row("前年度数量", {}, "0") +
                row(kCo2, {}, "0") + row("前年度ＣＯ2排出量", {}, "0")},
        // Two blocks; the second opens with its empty row 0.
        {4, "\"" + kPeriod + "ＣＯ2･窒素酸化物排出量の集計\",\"【 ＣＯ２排出量 】\"\r\n" + kHead +
                row("生ごみ               ＣＯ2", {{1, "2.00"}}, "2.00") +
                row("窒素酸化物", {{1, "0.40"}}, "0.40") +
                row("牛乳                 ＣＯ2", {{2, "1.20"}, {3, "0.80"}}, "2.00") +
                row("窒素酸化物", {}, "0") +
                row("缶                   ＣＯ2", {{2, "3.00"}}, "3.00") +
                row("ペットボトル         ＣＯ2", {}, "0") + row("", {}, "", "") +
                row("ＣＯ2 総排出量", {{1, "2.00"}, {2, "4.20"}, {3, "0.80"}}, "7.00") +
                row("窒素酸化物 総排出量", {{1, "0.40"}}, "0.40")},
    };
    frmKankyoSyukei& w = openWindow();
    for (const Case& c : cases) {
        driver.click(w.opt(c.kind));
        // The number in the offered name is the kind plus one: kind 1 offers 環境02.csv.
        const std::string path = ledgerFile("環境0" + std::to_string(c.kind + 1) + ".csv");
        // The name the window offers is kept.
        driver.onModal("frmKCSV", [&](forms::Form& f) {
            auto& csv = dynamic_cast<frmKCSV&>(f);
            EXPECT_EQ(csv.Text1.text(), path);
            driver.expectBox(1, "作成しました");
            driver.click(csv.CmdStart);
            EXPECT_FALSE(csv.loaded());
        });
        driver.click(w.CmdCSV);
        const std::string bytes = bytesOf(path);
        // The decoded text is compared first because its failure message can be read. The
        // comparison of bytes then catches different bytes that decode to the same text.
        EXPECT_EQ(rt::fromCp932(bytes), c.expected) << "kind " << c.kind;
        EXPECT_EQ(bytes, rt::toCp932(c.expected)) << "kind " << c.kind;
    }
}

// Kind 0 writes the picked categories up to its row count, whatever the grid
// holds below; a quote inside a field is doubled.
TEST_F(CsvTest, PurchasesStopAtTheirCountAndDoubleInnerQuotes) {
    // The picker is replaced by one that does nothing, so the double click returns at once and the
    // choice is delivered by calling TekiyouNotify directly.
    envreports::syukeiHooks().showExpensePicker = [](forms::Form&) {};
    frmKankyoSyukei& w = openWindow();
    forms::FlexGrid& g = w.Grid0(0);
    g.select(1, 0);
    driver.dblClick(g);
    std::string name = "牛\"乳\"", unit = "本";
    int16_t syori = 0, flg = 1, c0 = 3, c1 = 0, c2 = 0, pack = 0, pull = 0;
    w.TekiyouNotify(syori, name, flg, c0, c1, c2, unit, pack, pull);
    driver.click(w.imgSubToolIcon(0));
    // Only one category is picked, so row 3 lies below the row count; its text must not reach the
    // file.
    g.setTextMatrix(3, 0, "書きかけ");
    const std::string path = ledgerFile("購入.csv");
    writeThroughWindow(w, path, "作成しました");
    // The first field of this heading is 費目 and not empty, so kHead does not fit. The name 牛"乳"
    // must come out as 牛""乳"", which is spelled out here since row() does not double quotes.
    EXPECT_EQ(
        rt::fromCp932(bytesOf(path)),
        "\"" + kPeriod + "購入量の集計\"\r\n" +
            R"("費目","4月","5月","6月","7月","8月","9月","10月","11月","12月","1月","2月","3月","年合計")"
            "\r\n" +
            row(R"(牛""乳""(本))", {{2, "3"}, {3, "2"}}, "5"));
}

// With a year from the 21st the month grids have 13 months: 15 fields.
TEST_F(CsvTest, AYearFromThe21stWritesFifteenFields) {
    data::SetStartGlobals(2002, 4, 21);
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(2));
    const std::string path = ledgerFile("13.csv");
    writeThroughWindow(w, path, "作成しました");
    std::istringstream lines(bytesOf(path));
    std::string line;
    // The title line is read apart because it has a single field. getline drops the LF but leaves
    // the CR, hence the \r in the expected text.
    std::getline(lines, line);
    EXPECT_EQ(line, rt::toCp932("\"(2002年4月21日から2003年4月20日まで)生ごみの集計\"\r"));
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // A caption, 13 months and the total make 15 fields with two quotes each, so 30; no field
        // of this kind contains a quote itself.
        EXPECT_EQ(std::count(line.begin(), line.end(), '"'), 30) << line;
        EXPECT_EQ(line.back(), '\r');
    }
    // The month heading plus the nine rows of kind 2.
    EXPECT_EQ(count, 10);
}

TEST_F(CsvTest, AFailedWriteSaysWhyKeepsTheWindowAndLeavesNoFile) {
    namespace fs = std::filesystem;
    const std::string readOnly = ledgerFile("固定.csv");
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the file becomes read-only.
    std::ofstream(readOnly) << "old";
    ASSERT_TRUE(sys::setReadOnly(readOnly, true));
    const std::string blocked = ledgerFile("塞.csv");
    // The export writes to the target name plus .lgx-csv first. A folder of that name keeps the
    // temporary file from being made, while the target name itself stays free.
    fs::create_directories(blocked + ".lgx-csv");
    struct Case {
        std::string path;
        const char* reason;
        const char* what;
    };
    const Case cases[] = {
        {"", "ファイル名が指定されていません。", "no name"},
        {ledgerFile("無い/環境03.csv"), "がありません。", "missing folder"},
        {readOnly, "読み取り専用", "read-only file"},
        {blocked, "書き込めません", "temporary file cannot be made"},
    };
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(2));
    for (const Case& c : cases) {
        writeThroughWindow(w, c.path, "CSVファイルを作成できませんでした。");
        // Stops before back(), which is undefined on an empty list.
        ASSERT_FALSE(driver.shownBoxes().empty());
        EXPECT_NE(driver.shownBoxes().back().prompt.find(c.reason), std::string::npos) << c.what;
        EXPECT_TRUE(stayedOpen) << c.what;
    }
    // Checked after all four attempts: the old content is untouched, and neither the blocked file
    // nor the missing folder has been created along the way.
    EXPECT_EQ(bytesOf(readOnly), "old");
    EXPECT_FALSE(fs::exists(blocked));
    EXPECT_FALSE(fs::exists(ledgerFile("無い")));
    // Once the way is clear the same name is written.
    fs::remove(blocked + ".lgx-csv");
    writeThroughWindow(w, blocked, "作成しました");
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(fs::exists(blocked));
    // The temporary name must be gone once the file is in place.
    EXPECT_FALSE(fs::exists(blocked + ".lgx-csv"));
}

// A link planted at the temporary name: the export refuses and the file the
// link points to stays as it was.
TEST_F(CsvTest, ALinkAtTheTemporaryNameIsNotWrittenThrough) {
    namespace fs = std::filesystem;
    const std::string victim = ledgerFile("他人.txt");
    std::ofstream(victim) << "keep";
    const std::string path = ledgerFile("環境.csv");
    fs::create_symlink(victim, path + ".lgx-csv");
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(2));
    writeThroughWindow(w, path, "CSVファイルを作成できませんでした。");
    ASSERT_FALSE(driver.shownBoxes().empty());
    EXPECT_NE(driver.shownBoxes().back().prompt.find("リンク"), std::string::npos);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(bytesOf(victim), "keep");
    EXPECT_FALSE(fs::exists(path));
    // symlink_status looks at the link itself; exists or status would follow it and report on the
    // file behind it.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path + ".lgx-csv")));
}

TEST_F(CsvTest, ACancelledBrowseKeepsTheNameAndStillSaysDone) {
    frmKankyoSyukei& w = openWindow();
    driver.onModal("frmKCSV", [&](forms::Form& f) {
        auto& csv = dynamic_cast<frmKCSV&>(f);
        const std::string before = csv.Text1.text();
        driver.click(csv.BtnSearch);
        EXPECT_EQ(csv.Text1.text(), before);
        driver.click(csv.cmdCancel);
    });
    driver.click(w.CmdCSV);
    // Exactly two messages are expected, so opening and cancelling the window must send none; the
    // pair belongs to the browse button.
    ASSERT_EQ(bus.sent.size(), 2u);
    EXPECT_EQ(bus.sent[0].wParam, shell::kNubMenuBusy);
    EXPECT_EQ(bus.sent[1].wParam, shell::kNubMenuDone);
}

}  // namespace
