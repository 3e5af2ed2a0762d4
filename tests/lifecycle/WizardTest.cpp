// The new-ledger wizard driven as a household would: the start page, the
// settings page with its checks and preview, pages of other subsystems, the
// cancel that removes a ledger it created and the finish that announces it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "cashbook/SuitouLinks.h"
#include "data/basKikanFile.h"
#include "data/frmKikanSet.h"
#include "lifecycle/basSyoki.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/base/Utf8.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/frmMain.h"
#include "shell/frmSelec.h"
#include "tests/lifecycle/LifecycleFixture.h"
#include "tests/support/HeldFile.h"
#include "tests/support/SealedFolder.h"

namespace {

using lifecycle::theNavi;
using lifecycle::theNaviStart;
using lifecycle::theSyokiSet;
using lifecycletest::FakePage;

constexpr std::int16_t kBack = 0;
constexpr std::int16_t kNext = 1;
constexpr std::int16_t kFinish = 2;
constexpr std::int16_t kCancel = 3;

class Wizard : public lifecycletest::LifecycleTest {
  protected:
    Wizard() { owner.ensureLoaded(); }
    // Unloads just the forms still loaded, since a finished or cancelled wizard may have unloaded
    // its pages already. This body runs before the members are destroyed, so the pointers are
    // still good. The casts give the braced list one element type, which the loop needs.
    ~Wizard() override {
        for (forms::Form* f :
             {static_cast<forms::Form*>(&accounts), static_cast<forms::Form*>(&cards), &owner})
            if (f->loaded()) f->unload();
    }

    // The wizard on its settings page, as the start page's "次へ >" leaves it.
    void toSettings() {
        lifecycle::ShowNewLedgerWizard(owner);
        // A fatal assertion returns from this helper alone. A caller that must not go on after it
        // wraps the call in ASSERT_NO_FATAL_FAILURE, as makeSecondLedger does.
        ASSERT_TRUE(theNaviStart().visible());
        driver.click(theNaviStart().BtnNavi(kNext));
        ASSERT_TRUE(theSyokiSet().visible());
        ASSERT_EQ(theNavi().uMode(), 2);
    }
    // A second ledger beside the household's first, made on the settings
    // page; the wizard goes on to the page after.
    void makeSecondLedger() {
        // The household's ledger takes number 1, so the wizard's becomes 2 and a removal of the
        // wrong one would show.
        addKakeibo(1, "わが家", true);
        ASSERT_NO_FATAL_FAILURE(toSettings());
        typeName("二冊目");
        driver.click(theSyokiSet().BtnNavi(kNext));
    }
    // Empties the box first because typing adds to what is there; a saved ledger's name would
    // otherwise stay in it.
    void typeName(const std::string& name) {
        theSyokiSet().txtKName.setText("");
        driver.type(theSyokiSet().txtKName, name);
    }
    // Finds a notice at any position since the list was last cleared, so it proves nothing about
    // order. In these tests code 2 comes with a new ledger, 3 with changed settings, and 4 with
    // number 0 after a cancel.
    bool heardCode(std::int16_t code, std::int16_t kakeiNo) const {
        for (const auto& h : listener.heard)
            if (h.code == code && h.kakeiNo == kakeiNo) return true;
        return false;
    }

    forms::Form owner{"frmOwner"};
    FakePage accounts{"SetKouza_Frm"};
    FakePage cards{"SetCredit_frm"};
};

TEST_F(Wizard, CancelOnTheStartPageDeletesNothing) {
    addKakeibo(1, "わが家", true);
    lifecycle::ShowNewLedgerWizard(owner);
    EXPECT_EQ(theNavi().uMode(), 1);
    EXPECT_EQ(theNavi().caption(), "家計簿新規作成ウィザード");
    // No box is queued for this click: the start page closes without the question that the
    // settings page asks.
    driver.click(theNaviStart().BtnNavi(kCancel));
    EXPECT_FALSE(theNavi().loaded());
    EXPECT_FALSE(theNaviStart().loaded());
    EXPECT_TRUE(heardCode(4, 0));
    // The list and the folder are checked apart, since one could be lost while the other stays.
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});
    EXPECT_TRUE(sys::dirExists(ledgerFolder(1)));
}

// Before the save the wizard has no ledger of its own to remove, so its cancel must leave the
// household's number 1 in both the list and the folder.
TEST_F(Wizard, CancelOnTheSettingsPageBeforeTheSaveDeletesNothing) {
    addKakeibo(1, "わが家", true);
    toSettings();
    typeName("新しい家計簿");
    driver.expectBox(forms::kNo, "中止します。よろしいですか");
    driver.click(theSyokiSet().BtnNavi(kCancel));
    EXPECT_TRUE(theSyokiSet().visible());  // No keeps the page
    driver.expectBox(forms::kYes, "中止します。よろしいですか");
    driver.click(theSyokiSet().BtnNavi(kCancel));
    EXPECT_FALSE(theNavi().loaded());
    EXPECT_FALSE(theSyokiSet().loaded());
    EXPECT_TRUE(heardCode(4, 0));
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});
    EXPECT_TRUE(sys::dirExists(ledgerFolder(1)));
}

TEST_F(Wizard, FinishOnTheSettingsPageCreatesOpensAndAnnouncesTheLedger) {
    toSettings();
    EXPECT_EQ(theSyokiSet().txtNen.text(), "2002");  // the year of today
    EXPECT_EQ(theSyokiSet().CmbNendo.list(1), "2003");
    EXPECT_EQ(theSyokiSet().txtLimit(1).text(), "12");
    EXPECT_TRUE(theSyokiSet().lbl.visible());
    EXPECT_TRUE(theSyokiSet().Frame1(3).visible());
    typeName("わが家");
    driver.click(theSyokiSet().Opt2(1));  // おこづかい: no environmental defaults
    EXPECT_FALSE(theSyokiSet().Check1.enabled());
    driver.click(theSyokiSet().BtnNavi(kFinish));

    EXPECT_FALSE(theNavi().loaded());
    EXPECT_FALSE(theSyokiSet().loaded());
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});
    // Keeps the index below from wrapping round: with fewer than two notices the unsigned
    // subtraction would give a huge number. The added ledger is announced last but one, and code 4
    // ends the list.
    ASSERT_GE(listener.heard.size(), 2u);
    const auto& added = listener.heard[listener.heard.size() - 2];
    EXPECT_EQ(added.code, 2);
    EXPECT_EQ(added.kakeiNo, 1);
    EXPECT_EQ(rt::Trim(added.name), "わが家");
    EXPECT_EQ(listener.heard.back().code, 4);
    EXPECT_EQ(currentMark(), 1);  // opened: it became the current ledger
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(1));
    // The options count from 0 and the template files from 1, so Opt2(1) takes Himoku2.dat.
    EXPECT_TRUE(sameFile(ledgerFolder(1) + "himoku.dat", kakdef() + "Himoku2.dat"));
    EXPECT_FALSE(exists(ledgerFolder(1) + "pack.dat"));
    EXPECT_FALSE(sys::dirExists(scratch()));
}

TEST_F(Wizard, BadInputOnTheSettingsPageSavesNothing) {
    toSettings();
    driver.expectBox(forms::kOK, "家計簿の名前を入力してください。");
    driver.click(theSyokiSet().BtnNavi(kNext));
    typeName("わが家");
    // 1989 is one year below the first accepted year, so it tests the limit itself.
    theSyokiSet().txtNen.setText("1989");
    theSyokiSet().CmbNendo.setListIndex(0);
    driver.expectBox(forms::kOK, "1990年以降です");
    driver.click(theSyokiSet().BtnNavi(kNext));
    EXPECT_TRUE(theSyokiSet().visible());
    EXPECT_TRUE(ledgerNumbers().empty());

    // What cannot be typed: a 21st name byte, a 5th password byte, letters
    // in the number boxes.
    typeName("一二三四五六七八九十");
    // The name limit counts bytes of the Japanese code page, not characters: ten kanji of two
    // bytes fill all 20, and even a one-byte letter no longer fits. typeMaybe is used where a key
    // may be refused.
    driver.typeMaybe(theSyokiSet().txtKName, "a");
    EXPECT_EQ(theSyokiSet().txtKName.text(), "一二三四五六七八九十");
    driver.click(theSyokiSet().chkPass);
    driver.type(theSyokiSet().txtPass, "abcd");
    driver.typeMaybe(theSyokiSet().txtPass, "e");
    EXPECT_EQ(theSyokiSet().txtPass.text(), "abcd");
    driver.typeMaybe(theSyokiSet().txtZandaka, "12a");
    EXPECT_EQ(theSyokiSet().txtZandaka.text(), "12");
    theSyokiSet().txtNen.setText("");
    // The refused letter stands between two digits here. Both digits arrive, so a bad key is
    // dropped without ending the input.
    driver.typeMaybe(theSyokiSet().txtNen, "2x0");
    EXPECT_EQ(theSyokiSet().txtNen.text(), "20");

    // The control box of a wizard page is refused.
    driver.expectBox(forms::kOK, "[キャンセル]ボタンをクリックしてください。");
    driver.closeBox(theSyokiSet());
    EXPECT_TRUE(theSyokiSet().loaded());
}

TEST_F(Wizard, CancelOnALaterPageRemovesTheLedgerItCreated) {
    accounts.registerAs(3);
    cards.registerAs(4);
    ASSERT_NO_FATAL_FAILURE(makeSecondLedger());
    ASSERT_TRUE(accounts.visible());
    EXPECT_EQ(accounts.uMode, 3);
    EXPECT_EQ(theNavi().KakeiNo(), 2);
    EXPECT_TRUE(sys::dirExists(ledgerFolder(2)));
    // Bold marks the current step. The labels begin with the settings page, so step n has label n
    // - 2: lbl(0) for step 2, lbl(1) for the accounts at 3, lbl(2) for the cards at 4.
    EXPECT_TRUE(theNavi().lbl(1).font().bold);
    EXPECT_FALSE(theNavi().lbl(0).font().bold);
    driver.click(accounts.BtnNavi(kNext));
    ASSERT_TRUE(cards.visible());
    EXPECT_EQ(cards.uMode, 4);
    // The cancel comes two pages after the save, so the wizard must still know which ledger it
    // made.
    driver.click(cards.BtnNavi(kCancel));

    EXPECT_FALSE(theNavi().loaded());
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});
    EXPECT_FALSE(sys::dirExists(ledgerFolder(2)));
    EXPECT_TRUE(heardCode(4, 0));
}

// Another program in the middle of a write to the ledger the wizard created:
// the cancel leaves that ledger, listed and whole, and says why.
TEST_F(Wizard, CancelLeavesTheLedgerItCreatedWhileAnotherProgramWritesIt) {
    accounts.registerAs(3);
    ASSERT_NO_FATAL_FAILURE(makeSecondLedger());
    ASSERT_TRUE(accounts.visible());
    const std::string file = sys::resolvePath(ledgerFolder(2) + "himoku.dat");
    // Makes sure that the hold below is on a file the wizard really created.
    ASSERT_TRUE(std::filesystem::exists(file));
    // Lists the folder's file names, sorted because a directory is read in no fixed order. With
    // the error code a folder that cannot be opened gives an empty list instead of an exception,
    // and the comparison with the earlier list then fails plainly.
    const auto files = [&] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(ledgerFolder(2), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = files();
    {
        // The hold lasts for this block: the cancel runs against a file in use, and the checks
        // after the block find it released.
        testsupport::HeldFile other(file);
        ASSERT_TRUE(other.held());
        driver.expectBox(forms::kOK, "ほかのプログラムが家計簿を使用中です。");
        driver.click(accounts.BtnNavi(kCancel));
    }
    // No box left over proves that the queued one was really shown.
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    // expectBox was given just a part of the prompt, so the name of the file in use is looked for
    // separately.
    EXPECT_NE(driver.shownBoxes().back().prompt.find("himoku.dat"), std::string::npos);
    EXPECT_FALSE(theNavi().loaded());
    // A refused removal has to leave both halves, the entry in the list and the files, or the
    // ledger would be listed without its data. The wizard itself closes all the same.
    EXPECT_EQ(ledgerNumbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(files(), before);
}

// A folder that lets nothing go: the registry no longer lists the ledger,
// the household is told to remove the folder, and the next start removes it.
TEST_F(Wizard, ACancelThatCannotRemoveTheFolderSaysSoAndTheNextStartRemovesIt) {
    accounts.registerAs(3);
    ASSERT_NO_FATAL_FAILURE(makeSecondLedger());
    ASSERT_TRUE(accounts.visible());
    {
        testsupport::SealedFolder sealed(ledgerFolder(2));
        // GTEST_SKIP returns from the test here with the wizard still open; the fixture's
        // destructor unloads the owner and the accounts page.
        if (!sealed.sealed()) GTEST_SKIP() << "no way here to keep a folder from losing files";
        driver.expectBox(forms::kOK, "ウィザードのキャンセル処理中にエラーが発生しました(75)");
        driver.click(accounts.BtnNavi(kCancel));
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        EXPECT_NE(driver.shownBoxes().back().prompt.find(ledgerFolder(2)), std::string::npos);
    }
    EXPECT_FALSE(theNavi().loaded());
    // Here the list and the folder part ways: number 2 is no longer listed although its folder is
    // still on disk.
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});
    EXPECT_TRUE(sys::dirExists(ledgerFolder(2)));
    // Stands for the next start of the program. The seal ended with the block above, so the folder
    // can now be removed.
    sys::recoverSwitches(data::gDataPath);
    EXPECT_FALSE(sys::dirExists(ledgerFolder(2)));
}

TEST_F(Wizard, BackFromTheAccountsShowsTheSavedLedgerWithItsPresetLocked) {
    accounts.registerAs(3);
    toSettings();
    typeName("わが家");
    driver.click(theSyokiSet().Opt2(2));
    driver.click(theSyokiSet().BtnNavi(kNext));
    ASSERT_TRUE(accounts.visible());
    driver.click(accounts.BtnNavi(kBack));

    ASSERT_TRUE(theSyokiSet().visible());
    // hensyu is 1 when the page shows a ledger that has been saved, and going on then changes that
    // ledger instead of making another.
    EXPECT_EQ(theSyokiSet().hensyu(), 1);
    EXPECT_EQ(theSyokiSet().txtKName.text(), "わが家");
    EXPECT_TRUE(theSyokiSet().Opt2(2).value());
    EXPECT_TRUE(theNavi().lbl(0).font().bold);
    // The click itself is accepted; the refusal comes at Next, which puts option 2 back and stays
    // on the page. That is why the Next after it raises no box.
    driver.click(theSyokiSet().Opt2(4));
    driver.expectBox(forms::kOK, "の種類]を変更することは出来ません。");
    driver.click(theSyokiSet().BtnNavi(kNext));
    EXPECT_TRUE(theSyokiSet().Opt2(2).value());
    EXPECT_EQ(theSyokiSet().SelTekiyo(), 2);
    EXPECT_TRUE(theSyokiSet().visible());

    // Going on saves the same ledger again; no second ledger appears.
    driver.click(theSyokiSet().BtnNavi(kNext));
    EXPECT_TRUE(accounts.visible());
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});
    EXPECT_TRUE(sameFile(ledgerFolder(1) + "himoku.dat", kakdef() + "Himoku3.dat"));
}

TEST_F(Wizard, AStepWithoutAPageIsPassedOverWithItsLabelDisabled) {
    cards.registerAs(4);
    toSettings();
    EXPECT_FALSE(theNavi().lbl(1).enabled());  // no accounts page
    EXPECT_TRUE(theNavi().lbl(2).enabled());
    typeName("わが家");
    driver.click(theSyokiSet().BtnNavi(kNext));
    ASSERT_TRUE(cards.visible());
    EXPECT_EQ(theNavi().uMode(), 4);
    // The step without a page is passed over both ways: Next went from 2 to 4, and Back goes from
    // 4 to 2.
    driver.click(cards.BtnNavi(kBack));
    ASSERT_TRUE(theSyokiSet().visible());
    EXPECT_EQ(theSyokiSet().hensyu(), 1);
    // Past the last page the ledger is finished.
    driver.click(theSyokiSet().BtnNavi(kNext));
    driver.click(cards.BtnNavi(kNext));
    EXPECT_FALSE(theNavi().loaded());
    EXPECT_TRUE(heardCode(2, 1));
}

TEST_F(Wizard, AStepBackToTheStartStillGivesTheNewLedgerItsPreset) {
    toSettings();
    typeName("わが家");
    driver.click(theSyokiSet().Opt2(6));
    driver.click(theSyokiSet().BtnNavi(kBack));
    EXPECT_TRUE(theNaviStart().visible());
    // The navigator holds the choice while the settings page is hidden. Option 6 must still lead
    // to Himoku7.dat when the ledger is made at the end.
    EXPECT_EQ(theNavi().SelTekiyo(), 6);
    driver.click(theNaviStart().BtnNavi(kNext));
    EXPECT_EQ(theSyokiSet().txtKName.text(), "わが家");  // the page was only hidden
    driver.click(theSyokiSet().BtnNavi(kFinish));
    EXPECT_TRUE(sameFile(ledgerFolder(1) + "himoku.dat", kakdef() + "Himoku7.dat"));
    EXPECT_TRUE(sameFile(ledgerFolder(1) + "tani.dat", kakdef() + "tani.dat"));
}

TEST_F(Wizard, AFailedPreviewPutsTheLedgerFolderBack) {
    toSettings();
    // A marker that is no real ledger folder. The preview points this global at the scratch folder
    // while it is open, so finding the marker again shows that the failing path restores it too.
    data::gKakeiboPath = "kept/";
    // No option has been clicked, so the preview wants the first template. Taking the file away
    // after the page is open makes the copy fail.
    std::filesystem::remove(kakdef() + "Himoku1.dat");
    driver.expectBox(forms::kOK, "ファイル参照のエラーです");
    driver.click(theSyokiSet().btnTekiyo);
    EXPECT_EQ(data::gKakeiboPath, "kept/");
    EXPECT_FALSE(categories::theHimoku3().loaded());
}

TEST_F(Wizard, ThePreviewWorksOnAScratchCopyThatTheSaveTakes) {
    toSettings();
    const std::string kept = data::gKakeiboPath;
    driver.click(theSyokiSet().Opt2(3));
    driver.click(theSyokiSet().btnTekiyo);
    categories::Himoku3& preview = categories::theHimoku3();
    ASSERT_TRUE(preview.visible());
    EXPECT_EQ(preview.caption(), "費目の内容 「自治会(町内会)」");
    EXPECT_EQ(data::gKakeiboPath, scratch());
    // Closing the preview is what restores gKakeiboPath. Until then the global names the scratch
    // folder.
    preview.unload();
    EXPECT_EQ(data::gKakeiboPath, kept);
    // Once the preview is closed, the copy lies under its template's numbered name and none is
    // left as Himoku.dat. Option 3 gives number 4.
    EXPECT_TRUE(exists(scratch() + "Himoku4.dat"));
    EXPECT_FALSE(exists(scratch() + "Himoku.dat"));
    // The scratch copy is what the new ledger receives.
    typeName("町内会");
    driver.click(theSyokiSet().BtnNavi(kFinish));
    EXPECT_TRUE(exists(ledgerFolder(1) + "himoku.dat"));
    EXPECT_FALSE(sys::dirExists(scratch()));
}

// The scratch folder is the wizard's own: a link planted at its name is
// neither emptied by the wizard's start nor written through by the preview.
TEST_F(Wizard, ALinkPlantedAsTheScratchFolderIsNeverFollowed) {
    const std::string outside = tmp / "outside";
    // Bears the name that the preview of option 3 uses for its copy, so a write through the link
    // would replace this text. The second file shows whether the folder was emptied.
    writeText(outside + "/Himoku4.dat", "victim");
    writeText(outside + "/keep.txt", "victim");
    const auto plant = [&] {
        std::string link = scratch();
        // scratch() ends in a slash, but a link is made under the bare name. The is_symlink check
        // below drops the slash for a like reason: with it, the path would lead to the link's
        // target.
        link.pop_back();
        std::filesystem::create_directories(kakeiFolder());
        ASSERT_EQ(::symlink(outside.c_str(), link.c_str()), 0);
    };
    // Compares names and contents together, so a missing, added or altered file each gives false.
    const auto untouched = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(outside))
            names.push_back(e.path().filename().string() + "=" + bytesOf(e.path().string()));
        std::sort(names.begin(), names.end());
        return names == std::vector<std::string>{"Himoku4.dat=victim", "keep.txt=victim"};
    };
    plant();
    toSettings();
    EXPECT_TRUE(untouched());
    EXPECT_FALSE(std::filesystem::is_symlink(scratch().substr(0, scratch().size() - 1)));
    // The wizard's start took the first link away, so a second is planted for the preview. Where
    // something already stands at that name, symlink would fail, and the step is left out.
    if (!std::filesystem::exists(scratch())) plant();
    driver.click(theSyokiSet().Opt2(3));
    driver.click(theSyokiSet().btnTekiyo);
    ASSERT_TRUE(categories::theHimoku3().visible());
    categories::theHimoku3().unload();
    EXPECT_TRUE(untouched());
    typeName("町内会");
    driver.click(theSyokiSet().BtnNavi(kFinish));
    EXPECT_TRUE(untouched());
    EXPECT_TRUE(exists(ledgerFolder(1) + "himoku.dat"));
}

TEST_F(Wizard, TheSettingsOnTheirOwnChangeAnExistingLedger) {
    toSettings();
    typeName("わが家");
    driver.click(theSyokiSet().BtnNavi(kFinish));
    // Clears the notices of the wizard run, so that positions 0 and 1 below belong to the change
    // of settings.
    listener.heard.clear();

    lifecycle::ShowInitialSettings(1, nullptr);
    lifecycle::frmSyokiSet& w = theSyokiSet();
    ASSERT_TRUE(w.visible());
    // On its own the form shows no Frame1(3) and no Next, and it is left through Btn(0).
    EXPECT_FALSE(w.Frame1(3).visible());
    EXPECT_FALSE(w.BtnNavi(1).visible());
    EXPECT_TRUE(w.Btn(0).visible());
    EXPECT_EQ(w.lblTitle.caption(), "家計簿 <わが家> の設定をしてください");
    EXPECT_EQ(w.txtKName.text(), "わが家");
    typeName("うちの家計簿");
    // The month is chosen before the day, so that the day is fitted to April. Items count from 0:
    // item 3 is April and item 30 the 31st.
    driver.selectItem(w.cmbDate(0), 3);
    driver.selectItem(w.cmbDate(1), 30);  // the 31st of April is the 30th
    EXPECT_EQ(w.cmbDate(1).text(), "30");
    // A month that begins on the 30th ends on the 29th.
    EXPECT_EQ(w.txtLimit(2).text(), "29");
    driver.click(w.Btn(0));
    EXPECT_FALSE(w.loaded());
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0].code, 3);
    EXPECT_EQ(listener.heard[0].name, "うちの家計簿");
    EXPECT_EQ(listener.heard[1].code, 4);
    EXPECT_EQ(listener.heard[1].kakeiNo, 1);
    EXPECT_EQ(rt::Trim(data::ReadKankyouList().at(0).name), "うちの家計簿");
    // Loads the start date from the file again, so the globals checked next hold what was stored.
    data::ReadStartInfo();
    EXPECT_EQ(data::gStartMonth, 4);
    EXPECT_EQ(data::gStartDay, 30);
    EXPECT_EQ(ledgerNumbers(), std::vector<int>{1});

    // Closed with the control box it saves nothing and says so to the lists.
    listener.heard.clear();
    lifecycle::ShowInitialSettings(1, nullptr);
    typeName("別の名前");
    driver.closeBox(w);
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(heardCode(4, 0));
    EXPECT_EQ(rt::Trim(data::ReadKankyouList().at(0).name), "うちの家計簿");
}

TEST_F(Wizard, ThePeriodEditorGetsTheTypedYearAndItsTableIsSaved) {
    toSettings();
    typeName("わが家");
    driver.selectItem(theSyokiSet().cmbDate(0), 3);  // April
    int shown = 0;
    // Registered before the click, because the editor is modal and has to be worked while that
    // click is still running.
    driver.onModal("frmKikanSet", [&](forms::Form& f) {
        // The cast to a reference throws if another form turns up under this name.
        auto& editor = dynamic_cast<data::frmKikanSet&>(f);
        ++shown;
        // A year typed as 2002 and starting in April has its twelve periods run from 1 April 2002
        // to 31 March 2003.
        EXPECT_EQ(editor.table()[0].first, rt::DateSerial(2002, 4, 1));
        EXPECT_EQ(editor.table()[11].last, rt::DateSerial(2003, 3, 31));
        driver.click(editor.cmdEdit(0));
    });
    driver.click(theSyokiSet().cmdKikanSet);
    // Shows that the handler ran once; had it not run, its checks would have been passed over in
    // silence.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(theSyokiSet().kikanTable()[0].month, 4);
    driver.click(theSyokiSet().BtnNavi(kFinish));
    // Starts out empty and is filled from the ledger's file, so the checks do not rest on the
    // form's own table.
    data::KikanTable stored{};
    data::ReadKikanTable(stored);
    EXPECT_EQ(stored[0].first, rt::DateSerial(2002, 4, 1));
    EXPECT_EQ(stored[11].last, rt::DateSerial(2003, 3, 31));
}

// Every category of every template carries its reading, whole and in
// hiragana, as the category lists are searched by it.
TEST_F(Wizard, EveryTemplateCategoryHasAHiraganaReadingThatFitsItsField) {
    // An empty reading counts as wrong. The long-sound mark lies outside the hiragana range and is
    // allowed by name. utf8Next moves pos on, so the loop has no step of its own.
    const auto hiragana = [](const std::string& text) {
        if (text.empty()) return false;
        for (size_t pos = 0; pos < text.size();) {
            const char32_t c = rt::utf8Next(text, pos);
            if (!(c >= U'ぁ' && c <= U'ゖ') && c != U'ー') return false;
        }
        return true;
    };
    for (int preset = 1; preset <= 9; ++preset) {
        const std::string folder = tmp / ("preset" + std::to_string(preset) + "/");
        std::filesystem::create_directories(folder);
        // Each template gets its own folder and is copied under the plain name Himoku.dat, so the
        // templates themselves are not opened.
        std::filesystem::copy_file(kakdef() + "Himoku" + std::to_string(preset) + ".dat",
                                   folder + "Himoku.dat");
        categories::OpenHimoku(folder);
        int seen = 0;
        categories::HimokuRec rec = categories::HimokuKeyRec(0, 0, 0, 0, 0);
        categories::SetHimokuKey(1, rec);
        // A greater-or-equal read from a key of zeros lands on the lowest record, and the walk
        // goes on until the status is no longer 0.
        for (categories::ReadGeHimoku(rec); data::gBtrStat == 0; categories::ReadNxtHimoku(rec)) {
            ++seen;
            const std::string name = categories::HimokuName(rec);
            const std::string yomi = categories::HimokuYomi(rec);
            SCOPED_TRACE("Himoku" + std::to_string(preset) + ".dat " + name);
            EXPECT_TRUE(hiragana(yomi)) << "「" << yomi << "」";
            // The field is measured in bytes of the ANSI code page, where a kana takes two bytes
            // and not the three of UTF-8.
            EXPECT_LE(rt::AnsiLenB(yomi), categories::kHimokuYomiLen);
        }
        // The walk ends on a nonzero status, which is reset so that later code does not take it
        // for a failure of its own.
        data::gBtrStat = 0;
        categories::CloseHimoku();
        EXPECT_GT(seen, 10) << preset;  // the built-in items and the template's own
    }
}

// A ledger the wizard makes finds its categories by what the user types:
// the reading, or its start.
TEST_F(Wizard, AWizardMadeLedgersCategoriesAreFoundByTheirReading) {
    toSettings();
    typeName("わが家");
    driver.click(theSyokiSet().Opt2(0));  // 一般家族
    driver.click(theSyokiSet().BtnNavi(kFinish));
    ASSERT_EQ(data::gKakeiboPath, ledgerFolder(1));
    // The second case gives just the start of a reading and finds two categories; the fourth is
    // typed in half-width katakana and still finds its match.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"しょくひ", {"食費"}},           {"すいどう", {"水道光熱費", "水道代"}},
        {"ガソリン", {"ガソリン"}},       {"ｺｳｻｲﾋ", {"交際費"}},
        {"こていしさん", {"固定資産税"}}, {"こうざひきだし", {"口座引出し"}},
    };
    for (const auto& [typed, names] : cases) {
        SCOPED_TRACE(typed);
        std::vector<std::string> found;
        for (const auto& c : cashbook::HimokuCandidates(typed)) found.push_back(rt::Trim(c.name));
        // Compares whole lists, so an extra category or another order fails as well.
        EXPECT_EQ(found, names);
    }
}

}  // namespace
