// Escape and Return in windows whose buttons are not marked for them, a list
// that chooses only on a pick, and typed days in a list of dates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "tests/support/forms/TestFixture.h"

namespace forms::testing {
namespace {

// A dialog as most of the program's are built: its buttons named by their
// captions only, neither marked Default nor Cancel.
class PlainDialog : public Form {
  public:
    explicit PlainDialog(std::string name = "frmPlain") : Form(std::move(name)) {
        move(0, 0, 4000, 3000);
        txt.setTabIndex(0);
        cmdOK.setCaption("OK");
        cmdOK.setTabIndex(1);
        cmdOther.setCaption("戻る");
        cmdOther.setTabIndex(2);
        cmdClose.setTabIndex(3);
        cmdOK.Click.connect([this] { pressed.push_back("OK"); });
        cmdOther.Click.connect([this] { pressed.push_back("戻る"); });
        cmdClose.Click.connect([this] {
            pressed.push_back("close");
            unload();
        });
    }
    TextBox txt{*this, nullptr, "txt"};
    CommandButton cmdOK{*this, nullptr, "cmdOK"};
    CommandButton cmdOther{*this, nullptr, "cmdOther"};
    CommandButton cmdClose{*this, nullptr, "cmdClose"};
    std::vector<std::string> pressed;
};

class DialogKeysTest : public FormsTest {};

// Escape presses the button that cancels or closes, whatever its caption's
// spelling; a modal window without one closes as by its close box; a
// modeless one and a view inside the main window keep it.
TEST_F(DialogKeysTest, EscapePressesTheButtonThatCancelsOrCloses) {
    const struct Case {
        const char* caption;  // of cmdClose; "" hides it
        bool modal;
        bool mdiChild;
        bool closes;
        const char* what;
    } cases[] = {
        {"キャンセル", false, false, true, "キャンセル"},
        {"ｷｬﾝｾﾙ ", false, false, true, "half-width with a blank"},
        {"閉じる(&C)", false, false, true, "閉じる with an access key"},
        {"閉じる", true, false, true, "modal"},
        {"", true, false, true, "modal without such a button: its close box"},
        {"", false, false, false, "modeless without such a button"},
        {"閉じる", false, true, false, "a view inside the main window"},
    };
    for (const Case& c : cases) {
        Form main("frmMain");
        main.show();
        PlainDialog dlg;
        dlg.cmdClose.setCaption(c.caption);
        dlg.cmdClose.setVisible(*c.caption != '\0');
        if (c.mdiChild) dlg.setMdiChild(true);
        bool up = false;
        if (c.modal) {
            driver.onModal(dlg, [&](Form&) {
                up = true;
                driver.key(dlg.txt, kKeyEscape);
                // A window that keeps Escape is hidden for the loop to end.
                if (dlg.loaded() && dlg.visible()) dlg.hide();
            });
            dlg.show(kModal, &main);
        } else {
            dlg.show(kModeless, &main);
            up = true;
            driver.key(dlg.txt, kKeyEscape);
        }
        ASSERT_TRUE(up) << c.what;
        EXPECT_EQ(!dlg.loaded(), c.closes) << c.what;
        const bool viaButton = c.closes && *c.caption != '\0';
        EXPECT_EQ(dlg.pressed,
                  viaButton ? std::vector<std::string>{"close"} : std::vector<std::string>{})
            << c.what;
        if (dlg.loaded()) dlg.unload();
        main.unload();
    }
}

// A handler that takes Escape itself keeps it from the button; a button
// marked Cancel is pressed as before.
TEST_F(DialogKeysTest, EscapeTakenByAHandlerOrAMarkedButtonGoesThere) {
    PlainDialog dlg;
    dlg.cmdClose.setCaption("閉じる");
    dlg.show();
    int handled = 0;
    const int taken = dlg.txt.KeyDown.connect([&](std::int16_t& code, std::int16_t) {
        if (code == kKeyEscape) {
            code = 0;
            ++handled;
        }
    });
    driver.key(dlg.txt, kKeyEscape);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(dlg.loaded());
    dlg.txt.KeyDown.disconnect(taken);
    dlg.cmdOther.setCancel(true);
    driver.key(dlg.txt, kKeyEscape);
    EXPECT_EQ(dlg.pressed, std::vector<std::string>{"戻る"});
    EXPECT_TRUE(dlg.loaded());
    dlg.unload();
}

// Return in a field of a modal window presses its OK unless the field takes
// it; on a button it presses that button; a modeless window's OK waits for a
// click.
TEST_F(DialogKeysTest, ReturnPressesTheOKOfAModalWindow) {
    Form main("frmMain");
    main.show();
    PlainDialog dlg;
    dlg.cmdClose.setCaption("閉じる");
    driver.onModal(dlg, [&](Form&) {
        driver.key(dlg.txt, kKeyReturn);
        driver.key(dlg.cmdOther, kKeyReturn);
        // A field that moves on with Return keeps doing so.
        dlg.txt.KeyPress.connect([&](std::int16_t& ascii) {
            if (ascii != kKeyReturn) return;
            ascii = 0;
            dlg.pressed.push_back("moved on");
        });
        driver.key(dlg.txt, kKeyReturn);
        dlg.hide();
    });
    dlg.show(kModal, &main);
    EXPECT_EQ(dlg.pressed, (std::vector<std::string>{"OK", "戻る", "moved on"}));
    dlg.unload();

    PlainDialog modeless("frmModeless");
    modeless.show(kModeless, &main);
    driver.key(modeless.txt, kKeyReturn);
    EXPECT_TRUE(modeless.pressed.empty());
    modeless.unload();
    main.unload();
}

class PickForm : public Form {
  public:
    PickForm() : Form("frmPick") {
        move(0, 0, 4000, 3000);
        cbo.setStyle(2);
        cbo.setPickOnly(true);
        cbo.setTabIndex(0);
        txt.setTabIndex(1);
        for (const char* item : {"わが家", "実家", "新しい家計簿"}) cbo.addItem(item);
        cbo.setListIndex(0);
        cbo.Click.connect([this] { picked.push_back(cbo.listIndex()); });
    }
    ComboBox cbo{*this, nullptr, "cbo"};
    TextBox txt{*this, nullptr, "txt"};
    std::vector<int> picked;
};

// The arrows open the list and move its cursor without a choice; Escape and
// leaving put the chosen item back; Return and a click choose.
TEST_F(DialogKeysTest, APickOnlyListChoosesOnlyOnAPick) {
    PickForm f;
    f.show();
    driver.focus(f.cbo);
    driver.key(f.cbo, kKeyDown);
    EXPECT_TRUE(f.cbo.dropped());
    EXPECT_EQ(f.cbo.listIndex(), 0);
    driver.key(f.cbo, kKeyDown);
    EXPECT_EQ(f.cbo.listIndex(), 1);
    EXPECT_EQ(f.cbo.text(), "実家");
    driver.key(f.cbo, kKeyEscape);
    EXPECT_FALSE(f.cbo.dropped());
    EXPECT_EQ(f.cbo.listIndex(), 0);
    EXPECT_EQ(f.cbo.text(), "わが家");
    // Leaving with the cursor moved chooses nothing either.
    driver.key(f.cbo, kKeyDown);
    driver.key(f.cbo, kKeyEnd);
    driver.key(f.cbo, kKeyTab);
    EXPECT_EQ(f.cbo.listIndex(), 0);
    EXPECT_TRUE(f.picked.empty());
    // Return chooses the cursor's item, once.
    driver.focus(f.cbo);
    driver.key(f.cbo, kKeyDown);
    driver.key(f.cbo, kKeyDown);
    driver.key(f.cbo, kKeyReturn);
    EXPECT_FALSE(f.cbo.dropped());
    EXPECT_EQ(f.picked, std::vector<int>{1});
    EXPECT_EQ(f.cbo.listIndex(), 1);
    // A click on the item under the cursor chooses it and keeps it.
    driver.key(f.cbo, kKeyDown);
    driver.key(f.cbo, kKeyDown);
    driver.selectItem(f.cbo, 2);
    EXPECT_EQ(f.picked, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.cbo.listIndex(), 2);
    EXPECT_FALSE(f.cbo.dropped());
    f.unload();
}

// Typed figures find the item whose ItemData begins with them, in a list of
// dates whose texts all begin with the year.
TEST_F(DialogKeysTest, TypedFiguresFindTheDayOfADateList) {
    PickForm f;
    f.cbo.setPickOnly(false);
    f.cbo.clear();
    for (int day = 1; day <= 31; ++day) {
        f.cbo.addItem("2026/12/" + std::to_string(100 + day).substr(1));
        f.cbo.setItemData(f.cbo.newIndex(), day);
    }
    f.cbo.setTypedFindsItemData(true);
    f.show();
    f.cbo.setListIndex(0);
    driver.type(f.cbo, "2");
    EXPECT_EQ(f.cbo.listIndex(), 1) << f.cbo.text();
    driver.type(f.cbo, "5");
    EXPECT_EQ(f.cbo.text(), "2026/12/25");
    f.unload();
}

}  // namespace
}  // namespace forms::testing
