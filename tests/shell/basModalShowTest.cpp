// The common message box and the modal flag.
#include <gtest/gtest.h>

#include "shell/WindowProtocol.h"
#include "shell/basModalShow.h"
#include "tests/support/forms/TestFixture.h"

namespace shell {
namespace {

class ModalShow : public forms::FormsTest {
  protected:
    void TearDown() override {
        while (GetModalFlag()) SetModalFlag(0);
        FormsTest::TearDown();
    }
};

TEST_F(ModalShow, TitleStyleAndAnswer) {
    struct Case {
        std::string title;
        int32_t style;
        int16_t answer;
        std::string shownTitle;
    } cases[] = {
        {"", 0, 1, "家計簿"}, {"確認", 4, 7, "確認"},  {"", 35, 6, "家計簿"},
        {"", 3, 2, "家計簿"}, {"注意", 48, 1, "注意"}, {"", 36, 7, "家計簿"},
    };
    for (const Case& c : cases) {
        driver.expectBox(c.answer, "問い");
        EXPECT_EQ(FncMsgBox("問い合わせ", c.style, c.title), c.answer);
        const forms::ShownBox& shown = driver.shownBoxes().back();
        EXPECT_EQ(shown.title, c.shownTitle);
        EXPECT_EQ(shown.style, c.style + 4096);
    }
}

TEST_F(ModalShow, FlagIsUpWhileTheBoxIsAndReturnsToWhatItWas) {
    int16_t during = -1;
    driver.expectBox(forms::kOK, "", [&] { during = GetModalFlag(); });
    FncMsgBox("a", 0, "");
    EXPECT_EQ(during, 1);
    EXPECT_EQ(GetModalFlag(), 0);

    SetModalFlag(1);  // a modal dialog is up
    driver.expectBox(forms::kOK);
    FncMsgBox("b", 0, "");
    EXPECT_EQ(GetModalFlag(), 1);
    SetModalFlag(0);
    EXPECT_EQ(GetModalFlag(), 0);
    SetModalFlag(0);  // nothing up: stays 0
    EXPECT_EQ(GetModalFlag(), 0);
}

TEST_F(ModalShow, AnInnerDialogOrBoxNeverClearsTheOuterFlag) {
    std::vector<int16_t> seen;
    driver.expectBox(forms::kOK, "outer", [&] {
        // While the outer box is up, a timer opens and closes a modal dialog,
        // and then shows a box of its own.
        SetModalFlag(1);
        SetModalFlag(0);
        seen.push_back(GetModalFlag());
        driver.expectBox(forms::kOK, "inner");
        FncMsgBox("inner", 0, "");
        seen.push_back(GetModalFlag());
    });
    FncMsgBox("outer", 0, "");
    EXPECT_EQ(seen, (std::vector<int16_t>{1, 1}));
    EXPECT_EQ(GetModalFlag(), 0);
}

// A main view answers the close request as the views do: refused while a box
// or modal dialog is up.
class View : public forms::Form, public IFrmUnLoad {
  public:
    View() : Form("frmSuitouG") {}
    void FrmUnLoad(int16_t& pCancel) override {
        if (GetModalFlag() == 1) {
            pCancel = 1;
            return;
        }
        unload();
    }
};

TEST_F(ModalShow, CloseRequestWhileABoxIsUpIsRefused) {
    View view;
    view.show();
    int16_t cancel = 0;
    driver.expectBox(forms::kYes, "", [&] {
        callIf<IFrmUnLoad>(static_cast<forms::Form*>(&view),
                           [&](IFrmUnLoad& w) { w.FrmUnLoad(cancel); });
    });
    FncMsgBox("保存しますか？", 4, "");
    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(view.loaded());
    cancel = 0;
    view.FrmUnLoad(cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(view.loaded());
}

}  // namespace
}  // namespace shell
