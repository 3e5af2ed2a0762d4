// The program's first start on an empty data root goes through the wizard,
// the templates the build wrote beside the program, and the ledger choice
// reaching the initial settings of a ledger.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "platform/records/RecordManager.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"
#include "shell/frmSelec.h"
#include "tests/lifecycle/LifecycleFixture.h"

namespace {

using lifecycle::theNavi;
using lifecycle::theNaviStart;
using lifecycle::theSyokiSet;

class FirstStart : public lifecycletest::LifecycleTest {};

// The registry holds no ledger, so startMain() brings up the wizard's first page. The wizard
// belongs to frmSelec, which stays hidden as its owner, so cancelling has no window to fall back
// on and must end the program.
TEST_F(FirstStart, AnEmptyDataRootStartsTheWizardAndItsCancelEndsTheProgram) {
    startMain();
    ASSERT_TRUE(theNaviStart().visible());
    EXPECT_EQ(theNavi().owner()->name(), "frmSelec");
    EXPECT_FALSE(shown("frmSelec"));
    // Button 3 is the cancel. It has to unload the wizard, count one program end and leave the
    // registry without a ledger.
    driver.click(theNaviStart().BtnNavi(3));
    EXPECT_FALSE(loaded("frmNavi"));
    EXPECT_EQ(kakeiboEnds, 1);
    EXPECT_TRUE(ledgerNumbers().empty());
}

TEST_F(FirstStart, TheFinishedWizardOpensTheNewLedgerInTheMainWindow) {
    startMain();
    driver.click(theNaviStart().BtnNavi(1));
    driver.type(theSyokiSet().txtKName, "わが家");
    // Button 2 finishes the wizard from the settings page; button 1 there would go on to a further
    // page.
    driver.click(theSyokiSet().BtnNavi(2));
    EXPECT_FALSE(loaded("frmNavi"));
    EXPECT_FALSE(loaded("frmSelec"));
    EXPECT_TRUE(shown("frmMain"));
    // Closing the wizard and its hidden owner must not be taken for the program's end, which the
    // cancel above does count.
    EXPECT_EQ(kakeiboEnds, 0);
    EXPECT_EQ(currentMark(), 1);
    EXPECT_EQ(rt::Trim(shell::gKakeiboName), "わが家");
    EXPECT_EQ(data::gKakeiboPath, ledgerFolder(1));
}

TEST_F(FirstStart, TheLedgerChoiceOpensTheSettingsOfTheChosenLedger) {
    // Ledger 1 is current and has no password. Ledger 2 has one, so reaching its settings has to
    // pass through the prompt.
    addKakeibo(1, "わが家", true);
    addKakeibo(2, "実家", false, "ab12");
    writeText(kakeiFolder() + "kakei.ini", "[起動時]\r\n家計簿選択画面=1\r\n");
    startMain();
    auto* selec = dynamic_cast<shell::frmSelec*>(forms::runtime().findForm("frmSelec"));
    ASSERT_NE(selec, nullptr);
    ASSERT_TRUE(selec->visible());
    // List rows count from 0, so row 1 is ledger 2.
    driver.selectItem(selec->lstKName, 1);
    // Set up before the click below, because the prompt is modal and is answered while that click
    // is still running.
    driver.onModal("frmPassword", [this](forms::Form& f) {
        auto& prompt = dynamic_cast<shell::frmPassword&>(f);
        driver.type(prompt.Text1, "ab12");
        driver.click(prompt.btn_ok);
    });
    driver.click(selec->btn(1));
    ASSERT_TRUE(theSyokiSet().visible());
    EXPECT_EQ(theSyokiSet().txtKName.text(), "実家");
    EXPECT_EQ(theSyokiSet().chkPass.value(), forms::kChecked);
    EXPECT_EQ(theSyokiSet().txtPass.text(), "ab12");
    // The choice window is locked while the settings page is open and must be usable again once
    // the page unloads.
    EXPECT_FALSE(selec->enabled());

    // Emptied first, so that the typed text is the whole new name and nothing of 実家 remains in it.
    theSyokiSet().txtKName.setText("");
    driver.type(theSyokiSet().txtKName, "実家の家計簿");
    driver.click(theSyokiSet().Btn(0));
    EXPECT_FALSE(theSyokiSet().loaded());
    EXPECT_TRUE(selec->enabled());
    // The save must reach both the row on screen, with its selection kept, and the registry, which
    // is read afresh two lines below.
    EXPECT_EQ(selec->lstKName.list(1), "実家の家計簿");
    EXPECT_EQ(selec->lstKName.listIndex(), 1);
    EXPECT_EQ(rt::Trim(data::ReadKankyouList().at(1).name), "実家の家計簿");
}

// Needs no data root, since the templates are opened where the build left them. Twelve files
// (three fixed names and Himoku1 to Himoku9) are each tried with two owners, so a template built
// without its owner name fails here.
TEST(Templates, EveryTemplateOpensWithTheOwnerAndHoldsWhatItsStoreNeeds) {
    const std::string kakdef = lifecycletest::builtKakdef();
    std::vector<std::string> names = {"pack1.dat", "pack2.dat", "tani.dat"};
    for (int n = 1; n <= 9; ++n) names.push_back("Himoku" + std::to_string(n) + ".dat");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        for (const char* owner : {"wirk", ""}) {
            btr::PosBlock pos;
            btr::KeyBuf file;
            const std::string path = kakdef + name;
            file.set(path.data(), path.size());
            // The owner is handed over as six bytes: "wirk" fills four and the zero fill leaves
            // the other two as its end.
            std::uint8_t ownerBuf[6] = {};
            std::memcpy(ownerBuf, owner, std::strlen(owner));
            std::uint32_t len = 6;
            const std::int16_t status = btr::BTRV(btr::kOpOpen, pos, ownerBuf, len, file,
                                                  static_cast<std::uint16_t>(path.size()), 0);
            EXPECT_EQ(status, std::strlen(owner) > 0 ? btr::kOk : btr::kWrongOwner) << owner;
        }
    }
}

TEST_F(FirstStart, EveryCategoryTemplateHoldsTheBuiltInTransferItems) {
    std::filesystem::create_directories(ledgerFolder(1));
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        // Each template takes the place of the ledger's own category file, so it is read through
        // the same calls as a household's categories. The previous round's CloseHimoku() must come
        // before this overwrite.
        std::filesystem::copy_file(kakdef() + "Himoku" + std::to_string(n) + ".dat",
                                   ledgerFolder(1) + "Himoku.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        categories::OpenHimoku(ledgerFolder(1));
        int transfers = 0;
        int others = 0;
        categories::HimokuRec rec;
        // Key 0 with a cleared value lets the greater-or-equal read start at the lowest record;
        // the next reads then walk the whole file.
        categories::gHimokuKeyNo = 0;
        categories::gHimokuKey.clear();
        for (categories::ReadGeHimoku(rec); data::gBtrStat == 0; categories::ReadNxtHimoku(rec)) {
            if (rec.kind == categories::kKindTransfer) {
                ++transfers;
                EXPECT_EQ(rec.protect, categories::kProtectBuiltin);
            } else {
                ++others;
            }
        }
        categories::CloseHimoku();
        // The loop ends on any status but 0, a read error included, so the exact count also
        // catches a walk that stopped early.
        EXPECT_EQ(transfers, 10);
        EXPECT_GT(others, 1);
    }
}

// The packaging box takes six bytes and shows four decimals: a coefficient
// outside what it can show could not be read back or kept by the user. The
// aggregation labels its figures in kilograms, so the templates hold
// kilograms of CO2 per unit (grams would read 1000 times too high).
TEST_F(FirstStart, EveryPackagingTemplateHoldsKilogramsPerUnitThePackagingBoxCanShow) {
    std::filesystem::create_directories(ledgerFolder(1));
    // OpenPack() takes no folder, unlike OpenHimoku(), so the ledger's path has to be set before
    // it is called.
    data::gKakeiboPath = ledgerFolder(1);
    for (const char* name : {"pack1.dat", "pack2.dat"}) {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(kakdef() + name, ledgerFolder(1) + "Pack.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        environment::OpenPack();
        environment::gPackKey.clear();
        // The search value is the kind alone, a 16-bit number at offset 0 of a cleared key. The
        // reads leave each record in the gPack globals, and the loop stops at the first record of
        // another kind.
        data::putI16(environment::gPackKey.data(), 0, environment::kPackKind);
        environment::gPackKey.setStoredKeyNumber(2);
        int kinds = 0;
        for (environment::ReadEqPack();
             data::gBtrStat == 0 && environment::gPackType == environment::kPackKind;
             environment::ReadNxtPack()) {
            ++kinds;
            const float co2 = environment::gPackCO2;
            const std::string shown = rt::Format(co2, "0.0000");
            // 0.0001 is the smallest amount four decimals can show; less could appear as 0.0000.
            EXPECT_GE(co2, 0.0001f) << environment::gPackName;
            // "9.9999" is six characters and "10.0000" is seven, so a coefficient must stay below
            // 10 after rounding.
            EXPECT_LE(shown.size(), 6u) << environment::gPackName << " " << shown;
            EXPECT_GE(environment::gPackNOx, 0.0f) << environment::gPackName;
            EXPECT_LT(environment::gPackNOx, co2) << environment::gPackName;
        }
        environment::ClosePack();
        // Without this, a template with no packaging kinds would pass, as the loop body would
        // never run.
        EXPECT_GT(kinds, 5);
    }
}

}  // namespace
