// The year-end, the switch to another year and the clearing of a year as a
// household meets them: the program started on a test ledger with its own
// registrations, the settings hub opened from the cash book, and every window
// used with Qt mouse and key events alone (offscreen). Pictures of the three
// windows stay in the test folder for a look.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/ledgrix/Subsystems.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/frmSuitouG.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "entry/frmSuitouSet.h"
#include "lifecycle/frmDatInit.h"
#include "lifecycle/frmNendSime.h"
#include "lifecycle/frmNendoChange.h"
#include "platform/base/Cp932.h"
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
#include "shell/frmSelec.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace {

namespace fs = std::filesystem;
using qtui::testing::app;
using qtui::testing::pump;

class YearScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        tmp_ = fs::path(base != nullptr ? base : "/tmp") / "year-screens";
        fs::remove_all(tmp_);
        fs::create_directories(ledger());
        ::setenv("LEDGRIX_ROOT", (tmp_ / "root").c_str(), 1);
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
        data::gFileState.reset();
        writeText(tmp_ / "root/NubData5/kakeibo/kakei.ini", "[起動時]\r\n家計簿選択画面=1\r\n");
        writeText(ledger() / "nendo.ini", "[年度]\r\n年度=2002\r\n");
        writeText(ledger() / "suitou.ini", "[出納帳]\r\n表示=0\r\n入力モード=0\r\n");
        // Message boxes are answered with their first button (OK, Yes) and kept.
        QObject::connect(&boxTimer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            boxes_.push_back(box->text().toStdString());
            box->buttons().value(0)->click();
        });
        boxTimer_.start(20);
    }
    void TearDown() override {
        boxTimer_.stop();
        kakeibo_.reset();
        if (shell::gFrmMain != nullptr && shell::gFrmMain->loaded()) shell::gFrmMain->unload();
        pump(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(backend_->faults(), 0);
        shell::CloseAllFiles();
        shell::ResetNotify();
        shell::ResetShellHooks();
        cashbook::ResetSuitouHooks();
        backend_.reset();
        sys::setBus(nullptr);
        sys::setProgramFolder("");
        ::unsetenv("LEDGRIX_ROOT");
    }

    fs::path ledger() const { return tmp_ / "root/NubData5/kakeibo/kakeibo1"; }
    static void writeText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << rt::toCp932(text);
    }
    void start() {
        ledgrix::RegisterSubsystems();
        kakeibo_ = std::make_unique<shell::clsKakeibo>();
        kakeibo_->MainShow();
        ASSERT_NE(shell::gFrmSelec, nullptr);
        pump(50);
        shell::gFrmSelec->lstKName.setListIndex(0);
        clickControl(shell::gFrmSelec->btn(0));
        book_ = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
        ASSERT_NE(book_, nullptr);
        pump(100);
    }
    QWidget* viewOf(forms::Control& c) {
        qtui::FormWindow* w = backend_->windowOf(c.form());
        return w != nullptr ? w->viewOf(c) : nullptr;
    }
    void clickControl(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        QWindow* win = w->window()->windowHandle();
        ASSERT_NE(win, nullptr);
        const QPoint p = win->mapFromGlobal(w->mapToGlobal(w->rect().center()));
        QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, p);
        pump(20);
        QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, p);
        pump(40);
    }
    void keyOn(forms::Control& c, Qt::Key k) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr);
        w->setFocus();
        QTest::keyClick(w, k);
        pump(30);
    }
    void grab(forms::Form& form, const char* file) {
        pump(30);
        qtui::FormWindow* window = backend_->windowOf(form);
        ASSERT_NE(window, nullptr);
        const QImage image = window->window()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        image.save(QString::fromStdString((tmp_ / file).string()));
    }
    // Opens the hub from the cash book's tool bar and presses one of its buttons;
    // use runs while the window it opens is up.
    void fromHub(std::int16_t button, std::function<void()> use) {
        clickControl(book_->imgToolIcon(2));
        entry::frmSuitouSet& hub = entry::theSuitouSet();
        ASSERT_TRUE(hub.visible());
        bool ran = false;
        qtui::testing::whenModal<QWidget>([&](QWidget*) {
            ran = true;
            use();
        });
        clickControl(hub.Btn(button));
        pump(100);
        EXPECT_TRUE(ran);
    }
    bool has(const char* name) const { return sys::fileExists((ledger() / name).string()); }

    fs::path tmp_;
    sys::RecordingBus bus_;
    std::unique_ptr<qtui::QtBackend> backend_;
    std::unique_ptr<shell::clsKakeibo> kakeibo_;
    cashbook::frmSuitouG* book_ = nullptr;
    QTimer boxTimer_;
    std::vector<std::string> boxes_;
};

TEST_F(YearScreens, ALedgerIsCarriedOverReopenedAndCleared) {
    start();
    ASSERT_EQ(data::gNendo, 2002);

    fromHub(12, [&] {
        lifecycle::frmNendSime& w = lifecycle::theNendSime();
        grab(w, "nendsime.png");
        clickControl(w.txtData(3));
        QTest::keyClick(viewOf(w.txtData(3)), Qt::Key_End);
        QTest::keyClicks(viewOf(w.txtData(3)), "5");
        pump(30);
        clickControl(w.Btn(0));
    });
    EXPECT_EQ(data::gNendo, 2003);
    EXPECT_TRUE(has("start03.dat"));
    EXPECT_FALSE(entry::theSuitouSet().loaded()) << "the hub closes after a carry-over";
    ASSERT_FALSE(boxes_.empty());
    EXPECT_NE(boxes_.back().find("現在のデータは2003年度のデータです。"), std::string::npos);

    fromHub(13, [&] {
        lifecycle::frmNendoChange& w = lifecycle::theNendoChange();
        grab(w, "nendochange.png");
        EXPECT_EQ(w.cmbNen.text(), "2003");
        keyOn(w.cmbNen, Qt::Key_Up);
        EXPECT_EQ(w.cmbNen.text(), "2002");
        clickControl(w.Btn(0));
    });
    EXPECT_EQ(data::gNendo, 2002);
    EXPECT_EQ(data::gStartYear, 2002);

    fromHub(11, [&] {
        lifecycle::frmDatInit& w = lifecycle::theDatInit();
        grab(w, "datinit.png");
        const int at = w.cmbNen.findItem("2003");
        ASSERT_GE(at, 0);
        keyOn(w.cmbNen, at > w.cmbNen.listIndex() ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(w.cmbNen.text(), "2003");
        clickControl(w.CmdInst);
        clickControl(w.cmdClose);
    });
    EXPECT_FALSE(has("suitou03.dat"));
    EXPECT_TRUE(has("start03.dat")) << "the year's start stays";
    EXPECT_NE(data::gFileState[data::kFileSuitou], data::kStateClosed)
        << "the ledger's files are back as opening it leaves them";
    EXPECT_NE(boxes_.back().find("データの初期化が終了しました。"), std::string::npos);
    EXPECT_TRUE(entry::theSuitouSet().loaded()) << "clearing leaves the hub open";
    clickControl(entry::theSuitouSet().Btn(99));
}

}  // namespace
