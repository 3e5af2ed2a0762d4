// Where windows open and what size the main window keeps, under a window
// manager on a 1280×1024 screen: the main window fits the screen's work area
// however large its stored placement, a maximise followed by a restore gives
// back the size it had, and a maximised window is stored at its normal size;
// windows the program does not place open over their owner instead of in the
// screen's corner over the main window's tool bar.
#include <gtest/gtest.h>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "accounts/Seam.h"
#include "accounts/basRevoFile.h"
#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "data/frmKikanSet.h"
#include "entry/frmSuitouSet.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/base/Bytes.h"
#include "postings/KyuyoNameBook.h"
#include "postings/frmKyuyo.h"
#include "shell/frmPassword.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace windowplacementtest {
namespace {

using qtui::testing::pumpUntil;

class WindowPlacement : public desktoptest::DesktopScreen {
  protected:
    WindowPlacement() : DesktopScreen("window-placement") {}

    QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    std::string suitouIni() {
        std::ifstream in(ledger() / "suitou.ini", std::ios::binary);
        return rt::fromCp932(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }

    static constexpr int16_t kAccount = 1;
    static constexpr int16_t kCard = 1;
    static constexpr int16_t kRevolvingCard = 2;
    // The cards VISA and the revolving JCB, debited from the first account
    // on the 10th of the month after next.
    void seedCards() {
        inLedger([] {
            data::OpenCredit();
            for (const int16_t code : {kCard, kRevolvingCard}) {
                accounts::CreditRec card;
                card.code = code;
                card.name = code == kCard ? "VISA" : "JCB";
                card.kouza = kAccount;
                card.simeDay = 15;
                card.payMonth = 2;
                card.payDay = 10;
                card.revo = code == kRevolvingCard ? 1 : 0;
                ASSERT_EQ(accounts::seam::creditInsert(card), 0);
            }
            data::CloseCredit();
        });
    }
    // One earner, whose slip the salary view shows.
    void seedEarner() {
        inLedger([] {
            data::OpenKyuyo();
            data::KyuyoBuf rec{};
            data::putI16(rec.data(), data::kyuyo_rec::kNameCode, 1);
            shell::StrToBytes(
                "花子", rt::Field(rec.data() + data::kyuyo_rec::kName, data::kyuyo_rec::kTextLen),
                data::kyuyo_rec::kTextLen);
            data::gKyuyoBlk.KeyNo = 0;
            data::WriteKyuyo(rec);
            data::CloseKyuyo();
        });
    }
    // A month's revolving payment of JCB and the bank book's line that
    // settles it on that day, in the year the program has open.
    static void seedSettlement(int32_t payDate) {
        accounts::OpenRevo();
        for (const int16_t kind : {int16_t{0}, int16_t{1}}) {
            accounts::RevoLine line{kRevolvingCard, payDate, kind, 0, kind == 0 ? 2000 : 1000, 0};
            accounts::WriteRevo(line);
            ASSERT_EQ(data::gBtrStat, 0);
        }
        data::OpenSuitou();
        data::SuitouLine bill;
        bill.date = payDate;
        bill.seqNo = 1;
        bill.kind = 2;
        bill.code1 = 7;
        bill.kouzaCode = kAccount;
        bill.creditCode = kRevolvingCard;
        bill.kouzaName = "みずほ";
        bill.amount = 3000;
        data::WriteSuitou(bill);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Leaves the month and comes back, so that the book reads it from file.
    void reloadMonth(bankbook::frmSuitouK& book) {
        const bool first = book.cboDate(0).listIndex() == 0;
        clickControl(book.ssBtnMonth(first ? 1 : 0));
        clickControl(book.ssBtnMonth(first ? 0 : 1));
    }

    // A double click on the title bar, the window manager's maximise and
    // restore.
    void doubleClickTitle(QWidget* w) {
        const QRect frame = frameOnScreen(w);
        const int x = frame.left() + frame.width() / 3;
        const int y = frame.top() + (w->geometry().y() - frame.top()) / 2;
        desktop().input("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                        " click --repeat 2 --delay 40 1");
    }
};

// A stored placement taller than the screen (a maximised size kept by an
// earlier run) starts the main window within the work area; maximised and
// restored it has the same size again; closed while maximised it stores
// that size, not the maximised one.
TEST_F(WindowPlacement, TheMainWindowFitsTheScreenAndKeepsItsNormalSize) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    writeText(ledger() / "suitou.ini",
              "[Kakeibo]\r\nTop= 1680\r\nLeft= 0\r\nHeight= 15075\r\nWidth= 19200\r\n");
    openOnDesktop();
    QWidget* main = top(*shell::gFrmMain);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return frameOnScreen(main).height() > main->height(); }));
    EXPECT_TRUE(workArea().contains(frameOnScreen(main)))
        << "the main window lies at " << frameOnScreen(main).y() << ", "
        << frameOnScreen(main).height() << " high";
    const QSize normal = main->size();

    doubleClickTitle(main);
    ASSERT_TRUE(pumpUntil([&] { return main->isMaximized(); }));
    EXPECT_EQ(shell::gFrmMain->windowState(), 2);
    doubleClickTitle(main);
    ASSERT_TRUE(pumpUntil([&] { return !main->isMaximized(); }));
    desktop().roundTrip();
    qtui::testing::settle(20);
    EXPECT_EQ(main->size(), normal);
    EXPECT_TRUE(workArea().contains(frameOnScreen(main)));
    EXPECT_EQ(shell::gFrmMain->height() / forms::kTwipsPerPixel,
              normal.height() + (shell::gFrmMain->height() - shell::gFrmMain->scaleHeight()) /
                                    forms::kTwipsPerPixel);

    const int32_t normalHeight = shell::gFrmMain->height();
    doubleClickTitle(main);
    ASSERT_TRUE(pumpUntil([&] { return main->isMaximized(); }));
    shell::gFrmMain->unload();
    const std::string ini = suitouIni();
    const auto at = ini.find("[Kakeibo]");
    ASSERT_NE(at, std::string::npos) << ini;
    const auto height = ini.find("Height=", at);
    ASSERT_NE(height, std::string::npos) << ini;
    EXPECT_EQ(std::stoi(ini.substr(height + 7)), normalHeight) << ini;
}

// Windows the program does not place, each opened as a user opens it, come
// up centred on the window they belong to (the main window, for those a book
// opens), owned by it and above it: not in the screen's corner over the main
// window's tool bar.
TEST_F(WindowPlacement, AnUnplacedWindowOpensCentredOnItsOwner) {
    seedAccounts(
        {{0, kAccount, "みずほ", "", "", "", 0, 0, ""}, {0, 2, "給与口座", "", "", "", 0, 0, ""}});
    seedFood();
    seedCards();
    seedEarner();
    // The day view with direct entry: a line typed gets the day's date.
    writeText(ledger() / "suitou.ini",
              "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    qtui::testing::Boxes boxes;  // a book left with changes is not saved
    const auto cashBook = [&] {
        clickControl(shell::gFrmMain->ImgMainTabIcon(0));
        return findForm<cashbook::frmSuitouG>("frmSuitouG");
    };
    const auto bankBook = [&] {
        clickControl(shell::gFrmMain->ImgMainTabIcon(1));
        return findForm<bankbook::frmSuitouK>("frmSuitouK");
    };
    const struct {
        const char* name;
        std::function<void()> open;
    } windows[] = {
        {"frmSuitouSet", [&] { clickControl(cashBook()->imgToolIcon(2)); }},
        {"frmKyuyoCopy",
         [&] {
             clickControl(shell::gFrmMain->ImgMainTabIcon(2));
             auto* slip = findForm<postings::frmKyuyo>("frmKyuyo");
             ASSERT_NE(slip, nullptr);
             clickControl(slip->imgToolIcon(0));
         }},
        {"CreMeisai_frm",
         [&] {
             bankbook::frmSuitouK* book = bankBook();
             ASSERT_NE(book, nullptr);
             seedSettlement(book->mKikanFrom + 9);
             reloadMonth(*book);
             ASSERT_EQ(book->mLineCnt, 1);
             clickCell(book->grdSuitou, 1, bankbook::ColOf(bankbook::Col::Sisyutu));
         }},
        {"itiran3_frm",
         [&] {
             bankbook::frmSuitouK* book = bankBook();
             ASSERT_NE(book, nullptr);
             clickControl(book->optInputMode(0));
             clickCell(book->grdSuitou, 2, bankbook::ColOf(bankbook::Col::Himoku));
             type("口座振替（出金）");
             key(Qt::Key_Return);
             type("5000");
             key(Qt::Key_Return);
             clickCell(book->grdSuitou, 2, bankbook::ColOf(bankbook::Col::Kouza));
             // The transfer closed without its accounts: leaving the book
             // for the cash book asks about it, and はい leaves it out.
             boxes.expect("はい");
         }},
        {"Bunkatu_frm",
         [&] {
             cashbook::frmSuitouG* book = cashBook();
             ASSERT_NE(book, nullptr);
             forms::FlexGrid& grid = book->grdSuitou;
             clickCell(grid, 1, cashbook::ColOf(cashbook::Item::Himoku));
             type("食費");
             key(Qt::Key_Return);
             type("9000");
             key(Qt::Key_Return);
             clickCell(grid, 1, cashbook::ColOf(cashbook::Item::Kouza));
             type("VISA");
             key(Qt::Key_Return);
             ASSERT_EQ(grid.textMatrix(1, cashbook::ColOf(cashbook::Item::Kouza)), "VISA");
             // The card cell of a card purchase, clicked, opens its plan.
             clickCell(grid, 1, cashbook::ColOf(cashbook::Item::Kouza));
         }},
    };
    QWidget* main = top(*shell::gFrmMain);
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        bool checked = false;
        qtui::testing::whenShown(w.name, [&](forms::Form& form) {
            expectCentredAbove(form, main);
            checked = true;
            form.unload();
        });
        w.open();
        EXPECT_TRUE(pumpUntil([&] { return checked; })) << w.name << " never opened";
        qtui::testing::settle(20);
    }
}

// The period editor, which the program does not place either, opens centred
// on the initial settings it was opened from, two windows away from the main
// window.
TEST_F(WindowPlacement, ThePeriodEditorOpensCentredOnTheInitialSettings) {
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    clickControl(book->imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    clickControl(hub.Btn(10));
    auto* settings = findForm<lifecycle::frmSyokiSet>("frmSyokiSet");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return settings->visible(); }));
    QWidget* owner = top(*settings);
    bool checked = false;
    qtui::testing::whenShown("frmKikanSet", [&](forms::Form& editor) {
        // The window manager's frames are alike: the client areas' centres
        // are as far apart as the frames'.
        QWidget* window = top(editor);
        const QPoint off = window->geometry().center() - owner->geometry().center();
        EXPECT_LE(std::abs(off.x()), 12) << window->geometry().x();
        EXPECT_LE(std::abs(off.y()), 30) << window->geometry().y();
        checked = true;
        editor.unload();
    });
    clickControl(settings->cmdKikanSet);
    EXPECT_TRUE(pumpUntil([&] { return checked; }));
    settings->unload();
    hub.unload();
}

class TakeOverPlacement : public WindowPlacement {
  protected:
    TakeOverPlacement() { password_ = "1234"; }
};

// The take-over of an older installation, started from the command line with
// no window of the program up, asks the password of the protected current
// ledger in a prompt centred on the screen, not in its corner.
TEST_F(TakeOverPlacement, ThePasswordPromptOfATakeOverOpensCentredOnTheScreen) {
    // An older registry that names no ledger folder: the current ledger's
    // password is asked all the same, before anything is read.
    std::filesystem::create_directories(tmp_ / "old");
    std::filesystem::copy_file(tmp_ / "root/NubData5/kakeibo/kankyou.dat",
                               tmp_ / "old/kankyou.dat");
    bool checked = false;
    qtui::testing::whenShown("frmPassword", [&](forms::Form& prompt) {
        // The prompt runs its own modal loop: whatever is found, it is
        // cancelled, or the take-over would wait for it for ever.
        QWidget* window = top(prompt);
        EXPECT_NE(window, nullptr);
        // With no other window up, the window manager may still be starting.
        const bool framed =
            window != nullptr &&
            pumpUntil([&] { return frameOnScreen(window).height() > window->height(); }, 60000);
        EXPECT_TRUE(framed) << "the window manager never framed the prompt";
        if (framed) {
            const QPoint off = frameOnScreen(window).center() - workArea().center();
            EXPECT_LE(std::abs(off.x()), 12) << "at " << frameOnScreen(window).x();
            EXPECT_LE(std::abs(off.y()), 30) << "at " << frameOnScreen(window).y();
        }
        checked = true;
        clickControl(dynamic_cast<shell::frmPassword&>(prompt).btn_cancel);
    });
    qtui::testing::Boxes boxes;
    ledgrix::RegisterSubsystems();
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    std::string command = (tmp_ / "old").string() + "/ , 3";
    kakeibo_->ConvertStart(command);
    EXPECT_TRUE(checked) << "no password was asked";
    EXPECT_TRUE(
        boxes.seen().contains("データの引継ぎを中止しました。\n今の家計簿はそのまま残っています。"))
        << boxes.seen().join("|").toStdString();
}

}  // namespace
}  // namespace windowplacementtest
