// The use-by check: the window around today, the scan over every fiscal year
// of the ledger, "PullDate.txt" byte for byte, its copy for the cooking
// program, and the three windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cashbook/SuitouHooks.h"
#include "categories/Links.h"
#include "data/NendoSwitch.h"
#include "data/basKakeiFile.h"
#include "entry/SuitouSetHooks.h"
#include "environment/Environment.h"
#include "environment/KankyoHooks.h"
#include "environment/basPullDate.h"
#include "environment/frmPullDateChk.h"
#include "environment/frmPullDateChkSet.h"
#include "environment/frmPullDateSet.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "shell/ShellHooks.h"
#include "shell/basIni.h"
#include "tests/environment/DiaryFixture.h"

namespace diarytest {
namespace pulldatetest {
namespace {

using namespace environment;
namespace sub = data::suisub_rec;

// Checks the use-by scan from its settings to its windows. A test writes the day counts with
// settings(), stores lines and their SuiSub companions with purchase(), then runs the scan and
// compares the list, the bytes of the file or the rows of the grid. The constructor fixes today at
// kToday and points the ini paths into the test's folders, so both must be in place before a scan
// runs. The later tests follow the written list on to the root folder and through the hooks that
// write it.
class PullDateTest : public DiaryTest {
  protected:
    PullDateTest() {
        shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
        shell::gKakeiIni = data::gDataPath + "kakei.ini";
        shell::gKakeiboName = "我が家";
        driver.setToday(kToday);
        // Codes 3 and 4 are the categories these tests buy under; 9 is left without a record so
        // that the scan can meet a line whose category is missing.
        storeHimoku(1, 3, "食費", 1);
        storeHimoku(1, 4, "日用品", 2);
    }
    ~PullDateTest() override {
        // The settings window comes first because it is opened from the list window, so the inner
        // one goes before its opener.
        for (forms::Form* f : std::initializer_list<forms::Form*>{
                 &thePullDateChkSet(), &thePullDateChk(), &thePullDateSet()})
            if (f->loaded()) f->unload();
    }

    static void settings(const std::string& type, const std::string& n1, const std::string& n2,
                         const std::string& n3) {
        std::error_code ec;
        // Starting from no file makes an empty argument mean an absent key, which is how the
        // defaults are reached; the error code lets a file that is not there pass.
        std::filesystem::remove(shell::gSuitouIni, ec);
        const std::pair<const char*, std::string> keys[] = {
            {"検索タイプ", type}, {"検索日数１", n1}, {"検索日数２", n2}, {"検索日数３", n3}};
        for (const auto& [k, v] : keys) {
            if (!v.empty()) {
                // A failure here returns from this helper only; the test that called it runs on
                // and is reported as failed.
                ASSERT_TRUE(shell::WriteIniStr(kPullSection, k, v, shell::gSuitouIni));
            }
        }
    }
    // A purchase line of the open year and its companion; done is the mark's
    // byte, other the byte after it.
    static void purchase(int32_t date, int16_t seqNo, int16_t code1, int32_t useBy,
                         uint8_t done = 0, uint8_t other = 0, bool withLine = true) {
        // Without withLine only the companion is stored, as if the purchase line had been deleted.
        if (withLine) {
            data::OpenSuitou();
            store(line(date, seqNo, 1, code1, 100));
        }
        OpenSuiSub();
        data::SuiSubRec rec{};
        data::putI32(rec.data(), sub::kDate, date);
        data::putI16(rec.data(), sub::kSeqNo, seqNo);
        data::putI32(rec.data(), sub::kUseByDate, useBy);
        rec[sub::kDoneFlg] = done;
        // Kept apart from the mark to show that the mark is one byte: read as a 16-bit number, 0
        // followed by 1 would be 256 and the item would pass for used up.
        rec[sub::kDoneFlg + 1] = other;
        gSuiSubKey.setStoredKeyNumber(1);
        WriteSuiSub(rec);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Binary mode keeps each \r\n as written. A file that cannot be opened gives an empty string,
    // not a failure.
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static constexpr int32_t kToday = 37417;  // 2002-06-10
};

// Type 1 runs from today for the first count, ending at today + count - 1. Type 2 starts the
// second count of days before today and ends at today + third count - 1, so 7 and 7 give -7 to 6.
// The cases also fix the defaults: 7 for the first count, 1 for the second and 7 for the third.
TEST_F(PullDateTest, TheWindowFollowsTheSettings) {
    // Ties the literal to its date, since the offsets in these tests rest on it.
    ASSERT_EQ(rt::DateSerial(2002, 6, 10), kToday);
    const struct {
        const char* what;
        const char *type, *n1, *n2, *n3;
        int32_t first, last;  // from today
    } cases[] = {
        {"nothing set: a week from today", "", "", "", "", 0, 6},
        {"type 1, one day: today only", "1", "1", "", "", 0, 0},
        {"type 2, 7 and 7: fourteen days", "2", "", "7", "7", -7, 6},
        {"type 2 with the scan's defaults", "2", "", "", "", -1, 6},
        {"an unknown type counts as 1", "3", "3", "5", "5", 0, 2},
    };
    for (const auto& c : cases) {
        settings(c.type, c.n1, c.n2, c.n3);
        int32_t first = 0, last = 0;
        PullDateWindow(kToday, first, last);
        EXPECT_EQ(first - kToday, c.first) << c.what;
        EXPECT_EQ(last - kToday, c.last) << c.what;
    }
}

// Nine companions are stored and five are listed. The four left out are the used-up one, the one
// without its line, and the two that lie one day outside either end of the window.
TEST_F(PullDateTest, TheScanCoversEveryYearAndSkipsWhatIsUsedUpOrGone) {
    settings("2", "", "7", "7");  // 2002-06-03 .. 2002-06-16
    const int32_t jun3 = kToday - 7, jun16 = kToday + 6;
    purchase(day(6, 1), 1, 3, jun16);                // the last day
    purchase(day(6, 2), 1, 4, kToday);               // 日用品
    purchase(day(6, 2), 2, 3, kToday, 1);            // used up
    purchase(day(6, 2), 3, 3, kToday, 0, 1);         // only the byte after the mark
    purchase(day(6, 3), 1, 3, jun16 + 1);            // past the window
    purchase(day(6, 4), 1, 3, kToday, 0, 0, false);  // its line is gone
    purchase(day(6, 5), 1, 9, jun3);                 // no such category
    {
        // 30 March 2002 belongs to fiscal year 2001, so these two go into that year's files. The
        // block ends the switch before the scan, which must find the older year by itself.
        data::NendoSwitch earlier(2001);
        purchase(rt::DateSerial(2002, 3, 30), 1, 3, kToday);
        purchase(rt::DateSerial(2002, 3, 30), 2, 3, jun3 - 1);
    }
    // Taken after the switch has ended, to show that the scan leaves the purchase file as it found
    // it.
    const auto suitouState = data::gFileState[data::kFileSuitou];
    std::vector<PullDateRec> list;
    int32_t first = 0, last = 0;
    EXPECT_EQ(FncPullDateList(list, 0, first, last), 5);
    EXPECT_EQ(first, jun3);
    EXPECT_EQ(last, jun16);
    const std::vector<PullDateRec> expected = {
        {jun3, "******", day(6, 5)},
        // One day: the newer year first, then by purchase date.
        {kToday, "日用品", day(6, 2)},
        {kToday, "食費", day(6, 2)},
        {kToday, "食費", rt::DateSerial(2002, 3, 30)},
        {jun16, "食費", day(6, 1)},
    };
    EXPECT_EQ(list, expected);
    EXPECT_EQ(data::gNendo, 2002);
    EXPECT_EQ(data::gFileState[data::kFileSuitou], suitouState);
    EXPECT_FALSE(std::filesystem::exists(ledgerFile(kPullFile))) << "flag 0 writes nothing";
}

TEST_F(PullDateTest, TheListFileHoldsOneSectionPerDay) {
    // Seven days from 37417 end at 37423. Each day with items gets a section named by its day
    // number, and the names count from Name1 again in each: two under 37418, one under 37419.
    settings("1", "7", "", "");
    purchase(day(6, 1), 1, 3, kToday + 1);
    purchase(day(6, 2), 1, 4, kToday + 1);
    purchase(day(6, 3), 1, 3, kToday + 2);
    std::vector<PullDateRec> list;
    int32_t first = 0, last = 0;
    FncPullDateList(list, 1, first, last);
    const std::string expected =
        "[家計簿名]\r\n家計簿名=我が家\r\n[期間]\r\n開始=37417\r\n終了=37423\r\n"
        "[37418]\r\nName1=食費\r\nName2=日用品\r\n[37419]\r\nName1=食費\r\n";
    // The literal is converted because the file is written in code page 932.
    EXPECT_EQ(fileText(ledgerFile(kPullFile)), rt::toCp932(expected));
    EXPECT_EQ(shell::ReadIniStr("37418", "Name2", "", 64, ledgerFile(kPullFile)), "日用品");

    // Nothing in the window: the two heading sections only.
    driver.setToday(kToday + 30);
    // The same file is written again, so the day sections of the first list must be gone and not
    // merely joined by new ones.
    FncPullDateList(list, 1, first, last);
    EXPECT_EQ(
        fileText(ledgerFile(kPullFile)),
        rt::toCp932("[家計簿名]\r\n家計簿名=我が家\r\n[期間]\r\n開始=37447\r\n終了=37453\r\n"));
}

// The ledger folder may be shared: a link planted where the list is staged
// is never written through; the list is refused and the old one stays.
TEST_F(PullDateTest, AListNeverWritesThroughALinkAtItsTemporaryName) {
    settings("1", "7", "", "");
    purchase(day(6, 1), 1, 3, kToday + 1);
    std::ofstream(ledgerFile(kPullFile), std::ios::binary) << "old list";
    const std::string victim = data::gDataPath + "victim.txt";
    std::ofstream(victim, std::ios::binary) << "untouched";
    // The test depends on the list being staged under its own name plus ".tmp"; under another name
    // the write would go through and the expected message would stay pending.
    ASSERT_EQ(::symlink(victim.c_str(), (ledgerFile(kPullFile) + ".tmp").c_str()), 0);
    std::vector<PullDateRec> list;
    int32_t first = 0, last = 0;
    driver.expectBox(forms::kOK, "を書き込めませんでした。");
    FncPullDateList(list, 1, first, last);
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(fileText(victim), "untouched");
    EXPECT_EQ(fileText(ledgerFile(kPullFile)), "old list");
    EXPECT_TRUE(std::filesystem::is_symlink(ledgerFile(kPullFile) + ".tmp"));
}

TEST_F(PullDateTest, TheChosenLedgersListGoesToTheRootAndTheOpenLedgerStays) {
    const std::string root = data::gDataPath + kPullFile;
    const std::string open = data::gKakeiboPath;
    // Only ledger 2 gets a folder and a list; ledger 3 has neither, which is what the last case
    // needs.
    std::filesystem::create_directories(shell::KakeiboFolder(2));
    std::ofstream(shell::KakeiboFolder(2) + kPullFile, std::ios::binary) << "ledger 2";
    std::ofstream(ledgerFile(kPullFile), std::ios::binary) << "ledger 1";
    const struct {
        const char* chosen;
        const char* rootAfter;                                          // nullptr: removed
    } cases[] = {{"", "ledger 1"}, {"2", "ledger 2"}, {"3", nullptr}};  // "": ledger 1 by default
    // The order matters: the last case can show a removal only because the case before it left a
    // copy in the root. A missing list still counts as success.
    for (const auto& c : cases) {
        if (*c.chosen != 0) {
            ASSERT_TRUE(shell::SetIniPullKakei(c.chosen));
        }
        EXPECT_TRUE(CopyPullDateTxt()) << c.chosen;
        if (c.rootAfter != nullptr)
            EXPECT_EQ(fileText(root), c.rootAfter) << c.chosen;
        else
            EXPECT_FALSE(std::filesystem::exists(root)) << c.chosen;
        EXPECT_EQ(data::gKakeiboPath, open);
    }
}

TEST_F(PullDateTest, TheListWindowShowsTheItemsAndTheSettingsChangeIt) {
    settings("1", "1", "", "");
    purchase(day(6, 1), 1, 3, kToday);
    purchase(day(6, 2), 1, 4, kToday + 3);
    frmPullDateChk& w = thePullDateChk();
    // The steps are handed over before the window is shown, since the modal show returns only once
    // they have closed it. The inner window is prepared the same way before cmdSettei is clicked.
    driver.onModal(w, [&](forms::Form&) {
        // The heading is a row too, so 2 rows mean one item; the purchase for 13 June lies outside
        // the one-day window.
        EXPECT_EQ(w.grdPullDate.rows(), 2);
        EXPECT_EQ(w.grdPullDate.textMatrix(0, 1), "食品");
        EXPECT_EQ(w.grdPullDate.textMatrix(1, 0), "2002/6/10");
        EXPECT_EQ(w.grdPullDate.textMatrix(1, 1), "食費");
        EXPECT_EQ(w.grdPullDate.textMatrix(1, 2), "2002/6/1");
        EXPECT_EQ(w.lblKikan(0).caption(), "消費・賞味期限が2002/06/10～2002/06/10");
        EXPECT_EQ(w.lblKakeiName.caption(), "我が家");
        driver.onModal(thePullDateChkSet(), [&](forms::Form&) {
            frmPullDateChkSet& s = thePullDateChkSet();
            EXPECT_TRUE(s.optKikan(0).value());
            EXPECT_EQ(s.cboKikan(0).text(), "1");
            EXPECT_EQ(s.cboKikan(1).text(), "1") << "no value shows as 1";
            EXPECT_EQ(s.cboKikan(2).text(), "7");
            // Entry 4 is the count 5. With the other count at 1 the new window runs from 9 to 14
            // June and takes in the item of 13 June.
            driver.selectItem(s.cboKikan(2), 4);  // choosing a count picks its kind
            EXPECT_TRUE(s.optKikan(1).value());
            driver.click(s.cmdEdit(0));
            EXPECT_TRUE(s.loaded()) << "the window stays open";
            driver.click(s.cmdEdit(1));
        });
        driver.click(w.cmdSettei);
        EXPECT_EQ(shell::ReadIniInt(kPullSection, "検索タイプ", 0, shell::gSuitouIni), 2);
        EXPECT_EQ(shell::ReadIniInt(kPullSection, "検索日数３", 0, shell::gSuitouIni), 5);
        EXPECT_EQ(w.grdPullDate.rows(), 3) << "filled again: 2002/06/09 .. 2002/06/14";
        EXPECT_EQ(w.grdPullDate.textMatrix(2, 0), "2002/6/13");
        driver.click(w.cmdClose);
    });
    forms::Form owner("CashBookStandIn");
    // The fixture unloads only the three use-by windows, so this form is shown and unloaded here.
    owner.show();
    ShowPullDateChk(owner);
    owner.unload();
}

TEST_F(PullDateTest, TheLedgerChoiceIsKeptInKakeiIni) {
    data::OpenKankyou();
    for (int16_t n : {1, 2}) {
        data::KankyouRec rec;
        rec.kakeiNo = static_cast<uint8_t>(n);
        rec.current = n == 1 ? 1 : 0;
        rec.name = n == 1 ? "我が家" : "実家";
        data::PackKankyou(rec, data::gKankyouBlk.Rec);
        data::WriteKankyou();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Ledger 1 is the one marked current, so opening on "実家" shows that the window follows the
    // stored choice instead.
    ASSERT_TRUE(shell::SetIniPullKakei("2"));
    frmPullDateSet& w = thePullDateSet();
    driver.onModal(w, [&](forms::Form&) {
        ASSERT_EQ(w.cboKSel.listCount(), 2);
        EXPECT_EQ(rt::Trim(w.cboKSel.text()), "実家");
        EXPECT_EQ(w.lblMsg(0).caption(), "料理機能で冷蔵庫チェックする家計簿を選択します。");
        driver.selectItem(w.cboKSel, 0);
        // Closing is what stores the selection; no other button is pressed.
        driver.click(w.cmdClose);
    });
    w.show(forms::kModal);
    EXPECT_EQ(shell::GetIniPullKakei(), "1");
}

// Leaving a ledger writes its own list; only the end of the program hands a
// list on to the cooking program.
TEST_F(PullDateTest, SwitchingLedgersWritesTheListWithoutHandingItOn) {
    // The hooks outlive a test, so the destructor puts them back however the test ends.
    struct Registered {
        Registered() { RegisterEnvironment(); }
        ~Registered() {
            cashbook::ResetSuitouHooks();
            shell::ResetShellHooks();
            entry::ResetSuitouSetHooks();
            categories::ResetLinks();
            ResetKankyoHooks();
            data::RegisterPackNames({});
        }
    } registered;
    const std::string root = data::gDataPath + kPullFile;
    cashbook::suitouHooks().writePullDateList();
    EXPECT_TRUE(exists(ledgerFile(kPullFile)));
    EXPECT_FALSE(exists(root));
    // With no ledger chosen the copy is taken from ledger 1, the open one. The root has to be
    // checked before this call, as afterwards it holds the list.
    shell::ledgerHooks().writePullDateList();
    EXPECT_TRUE(exists(root));
}

}  // namespace
}  // namespace pulldatetest
}  // namespace diarytest
