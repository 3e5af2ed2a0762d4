// Escape and Return in the program's dialogs, and the ledger choice at the
// top of the books, by Qt key events on the program's own registrations.
#include <gtest/gtest.h>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <string>

#include "bankbook/frmSuitouK.h"
#include "cashbook/frmSuitouG.h"
#include "entry/frmSuitouSet.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/base/Bytes.h"
#include "shell/basKakeiOpen.h"
#include "shell/frmMain.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace dialogkeys {
namespace {

namespace fs = std::filesystem;
using qtui::testing::pumpUntil;
using qtui::testing::settle;

class DialogKeys : public testsupport::ProgramScreen {
  protected:
    DialogKeys() : ProgramScreen("dialog-keys") {}

    // A key sent to the form's own window, as the window system sends it.
    void keyTo(forms::Form& form, Qt::Key k) {
        qtui::FormWindow* w = backend_->windowOf(form);
        ASSERT_NE(w, nullptr) << form.name();
        ASSERT_NE(w->window()->windowHandle(), nullptr) << form.name();
        QTest::keyClick(w->window()->windowHandle(), k);
        settle(10);
    }
};

// Each window the settings hub opens closes with Escape as its キャンセル or
// 閉じる button (or, with neither, its close box) does; the hub stays.
TEST_F(DialogKeys, EscapeClosesEveryWindowOfTheSettingsHub) {
    openFromLedgerChoice();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    settle(100);
    const struct {
        int16_t button;
        const char* window;
        Qt::Key key;
    } cases[] = {
        {1, "SetKouza_Frm", Qt::Key_Escape},     // 閉じる
        {2, "SetCredit_frm", Qt::Key_Escape},    // ｷｬﾝｾﾙ of the steps
        {4, "frmBikouSet", Qt::Key_Escape},      // 閉じる
        {5, "tani_frm", Qt::Key_Escape},         // 閉じる
        {6, "frmNumpadSet", Qt::Key_Escape},     // OK alone: closed as by its close box
        {6, "frmNumpadSet", Qt::Key_Return},     // its OK
        {8, "frmListSet", Qt::Key_Escape},       // ｷｬﾝｾﾙ
        {10, "frmSyokiSet", Qt::Key_Escape},     // 初期設定's ｷｬﾝｾﾙ
        {13, "frmNendoChange", Qt::Key_Escape},  // ｷｬﾝｾﾙ
    };
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.button) + " " + c.window;
        if (!hub.visible()) clickControl(book->imgToolIcon(2));
        ASSERT_TRUE(hub.visible()) << what;
        bool pressed = false;
        // A modal window holds the click until it closes: the key goes to it
        // from its own loop.
        qtui::testing::whenShown(c.window, [&](forms::Form& f) {
            pressed = true;
            keyTo(f, c.key);
        });
        clickControl(hub.Btn(c.button));
        ASSERT_TRUE(pumpUntil([&] { return pressed; })) << what << ": never opened";
        forms::Form* opened = forms::runtime().findForm(c.window);
        EXPECT_TRUE(pumpUntil([&] { return opened == nullptr || !opened->visible(); }))
            << what << ": still open after the key";
        EXPECT_TRUE(hub.visible()) << what;
        EXPECT_TRUE(pumpUntil([&] { return hub.enabled(); })) << what;
    }
    clickControl(hub.Btn(99));
}

// 初期設定 closes with Escape from whichever field has the keys, the fields
// that admit digits only or nothing at all among them.
TEST_F(DialogKeys, EscapeClosesTheInitialSettingsFromEveryField) {
    openFromLedgerChoice();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    settle(100);
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    lifecycle::frmSyokiSet& settings = lifecycle::theSyokiSet();
    const struct {
        const char* name;
        std::function<forms::Control&()> field;
    } fields[] = {
        {"name", [&]() -> forms::Control& { return settings.txtKName; }},
        {"start year", [&]() -> forms::Control& { return settings.txtNen; }},
        {"cash", [&]() -> forms::Control& { return settings.txtZandaka; }},
        {"last day", [&]() -> forms::Control& { return settings.txtLimit(0); }},
    };
    for (const auto& f : fields) {
        if (!hub.visible()) clickControl(book->imgToolIcon(2));
        ASSERT_TRUE(hub.visible()) << f.name;
        clickControl(hub.Btn(10));
        ASSERT_TRUE(pumpUntil([&] { return settings.loaded() && settings.visible(); })) << f.name;
        forms::Control& field = f.field();
        clickControl(field);
        ASSERT_TRUE(field.hasFocus()) << f.name;
        keyTo(settings, Qt::Key_Escape);
        EXPECT_TRUE(pumpUntil([&] { return !settings.loaded() || !settings.visible(); }))
            << f.name << ": still open after Escape";
        if (settings.loaded()) settings.unload();
    }
    if (hub.visible()) clickControl(hub.Btn(99));
}

// The ledger choice at the top of either book changes the ledger only on a
// pick: the arrows on the closed box open its list, the arrows in the list
// and Escape change nothing, Return on another ledger opens it.
TEST_F(DialogKeys, TheArrowsOnTheLedgerChoiceOpenNoOtherLedger) {
    fs::create_directories(ledger(2));
    addLedger(2, "other", false);
    openFromLedgerChoice();
    const struct {
        const char* name;
        int16_t tab;
        std::function<forms::ComboBox&(forms::Form&)> combo;
    } books[] = {
        {"frmSuitouG", 0,
         [](forms::Form& f) -> forms::ComboBox& {
             return dynamic_cast<cashbook::frmSuitouG&>(f).cmbKSel;
         }},
        {"frmSuitouK", 1,
         [](forms::Form& f) -> forms::ComboBox& {
             return dynamic_cast<bankbook::frmSuitouK&>(f).cmbKSel;
         }},
    };
    for (const auto& b : books) {
        clickControl(shell::gFrmMain->ImgMainTabIcon(b.tab));
        forms::Form* view = forms::runtime().findForm(b.name);
        ASSERT_NE(view, nullptr) << b.name;
        forms::ComboBox& ledgers = b.combo(*view);
        const std::string caption = view->caption();
        const int chosen = ledgers.listIndex();
        ASSERT_GE(chosen, 0) << b.name;
        ASSERT_GE(ledgers.listCount(), 2) << b.name;
        // The field by mouse, its list closed again: the box has the keys.
        clickControl(ledgers);
        if (ledgers.dropped()) keyTo(*view, Qt::Key_Escape);
        ASSERT_TRUE(ledgers.hasFocus()) << b.name;
        ASSERT_FALSE(ledgers.dropped()) << b.name;
        keyTo(*view, Qt::Key_Down);
        EXPECT_TRUE(ledgers.dropped()) << b.name << ": Down did not open the list";
        EXPECT_EQ(ledgers.listIndex(), chosen) << b.name;
        keyTo(*view, Qt::Key_Down);
        EXPECT_EQ(view->caption(), caption) << b.name << ": the cursor switched the ledger";
        keyTo(*view, Qt::Key_Escape);
        EXPECT_FALSE(ledgers.dropped()) << b.name;
        EXPECT_EQ(ledgers.listIndex(), chosen) << b.name << ": Escape kept the cursor's item";
        EXPECT_EQ(view->caption(), caption) << b.name;
    }
    // A pick by Return opens the other ledger.
    auto* bank = findForm<bankbook::frmSuitouK>("frmSuitouK");
    ASSERT_NE(bank, nullptr);
    const int chosen = bank->cmbKSel.listIndex();
    keyTo(*bank, Qt::Key_Down);
    keyTo(*bank, Qt::Key_Down);
    ASSERT_NE(bank->cmbKSel.listIndex(), chosen);
    ASSERT_EQ(rt::Trim(bank->cmbKSel.list(bank->cmbKSel.listIndex())), "other");
    keyTo(*bank, Qt::Key_Return);
    EXPECT_TRUE(pumpUntil([&] { return rt::Trim(shell::gKakeiboName) == "other"; }))
        << shell::gKakeiboName;
}

}  // namespace
}  // namespace dialogkeys
