// The real program on the test program's own desktop, for tests that drive
// it with the X server's pointer and keys.
#pragma once

#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basSuitou.h"
#include "entry/frmSuitouDialog.h"
#include "shell/frmMain.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"
#include "tests/support/WindowManagerSession.h"

namespace desktoptest {

// The one desktop of the test program, however many of its files are built;
// a test program may build these files for a screen of another size,
// and with a real input method always (the input method's own tests).
#ifndef LEDGRIX_DESKTOP_SCREEN
#define LEDGRIX_DESKTOP_SCREEN "1280x1024x24"
#endif
#ifndef LEDGRIX_DESKTOP_INPUT_METHOD
#define LEDGRIX_DESKTOP_INPUT_METHOD false
#endif
inline const auto* const kDesktop = ::testing::AddGlobalTestEnvironment(
    new testsupport::WindowManagerSession(LEDGRIX_DESKTOP_SCREEN, LEDGRIX_DESKTOP_INPUT_METHOD));

// A ledger line as the yearly line files hold it.
struct StoredLine {
    int32_t date = 0;
    int16_t kind = 0, code1 = 0, kouza = 0, credit = 0;
    int32_t amount = 0;
    bool cash = false, account = false;
};

class DesktopScreen : public testsupport::ProgramScreen {
  protected:
    using ProgramScreen::ProgramScreen;

    // Every line in the first ledger's yearly line files, read through a
    // handle of its own beside the program's.
    std::vector<StoredLine> storedLines() {
        namespace r = data::suitou_rec;
        std::vector<StoredLine> lines;
        for (const auto& e : std::filesystem::directory_iterator(ledger())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("suitou", 0) != 0 || e.path().extension() != ".dat") continue;
            btr::PosBlock pos;
            btr::KeyBuf key;
            std::memset(key.data(), ' ', btr::KeyBuf::kKeyBytes);
            const std::string path = e.path().string();
            std::memcpy(key.data(), path.data(),
                        std::min<std::size_t>(path.size(), btr::KeyBuf::kKeyBytes));
            uint8_t owner[sizeof data::gOwnerName];
            std::memcpy(owner, data::gOwnerName, sizeof owner);
            uint32_t len = sizeof owner;
            const int16_t opened = btr::BTRV(btr::kOpOpen, pos, owner, len, key, 0, 0);
            EXPECT_EQ(opened, btr::kOk) << path;
            if (opened != btr::kOk) continue;
            data::SuitouRec rec{};
            len = static_cast<uint32_t>(rec.size());
            for (int16_t st = btr::BTRV(btr::kOpGetFirst, pos, rec.data(), len, key, 0, 0);
                 st == btr::kOk; st = btr::BTRV(btr::kOpGetNext, pos, rec.data(), len, key, 0, 0)) {
                StoredLine l;
                l.date = data::getI32(rec.data(), r::kDate);
                l.kind = rec[r::kKind];
                l.code1 = data::getI16(rec.data(), r::kCode1);
                l.kouza = data::getI16(rec.data(), r::kKouzaCode);
                l.credit = data::getI16(rec.data(), r::kCreditCode);
                l.amount = data::getI32(rec.data(), r::kAmount);
                l.cash = rec[r::kCashFlg] != 0;
                l.account = rec[r::kKouzaFlg] != 0;
                lines.push_back(l);
                len = static_cast<uint32_t>(rec.size());
            }
            len = 0;
            btr::BTRV(btr::kOpClose, pos, nullptr, len, key, 0, 0);
        }
        return lines;
    }

    static testsupport::WindowManagerSession& desktop() {
        return *testsupport::WindowManagerSession::current();
    }

    // The program started through the ledger choice, once the window manager
    // has given its main window the keys: real input goes where it has put
    // the window by then.
    void openOnDesktop() {
        openFromLedgerChoice();
        ASSERT_NE(shell::gFrmMain, nullptr);
        QWidget* main = backend_->windowOf(*shell::gFrmMain)->window();
        EXPECT_TRUE(desktop().activates(main)) << "the main window never got the keys";
        qtui::testing::settle(0);
    }

    // Keys (xdotool's names) a key every 5 ms or as asked, sent from another
    // process while the program goes on handling what they set off, as a
    // hand's would: sent in one go from here, they would all be queued
    // before the first of them was handled.
    void typeMeanwhile(const std::string& keys, int delayMs = 5) {
        const std::filesystem::path done = startTyping(keys, delayMs);
        ASSERT_TRUE(qtui::testing::pumpUntil([&] { return std::filesystem::exists(done); },
                                             testsupport::WindowManagerSession::kAnswerMs))
            << "the keys never went out";
        desktop().quiet();
    }

    // Keys typed while the program is busy elsewhere: they all wait at the X
    // server, and the program reads them in one go once it is free, before
    // it has handled the first of them.
    void typeWhileBusy(const std::string& keys) {
        const std::filesystem::path done = startTyping(keys);
        const auto giveUp = std::chrono::steady_clock::now() +
                            std::chrono::milliseconds(testsupport::WindowManagerSession::kAnswerMs);
        while (!std::filesystem::exists(done) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(done)) << "the keys never went out";
        desktop().quiet();
    }

    // Starts xdotool typing the keys a key every 5 ms or as asked; the file
    // returned is made once the last key has gone out.
    std::filesystem::path startTyping(const std::string& keys, int delayMs = 5) {
        const std::filesystem::path done = tmp_ / "typed";
        std::filesystem::remove(done);
        desktop().run("sh -c 'xdotool key --delay " + std::to_string(delayMs) + " " + keys +
                      "; touch " + done.string() + "' >/dev/null 2>&1 &");
        return done;
    }

    // The middle of the grid's cell on the screen.
    QPoint cellCentre(forms::FlexGrid& grid, std::int32_t row, std::int32_t col) {
        const forms::CellBox cell = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        return viewOf(grid)->mapToGlobal(
            QPoint((cell.left + cell.width / 2) / k, (cell.top + cell.height / 2) / k));
    }
    // A real click in the middle of the grid's cell.
    void clickCell(forms::FlexGrid& grid, std::int32_t row, std::int32_t col) {
        const QPoint at = cellCentre(grid, row, col);
        desktop().clickAt(at.x(), at.y());
    }
    // A real double click in the middle of the grid's cell, the pointer
    // going there in one move.
    void doubleClickCell(forms::FlexGrid& grid, std::int32_t row, std::int32_t col) {
        const QPoint at = cellCentre(grid, row, col);
        desktop().doubleClickAt(at.x(), at.y());
    }

    // The cash book's entry card on a new line, opened as a user opens it:
    // one category, card-style entry chosen with a click, then a double click
    // on the first line's category cell. Ends with the card up and holding
    // the keys.
    void openCardOnNewLine() {
        seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
        openOnDesktop();
        auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
        ASSERT_NE(book, nullptr);
        clickControl(book->optInputMode(1));
        ASSERT_EQ(book->inputMode(), 1);
        doubleClickCell(book->grdSuitou, 1, cashbook::ColOf(cashbook::Item::Himoku));
        entry::frmSuitouDialog& card = entry::theSuitouDialog();
        ASSERT_TRUE(qtui::testing::pumpUntil([&] { return card.visible(); },
                                             testsupport::WindowManagerSession::kAnswerMs))
            << "no card";
        ASSERT_TRUE(desktop().activates(top(card)));
    }

    // The window with the window manager's frame round it, as the X server
    // has it; empty while the window manager has not framed it. Qt's own
    // frameGeometry() keeps the margins it read before the window manager
    // announced its frame, and on a loaded machine that can stay so for good.
    static QRect frameOnScreen(QWidget* w) {
        if (w == nullptr || !w->isVisible()) return {};
        const std::string text =
            desktop().property(static_cast<unsigned long>(w->winId()), "_NET_FRAME_EXTENTS");
        const auto eq = text.find('=');
        int left = 0, right = 0, top = 0, bottom = 0;
        if (eq == std::string::npos || std::sscanf(text.c_str() + eq + 1, " %d , %d , %d , %d",
                                                   &left, &right, &top, &bottom) != 4)
            return {};
        // Where the client stands, from the server too: Qt learns it later.
        const std::string info =
            desktop().run("xwininfo -id " + std::to_string(static_cast<unsigned long>(w->winId())));
        // A window may stand partly left of or above the screen.
        constexpr int kMissing = INT_MIN;
        const auto field = [&](const char* name) {
            const auto at = info.find(name);
            return at == std::string::npos ? kMissing
                                           : std::atoi(info.c_str() + at + std::strlen(name));
        };
        const int x = field("Absolute upper-left X:"), y = field("Absolute upper-left Y:");
        const int width = field("Width:"), height = field("Height:");
        if (x == kMissing || y == kMissing || width <= 0 || height <= 0) return {};
        return QRect(x, y, width, height).adjusted(-left, -top, right, bottom);
    }

    // The form's desktop window.
    QWidget* top(forms::Form& form) {
        qtui::FormWindow* w = backend_->windowOf(form);
        return w != nullptr ? w->window() : nullptr;
    }

    // How high the window manager stacks a window (-1: not managed).
    int level(QWidget* w) {
        if (w == nullptr) return -1;
        const auto stack = desktop().stacking();
        const auto it =
            std::find(stack.begin(), stack.end(), static_cast<unsigned long>(w->winId()));
        return it == stack.end() ? -1 : static_cast<int>(it - stack.begin());
    }
    int level(forms::Form& form) { return level(top(form)); }

    // How far the window's centre ends from the owner's. The program moves a
    // window it placed before the window manager framed it once the frame
    // shows: the place it comes to counts, not the first.
    static QPoint settledCentre(QWidget* window, QWidget* owner) {
        QPoint off;
        qtui::testing::pumpUntil(
            [&] {
                off = frameOnScreen(window).center() - frameOnScreen(owner).center();
                return std::abs(off.x()) <= 12 && std::abs(off.y()) <= 30;
            },
            60000);
        return off;
    }

    // The form's window is centred on the owner's, owned by it on the X
    // server and stacked above it. The window manager's frames are alike:
    // the client areas' centres are as far apart as the frames' (the size of
    // a frame Qt learns from the server only some time after the window is
    // up, and at times wrongly).
    void expectCentredAbove(forms::Form& form, QWidget* owner) {
        QWidget* window = top(form);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(qtui::testing::pumpUntil(
            [&] { return frameOnScreen(window).height() > window->height() && level(window) >= 0; },
            60000))
            << "the window manager never framed " << form.name();
        const QPoint off = settledCentre(window, owner);
        EXPECT_LE(std::abs(off.x()), 12) << "at " << frameOnScreen(window).x();
        EXPECT_LE(std::abs(off.y()), 30) << "at " << frameOnScreen(window).y();
        EXPECT_EQ(window->windowHandle()->transientParent(), owner->windowHandle());
        char owned[32];
        std::snprintf(owned, sizeof owned, "0x%lx", static_cast<unsigned long>(owner->winId()));
        const std::string transientFor =
            desktop().property(static_cast<unsigned long>(window->winId()), "WM_TRANSIENT_FOR");
        EXPECT_NE(transientFor.find(owned), std::string::npos) << transientFor;
        EXPECT_GT(level(window), level(owner));
    }
    // Whether the screen comes to show the form's client area as the window
    // draws it: the root window's pixels where the window stands, as the
    // screen holds them whatever the window manager put round or under it.
    // A window drawn that never reaches the screen, or one that something of
    // the frame or the owner covers, shows there only. A window is drawn
    // some time after the window manager maps it, and a blinking caret may
    // be caught between the two readings, so they are read again until they
    // agree, within a bound only a fault reaches. The pointer goes out of the
    // way first: a control under it is drawn lit.
    bool screenShows(forms::Form& form) {
        const std::string what = form.name();
        QPointer<QWidget> window(top(form));
        if (window == nullptr) {
            ADD_FAILURE() << what << ": no window";
            return false;
        }
        desktop().input("mousemove 1279 1023");
        QImage drawn, shown;
        const auto up = [&] { return window != nullptr && window->isVisible() && form.visible(); };
        const auto agree = [&] {
            if (!up()) return true;
            const QPoint origin = window->mapToGlobal(QPoint(0, 0));
            const QRect area = QRect(origin, window->size()) & window->screen()->geometry();
            drawn = window->grab(area.translated(-origin))
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
            shown = window->screen()
                        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
            return drawn == shown;
        };
        qtui::testing::pumpUntil(agree, 20000);
        if (!up()) {
            ADD_FAILURE() << what << ": closed before the screen showed it";
            return false;
        }
        if (drawn == shown) return true;
        QRect differs;
        for (int y = 0; y < std::min(drawn.height(), shown.height()); ++y)
            for (int x = 0; x < std::min(drawn.width(), shown.width()); ++x)
                if (drawn.pixel(x, y) != shown.pixel(x, y)) differs |= QRect(x, y, 1, 1);
        ADD_FAILURE() << what << ": the screen differs from the window at " << differs.x() << ","
                      << differs.y() << " " << differs.width() << "x" << differs.height()
                      << " (pictures in " << tmp_.string() << ")";
        drawn.save(QString::fromStdString((tmp_ / ("drawn-" + what + ".png")).string()));
        shown.save(QString::fromStdString((tmp_ / ("shown-" + what + ".png")).string()));
        return false;
    }
};

}  // namespace desktoptest
