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
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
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
#include "shell/frmSelec.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace {

namespace fs = std::filesystem;
using qtui::testing::app;
using qtui::testing::click;
using qtui::testing::press;
using qtui::testing::pump;

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class DiaryScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        tmp_ = fs::path(base != nullptr ? base : "/tmp") / "diary-screen";
        fs::remove_all(tmp_);
        fs::create_directories(tmp_ / "root/NubData5/kakeibo/kakeibo1");
        fs::create_directories(tmp_ / "pdf");
        ::setenv("LEDGRIX_ROOT", (tmp_ / "root").c_str(), 1);
        ::setenv("LEDGRIX_PRINT_DIR", (tmp_ / "pdf").c_str(), 1);
        sys::setProgramFolder(LEDGRIX_PROGRAM_DIR);
        sys::setBus(&bus_);
        backend_ = std::make_unique<qtui::QtBackend>();
        data::gDataPath = (tmp_ / "root/NubData5/").string();
        data::gKakeiPath = "kakeibo/";
        data::KankyouRec rec;
        rec.current = 1;
        rec.kakeiNo = 1;
        rec.name = "わが家の家計簿";
        data::OpenKankyou();
        data::PackKankyou(rec, data::gKankyouBlk.Rec);
        data::WriteKankyou();
        data::CloseKankyou();
        std::ofstream(tmp_ / "root/NubData5/kakeibo/kakei.ini", std::ios::binary)
            << rt::toCp932("[起動時]\r\n家計簿選択画面=1\r\n");
    }
    void TearDown() override {
        kakeibo_.reset();
        if (shell::gFrmMain != nullptr && shell::gFrmMain->loaded()) shell::gFrmMain->unload();
        pump(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(backend_->faults(), 0);
        shell::CloseAllFiles();
        shell::ResetNotify();
        shell::ResetShellHooks();
        backend_.reset();
        sys::setBus(nullptr);
        sys::setProgramFolder("");
        ::unsetenv("LEDGRIX_PRINT_DIR");
        ::unsetenv("LEDGRIX_ROOT");
    }

    QWidget* viewOf(forms::Control& c) {
        qtui::FormWindow* w = backend_->windowOf(c.form());
        return w != nullptr ? w->viewOf(c) : nullptr;
    }
    void clickControl(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        click(w, w->rect().center());
        pump(50);
    }

    fs::path tmp_;
    sys::RecordingBus bus_;
    std::unique_ptr<qtui::QtBackend> backend_;
    std::unique_ptr<shell::clsKakeibo> kakeibo_;
};

TEST_F(DiaryScreen, TheFifthTabKeepsTheDayAndPrintsTheMonth) {
    ledgrix::RegisterSubsystems();
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    kakeibo_->MainShow();
    ASSERT_NE(shell::gFrmSelec, nullptr);
    pump(50);
    shell::gFrmSelec->lstKName.setListIndex(0);
    clickControl(shell::gFrmSelec->btn(0));
    ASSERT_NE(shell::gFrmMain, nullptr);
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
    pump(20);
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

    // The month of the shared period start, through the print dialog.
    data::SetFrYear(static_cast<int16_t>(rt::Year(shown)));
    data::SetFrMonth(static_cast<int16_t>(rt::Month(shown)));
    clickControl(diary->imgToolIcon(1));
    shell::frmPRSELECT& dialog = shell::thePRSELECT();
    ASSERT_TRUE(dialog.visible());
    clickControl(dialog.cmdPR(0));
    pump(50);
    fs::path pdf;
    for (const auto& e : fs::directory_iterator(tmp_ / "pdf"))
        if (e.path().filename().string().rfind("ごみの記録", 0) == 0) pdf = e.path();
    ASSERT_FALSE(pdf.empty());
    const QString info = run("pdfinfo", {QString::fromStdString(pdf.string())});
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    const std::string text =
        run("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"}).toStdString();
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
