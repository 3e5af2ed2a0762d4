// The check of the initial settings, the save of a new and of an existing
// ledger, and the copy of a category preset with its packaging kinds and units.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "lifecycle/basSyoki.h"
#include "platform/base/Bytes.h"
#include "platform/sys/Paths.h"
#include "tests/lifecycle/LifecycleFixture.h"
#include "tests/lifecycle/SettingsInput.h"
#include "tests/support/HeldFile.h"

namespace {

using lifecycle::EcoDefaults;
using lifecycle::SyokiInput;
using lifecycle::SyokiValues;
using lifecycletest::settingsInput;

class SyokiSave : public lifecycletest::LifecycleTest {
  protected:
    std::string ledgerFile(int n, const std::string& name) const { return ledgerFolder(n) + name; }
};

// Each row is one set of typed texts. A row without a message must be accepted and give its
// values; a row with one must show that box, and its values are not looked at.
TEST_F(SyokiSave, TheCheckRefusesWhatCannotMakeAFiscalYear) {
    struct Case {
        const char* what;
        const char* start;
        const char* data;
        const char* month;
        const char* day;
        const char* cash;
        const char* message;  // nullptr: accepted
        SyokiValues values;
    };
    // The data year must be the start year or the one after, within 1990 to 2089. Too large a
    // month or day is cut down, not refused: 13/40 becomes 12/31, and 31 April becomes the 30th.
    // The start year decides February, so 29 February 2003 becomes the 28th although data year
    // 2004 is a leap year. A lone minus counts as empty, which refuses a year or a month but makes
    // the cash 0.
    const Case cases[] = {
        {"plain", "2002", "2002", "5", "10", "", nullptr, {2002, 2002, 5, 10, 0}},
        {"next data year", "2002", "2003", "1", "1", "12345", nullptr, {2003, 2002, 1, 1, 12345}},
        {"a lone minus is empty", "-", "2002", "1", "1", "", "年を指定してください", {}},
        {"no data year", "2002", "", "1", "1", "", "年を指定してください", {}},
        {"data year too far", "2002", "2004", "1", "1", "", "データ年度は2002年か2003年です", {}},
        {"before 1990", "1989", "1989", "1", "1", "", "家計簿のデータ年度は1990年以降です", {}},
        {"after 2089", "2090", "2090", "1", "1", "", "家計簿のデータ年度は2089年以前です", {}},
        {"data year 2090 reads back as 1990",
         "2089",
         "2090",
         "1",
         "1",
         "",
         "家計簿のデータ年度は2089年以前です",
         {}},
        {"no month", "2002", "2002", "-", "1", "", "月を指定してください", {}},
        {"no day", "2002", "2002", "1", "", "", "日を指定してください", {}},
        {"month and day capped", "2002", "2002", "13", "40", "-", nullptr, {2002, 2002, 12, 31, 0}},
        {"day fitted to April", "2002", "2002", "4", "31", "", nullptr, {2002, 2002, 4, 30, 0}},
        {"29 February of a common year",
         "2003",
         "2004",
         "2",
         "29",
         "",
         nullptr,
         {2004, 2003, 2, 28, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyokiInput in = settingsInput("わが家");
        in.startYear = c.start;
        in.dataYear = c.data;
        in.month = c.month;
        in.day = c.day;
        in.cash = c.cash;
        // Announced before the call, because the check shows its box before it returns.
        if (c.message != nullptr) driver.expectBox(forms::kOK, c.message);
        SyokiValues v;
        EXPECT_EQ(lifecycle::FncSyokiCheck(in, v), c.message == nullptr);
        if (c.message == nullptr) {
            EXPECT_EQ(v.dataYear, c.values.dataYear);
            EXPECT_EQ(v.startYear, c.values.startYear);
            EXPECT_EQ(v.month, c.values.month);
            EXPECT_EQ(v.day, c.values.day);
            EXPECT_EQ(v.cash, c.values.cash);
        }
    }
    // A refused check writes nothing.
    EXPECT_FALSE(exists(kakeiFolder() + "kankyou.dat"));
}

// A name of blanks counts as empty. The save returns 1 for a refusal and 0 for success, and a
// refusal here must come before the registry gets an entry.
TEST_F(SyokiSave, AnEmptyNameSavesNothing) {
    SyokiInput in = settingsInput("   ");
    driver.expectBox(forms::kOK, "家計簿の名前を入力してください。");
    EXPECT_EQ(lifecycle::FncSyokiHozon(in), 1);
    EXPECT_TRUE(ledgerNumbers().empty());
}

TEST_F(SyokiSave, TheFirstLedgerGetsItsFolderAndFirstFiscalYear) {
    SyokiInput in = settingsInput("わが家");
    in.passOn = true;
    in.pass = "ab";
    in.startYear = "2002";
    in.month = "5";
    in.day = "10";
    ASSERT_EQ(lifecycle::FncSyokiHozon(in), 0);

    ASSERT_EQ(ledgerNumbers(), std::vector<int>{1});
    // This is the registry's shared record buffer, so it shows what the calls above left in it;
    // with a single ledger that can only be ledger 1.
    const data::KankyouRec rec = data::UnpackKankyou(data::gKankyouBlk.Rec);
    EXPECT_EQ(rec.kakeiNo, 1);
    EXPECT_EQ(rec.passFlg, 1);
    // The password is stored padded with blanks to four characters, so "ab" comes back with two
    // blanks.
    EXPECT_EQ(rec.pass, "ab  ");
    EXPECT_EQ(rt::Trim(rec.name), "わが家");
    // Yearly files carry the last two digits of the year, 02 for 2002; the two ini files serve the
    // ledger as a whole.
    for (const char* file : {"start02.dat", "Zan02.dat", "Kikan02.dat", "nendo.ini", "suitou.ini"})
        EXPECT_TRUE(exists(ledgerFile(1, file))) << file;
    EXPECT_EQ(iniValue("年度", "年度", ledgerFile(1, "nendo.ini")), "2002");
    EXPECT_EQ(iniValue("ｵﾌﾟｼｮﾝ", "期間月", ledgerFile(1, "suitou.ini")), "0");
    EXPECT_EQ(iniValue("ｵﾌﾟｼｮﾝ", "期間日", ledgerFile(1, "suitou.ini")), "10");
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(1));
    EXPECT_EQ(data::gStartDate, rt::DateSerial(2002, 5, 10));
    // The fiscal year runs to the day before its next start: from 10 May 2002 to 9 May 2003.
    EXPECT_EQ(data::gEndDate, rt::DateSerial(2003, 5, 9));
    EXPECT_EQ(data::gKikanTbl[0].year, 2002);

    // The files hold what was typed; a second save updates instead of adding.
    data::ReadStartInfo();
    EXPECT_EQ(data::gStartMonth, 5);
    data::ReadGenkinZandaka();
    EXPECT_EQ(data::gStartZan, 15000);
    // Setting hensyu to the ledger's number turns the same input into a change of ledger 1. The
    // cash goes from 15000 to 700, and the registry must still list one ledger.
    in.hensyu = 1;
    in.cash = "700";
    in.day = "1";
    ASSERT_EQ(lifecycle::FncSyokiHozon(in), 0);
    data::ReadGenkinZandaka();
    EXPECT_EQ(data::gStartZan, 700);
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});
}

// Number 3 is free but is not reused: the highest is 4, so the new ledger gets 5. Counting the
// three entries and adding one would give 4, which is taken.
TEST_F(SyokiSave, ANewLedgerTakesTheNumberAfterTheHighest) {
    addKakeibo(1, "一", true);
    addKakeibo(2, "二", false);
    addKakeibo(4, "四", false);
    SyokiInput in = settingsInput("五番目");
    ASSERT_EQ(lifecycle::FncSyokiHozon(in), 0);
    EXPECT_EQ(ledgerNumbers(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_TRUE(sys::dirExists(ledgerFolder(5)));
}

// The file takes the folder's name, so making the folder fails after the number was chosen. The
// save must then return 1 and leave no entry that points to a folder that is not there.
TEST_F(SyokiSave, ALedgerFolderThatCannotBeMadeLeavesNoLedgerBehind) {
    // A plain file where the ledger's folder would go.
    writeText(kakeiFolder() + "kakeibo1", "x");
    SyokiInput in = settingsInput("わが家");
    driver.expectBox(forms::kOK, "家計簿は作成されませんでした。");
    EXPECT_EQ(lifecycle::FncSyokiHozon(in), 1);
    EXPECT_TRUE(ledgerNumbers().empty());
}

// A save refused after it wrote the registry says that nothing was saved:
// by the time its box shows, the registry is as it was.
TEST_F(SyokiSave, ARefusedSaveTellsItWithTheRegistryPutBack) {
    SyokiInput first = settingsInput("わが家");
    ASSERT_EQ(lifecycle::FncSyokiHozon(first), 0);
    // Closes the files of the first save, so that another holder can take the start file and the
    // registry can be compared from disk.
    shell::CloseAllFiles();
    struct Case {
        const char* what;
        SyokiInput in;
        const char* box;
    };
    // The first row makes ledger 2 and fails at its folder; the second changes ledger 1 and fails
    // at its start file. The two failures have different boxes but owe the same unchanged
    // registry.
    const Case cases[] = {
        {"a second ledger whose folder cannot be made", settingsInput("実家"),
         "家計簿は作成されませんでした。"},
        {"the first ledger renamed while another program writes its start",
         settingsInput("実家", 1), "設定は保存されませんでした。"},
    };
    // A plain file where the second ledger's folder would go.
    writeText(kakeiFolder() + "kakeibo2", "x");
    const std::string start = sys::resolvePath(ledgerFile(1, "start02.dat"));
    const auto registry = testsupport::RecordsIn(kakeiFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the save takes its input by reference and may change it, while the cases
        // are constant.
        SyokiInput in = c.in;
        // Held for one round and released at its end. In the first round the held file belongs to
        // ledger 1, so it is not what refuses the new ledger.
        testsupport::HeldFile other(start);
        ASSERT_TRUE(other.held());
        // The comparison runs while the box is showing. The check after the loop alone would also
        // pass if the registry were put back only after the user had been told.
        driver.expectBox(forms::kOK, c.box,
                         [&] { EXPECT_EQ(testsupport::RecordsIn(kakeiFolder()), registry); });
        EXPECT_EQ(lifecycle::FncSyokiHozon(in), 1);
        EXPECT_EQ(driver.pendingBoxes(), 0u);
    }
    EXPECT_EQ(testsupport::RecordsIn(kakeiFolder()), registry);
}

// The preset number counts from 0 and the template files from 1, so preset 6 is Himoku7.dat. On
// success the copy returns the preset number it was given.
TEST_F(SyokiSave, APresetCopiesItsCategoriesAndByTheBoxItsPackagingAndUnits) {
    struct Case {
        const char* what;
        EcoDefaults eco;
        bool packAndUnits;  // the templates' copies are in the folder
    };
    const Case cases[] = {
        {"ticked", EcoDefaults::Ticked, true},
        {"unticked", EcoDefaults::Unticked, false},
        {"disabled", EcoDefaults::Disabled, false},
    };
    // Templates installed readable by all still make copies the user's alone.
    for (const auto& e : std::filesystem::directory_iterator(kakdef()))
        std::filesystem::permissions(
            e.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                          std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = ledgerFolder(1);
        // Each case starts from a fresh folder, or the copies of the ticked case would still be
        // there for the unticked one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // What a ledger held before: kept unless the box is disabled.
        writeText(folder + "pack.dat", "old");
        EXPECT_EQ(lifecycle::FncHimokuCopy(folder, 6, c.eco), 6);
        EXPECT_TRUE(sameFile(folder + "himoku.dat", kakdef() + "Himoku7.dat"));
        // The old pack.dat tells the three cases apart: ticked replaces it with pack1.dat,
        // unticked leaves "old" in place, and disabled removes it.
        EXPECT_EQ(sameFile(folder + "pack.dat", kakdef() + "pack1.dat"), c.packAndUnits);
        EXPECT_EQ(sameFile(folder + "tani.dat", kakdef() + "tani.dat"), c.packAndUnits);
        EXPECT_EQ(exists(folder + "pack.dat"), c.eco != EcoDefaults::Disabled);
        for (const char* copied : {"himoku.dat", "pack.dat", "tani.dat"})
            if (c.packAndUnits || copied == std::string("himoku.dat")) {
                // Only files the copy made are checked, for owner read and write alone. In the
                // unticked case pack.dat is the one this test wrote, so its permissions say
                // nothing about the copy.
                EXPECT_EQ(std::filesystem::status(folder + copied).permissions() &
                              std::filesystem::perms::all,
                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                    << copied;
            }
    }
}

// The lookup goes file by file: a working copy in the preview's folder is taken if there is one,
// otherwise the template. Preset 2 means Himoku3.dat in both places.
TEST_F(SyokiSave, WorkingCopiesOfThePreviewWinOverTheTemplates) {
    const std::string folder = ledgerFolder(1);
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(scratch());
    writeText(scratch() + "Himoku3.dat", "edited in the preview");
    // Only units were edited: the units' own copy counts, not the packaging's.
    writeText(scratch() + "tani.dat", "units of the preview");
    EXPECT_EQ(lifecycle::FncHimokuCopy(folder, 2, EcoDefaults::Ticked), 2);
    EXPECT_TRUE(sameFile(folder + "himoku.dat", scratch() + "Himoku3.dat"));
    EXPECT_TRUE(sameFile(folder + "tani.dat", scratch() + "tani.dat"));
    // The preview holds no packaging file, so this one still comes from the template even though
    // the units beside it do not.
    EXPECT_TRUE(sameFile(folder + "pack.dat", kakdef() + "pack1.dat"));

    // A preset without environmental defaults takes only the preview's copies.
    writeText(folder + "pack.dat", "old");
    // With the box disabled the templates for packaging and units are out of play. The old
    // pack.dat has no working copy to replace it and goes, while tani.dat comes from the preview
    // again.
    EXPECT_EQ(lifecycle::FncHimokuCopy(folder, 2, EcoDefaults::Disabled), 2);
    EXPECT_FALSE(exists(folder + "pack.dat"));
    EXPECT_TRUE(sameFile(folder + "tani.dat", scratch() + "tani.dat"));

    // Preset 4 needs Himoku5.dat, which now exists neither as a template nor as a working copy, so
    // the copy reports -1.
    std::filesystem::remove(kakdef() + "Himoku5.dat");
    EXPECT_EQ(lifecycle::FncHimokuCopy(folder, 4, EcoDefaults::Unticked), -1);
}

TEST_F(SyokiSave, ANewLedgerAlwaysGetsItsPresetOnItsFirstSave) {
    // The wizard recorded the preset when the household stepped back from
    // the settings page; the first save must still apply it.
    SyokiInput in = settingsInput("わが家");
    in.uMode = 2;
    // The chosen and the recorded preset are equal, which on a later save means that nothing is to
    // be copied. A new ledger has no categories yet, so here the equality must not stop the copy.
    in.selTekiyo = 7;
    in.naviSelTekiyo = 7;
    ASSERT_EQ(lifecycle::FncSyokiHozon(in), 0);
    EXPECT_EQ(in.selTekiyo, 7);
    EXPECT_TRUE(sameFile(ledgerFile(1, "himoku.dat"), kakdef() + "Himoku8.dat"));
    // This entry follows the input's yosan: 1 on the first save, and 0 after the second save
    // below, which turns it off.
    EXPECT_EQ(iniValue("出納帳", "月計表示", ledgerFile(1, "suitou.ini")), "1");

    // Saved again as the existing ledger with the recorded preset, the
    // categories the household may have changed stay.
    categories::CloseHimoku();
    const std::string before = bytesOf(ledgerFile(1, "himoku.dat"));
    // Puts different content under the name of preset 7. Without this, a second copy of the same
    // template would leave the same bytes and go unnoticed.
    std::filesystem::copy_file(kakdef() + "Himoku1.dat", kakdef() + "Himoku8.dat",
                               std::filesystem::copy_options::overwrite_existing);
    in.hensyu = 1;
    in.yosan = false;
    ASSERT_EQ(lifecycle::FncSyokiHozon(in), 0);
    categories::CloseHimoku();
    EXPECT_EQ(bytesOf(ledgerFile(1, "himoku.dat")), before);
    EXPECT_EQ(iniValue("出納帳", "月計表示", ledgerFile(1, "suitou.ini")), "0");
}

// Another program in the middle of a write to the categories of a ledger
// saved with another preset: the preset is not put over them.
TEST_F(SyokiSave, AnotherPresetIsNotPutOverAFileAnotherProgramWrites) {
    SyokiInput in = settingsInput("わが家");
    in.uMode = 2;
    in.selTekiyo = 7;
    in.naviSelTekiyo = 7;
    ASSERT_EQ(lifecycle::FncSyokiHozon(in), 0);
    categories::CloseHimoku();
    const std::string file = sys::resolvePath(ledgerFile(1, "himoku.dat"));
    const std::string before = bytesOf(file);
    in.hensyu = 1;
    // Preset 2 differs from the recorded 7, so this save does try to replace the categories and
    // meets the held file.
    in.selTekiyo = 2;
    {
        testsupport::HeldFile other(file);
        ASSERT_TRUE(other.held());
        driver.expectBox(forms::kOK, "ほかのプログラムが家計簿を使用中です。");
        // The result is 0 although the preset was refused: the settings themselves are saved, and
        // the box tells the user about the categories.
        ASSERT_EQ(lifecycle::FncSyokiHozon(in), 0);
    }
    // The other holder is gone by now and the program's own handle is closed here, so the file can
    // be read as it lies on disk.
    categories::CloseHimoku();
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    // The box must name the file in use, not just say that another program is busy.
    EXPECT_NE(driver.shownBoxes().back().prompt.find("himoku.dat"), std::string::npos);
    EXPECT_EQ(bytesOf(file), before);
}

// A missing preset, unlike a folder that cannot be made, does not undo the new ledger. The save
// shows its box, returns 0 and sets the input's preset from 2 back to 0, so the caller goes on
// with the first preset.
TEST_F(SyokiSave, AFailedPresetCopyKeepsTheLedgerWithTheFirstPreset) {
    std::filesystem::remove(kakdef() + "Himoku3.dat");
    SyokiInput in = settingsInput("わが家");
    in.uMode = 2;
    in.selTekiyo = 2;
    driver.expectBox(forms::kOK, "デフォルトの費目データの取込みに失敗しました。");
    ASSERT_EQ(lifecycle::FncSyokiHozon(in), 0);
    EXPECT_EQ(in.selTekiyo, 0);
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});
}

}  // namespace
