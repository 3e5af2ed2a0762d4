// Windows that ask something of the user while another window is at work,
// under a window manager on a 1280×1024 screen: they open centred on the
// window that asks, even when the window active just before is closing (the
// password of a ledger the new-ledger wizard has just made) or the asking
// window stands away from the screen's centre (the slip-kind rename window),
// and a message box of theirs opens centred on them. And the tool icon that
// opened a window is not left lit once that window has closed.
#include <gtest/gtest.h>
#include <QMessageBox>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <optional>

#include "bankbook/frmSuitouK.h"
#include "cashbook/frmSuitouG.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basTable.h"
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
        const QPoint off = frameOnScreen(box).center() - frameOnScreen(window).center();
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

// The 検索 and 印刷 icons of both books, clicked: the window each opens
// takes the keys, and once it is closed with Escape and the pointer has gone
// on to the book's grid, no icon of the strip is left lit or pressed. The
// strip sees the pointer leave only by a move over its free space, which the
// window that opened under the pointer took.
TEST_F(OwnersAndStrip, AToolIconIsNotLeftLitAfterItsWindowCloses) {
    openOnDesktop();
    qtui::testing::Boxes boxes;
    const struct {
        int tab;
        std::int16_t icon;
        const char* window;
    } cases[] = {
        {0, 0, "Search_frm"},
        {0, 1, "frmPRSELECT"},
        {1, 0, "Search_frm"},
        {1, 1, "frmPRSELECT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + " " + c.window);
        clickControl(shell::gFrmMain->ImgMainTabIcon(c.tab));
        forms::Form* view = shell::gFrmMain->view(c.tab);
        ASSERT_NE(view, nullptr);
        auto* cash = dynamic_cast<cashbook::frmSuitouG*>(view);
        auto* bank = dynamic_cast<bankbook::frmSuitouK*>(view);
        ASSERT_TRUE(cash != nullptr || bank != nullptr);
        forms::Image& icon =
            cash != nullptr ? cash->imgToolIcon(c.icon) : bank->imgToolIcon(c.icon);
        const auto lit = [&] { return cash != nullptr ? cash->toolHover() : bank->toolHover(); };
        const QPoint rest(icon.left(), icon.top());
        QWidget* iconView = viewOf(icon);
        ASSERT_NE(iconView, nullptr);
        const QPoint at = iconView->mapToGlobal(iconView->rect().center());
        desktop().input("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
        ASSERT_TRUE(pumpUntil([&] { return lit() == c.icon; })) << "the icon never lit";
        desktop().clickAt(at.x(), at.y());
        forms::Form* opened = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            opened = forms::runtime().findForm(c.window);
            return opened != nullptr && opened->visible();
        })) << "no window opened";
        ASSERT_TRUE(desktop().activates(top(*opened)));
        desktop().keys("Escape");
        ASSERT_TRUE(pumpUntil([&] { return !opened->visible() || !opened->loaded(); }));
        QWidget* grid = viewOf(cash != nullptr ? cash->grdSuitou : bank->grdSuitou);
        ASSERT_NE(grid, nullptr);
        const QPoint away = grid->mapToGlobal(grid->rect().center());
        desktop().input("mousemove " + std::to_string(away.x()) + " " + std::to_string(away.y()));
        qtui::testing::settle(20);
        EXPECT_EQ(lit(), -1) << "an icon is left lit";
        EXPECT_EQ(QPoint(icon.left(), icon.top()), rest) << "the icon is left pressed";
    }
}

}  // namespace
}  // namespace ownersandstriptest
