// The garbage diary as a user gets it: the program's own registrations on a
// test ledger, the Qt backend (offscreen), Qt mouse and key events; the day is
// kept across a move, and the month prints as an A4 PDF read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/ledgrix/Subsystems.h"
#include "cashbook/frmSuitouG.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "entry/frmSuitouSet.h"
#include "environment/Pack_frm.h"
#include "environment/Recycle_frm.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"
#include "environment/frmKankyoSet.h"
#include "environment/frmPullDateChk.h"
#include "environment/frmPullDateChkSet.h"
#include "environment/frmPullDateSet.h"
#include "environment/frmSette.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmSelec.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace {

namespace fs = std::filesystem;
using qtui::testing::app;
using qtui::testing::click;
using qtui::testing::press;
using qtui::testing::pump;
using qtui::testing::settle;
using qtui::testing::whenShown;

class DiaryScreen : public testsupport::ProgramScreen {
  protected:
    DiaryScreen() : ProgramScreen("diary-screen") {}
};

TEST_F(DiaryScreen, TheFifthTabKeepsTheDayAndPrintsTheMonth) {
    ASSERT_NO_FATAL_FAILURE(openFromLedgerChoice());
    // A packaging kind, as its window would have stored it.
    environment::OpenPack();
    environment::gPackType = environment::kPackKind;
    environment::gPackCode = 1;
    environment::gPackName = "ペットボトル";
    environment::gPackTani = "本";
    environment::WritePack();
    ASSERT_EQ(data::gBtrStat, 0);

    clickControl(shell::gFrmMain->ImgMainTabIcon(4));
    auto* diary = dynamic_cast<environment::frmKankyo*>(forms::runtime().findForm("frmKankyo"));
    ASSERT_NE(diary, nullptr);
    EXPECT_TRUE(diary->visible());
    EXPECT_EQ(shell::gFrmMain->caption(), "家計簿（環境家計簿）");
    EXPECT_EQ(diary->ShownDate(), data::gDate);
    ASSERT_EQ(diary->PackCount(), 1);
    EXPECT_EQ(diary->vsGrid(0).textMatrix(1, 0), "ペットボトル");

    // Three large pieces typed, then the next day and back.
    clickControl(diary->txtDustNum(2));
    press(viewOf(diary->txtDustNum(2)), Qt::Key_3, "3");
    press(viewOf(diary->txtDustNum(2)), Qt::Key_A, "a");  // refused: digits only
    settle(20);
    EXPECT_EQ(diary->txtDustNum(2).text(), "3");
    const int32_t shown = diary->ShownDate();
    if (shown < data::gEndDate) {
        clickControl(diary->ssBtnDay(1));
        EXPECT_EQ(diary->txtDustNum(2).text(), "");
        clickControl(diary->ssBtnDay(0));
    } else {
        clickControl(diary->ssBtnDay(0));
        clickControl(diary->ssBtnDay(1));
    }
    EXPECT_EQ(diary->ShownDate(), shown);
    EXPECT_EQ(diary->txtDustNum(2).text(), "3");

    // The month on screen, named by the print dialog, whatever month another
    // view showed last.
    data::SetFrYear(static_cast<int16_t>(rt::Year(shown) - 1));
    data::SetFrMonth(static_cast<int16_t>(rt::Month(shown)));
    clickControl(diary->imgToolIcon(1));
    shell::frmPRSELECT& dialog = shell::thePRSELECT();
    ASSERT_TRUE(dialog.visible());
    EXPECT_EQ(dialog.lblTitle.caption(), std::to_string(rt::Year(shown)) + "年" +
                                             std::to_string(rt::Month(shown)) +
                                             "月のごみの記入を Ａ４縦向きに印刷します");
    EXPECT_EQ(dialog.lblPdf.caption(), "PDFの保存先: " + (tmp_ / "pdf").string());
    EXPECT_TRUE(viewOf(dialog.lblPdf)->isVisible());
    qtui::testing::Boxes boxes;  // a month without data would answer with a box
    clickControl(dialog.cmdPR(0));
    settle(50);
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("\n").toStdString();
    fs::path pdf;
    for (const auto& e : fs::directory_iterator(tmp_ / "pdf"))
        if (e.path().filename() == "ごみの記録-1.pdf") pdf = e.path();
    ASSERT_FALSE(pdf.empty());
    const QString info = qtui::testing::runTool("pdfinfo", {QString::fromStdString(pdf.string())});
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    const std::string text =
        qtui::testing::runTool("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"})
            .toStdString();
    for (const std::string& word :
         {"ごみの記録（" + std::to_string(rt::Year(shown)) + "年" +
              std::to_string(rt::Month(shown)) + "月）",
          std::string("わが家の家計簿"), std::string("3個"), rt::FormatDate(shown, "mm/dd")})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    if (dialog.loaded()) clickControl(dialog.cmdPR(2));

    // Another tab closes the diary, which keeps the day.
    clickControl(shell::gFrmMain->ImgMainTabIcon(0));
    EXPECT_EQ(forms::runtime().findForm("frmKankyo"), nullptr);
}

}  // namespace

namespace {

// The settings reached from the diary's settings icon, the use-by list from
// the cash book's tool and its settings, the ledger choice from the settings
// hub, and the list written at the end.
TEST_F(DiaryScreen, TheSettingsAndTheUseByWindowsThroughTheProgramsMenus) {
    ASSERT_NO_FATAL_FAILURE(openFromLedgerChoice());
    clickControl(shell::gFrmMain->ImgMainTabIcon(4));
    auto* diary = dynamic_cast<environment::frmKankyo*>(forms::runtime().findForm("frmKankyo"));
    ASSERT_NE(diary, nullptr);
    clickControl(diary->imgToolIcon(2));
    environment::frmKankyoSet& menu = environment::theKankyoSet();
    ASSERT_TRUE(menu.visible());
    EXPECT_FALSE(diary->enabled()) << "the menu keeps the input to itself";

    // A recycle kind.
    clickControl(menu.Cmd(1));
    environment::Recycle_frm& recycle = environment::theRecycleFrm();
    ASSERT_TRUE(recycle.visible());
    EXPECT_FALSE(menu.enabled());
    clickControl(recycle.Text1);
    recycle.Text1.setText("びん");
    clickControl(recycle.insert);
    EXPECT_EQ(recycle.List1.listCount(), 1);
    clickControl(recycle.btn2);
    EXPECT_FALSE(recycle.loaded());
    EXPECT_TRUE(menu.enabled());

    // The weight of a large piece, typed into its cell.
    clickControl(menu.Cmd(2));
    environment::frmSette& sette = environment::theSette();
    ASSERT_TRUE(sette.visible());
    forms::FlexGrid& weights = sette.vsGrid(0);
    const forms::CellBox cell = weights.cellRect(1, 1);
    // The cell is the current one: a double click starts its editor.
    const QPoint at{(cell.left + cell.width / 2) / forms::kTwipsPerPixel,
                    (cell.top + cell.height / 2) / forms::kTwipsPerPixel};
    click(viewOf(weights), at);
    qtui::testing::mouse(viewOf(weights), QEvent::MouseButtonDblClick, at);
    qtui::testing::mouse(viewOf(weights), QEvent::MouseButtonRelease, at);
    settle(30);
    ASSERT_TRUE(weights.isEditing());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    for (const char* k : {"1", ".", "5"}) press(editor, Qt::Key_unknown, k);
    press(editor, Qt::Key_Return);
    settle(30);
    EXPECT_FLOAT_EQ(sette.DustItems()[1].Weight, 1.5f);
    clickControl(sette.cmdOK);
    EXPECT_FALSE(sette.loaded());
    EXPECT_TRUE(menu.enabled());

    // A packaging kind, which the diary takes at once.
    whenShown("Pack_frm", [&](forms::Form&) {
        environment::Pack_frm& pack = environment::thePackFrm();
        pack.Text1.setText("トレー");
        clickControl(pack.Btn(2));
        clickControl(pack.Btn(3));
    });
    clickControl(menu.Cmd(0));
    EXPECT_FALSE(environment::thePackFrm().loaded());
    EXPECT_EQ(diary->PackCount(), 1);
    EXPECT_EQ(diary->vsGrid(0).textMatrix(1, 0), "トレー");
    clickControl(menu.Cmd(99));
    EXPECT_FALSE(menu.loaded());
    EXPECT_TRUE(diary->enabled());

    // A purchase to eat today, bought today.
    {
        std::vector<data::SuitouLine> lines(2);
        lines[1].date = data::gDate;
        lines[1].seqNo = 1;
        lines[1].kind = 1;
        lines[1].code1 = 1;
        lines[1].amount = 300;
        lines[1].cashFlg = 1;
        data::OpenSuitou();
        data::gSuitouBlk.KeyNo = 5;
        data::WriteSuitou(lines[1]);
        ASSERT_EQ(data::gBtrStat, 0);
        std::vector<data::SuitouSubLine> subs(2);
        subs[1].useByDate = rt::Today();
        environment::OpenSuiSub();
        data::WriteEntrySuiSub(lines, subs, 1);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // The use-by list from the cash book, and its settings.
    clickControl(shell::gFrmMain->ImgMainTabIcon(0));
    auto* book = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
    ASSERT_NE(book, nullptr);
    bool listed = false;
    whenShown("frmPullDateChk", [&](forms::Form&) {
        environment::frmPullDateChk& check = environment::thePullDateChk();
        listed = true;
        EXPECT_EQ(check.grdPullDate.rows(), 2);
        EXPECT_EQ(check.grdPullDate.textMatrix(1, 0), rt::FormatDate(rt::Today(), "yyyy/m/d"));
        whenShown("frmPullDateChkSet", [&](forms::Form&) {
            environment::frmPullDateChkSet& set = environment::thePullDateChkSet();
            EXPECT_TRUE(set.optKikan(0).value());
            clickControl(set.optKikan(1));
            clickControl(set.cmdEdit(0));
            clickControl(set.cmdEdit(1));
        });
        clickControl(check.cmdSettei);
        EXPECT_EQ(check.grdPullDate.rows(), 2);
        clickControl(check.cmdClose);
    });
    clickControl(book->imgToolIcon(3));
    EXPECT_TRUE(listed);
    EXPECT_EQ(shell::ReadIniInt("賞味期限", "検索タイプ", 0, shell::gSuitouIni), 2);

    // The ledger for the cooking program, from the settings hub.
    clickControl(book->imgToolIcon(2));
    auto* hub = forms::runtime().findForm("frmSuitouSet");
    ASSERT_NE(hub, nullptr);
    bool chosen = false;
    whenShown("frmPullDateSet", [&](forms::Form&) {
        environment::frmPullDateSet& set = environment::thePullDateSet();
        chosen = true;
        EXPECT_EQ(rt::Trim(set.cboKSel.text()), "わが家の家計簿");
        clickControl(set.cmdClose);
    });
    clickControl(dynamic_cast<entry::frmSuitouSet&>(*hub).Btn(14));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(shell::GetIniPullKakei(), "1");
    if (hub->loaded()) hub->unload();

    // The end of the program writes the list and hands it on.
    const std::string ledgerList = data::gKakeiboPath + "PullDate.txt";
    const std::string rootList = data::gDataPath + "PullDate.txt";
    shell::gFrmMain->unload();
    settle(50);
    EXPECT_TRUE(fs::exists(ledgerList));
    ASSERT_TRUE(fs::exists(rootList));
    std::ifstream in(rootList, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(rt::toCp932("家計簿名=わが家の家計簿")), std::string::npos) << text;
    EXPECT_NE(text.find("[" + std::to_string(rt::Today()) + "]"), std::string::npos) << text;
}

}  // namespace
