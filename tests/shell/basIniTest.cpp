/*
 * Checks the settings getters and setters, the folder names read from an INI file and the messages
 * for dates outside the fiscal year. The settings functions take no path: they find their files
 * through the globals gKakeiIni and gSuitouIni, which the fixture must set before any of them is
 * called. Getters return strings and answer with a default whenever the file, the key or a usable
 * value is absent, and setters return false when the write fails.
 */
#include "shell/basIni.h"

#include <gtest/gtest.h>

#include "ShellTempFolder.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "shell/basKakeiOpen.h"

namespace {

using shelltest::TempFolder;

// Points both globals into a fresh temporary folder for each test and clears them afterwards, so
// no later test inherits these paths. The folder is a member, so it exists before SetUp and
// outlives TearDown. SetUp writes no file, which is what makes the defaults test a fresh
// installation.
class ShellIni : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::gKakeiIni = tmp / "kakei.ini";
        shell::gSuitouIni = tmp / "kakeibo1/suitou.ini";
    }
    void TearDown() override {
        shell::gKakeiIni.clear();
        shell::gSuitouIni.clear();
    }
    TempFolder tmp;
};

TEST_F(ShellIni, GettersGiveTheirDefaultsOnAFreshInstallation) {
    EXPECT_EQ(shell::GetIniKakeiSelect(), "0");
    EXPECT_EQ(shell::GetIniDentaku(), "1");
    EXPECT_EQ(shell::GetIniHimokuList(), "0");
    EXPECT_EQ(shell::GetIniPullKakei(), "1");
    EXPECT_EQ(shell::GetIniGekkei(), "1");
    EXPECT_EQ(shell::GetIniSuitouDisp(), "0");
    EXPECT_EQ(shell::GetIniInputMode(), "1");
}

TEST_F(ShellIni, SettersWriteTheNamedSectionAndKey) {
    tmp.write("kakeibo1/suitou.ini", "");
    EXPECT_TRUE(shell::SetIniKakeiSelect("1"));
    EXPECT_TRUE(shell::SetIniDentaku("0"));
    EXPECT_TRUE(shell::SetIniInputMode("0"));
    EXPECT_TRUE(shell::SetIniPullKakei("3"));
    EXPECT_EQ(shell::GetIniKakeiSelect(), "1");
    EXPECT_EQ(shell::GetIniDentaku(), "0");
    EXPECT_EQ(shell::GetIniInputMode(), "0");
    EXPECT_EQ(shell::GetIniPullKakei(), "3");
    // Reading the raw section and key proves the names on disk; a setter and getter sharing the
    // same wrong name would still agree with each other.
    EXPECT_EQ(shell::ReadIniStr("起動時", "家計簿選択画面", "", 256, shell::gKakeiIni), "1");
    EXPECT_EQ(shell::ReadIniStr("出納帳", "入力モード", "", 256, shell::gSuitouIni), "0");
}

// The calculator choice has one key; a ledger that only has the key older
// versions wrote keeps its choice, and the ledger's opening reads the same.
TEST_F(ShellIni, TheCalculatorChoiceIsReadFromOneKey) {
    struct Case {
        const char* what;
        const char* ini;
        const char* expected;
    };
    const Case cases[] = {
        {"only the older key, off", "[ｵﾌﾟｼｮﾝ]\r\n電卓=0\r\n", "0"},
        {"the key wins over the older one", "[ｵﾌﾟｼｮﾝ]\r\n電卓=0\r\n[電卓]\r\n使用=1\r\n", "1"},
        {"the key off, the older one on", "[ｵﾌﾟｼｮﾝ]\r\n電卓=1\r\n[電卓]\r\n使用=0\r\n", "0"},
        {"neither", "[出納帳]\r\n表示=1\r\n", "1"},
        {"the older key garbage", "[ｵﾌﾟｼｮﾝ]\r\n電卓=x\r\n", "1"},
    };
    for (const Case& c : cases) {
        tmp.write("kakeibo1/suitou.ini", rt::toCp932(c.ini));
        EXPECT_EQ(shell::GetIniDentaku(), c.expected) << c.what;
        // -1 is not an expected result, so a flag left over from the previous case cannot pass for
        // a fresh read.
        shell::gCalcFlg = -1;
        shell::ReadKakeiOption();
        EXPECT_EQ(shell::gCalcFlg, c.expected[0] - '0') << c.what;
    }
}

TEST_F(ShellIni, GarbageOrEmptyValuesFallBackToTheDefaults) {
    // INI files are code page 932 on disk.
    tmp.write("kakeibo1/suitou.ini",
              rt::toCp932("[電卓]\r\n使用=abc\r\n[出納帳]\r\n月計表示=\r\n表示= 2\r\n"
                          "入力モード=-1\r\n"));
    EXPECT_EQ(shell::GetIniDentaku(), "1");
    EXPECT_EQ(shell::GetIniGekkei(), "1");
    EXPECT_EQ(shell::GetIniSuitouDisp(), "0");
    EXPECT_EQ(shell::GetIniInputMode(), "1");
}

// A hand-edited value outside what its screen can show is the default, and the
// ends of each range are kept.
TEST_F(ShellIni, ValuesOutsideTheirRangeFallBackToTheDefaults) {
    // Each row writes a file holding just its one key, then calls its own getter. The twenty-digit
    // value does not fit in 64 bits and must give the default "0" rather than wrap round to some
    // number in range.
    const struct {
        const char* file;
        const char* section;
        const char* key;
        const char* value;
        std::string (*get)();
        const char* want;
    } cases[] = {
        {"kakei.ini", "起動時", "家計簿選択画面", "-1", shell::GetIniKakeiSelect, "0"},
        {"kakei.ini", "起動時", "家計簿選択画面", "3", shell::GetIniKakeiSelect, "0"},
        {"kakei.ini", "起動時", "家計簿選択画面", "2", shell::GetIniKakeiSelect, "2"},
        {"kakei.ini", "起動時", "家計簿選択画面", "99999999999999999999", shell::GetIniKakeiSelect,
         "0"},
        {"kakei.ini", "賞味期限", "家計簿", "0", shell::GetIniPullKakei, "1"},
        {"kakei.ini", "賞味期限", "家計簿", "-4", shell::GetIniPullKakei, "1"},
        {"kakei.ini", "賞味期限", "家計簿", "5", shell::GetIniPullKakei, "5"},
        {"kakeibo1/suitou.ini", "電卓", "使用", "2", shell::GetIniDentaku, "1"},
        {"kakeibo1/suitou.ini", "出納帳", "費目一覧の表示", "-1", shell::GetIniHimokuList, "0"},
        {"kakeibo1/suitou.ini", "出納帳", "月計表示", "7", shell::GetIniGekkei, "1"},
        {"kakeibo1/suitou.ini", "出納帳", "表示", "1", shell::GetIniSuitouDisp, "1"},
        {"kakeibo1/suitou.ini", "出納帳", "入力モード", "0", shell::GetIniInputMode, "0"},
    };
    for (const auto& c : cases) {
        tmp.write(c.file, rt::toCp932(std::string("[") + c.section + "]\r\n" + c.key + "=" +
                                      c.value + "\r\n"));
        EXPECT_EQ(c.get(), c.want) << c.section << " " << c.key << "=" << c.value;
    }
}

TEST_F(ShellIni, AnUnwritableFileIsReportedToTheCaller) {
    tmp.write("blocked", "file");
    // A plain file stands where the parent folder should be, so the INI file cannot be created.
    // The getter then still gives the default "1", not the "0" that failed to be stored.
    shell::gSuitouIni = tmp / "blocked/suitou.ini";
    EXPECT_FALSE(shell::SetIniGekkei("0"));
    EXPECT_EQ(shell::GetIniGekkei(), "1");
}

TEST_F(ShellIni, FolderNamesFromDirNameIni) {
    tmp.write("DirName.ini",
              "[DirName]\r\ndatapath= MyData\\ \r\ncomPath=\r\nkakeiPath=..\\..\\etc\r\n"
              "nubPath=C:\\nub\r\nryoriPath=/abs\r\n");
    const std::string file = tmp / "DirName.ini";
    EXPECT_EQ(shell::ReadIniFolderName("DirName", "datapath", "NubData5", file), "MyData");
    EXPECT_EQ(shell::ReadIniFolderName("DirName", "comPath", "com", file), "com");
    EXPECT_EQ(shell::ReadIniFolderName("DirName", "kakeiPath", "kakeibo", file), "kakeibo");
    EXPECT_EQ(shell::ReadIniFolderName("DirName", "nubPath", "nub", file), "nub");
    EXPECT_EQ(shell::ReadIniFolderName("DirName", "ryoriPath", "ryori", file), "ryori");
    EXPECT_EQ(shell::ReadIniFolderName("DirName", "missing", "NubData5", tmp / "none.ini"),
              "NubData5");
}

// The second argument picks the text: 0 for an earlier year, 1 for a later one, and 2 gives an
// empty string. The last argument changes only the earlier text, choosing between the hint to call
// up another year and the notice that no data was found.
TEST(NendoOutMessage, TextsForEarlierAndLaterYears) {
    const std::int32_t start = rt::DateSerial(2002, 4, 1);
    const std::int32_t end = rt::DateSerial(2003, 3, 31);
    // The year 2002 here belongs to the period from start to end, not to the first argument, which
    // is "2001" or "2003" in the calls below.
    const std::string head =
        "2002年度データの記入期間は2002年4月1日から2003年3月31日までです。\n\n";
    EXPECT_EQ(shell::NendoOutMessage("2001", 0, start, end, true),
              head + "それ以前の年度の記入を行う場合は[設定]の[他年度呼出し]を行ってください。");
    EXPECT_EQ(shell::NendoOutMessage("2001", 0, start, end, false),
              head + "それ以前のデータは見つかりません。");
    const std::string later =
        head + "それ以降の年度の記入を行う場合は[設定]の[他年度呼出し]を処理を行ってください。\n" +
        "2003年度データが無い場合は[設定]の[次年度繰越し]を行ってください。";
    EXPECT_EQ(shell::NendoOutMessage("2003", 1, start, end, false), later);
    EXPECT_EQ(shell::NendoOutMessage("2003", 1, start, end, true), later);
    EXPECT_EQ(shell::NendoOutMessage("2003", 2, start, end, true), "");
}

}  // namespace
