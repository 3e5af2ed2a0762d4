// The asset table and the bank book printout as a user gets them: the
// program's own registrations on a test ledger with the safe keeper's files,
// the Qt backend (offscreen), Qt mouse and key events; both printouts read
// back from their PDFs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/ledgrix/Subsystems.h"
#include "bankbook/frmSuitouK.h"
#include "bankbook/suitou_frm4.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmPassword.h"
#include "shell/frmSelec.h"
#include "tests/accounts/SafeKeeperFiles.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace {

namespace fs = std::filesystem;
using qtui::testing::app;
using qtui::testing::click;
using qtui::testing::pump;
using qtui::testing::settle;
using qtui::testing::whenModal;

// Drives the asset table and the bank book through the main window and reads both printouts back
// as text. startLedger opens a ledger and gives it two accounts, in memory and in the register's
// file; clickSidebarTab then switches views, and printThroughTheDialog prints and hands back the
// PDF's path. Both parts of the test run in one session: the bank book part relies on the accounts
// startLedger wrote, and on the asset table still being open when the tab is switched.
class SisanScreen : public testsupport::ProgramScreen {
  protected:
    SisanScreen() : ProgramScreen("sisan-screen") {}

    void typeText(forms::Control& c, const std::string& text) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        // Works for lower-case letters only: 'b' lies one after 'a' and so gives Qt::Key_A + 1,
        // which is Qt::Key_B.
        for (char ch : text) qtui::testing::press(w, Qt::Key_A + (ch - 'a'), QString(QChar(ch)));
        settle(10);
    }
    // A click on the sidebar where a tab's icon lies, taken by whatever is on
    // top there, as a user's click would be.
    void clickSidebarTab(std::int16_t tab) {
        QWidget* bar = viewOf(shell::gFrmMain->Picture1);
        QWidget* icon = viewOf(shell::gFrmMain->ImgMainTabIcon(tab));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(icon, nullptr);
        const QPoint at = icon->mapTo(bar, icon->rect().center());
        QWidget* target = bar->childAt(at);
        // childAt gives null where no child of the bar lies under the point.
        ASSERT_NE(target, nullptr);
        // The point is in the bar's coordinates and has to be mapped into those of the widget that
        // takes the click.
        click(target, target->mapFrom(bar, at));
        settle(50);
    }
    // The ledger opened from the ledger choice; its accounts as the test gives.
    void startLedger() {
        ASSERT_NO_FATAL_FAILURE(openFromLedgerChoice());
        // The two accounts differ in their first value: 定期預金 with 1 counts as an asset account,
        // 普通預金 with 0 does not and must stay out of the asset table.
        data::gKouzaTbl = {data::KouzaEntry{1, "定期預金", 1, 300000, 0},
                           data::KouzaEntry{0, "普通預金", 2, 80000, 0}};
        data::gKouzaCnt = 2;
        // The register's file too, where the bank book takes the names from.
        data::OpenKouza();
        for (const data::KouzaEntry& k : data::gKouzaTbl) {
            // Starts from an empty record, so nothing of the account before is written along with
            // the next one.
            data::gKouzaBlk.Rec = data::KouzaRec{};
            data::gKouzaBlk.Rec.kind = k.kind;
            data::gKouzaBlk.Rec.code = k.code;
            rt::StrToBytes(k.name, rt::Field(data::gKouzaBlk.Rec.name.data(), 20), 20);
            data::gKouzaBlk.KeyNo = 1;
            data::gKouzaBlk.DataLen = 147;
            data::WriteKouza();
            ASSERT_EQ(data::gBtrStat, 0);
        }
    }
    // Prints through the print dialog the view opened.
    fs::path printThroughTheDialog(const char* jobStem) {
        shell::frmPRSELECT& dialog = shell::thePRSELECT();
        // An EXPECT, because googletest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(dialog.visible());
        clickControl(dialog.cmdPR(0));
        settle(50);
        // Takes the first file whose name begins with jobStem. The two jobs have different stems,
        // so the second search does not pick up the first PDF.
        for (const auto& e : fs::directory_iterator(tmp_ / "pdf"))
            if (e.path().filename().string().rfind(jobStem, 0) == 0) return e.path();
        // An empty path tells the caller that no such PDF was made.
        return {};
    }
};

TEST_F(SisanScreen, TheSixthTabShowsTheHoldingsAfterThePasswordAndPrintsBothLists) {
    startLedger();
    fs::create_directories(data::gDataPath + "nub");
    shell::gNubPath = "nub\\";
    // Price times number of shares: 1200 x 100 is 120,000 and 3000 x 200 is 600,000, so the total
    // row must read 720,000.
    safekeeper::writeKabu({safekeeper::holding(1, "東京電力", 1200, 100),
                           safekeeper::holding(2, "トヨタ自動車", 3000, 200)});
    // The same password is typed into Text1 below.
    safekeeper::writeMina("ab", '1');

    // The notice, then the password window named roz: the right password.
    bool asked = false;
    // Set before the click on the tab, which is what brings the notice up. The wait for the
    // password window is started only after the notice is answered: a QMessageBox is a QWidget
    // too, and an earlier wait could take the notice for that window.
    whenModal<QMessageBox>([&](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), "rozにパスワードが設定されています。");
        box->buttons().at(0)->click();
        whenModal<QWidget>([&](QWidget*) {
            asked = true;
            shell::frmPassword& p = shell::PasswordPrompt();
            typeText(p.Text1, "ab");
            clickControl(p.btn_ok);
        });
    });
    EXPECT_FALSE(viewOf(shell::gFrmMain->imgSisanHide)->isVisible());
    clickSidebarTab(5);
    // Without this check the test could pass although no password was asked for, as the checks
    // inside the handlers would simply not have run.
    EXPECT_TRUE(asked);
    auto* table = dynamic_cast<bankbook::suitou_frm4*>(forms::runtime().findForm("suitou_frm4"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->visible());
    EXPECT_EQ(shell::gFrmMain->caption(), "家計簿（資産表）");
    EXPECT_EQ(table->mPassLock, 0);
    EXPECT_EQ(rt::Trim(table->vsFlexArray1(0).textMatrix(1, 0)), "東京電力");
    EXPECT_EQ(table->vsFlexArray2(0).textMatrix(0, 1), "720,000");
    EXPECT_EQ(table->vsFlexArray1(1).textMatrix(1, 0), "定期預金");
    EXPECT_EQ(table->vsFlexArray1(1).textMatrix(1, 1), "300,000");
    // 300,000 and not 380,000: the 80,000 of the ordinary account is not added.
    EXPECT_EQ(table->vsFlexArray2(1).textMatrix(0, 1), "300,000");

    // The month buttons; the first month stays put.
    table->cmbTuki.setListIndex(1);
    // From index 1 the first click goes back to 0; the second starts at 0 and must leave it there.
    clickControl(table->ssBtnMonth(0));
    EXPECT_EQ(table->cmbTuki.listIndex(), 0);
    clickControl(table->ssBtnMonth(0));
    EXPECT_EQ(table->cmbTuki.listIndex(), 0);

    clickControl(table->imgToolIcon(0));
    const fs::path sisanPdf = printThroughTheDialog("資産表");
    ASSERT_FALSE(sisanPdf.empty());
    const QString info =
        qtui::testing::runTool("pdfinfo", {QString::fromStdString(sisanPdf.string())});
    // The \b makes this exactly one page; without it a count of 10 would match as well.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    const std::string sisan =
        qtui::testing::runTool("pdftotext",
                               {"-layout", QString::fromStdString(sisanPdf.string()), "-"})
            .toStdString();
    const auto at = [&sisan](const char* word) { return sisan.find(word); };
    for (const char* word :
         {"産", "Page : 1", "わが家の家計簿", "家計簿資産口座", "定期預金", "300,000",
          "ぬべら情報roz", "東京電力", "120,000", "トヨタ自動車", "600,000"})
        EXPECT_NE(at(word), std::string::npos) << word << "\n" << sisan;
    // find gives offsets into the text, so the smaller one is printed first. The loop above has
    // already reported missing words, whose npos would count as the largest offset.
    EXPECT_LT(at("家計簿資産口座"), at("ぬべら情報roz"));
    EXPECT_LT(at("東京電力"), at("トヨタ自動車"));
    EXPECT_EQ(at("普通預金"), std::string::npos) << "not an asset account";
    if (shell::thePRSELECT().loaded()) clickControl(shell::thePRSELECT().cmdPR(2));

    // The bank book's month printed from the second tab.
    const data::KikanRec& month = data::gKikanTbl[0];
    data::SuitouLine l;
    // Four days after the period's first day, so the line falls in the month that is printed.
    l.date = month.first + 4;
    l.seqNo = 1;
    l.kind = 2;
    l.code1 = 2;  // 口座引出し
    // Taken from account 2, 普通預金, which startLedger gave 80,000: the printout must show 12,000 and
    // the 68,000 that is left.
    l.amount = 12000;
    l.kouzaFlg = 1;
    l.kouzaCode = 2;
    l.bikou = "生活費";
    data::gSuitouBlk.KeyNo = 5;
    data::WriteSuitou(l);
    ASSERT_EQ(data::gBtrStat, 0);
    clickSidebarTab(1);
    auto* book = dynamic_cast<bankbook::frmSuitouK*>(forms::runtime().findForm("frmSuitouK"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(forms::runtime().findForm("suitou_frm4"), nullptr) << "the tab switch closed it";
    // Index 0 is the month of gKikanTbl[0], the one the line was written into.
    book->cboDate(0).setListIndex(0);
    book->OpenKouzaPrint();
    settle(50);
    const fs::path bookPdf = printThroughTheDialog("口座・通帳");
    ASSERT_FALSE(bookPdf.empty());
    const std::string printed =
        qtui::testing::runTool("pdftotext",
                               {"-layout", QString::fromStdString(bookPdf.string()), "-"})
            .toStdString();
    // The heading is built from the ledger's own first month, without leading zeros: a period
    // starting in April 2024 would read 口座・通帳（2024年4月分）.
    for (const std::string& word :
         {std::string("口座・通帳（") + std::to_string(rt::Year(month.first)) + "年" +
              std::to_string(rt::Month(month.first)) + "月分）",
          std::string("全口座"), std::string("Page : 1"), std::string("12,000"),
          std::string("68,000"), std::string("生活費"), std::string("普通預金")})
        EXPECT_NE(printed.find(word), std::string::npos) << word << "\n" << printed;
    if (shell::thePRSELECT().loaded()) clickControl(shell::thePRSELECT().cmdPR(2));
}

}  // namespace
