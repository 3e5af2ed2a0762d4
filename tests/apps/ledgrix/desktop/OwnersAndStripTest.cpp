// Windows that ask something of the user while another window is at work,
// under a window manager on a 1280×1024 screen: they open centred on the
// window that asks, even when the window active just before is closing (the
// password of a ledger the new-ledger wizard has just made) or the asking
// window stands away from the screen's centre (the slip-kind rename window),
// and a message box of theirs opens centred on them. And a tool icon lit as
// a window came up under the pointer is not left lit once that window has
// closed.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "aggregation/syukei_frm.h"
#include "bankbook/frmSuitouK.h"
#include "bankbook/suitou_frm4.h"
#include "cashbook/frmSuitouG.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "environment/frmKankyo.h"
#include "environment/frmKankyoSet.h"
#include "environment/frmSette.h"
#include "envreports/frmKankyoSyukei.h"
#include "lifecycle/frmNaviStart.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/base/Bytes.h"
#include "postings/frmKyuyo.h"
#include "postings/frmKyuyoSet.h"
#include "shell/frmPassword.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace ownersandstriptest {
namespace {

using qtui::testing::pumpUntil;

class OwnersAndStrip : public desktoptest::DesktopScreen {
  protected:
    OwnersAndStrip() : DesktopScreen("owners-and-strip") {}

    // The message box up now is centred on the window.
    void expectBoxCentredOn(QWidget* box, QWidget* window) {
        ASSERT_TRUE(pumpUntil([&] { return frameOnScreen(box).height() > box->height(); }, 60000))
            << "the window manager never framed the box";
        const QPoint off = settledCentre(box, window);
        EXPECT_LE(std::abs(off.x()), 12) << "at " << frameOnScreen(box).x();
        EXPECT_LE(std::abs(off.y()), 30) << "at " << frameOnScreen(box).y();
    }
};

TEST_F(OwnersAndStrip, AWindowThatAsksOpensCentredOnTheWindowAsking) {
    // One earner, whose slip kinds can be renamed.
    inLedger([] {
        data::OpenKyuyo();
        data::KyuyoBuf rec{};
        data::putI16(rec.data(), data::kyuyo_rec::kNameCode, 1);
        shell::StrToBytes("花子",
                          rt::Field(rec.data() + data::kyuyo_rec::kName, data::kyuyo_rec::kTextLen),
                          data::kyuyo_rec::kTextLen);
        data::gKyuyoBlk.KeyNo = 0;
        data::WriteKyuyo(rec);
        data::CloseKyuyo();
    });
    openOnDesktop();
    // Boxes not looked at are answered.
    std::optional<qtui::testing::Boxes> boxes(std::in_place);
    QWidget* main = top(*shell::gFrmMain);
    const struct {
        const char* name;
        // The window it belongs to.
        std::function<QWidget*()> owner;
        // Opens it as a user does.
        std::function<void()> open;
        // Checks what it shows of its own, and closes it.
        std::function<void(forms::Form&)> close;
    } windows[] = {
        // The set-up of salary slips, moved by the user to the screen's
        // top left.
        {"frmKyuyoNameSub", [&]() -> QWidget* { return top(postings::theKyuyoSet()); },
         [&] {
             clickControl(shell::gFrmMain->ImgMainTabIcon(2));
             auto* slip = findForm<postings::frmKyuyo>("frmKyuyo");
             ASSERT_NE(slip, nullptr);
             clickControl(slip->imgToolIcon(2));
             postings::frmKyuyoSet& set = postings::theKyuyoSet();
             ASSERT_TRUE(pumpUntil([&] { return set.visible(); }));
             set.move(300, 300);
             ASSERT_TRUE(pumpUntil([&] { return frameOnScreen(top(set)).x() < 100; }, 60000));
             clickControl(set.cmdKyuyoNameSub);
         },
         [&](forms::Form& form) {
             form.unload();
             postings::theKyuyoSet().unload();
         }},
        // A ledger made with a password in the wizard, opened by the cash
        // book at the wizard's end, as the wizard's last page closes.
        {"frmPassword", [&] { return main; },
         [&] {
             clickControl(shell::gFrmMain->ImgMainTabIcon(0));
             auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
             ASSERT_NE(book, nullptr);
             // The list's last entry makes a new ledger.
             book->cmbKSel.setListIndex(book->cmbKSel.listCount() - 1);
             auto* start = findForm<lifecycle::frmNaviStart>("frmNaviStart");
             ASSERT_TRUE(pumpUntil([&] { return start != nullptr && start->visible(); }));
             clickControl(start->BtnNavi(1));
             lifecycle::frmSyokiSet& page = lifecycle::theSyokiSet();
             ASSERT_TRUE(pumpUntil([&] { return page.visible(); }));
             page.txtKName.setText("実家");
             clickControl(page.chkPass);
             page.txtPass.setText("abcd");
             clickControl(page.BtnNavi(2));
         },
         [&](forms::Form& form) {
             auto& prompt = dynamic_cast<shell::frmPassword&>(form);
             // A wrong password is told over the prompt.
             boxes.reset();
             bool told = false;
             qtui::testing::whenModal<QMessageBox>([&](QMessageBox* box) {
                 expectBoxCentredOn(box, top(prompt));
                 told = true;
                 box->escapeButton() != nullptr ? box->escapeButton()->click()
                                                : box->buttons().value(0)->click();
             });
             prompt.Text1.setText("zzzz");
             clickControl(prompt.btn_ok);
             EXPECT_TRUE(told) << "no box for a wrong password";
             boxes.emplace();
             clickControl(prompt.btn_cancel);
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        bool checked = false;
        qtui::testing::whenShown(w.name, [&](forms::Form& form) {
            expectCentredAbove(form, w.owner());
            w.close(form);
            checked = true;
        });
        w.open();
        EXPECT_TRUE(pumpUntil([&] { return checked; }))
            << w.name << " never opened; " << boxes->seen().join("|").toStdString();
        qtui::testing::settle(20);
    }
}

// A tool icon lit under the pointer, and a window that comes up where the
// pointer is and takes the keys: the window an icon opens (the books' 検索
// and 印刷, the 印刷 of the slip, the diary, the diary totals and the asset
// table, the totals' budget) or, where the icon opens none, one that a click
// on a button opens as the pointer goes there in one move. Once that window
// is closed with Escape (a print dialog also with Return, which prints) and
// the pointer has gone on to the strip window's grid, no icon of the strip is
// left lit or pressed. The strip sees the pointer leave only by a move over
// its free space, which the window that opened under the pointer took.
TEST_F(OwnersAndStrip, AToolIconIsNotLeftLitAfterItsWindowCloses) {
    // One earner, whose slip is shown and whose set-up can rename.
    inLedger([] {
        data::OpenKyuyo();
        data::KyuyoBuf rec{};
        data::putI16(rec.data(), data::kyuyo_rec::kNameCode, 1);
        shell::StrToBytes("花子",
                          rt::Field(rec.data() + data::kyuyo_rec::kName, data::kyuyo_rec::kTextLen),
                          data::kyuyo_rec::kTextLen);
        data::gKyuyoBlk.KeyNo = 0;
        data::WriteKyuyo(rec);
        data::CloseKyuyo();
    });
    openOnDesktop();
    qtui::testing::Boxes boxes;
    QWidget* main = top(*shell::gFrmMain);
    const auto view = [this](int tab) -> forms::Form& {
        clickControl(shell::gFrmMain->ImgMainTabIcon(static_cast<std::int16_t>(tab)));
        forms::Form* v = shell::gFrmMain->view(static_cast<std::int16_t>(tab));
        EXPECT_NE(v, nullptr) << "tab " << tab;
        return *v;
    };
    const auto cash = [](forms::Form& f) -> cashbook::frmSuitouG& {
        return dynamic_cast<cashbook::frmSuitouG&>(f);
    };
    const auto bank = [](forms::Form& f) -> bankbook::frmSuitouK& {
        return dynamic_cast<bankbook::frmSuitouK&>(f);
    };
    const auto slip = [](forms::Form& f) -> postings::frmKyuyo& {
        return dynamic_cast<postings::frmKyuyo&>(f);
    };
    const auto setUp = [](forms::Form& f) -> postings::frmKyuyoSet& {
        return dynamic_cast<postings::frmKyuyoSet&>(f);
    };
    const auto diary = [](forms::Form& f) -> environment::frmKankyo& {
        return dynamic_cast<environment::frmKankyo&>(f);
    };
    const auto sums = [](forms::Form& f) -> envreports::frmKankyoSyukei& {
        return dynamic_cast<envreports::frmKankyoSyukei&>(f);
    };
    const auto totals = [](forms::Form& f) -> aggregation::syukei_frm& {
        return dynamic_cast<aggregation::syukei_frm&>(f);
    };
    const auto assets = [](forms::Form& f) -> bankbook::suitou_frm4& {
        return dynamic_cast<bankbook::suitou_frm4&>(f);
    };
    const auto sette = [](forms::Form& f) -> environment::frmSette& {
        return dynamic_cast<environment::frmSette&>(f);
    };
    const auto clickOn = [&](forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        const QPoint at = w->mapToGlobal(w->rect().center());
        desktop().clickAt(at.x(), at.y());
    };
    struct Strip {
        const char* what;
        // Shows the window with the strip.
        std::function<forms::Form&()> open;
        std::function<forms::Image&(forms::Form&)> icon;
        std::function<std::int16_t(forms::Form&)> lit;
        // Opens the window that takes the keys, by the icon or a button.
        std::function<void(forms::Form&, forms::Image&)> press;
        std::function<forms::Control&(forms::Form&)> grid;
        // Closes what the row opened to reach the strip.
        std::function<void(forms::Form&)> done;
        // What the message box says that the press raises instead of a
        // window; the pointer leaves the strip for the box meanwhile.
        const char* box = nullptr;
    };
    // The diary totals with kind k shown; kind 2's printout needs nothing
    // chosen first, kind 0's a category.
    const auto sumsOf = [&](std::int16_t k) {
        return [&, k]() -> forms::Form& {
            clickControl(diary(view(4)).imgToolIcon(0));
            envreports::frmKankyoSyukei& s = envreports::theKankyoSyukei();
            EXPECT_TRUE(pumpUntil([&] { return s.visible(); }));
            EXPECT_TRUE(desktop().activates(top(s)));
            clickControl(s.opt(k));
            return s;
        };
    };
    const auto byIcon = [&](forms::Form&, forms::Image& icon) { clickOn(icon); };
    // A strip that keeps no index of its lit icon shows it: the raised border
    // drawn round the icon stays on top until the strip's background is
    // painted back over it.
    const auto borderOnTop = [](forms::PictureBox& strip) -> std::int16_t {
        const draw::DisplayList& drawn = strip.drawing();
        return !drawn.empty() && std::holds_alternative<draw::Line>(drawn.back()) ? 0 : -1;
    };
    const auto nothing = [](forms::Form&) {};
    const Strip strips[] = {
        {"the cash book's 検索", [&]() -> forms::Form& { return view(0); },
         [&](forms::Form& f) -> forms::Image& { return cash(f).imgToolIcon(0); },
         [&](forms::Form& f) { return cash(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return cash(f).grdSuitou; }, nothing},
        {"the cash book's 印刷", [&]() -> forms::Form& { return view(0); },
         [&](forms::Form& f) -> forms::Image& { return cash(f).imgToolIcon(1); },
         [&](forms::Form& f) { return cash(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return cash(f).grdSuitou; }, nothing},
        {"the bank book's 検索", [&]() -> forms::Form& { return view(1); },
         [&](forms::Form& f) -> forms::Image& { return bank(f).imgToolIcon(0); },
         [&](forms::Form& f) { return bank(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return bank(f).grdSuitou; }, nothing},
        {"the bank book's 印刷", [&]() -> forms::Form& { return view(1); },
         [&](forms::Form& f) -> forms::Image& { return bank(f).imgToolIcon(1); },
         [&](forms::Form& f) { return bank(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return bank(f).grdSuitou; }, nothing},
        {"the slip's 印刷", [&]() -> forms::Form& { return view(2); },
         [&](forms::Form& f) -> forms::Image& { return slip(f).imgToolIcon(1); },
         [&](forms::Form& f) { return slip(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return slip(f).grdKyuyo(1); }, nothing},
        // Its one icon deletes a row; 名称変更 opens the rename window.
        {"the salary set-up's 行削除",
         [&]() -> forms::Form& {
             clickControl(slip(view(2)).imgToolIcon(2));
             postings::frmKyuyoSet& set = postings::theKyuyoSet();
             EXPECT_TRUE(pumpUntil([&] { return set.visible(); }));
             EXPECT_TRUE(desktop().activates(top(set)));
             return set;
         },
         [&](forms::Form& f) -> forms::Image& { return setUp(f).imgEditT(0); },
         [&](forms::Form& f) { return setUp(f).toolHover(); },
         [&](forms::Form& f, forms::Image&) { clickOn(setUp(f).cmdKyuyoNameSub); },
         [&](forms::Form& f) -> forms::Control& { return setUp(f).grid(1); },
         [](forms::Form& f) { f.unload(); }},
        {"the diary's 印刷", [&]() -> forms::Form& { return view(4); },
         [&](forms::Form& f) -> forms::Image& { return diary(f).imgToolIcon(1); },
         [&](forms::Form& f) { return diary(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return diary(f).vsGrid(0); }, nothing},
        {"the diary totals' 印刷", sumsOf(2),
         [&](forms::Form& f) -> forms::Image& { return sums(f).imgSubToolIcon(2); },
         [&](forms::Form& f) { return sums(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return sums(f).Grid0(1); },
         [](forms::Form& f) { f.unload(); }},
        // With no category chosen these give a message box, not a window.
        {"the diary totals' 印刷 with nothing chosen", sumsOf(0),
         [&](forms::Form& f) -> forms::Image& { return sums(f).imgSubToolIcon(2); },
         [&](forms::Form& f) { return sums(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return sums(f).Grid0(1); },
         [](forms::Form& f) { f.unload(); }, "印刷する費目がありません"},
        {"the diary totals' グラフ with nothing chosen", sumsOf(0),
         [&](forms::Form& f) -> forms::Image& { return sums(f).imgSubToolIcon(1); },
         [&](forms::Form& f) { return sums(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return sums(f).Grid0(1); },
         [](forms::Form& f) { f.unload(); }, "グラフ表示する費目がありません"},
        // Its one icon deletes a row; a double click on a purchase's 費目
        // opens the category list.
        {"the environment settings' 行削除",
         [&]() -> forms::Form& {
             clickControl(diary(view(4)).imgToolIcon(2));
             environment::frmKankyoSet& menu = environment::theKankyoSet();
             EXPECT_TRUE(pumpUntil([&] { return menu.visible(); }));
             clickControl(menu.Cmd(2));
             environment::frmSette& s = environment::theSette();
             EXPECT_TRUE(pumpUntil([&] { return s.visible(); }));
             EXPECT_TRUE(desktop().activates(top(s)));
             return s;
         },
         [&](forms::Form& f) -> forms::Image& { return sette(f).imgToolIcon(0); },
         [&](forms::Form& f) { return borderOnTop(sette(f).picTool); },
         [&](forms::Form& f, forms::Image&) {
             doubleClickCell(sette(f).vsGrid(1), 1, 1);  // the first purchase's 費目
         },
         [&](forms::Form& f) -> forms::Control& { return sette(f).vsGrid(1); },
         [](forms::Form& f) {
             f.unload();
             environment::theKankyoSet().unload();
         }},
        {"the totals' budget", [&]() -> forms::Form& { return view(3); },
         [&](forms::Form& f) -> forms::Image& { return totals(f).imgToolIcon(2); },
         [&](forms::Form& f) { return totals(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return totals(f).tabSyukei; }, nothing},
        {"the asset table's 印刷", [&]() -> forms::Form& { return view(5); },
         [&](forms::Form& f) -> forms::Image& { return assets(f).imgToolIcon(0); },
         [&](forms::Form& f) { return assets(f).toolHover(); }, byIcon,
         [&](forms::Form& f) -> forms::Control& { return assets(f).vsFlexArray1(0); }, nothing},
    };
    // Each window is left by Escape; a print dialog also by Return, which
    // prints.
    const std::set<std::string> printing = {"the cash book's 印刷", "the bank book's 印刷",
                                            "the slip's 印刷"};
    std::vector<std::pair<const Strip*, const char*>> runs;
    for (const Strip& c : strips) {
        runs.emplace_back(&c, "Escape");
        if (printing.count(c.what) != 0) runs.emplace_back(&c, "Return");
    }
    for (const auto& [strip, end] : runs) {
        const Strip& c = *strip;
        SCOPED_TRACE(std::string(c.what) + ", left by " + end);
        forms::Form& window = c.open();
        if (::testing::Test::HasFatalFailure()) return;
        forms::Image& icon = c.icon(window);
        const QPoint rest(icon.left(), icon.top());
        QWidget* iconView = viewOf(icon);
        ASSERT_NE(iconView, nullptr);
        const QPoint at = iconView->mapToGlobal(iconView->rect().center());
        desktop().input("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
        ASSERT_TRUE(pumpUntil([&] { return c.lit(window) >= 0; })) << "the icon never lit";
        QWidget* grid = viewOf(c.grid(window));
        ASSERT_NE(grid, nullptr);
        const QPoint away = grid->mapToGlobal(grid->rect().center());
        const auto moveAway = [&] {
            desktop().input("mousemove " + std::to_string(away.x()) + " " +
                            std::to_string(away.y()));
        };
        if (c.box != nullptr) boxes.leaveUp(QString::fromUtf8(c.box));
        QWidget* own = top(window);
        // The window that comes up with the keys, a form or a message box,
        // closed with Escape from inside its modal loop if it has one.
        const auto opened = [&]() -> QWidget* {
            QWidget* active = QApplication::activeWindow();
            return active != nullptr && active != own && active != main ? active : nullptr;
        };
        bool closed = false;
        qtui::testing::whenReady(
            [&] { return opened() != nullptr; },
            [&] {
                QPointer<QWidget> up = opened();
                EXPECT_TRUE(desktop().activates(up));
                if (c.box != nullptr) {
                    auto* box = qobject_cast<QMessageBox*>(up.data());
                    EXPECT_TRUE(box != nullptr && box->text() == QString::fromUtf8(c.box))
                        << "not the box that was meant";
                    moveAway();
                }
                desktop().keys(end);
                EXPECT_TRUE(pumpUntil([&] { return up == nullptr || !up->isVisible(); }))
                    << end << " left " << up->objectName().toStdString() << " up";
                if (up != nullptr && up->isVisible()) up->close();
                closed = true;
            });
        c.press(window, icon);
        ASSERT_TRUE(pumpUntil([&] { return closed; })) << "no window took the keys";
        moveAway();
        qtui::testing::settle(20);
        EXPECT_EQ(c.lit(window), -1) << "an icon is left lit";
        EXPECT_EQ(QPoint(icon.left(), icon.top()), rest) << "the icon is left pressed";
        c.done(window);
    }
}

}  // namespace
}  // namespace ownersandstriptest
