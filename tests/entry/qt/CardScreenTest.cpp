// The entry card as a user meets it: the program started on a test ledger
// with its own registrations, a line typed into the cash book, then the card
// opened on that line by a double-click in card input mode and used with Qt
// mouse and key events alone (offscreen). A picture of the card stays in the
// test folder for a look.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/ledgrix/Subsystems.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/frmSuitouG.h"
#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "entry/frmSetHozon.h"
#include "entry/frmSuitouDialog.h"
#include "entry/frmSuitouSet.h"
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
#include "shell/basString.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "shell/frmSelec.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace {

namespace fs = std::filesystem;
using cashbook::ColOf;
using cashbook::Item;
using qtui::testing::app;
using qtui::testing::pump;

class CardScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        tmp_ = fs::path(base != nullptr ? base : "/tmp") / "entry-card-screen";
        fs::remove_all(tmp_);
        fs::create_directories(ledger());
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
        writeText(tmp_ / "root/NubData5/kakeibo/kakei.ini", "[起動時]\r\n家計簿選択画面=1\r\n");
        // The period view, direct entry first, amounts typed.
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=0\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
        seedCategories();
        // Any message box is a failure here: answer it so nothing hangs.
        QObject::connect(&boxTimer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            boxes_ << box->text();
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
        ::unsetenv("LEDGRIX_PRINT_DIR");
    }

    fs::path ledger() const { return tmp_ / "root/NubData5/kakeibo/kakeibo1"; }
    static void writeText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << rt::toCp932(text);
    }
    void seedCategories() {
        data::gKakeiboPath = ledger().string() + "/";
        categories::OpenHimoku(data::gKakeiboPath);
        categories::HimokuRec r = categories::HimokuKeyRec(1, 0, 1, 0, 0);
        shell::StrToBytes("食費", rt::Field(r.name), 20);
        shell::StrToBytes("", rt::Field(r.unit), 10);
        shell::StrToBytes("しょくひ", rt::Field(r.yomi), 20);
        r.order = 1;
        categories::SetHimokuKey(4, r);
        categories::WriteHimoku(r);
        ASSERT_EQ(data::gBtrStat, 0);
        categories::CloseHimoku();
        data::gFileState.reset();
        data::gKakeiboPath.clear();
    }

    // A click on a node's name in the card's tree, as the tree draws it.
    void clickNodeName(entry::frmSuitouDialog& card, const std::string& key) {
        const std::vector<forms::TreeNode*> shown = card.treTekiyou.nodes().visibleNodes();
        int row = -1;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i]->key() == key) row = static_cast<int>(i) - card.treTekiyou.topIndex();
        ASSERT_GE(row, 0) << key;
        const forms::TreeNode* node =
            shown[static_cast<std::size_t>(row + card.treTekiyou.topIndex())];
        const int x = (card.treTekiyou.imageLeft(node) + card.treTekiyou.imageWidthTwips() + 150) /
                      forms::kTwipsPerPixel;
        const int y = (row * forms::TreeView::kRowTwips + forms::TreeView::kRowTwips / 2) /
                      forms::kTwipsPerPixel;
        mouseAt(viewOf(card.treTekiyou), QPoint(x, y));
    }

    void start() {
        ledgrix::RegisterSubsystems();
        kakeibo_ = std::make_unique<shell::clsKakeibo>();
        kakeibo_->MainShow();
        ASSERT_NE(shell::gFrmSelec, nullptr);
        pump(50);
        shell::gFrmSelec->lstKName.setListIndex(0);
        clickControl(shell::gFrmSelec->btn(0));
        ASSERT_NE(shell::gFrmMain, nullptr);
        book_ = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
        ASSERT_NE(book_, nullptr);
        pump(100);
    }

    QWidget* viewOf(forms::Control& c) {
        qtui::FormWindow* w = backend_->windowOf(c.form());
        return w != nullptr ? w->viewOf(c) : nullptr;
    }
    static void mouseAt(QWidget* w, QPoint at, bool twice = false) {
        ASSERT_NE(w, nullptr);
        QWindow* win = w->window()->windowHandle();
        ASSERT_NE(win, nullptr);
        const QPoint p = win->mapFromGlobal(w->mapToGlobal(at));
        if (twice) {
            QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier, p);
        } else {
            QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, p);
            pump(20);
            QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, p);
        }
        pump(40);
    }
    void clickControl(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr);
        mouseAt(w, w->rect().center());
    }
    QPoint cellCenter(int32_t row, Item item) const {
        const forms::CellBox box = book_->grdSuitou.cellRect(row, ColOf(item));
        return {(box.left + box.width / 2) / forms::kTwipsPerPixel,
                (box.top + box.height / 2) / forms::kTwipsPerPixel};
    }
    static QWindow* keyWindow() {
        if (QWindow* w = QGuiApplication::focusWindow()) return w;
        QWidget* active = QApplication::activeWindow();
        return active != nullptr ? active->windowHandle() : nullptr;
    }
    static void key(Qt::Key k) {
        QWindow* w = keyWindow();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k);
        pump(30);
    }
    static void typeText(const QString& text) {
        for (const QChar ch : text) {
            QWindow* w = keyWindow();
            ASSERT_NE(w, nullptr);
            const Qt::Key k =
                ch.isDigit() ? static_cast<Qt::Key>(Qt::Key_0 + ch.digitValue()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, w, k, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, k, QString(ch), Qt::NoModifier);
            pump(10);
        }
        pump(30);
    }

    fs::path tmp_;
    sys::RecordingBus bus_;
    std::unique_ptr<qtui::QtBackend> backend_;
    std::unique_ptr<shell::clsKakeibo> kakeibo_;
    cashbook::frmSuitouG* book_ = nullptr;
    QTimer boxTimer_;
    QStringList boxes_;
};

TEST_F(CardScreen, ALineOpenedOnTheCardGetsANewDateAmountAndUseByDate) {
    start();
    // A line typed into the grid: category, Enter, amount, Enter.
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Himoku));
    typeText("食費");
    key(Qt::Key_Return);
    typeText("1500");
    key(Qt::Key_Return);
    const int32_t index = book_->grdSuitou.rowData(1);
    ASSERT_GT(index, 0);
    const data::SuitouLine& line = book_->mLines[static_cast<std::size_t>(index)];
    ASSERT_EQ(line.amount, 1500);
    const int32_t typedDate = line.date;

    // Card input mode, then a double-click on the row.
    clickControl(book_->optInputMode(1));
    ASSERT_EQ(book_->inputMode(), 1);
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Sisyutu), true);
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(card.visible());
    EXPECT_FALSE(shell::gFrmMain->enabled());
    EXPECT_EQ(card.cmdEdit(0).caption(), "上書き保存");
    EXPECT_EQ(card.lblTekiyou.caption(), "食費");

    // ">" moves the date a day on, the amount is typed anew.
    const bool lastDay = card.cboDate(0).listIndex() == card.cboDate(0).listCount() - 1;
    clickControl(card.cmdDate(lastDay ? 0 : 1));
    const int32_t newDate = typedDate + (lastDay ? -1 : 1);
    EXPECT_EQ(card.mLine.date, newDate);
    clickControl(card.txtKingaku);
    EXPECT_EQ(card.txtKingaku.text(), "1500");  // plain digits while it has the focus
    key(Qt::Key_End);
    for (int i = 0; i < 4; ++i) key(Qt::Key_Backspace);
    typeText("2400");
    // The use-by date starts at the line's date with a click on its box, and
    // the day stepper's upper arrow moves it a day later.
    clickControl(card.txtPullDate(1));
    EXPECT_EQ(card.mSub.useByDate, newDate);
    QWidget* stepper = viewOf(card.scrPullDate(1));
    ASSERT_NE(stepper, nullptr);
    mouseAt(stepper, QPoint(stepper->width() / 2, 3));
    EXPECT_EQ(card.mSub.useByDate, newDate + 1);

    qtui::FormWindow* cardWindow = backend_->windowOf(card);
    ASSERT_NE(cardWindow, nullptr);
    cardWindow->window()->grab().save(QString::fromStdString((tmp_ / "card.png").string()));

    clickControl(card.cmdEdit(0));
    EXPECT_FALSE(card.visible());
    EXPECT_TRUE(shell::gFrmMain->enabled());
    const data::SuitouLine& back = book_->mLines[static_cast<std::size_t>(index)];
    EXPECT_EQ(back.amount, 2400);
    EXPECT_EQ(back.date, newDate);
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "2,400");
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Kigen)),
              " " + rt::FormatDate(newDate + 1, "yyyy/mm/dd"));
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join("|").toStdString();
}

}  // namespace

namespace {

// A new line entered wholly on the card: the category from the tree, the
// amount typed; 次の入力へ hands it over and clears the card, OK the next.
TEST_F(CardScreen, NewLinesEnteredWhollyOnTheCardReachTheCashBook) {
    start();
    clickControl(book_->optInputMode(1));
    ASSERT_EQ(book_->inputMode(), 1);
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Himoku), true);
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(card.visible());
    EXPECT_EQ(card.cmdEdit(0).caption(), "OK");
    clickControl(card.opt(1));
    EXPECT_EQ(card.kindOption(), 1);

    for (const char* amount : {"800", "1250"}) {
        clickNodeName(card, "a11");
        EXPECT_EQ(card.lblTekiyou.caption(), "食費");
        clickControl(card.txtKingaku);
        typeText(amount);
        clickControl(card.cmdEdit(std::string(amount) == "800" ? 1 : 0));
    }
    EXPECT_FALSE(card.visible());
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Himoku)), "食費");
    EXPECT_EQ(book_->grdSuitou.textMatrix(1, ColOf(Item::Sisyutu)), "800");
    EXPECT_EQ(book_->grdSuitou.textMatrix(2, ColOf(Item::Himoku)), "食費");
    EXPECT_EQ(book_->grdSuitou.textMatrix(2, ColOf(Item::Sisyutu)), "1,250");
    EXPECT_TRUE(shell::gFrmMain->enabled());
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join("|").toStdString();
}

// The settings hub from the cash book's tool icon, and the save mode set
// through it with the mouse.
TEST_F(CardScreen, TheHubSetsTheSaveMode) {
    start();
    clickControl(book_->imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    bool ran = false;
    qtui::testing::whenModal<QWidget>([&](QWidget*) {
        ran = true;
        clickControl(entry::theSetHozon().optMode(1));
        clickControl(entry::theSetHozon().Btn(0));
    });
    clickControl(hub.Btn(7));
    pump(100);
    EXPECT_TRUE(ran);
    EXPECT_EQ(shell::gHozonMode, 1);
    clickControl(hub.Btn(99));
    EXPECT_FALSE(hub.loaded());
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join("|").toStdString();
}

}  // namespace

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The card's 印刷 prints the whole category list on A4 with the ledger's name.
TEST_F(CardScreen, TheCategoryListPrintsAsAnA4Pdf) {
    start();
    clickControl(book_->optInputMode(1));
    mouseAt(viewOf(book_->grdSuitou), cellCenter(1, Item::Himoku), true);
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(card.visible());
    card.PRStart(0);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(tmp_ / "pdf"))
        if (e.path().extension() == ".pdf") files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    const QString pdf = QString::fromStdString(files[0].string());
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains("(A4)"));
    const std::string text = run("pdftotext", {"-layout", pdf, "-"}).toStdString();
    for (const char* expected : {"費目(費目・内訳・内訳２)", "Page : 1", "わが家の家計簿", "食費",
                                 "口座入出", "カード借入金"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_LT(text.find("食費"), text.find("口座預入れ"));
}

}  // namespace
