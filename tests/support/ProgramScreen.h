// The real program started on one seeded ledger, for tests that drive its Qt
// windows with real events: a data root and a PDF folder of the test's own,
// the ledger registered as current, the ledger choice shown at start.
#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "accounts/basKouza.h"
#include "apps/ledgrix/Subsystems.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/frmSuitouG.h"
#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Cp932.h"
#include "platform/forms/ModalBox.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basString.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "shell/frmSelec.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/platform/qt/WindowInput.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Ledgers.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/forms/TestDriver.h"
#include "tests/support/sys/RecordingBus.h"

namespace testsupport {

// The Qt backend of the program, but where the program ends its process (after
// a fatal error) the test goes on: the code is kept and the program's code is
// left as the end of the process leaves it (forms::ProgramEnded), up to the
// test's own call that let events run.
class ProgramBackend : public qtui::QtBackend {
  public:
    void endProcess(int code) override {
        endCode = code;
        throw forms::ProgramEnded{code};
    }
    int endCode = -1;
};

class ProgramScreen : public ::testing::Test {
  protected:
    explicit ProgramScreen(std::string folder) : folder_(std::move(folder)) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        qtui::testing::app();
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        tmp_ = fs::path(base != nullptr ? base : "/tmp") / folder_;
        fs::remove_all(tmp_);
        fs::create_directories(tmp_ / "root");
        fs::create_directories(tmp_ / "pdf");
        ::setenv("LEDGRIX_ROOT", (tmp_ / "root").c_str(), 1);
        ::setenv("LEDGRIX_PRINT_DIR", (tmp_ / "pdf").c_str(), 1);
        sys::setProgramFolder(LEDGRIX_PROGRAM_DIR);
        sys::setBus(&bus_);
        // The program's today is a day of the test's, not the machine's: the
        // month a book opens on, the lines a test stores in it and the
        // periods they fall in are the same on every day a test runs.
        rt::setClock(&today_);
        // The program starts with no modal window up; one an earlier test
        // left open (the entry card) kept the flag, and the main window
        // then refused every change of tab.
        forms::SetModalFlag(0);
        backend_ = std::make_unique<ProgramBackend>();
        if (firstStart_) return;
        fs::create_directories(ledger());
        data::gDataPath = (tmp_ / "root/NubData5/").string();
        data::gKakeiPath = "kakeibo/";
        addLedger(1, ledgerName_, true, password_);
        writeText(tmp_ / "root/NubData5/kakeibo/kakei.ini", "[起動時]\r\n家計簿選択画面=1\r\n");
    }
    void TearDown() override {
        boxTimer_.stop();
        // A box the close raises is none the test expected: it is closed, so
        // that the test fails on it instead of hanging.
        QStringList atClose;
        QTimer closeWatch;
        QObject::connect(&closeWatch, &QTimer::timeout, [&atClose] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            atClose << box->text();
            QAbstractButton* b = box->escapeButton();
            if (b == nullptr) b = box->buttons().value(0);
            if (b != nullptr) b->click();
        });
        closeWatch.start(20);
        // A program that has ended runs nothing more, its close neither, and
        // the test's process ends with it.
        if (backend_->endCode >= 0) {
            if (!inItsOwnProcess())
                ADD_FAILURE() << "the program ended its process: the test must run in its own "
                                 "(runsInItsOwnProcess)";
            endWithTheProgram();
        }
        kakeibo_.reset();
        if (shell::gFrmMain != nullptr && shell::gFrmMain->loaded()) shell::gFrmMain->unload();
        qtui::testing::settle(50);
        closeWatch.stop();
        for (const QString& text : atClose)
            ADD_FAILURE() << "a box at the close: " << text.toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(backend_->faults(), 0);
        shell::CloseAllFiles();
        shell::ReleaseStartInstance();
        shell::ResetNotify();
        shell::ResetShellHooks();
        cashbook::ResetSuitouHooks();
        backend_.reset();
        sys::setBus(nullptr);
        rt::setClock(nullptr);
        sys::setProgramFolder("");
        ::unsetenv("LEDGRIX_PRINT_DIR");
        ::unsetenv("LEDGRIX_ROOT");
    }

    // The folder of ledger n.
    std::filesystem::path ledger(int n = 1) const {
        return tmp_ / "root/NubData5/kakeibo" / ("kakeibo" + std::to_string(n));
    }
    // The test's own folder, with its closing separator.
    std::string scratch() const { return tmp_.string() + "/"; }
    // A text file as the program writes them, in its own code page.
    static void writeText(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << rt::toCp932(text);
    }

    // Ledger n in the program's list of ledgers.
    static void addLedger(int n, const std::string& name, bool current,
                          const std::string& pass = "") {
        RegisterLedger(n, name, current, pass);
    }

    // Pictures kept for a look after the run, in a folder of that name.
    void keepShotsIn(const std::string& name) {
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        shots_ = std::string(base != nullptr ? base : "/tmp") + "/" + name + "/";
        std::filesystem::create_directories(shots_);
    }

    // Writes into the first ledger's files before the program opens it.
    void inLedger(const std::function<void()>& write) {
        data::gKakeiboPath = ledger().string() + "/";
        write();
        data::gFileState.reset();
        data::gKakeiboPath.clear();
    }
    struct Category {
        int16_t kind, level, c1, c2, c3, order;
        const char* name;
        const char* yomi;
    };
    // Categories of the open category file.
    static void putCategories(std::initializer_list<Category> list) {
        for (const Category& c : list) {
            categories::HimokuRec r = categories::HimokuKeyRec(c.kind, c.level, c.c1, c.c2, c.c3);
            shell::StrToBytes(c.name, rt::Field(r.name), 20);
            shell::StrToBytes("", rt::Field(r.unit), 10);
            shell::StrToBytes(c.yomi, rt::Field(r.yomi), 20);
            r.order = c.order;
            categories::SetHimokuKey(4, r);
            categories::WriteHimoku(r);
            ASSERT_EQ(data::gBtrStat, 0) << c.name;
        }
    }
    void seedCategories(std::initializer_list<Category> list) {
        inLedger([&] {
            categories::OpenHimoku(data::gKakeiboPath);
            putCategories(list);
            categories::CloseHimoku();
        });
    }
    // The expense category 食費, the one most tests type.
    void seedFood(int16_t order = 1) {
        seedCategories({{1, 0, 1, 0, 0, order, "食費", "しょくひ"}});
    }
    void seedAccounts(std::initializer_list<accounts::KouzaRec> list) {
        inLedger([&] {
            data::OpenKouza();
            for (const accounts::KouzaRec& a : list) {
                accounts::WriteKouzaRec(a);
                ASSERT_EQ(data::gBtrStat, 0);
            }
            data::CloseKouza();
        });
    }

    // The program as a user starts it: the ledger choice, the test ledger, OK.
    void openFromLedgerChoice() {
        ledgrix::RegisterSubsystems();
        kakeibo_ = std::make_unique<shell::clsKakeibo>();
        kakeibo_->MainShow();
        ASSERT_NE(shell::gFrmSelec, nullptr);
        qtui::testing::settle(50);
        shell::gFrmSelec->lstKName.setListIndex(0);
        clickControl(shell::gFrmSelec->btn(0));
        ASSERT_NE(shell::gFrmMain, nullptr);
    }
    // The program started through the ledger choice, on the cash book it
    // opens with, kept in book_.
    void startOnCashBook() {
        openFromLedgerChoice();
        book_ = findForm<cashbook::frmSuitouG>("frmSuitouG");
        ASSERT_NE(book_, nullptr);
        qtui::testing::settle(100);
    }
    template <class F>
    static F* findForm(const char* name) {
        return dynamic_cast<F*>(forms::runtime().findForm(name));
    }

    QWidget* viewOf(forms::Control& c) {
        qtui::FormWindow* w = backend_->windowOf(c.form());
        return w != nullptr ? w->viewOf(c) : nullptr;
    }
    // A click at the point of the control's view, its middle when none is given.
    void clickControl(forms::Control& c, QPoint at = {}) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        qtui::testing::click(w, at.isNull() ? w->rect().center() : at);
        qtui::testing::settle(50);
    }

    // A click through the control's desktop window, as the window system
    // sends it, so that open lists and modal windows have their say.
    void clickInWindow(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        ASSERT_NE(w->window()->windowHandle(), nullptr) << c.name();
        qtui::testing::clickInWindow(w, w->rect().center());
        qtui::testing::settle(10);
    }

    // The window with the keys. When a box or a window closes, the desktop
    // gives the keys back to the window below it; the offscreen screen does
    // not, so the main window is activated here as the desktop would.
    QWindow* keyWindow() {
        if (QWindow* w = QGuiApplication::focusWindow(); w != nullptr && w->isVisible()) return w;
        if (QWidget* active = QApplication::activeWindow()) return active->windowHandle();
        if (shell::gFrmMain == nullptr) return nullptr;
        QWidget* main = backend_->windowOf(*shell::gFrmMain)->window();
        main->activateWindow();
        qtui::testing::settle(20);
        return main->windowHandle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWindow* w = keyWindow();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k, mods);
        qtui::testing::settle(30);
    }
    // Text as the keyboard or the input method's commit brings it.
    void type(const QString& text) {
        for (const QChar ch : text) {
            QWindow* w = keyWindow();
            ASSERT_NE(w, nullptr);
            qtui::testing::typeCharInWindow(w, ch);
        }
        qtui::testing::settle(30);
    }

    // Every message box answered with its first button (OK, Yes), its text
    // kept in boxTexts_, so that none leaves a test hanging.
    void answerEveryBox() {
        QObject::connect(&boxTimer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            boxTexts_ << box->text();
            box->buttons().value(0)->click();
        });
        boxTimer_.start(20);
    }

    // Runs the action once the form's window is up (a modal one has started
    // its loop by then), however long the machine takes to get there.
    void whenShown(forms::Form& form, std::function<void()> action) {
        qtui::testing::whenReady(
            [this, &form] {
                qtui::FormWindow* window = backend_->windowOf(form);
                return form.visible() && window != nullptr && window->window()->isVisible();
            },
            std::move(action));
    }

    // Runs the action once the form of that name is shown.
    static void whenShown(const char* name, std::function<void(forms::Form&)> action) {
        qtui::testing::whenShown(name, std::move(action));
    }

    // The form's whole window as drawn, kept in the file for a look after the run.
    QImage grab(forms::Form& form, const std::string& file) {
        qtui::testing::settle(50);
        qtui::FormWindow* window = backend_->windowOf(form);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return {};
        const QImage image = window->window()->grab().toImage();
        image.save(QString::fromStdString(file));
        return image;
    }

    // The picture of the form's window, kept under that name in the folder
    // keepShotsIn made.
    QImage shot(forms::Form& form, const std::string& name) { return grab(form, shots_ + name); }

    // The PDF files the program has printed into the test's PDF folder.
    std::vector<std::filesystem::path> printedPdfs() const {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(tmp_ / "pdf"))
            if (e.path().extension() == ".pdf") found.push_back(e.path());
        return found;
    }
    // The text of a printed PDF as laid out on its pages, once its pages are
    // counted and found A4.
    static std::string pdfText(const std::filesystem::path& file, int pages) {
        const QString pdf = QString::fromStdString(file.string());
        const QString info = qtui::testing::runTool("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\b").arg(pages))))
            << info.toStdString();
        EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
        return qtui::testing::runTool("pdftotext", {"-layout", pdf, "-"}).toStdString();
    }

    std::string folder_;
    // Set before SetUp for a data root with no ledger, as on the first start.
    bool firstStart_ = false;
    // Set before SetUp to name or protect the ledger.
    std::string ledgerName_ = "わが家の家計簿";
    std::string password_;
    std::filesystem::path tmp_;
    std::string shots_;
    sys::RecordingBus bus_;
    // The middle of a month, a weekday that is no holiday.
    FixedClock today_ = [] {
        FixedClock c;
        c.day = rt::DateSerial(2026, 12, 15);
        return c;
    }();
    std::unique_ptr<ProgramBackend> backend_;
    std::unique_ptr<shell::clsKakeibo> kakeibo_;
    cashbook::frmSuitouG* book_ = nullptr;
    QTimer boxTimer_;
    QStringList boxTexts_;
};

}  // namespace testsupport
